#pragma once
// Where a document goes while it is written: a string, or an open file such as stdout. A
// failed write is kept with its cause, so a full disk or a closed pipe ends the command with
// an error instead of a document cut short without a word.
// [any thread]: one sink per document.
#include "base/AtomicFile.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace qvr {

class OutputSink {
public:
    virtual ~OutputSink() = default;
    // False when the bytes could not all be written; later writes are not attempted.
    virtual bool write(std::string_view bytes) = 0;
    // Pushes out what the sink still buffers; false on a failure.
    virtual bool flush() { return true; }
};

class StringOutput final : public OutputSink {
public:
    bool write(std::string_view bytes) override
    {
        m_text.append(bytes);
        return true;
    }
    std::string& text() { return m_text; }

private:
    std::string m_text;
};

// Writes through a stdio stream the caller owns (not closed here).
class FileOutput final : public OutputSink {
public:
    explicit FileOutput(std::FILE* file)
        : m_file(file)
    {
    }
    bool write(std::string_view bytes) override;
    bool flush() override;
    bool failed() const { return m_error != 0; }
    // The cause of the first failure ("No space left on device"); empty while none.
    std::string failureText() const;

private:
    std::FILE* m_file;
    int m_error = 0;
};

// Writes a named file that takes the place of the old one only when the whole document is
// written: commit() puts it there; a document left uncommitted leaves the old file untouched.
class AtomicFileOutput final : public OutputSink {
public:
    explicit AtomicFileOutput(const std::filesystem::path& path)
        : m_file(path)
    {
    }
    bool write(std::string_view bytes) override { return m_file.write(bytes); }
    // False with reason() when the file could not be written or put in place.
    bool commit() { return m_file.commit(); }
    const std::string& reason() const { return m_file.reason(); }

private:
    AtomicFileWriter m_file;
};

} // namespace qvr

#pragma once
// Writes a project as a project file: the eight sections byte for byte, into memory, then to
// disk through a temporary file that replaces the old project file only when the whole new
// one is written and synced (a failed save never loses the old project).
// [UI thread]: one writer per save.
#include "document/ProjectFileContents.h"
#include "project/ProgressSink.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace qvr {

// The moment a file is saved, in UTC, as the header stores it.
struct SaveTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    static SaveTime nowUtc();
};

// Message images a caller has built already (a reader that builds every image to check it),
// each with the number of its message, in the order they were built. The writer takes an image
// from here when the message at the same place in the list has the same number, and builds it
// otherwise. They must have been built under the header and network of the project written.
class BuiltMessageImages {
public:
    void add(uint16_t number, std::span<const uint8_t> image)
    {
        m_bytes.insert(m_bytes.end(), image.begin(), image.end());
        m_entries.push_back({number, m_bytes.size()});
    }
    size_t size() const { return m_entries.size(); }
    uint16_t number(size_t index) const { return m_entries[index].number; }
    std::span<const uint8_t> image(size_t index) const
    {
        const size_t begin = index == 0 ? 0 : m_entries[index - 1].end;
        return std::span(m_bytes).subspan(begin, m_entries[index].end - begin);
    }

private:
    struct Entry {
        uint16_t number;
        size_t end;
    };
    std::vector<uint8_t> m_bytes;
    std::vector<Entry> m_entries;
};

class ProjectFileWriter {
public:
    // `progress` (may be null) sees "Writing message(s) to file." and "Writing message(s)
    // [%d/%d]..." while the messages are written; it must outlive the writer.
    explicit ProjectFileWriter(IProgressSink* progress = nullptr);

    // A fixed saving time (tests); without it each encode takes the current UTC time.
    void setSaveTime(const SaveTime& time)
    {
        m_fixedTime = time;
        m_hasFixedTime = true;
    }

    // Images to take rather than build (may be null); they must outlive the writer's use.
    void useBuiltImages(const BuiltMessageImages* images) { m_builtImages = images; }

    // The whole file. False, `out` unspecified, when a part cannot be stored without a wrapped
    // length (a description over 253 bytes, a message image over 255 bytes); detail() says which.
    bool encode(const ProjectView& project, std::vector<uint8_t>& out);
    // Encodes and replaces `path` atomically. On failure lastError() is "Error : Error in Saving
    // file", detail() says why, and the file at `path` is untouched.
    bool write(const ProjectView& project, const std::filesystem::path& path);

    // Empty after a success.
    const std::string& lastError() const { return m_lastError; }
    const std::string& detail() const { return m_detail; }

private:
    bool fail(std::string detail);
    bool writeDescription(const CProjectHeader& header, std::vector<uint8_t>& out);
    bool writeMessages(const ProjectView& project, std::vector<uint8_t>& out);

    IProgressSink* m_progress;
    SaveTime m_fixedTime;
    bool m_hasFixedTime = false;
    const BuiltMessageImages* m_builtImages = nullptr;
    std::string m_lastError;
    std::string m_detail;
};

} // namespace qvr

#pragma once
// A temporary file of the tape transfer, "~u<number>.tmp" in a chosen folder: created new (never
// over an existing file), written, read back, and removed when the object goes.
// [UI thread]: one object per transfer.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

namespace qvr {

class TemporaryFile {
public:
    // Creates the file in `folder` (empty: the system's temporary folder) under a name that no
    // file has yet; created() tells whether that worked.
    explicit TemporaryFile(const std::filesystem::path& folder);
    ~TemporaryFile(); // removes the file
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool created() const { return !m_path.empty(); }
    const std::filesystem::path& path() const { return m_path; }

    // Writes the whole text and closes the file; false when any byte could not be written.
    bool write(std::string_view text);
    // The file's bytes; false when it cannot be opened or read.
    bool readAll(std::vector<uint8_t>& out) const;

private:
    std::filesystem::path m_path;
    std::FILE* m_file = nullptr;
};

} // namespace qvr

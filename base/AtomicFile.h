#pragma once
// Replaces a file only when its new content is safely on disk: the bytes go to a temporary
// file in the same folder, which is flushed, synced and then renamed over the old file. A
// failure at any point leaves the old file byte for byte as it was and removes the temporary.
// [any thread]: one call per file at a time.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace qvr {

// A file written piece by piece and put in place only when it is complete: the pieces go to a
// temporary file beside `path`; commit() syncs it and renames it over `path`. A writer
// destroyed without a successful commit() removes its temporary, so `path` never holds a
// partial document. Large documents are handed to the disk as they are written, so the final
// sync does not wait for all of them at once.
class AtomicFileWriter {
public:
    // Creates the temporary; check ok() (and reason()) before writing.
    explicit AtomicFileWriter(const std::filesystem::path& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False once any step failed; reason() then says what failed.
    bool ok() const { return m_fd >= 0 && m_reason.empty(); }
    const std::string& reason() const { return m_reason; }

    // Appends bytes; false (and nothing more is written) after a failure.
    bool write(std::span<const uint8_t> bytes);
    bool write(std::string_view text)
    {
        return write({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    }
    // Syncs, closes and renames the temporary over the file; false with reason() on a failure,
    // the old file then untouched.
    bool commit();

private:
    void fail(const std::string& what, const std::filesystem::path& file, int error);

    std::filesystem::path m_path; // the file replaced: a symbolic link's target
    std::string m_temp;
    int m_fd = -1;
    uint64_t m_written = 0;
    uint64_t m_flushed = 0; // bytes already handed to the disk
    std::string m_reason;
};

// True when `path` now holds exactly `bytes`. On failure returns false and `reason` says what
// failed (with the system's error text); `path` is untouched. A new file gets the usual
// permissions (0666 less the umask); a replaced one keeps its own. A symbolic link is followed:
// the file it points to is replaced and the link kept.
bool writeFileAtomically(
    const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string& reason);

} // namespace qvr

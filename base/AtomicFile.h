#pragma once
// Replaces a file only when its new content is safely on disk: the bytes go to a temporary
// file in the same folder, which is flushed, synced and then renamed over the old file. A
// failure at any point leaves the old file byte for byte as it was and removes the temporary.
// [any thread]: one call per file at a time.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace qvr {

// True when `path` now holds exactly `bytes`. On failure returns false and `reason` says what
// failed (with the system's error text); `path` is untouched. A new file gets the usual
// permissions (0666 less the umask); a replaced one keeps its own. A symbolic link is followed:
// the file it points to is replaced and the link kept.
bool writeFileAtomically(
    const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string& reason);

} // namespace qvr

#pragma once
// Reads the parts of a zip archive - the container of an .xlsx workbook - checked as it goes, so
// that a damaged or hostile file is refused with its reason instead of costing gigabytes or
// importing short:
//   - every directory entry's local header, compressed data and sizes lie within the file;
//   - a part may claim at most Limits::maxPartSize bytes, and all parts read together at most
//     Limits::maxTotal (counted as they inflate, whatever the directory claims);
//   - each part inflates to exactly the size its directory entry gives, its deflate stream ends
//     exactly where its compressed data end, and its CRC-32 matches.
// Parts are handed out in pieces of at most 64 KiB: nothing is held whole. Stored and deflated
// parts only; a zip64 archive or an encrypted part is refused.
// [UI thread]: one reader per read.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

// What the parts of one archive may hold at most.
struct ZipLimits {
    uint64_t maxPartSize = 256ull << 20;
    uint64_t maxTotal = 512ull << 20;
};

class ZipReader {
public:
    using Limits = ZipLimits;
    // Fills `into` from `offset` of the file; false when the file cannot be read there.
    using ReadAt = std::function<bool(uint64_t offset, std::span<uint8_t> into)>;
    // Takes one piece of a part; false stops the read (ReadStatus::Stopped).
    using PieceFn = std::function<bool(std::string_view piece)>;
    enum class ReadStatus { Ok, Stopped, Failed };

    explicit ZipReader(Limits limits = {})
        : m_limits(limits)
    {
    }

    // Reads the central directory of a file of `size` bytes. False, with `reason`, when it is not
    // a zip archive this reader takes or an entry points outside the file.
    bool open(uint64_t size, ReadAt readAt, std::string& reason);
    bool has(std::string_view name) const { return find(name) != nullptr; }
    // Streams the part to `onPiece`. Failed, with `reason` naming the part, when it is missing or
    // fails a check; the pieces already handed out must then be thrown away.
    ReadStatus read(std::string_view name, const PieceFn& onPiece, std::string& reason);
    // The same, the part gathered in one string.
    ReadStatus readWhole(std::string_view name, std::string& bytes, std::string& reason);

private:
    struct Entry {
        std::string name;
        uint16_t flags = 0;
        uint16_t method = 0;
        uint32_t crc = 0;
        uint32_t compressedSize = 0;
        uint32_t size = 0;
        uint32_t localOffset = 0;
    };
    const Entry* find(std::string_view name) const;
    bool readEntries(uint64_t directoryOffset, uint32_t directorySize, uint16_t count, std::string& reason);
    ReadStatus copyStored(
        const Entry& entry, uint64_t dataOffset, const PieceFn& onPiece, uint32_t& crc, std::string& what);
    ReadStatus inflateDeflated(
        const Entry& entry, uint64_t dataOffset, const PieceFn& onPiece, uint32_t& crc, std::string& what);
    bool countOut(size_t bytes, const Entry& entry, uint64_t produced, std::string& what);

    Limits m_limits;
    ReadAt m_readAt;
    uint64_t m_dataEnd = 0; // where the central directory begins: no part's data may pass it
    uint64_t m_total = 0; // bytes handed out by every read so far
    std::vector<Entry> m_entries;
};

} // namespace qvr

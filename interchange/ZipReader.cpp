/*
 * Reads a zip archive through a random-access read function supplied by the caller. open finds the
 * end record in the file's tail and refuses split and zip64 archives; readEntries then parses each
 * central-directory entry into m_entries and checks that it fits before the directory. read finds
 * a part by exact name, checks its local header, flags and size limits, and streams it through
 * copyStored or inflateDeflated in pieces of at most 64 KiB. A running CRC-32 is compared with the
 * entry's value at the end. m_total grows across every read of the same reader, so the total limit
 * covers all parts read together; only open resets it.
 */
#include "interchange/ZipReader.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <memory>

namespace qvr {

namespace {

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kEntrySignature = 0x02014b50;
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr size_t kEndRecordSize = 22;
constexpr size_t kEntrySize = 46;
constexpr size_t kLocalHeaderSize = 30;
// The archive comment length is a 16-bit field, so the end record starts at most this far before
// the last 22 bytes.
constexpr size_t kMaxCommentSize = 0xFFFF;
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;
// Bit 0 of the general-purpose flags marks an encrypted entry.
constexpr uint16_t kEncrypted = 0x0001;
constexpr size_t kPiece = 64 * 1024;

// Little-endian fields of a record already read whole.
uint32_t le(std::span<const uint8_t> bytes, size_t at, size_t width)
{
    // Joins `width` bytes, least significant first: the bytes 0x34, 0x12 with width 2 give 0x1234.
    // Callers must keep at + width inside `bytes`, because span indexing is unchecked.
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}

std::string quoted(std::string_view name)
{
    return "the part " + std::string(name);
}

// Closes the inflate stream on every path.
struct Inflater {
    z_stream stream {};
    bool ready = false;
    // Negative window bits select raw deflate, with no zlib header or trailer, which is the form
    // zip stores.
    Inflater() { ready = inflateInit2(&stream, -MAX_WBITS) == Z_OK; }
    ~Inflater()
    {
        if (ready)
            inflateEnd(&stream);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
};

} // namespace

bool ZipReader::open(uint64_t size, ReadAt readAt, std::string& reason)
{
    // Opening again replaces the read function and drops the earlier entries and the running
    // total.
    m_readAt = std::move(readAt);
    m_entries.clear();
    m_total = 0;
    // The end record lies in the last 22 bytes plus at most a 64 KiB comment.
    const uint64_t tailSize = std::min<uint64_t>(size, kEndRecordSize + kMaxCommentSize);
    std::vector<uint8_t> tail(static_cast<size_t>(tailSize));
    // The size test comes first so that size - tailSize is never reached for a file shorter than
    // one end record.
    if (size < kEndRecordSize || !m_readAt(size - tailSize, tail)) {
        reason = "the file is too short to be a workbook (not a zip archive)";
        return false;
    }
    // Scans backward from the last index where a whole 22-byte record fits, so the signature
    // nearest the end wins. A 22-byte tail gives end 1, and the loop tests only index 0. When
    // nothing matches, end wraps to SIZE_MAX.
    size_t end = tail.size() - kEndRecordSize + 1;
    while (end-- > 0) {
        if (le(tail, end, 4) == kEndSignature)
            break;
    }
    if (end == static_cast<size_t>(-1)) {
        reason = "the file is not a zip archive, or its end is missing (is it cut short?)";
        return false;
    }
    const std::span<const uint8_t> record(tail.data() + end, kEndRecordSize);
    const uint16_t count = static_cast<uint16_t>(le(record, 10, 2));
    const uint32_t directorySize = le(record, 12, 4);
    const uint32_t directoryOffset = le(record, 16, 4);
    // Both disk numbers must be zero and this disk's count must equal the total count; all-ones
    // counts, offsets or sizes mark the zip64 form.
    if (le(record, 4, 2) != 0 || le(record, 6, 2) != 0 || le(record, 8, 2) != count || count == 0xFFFF
        || directoryOffset == 0xFFFFFFFF || directorySize == 0xFFFFFFFF) {
        reason = "the zip archive is split or in the 64-bit form, which a workbook of a table never needs";
        return false;
    }
    // The end record's absolute offset, the limit the whole directory must end before.
    const uint64_t endOffset = size - tailSize + end;
    if (uint64_t {directoryOffset} + directorySize > endOffset) {
        reason = "the zip archive's directory lies beyond the end of the file (is it cut short?)";
        return false;
    }
    // Every part's data must end before the directory starts.
    m_dataEnd = directoryOffset;
    return readEntries(directoryOffset, directorySize, count, reason);
}

bool ZipReader::readEntries(
    uint64_t directoryOffset, uint32_t directorySize, uint16_t count, std::string& reason)
{
    std::vector<uint8_t> directory(directorySize);
    if (!m_readAt(directoryOffset, directory)) {
        reason = "the zip archive's directory cannot be read";
        return false;
    }
    size_t at = 0;
    for (uint16_t i = 0; i < count; ++i) {
        // Each entry has 46 fixed bytes, followed by the name, extra field and comment, whose
        // lengths sit at offsets 28, 30 and 32.
        if (at + kEntrySize > directory.size() || le(directory, at, 4) != kEntrySignature) {
            reason = "the zip archive's directory is damaged (entry " + std::to_string(i + 1) + ")";
            return false;
        }
        const std::span<const uint8_t> e(directory.data() + at, kEntrySize);
        const size_t nameLength = le(e, 28, 2);
        const size_t next = at + kEntrySize + nameLength + le(e, 30, 2) + le(e, 32, 2);
        if (next > directory.size()) {
            reason = "the zip archive's directory is damaged (entry " + std::to_string(i + 1) + ")";
            return false;
        }
        Entry entry;
        // The name bytes are copied as they are, with no decoding; find compares them byte for
        // byte.
        entry.name.assign(reinterpret_cast<const char*>(directory.data() + at + kEntrySize), nameLength);
        entry.flags = static_cast<uint16_t>(le(e, 8, 2));
        entry.method = static_cast<uint16_t>(le(e, 10, 2));
        entry.crc = le(e, 16, 4);
        entry.compressedSize = le(e, 20, 4);
        entry.size = le(e, 24, 4);
        entry.localOffset = le(e, 42, 4);
        // The smallest a part's local header and data can be must fit before the directory.
        if (uint64_t {entry.localOffset} + kLocalHeaderSize + nameLength + entry.compressedSize > m_dataEnd) {
            reason = quoted(entry.name) + " claims " + std::to_string(entry.compressedSize)
                + " compressed bytes at offset " + std::to_string(entry.localOffset)
                + ", beyond the end of its data in the file (is the file cut short or damaged?)";
            return false;
        }
        m_entries.push_back(std::move(entry));
        at = next;
    }
    return true;
}

const ZipReader::Entry* ZipReader::find(std::string_view name) const
{
    // A linear search, so with duplicate names the first entry is the one read.
    const auto it = std::find_if(
        m_entries.begin(), m_entries.end(), [name](const Entry& entry) { return entry.name == name; });
    return it == m_entries.end() ? nullptr : &*it;
}

ZipReader::ReadStatus ZipReader::read(std::string_view name, const PieceFn& onPiece, std::string& reason)
{
    const Entry* entry = find(name);
    if (entry == nullptr) {
        reason = "the workbook has no part " + std::string(name);
        return ReadStatus::Failed;
    }
    std::string what;
    // Zero-filled, so when the header read fails the data offset below is worked out from zero
    // lengths and never used.
    std::array<uint8_t, kLocalHeaderSize> local {};
    // The checks run in order and only the first failure is reported. The total check uses the
    // claimed size before any byte is read.
    if (!m_readAt(entry->localOffset, local) || le(local, 0, 4) != kLocalSignature) {
        what = "has no local header where the directory says";
    } else if ((entry->flags & kEncrypted) != 0) {
        what = "is encrypted";
    } else if (entry->size > m_limits.maxPartSize) {
        what = "claims " + std::to_string(entry->size) + " bytes, more than a workbook of a table holds";
    } else if (m_total + entry->size > m_limits.maxTotal) {
        what = "would take the parts read past " + std::to_string(m_limits.maxTotal >> 20)
            + " MiB, more than a workbook of a table holds";
    }
    const uint64_t dataOffset
        = uint64_t {entry->localOffset} + kLocalHeaderSize + le(local, 26, 2) + le(local, 28, 2);
    if (what.empty() && dataOffset + entry->compressedSize > m_dataEnd)
        what = "has compressed data that run past the end of the file's data";
    ReadStatus status = ReadStatus::Failed;
    // With a null buffer, crc32 returns the start value for a new checksum.
    uint32_t crc = crc32(0, nullptr, 0);
    if (!what.empty())
        status = ReadStatus::Failed;
    else if (entry->method == kStored)
        status = copyStored(*entry, dataOffset, onPiece, crc, what);
    else if (entry->method == kDeflated)
        status = inflateDeflated(*entry, dataOffset, onPiece, crc, what);
    else
        what = "is compressed by a method this reader does not know (" + std::to_string(entry->method) + ")";
    // The CRC is compared only after a complete read; a Stopped read skips it. An unknown method
    // leaves status at Failed with its own message.
    if (status == ReadStatus::Ok && crc != entry->crc) {
        what = "fails its CRC-32 check: the file is damaged";
        status = ReadStatus::Failed;
    }
    if (status == ReadStatus::Failed)
        reason = quoted(entry->name) + " " + what;
    return status;
}

ZipReader::ReadStatus ZipReader::readWhole(std::string_view name, std::string& bytes, std::string& reason)
{
    bytes.clear();
    // The whole part is gathered, bounded by maxPartSize. After a failure `bytes` holds whatever
    // pieces came before it.
    return read(
        name,
        [&bytes](std::string_view piece) {
            bytes += piece;
            return true;
        },
        reason);
}

bool ZipReader::countOut(size_t bytes, const Entry& entry, uint64_t produced, std::string& what)
{
    // Runs before the piece is handed out, so output past the entry's size is refused before any
    // caller sees it and before it reaches m_total.
    if (produced > entry.size) {
        what = "holds more than the " + std::to_string(entry.size) + " bytes its directory entry gives";
        return false;
    }
    m_total += bytes;
    return true;
}

ZipReader::ReadStatus ZipReader::copyStored(
    const Entry& entry, uint64_t dataOffset, const PieceFn& onPiece, uint32_t& crc, std::string& what)
{
    // A stored part must give the same size twice.
    if (entry.compressedSize != entry.size) {
        what = "is stored with two different sizes in its directory entry";
        return ReadStatus::Failed;
    }
    std::vector<uint8_t> piece(kPiece);
    // Reads at most one piece per round: 150,000 bytes go as 65,536, 65,536 and 18,928.
    for (uint64_t done = 0; done < entry.size;) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(kPiece, entry.size - done));
        if (!m_readAt(dataOffset + done, std::span<uint8_t>(piece.data(), n))) {
            what = "cannot be read: the file is cut short";
            return ReadStatus::Failed;
        }
        done += n;
        countOut(n, entry, done, what);
        crc = crc32(crc, piece.data(), static_cast<uInt>(n));
        // False from onPiece ends the read as Stopped, with no CRC check.
        if (!onPiece(std::string_view(reinterpret_cast<const char*>(piece.data()), n)))
            return ReadStatus::Stopped;
    }
    return ReadStatus::Ok;
}

ZipReader::ReadStatus ZipReader::inflateDeflated(
    const Entry& entry, uint64_t dataOffset, const PieceFn& onPiece, uint32_t& crc, std::string& what)
{
    // The stream is closed on every return, including the early ones.
    Inflater inflater;
    if (!inflater.ready) {
        what = "cannot be inflated (out of memory)";
        return ReadStatus::Failed;
    }
    z_stream& z = inflater.stream;
    std::vector<uint8_t> in(kPiece);
    std::vector<uint8_t> out(kPiece);
    uint64_t consumed = 0; // compressed bytes handed to the inflater
    uint64_t produced = 0;
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        // Input is refilled only once the inflater has used the last buffer. If every compressed
        // byte has already gone in and the stream has not ended, the data or the directory's size
        // is wrong.
        if (z.avail_in == 0) {
            if (consumed == entry.compressedSize) {
                what = "has a deflate stream that runs past the " + std::to_string(entry.compressedSize)
                    + " compressed bytes its directory entry gives: the file is damaged";
                return ReadStatus::Failed;
            }
            const size_t n = static_cast<size_t>(std::min<uint64_t>(kPiece, entry.compressedSize - consumed));
            if (!m_readAt(dataOffset + consumed, std::span<uint8_t>(in.data(), n))) {
                what = "cannot be read: the file is cut short";
                return ReadStatus::Failed;
            }
            consumed += n;
            z.next_in = in.data();
            z.avail_in = static_cast<uInt>(n);
        }
        // The output buffer is reset every round, so each round's output is handed on before the
        // next inflate.
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        result = inflate(&z, Z_NO_FLUSH);
        // Any other result, including Z_BUF_ERROR and Z_NEED_DICT, fails the part.
        if (result != Z_OK && result != Z_STREAM_END) {
            what = std::string("has damaged compressed data (")
                + (z.msg != nullptr ? z.msg : "inflate failed") + ")";
            return ReadStatus::Failed;
        }
        const size_t n = out.size() - z.avail_out;
        produced += n;
        if (!countOut(n, entry, produced, what))
            return ReadStatus::Failed;
        crc = crc32(crc, out.data(), static_cast<uInt>(n));
        // Rounds that produce no bytes are not handed on.
        if (n > 0 && !onPiece(std::string_view(reinterpret_cast<const char*>(out.data()), n)))
            return ReadStatus::Stopped;
    }
    // Input left over or compressed bytes never read mean the stream is shorter than the
    // directory's compressed size.
    if (z.avail_in != 0 || consumed != entry.compressedSize) {
        what = "has a deflate stream that ends before the " + std::to_string(entry.compressedSize)
            + " compressed bytes its directory entry gives: the file is damaged";
        return ReadStatus::Failed;
    }
    // Only a shortfall can reach here, because countOut already refused any excess.
    if (produced != entry.size) {
        what = "inflates to " + std::to_string(produced) + " bytes, not the " + std::to_string(entry.size)
            + " its directory entry gives: the file is damaged";
        return ReadStatus::Failed;
    }
    return ReadStatus::Ok;
}

} // namespace qvr

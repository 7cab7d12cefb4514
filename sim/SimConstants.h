#pragma once
// Named numbers of the panel side of the protocol: panel error numbers the virtual panel
// refuses with, record types, reply layouts and the sizes of the panel's memory structures.
// Message codes and frame offsets are linkcomm's (linkcomm/ProtocolCodes.h).
// [any thread]: constants only.
#include <cstddef>
#include <cstdint>

namespace qvr::sim {

// Error numbers a panel puts into a refusal (code 0, data [request code, error]).
namespace panelerr {
inline constexpr uint8_t kOutOfMemory = 6;
inline constexpr uint8_t kMessageNumber = 7;
inline constexpr uint8_t kLength = 8;
inline constexpr uint8_t kType = 9;
inline constexpr uint8_t kFormat = 15;
} // namespace panelerr

// Records of code 0x08 (write) and 0x09 (read), by their first data byte.
namespace record {
inline constexpr uint8_t kSystemAttributes = 0x00;
inline constexpr uint8_t kMessage = 0x01;
inline constexpr uint8_t kEnd = 0xFF;
// System attributes record: type, total size (u32), highest number (u16), 64-byte block,
// panel kind, 0x01, message count (u16).
inline constexpr std::size_t kSysAttrRecordSize = 75;
inline constexpr std::size_t kSysAttrOffsetTotal = 1;
inline constexpr std::size_t kSysAttrOffsetHighest = 5;
inline constexpr std::size_t kSysAttrOffsetBlock = 7;
inline constexpr std::size_t kSysAttrOffsetKind = 71;
inline constexpr std::size_t kSysAttrOffsetCount = 73;
inline constexpr uint8_t kDefaultPanelKind = 3;
// Bytes the panel counts for its memory: a fixed part, and per message its number and
// bookkeeping besides the image.
inline constexpr uint32_t kFixedBytes = 70;
inline constexpr uint32_t kBytesPerMessage = 6;
// Message numbers run 0-65534.
inline constexpr uint16_t kHighestMessageNumber = 65534;
} // namespace record

inline constexpr std::size_t kSystemAttributesBlockSize = 64;

// Status ID reply (code 0x12), numbers high byte first.
namespace statusid {
inline constexpr std::size_t kSize = 16;
inline constexpr std::size_t kDeviceType = 0;
inline constexpr std::size_t kRevision = 1;
inline constexpr std::size_t kEepromKiB = 2;
inline constexpr std::size_t kLargestNumber = 3;
inline constexpr std::size_t kMessageCount = 5;
inline constexpr std::size_t kBytesFree = 7;
inline constexpr std::size_t kDeletedCount = 11;
inline constexpr std::size_t kBoardId = 13;
inline constexpr std::size_t kBoardRevision = 14;
inline constexpr std::size_t kKeypad = 15;
} // namespace statusid

// Clock bytes (codes 0x0C and 0x0D).
namespace clockbytes {
inline constexpr std::size_t kSize = 7;
inline constexpr uint8_t kPmBit = 0x80;
inline constexpr int kYearBase = 2000;
} // namespace clockbytes

// Datasets: 0x10 request [destinations, 0x00, four u16], 0x1C reply [0x00, four u16].
namespace datasets {
inline constexpr std::size_t kWriteSize = 10;
inline constexpr std::size_t kReadSize = 9;
inline constexpr uint8_t kToMaster = 0x01;
inline constexpr uint8_t kToSlaves = 0x02;
} // namespace datasets

// Display request (0x01): [destinations, number high, number low].
inline constexpr std::size_t kDisplayRequestSize = 3;

// Time-of-day block: 5-byte header (byte 1 = number of entries), 10 bytes per entry.
namespace tod {
inline constexpr std::size_t kHeaderSize = 5;
inline constexpr std::size_t kEntrySize = 10;
inline constexpr std::size_t kCountOffset = 1;
inline constexpr std::size_t kMaxEntries = 16;
} // namespace tod

// Driver uploads: 0x39 [sequence, flags, count, bytes], 0x5A [sequence, flags, PLC, count, bytes].
namespace upload {
inline constexpr std::size_t kPlainHeader = 3;
inline constexpr std::size_t kPlcHeader = 4;
} // namespace upload

// Slave messages kept for inspection; older ones are forgotten.
inline constexpr std::size_t kMaxSlaveMessages = 1000;

} // namespace qvr::sim

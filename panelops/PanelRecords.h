#pragma once
// The records a project travels in between the program and the panel's memory: the system
// attributes record (code 0x08 type 0, read back with 0x09 type 0), one record per message
// (0x08 type 1 / 0x09 type 1), the end record, and the time-of-day request (0x19, read back
// with 0x18). Constants and pure builders; numbers are high byte first.
// [any thread]: pure functions over the caller's data.
#include "message/PanelMemory.h"
#include "panel/Panel.h"
#include "project/SystemAttributes.h"
#include "project/SystemAttributesLayout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qvr::panelrecord {

inline constexpr uint8_t kTypeSystemAttributes = 0x00;
inline constexpr uint8_t kTypeMessage = 0x01;
inline constexpr uint8_t kTypeEnd = 0xFF;

// System attributes record: type, total size (u32), highest message number (u16), the 64-byte
// block, panel kind, record format (always 0x01), message count (u16).
inline constexpr size_t kSystemAttributesRecordSize = 75;
inline constexpr size_t kOffsetTotalSize = 1;
inline constexpr size_t kOffsetHighest = 5;
inline constexpr size_t kOffsetBlock = 7;
inline constexpr size_t kOffsetPanelKind = kOffsetBlock + sysattr::kBlockSize; // 71
inline constexpr size_t kOffsetFormat = 72;
inline constexpr size_t kOffsetCount = 73;
inline constexpr uint8_t kRecordFormat = 0x01;
// The panel kind byte: the two oldest families, and every later one.
inline constexpr uint8_t kPanelKindEarly = 2;
inline constexpr uint8_t kPanelKindLater = 3;

// How the panel counts its memory (see message/PanelMemory.h).
inline constexpr uint32_t kFixedSize = panelmemory::kFixedBytes;
inline constexpr uint32_t kBytesPerMessage = panelmemory::kBytesPerMessage;

// A message record: type, number (u16), then the image (its first byte is its length).
inline constexpr size_t kMessageRecordHeader = 3;
// The time-of-day request carries this many zero bytes after the block.
inline constexpr size_t kTimeOfDayPadding = 5;

// ---- Read back --------------------------------------------------------------------------------
inline constexpr uint32_t kReplyCapacity = 255;
inline constexpr uint32_t kMessageMemoryCapacity = 131072;
// In the attributes reply, the Computer Interface checksum kind inside the block.
inline constexpr size_t kReplyChecksumKind = kOffsetBlock + sysattr::kCiChecksum; // 25
// A message memory record: number (u16), then the image.
inline constexpr size_t kMemoryRecordNumberSize = 2;
// Request data of the time-of-day read.
inline constexpr std::array<uint8_t, 2> kReadTimeOfDayRequest {0x01, 0x10};
// A tape-out capture of this many bytes or fewer cannot hold a project.
inline constexpr uint32_t kTapeMinimumBytes = 64;

// 2 for the QVRA and QVRB families, 3 for every later master.
uint8_t panelKindFor(ENUM_UNITTYPE_MAIN masterMainType);

// message count x 6 + 70 + the sum of the image lengths.
uint32_t totalSize(size_t messageCount, uint64_t imageBytes);

// The 75-byte system attributes record.
std::vector<uint8_t> systemAttributesRecord(const SystemAttributesBlock& block, uint32_t totalSize,
    uint16_t highestNumber, uint8_t panelKind, uint16_t messageCount);

// Type 1, the number, then the first L bytes of the image, L being its first byte (an empty
// image sends none).
std::vector<uint8_t> messageRecord(uint16_t number, std::span<const uint8_t> image);

// The single byte 0xFF.
std::vector<uint8_t> endRecord();

// The time-of-day block followed by five zero bytes.
std::vector<uint8_t> timeOfDayRequest(std::span<const uint8_t> timeOfDayBlock);

// The panel numbers the checksum kinds from 0 = CRC; the program from 0 = none:
// 0 -> 1, 1 -> 2, anything else -> 0.
uint8_t checksumKindFromPanel(uint8_t panelValue);

} // namespace qvr::panelrecord

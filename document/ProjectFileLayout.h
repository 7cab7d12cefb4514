#pragma once
// The project file (".qvr"): eight sections in a fixed order, each opened by a type byte.
// Multi-byte integers are big-endian; strings are raw bytes, zero-terminated where a
// terminator follows. This header names the section types, offsets and sizes; the texts are
// in ProjectFileTexts.h.
// [any thread]: constants only.
#include <cstddef>
#include <cstdint>

namespace qvr::projectfile {

// Section types, in file order.
inline constexpr uint8_t kHeaderType = 0x01;
inline constexpr uint8_t kDescriptionType = 0x02;
inline constexpr uint8_t kPanelInfoType = 0x08;
inline constexpr uint8_t kSystemAttributesType = 0x03;
inline constexpr uint8_t kNetworkType = 0x04;
inline constexpr uint8_t kDefaultAttributesType = 0x05;
inline constexpr uint8_t kTimeOfDayType = 0x06;
inline constexpr uint8_t kMessageListType = 0x07;

// Header: L counts itself, the signature, the program name, 3 version bytes and 7 bytes of
// the saving time (month, day, year u16, hour, minute, second, UTC).
inline constexpr size_t kHeaderFixedLength = 11;
// The version major sits L - 11 bytes into the L - 1 bytes after L; a header needs room for
// the version bytes and the time.
inline constexpr size_t kVersionFromEnd = 11;
inline constexpr uint8_t kMinHeaderLength = 12;

// Description: L = text length + 2; the text is followed by a zero byte.
inline constexpr size_t kDescriptionOverhead = 2;
inline constexpr size_t kMaxDescriptionBytes = 253;

// Panel information: always 0x08, 0x20 and 31 bytes.
inline constexpr uint8_t kPanelInfoLength = 0x20;
inline constexpr size_t kPanelInfoMasterMain = 1; // offsets within the 32 bytes after the type
inline constexpr size_t kPanelInfoMasterSub = 2;
inline constexpr size_t kPanelInfoMemory = 3;
inline constexpr size_t kPanelInfoAddress = 4; // u16: group << 12 | unit
inline constexpr size_t kPanelInfoReserved = 26;
inline constexpr int kAddressGroupShift = 12;
inline constexpr uint16_t kAddressUnitMask = 0x0FFF;

// System attributes: 0x03, 0x41, the 64-byte block.
inline constexpr uint8_t kSystemAttributesLength = 0x41;

// Network: type, u32 length (5 + the group records), group count, group records.
inline constexpr uint32_t kNetworkFixedLength = 5;
inline constexpr size_t kGroupRecordOverhead = 5; // number, two terminators, u16 unit count
inline constexpr size_t kUnitRecordOverhead = 7; // group, u16 unit, terminator, main, sub, terminator

// Default attributes: L = header bytes + 5; frame flag, upper and lower row digits, the
// image length byte (header bytes + 1), the header bytes.
inline constexpr size_t kDefaultAttributesOverhead = 5;

// Message list: type, u32 length (6 + the body lengths; the number bytes are not counted),
// u16 count, then per message its number (u16) and its image.
inline constexpr uint32_t kMessageListFixedLength = 6;
inline constexpr size_t kMaxImageLength = 255;

} // namespace qvr::projectfile

#pragma once
// Byte layout of the message image, the byte string of one message as the panel stores it:
// a length byte N (counting itself), a header of 1..6 bytes with the message's options, and a
// body with the stored text or the chained message numbers. The panel reads these values, so
// they are fixed.
// [any thread]: constants only.
#include <cstddef>
#include <cstdint>

namespace qvr::image {

// The largest image a panel accepts for one message, and the most its length byte can say.
inline constexpr size_t kMaxMessageBytes = 235;
inline constexpr size_t kMaxImageLength = 255;

// Header of a chained message: one byte.
inline constexpr uint8_t kChainedRepeat = 0x80;
inline constexpr uint8_t kChainedNoRepeat = 0xC0;
inline constexpr uint8_t kChainedFlag = 0x80; // byte A: the message is chained
inline constexpr uint8_t kChainNoRepeatFlag = 0x40; // chained byte A: the chain does not repeat

// Byte A of any other message.
inline constexpr uint8_t kAAlways = 0x01; // byte B follows
inline constexpr uint8_t kANoClearDisplay = 0x40;
inline constexpr uint8_t kASendToPrinter = 0x20;
inline constexpr uint8_t kACenter = 0x10;
inline constexpr uint8_t kAPrintOnOneLine = 0x08; // only with kASendToPrinter
inline constexpr uint8_t kAPrintCrLf = 0x04; // only with kASendToPrinter

// Byte B.
inline constexpr uint8_t kBEnergizeAlarmRelay = 0x80;
inline constexpr uint8_t kBScrolling = 0x40; // scroll byte C (and rate byte D) follow
inline constexpr uint8_t kBDisplayOnSlaves = 0x20; // group and unit follow, low byte first
inline constexpr uint8_t kBBlink = 0x10;
inline constexpr uint8_t kBNotOnMaster = 0x08;
inline constexpr uint8_t kBLogMessage = 0x04;
inline constexpr uint8_t kBDatasetKeys = 0x02; // without scrolling: dataset byte C follows

// Byte C after kBScrolling.
inline constexpr uint8_t kCRateFollows = 0x80;
inline constexpr uint8_t kCRepeat = 0x40;
inline constexpr uint8_t kCScrollLeft = 0x02;
inline constexpr uint8_t kCScrollUp = 0x01;
inline constexpr uint8_t kCLine1 = 0x04; // line n (1..4) is kCLine1 << (n - 1)
inline constexpr int kScrollLines = 4;

constexpr uint8_t scrollLineBit(int line)
{
    return line >= 1 && line <= kScrollLines ? static_cast<uint8_t>(kCLine1 << (line - 1)) : 0;
}

// Byte C after kBDatasetKeys: dataset n (1..4) disabled is 0x01 << (n - 1).
constexpr uint8_t datasetKeyBit(int dataset)
{
    return static_cast<uint8_t>(0x01 << (dataset - 1));
}

// Slave address: group in the top 4 bits, unit in the low 12 bits; low byte first.
inline constexpr int kGroupShift = 12;
inline constexpr uint16_t kUnitMask = 0x0FFF;
inline constexpr uint16_t kGroupMask = 0x000F;

// Body: data-log command 1..9 as "#$A".."#$I" ahead of the text.
inline constexpr char kDataLogPrefix[] = "#$";
inline constexpr size_t kDataLogLength = 3;
inline constexpr char kFirstDataLogLetter = 'A';
inline constexpr int kMaxDataLogCommand = 9;

// Body: frame code 0x1B 'F' '0' upper '0' lower, rows '1'..'8', for particular slaves.
inline constexpr uint8_t kFrameEscape = 0x1B;
inline constexpr uint8_t kFrameLetter = 'F';
inline constexpr size_t kFrameCodeLength = 6;
inline constexpr int kMinFrameRow = 1;
inline constexpr int kMaxFrameRow = 8;

} // namespace qvr::image

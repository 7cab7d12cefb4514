#pragma once
// Byte codes of the stored message text, the form kept in the message record, written to the
// project file and copied into the message image. The panel reads these values, so they are fixed.
// [any thread]: constants only.
#include <cstdint>

namespace qvr::textcode {

// Every display line, the last included, ends with this byte; an empty text is this byte alone.
inline constexpr uint8_t kLineEnd = 0xFF;

// 0x1B starts a size code (0x1B, '0'..'4') or a colour code (0x1B, 'C', '1'..'3').
inline constexpr uint8_t kEscape = 0x1B;
inline constexpr uint8_t kColourLetter = 'C';
inline constexpr uint8_t kSizeDigitBase = '0'; // '0' + size - 1
inline constexpr uint8_t kColourDigitBase = '0'; // '0' + colour number (1..3)

// Clock fields: a run of one of these bytes, as long as the field's width on the panel.
inline constexpr uint8_t kTimeField = 0x81;
inline constexpr uint8_t kDateField = 0x82;
inline constexpr int kTimeHmsLength = 8; // HH:MM:SS
inline constexpr int kTimeHmLength = 5; // HH:MM
inline constexpr int kTimeHLength = 2; // HH
inline constexpr int kDateDmyLength = 9; // DD:MMM:YY
inline constexpr int kDateDmLength = 6; // DD:MMM
inline constexpr int kDateDLength = 2; // DD

// Control characters travel as themselves.
inline constexpr uint8_t kFirstControl = 0x01;
inline constexpr uint8_t kLastControl = 0x1F;
inline constexpr int kControlCount = kLastControl - kFirstControl + 1; // 31

// Dataset digits: 0x85 + (dataset - 1) * 5 + (digit - 1); datasets 1..4, digits 1 (MSD)..5 (LSD).
inline constexpr uint8_t kFirstDataset = 0x85;
inline constexpr uint8_t kLastDataset = 0x98;
inline constexpr int kDatasetCount = 4;
inline constexpr int kDigitsPerDataset = 5;

constexpr uint8_t datasetCode(int dataset, int digit)
{
    return static_cast<uint8_t>(kFirstDataset + (dataset - 1) * kDigitsPerDataset + (digit - 1));
}

// Printable characters 0x20..0x7E; with bit 7 set they blink. '<' and '>' never occur: the editor
// uses them to delimit tokens and drops them when storing.
inline constexpr uint8_t kFirstPrintable = 0x20;
inline constexpr uint8_t kLastPrintable = 0x7E;
inline constexpr uint8_t kBlinkBit = 0x80;
inline constexpr uint8_t kTokenOpen = '<';
inline constexpr uint8_t kTokenClose = '>';

// Character sizes 1..5: 2-, 4-, 6-, 8-inch high, and 8-inch narrow.
inline constexpr int kSize2Inch = 1;
inline constexpr int kSize4Inch = 2;
inline constexpr int kSize6Inch = 3;
inline constexpr int kSize8Inch = 4;
inline constexpr int kSize8InchNarrow = 5;
inline constexpr int kMinSize = 1;
inline constexpr int kMaxSize = 5;

// Height and width of a character of each size, in 2-inch units (index 0 unused).
inline constexpr int kSizeHeightUnits[6] = {0, 1, 2, 3, 4, 4};
inline constexpr int kSizeWidthUnits[6] = {0, 1, 2, 3, 4, 2};

// A text starts in size 1 and red; the state carries over line ends to the end of the message.
inline constexpr int kInitialSize = kSize2Inch;

} // namespace qvr::textcode

namespace qvr {

// Colour of a character; the numbers are the digits of the colour code.
enum class TextColour : uint8_t { Red = 1, Green = 2, Yellow = 3 };

inline constexpr TextColour kInitialColour = TextColour::Red;

} // namespace qvr

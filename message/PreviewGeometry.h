#pragma once
// Geometry and colours of the message preview: a field of round LED dots, 4 x 4 pixels on a
// 4-pixel pitch, showing 4 lines of 20 characters of 2-inch size (480 x 128 pixels).
// [any thread]: constants only.
#include "message/PixelBuffer.h"
#include "project/TextCodes.h"

namespace qvr::preview {

inline constexpr int kDotPitch = 4; // pixels from one dot to the next
inline constexpr int kDotSize = 4; // a dot's diameter in pixels

// A 2-inch cell is 6 dots wide and 8 dots high: 24 x 32 pixels.
inline constexpr int kCellDotsWide = 6;
inline constexpr int kCellDotsHigh = 8;
inline constexpr int kCharWidth = kCellDotsWide * kDotPitch; // 24
inline constexpr int kLineHeight = kCellDotsHigh * kDotPitch; // 32

// The visible field: 20 characters by 4 lines of 2-inch size.
inline constexpr int kFieldChars = 20;
inline constexpr int kFieldLines = 4;
inline constexpr int kFieldWidth = kFieldChars * kCharWidth; // 480
inline constexpr int kFieldHeight = kFieldLines * kLineHeight; // 128

// The dialog marks the field's centre above it with a short vertical tick.
inline constexpr int kCentreMarkHeight = 7;
inline constexpr int kCentreMarkPenWidth = 3;

inline constexpr Rgb kBackground {0, 0, 0};
inline constexpr Rgb kRed {255, 0, 0};
inline constexpr Rgb kGreen {0, 255, 0};
inline constexpr Rgb kYellow {255, 255, 0};

constexpr Rgb ledColour(TextColour colour)
{
    switch (colour) {
    case TextColour::Green:
        return kGreen;
    case TextColour::Yellow:
        return kYellow;
    case TextColour::Red:
        break;
    }
    return kRed;
}

} // namespace qvr::preview

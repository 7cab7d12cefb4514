#pragma once
// Line metrics: the per-line measurement of a stored message text in 2-inch units, the working
// data of the capacity check and of the preview. Measuring never allocates once the caller's
// vector has grown to the largest line count seen, so a checker can reuse one vector for a
// whole project.
// [any thread]: pure functions over the caller's data.
#include "project/LineRecord.h"
#include "project/TextCodes.h"

#include <cstdint>
#include <string_view>

namespace qvr {

// 0xRRGGBB of a text colour: red 0xFF0000, green 0x00FF00, yellow 0xFFFF00.
constexpr uint32_t colourRgb(TextColour colour)
{
    switch (colour) {
    case TextColour::Green:
        return 0x00FF00;
    case TextColour::Yellow:
        return 0xFFFF00;
    case TextColour::Red:
        break;
    }
    return 0xFF0000;
}

// The inverse of colourRgb; any other value reads as red, as the editor reads colours back.
constexpr TextColour colourFromRgb(uint32_t rgb)
{
    if (rgb == 0x00FF00)
        return TextColour::Green;
    if (rgb == 0xFFFF00)
        return TextColour::Yellow;
    return TextColour::Red;
}

// Replaces `lines` with one record per line of the stored text (lines end with 0xFF; bytes after
// the last 0xFF form no record). A line's height is the size of a size code at its start (colour
// codes may come first), raised by any larger size later in the line; a line that starts without
// a size code keeps the previous line's height as its floor. Never fails; keeps the vector's
// capacity. Chained messages have no line metrics: callers do not measure them.
void measureText(std::string_view storedText, LineMetrics& lines);

// Totals over measured lines.
int32_t totalHeight(const LineMetrics& lines);
int32_t totalCharacters(const LineMetrics& lines);

} // namespace qvr

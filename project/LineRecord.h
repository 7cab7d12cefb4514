#pragma once
// The line records of a stored message text: the working data that a message record carries
// for the capacity check and the preview. The measuring itself lives with the message rules.
// [any thread]: plain data.
#include "project/TextCodes.h"

#include <cstdint>
#include <vector>

namespace qvr {

// One text line: everything up to and including a line end (0xFF). 24 bytes, six 32-bit fields.
struct LineRecord {
    int32_t height = 1; // line height in 2-inch units (1..4)
    int32_t start = 0; // byte position of the line's first byte in the stored text
    int32_t characterCount = 0; // display positions in the line
    int32_t width = 0; // line width in 2-inch character units
    int32_t sizeAtStart = textcode::kInitialSize; // character size 1..5 in force where the line starts
    uint32_t colourAtStart = 0xFF0000; // colour in force where the line starts, as 0xRRGGBB

    bool operator==(const LineRecord&) const = default;
};
static_assert(sizeof(LineRecord) == 24, "a line record is six 32-bit fields");

using LineMetrics = std::vector<LineRecord>;

} // namespace qvr

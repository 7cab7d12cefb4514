#include "message/LineMetrics.h"

#include <algorithm>

namespace qvr {

namespace {

using namespace textcode;

// The walk state of one measurement.
struct MeasureState {
    int32_t size = kInitialSize;
    int32_t widthFactor = kSizeWidthUnits[kInitialSize];
    uint32_t colour = colourRgb(kInitialColour);
    int32_t runningHeight = 1;
    bool atLineStart = false;
    LineRecord line;
};

bool isColourCode(std::string_view text, size_t pos)
{
    return pos + 2 < text.size() && static_cast<uint8_t>(text[pos + 1]) == kColourLetter
        && text[pos + 2] >= '1' && text[pos + 2] <= '3';
}

bool isSizeCode(std::string_view text, size_t pos)
{
    return pos + 1 < text.size() && text[pos + 1] >= '0' && text[pos + 1] <= '4';
}

void applySize(MeasureState& s, int32_t size)
{
    s.size = size;
    s.widthFactor = kSizeWidthUnits[size];
    // The line-start rule lets a line begin lower than the one before it.
    if (s.runningHeight < size || s.atLineStart)
        s.runningHeight = size;
    s.runningHeight = std::min(s.runningHeight, kSizeHeightUnits[kMaxSize]);
    s.atLineStart = false;
}

void endLine(MeasureState& s, LineMetrics& lines, size_t nextStart)
{
    s.line.height = s.runningHeight;
    lines.push_back(s.line);
    s.line = LineRecord {s.runningHeight, static_cast<int32_t>(nextStart), 0, 0, s.size, s.colour};
    s.atLineStart = true;
}

} // namespace

void measureText(std::string_view text, LineMetrics& lines)
{
    lines.clear();
    MeasureState s;
    size_t pos = 0;
    while (pos < text.size()) {
        const auto byte = static_cast<uint8_t>(text[pos]);
        if (byte == kLineEnd) {
            endLine(s, lines, pos + 1);
            ++pos;
        } else if (byte == kEscape && isColourCode(text, pos)) {
            s.colour = colourRgb(static_cast<TextColour>(text[pos + 2] - kColourDigitBase));
            pos += 3;
        } else if (byte == kEscape && isSizeCode(text, pos)) {
            applySize(s, text[pos + 1] - kSizeDigitBase + 1);
            pos += 2;
        } else if (byte >= kFirstControl && byte <= kLastControl) {
            s.atLineStart = false; // shows nothing and takes no room
            ++pos;
        } else {
            // A character, a dataset digit or one position of a clock field: the runs of clock
            // bytes are as long as the positions they fill, so each byte counts as one.
            ++s.line.characterCount;
            s.line.width += s.widthFactor;
            s.atLineStart = false;
            ++pos;
        }
    }
}

int32_t totalHeight(const LineMetrics& lines)
{
    int32_t sum = 0;
    for (const auto& line : lines)
        sum += line.height;
    return sum;
}

int32_t totalCharacters(const LineMetrics& lines)
{
    int32_t sum = 0;
    for (const auto& line : lines)
        sum += line.characterCount;
    return sum;
}

} // namespace qvr

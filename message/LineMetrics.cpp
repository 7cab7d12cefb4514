#include "message/LineMetrics.h"

#include "message/StoredTextScanner.h"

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

void applySize(MeasureState& s, int32_t size)
{
    s.size = size;
    s.widthFactor = kSizeWidthUnits[size];
    // A size code at the very start of a line sets its height even when it is smaller than
    // the line before; later in the line only a larger size raises it.
    if (s.runningHeight < size || s.atLineStart)
        s.runningHeight = size;
    s.runningHeight = std::min(s.runningHeight, kSizeHeightUnits[kMaxSize]);
    s.atLineStart = false;
}

void endLine(MeasureState& s, LineMetrics& lines, size_t nextStart)
{
    s.line.height = s.runningHeight;
    lines.push_back(s.line);
    // The running height is not reset: it is the next line's floor.
    s.line = LineRecord {s.runningHeight, static_cast<int32_t>(nextStart), 0, 0, s.size, s.colour};
    s.atLineStart = true;
}

void addPositions(MeasureState& s, int32_t positions)
{
    s.line.characterCount += positions;
    s.line.width += positions * s.widthFactor;
    s.atLineStart = false;
}

} // namespace

void measureText(std::string_view text, LineMetrics& lines)
{
    lines.clear();
    MeasureState s;
    StoredTextScanner scanner(text);
    TextItem item;
    while (scanner.next(item)) {
        switch (item.kind) {
        case TextItemKind::LineEnd:
            endLine(s, lines, item.offset + 1);
            break;
        case TextItemKind::Size:
            applySize(s, item.value);
            break;
        case TextItemKind::Colour:
            s.colour = colourRgb(item.colour()); // leaves the line-start flag as it is
            break;
        case TextItemKind::Control:
            s.atLineStart = false; // shows nothing and takes no room
            break;
        case TextItemKind::Clock:
            // A clock field is as many positions as it has bytes ("HH:MM:SS" is eight).
            addPositions(s, static_cast<int32_t>(item.length));
            break;
        case TextItemKind::Dataset:
        case TextItemKind::Character:
            addPositions(s, 1);
            break;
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

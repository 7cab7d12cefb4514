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

// A size or colour code, or else the control character 0x1B, as the text scanner reads it.
// Returns the bytes it spans.
size_t measureEscape(MeasureState& s, std::string_view rest)
{
    StoredTextScanner scanner(rest);
    TextItem item;
    scanner.next(item);
    if (item.kind == TextItemKind::Size)
        applySize(s, item.value);
    else if (item.kind == TextItemKind::Colour)
        s.colour = colourRgb(item.colour()); // leaves the line-start flag as it is
    else
        s.atLineStart = false; // the control character 0x1B
    return item.length;
}

// Whether a byte takes one display position by itself (everything but line ends, escapes
// and control characters).
bool isPosition(uint8_t byte)
{
    return byte != kLineEnd && (byte < kFirstControl || byte > kLastControl);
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
        } else if (byte == kEscape) {
            pos += measureEscape(s, text.substr(pos));
        } else if (byte >= kFirstControl && byte <= kLastControl) {
            s.atLineStart = false; // shows nothing and takes no room
            ++pos;
        } else {
            // Characters, dataset digits and clock fields: a run of clock bytes is as long as
            // the positions its fields fill ("HH:MM:SS" is eight), and a stray clock byte is a
            // character, so each of these bytes is one position.
            const size_t runStart = pos;
            while (pos < text.size() && isPosition(static_cast<uint8_t>(text[pos])))
                ++pos;
            addPositions(s, static_cast<int32_t>(pos - runStart));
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

/*
 * Builds a Shown entry for a message, or for each non-chained member of a chain. Each entry holds
 * the line metrics, scroll mode and period. step advances an offset per tick, and layout turns the
 * current entry into pixel positions of text lines. prepare decides the mode once. step moves only
 * the current entry's offset and, for a chain, passes on to the next member. layout draws one
 * merged line when scrolling left and stacked lines otherwise.
 */
#include "message/DisplaySimulation.h"

#include "message/PreviewGeometry.h"

#include <algorithm>

namespace qvr {

namespace {

constexpr int kMinScrollRate = 1;
constexpr int kMaxScrollRate = 100;

// One past the last byte of the line that starts at `start`: the position of its line end.
size_t lineEndAt(const std::string& text, size_t start)
{
    // Scans for the stored line-end byte; the last line ends at the end of the text.
    const size_t end = text.find(static_cast<char>(textcode::kLineEnd), start);
    return end == std::string::npos ? text.size() : end;
}

int tallestLine(const LineMetrics& lines)
{
    int tallest = 0;
    for (const LineRecord& line : lines)
        tallest = std::max(tallest, static_cast<int>(line.height));
    return tallest;
}

int totalWidth(const LineMetrics& lines)
{
    int width = 0;
    for (const LineRecord& line : lines)
        width += line.width;
    return width;
}

} // namespace

int previewTimerIntervalMs(int scrollRate)
{
    // Rate 37 gives 680 ms; rate 0 is taken as 1 (1040 ms) and rate 500 as 100 (50 ms).
    return 1050 - 10 * std::clamp(scrollRate, kMinScrollRate, kMaxScrollRate);
}

DisplaySimulation::DisplaySimulation(
    PreviewMessage message, std::vector<PreviewMessage> chainMembers, PreviewDisplay display)
    : m_message(std::move(message))
    , m_display(display)
{
    // A plain message gets one entry and the member list is ignored.
    if (!m_message.chained) {
        m_shown.push_back(prepare(m_message));
        return;
    }
    // Members that are chained themselves are dropped; with none left, m_shown stays empty and
    // current() returns null.
    for (PreviewMessage& member : chainMembers)
        if (!member.chained)
            m_shown.push_back(prepare(std::move(member)));
}

DisplaySimulation::Shown DisplaySimulation::prepare(PreviewMessage message)
{
    Shown shown;
    shown.message = std::move(message);
    measureText(shown.message.text, shown.lines);
    const PreviewMessage& m = shown.message;
    // Scrolling left with the scroll line below the tallest line matches neither branch, so such a
    // message stands still.
    if (m.scrolling && m.scrollLeft && m.scrollLine >= tallestLine(shown.lines)) {
        shown.mode = ScrollMode::Left;
        // Offsets 0 .. total width: the last step shows the line just gone past the left edge.
        shown.period = totalWidth(shown.lines) + 1;
    } else if (m.scrolling && !m.scrollLeft) {
        shown.mode = ScrollMode::Up;
        // Offsets 0 .. total height - 1: the last step shows the last row at the top.
        shown.period = std::max<int>(totalHeight(shown.lines), 1);
    }
    return shown;
}

void DisplaySimulation::step()
{
    if (!m_shown.empty()) {
        Shown& shown = m_shown[m_current];
        // Only the entry being shown moves. In a chain the next member is shown at its own earlier
        // offset, so each member advances once per trip round the chain.
        shown.offset = (shown.offset + 1) % shown.period;
        if (m_message.chained)
            m_current = (m_current + 1) % m_shown.size();
    }
    // The blink phase flips every tick, whatever the scroll mode.
    m_blinkOn = !m_blinkOn;
    ++m_ticks;
}

void DisplaySimulation::reset()
{
    for (Shown& shown : m_shown)
        shown.offset = 0;
    m_current = 0;
    // Blink starts on, matching the constructor's initial state.
    m_blinkOn = true;
    m_ticks = 0;
}

const DisplaySimulation::Shown* DisplaySimulation::currentShown() const
{
    // Empty only for a chain without plain members.
    return m_shown.empty() ? nullptr : &m_shown[m_current];
}

const PreviewMessage* DisplaySimulation::current() const
{
    const Shown* shown = currentShown();
    return shown ? &shown->message : nullptr;
}

ScrollMode DisplaySimulation::scrollMode() const
{
    const Shown* shown = currentShown();
    return shown ? shown->mode : ScrollMode::None;
}

int DisplaySimulation::scrollOffset() const
{
    const Shown* shown = currentShown();
    return shown ? shown->offset : 0;
}

PreviewLayout DisplaySimulation::layout() const
{
    PreviewLayout out;
    const Shown* shown = currentShown();
    // Nothing measured: message stays null, meaning nothing to draw.
    if (!shown || shown->lines.empty())
        return out;
    out.message = &shown->message;
    if (shown->mode == ScrollMode::Left)
        layoutScrollLeft(*shown, out);
    else
        layoutLines(*shown, out);
    return out;
}

void DisplaySimulation::layoutScrollLeft(const Shown& shown, PreviewLayout& out) const
{
    const LineRecord& first = shown.lines.front();
    LineLayout line;
    line.begin = static_cast<size_t>(first.start);
    // One range from the first line's start to the last line's end; the line ends inside it draw
    // nothing, so the lines run together.
    line.end = lineEndAt(shown.message.text, static_cast<size_t>(shown.lines.back().start));
    line.height = tallestLine(shown.lines);
    line.sizeAtStart = first.sizeAtStart;
    line.colourAtStart = colourFromRgb(first.colourAtStart);
    line.top = (shown.message.scrollLine - line.height) * preview::kLineHeight;
    // Each tick moves the line one 2-inch character further left.
    line.left = -shown.offset * preview::kCharWidth;
    out.lines.push_back(line);
}

void DisplaySimulation::layoutLines(const Shown& shown, PreviewLayout& out) const
{
    const PreviewMessage& m = shown.message;
    const bool scrollingUp = shown.mode == ScrollMode::Up;
    // Centring is ignored whenever scrolling left is requested, even when the scroll line made the
    // mode None.
    const bool centred = m.center && !(m.scrolling && m.scrollLeft);
    // Lines whose rows have all scrolled above the top are dropped; the first remaining line is
    // moved up by the rows of it that have.
    int rowsAbove = scrollingUp ? shown.offset : 0;
    // Offset 3 over heights 2 and 2 drops the first line and leaves 1 row above, so the second
    // line's top is -1 line height.
    size_t first = 0;
    while (first < shown.lines.size() && shown.lines[first].height <= rowsAbove)
        rowsAbove -= shown.lines[first++].height;
    int top = -rowsAbove * preview::kLineHeight;
    int height = 0;
    // Only when scrolling up may one line that overflows the display still be drawn: the one
    // scrolling in.
    bool scrollInLine = scrollingUp;
    for (size_t i = first; i < shown.lines.size(); ++i) {
        const LineRecord& record = shown.lines[i];
        height += record.height;
        // The height counts whole lines from the first one kept; once it passes the display,
        // either stop or draw this line as the last.
        if (height > m_display.lines) {
            if (!scrollInLine)
                break;
            scrollInLine = false;
        }
        LineLayout line;
        line.begin = static_cast<size_t>(record.start);
        line.end = lineEndAt(m.text, line.begin);
        line.height = record.height;
        line.sizeAtStart = record.sizeAtStart;
        line.colourAtStart = colourFromRgb(record.colourAtStart);
        line.top = top;
        // A line wider than the display is not pushed left: it starts at the left edge.
        line.left
            = centred ? std::max(0, (m_display.charsPerLine - record.width) / 2) * preview::kCharWidth : 0;
        out.lines.push_back(line);
        top += record.height * preview::kLineHeight;
        // The overflowing line has been drawn; nothing below it is.
        if (height > m_display.lines)
            break;
    }
}

} // namespace qvr

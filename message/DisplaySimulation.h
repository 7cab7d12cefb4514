#pragma once
// The moving part of the preview: which message is shown (a chained message shows its members
// in turn), how far it has scrolled, the blink phase, and where each text line is drawn.
// step() advances it by one timer tick; layout() says what to draw now. Drawing itself is
// PreviewRenderer's job, so a repaint never moves the simulation.
//
// Scrolling left (when the scroll line is not below the tallest line): the lines run together
// into one line as tall as the tallest, whose lowest 2-inch row is the scroll line; it starts at
// the left edge and moves left by one 2-inch character a tick until it has left the field, then
// starts again. Scrolling upwards: the text moves up by one 2-inch row a tick until its last row
// is at the top, then starts again. Otherwise the lines stand still, centred when asked.
// Only the lines that fit the display's height are drawn (plus the one scrolling in).
// [UI thread]: one simulation per preview; not shared.
#include "message/LineMetrics.h"
#include "message/PreviewMessage.h"

#include <cstddef>
#include <vector>

namespace qvr {

// One line to draw: a byte range of the stored text and where it goes, in pixels of the whole
// display (0, 0 = top-left of the display's first line).
struct LineLayout {
    size_t begin = 0; // first byte to draw
    size_t end = 0; // one past the last byte; line ends inside the range draw nothing
    int height = 1; // line height in 2-inch units
    int sizeAtStart = textcode::kInitialSize;
    TextColour colourAtStart = kInitialColour;
    int top = 0; // pixel row of the line's top
    int left = 0; // pixel column of the first character
};

struct PreviewLayout {
    const PreviewMessage* message = nullptr; // the message drawn now; null: nothing to draw
    std::vector<LineLayout> lines;
};

enum class ScrollMode { None, Left, Up };

// Timer interval of the preview for a scroll rate: 1050 - 10 * rate ms (1040 ms at rate 1, 50 ms
// at rate 100). Rates outside 1..100 (a damaged file) are taken as the nearest valid rate so the
// timer never runs faster than every 50 ms.
int previewTimerIntervalMs(int scrollRate);

class DisplaySimulation {
public:
    // `chainMembers`: the messages a chained `message` shows in turn (ignored otherwise); chained
    // members are not followed further and are left out.
    DisplaySimulation(
        PreviewMessage message, std::vector<PreviewMessage> chainMembers, PreviewDisplay display);

    // Advances by one timer tick: the shown message scrolls one step, the blink phase flips and
    // a chained message moves on to its next member.
    void step();
    // Back to the state before the first tick.
    void reset();

    const PreviewMessage& message() const { return m_message; }
    const PreviewDisplay& display() const { return m_display; }
    // The message drawn now: the message itself or its current chain member; null for a chained
    // message without members.
    const PreviewMessage* current() const;
    ScrollMode scrollMode() const;
    // Scroll step of the shown message: 2-inch characters (left) or rows (up) scrolled away.
    int scrollOffset() const;
    // False in the blink phase in which blinking characters show as blanks.
    bool blinkOn() const { return m_blinkOn; }
    int ticks() const { return m_ticks; }
    int timerIntervalMs() const { return previewTimerIntervalMs(m_message.scrollRate); }

    PreviewLayout layout() const;

private:
    struct Shown {
        PreviewMessage message;
        LineMetrics lines;
        ScrollMode mode = ScrollMode::None;
        int period = 1; // ticks until the scrolling repeats
        int offset = 0;
    };

    static Shown prepare(PreviewMessage message);
    const Shown* currentShown() const;
    void layoutScrollLeft(const Shown& shown, PreviewLayout& out) const;
    void layoutLines(const Shown& shown, PreviewLayout& out) const;

    PreviewMessage m_message;
    PreviewDisplay m_display;
    std::vector<Shown> m_shown; // the message, or its chain members
    size_t m_current = 0;
    bool m_blinkOn = true;
    int m_ticks = 0;
};

} // namespace qvr

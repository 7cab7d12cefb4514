#pragma once
// Draws the current frame of a DisplaySimulation as the panel would show it: LED dots in the
// characters' colours on black, each character bottom-aligned in its line, clock fields showing
// the clock reading passed in, dataset digits showing their dataset number, control characters
// drawing nothing; a display without colour shows red, a numeric-only display shows blanks for
// anything but digits, and blinking characters are blanks in the blink-off phase.
// [UI thread] (or any thread that owns the simulation and the buffer).
#include "message/ClockFields.h"
#include "message/DisplaySimulation.h"
#include "message/PixelBuffer.h"

namespace qvr {

// Scroll bar positions of the preview dialog, both starting at 1. The field shows 4 lines of 20
// 2-inch characters; a display of more lines or characters is looked at through these.
struct PreviewView {
    int horizontal = 1; // 1 .. chars - 19, shown when the display has more than 20 characters
    int vertical = 1; // 1 .. lines - 3, shown when the display has more than 4 lines
};

struct ScrollRange {
    bool shown = false;
    int minimum = 1;
    int maximum = 1;
};

ScrollRange horizontalScrollRange(const PreviewDisplay& display);
ScrollRange verticalScrollRange(const PreviewDisplay& display);
// The view clamped into the ranges of `display` (positions of a hidden bar become 1).
PreviewView clampView(const PreviewView& view, const PreviewDisplay& display);

struct PixelSize {
    int width = 0;
    int height = 0;
};

// Pixels of the whole display: chars x 24 by lines x 32 (the field's size for a display of
// unknown size).
PixelSize wholeDisplaySize(const PreviewDisplay& display);

class PreviewRenderer {
public:
    explicit PreviewRenderer(const DisplaySimulation& simulation)
        : m_simulation(simulation)
    {
    }

    // Draws the current frame into `out` (cleared to black first, any size): display pixel
    // (originX, originY) lands on the buffer's top-left pixel.
    void render(const ClockReading& clock, int originX, int originY, PixelBuffer& out) const;

    // The 480 x 128 field as the dialog shows it, looking through `view`.
    PixelBuffer renderField(const ClockReading& clock, const PreviewView& view = {}) const;
    // The whole display: chars x 24 by lines x 32 pixels (the field's size for a display of
    // unknown size).
    PixelBuffer renderWholeDisplay(const ClockReading& clock) const;

private:
    const DisplaySimulation& m_simulation;
};

} // namespace qvr

/*
 * Stacks consecutive simulation frames vertically into one grey-separated picture, stepping the
 * simulation once between frames.
 */
#include "message/PreviewSheet.h"

#include <algorithm>

namespace qvr {

namespace {

PixelBuffer renderFrame(
    const DisplaySimulation& simulation, const ClockReading& clock, bool whole, const PreviewView& view)
{
    const PreviewRenderer renderer(simulation);
    return whole ? renderer.renderWholeDisplay(clock) : renderer.renderField(clock, view);
}

} // namespace

PixelBuffer renderSheet(
    DisplaySimulation& simulation, const ClockReading& clock, int frames, bool whole, const PreviewView& view)
{
    frames = std::max(frames, 1);
    PixelBuffer first = renderFrame(simulation, clock, whole, view);
    const int pitch = first.height() + kSheetGap;
    // Three 128-pixel field frames give a pitch of 132 and a sheet of 3 * 132 - 4 = 392 pixels,
    // with no gap after the last.
    PixelBuffer sheet(first.width(), frames * pitch - kSheetGap);
    sheet.fill(kSheetGapColour);
    sheet.blit(first, 0, 0);
    for (int i = 1; i < frames; ++i) {
        // Stepping before each later render means frame i shows the state i ticks on.
        simulation.step();
        sheet.blit(renderFrame(simulation, clock, whole, view), 0, i * pitch);
    }
    return sheet;
}

} // namespace qvr

#pragma once
// Several consecutive frames of a preview in one picture, one below the other, to show
// scrolling, blinking and chaining at a glance (qvrctl preview --sheet).
// [UI thread] (or any thread that owns the simulation).
#include "message/PreviewRenderer.h"

namespace qvr {

inline constexpr int kSheetGap = 4; // pixels of grey between two frames
inline constexpr Rgb kSheetGapColour {64, 64, 64};

// Renders `frames` frames (at least 1): the simulation's current one, then one after each further
// tick, so the simulation ends `frames - 1` ticks further on. Every frame shows the same clock
// reading. `whole`: each frame is the whole display, else the field seen through `view`.
PixelBuffer renderSheet(DisplaySimulation& simulation, const ClockReading& clock, int frames, bool whole,
    const PreviewView& view = {});

} // namespace qvr

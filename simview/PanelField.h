#pragma once
// What the virtual master panel's LED field shows: the message it was last told to display
// (request 0x01), else the one its time-of-day table selects at its clock, moving (scrolling,
// blinking, chaining) one timer tick at a time and drawn by the message preview's renderer on
// the generic slave's display, so that it looks exactly as Message Preview shows that message.
// The panel does not know the project's network or master model: the images are read as a new
// project's master (QVRC) reads them.
// [UI thread] (the thread that owns it): update, tick and frame from one thread.
#include "message/ClockFields.h"
#include "message/DisplaySimulation.h"
#include "message/PixelBuffer.h"
#include "sim/PanelSimulator.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qvr::simview {

class PanelField {
public:
    PanelField();

    // Takes the panel's memory as it is now. True when the field shows something else than
    // before: another message, another image of it, or nothing any more.
    bool update(const sim::PanelMemory& memory);
    // One timer tick of the shown message (its scrolling, blinking, chain).
    void tick();
    // Milliseconds between two ticks of the shown message (the preview's timer).
    int tickIntervalMs() const;

    // The 480 x 128 field now, clock fields showing `clock`.
    PixelBuffer frame(const ClockReading& clock) const;
    std::optional<uint16_t> shownMessage() const { return m_shown; }
    // "message 7 (display)", "message 300 (time of day)" or "no message".
    std::string shownText() const;

private:
    std::optional<uint16_t> choose(const sim::PanelMemory& memory) const;

    std::optional<uint16_t> m_shown;
    bool m_byTimeOfDay = false;
    std::vector<std::vector<uint8_t>> m_images; // the shown message's image and its members'
    std::optional<DisplaySimulation> m_simulation;
};

// The panel clock as the renderer's clock reading.
ClockReading clockReading(const sim::PanelClock& clock);

} // namespace qvr::simview

#pragma once
// The panel's running clock: set by request 0x0D, read by 0x0C, ticking on from the moment it
// was set. The panel keeps a plain calendar date and time without a zone; it starts at the
// host's local time in 24-hour format.
// [any thread]: one thread at a time (the simulator guards it with its lock).
#include "sim/PanelSimulator.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

namespace qvr::sim {

class PanelClockModel {
public:
    PanelClockModel();

    PanelClock now() const;
    void set(const PanelClock& clock);

    // The 7 clock bytes: 24-hour flag, hour, minute, second, month, day, year - 2000. In
    // 12-hour format hours 12-23 are sent as hour - 12 (0 as 12) with the PM bit.
    std::array<uint8_t, 7> encode() const;
    // The clock the 7 bytes describe, or nullopt when the length or any field is out of range.
    static std::optional<PanelClock> decode(std::span<const uint8_t> bytes);
    // True when the fields form a real date and time.
    static bool valid(const PanelClock& clock);

private:
    std::chrono::sys_seconds m_base {};
    std::chrono::steady_clock::time_point m_anchor {};
    bool m_hours24 = true;
};

} // namespace qvr::sim

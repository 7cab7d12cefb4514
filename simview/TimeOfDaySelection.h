#pragma once
// Which message the panel's time-of-day table selects at a clock reading: the first entry whose
// period holds the reading, else the default message when the table enables one. A month or day
// of 0 stands for every month or day; a period whose end lies before its start runs over the
// year's end (dates) or midnight (times). Message 65535 disables the selection.
// [any thread]: pure functions.
#include "project/TodMessageList.h"

#include <cstdint>
#include <optional>
#include <span>

namespace qvr::simview {

struct ClockMoment {
    int month = 1, day = 1, hour = 0, minute = 0;
};

// `list` as decoded from the panel's block.
std::optional<uint16_t> timeOfDaySelection(const CTodMessageList& list, const ClockMoment& now);
// The same from the block as the panel stores it (sent with code 0x19); nullopt for no block.
std::optional<uint16_t> timeOfDaySelection(std::span<const uint8_t> panelBlock, const ClockMoment& now);

} // namespace qvr::simview

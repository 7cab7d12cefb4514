/*
 * Evaluates a time-of-day table at a month, day, hour and minute: the first entry whose date and
 * time ranges both hold wins, so list order decides overlaps, and the byte-block overload decodes
 * the panel's stored form first.
 */
#include "simview/TimeOfDaySelection.h"

#include "project/TodTable.h"

namespace qvr::simview {

namespace {

constexpr uint16_t kDisablingNumber = 65535;

// `value` within [start, end], running over the wrap when end < start.
bool within(int value, int start, int end)
{
    // Both ends are inclusive; 22:00 to 06:00 is 1320 to 360, and 23:00 (1380) holds because it is
    // at or past the start.
    return start <= end ? value >= start && value <= end : value >= start || value <= end;
}

bool dateWithin(const CTodMessage& e, const ClockMoment& now)
{
    // A month or day of 0 means every one: compare only what both ends name.
    if (e.GetStartMonth() == 0 || e.GetEndMonth() == 0) {
        if (e.GetStartDay() == 0 || e.GetEndDay() == 0)
            return true;
        return within(now.day, e.GetStartDay(), e.GetEndDay());
    }
    const int startDay = e.GetStartDay() == 0 ? 1 : e.GetStartDay();
    const int endDay = e.GetEndDay() == 0 ? 31 : e.GetEndDay();
    // Scaling months by 32 keeps any day from 1 to 31 below the next month: 20 Dec to 10 Jan is
    // 404 to 42, and 5 Jan (37) holds.
    return within(now.month * 32 + now.day, e.GetStartMonth() * 32 + startDay, e.GetEndMonth() * 32 + endDay);
}

bool timeWithin(const CTodMessage& e, const ClockMoment& now)
{
    return within(now.hour * 60 + now.minute, e.GetStartHour() * 60 + e.GetStartMinute(),
        e.GetEndHour() * 60 + e.GetEndMinute());
}

} // namespace

std::optional<uint16_t> timeOfDaySelection(const CTodMessageList& list, const ClockMoment& now)
{
    for (const CTodMessage& entry : list.GetEntries()) {
        // A matching entry for 65535 ends the search with nothing, without falling back to the
        // default.
        if (dateWithin(entry, now) && timeWithin(entry, now))
            return entry.GetMessageNumber() == kDisablingNumber ? std::nullopt
                                                                : std::optional(entry.GetMessageNumber());
    }
    if (list.IsDefaultMessageEnabled() && list.GetDefaultMessageNumber() != kDisablingNumber)
        return list.GetDefaultMessageNumber();
    return std::nullopt;
}

std::optional<uint16_t> timeOfDaySelection(std::span<const uint8_t> panelBlock, const ClockMoment& now)
{
    if (panelBlock.empty())
        return std::nullopt;
    CTodMessageList list;
    if (!decodeTodTable(panelBlock, TodTableForm::Panel, list).ok)
        return std::nullopt;
    return timeOfDaySelection(list, now);
}

} // namespace qvr::simview

// Which message the panel's time-of-day table selects at a clock reading.
#include "simview/TimeOfDaySelection.h"

#include <gtest/gtest.h>

using namespace qvr;
using namespace qvr::simview;

namespace {

// Builds one table entry with message number `number` from two stamps, copying each field as
// given, including the zero month and day that entry 301 passes.
CTodMessage entry(uint16_t number, int startMonth, int startDay, int startHour, int startMinute, int endMonth,
    int endDay, int endHour, int endMinute)
{
    CTodMessage e;
    e.SetMessageNumber(number);
    TodStamp start, end;
    start.month = startMonth;
    start.day = startDay;
    start.hour = startHour;
    start.minute = startMinute;
    end.month = endMonth;
    end.day = endDay;
    end.hour = endHour;
    end.minute = endMinute;
    // EXPECT rather than ASSERT: a stamp that SetStart or SetEnd refuses fails the test but still
    // returns the entry.
    EXPECT_TRUE(e.SetStart(start));
    EXPECT_TRUE(e.SetEnd(end));
    return e;
}

} // namespace

TEST(TimeOfDaySelection, FirstMatchingEntryThenTheDefault)
{
    CTodMessageList list;
    // Order matters: the cases expect the first entry that covers the moment to win.
    list.Add(entry(300, 6, 1, 8, 0, 6, 30, 17, 30)); // June, working hours
    list.Add(entry(301, 0, 0, 22, 0, 0, 0, 6, 0)); // every night, over midnight
    list.Add(entry(65535, 12, 24, 0, 0, 12, 26, 23, 59)); // Christmas: nothing
    list.Add(entry(302, 12, 1, 0, 0, 1, 31, 23, 59)); // December to January, over the year's end
    struct Case {
        const char* name;
        ClockMoment now;
        std::optional<uint16_t> expected;
    };
    // christmasDisabled shows first-match-wins: 12/25 is also inside entry 302, but 65535 comes
    // first and yields no message. juneEveningEnd shows the end minute 17:30 is still inside;
    // 17:31 matches nothing while no default is enabled.
    const Case cases[] = {
        {"juneDay", {6, 15, 12, 0}, 300},
        {"juneEveningEnd", {6, 30, 17, 30}, 300},
        {"juneAfterHours", {6, 15, 17, 31}, std::nullopt},
        {"nightBeforeMidnight", {3, 3, 23, 0}, 301},
        {"nightAfterMidnight", {3, 4, 5, 59}, 301},
        {"christmasDisabled", {12, 25, 12, 0}, std::nullopt},
        {"january", {1, 10, 12, 0}, 302},
    };
    for (const Case& c : cases)
        EXPECT_EQ(timeOfDaySelection(list, c.now), c.expected) << c.name;

    list.SetDefaultMessageNumber(9);
    list.SetDefaultMessageEnabled(true);
    // On 6/15 at 18:00 no entry covers the moment, so the now-enabled default 9 is returned.
    EXPECT_EQ(timeOfDaySelection(list, {6, 15, 18, 0}), 9);
    // An empty byte span, in place of the list, selects nothing.
    EXPECT_EQ(timeOfDaySelection(std::span<const uint8_t>(), {6, 15, 18, 0}), std::nullopt);
}

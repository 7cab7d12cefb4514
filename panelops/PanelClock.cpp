/*
 * Converts between calendar time and the panel's seven clock bytes, and formats and parses clock
 * text. clockForTime range-checks a ClockTime and folds the hour into 12-hour form with the PM bit
 * when asked, and encode lays the fields out for sending. In the other direction, decode copies
 * reply bytes back unchecked, and displayHour, timeText and dateText format them.
 */
#include "panelops/PanelClock.h"

#include <cstdio>
#include <ctime>

namespace qvr {

namespace {

namespace offset {
// Positions in the clock block; encode must list its fields in this same order.
constexpr std::size_t kHours24 = 0;
constexpr std::size_t kHour = 1;
constexpr std::size_t kMinute = 2;
constexpr std::size_t kSecond = 3;
constexpr std::size_t kMonth = 4;
constexpr std::size_t kDay = 5;
constexpr std::size_t kYear = 6;
} // namespace offset

constexpr int kHoursHalfDay = 12;

int daysInMonth(int year, int month)
{
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 and 2024 are leap years and 1900 is not; month must be 1-12 because it indexes the
    // table.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

bool inRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

std::string twoDigits(int a, int b, int c, char separator)
{
    char text[16];
    // The % 100 keeps each part to two digits, so a yearSince2000 of 125 prints as 25.
    std::snprintf(text, sizeof text, "%02d%c%02d%c%02d", a % 100, separator, b % 100, separator, c % 100);
    return text;
}

} // namespace

ClockTime ClockTime::localNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the two adjustments.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

PanelClockReading PanelClockReading::decode(std::span<const uint8_t, kClockBytes> b)
{
    PanelClockReading r;
    r.hours24 = b[offset::kHours24] != 0;
    r.hourByte = b[offset::kHour];
    r.minute = b[offset::kMinute];
    r.second = b[offset::kSecond];
    r.month = b[offset::kMonth];
    r.day = b[offset::kDay];
    r.yearSince2000 = b[offset::kYear];
    return r;
}

std::array<uint8_t, kClockBytes> PanelClockReading::encode() const
{
    return {static_cast<uint8_t>(hours24 ? 1 : 0), hourByte, minute, second, month, day, yearSince2000};
}

int PanelClockReading::displayHour() const
{
    // The combined mask is 0x7F, so 0x81 (1 PM) gives 1 and a 24-hour 0x11 gives 17.
    const int hour = hourByte & ~kClockPmBit & 0xFF;
    if (!hours24 && hour == 0)
        return kHoursHalfDay;
    return hour;
}

std::string PanelClockReading::timeText() const
{
    return twoDigits(displayHour(), minute, second, ':');
}

std::string PanelClockReading::dateText() const
{
    return twoDigits(month, day, yearSince2000, '/');
}

std::optional<PanelClockReading> clockForTime(const ClockTime& t, bool hours24)
{
    if (!inRange(t.year, kClockBaseYear, kClockBaseYear + 255) || !inRange(t.month, 1, 12)
        || !inRange(t.day, 1, 31) || !inRange(t.hour, 0, 23) || !inRange(t.minute, 0, 59)
        || !inRange(t.second, 0, 59))
        return std::nullopt;
    PanelClockReading r;
    r.hours24 = hours24;
    r.hourByte = static_cast<uint8_t>(t.hour);
    // Only hours 12-23 change: 13 becomes 0x81 and 12 becomes 0x8C. Midnight goes out as 0, which
    // displayHour shows as 12.
    if (!hours24 && t.hour >= kHoursHalfDay) {
        int hour = t.hour - kHoursHalfDay;
        if (hour == 0)
            hour = kHoursHalfDay;
        r.hourByte = static_cast<uint8_t>(hour | kClockPmBit);
    }
    r.minute = static_cast<uint8_t>(t.minute);
    r.second = static_cast<uint8_t>(t.second);
    r.month = static_cast<uint8_t>(t.month);
    r.day = static_cast<uint8_t>(t.day);
    r.yearSince2000 = static_cast<uint8_t>(t.year - kClockBaseYear);
    return r;
}

std::optional<ClockTime> parseClockTime(const std::string& text)
{
    ClockTime t;
    int consumed = 0;
    // %n is not counted among the six conversions, and matching it to the length rejects any
    // trailing text.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &t.year, &t.month, &t.day, &t.hour, &t.minute,
            &t.second, &consumed)
            != 6
        || static_cast<std::size_t>(consumed) != text.size())
        return std::nullopt;
    // The day is checked against the month's real length, so 2023-02-29 fails; the year's range is
    // left to clockForTime.
    if (!inRange(t.month, 1, 12) || !inRange(t.day, 1, daysInMonth(t.year, t.month))
        || !inRange(t.hour, 0, 23) || !inRange(t.minute, 0, 59) || !inRange(t.second, 0, 59))
        return std::nullopt;
    return t;
}

} // namespace qvr

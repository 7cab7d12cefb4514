/*
 * Maps the six clock fields to their token, code byte and run length through one constant table,
 * and formats a ClockReading into the text each field shows. The table is ordered like the
 * ClockField enum, so an enumerator indexes it directly. The three date fields sit after the three
 * time fields, which the index lookups rely on.
 */
#include "message/ClockFields.h"

#include "project/TextCodes.h"

#include <array>
#include <cstdio>

namespace qvr {
namespace {

using namespace textcode;

// Order must match ClockField: clockFieldInfo indexes by enum value and dateFieldByIndex adds
// kClockFieldsPerKind.
constexpr std::array<ClockFieldInfo, kClockFieldCount> kFields = {{
    {ClockField::TimeHms, "<HH:MM:SS>", kTimeField, kTimeHmsLength},
    {ClockField::TimeHm, "<HH:MM>", kTimeField, kTimeHmLength},
    {ClockField::TimeH, "<HH>", kTimeField, kTimeHLength},
    {ClockField::DateDmy, "<DD:MMM:YY>", kDateField, kDateDmyLength},
    {ClockField::DateDm, "<DD:MMM>", kDateField, kDateDmLength},
    {ClockField::DateD, "<DD>", kDateField, kDateDLength},
}};

constexpr std::array<std::string_view, 12> kMonths
    = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Years before 0 do not occur on a panel clock, but keep the two digits non-negative anyway.
int twoDigitYear(int year)
{
    // 2024 gives 24; -5 gives -5 from %, raised to 95.
    const int y = year % 100;
    return y < 0 ? y + 100 : y;
}

} // namespace

const ClockFieldInfo& clockFieldInfo(ClockField field)
{
    // No bounds check; only a valid enumerator may be passed.
    return kFields[static_cast<size_t>(field)];
}

std::optional<ClockField> timeFieldByIndex(int index)
{
    if (index < 0 || index >= kClockFieldsPerKind)
        return std::nullopt;
    return kFields[static_cast<size_t>(index)].field;
}

std::optional<ClockField> dateFieldByIndex(int index)
{
    if (index < 0 || index >= kClockFieldsPerKind)
        return std::nullopt;
    // Date index 1 reads entry 4, DateDm.
    return kFields[static_cast<size_t>(kClockFieldsPerKind + index)].field;
}

std::optional<ClockField> clockFieldByToken(std::string_view token)
{
    // Exact, case-sensitive comparison by a linear scan over six entries.
    for (const ClockFieldInfo& info : kFields) {
        if (info.token == token)
            return info.field;
    }
    return std::nullopt;
}

ClockReading clockReadingFromTm(const std::tm& tm)
{
    // std::tm counts years from 1900 and months from 0, so July 2024 arrives as 124 and 6.
    return ClockReading {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string_view monthAbbreviation(int month)
{
    if (month < 1 || month > 12)
        return {};
    return kMonths[static_cast<size_t>(month - 1)];
}

std::string clockFieldValue(ClockField field, const ClockReading& clock)
{
    // Starts empty, so a value outside the switch's enumerators yields "".
    char buffer[64] = "";
    // An out-of-range month gives an empty string: day 5 of month 13 shows as "05:" for DateDm.
    const std::string month(monthAbbreviation(clock.month));
    switch (field) {
    case ClockField::TimeHms:
        // 9:05:07 shows as "09:05:07".
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", clock.hour, clock.minute, clock.second);
        break;
    case ClockField::TimeHm:
        std::snprintf(buffer, sizeof buffer, "%02d:%02d", clock.hour, clock.minute);
        break;
    case ClockField::TimeH:
        std::snprintf(buffer, sizeof buffer, "%02d", clock.hour);
        break;
    case ClockField::DateDmy:
        std::snprintf(
            buffer, sizeof buffer, "%02d:%s:%02d", clock.day, month.c_str(), twoDigitYear(clock.year));
        break;
    case ClockField::DateDm:
        std::snprintf(buffer, sizeof buffer, "%02d:%s", clock.day, month.c_str());
        break;
    case ClockField::DateD:
        std::snprintf(buffer, sizeof buffer, "%02d", clock.day);
        break;
    }
    return buffer;
}

} // namespace qvr

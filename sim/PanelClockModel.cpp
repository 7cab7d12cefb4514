/*
 * Keeps the panel clock as a calendar instant plus the steady-clock moment it was set, so now()
 * adds elapsed monotonic time and changes to the host clock do not move it. encode and decode
 * translate between that clock and the seven wire bytes, with hourFrom12 undoing the 12-hour form
 * and valid rejecting impossible dates.
 */
#include "sim/PanelClockModel.h"

#include "sim/SimConstants.h"

#include <ctime>

namespace qvr::sim {

namespace {

using namespace std::chrono;

sys_seconds toSeconds(const PanelClock& c)
{
    const year_month_day date {
        year {c.year}, month {static_cast<unsigned>(c.month)}, day {static_cast<unsigned>(c.day)}};
    // Treating the fields as sys_days is only a way to count seconds; fromSeconds reverses it the
    // same way, so no time zone enters.
    return sys_days {date} + hours {c.hour} + minutes {c.minute} + seconds {c.second};
}

PanelClock fromSeconds(sys_seconds s, bool hours24)
{
    // The remainder after the whole days gives the time of day.
    const sys_days days = floor<std::chrono::days>(s);
    const year_month_day date {days};
    const hh_mm_ss<seconds> time {s - days};
    PanelClock c;
    c.hours24 = hours24;
    c.year = static_cast<int>(date.year());
    c.month = static_cast<int>(static_cast<unsigned>(date.month()));
    c.day = static_cast<int>(static_cast<unsigned>(date.day()));
    c.hour = static_cast<int>(time.hours().count());
    c.minute = static_cast<int>(time.minutes().count());
    c.second = static_cast<int>(time.seconds().count());
    return c;
}

PanelClock hostLocalTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    PanelClock c;
    c.year = local.tm_year + 1900;
    c.month = local.tm_mon + 1;
    c.day = local.tm_mday;
    c.hour = local.tm_hour;
    c.minute = local.tm_min;
    // tm_sec may be 60 for a leap second, which valid would reject, so it is held at 59.
    c.second = local.tm_sec > 59 ? 59 : local.tm_sec;
    return c;
}

// The hour byte of the 12-hour format back to 0-23; -1 when it cannot be one.
int hourFrom12(uint8_t byte)
{
    // Example: 5 with the PM bit gives 17 and 12 with it stays 12; without the bit 0 to 11 pass
    // and 12 is refused.
    const int value = byte & ~clockbytes::kPmBit;
    if (byte & clockbytes::kPmBit) {
        if (value < 1 || value > 12)
            return -1;
        return value == 12 ? 12 : value + 12;
    }
    return value <= 11 ? value : -1;
}

} // namespace

PanelClockModel::PanelClockModel()
{
    set(hostLocalTime());
}

PanelClock PanelClockModel::now() const
{
    // Truncated to whole seconds, so the clock advances in one-second steps.
    const auto elapsed = duration_cast<seconds>(steady_clock::now() - m_anchor);
    return fromSeconds(m_base + elapsed, m_hours24);
}

void PanelClockModel::set(const PanelClock& clock)
{
    m_base = toSeconds(clock);
    m_anchor = steady_clock::now();
    m_hours24 = clock.hours24;
}

std::array<uint8_t, 7> PanelClockModel::encode() const
{
    const PanelClock c = now();
    uint8_t hour = static_cast<uint8_t>(c.hour);
    // Example: 15 becomes 3 with the PM bit and 12 stays 12 with it; hours before noon, 0
    // included, go out unchanged.
    if (!c.hours24 && c.hour >= 12)
        hour = static_cast<uint8_t>((c.hour == 12 ? 12 : c.hour - 12) | clockbytes::kPmBit);
    return {static_cast<uint8_t>(c.hours24 ? 1 : 0), hour, static_cast<uint8_t>(c.minute),
        static_cast<uint8_t>(c.second), static_cast<uint8_t>(c.month), static_cast<uint8_t>(c.day),
        static_cast<uint8_t>(c.year - clockbytes::kYearBase)};
}

std::optional<PanelClock> PanelClockModel::decode(std::span<const uint8_t> b)
{
    // b[0] is the 24-hour flag, and only 0 or 1 is accepted.
    if (b.size() != clockbytes::kSize || b[0] > 1)
        return std::nullopt;
    PanelClock c;
    c.hours24 = b[0] == 1;
    // A bad 12-hour byte becomes -1, which valid then refuses.
    c.hour = c.hours24 ? b[1] : hourFrom12(b[1]);
    c.minute = b[2];
    c.second = b[3];
    c.month = b[4];
    c.day = b[5];
    // The year byte is an offset from kYearBase, so one byte covers kYearBase to kYearBase + 255.
    c.year = clockbytes::kYearBase + b[6];
    if (!valid(c))
        return std::nullopt;
    return c;
}

bool PanelClockModel::valid(const PanelClock& c)
{
    if (c.hour < 0 || c.hour > 23 || c.minute < 0 || c.minute > 59 || c.second < 0 || c.second > 59)
        return false;
    // The day is only bounded below here; date.ok() then checks it against the month, so 31 April
    // or 29 February of a non-leap year fails.
    if (c.month < 1 || c.month > 12 || c.day < 1 || c.year < 0)
        return false;
    const year_month_day date {
        year {c.year}, month {static_cast<unsigned>(c.month)}, day {static_cast<unsigned>(c.day)}};
    return date.ok();
}

} // namespace qvr::sim

#pragma once
// The panel clock as the read-clock reply (0x0C) and the set-clock request (0x0D) carry it:
// 7 bytes - 24-hour flag, hour, minute, second, month, day, year - 2000. In 12-hour format
// the hours 12-23 go out as hour - 12 (0 becoming 12) with bit 0x80 (PM). Pure functions.
// [any thread]
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace qvr {

inline constexpr std::size_t kClockBytes = 7;
inline constexpr uint8_t kClockPmBit = 0x80;
inline constexpr int kClockBaseYear = 2000;

// A calendar time as the PC clock or the user gives it (hour 0-23).
struct ClockTime {
    int year = kClockBaseYear;
    int month = 1; // 1-12
    int day = 1; // 1-31
    int hour = 0; // 0-23
    int minute = 0;
    int second = 0;
    bool operator==(const ClockTime&) const = default;

    static ClockTime localNow();
};

// The clock bytes as the panel reports them.
struct PanelClockReading {
    bool hours24 = true;
    uint8_t hourByte = 0; // with the PM bit in 12-hour format
    uint8_t minute = 0;
    uint8_t second = 0;
    uint8_t month = 0;
    uint8_t day = 0;
    uint8_t yearSince2000 = 0;
    bool operator==(const PanelClockReading&) const = default;

    static PanelClockReading decode(std::span<const uint8_t, kClockBytes> bytes);
    std::array<uint8_t, kClockBytes> encode() const;

    // The hour as shown: the PM bit removed and, in 12-hour format, 0 shown as 12.
    int displayHour() const;
    bool pm() const { return !hours24 && (hourByte & kClockPmBit) != 0; }
    // "HH:MM:SS" and "MM/DD/YY", each part two digits.
    std::string timeText() const;
    std::string dateText() const;
};

// The reading to send for a time: nullopt when the year is outside 2000-2255 or a field is out
// of its range (month 1-12, day 1-31, hour 0-23, minute and second 0-59).
std::optional<PanelClockReading> clockForTime(const ClockTime& time, bool hours24);

// "YYYY-MM-DD HH:MM:SS"; nullopt when the text is not of that form or a field is out of range.
std::optional<ClockTime> parseClockTime(const std::string& text);

} // namespace qvr

#pragma once
// The six clock fields a message can show (time or date, three widths each): their editor and
// code-form tokens, their stored byte runs, and the text a field shows for a given clock reading.
// The clock is always passed in; nothing here reads the computer's clock.
// [any thread]: pure functions over constant tables.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace qvr {

// In the order of the insert commands: time 0..2 are the first three, date 0..2 the last three.
enum class ClockField : uint8_t { TimeHms, TimeHm, TimeH, DateDmy, DateDm, DateD };

inline constexpr int kClockFieldCount = 6;
inline constexpr int kClockFieldsPerKind = 3;

struct ClockFieldInfo {
    ClockField field;
    std::string_view token; // "<HH:MM:SS>" ...
    uint8_t code; // 0x81 time, 0x82 date
    int length; // run length = display positions
};

// Table entry of a field; never fails for a valid enumerator.
const ClockFieldInfo& clockFieldInfo(ClockField field);

// The field of a time (index 0..2) or date (index 0..2) insert command; nullopt for other indexes.
std::optional<ClockField> timeFieldByIndex(int index);
std::optional<ClockField> dateFieldByIndex(int index);

// The field whose token is exactly `token`; nullopt when none is.
std::optional<ClockField> clockFieldByToken(std::string_view token);

// A reading of the clock as the panel shows it: month 1..12, the full year (shown modulo 100).
struct ClockReading {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Converts a broken-down time (as from localtime_r) into a reading.
ClockReading clockReadingFromTm(const std::tm& tm);

// "JAN" .. "DEC" for months 1..12; an empty view for any other month.
std::string_view monthAbbreviation(int month);

// The text a field shows for `clock`: "%02d:%02d:%02d", "%02d:%02d", "%02d" of hour, minute,
// second; "%02d:%s:%02d", "%02d:%s", "%02d" of day, month abbreviation, year modulo 100.
std::string clockFieldValue(ClockField field, const ClockReading& clock);

} // namespace qvr

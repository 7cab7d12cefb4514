#pragma once
// One time-of-day entry: the message the master shows from a start to an end point of the
// year and the day. A day or month of 0 means every day or every month; message number 65535
// disables the entry.
// [UI thread]: a record is owned by its list (or by a dialog's working copy) and not shared.
#include <cstdint>

namespace qvr {

// Day, month, hour and minute of one bound of an entry.
struct TodStamp {
    int32_t day = 0;
    int32_t month = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    bool operator==(const TodStamp&) const = default;
};

// The local date and time now, as a bound of a new entry.
TodStamp localTodStampNow();

// Ranges of the entry fields; the decoder turns a value outside them into 0.
inline constexpr int32_t kTodMaxDay = 31;
inline constexpr int32_t kTodMaxMonth = 12;
inline constexpr int32_t kTodMaxHour = 24;
inline constexpr int32_t kTodMaxMinute = 60;
// The message number that disables an entry.
inline constexpr uint16_t kTodDisabledMessage = 65535;

} // namespace qvr

class CTodMessage {
public:
    // Message 0, start and end at the local date and time now.
    CTodMessage();
    // Message 0, start and end at the given stamp (which must be in range).
    explicit CTodMessage(const qvr::TodStamp& now);
    virtual ~CTodMessage() = default;
    CTodMessage(const CTodMessage&) = default;
    CTodMessage& operator=(const CTodMessage&) = default;
    bool operator==(const CTodMessage&) const = default;

    // Back to a new entry: message 0, start and end at the local time now (or at `now`).
    void Reset();
    void Reset(const qvr::TodStamp& now);

    // Every 16-bit number is accepted, 65535 included.
    uint16_t GetMessageNumber() const { return m_messageNumber; }
    void SetMessageNumber(uint16_t number) { m_messageNumber = number; }

    // Setters return false and leave the entry unchanged for a value out of its range
    // (day 0..31, month 0..12, hour 0..24, minute 0..60).
    int32_t GetStartDay() const { return m_start.day; }
    int32_t GetStartMonth() const { return m_start.month; }
    int32_t GetStartHour() const { return m_start.hour; }
    int32_t GetStartMinute() const { return m_start.minute; }
    int32_t GetEndDay() const { return m_end.day; }
    int32_t GetEndMonth() const { return m_end.month; }
    int32_t GetEndHour() const { return m_end.hour; }
    int32_t GetEndMinute() const { return m_end.minute; }
    bool SetStartDay(int32_t day);
    bool SetStartMonth(int32_t month);
    bool SetStartHour(int32_t hour);
    bool SetStartMinute(int32_t minute);
    bool SetEndDay(int32_t day);
    bool SetEndMonth(int32_t month);
    bool SetEndHour(int32_t hour);
    bool SetEndMinute(int32_t minute);

    const qvr::TodStamp& GetStart() const { return m_start; }
    const qvr::TodStamp& GetEnd() const { return m_end; }
    // All four fields or none.
    bool SetStart(const qvr::TodStamp& start);
    bool SetEnd(const qvr::TodStamp& end);

    static bool IsValidStamp(const qvr::TodStamp& stamp);

private:
    uint16_t m_messageNumber = 0;
    qvr::TodStamp m_start;
    qvr::TodStamp m_end;
};

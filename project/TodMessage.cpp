/*
 * Builds time-of-day messages from a start stamp and an end stamp, each holding day, month, hour
 * and minute. localTodStampNow reads the local clock, and the constructors and Reset seed both
 * stamps from it. Every setter goes through inRange, which accepts 0 up to the field's maximum; a
 * rejected value returns false and changes nothing.
 */
#include "project/TodMessage.h"

#include <ctime>

namespace qvr {

TodStamp localTodStampNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    // If the conversion fails, the stamp falls back to day 1, month 1, 00:00.
    if (localtime_r(&now, &local) == nullptr)
        return {1, 1, 0, 0};
    // tm_mon counts from 0, so March gives 2 + 1 = 3.
    return {local.tm_mday, local.tm_mon + 1, local.tm_hour, local.tm_min};
}

} // namespace qvr

namespace {

bool inRange(int32_t value, int32_t max)
{
    return value >= 0 && value <= max;
}

bool setChecked(int32_t& field, int32_t value, int32_t max)
{
    if (!inRange(value, max))
        return false;
    field = value;
    return true;
}

} // namespace

CTodMessage::CTodMessage()
{
    Reset();
}

CTodMessage::CTodMessage(const qvr::TodStamp& now)
{
    Reset(now);
}

void CTodMessage::Reset()
{
    Reset(qvr::localTodStampNow());
}

void CTodMessage::Reset(const qvr::TodStamp& now)
{
    m_messageNumber = 0;
    // An invalid stamp falls back to a value-initialized TodStamp. The end copies the start, so a
    // new message begins with equal start and end.
    m_start = IsValidStamp(now) ? now : qvr::TodStamp {};
    m_end = m_start;
}

bool CTodMessage::SetStartDay(int32_t day)
{
    return setChecked(m_start.day, day, qvr::kTodMaxDay);
}

bool CTodMessage::SetStartMonth(int32_t month)
{
    return setChecked(m_start.month, month, qvr::kTodMaxMonth);
}

bool CTodMessage::SetStartHour(int32_t hour)
{
    return setChecked(m_start.hour, hour, qvr::kTodMaxHour);
}

bool CTodMessage::SetStartMinute(int32_t minute)
{
    return setChecked(m_start.minute, minute, qvr::kTodMaxMinute);
}

bool CTodMessage::SetEndDay(int32_t day)
{
    return setChecked(m_end.day, day, qvr::kTodMaxDay);
}

bool CTodMessage::SetEndMonth(int32_t month)
{
    return setChecked(m_end.month, month, qvr::kTodMaxMonth);
}

bool CTodMessage::SetEndHour(int32_t hour)
{
    return setChecked(m_end.hour, hour, qvr::kTodMaxHour);
}

bool CTodMessage::SetEndMinute(int32_t minute)
{
    return setChecked(m_end.minute, minute, qvr::kTodMaxMinute);
}

bool CTodMessage::SetStart(const qvr::TodStamp& start)
{
    if (!IsValidStamp(start))
        return false;
    m_start = start;
    return true;
}

bool CTodMessage::SetEnd(const qvr::TodStamp& end)
{
    if (!IsValidStamp(end))
        return false;
    m_end = end;
    return true;
}

bool CTodMessage::IsValidStamp(const qvr::TodStamp& stamp)
{
    // Each field is checked alone against its maximum; a day is not checked against its month, nor
    // a start against the end.
    return inRange(stamp.day, qvr::kTodMaxDay) && inRange(stamp.month, qvr::kTodMaxMonth)
        && inRange(stamp.hour, qvr::kTodMaxHour) && inRange(stamp.minute, qvr::kTodMaxMinute);
}

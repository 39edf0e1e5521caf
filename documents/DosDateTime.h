#pragma once
// The DOS date and time stamps that the member list records for each file, as bytes.

#include "platform/core/Types.h"

// Year since 1900, month 1 to 12, day 1 to 31.
struct CDosDate {
    BYTE m_year = 0;
    BYTE m_month = 0;
    BYTE m_day = 0;

    CDosDate() = default;
    // Bits 15 to 9 the year since 1980, 8 to 5 the month, 4 to 0 the day.
    explicit CDosDate(WORD dosDate);
    WORD GetDosDate() const;
    friend bool operator==(const CDosDate&, const CDosDate&) = default;
};

// Hour, minute, seconds divided by 2.
struct CDosTime {
    BYTE m_hour = 0;
    BYTE m_minute = 0;
    BYTE m_second2 = 0;

    CDosTime() = default;
    // Bits 15 to 11 the hour, 10 to 5 the minute, 4 to 0 the seconds / 2.
    explicit CDosTime(WORD dosTime);
    WORD GetDosTime() const;
    friend bool operator==(const CDosTime&, const CDosTime&) = default;
};

// All zero when new: no DOS word gives that date, so it stands for "no time known".
struct CDosDateTime {
    CDosDate m_date;
    CDosTime m_time;

    CDosDateTime() = default;
    CDosDateTime(WORD dosDate, WORD dosTime) : m_date(dosDate), m_time(dosTime) {}
    BOOL IsKnown() const { return m_date.m_year != 0 ? TRUE : FALSE; }
    friend bool operator==(const CDosDateTime&, const CDosDateTime&) = default;
};

// Differences field by field, the first that is not 0 decides; 0 means equal.
int CompareDosDate(const CDosDate& a, const CDosDate& b);
int CompareDosTime(const CDosTime& a, const CDosTime& b);
int CompareDosDateTime(const CDosDateTime& a, const CDosDateTime& b);

/*
 * Unpacks 16-bit DOS date and time words into byte fields, packs them again and orders two stamps.
 * Both comparisons go through CompareFields, and the time decides only when the dates are equal.
 */
#include "documents/DosDateTime.h"

CDosDate::CDosDate(WORD dosDate)
    : m_year(static_cast<BYTE>((dosDate >> 9) + 80)), m_month(static_cast<BYTE>((dosDate >> 5) & 0x0F)),
      m_day(static_cast<BYTE>(dosDate & 0x1F)) {}

// The year must be 80 to 207 to read back unchanged. 15 March 2024 is (124, 3, 15): (44 * 16 + 3)
// * 32 + 15 = 22639.
WORD CDosDate::GetDosDate() const {
    return static_cast<WORD>(((m_year - 80) * 16 + m_month) * 32 + m_day);
}

CDosTime::CDosTime(WORD dosTime)
    : m_hour(static_cast<BYTE>(dosTime >> 11)), m_minute(static_cast<BYTE>((dosTime >> 5) & 0x3F)),
      m_second2(static_cast<BYTE>(dosTime & 0x1F)) {}

WORD CDosTime::GetDosTime() const {
    return static_cast<WORD>((m_hour * 64 + m_minute) * 32 + m_second2);
}

namespace {
// The first difference of the three fields, most significant first.
int CompareFields(BYTE a0, BYTE a1, BYTE a2, BYTE b0, BYTE b1, BYTE b2) {
    // The sign gives the order; the size is just the difference of the deciding field.
    if (a0 != b0)
        return a0 - b0;
    if (a1 != b1)
        return a1 - b1;
    return a2 - b2;
}
} // namespace

int CompareDosDate(const CDosDate& a, const CDosDate& b) {
    return CompareFields(a.m_year, a.m_month, a.m_day, b.m_year, b.m_month, b.m_day);
}

int CompareDosTime(const CDosTime& a, const CDosTime& b) {
    return CompareFields(a.m_hour, a.m_minute, a.m_second2, b.m_hour, b.m_minute, b.m_second2);
}

int CompareDosDateTime(const CDosDateTime& a, const CDosDateTime& b) {
    const int date = CompareDosDate(a.m_date, b.m_date);
    return date != 0 ? date : CompareDosTime(a.m_time, b.m_time);
}

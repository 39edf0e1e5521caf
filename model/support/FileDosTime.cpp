/*
 * Packs a file's last-write time, in UTC, into DOS date and time words.
 */
#include "model/support/FileDosTime.h"

#include "platform/core/FileSystem.h"

BOOL TimeToDosDateTime(std::time_t t, WORD* date, WORD* time) {
    std::tm parts{};
    if (gmtime_r(&t, &parts) == nullptr)
        return FALSE;
    int year = parts.tm_year + 1900;
    if (year < 1980 || year > 2107)
        return FALSE;
    // Year since 1980, month and day take 7, 4 and 5 bits: 2024-03-15 gives 22528 + 96 + 15 =
    // 22639.
    if (date != nullptr)
        *date = static_cast<WORD>(((year - 1980) << 9) | ((parts.tm_mon + 1) << 5) | parts.tm_mday);
    // Seconds are halved to fit 5 bits, so 31 is stored as 15.
    if (time != nullptr)
        *time = static_cast<WORD>((parts.tm_hour << 11) | (parts.tm_min << 5) | (parts.tm_sec / 2));
    return TRUE;
}

BOOL GetFileDosTime(const std::string& path, WORD* date, WORD* time) {
    std::time_t written = 0;
    if (!GetFileWriteTime(path, written))
        return FALSE;
    return TimeToDosDateTime(written, date, time);
}

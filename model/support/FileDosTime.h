#pragma once
// The last-write time of a file as a DOS date word and time word, as the member list stores it.

#include "platform/core/Types.h"

#include <ctime>
#include <string>

// FALSE when the file is not found or its time has no DOS form (before 1980 or after 2107).
BOOL GetFileDosTime(const std::string& path, WORD* date, WORD* time);
// The packing alone, of a time in UTC.
BOOL TimeToDosDateTime(std::time_t t, WORD* date, WORD* time);

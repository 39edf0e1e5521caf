#pragma once
// Text helpers of the generators: printf-style formatting into a string. The two-argument
// formatting of string-table texts is the string table's FormatString2.

#include "model/support/StringTable.h"

#include <string>

// The C library's formatting; the result is as long as it needs to be.
std::string StrPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The text without its blanks.
std::string RemoveBlanks(const std::string& text);

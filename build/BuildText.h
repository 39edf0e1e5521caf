#pragma once
// Text helpers of the generators: printf-style formatting into a string, and the framework's
// two-argument formatting of string-table texts.

#include <string>

// The C library's formatting; the result is as long as it needs to be.
std::string StrPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Every "%1" replaced by the first insert and every "%2" by the second, in one pass (an insert that
// itself holds "%2" stays as it is).
std::string FormatString2(const std::string& format, const std::string& insert1, const std::string& insert2);

// The text without its blanks.
std::string RemoveBlanks(const std::string& text);

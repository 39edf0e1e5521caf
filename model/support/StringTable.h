#pragma once
// The string table: user-visible texts by string id. Each layer registers its own texts at start-up
// (RegisterStrings in a static initialiser); a later entry with the same id replaces an earlier one.

#include "platform/core/Types.h"

#include <cstddef>
#include <string>

struct CStringEntry {
    UINT id;
    const char* text;
};

// Returns true, so that a static bool can run it.
bool RegisterStrings(const CStringEntry* entries, std::size_t count);
template <std::size_t N> bool RegisterStrings(const CStringEntry (&entries)[N]) {
    return RegisterStrings(entries, N);
}
// False, and text unchanged, when the table has no such id.
bool LoadString(UINT id, std::string& text);
// Empty when the table has no such id.
std::string GetString(UINT id);
// The text with every "%1" replaced by the insert (the framework's one-argument formatting).
std::string FormatString1(const std::string& format, const std::string& insert);
// The text with every "%1" and "%2" replaced by the inserts, in one pass (an insert that itself holds
// "%2" stays as it is).
std::string FormatString2(const std::string& format, const std::string& insert1, const std::string& insert2);

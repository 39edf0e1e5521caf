/*
 * Keeps texts in one process-wide map by id and fills placeholders in format texts.
 * RegisterStrings fills the map, and LoadString and GetString read from it.
 */
#include "model/support/StringTable.h"

#include <map>

namespace {
// The map is built on the first call, so static initialisers can register texts in whatever order
// they run.
std::map<UINT, std::string>& Table() {
    static std::map<UINT, std::string> table;
    return table;
}
} // namespace

bool RegisterStrings(const CStringEntry* entries, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        Table()[entries[i].id] = entries[i].text != nullptr ? entries[i].text : "";
    return true;
}

bool LoadString(UINT id, std::string& text) {
    auto it = Table().find(id);
    if (it == Table().end())
        return false;
    text = it->second;
    return true;
}

std::string GetString(UINT id) {
    std::string text;
    LoadString(id, text);
    return text;
}

std::string FormatString1(const std::string& format, const std::string& insert) {
    // Inserting "%2" for "%2" leaves that marker as it was.
    return FormatString2(format, insert, "%2");
}

std::string FormatString2(const std::string& format, const std::string& insert1, const std::string& insert2) {
    std::string result;
    result.reserve(format.size() + insert1.size() + insert2.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char next = i + 1 < format.size() ? format[i + 1] : '\0';
        // A '%' before another character, or at the end, is copied as it stands: "100%" stays
        // "100%".
        if (format[i] == '%' && (next == '1' || next == '2')) {
            result += next == '1' ? insert1 : insert2;
            ++i;
        } else {
            result += format[i];
        }
    }
    return result;
}

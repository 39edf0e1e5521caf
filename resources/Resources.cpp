/*
 * Feeds the compiled-in tables to the string table, the icon registry and the command table. Each
 * registration and the parsing sit in the initialiser of a function-local static, so they run
 * once, at the first call, and later calls return the stored result.
 */
#include "resources/Resources.h"

#include "model/support/StringTable.h"
#include "platform/qt/CommandIcons.h"
#include "platform/qt/CommandTable.h"

#include <cstdlib>
#include <deque>
#include <string>
#include <utility>
#include <vector>

extern const char g_stringTableData[];
extern const std::size_t g_stringTableData_size;
extern const char g_commandTableData[];
extern const std::size_t g_commandTableData_size;
extern const std::pair<const char*, std::string_view> g_iconPictures[];
extern const std::size_t g_iconPictures_size;

bool RegisterResourceStrings() {
    static const bool registered = [] {
        // The table keeps pointers: the texts live as long as the program.
        static std::deque<std::string> texts;
        // The pointers put in here aim into the deque, whose push_back leaves earlier elements in
        // place; a vector of strings could move them.
        std::vector<CStringEntry> entries;
        ForEachTableLine(
            std::string_view(g_stringTableData, g_stringTableData_size), [&](std::string_view line) {
                const std::size_t tab = line.find('\t');
                // A line without a tab is skipped; "12", a tab and "Name" become entry 12 with the
                // text "Name".
                if (tab == std::string_view::npos)
                    return;
                texts.push_back(UnescapeTableText(line.substr(tab + 1)));
                entries.push_back({UINT(std::strtoul(std::string(line.substr(0, tab)).c_str(), nullptr, 10)),
                                   texts.back().c_str()});
            });
        return RegisterStrings(entries.data(), entries.size());
    }();
    return registered;
}

std::string_view CommandTableData() {
    return {g_commandTableData, g_commandTableData_size};
}

bool RegisterResourcePictures() {
    static const bool registered = [] {
        RegisterIconPictures(g_iconPictures, g_iconPictures_size);
        return true;
    }();
    return registered;
}

namespace {
// Runs both registrations during static initialisation. The order across source files is
// unspecified, so code running that early must call them itself.
const bool s_registered = RegisterResourceStrings();
const bool s_pictures = RegisterResourcePictures();
} // namespace

const CCommandTable& ProgramCommandTable() {
    static const CCommandTable table = CCommandTable::Parse(CommandTableData());
    return table;
}

/*
 * Parses the tab-separated command table into commands, menus, bar-specific texts and toolbars,
 * and answers lookups on them by linear search. Parse splits each line before it resolves escapes,
 * so an escaped tab stays inside its field. The first field selects the kind of row, and a submenu
 * row must come after the row of its parent. Lookups return pointers into the table's own vectors,
 * so they hold only while the table lives unchanged.
 */
#include "platform/qt/CommandTable.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Empty fields are kept, so "a", two tabs and "b" give three fields. There is at least one field
// even for an empty line, which is why Parse can read f[0] unchecked.
std::vector<std::string> SplitTabs(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t pos = 0;
    while (true) {
        const std::size_t tab = line.find('\t', pos);
        fields.emplace_back(
            line.substr(pos, tab == std::string_view::npos ? std::string_view::npos : tab - pos));
        if (tab == std::string_view::npos)
            return fields;
        pos = tab + 1;
    }
}

// Repeated blanks are skipped. A word that is no number reads as 0, which is a separator.
std::vector<UINT> ParseEntries(const std::string& text) {
    std::vector<UINT> entries;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = std::min(text.find(' ', pos), text.size());
        const std::string token = text.substr(pos, end - pos);
        pos = end + 1;
        if (token.empty())
            continue;
        if (token == ">")
            entries.push_back(CMenuInfo::kSubmenuEntry);
        else if (token == "windows")
            entries.push_back(CMenuInfo::kWindowListEntry);
        else
            entries.push_back(UINT(std::strtoul(token.c_str(), nullptr, 10)));
    }
    return entries;
}

// Reading stops at the first thing that is no number and keeps the ids before it; trailing blanks
// end it the same way.
std::vector<UINT> ParseIds(const std::string& text) {
    std::vector<UINT> ids;
    const char* p = text.c_str();
    while (*p != '\0') {
        char* end = nullptr;
        const unsigned long id = std::strtoul(p, &end, 10);
        if (end == p)
            break;
        ids.push_back(UINT(id));
        p = end;
    }
    return ids;
}

} // namespace

std::string UnescapeTableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (c == '\\' && i + 1 < text.size()) {
            const char n = text[++i];
            out += n == 'n' ? '\n' : n == 't' ? '\t' : n;
        } else {
            out += c;
        }
    }
    return out;
}

CCommandTable CCommandTable::Parse(std::string_view data) {
    CCommandTable table;
    ForEachTableLine(data, [&](std::string_view line) {
        std::vector<std::string> f = SplitTabs(line);
        if (f[0] == "menu") {
            // Resizing fills missing trailing fields with empty strings and drops extra ones, so
            // the indexes below are valid for short rows.
            f.resize(4);
            CMenuInfo menu{f[1], UnescapeTableText(f[2]), ParseEntries(f[3]), {}};
            const std::size_t arrow = menu.title.find('>');
            if (arrow == std::string::npos) {
                table.m_menus.push_back(std::move(menu));
                return;
            }
            // A submenu joins the last menu of its bar with the parent's title.
            const std::string parent = menu.title.substr(0, arrow);
            menu.title = menu.title.substr(arrow + 1);
            // The search runs backwards, so of two menus with the same title the later one gets
            // the submenu. Only top-level menus are searched, and a submenu whose parent is not
            // found is dropped.
            for (auto it = table.m_menus.rbegin(); it != table.m_menus.rend(); ++it) {
                if (it->bar == menu.bar && it->title == parent) {
                    it->submenus.push_back(std::move(menu));
                    break;
                }
            }
            return;
        }
        if (f[0] == "text") {
            f.resize(4);
            table.m_menuTexts.push_back({f[1], UINT(std::strtoul(f[2].c_str(), nullptr, 10)), UnescapeTableText(f[3])});
            return;
        }
        if (f[0] == "toolbar") {
            f.resize(3);
            table.m_toolbars.push_back({std::atoi(f[1].c_str()), ParseIds(f[2])});
            return;
        }
        f.resize(5);
        CCommandInfo info;
        info.id = UINT(std::strtoul(f[0].c_str(), nullptr, 10));
        // Id 0 means a separator in menus and toolbars, so no command can have it.
        if (info.id == 0)
            return;
        info.menuText = UnescapeTableText(f[1]);
        // The escape must be resolved before the split: "Open a file\nOpen" gives the prompt "Open
        // a file" and the tool tip "Open". Without a line break the whole text is the prompt.
        const std::string status = UnescapeTableText(f[2]);
        const std::size_t nl = status.find('\n');
        info.prompt = status.substr(0, nl);
        if (nl != std::string::npos)
            info.toolTip = status.substr(nl + 1);
        info.shortcut = f[3];
        info.icon = f[4];
        table.m_commands.push_back(std::move(info));
    });
    return table;
}

// Of two rows with the same id, the first is found.
const CCommandInfo* CCommandTable::Find(UINT id) const {
    for (const CCommandInfo& info : m_commands)
        if (info.id == id)
            return &info;
    return nullptr;
}

std::vector<const CMenuInfo*> CCommandTable::Menus(const std::string& bar) const {
    std::vector<const CMenuInfo*> menus;
    for (const CMenuInfo& menu : m_menus)
        if (menu.bar == bar)
            menus.push_back(&menu);
    return menus;
}

// An id with neither an own text nor a command row gives an empty string.
std::string CCommandTable::MenuText(const std::string& bar, UINT id) const {
    for (const CMenuTextInfo& text : m_menuTexts)
        if (text.bar == bar && text.id == id)
            return text.text;
    const CCommandInfo* info = Find(id);
    return info != nullptr ? info->menuText : std::string();
}

const CToolbarInfo* CCommandTable::FindToolbar(int kind) const {
    for (const CToolbarInfo& toolbar : m_toolbars)
        if (toolbar.kind == kind)
            return &toolbar;
    return nullptr;
}

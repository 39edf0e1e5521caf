#pragma once
// The command table as data: each command id with its menu text, status-bar prompt, tool tip,
// shortcut and icon, the menus of each menu bar and the toolbar of each window kind. Read from the
// program's command-table resource.

#include "platform/core/Types.h"

#include <string>
#include <string_view>
#include <vector>

// A shortcut in the portable form of key sequences ("Ctrl+O"; more than one separated by "; "); an
// icon is the name of one of the drawn command icons ("open", platform/qt/CommandIcons.h). Each may
// be empty.
struct CCommandInfo {
    UINT id = 0;
    std::string menuText;
    std::string prompt;
    std::string toolTip;
    std::string shortcut;
    std::string icon;
};

// Entry 0 is a separator; an entry that names a recent list's first command stands for its submenu;
// kSubmenuEntry stands for the menu's next submenu, kWindowListEntry for the list of open windows.
struct CMenuInfo {
    static constexpr UINT kSubmenuEntry = 0xFFFFFFFE;
    static constexpr UINT kWindowListEntry = 0xFFFFFFFD;
    std::string bar; // the menu bar it belongs to: a window kind ("2135")
    std::string title;
    std::vector<UINT> items;
    std::vector<CMenuInfo> submenus; // in the order of their kSubmenuEntry entries
};

// An entry's own text in the menus of one bar, where the command's text there is not its table text.
struct CMenuTextInfo {
    std::string bar;
    UINT id = 0;
    std::string text;
};

struct CToolbarInfo {
    int kind = 0;
    std::vector<UINT> buttons; // 0 is a separator
};

class CCommandTable {
public:
    // Lines of tab-separated fields, '#' starting a comment line (resources/commands.txt says more):
    //   id, menu text, prompt and tool tip (split at "\n"), shortcut, icon
    //   menu, bar, title, entries separated by blanks (ids, 0, ">" a submenu, "windows")
    //   menu, bar, parent title>title, entries: a submenu of the bar's menu of that title
    //   text, bar, id, the entry's text in that bar's menus
    //   toolbar, window kind, button ids separated by blanks
    // Texts use the escapes \n, \t and \\.
    static CCommandTable Parse(std::string_view data);

    const std::vector<CCommandInfo>& Commands() const { return m_commands; }
    // Null for an id the table does not hold.
    const CCommandInfo* Find(UINT id) const;
    std::vector<const CMenuInfo*> Menus(const std::string& bar) const;
    // Every menu of every bar, and every toolbar, in table order.
    const std::vector<CMenuInfo>& AllMenus() const { return m_menus; }
    const std::vector<CToolbarInfo>& Toolbars() const { return m_toolbars; }
    // The entry's text in the bar's menus: its own there, else the command's menu text.
    std::string MenuText(const std::string& bar, UINT id) const;
    const std::vector<CMenuTextInfo>& MenuTexts() const { return m_menuTexts; }
    const CToolbarInfo* FindToolbar(int kind) const;

private:
    std::vector<CCommandInfo> m_commands;
    std::vector<CMenuInfo> m_menus;
    std::vector<CMenuTextInfo> m_menuTexts;
    std::vector<CToolbarInfo> m_toolbars;
};

// The text with the escapes \n, \t and \\ (and any other \c as c) turned into their characters.
std::string UnescapeTableText(std::string_view text);
// Calls fn for every line of the data that is neither empty nor a comment (a trailing CR dropped).
template <class Fn> void ForEachTableLine(std::string_view data, Fn fn) {
    std::size_t pos = 0;
    while (pos < data.size()) {
        std::size_t end = data.find('\n', pos);
        if (end == std::string_view::npos)
            end = data.size();
        std::string_view line = data.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty() && line.front() != '#')
            fn(line);
    }
}

#pragma once
// The command table as data: each command id with its menu text, status-bar prompt, tool tip,
// shortcut and icon, the menus of each menu bar and the toolbar of each window kind. Read from the
// program's command-table resource.

#include "platform/core/Types.h"

#include <string>
#include <string_view>
#include <vector>

// A shortcut in the portable form of key sequences ("Ctrl+O"); an icon is the name of one of the
// drawn command icons ("open", platform/qt/CommandIcons.h). Each may be empty.
struct CCommandInfo {
    UINT id = 0;
    std::string menuText;
    std::string prompt;
    std::string toolTip;
    std::string shortcut;
    std::string icon;
};

// Entry 0 is a separator; an entry that names a recent list's first command stands for its submenu.
struct CMenuInfo {
    std::string bar; // the menu bar it belongs to ("MAINFRAME")
    std::string title;
    std::vector<UINT> items;
};

struct CToolbarInfo {
    int kind = 0;
    std::vector<UINT> buttons; // 0 is a separator
};

class CCommandTable {
public:
    // Lines of tab-separated fields, '#' starting a comment line:
    //   id, menu text, prompt and tool tip (split at "\n"), shortcut, icon
    //   menu, bar, title, entry ids separated by blanks
    //   toolbar, window kind, button ids separated by blanks
    // Texts use the escapes \n, \t and \\.
    static CCommandTable Parse(std::string_view data);

    const std::vector<CCommandInfo>& Commands() const { return m_commands; }
    // Null for an id the table does not hold.
    const CCommandInfo* Find(UINT id) const;
    std::vector<const CMenuInfo*> Menus(const std::string& bar) const;
    const CToolbarInfo* FindToolbar(int kind) const;

private:
    std::vector<CCommandInfo> m_commands;
    std::vector<CMenuInfo> m_menus;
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

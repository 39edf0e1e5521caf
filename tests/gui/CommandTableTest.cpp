// The command table and the command names agree: every menu, toolbar and text entry names a command
// of the table, each command has one row and one name, each key works one command within a window
// kind, and the windows' code says the protocol's numbers by their names.

#include "platform/core/CommandIds.h"
#include "platform/qt/CommandManager.h"
#include "platform/qt/CommandTable.h"
#include "resources/Resources.h"

#include <gtest/gtest.h>

#include <QKeySequence>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const CCommandTable& Table() {
    return ProgramCommandTable();
}

bool IsMenuMarker(UINT entry) {
    return entry == 0 || entry == CMenuInfo::kSubmenuEntry || entry == CMenuInfo::kWindowListEntry;
}

void AddEntries(const CMenuInfo& menu, std::set<UINT>& out) {
    for (UINT entry : menu.items)
        if (!IsMenuMarker(entry))
            out.insert(entry);
    for (const CMenuInfo& sub : menu.submenus)
        AddEntries(sub, out);
}

// The commands a user reaches in each window kind: its bar's menus (a kind without menus shows the
// bar of no child window) and its toolbar.
std::map<std::string, std::set<UINT>> CommandsByKind() {
    std::set<std::string> kinds;
    for (const CMenuInfo& menu : Table().AllMenus())
        kinds.insert(menu.bar);
    for (const CToolbarInfo& toolbar : Table().Toolbars())
        kinds.insert(std::to_string(toolbar.kind));
    std::map<std::string, std::set<UINT>> out;
    for (const std::string& kind : kinds) {
        const std::string bar = Table().Menus(kind).empty() ? std::to_string(KIND_NO_CHILD) : kind;
        for (const CMenuInfo* menu : Table().Menus(bar))
            AddEntries(*menu, out[kind]);
        if (const CToolbarInfo* toolbar = Table().FindToolbar(std::stoi(kind)))
            for (UINT button : toolbar->buttons)
                if (button != 0)
                    out[kind].insert(button);
    }
    return out;
}

} // namespace

TEST(CommandTable, EveryEntryNamesACommandOfTheTable) {
    std::set<std::string> kinds;
    for (const auto& [kind, ids] : CommandsByKind())
        for (UINT id : ids)
            EXPECT_NE(Table().Find(id), nullptr) << "kind " << kind << " names command " << id
                                                 << ", which has no row in resources/commands.txt";
    for (const CMenuTextInfo& text : Table().MenuTexts())
        EXPECT_NE(Table().Find(text.id), nullptr) << "the text line of kind " << text.bar << " names " << text.id;
}

TEST(CommandTable, EachCommandHasOneRowAndOneName) {
    std::map<UINT, int> rows;
    for (const CCommandInfo& info : Table().Commands())
        ++rows[info.id];
    std::map<UINT, std::string_view> names;
    for (const CCommandName& command : kCommandNames) {
        const auto [it, added] = names.emplace(command.id, command.name);
        EXPECT_TRUE(added) << command.name << " and " << it->second << " both name " << command.id;
        EXPECT_EQ(CommandIdOfName(command.name), command.id) << command.name;
        EXPECT_EQ(rows.count(command.id), 1u)
            << command.name << " (" << command.id << ") has no row in resources/commands.txt";
    }
    for (const auto& [id, count] : rows) {
        EXPECT_EQ(count, 1) << "command " << id << " has " << count << " rows in resources/commands.txt";
        EXPECT_EQ(names.count(id), 1u) << "command " << id
                                       << " of resources/commands.txt has no name in platform/core/CommandIds.h";
    }
    EXPECT_EQ(CommandIdOfName("ID_NO_SUCH_COMMAND"), 0u);
    EXPECT_EQ(CommandIdOfName("57600"), 0u);
}

// Ctrl+B builds the unit or template (32768) in their windows and the machine (33100) in its own:
// a key may serve two commands only in different window kinds.
TEST(CommandTable, EachKeyWorksOneCommandInAWindowKind) {
    for (const CCommandInfo& info : Table().Commands()) {
        if (info.shortcut.empty())
            continue;
        const QList<QKeySequence> keys = CommandShortcuts(info);
        EXPECT_FALSE(keys.isEmpty()) << info.id << " " << info.shortcut;
        for (const QKeySequence& key : keys)
            EXPECT_TRUE(key.count() == 1 && key[0].key() != Qt::Key_unknown)
                << "command " << info.id << ": \"" << info.shortcut << "\" is no key";
    }
    for (const auto& [kind, ids] : CommandsByKind()) {
        std::map<QString, UINT> owner;
        for (UINT id : ids) {
            const CCommandInfo* info = Table().Find(id);
            if (info == nullptr)
                continue;
            for (const QKeySequence& key : CommandShortcuts(*info)) {
                const QString text = key.toString(QKeySequence::PortableText);
                const auto [it, added] = owner.emplace(text, id);
                EXPECT_TRUE(added) << "kind " << kind << ": " << text.toStdString() << " is the key of "
                                   << it->second << " and of " << id;
            }
        }
    }
}

// The windows, the documents and the model pass command ids, window kinds, update hints, cursor moves
// and state kinds by name. Each pattern catches a bare number where one of them goes.
TEST(CommandTable, TheCodeSaysTheProtocolNumbersByName) {
    const std::vector<std::pair<const char*, std::regex>> patterns = {
        {"command id", std::regex(R"(\b(OnCommand|OnUpdateCommand|RunCommand|Execute|Post|Action|OnCmdMsg|Find)\(\d{3,})")},
        {"window kind", std::regex(R"(GetViewKind\(\)\s*(const\s*)?(override\s*)?\{\s*return\s+\d)")},
        {"window kind", std::regex(R"(GetViewKind\(\)\s*[!=]=\s*\d|UpdateToolbars\(\d)")},
        {"update hint", std::regex(R"(UpdateAllViews\(\s*\d|UpdateAllViews\([^,()]+,\s*\d|\bhint\s*[!=]=\s*\d)")},
        {"update hint", std::regex(R"(m_notify\(\d)")},
        {"cursor move", std::regex(R"(MoveCursor\(\d)")},
        {"state kind", std::regex(R"(GetStateKind\(\)\s*([!=]=\s*\d|(const\s*)?(override\s*)?\{\s*return\s+\d))")},
    };
    const std::filesystem::path root = PENDRAL_SOURCE_DIR;
    ASSERT_TRUE(std::filesystem::exists(root / "app")) << root;
    for (const char* folder : {"app", "tableeditor", "diagrams", "machineview", "documents", "model", "editors",
                               "project", "properties", "print", "export", "dictionaries", "tools/script"}) {
        if (!std::filesystem::exists(root / folder))
            continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h")
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            for (const auto& [what, pattern] : patterns) {
                std::smatch match;
                if (std::regex_search(source, match, pattern))
                    ADD_FAILURE() << std::filesystem::relative(entry.path(), root).string() << ": a bare " << what
                                  << " in \"" << match.str() << "\"";
            }
        }
    }
}

#pragma once
// The command table in Qt: one QAction per command id, made from the table's menu text, prompt, tool
// tip, shortcut and icon; menus and toolbars built from the table; commands routed along the chain
// of targets that the main window names (view, document, child frame, main frame, application);
// update handlers run before a menu shows and on idle; commands posted to run later.

#include "platform/core/CmdTarget.h"
#include "platform/core/Types.h"
#include "platform/qt/CommandTable.h"

#include <QList>
#include <QObject>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QAction;
class QKeySequence;
class QMdiArea;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

// The command's shortcuts as its table row gives them ("Ctrl+C; Ctrl+Ins": the first shows in menus).
QList<QKeySequence> CommandShortcuts(const CCommandInfo& info);

class CCommandManager : public QObject {
    Q_OBJECT
public:
    using Chain = std::function<std::vector<CCmdTarget*>()>;
    using RecentEntries = std::function<std::vector<std::string>()>;

    // The table must outlive the manager.
    explicit CCommandManager(const CCommandTable& table, QObject* parent = nullptr);

    // The targets a command goes through, first to last.
    void SetRoutingChain(Chain chain) { m_chain = std::move(chain); }
    std::vector<CCmdTarget*> RoutingChain() const;

    // The action of a command (made on first use; a command without a table entry gets its id as text).
    QAction* Action(UINT id);
    // Runs the command now; FALSE when no target handled it.
    BOOL Execute(UINT id);
    // Runs the command once control is back in the event loop.
    void Post(UINT id);
    // Asks the chain how the command is; the action takes the answer.
    CCmdUI Update(UINT id);
    // Every action of the menu (and of its submenus), or of every toolbar and menu made here.
    void UpdateMenu(QMenu* menu);
    void UpdateAll();

    // A submenu whose entries are a list of paths: entry i runs command firstId + i; the update of
    // firstId decides whether the submenu is enabled.
    void SetRecentList(UINT firstId, std::string title, std::string emptyText, RecentEntries entries);
    // The menus of a menu bar of the table in the bar, with their update on showing and the entries'
    // own texts of that bar; each bar's menus are made once and kept while another bar shows.
    void ShowMenuBar(QMenuBar* bar, const std::string& name);
    // The bar shown last (empty before the first).
    const std::string& MenuBarName() const { return m_barName; }
    // The area whose windows the menus' window lists name and activate.
    void SetMdiArea(QMdiArea* area) { m_area = area; }
    // The toolbar's buttons from a list of ids (0 a separator); the old buttons go.
    void FillToolbar(QToolBar* toolbar, const std::vector<UINT>& buttons);

    // The entries of a recent list as a menu shows them: "&1 name", the path shortened to maxLength.
    static std::string AbbreviatePath(const std::string& path, std::size_t maxLength);

signals:
    // After a command ran (whether or not a target handled it).
    void commandExecuted(UINT id, bool handled);

private:
    struct RecentList {
        std::string title;
        std::string emptyText;
        RecentEntries entries;
    };
    void FillRecentMenu(QMenu* menu, UINT firstId);
    QMenu* BuildMenu(const CMenuInfo& info, QWidget* parent);
    void FillWindowList(QMenu* menu);

    const CCommandTable& m_table;
    Chain m_chain;
    std::map<UINT, QAction*> m_actions;
    std::map<UINT, RecentList> m_recent;
    std::vector<QMenu*> m_menus;
    std::map<std::string, std::vector<QMenu*>> m_bars;
    std::string m_barName;
    QMdiArea* m_area = nullptr;
};

/*
 * Turns rows of the command table into one shared QAction per id and places those actions in menus
 * and toolbars. A trigger leads to Execute, which lets Update ask the chain whether the command is
 * enabled, then routes it and emits commandExecuted. The id kept in an action's data tells
 * UpdateMenu what to refresh before a menu shows. Recent lists must be set before ShowMenuBar
 * first builds the menus that hold them, because BuildMenu decides at that moment which ids become
 * submenus.
 */
#include "platform/qt/CommandManager.h"

#include "platform/qt/CommandIcons.h"
#include "platform/qt/TextCodec.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

// Empty sequences are dropped, so a command with no shortcut text gets an empty list.
QList<QKeySequence> CommandShortcuts(const CCommandInfo& info) {
    QList<QKeySequence> keys;
    for (const QKeySequence& key :
         QKeySequence::listFromString(QString::fromStdString(info.shortcut), QKeySequence::PortableText))
        if (!key.isEmpty())
            keys.append(key);
    return keys;
}

CCommandManager::CCommandManager(const CCommandTable& table, QObject* parent)
    : QObject(parent), m_table(table) {}

// The chain function is asked again for each routing, so the targets may differ from one command
// to the next. Until one is set, the chain is empty.
std::vector<CCmdTarget*> CCommandManager::RoutingChain() const {
    return m_chain ? m_chain() : std::vector<CCmdTarget*>();
}

// A menu entry and a toolbar button of the same command are the same object, owned by the manager,
// so one Update changes both.
QAction* CCommandManager::Action(UINT id) {
    auto it = m_actions.find(id);
    if (it != m_actions.end())
        return it->second;
    auto* action = new QAction(this);
    if (const CCommandInfo* info = m_table.Find(id)) {
        action->setText(ToQt(info->menuText));
        action->setStatusTip(ToQt(info->prompt));
        action->setToolTip(ToQt(info->toolTip.empty() ? info->prompt : info->toolTip));
        action->setShortcuts(CommandShortcuts(*info));
        action->setIcon(CommandIcon(info->icon));
    } else {
        action->setText(QString::number(id));
    }
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
    m_actions.emplace(id, action);
    return action;
}

// The signal is emitted for a disabled command too, with handled false.
BOOL CCommandManager::Execute(UINT id) {
    // A command that is disabled now (its state may have changed since the menu showed) does not run.
    CCmdUI ui = Update(id);
    BOOL handled = FALSE;
    if (ui.m_enabled)
        handled = RouteCommand(RoutingChain(), id, nullptr);
    emit commandExecuted(id, handled != FALSE);
    return handled;
}

// The manager is the timer's context, so a posted command is dropped if the manager is destroyed
// first. Posts are not merged: two posts of an id run it twice.
void CCommandManager::Post(UINT id) {
    QTimer::singleShot(0, this, [this, id] { Execute(id); });
}

CCmdUI CCommandManager::Update(UINT id) {
    CCmdUI ui(id);
    RouteCommand(RoutingChain(), id, &ui);
    auto it = m_actions.find(id);
    if (it != m_actions.end()) {
        QAction* action = it->second;
        action->setEnabled(ui.m_enabled);
        // Once a handler has set a check the action stays checkable, so that a later check of 0
        // can clear the mark.
        if (ui.m_check != 0 || action->isCheckable()) {
            action->setCheckable(true);
            action->setChecked(ui.m_check != 0);
        }
        if (ui.m_textSet)
            action->setText(ToQt(ui.m_text));
    }
    return ui;
}

void CCommandManager::UpdateMenu(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        // An ordinary submenu is passed over because it refreshes itself when it shows. A recent
        // submenu takes its enabled state from the handler of its first id.
        if (QMenu* sub = action->menu()) {
            const QVariant first = sub->property("recentFirstId");
            if (first.isValid())
                action->setEnabled(Update(first.toUInt()).m_enabled);
            continue;
        }
        if (action->data().isValid())
            Update(action->data().toUInt());
    }
}

void CCommandManager::UpdateAll() {
    for (const auto& [id, action] : m_actions)
        if (!action->associatedObjects().isEmpty())
            Update(id);
    for (QMenu* menu : m_menus)
        UpdateMenu(menu);
}

void CCommandManager::SetRecentList(UINT firstId, std::string title, std::string emptyText,
                                    RecentEntries entries) {
    m_recent[firstId] = {std::move(title), std::move(emptyText), std::move(entries)};
}

// Rebuilds the entries each time the submenu is about to show. With first id 100, the third path
// gets id 102 and a text starting with "&3". These actions belong to the menu and are not in
// m_actions, so clear() deletes them and Update does not change them.
void CCommandManager::FillRecentMenu(QMenu* menu, UINT firstId) {
    menu->clear();
    const auto it = m_recent.find(firstId);
    std::vector<std::string> entries =
        it != m_recent.end() ? it->second.entries() : std::vector<std::string>();
    if (entries.empty()) {
        menu->addAction(ToQt(it != m_recent.end() ? it->second.emptyText : std::string()))->setEnabled(false);
        return;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const UINT id = firstId + UINT(i);
        const QString text = QStringLiteral("&%1 %2").arg(i + 1).arg(ToQt(AbbreviatePath(entries[i], 30)));
        QAction* action = menu->addAction(text);
        action->setData(id);
        action->setStatusTip(ToQt(entries[i]));
        connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
    }
}

// Submenus are built recursively and taken in order, one for each kSubmenuEntry. With two submenus
// and the items kSubmenuEntry, 0, 100, the first opens the menu, a separator and command 100
// follow, and the second ends it.
QMenu* CCommandManager::BuildMenu(const CMenuInfo& info, QWidget* parent) {
    auto* menu = new QMenu(ToQt(info.title), parent);
    std::size_t submenu = 0;
    for (UINT id : info.items) {
        if (id == 0) {
            menu->addSeparator();
            continue;
        }
        if (id == CMenuInfo::kSubmenuEntry) {
            if (submenu < info.submenus.size())
                menu->addMenu(BuildMenu(info.submenus[submenu++], menu));
            continue;
        }
        if (id == CMenuInfo::kWindowListEntry) {
            menu->setProperty("windowList", true);
            continue;
        }
        auto recent = m_recent.find(id);
        if (recent != m_recent.end()) {
            QMenu* sub = menu->addMenu(ToQt(recent->second.title));
            sub->setProperty("recentFirstId", id);
            connect(sub, &QMenu::aboutToShow, this, [this, sub, id] { FillRecentMenu(sub, id); });
            continue;
        }
        menu->addAction(Action(id));
    }
    while (submenu < info.submenus.size()) // submenus the entries do not place come last
        menu->addMenu(BuildMenu(info.submenus[submenu++], menu));
    // The window list is refilled first, so UpdateMenu sees the final entries; window entries
    // carry no id and are skipped there.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        if (menu->property("windowList").toBool())
            FillWindowList(menu);
        UpdateMenu(menu);
    });
    m_menus.push_back(menu);
    return menu;
}

void CCommandManager::FillWindowList(QMenu* menu) {
    // actions() returns a copy of the list, so deleting entries inside the loop does not disturb
    // it. The separator carries the mark too and goes with them.
    for (QAction* action : menu->actions())
        if (action->property("windowEntry").toBool())
            delete action;
    if (m_area == nullptr || m_area->subWindowList().isEmpty())
        return;
    menu->addSeparator()->setProperty("windowEntry", true);
    const QList<QMdiSubWindow*> windows = m_area->subWindowList();
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        QAction* action = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(window->windowTitle()));
        action->setProperty("windowEntry", true);
        action->setCheckable(true);
        action->setChecked(window == m_area->activeSubWindow());
        // The window may be closed while its entry still exists; the QPointer then turns null and
        // the trigger does nothing.
        QPointer<QMdiSubWindow> target(window);
        connect(action, &QAction::triggered, this, [this, target] {
            if (target != nullptr && m_area != nullptr)
                m_area->setActiveSubWindow(target);
        });
    }
}

// Clearing the bar only detaches the menus, which stay in m_bars for the next time. Texts are set
// for the ids that have an own text in any bar, not just this one, so a text left by the previous
// bar is replaced by the table's text.
void CCommandManager::ShowMenuBar(QMenuBar* bar, const std::string& name) {
    std::vector<QMenu*>& menus = m_bars[name];
    if (menus.empty())
        for (const CMenuInfo* info : m_table.Menus(name))
            menus.push_back(BuildMenu(*info, bar));
    bar->clear();
    for (QMenu* menu : menus)
        bar->addMenu(menu);
    m_barName = name;
    // An entry that has its own text in some bar takes this bar's text.
    for (const CMenuTextInfo& text : m_table.MenuTexts())
        Action(text.id)->setText(ToQt(m_table.MenuText(name, text.id)));
}

void CCommandManager::FillToolbar(QToolBar* toolbar, const std::vector<UINT>& buttons) {
    toolbar->clear();
    for (UINT id : buttons) {
        if (id == 0)
            toolbar->addSeparator();
        else
            toolbar->addAction(Action(id));
    }
}

// With maxLength 30, "/home/user/projects/summary.txt" (31 characters) becomes
// "/home/.../summary.txt". The file name is never cut, so a long one can still exceed maxLength.
std::string CCommandManager::AbbreviatePath(const std::string& path, std::size_t maxLength) {
    if (path.size() <= maxLength)
        return path;
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (slash == std::string::npos || name.size() + 4 >= maxLength)
        return name;
    // The start of the path, "...", and the file name.
    const std::size_t firstSlash = path.find('/', 1);
    std::string head =
        firstSlash != std::string::npos && firstSlash < slash ? path.substr(0, firstSlash + 1) : "";
    // A first folder that does not fit is left out: "/home/" with a name of 22 characters would
    // need 32 of 30, so ".../" and the name remain.
    if (head.size() + 4 + name.size() > maxLength)
        head.clear();
    return head + ".../" + name;
}

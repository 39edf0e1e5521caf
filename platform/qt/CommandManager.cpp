#include "platform/qt/CommandManager.h"

#include "platform/qt/CommandIcons.h"
#include "platform/qt/TextCodec.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

CCommandManager::CCommandManager(const CCommandTable& table, QObject* parent)
    : QObject(parent), m_table(table) {}

std::vector<CCmdTarget*> CCommandManager::RoutingChain() const {
    return m_chain ? m_chain() : std::vector<CCmdTarget*>();
}

QAction* CCommandManager::Action(UINT id) {
    auto it = m_actions.find(id);
    if (it != m_actions.end())
        return it->second;
    auto* action = new QAction(this);
    if (const CCommandInfo* info = m_table.Find(id)) {
        action->setText(ToQt(info->menuText));
        action->setStatusTip(ToQt(info->prompt));
        action->setToolTip(ToQt(info->toolTip.empty() ? info->prompt : info->toolTip));
        if (!info->shortcut.empty())
            action->setShortcut(QKeySequence(QString::fromStdString(info->shortcut)));
        action->setIcon(CommandIcon(info->icon));
    } else {
        action->setText(QString::number(id));
    }
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
    m_actions.emplace(id, action);
    return action;
}

BOOL CCommandManager::Execute(UINT id) {
    // A command that is disabled now (its state may have changed since the menu showed) does not run.
    CCmdUI ui = Update(id);
    BOOL handled = FALSE;
    if (ui.m_enabled)
        handled = RouteCommand(RoutingChain(), id, nullptr);
    emit commandExecuted(id, handled != FALSE);
    return handled;
}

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

void CCommandManager::BuildMenuBar(QMenuBar* bar, const std::string& name) {
    bar->clear();
    for (const CMenuInfo* info : m_table.Menus(name)) {
        QMenu* menu = bar->addMenu(ToQt(info->title));
        for (UINT id : info->items) {
            if (id == 0) {
                menu->addSeparator();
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
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
        m_menus.push_back(menu);
    }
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
    if (head.size() + 4 + name.size() > maxLength)
        head.clear();
    return head + ".../" + name;
}

#include "ScriptRunner.h"

#include "app/FsmApp.h"
#include "app/MainFrame.h"
#include "platform/core/DocTemplate.h"
#include "platform/core/Document.h"
#include "platform/core/UiServices.h"
#include "platform/qt/MdiFrame.h"
#include "platform/qt/TextCodec.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiArea>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>

#include <cstdio>

namespace {

void SendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

} // namespace

const char* CScriptRunner::Help() {
    return "Usage: pendral-script SCRIPT [ARGUMENT]\n"
           "\n"
           "Starts the program as it always starts (single instance, settings, the command line\n"
           "ARGUMENT: a file to open or __COMPLEX_EXPRESSION), on the offscreen platform unless\n"
           "QT_QPA_PLATFORM says otherwise, and runs the steps of SCRIPT, one a line. Settings are\n"
           "read and written under $XDG_CONFIG_HOME/Telvorin/Pendral.ini. Message boxes and file\n"
           "dialogs never wait: they take the queued answers, else their default button or Cancel.\n"
           "Blank lines and lines starting with '#' are skipped.\n"
           "\n"
           "Steps:\n"
           "  open PATH              open a file as File Open does (.prj as the current project)\n"
           "  command ID             run a command id as its menu entry would\n"
           "  keys TEXT              type the text into the window with the focus; {NAME} is one key\n"
           "                         or chord in the key-sequence form ({Enter}, {Ctrl+O}, {Esc})\n"
           "  click WINDOW X Y       a left click at the point of a window\n"
           "  dblclick WINDOW X Y    a left double click there\n"
           "  answer ANSWER          the next message box: ok, cancel, yes, no, abort, retry, ignore\n"
           "  file PATH [FILTER] | file-cancel  the next file or folder dialog (FILTER: 1, 2 ...)\n"
           "  grab WINDOW FILE.png   a picture of the window\n"
           "  dump FILE.json         the program's state, below\n"
           "  wait MS                let the program run for MS milliseconds\n"
           "  quit                   close the main window as the user would (also at the end)\n"
           "\n"
           "WINDOW is \"main\" (the main window), \"active\" (the active child window) or the title\n"
           "of a child window.\n"
           "\n"
           "The dump: {\"activeWindowKind\": the active view's kind (2135: no child window),\n"
           "\"toolbar\": [command ids, 0 a separator], \"panels\": [titles of visible docking\n"
           "panels], \"children\": [child window titles], \"activeChild\": title, \"status\": first\n"
           "status pane, \"indicator\": field pane, \"statusTexts\": [every status text set so far],\n"
           "\"messages\": [{\"text\", \"style\", \"answer\"}], \"beeps\": count, \"alerts\": count,\n"
           "\"documents\": [{\"template\": string id, \"title\", \"path\", \"modified\", \"windows\"}],\n"
           "\"recentFiles\": [paths], \"recentProjects\": [paths]}.\n"
           "\n"
           "Exit status: the program's own (255 when another instance runs); 2 when a step failed.\n";
}

CScriptRunner::CScriptRunner(CFsmApp& app, QStringList lines, int& status)
    : QObject(&app), m_app(app), m_lines(std::move(lines)), m_status(status) {
    m_status = 0;
}

void CScriptRunner::Start() {
    QTimer::singleShot(0, this, [this] { Next(); });
}

void CScriptRunner::Next() {
    while (m_next < m_lines.size()) {
        const QString line = m_lines[m_next++].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        int waitMs = 0;
        QString error;
        if (!Run(line, waitMs, error)) {
            std::fprintf(stderr, "pendral-script: line %d: %s\n", m_next, qPrintable(error));
            m_status = 2;
            m_app.MainFrame()->close();
            return;
        }
        if (line == QLatin1String("quit"))
            return;
        QTimer::singleShot(waitMs, this, [this] { Next(); });
        return;
    }
    m_app.MainFrame()->close();
}

QWidget* CScriptRunner::FindWindow(const QString& name) const {
    CMainFrame* frame = m_app.MainFrame();
    if (name == QLatin1String("main"))
        return frame;
    if (name == QLatin1String("active"))
        return frame->MdiArea()->activeSubWindow();
    for (QMdiSubWindow* child : frame->MdiArea()->subWindowList())
        if (child->windowTitle() == name)
            return child;
    return nullptr;
}

QAction* CScriptRunner::ShortcutAction(const QKeySequence& sequence) const {
    for (QAction* action : m_app.MainFrame()->Commands().findChildren<QAction*>())
        if (action->shortcut() == sequence && action->isEnabled() && !action->associatedObjects().isEmpty())
            return action;
    return nullptr;
}

bool CScriptRunner::Keys(const QString& text, QString& error) {
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr)
        target = m_app.MainFrame();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('{')) {
            const qsizetype end = text.indexOf(QLatin1Char('}'), i);
            const QKeySequence sequence =
                QKeySequence::fromString(text.mid(i + 1, end - i - 1), QKeySequence::PortableText);
            // A name Qt does not know parses into an unknown key; one chord only.
            if (end < 0 || sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown ||
                sequence[0].key() == Qt::Key(0)) {
                error = QStringLiteral("unknown key in \"%1\"").arg(text.mid(i));
                return false;
            }
            const QKeyCombination chord = sequence[0];
            i = end;
            // Keys sent to a widget bypass the shortcut map: a command's shortcut runs its action.
            if (QAction* action = ShortcutAction(sequence)) {
                action->trigger();
                continue;
            }
            SendKey(target, chord.key(), chord.keyboardModifiers(), QString());
            continue;
        }
        SendKey(target, 0, Qt::NoModifier, QString(text[i]));
    }
    return true;
}

bool CScriptRunner::Run(const QString& line, int& waitMs, QString& error) {
    const qsizetype space = line.indexOf(QLatin1Char(' '));
    const QString step = line.left(space);
    const QString rest = space < 0 ? QString() : line.mid(space + 1).trimmed();
    CMainFrame* frame = m_app.MainFrame();
    if (step == QLatin1String("open")) {
        m_app.OpenDocumentFile(rest.toStdString());
        return true;
    }
    if (step == QLatin1String("command")) {
        bool ok = false;
        const uint id = rest.toUInt(&ok);
        if (!ok) {
            error = QStringLiteral("\"command\" needs a command id");
            return false;
        }
        frame->Commands().Execute(id);
        return true;
    }
    if (step == QLatin1String("keys"))
        return Keys(rest, error);
    if (step == QLatin1String("click") || step == QLatin1String("dblclick")) {
        const QStringList parts = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QWidget* window =
            parts.size() >= 3 ? FindWindow(parts.mid(0, parts.size() - 2).join(QLatin1Char(' '))) : nullptr;
        if (window == nullptr) {
            error = QStringLiteral("\"%1\" needs a window that exists and a point").arg(step);
            return false;
        }
        const QPoint at(parts[parts.size() - 2].toInt(), parts.back().toInt());
        QWidget* target = window->childAt(at) != nullptr ? window->childAt(at) : window;
        const QPoint local = target->mapFrom(window, at);
        QMouseEvent press(QEvent::MouseButtonPress, local, target->mapToGlobal(local), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, target->mapToGlobal(local), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
        if (step == QLatin1String("dblclick")) {
            QMouseEvent twice(QEvent::MouseButtonDblClick, local, target->mapToGlobal(local), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &twice);
            QApplication::sendEvent(target, &release);
        }
        return true;
    }
    if (step == QLatin1String("answer")) {
        int answer = 0;
        if (MessageBoxAnswerFromWord(rest.toStdString(), answer)) {
            m_app.UiServices().Script().QueueAnswer(answer);
            return true;
        }
        error = QStringLiteral("unknown answer \"%1\"").arg(rest);
        return false;
    }
    if (step == QLatin1String("file")) {
        if (rest.isEmpty()) {
            error = QStringLiteral("\"file\" needs a path");
            return false;
        }
        // "file PATH FILTER": a trailing number chooses the dialog's filter (1-based).
        QString path = rest;
        int filter = 0;
        const qsizetype blank = rest.lastIndexOf(QLatin1Char(' '));
        if (blank > 0) {
            bool number = false;
            const int value = rest.mid(blank + 1).toInt(&number);
            if (number && value > 0) {
                filter = value;
                path = rest.left(blank).trimmed();
            }
        }
        m_app.UiServices().Script().QueuePath(path.toStdString(), filter);
        return true;
    }
    if (step == QLatin1String("file-cancel")) {
        m_app.UiServices().Script().QueuePath({});
        return true;
    }
    if (step == QLatin1String("grab")) {
        const qsizetype last = rest.lastIndexOf(QLatin1Char(' '));
        QWidget* window = last > 0 ? FindWindow(rest.left(last)) : nullptr;
        if (window == nullptr) {
            error = QStringLiteral("\"grab\" needs a window that exists and a file");
            return false;
        }
        if (!window->grab().save(rest.mid(last + 1), "PNG")) {
            error = QStringLiteral("cannot write %1").arg(rest.mid(last + 1));
            return false;
        }
        return true;
    }
    if (step == QLatin1String("dump"))
        return Dump(rest, error);
    if (step == QLatin1String("wait")) {
        bool ok = false;
        waitMs = rest.toInt(&ok);
        if (!ok || waitMs < 0) {
            error = QStringLiteral("\"wait\" needs milliseconds");
            return false;
        }
        return true;
    }
    if (step == QLatin1String("quit")) {
        frame->close();
        return true;
    }
    error = QStringLiteral("unknown step \"%1\"").arg(step);
    return false;
}

bool CScriptRunner::Dump(const QString& path, QString& error) const {
    CMainFrame* frame = m_app.MainFrame();
    // What the menus and buttons would show now.
    frame->Commands().UpdateAll();
    QJsonObject root;
    // The kind the active child window's view reports; the toolbar's kind without one.
    int kind = frame->ToolbarKind();
    if (CMdiChildWnd* child = frame->ActiveChild())
        if (child->GetActiveView() != nullptr && child->GetActiveView()->GetViewKind() != 0)
            kind = child->GetActiveView()->GetViewKind();
    root[QStringLiteral("activeWindowKind")] = kind;
    QJsonArray toolbar;
    for (QAction* action : frame->ToolBar()->actions())
        toolbar.append(action->isSeparator() ? 0 : action->data().toInt());
    root[QStringLiteral("toolbar")] = toolbar;
    QJsonArray panels;
    for (QDockWidget* dock : frame->findChildren<QDockWidget*>())
        if (dock->isVisible())
            panels.append(dock->windowTitle());
    root[QStringLiteral("panels")] = panels;
    QJsonArray children;
    for (QMdiSubWindow* child : frame->MdiArea()->subWindowList())
        children.append(child->windowTitle());
    root[QStringLiteral("children")] = children;
    QMdiSubWindow* active = frame->MdiArea()->activeSubWindow();
    root[QStringLiteral("activeChild")] = active != nullptr ? active->windowTitle() : QString();
    root[QStringLiteral("status")] = frame->StatusText();
    root[QStringLiteral("indicator")] = frame->IndicatorText();
    QJsonArray messages;
    QJsonArray statusTexts;
    int beeps = 0;
    for (const CHeadlessUi::Shown& shown : m_app.UiServices().Script().History()) {
        if (shown.kind == "beep")
            ++beeps;
        if (shown.kind == "status")
            statusTexts.append(ToQt(shown.text));
        if (shown.kind != "message")
            continue;
        QJsonObject message;
        message[QStringLiteral("text")] = ToQt(shown.text);
        message[QStringLiteral("style")] = int(shown.style);
        message[QStringLiteral("answer")] = shown.answer;
        messages.append(message);
    }
    root[QStringLiteral("messages")] = messages;
    root[QStringLiteral("statusTexts")] = statusTexts;
    root[QStringLiteral("beeps")] = beeps;
    root[QStringLiteral("alerts")] = frame->AlertCount();
    QJsonArray documents;
    for (CDocTemplate* pTemplate : m_app.AllTemplates()) {
        if (pTemplate == nullptr)
            continue;
        for (CDocument* pDoc : pTemplate->GetDocuments()) {
            QJsonObject doc;
            doc[QStringLiteral("template")] = int(pTemplate->GetStringId());
            doc[QStringLiteral("title")] = ToQt(pDoc->GetTitle());
            doc[QStringLiteral("path")] = QString::fromStdString(pDoc->GetPathName());
            doc[QStringLiteral("modified")] = pDoc->IsModified() != FALSE;
            doc[QStringLiteral("windows")] = int(pDoc->GetViews().size());
            documents.append(doc);
        }
    }
    root[QStringLiteral("documents")] = documents;
    auto paths = [](const std::vector<std::string>& entries) {
        QJsonArray list;
        for (const std::string& entry : entries)
            list.append(QString::fromStdString(entry));
        return list;
    };
    root[QStringLiteral("recentFiles")] = paths(m_app.DocManager().RecentFiles().GetEntries());
    root[QStringLiteral("recentProjects")] = paths(m_app.RecentProjects().GetEntries());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(QJsonDocument(root).toJson()) < 0) {
        error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

/*
 * Drives the running program from a list of one-line steps, sending key and mouse events to its
 * widgets and queueing answers for the boxes and dialogs it will open. A single-shot timer paces
 * the work: each timeout enters Next, which takes one line and normally arms the timer again
 * before Run carries the line out, so steps keep coming inside a modal dialog's event loop. Next
 * can therefore be re-entered while an outer Run is still on the stack, and m_next, m_finished and
 * m_status are shared by both levels. Any failed step leads to Finish, which reports it, closes
 * dialogs left open and then lets Quit close the main window. Queued answers must come on lines
 * before the step that opens the box or dialog they are meant for.
 */
#include "ScriptRunner.h"

#include "app/FsmApp.h"
#include "app/MainFrame.h"
#include "platform/core/CommandIds.h"
#include "platform/core/DocTemplate.h"
#include "platform/core/Document.h"
#include "platform/core/UiServices.h"
#include "platform/qt/MdiFrame.h"
#include "platform/qt/SizingDialogBar.h"
#include "platform/qt/TextCodec.h"
#include "project/PrjOutput.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>

#include <cstdio>

namespace {

struct MouseOptions {
    Qt::MouseButton button = Qt::LeftButton;
    Qt::KeyboardModifiers modifiers;
};

// Takes the words "right", "ctrl" and "shift" from the end of parts; false for another word there
// that is not a number.
bool TakeMouseOptions(QStringList& parts, MouseOptions& options, bool buttons) {
    // Words are taken from the back, so the options may stand in any order and the first other
    // word, normally a coordinate, ends the loop. For "main 10 20 ctrl right" this leaves "main 10
    // 20" with the right button and Ctrl set.
    while (!parts.isEmpty()) {
        const QString word = parts.back().toLower();
        // With buttons false, as for the wheel, "right" stays in parts, where WindowPoint then
        // fails to read it as a number and the step is rejected.
        if (buttons && word == QLatin1String("right"))
            options.button = Qt::RightButton;
        else if (word == QLatin1String("ctrl"))
            options.modifiers |= Qt::ControlModifier;
        else if (word == QLatin1String("shift"))
            options.modifiers |= Qt::ShiftModifier;
        else
            return true;
        parts.removeLast();
    }
    return true;
}

// The button argument is the one that changed and buttons is what is held after the event, as Qt
// defines them: a press passes the button twice, a move passes NoButton and the held button, a
// release passes the button and NoButton. Delivery is synchronous, so a handler that opens a modal
// dialog does not return here until that dialog has closed, and the target may be gone by then.
void SendMouse(QWidget* target, QEvent::Type type, const QPoint& local, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    QMouseEvent event(type, QPointF(local), QPointF(target->mapToGlobal(local)), button, buttons, modifiers);
    QApplication::sendEvent(target, &event);
}

// The widget under the point of the window, and the point in its coordinates.
QWidget* TargetAt(QWidget* window, const QPoint& at, QPoint& local) {
    // childAt gives null where no child covers the point; the window itself then takes the event,
    // and mapFrom leaves the point unchanged.
    QWidget* target = window->childAt(at) != nullptr ? window->childAt(at) : window;
    local = target->mapFrom(window, at);
    return target;
}

// Where keys go: the active modal dialog, else the active modeless one, else the widget with the
// focus; the widget with the focus inside the dialog.
QWidget* KeyTarget(QWidget* mainWindow) {
    QWidget* window = QApplication::activeModalWidget();
    if (window == nullptr && qobject_cast<QDialog*>(QApplication::activeWindow()) != nullptr)
        window = QApplication::activeWindow();
    // Neither query above finds a dialog that is shown but was never activated, so the visible
    // top-level dialogs are searched as well. The loop has no break: with several of them open,
    // the last one in Qt's list is used.
    if (window == nullptr) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(top) != nullptr && top->isVisible())
                window = top;
    }
    if (window != nullptr) {
        // A dialog that the platform did not activate has no focus yet: its first field takes it.
        if (window->focusWidget() == nullptr) {
            window->activateWindow();
            // The focus chain is a ring, so coming back to the window means that no field
            // qualified. Widgets of other windows can be linked into the same ring, which is why
            // w->window() is compared before the focus is set.
            for (QWidget* w = window->nextInFocusChain(); w != nullptr && w != window;
                 w = w->nextInFocusChain()) {
                if (w->window() == window && w->isVisible() && w->isEnabled() &&
                    (w->focusPolicy() & Qt::TabFocus)) {
                    w->setFocus(Qt::TabFocusReason);
                    break;
                }
            }
        }
        // A dialog without a focusable field takes the keys itself, so that Esc, for example,
        // still reaches it.
        return window->focusWidget() != nullptr ? window->focusWidget() : window;
    }
    // Once a modal dialog has closed, the offscreen platform leaves no window active; a window
    // manager gives the activation back to the main window, and with it the focus.
    if (QApplication::focusWidget() == nullptr && mainWindow != nullptr && mainWindow->isVisible())
        QApplication::setActiveWindow(mainWindow);
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus : mainWindow;
}

// Shared by FindWindow and Dump, so the titles that the dump lists under "windows" follow the same
// rule as the top-level windows a step can name. Popups, tool tips and menus are top-level widgets
// for Qt too and are left out here.
bool IsListedWindow(const QWidget* top) {
    if (!top->isVisible() || top->windowTitle().isEmpty())
        return false;
    const Qt::WindowType type = top->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && qobject_cast<const QMenu*>(top) == nullptr;
}

// "TEXT NUMBER": the text and the number when the last word is one; else false with text whole.
bool SplitTrailingNumber(const QString& rest, QString& text, int& number) {
    text = rest;
    number = 0;
    // Requiring a position above 0 keeps a lone word as text even when it is a number: "Arial 12"
    // gives "Arial" and 12, while "12" alone gives the text "12" and the number 0. Negative
    // numbers are split off as well, so the callers check the range themselves.
    const qsizetype last = rest.lastIndexOf(QLatin1Char(' '));
    bool isNumber = false;
    const int value = last > 0 ? rest.mid(last + 1).toInt(&isNumber) : 0;
    if (!isNumber)
        return false;
    text = rest.left(last).trimmed();
    number = value;
    return true;
}

// Calls itself for submenus, so the result is nested as the menus are. Separators are dropped and
// do not show up as entries, unlike in the toolbar list of the dump, where they appear as 0.
QJsonArray MenuEntries(QMenu* menu) {
    // Must come before actions() is read, because the handlers of this signal may add or remove
    // actions and change their enabled and checked state.
    emit menu->aboutToShow(); // the window list is filled and the update handlers run
    QJsonArray entries;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        QJsonObject entry;
        entry[QStringLiteral("text")] = action->text();
        entry[QStringLiteral("enabled")] = action->isEnabled();
        if (QMenu* sub = action->menu()) {
            // A submenu carrying this property is written as one entry with that id and without
            // its contents. Other submenus get the id 0 and their entries, and since the recursion
            // emits aboutToShow for them too, their state is just as fresh.
            const QVariant first = sub->property("recentFirstId");
            entry[QStringLiteral("id")] = first.isValid() ? first.toInt() : 0;
            if (!first.isValid())
                entry[QStringLiteral("entries")] = MenuEntries(sub);
        } else {
            entry[QStringLiteral("id")] = action->data().isValid() ? action->data().toInt() : 0;
            if (action->isCheckable())
                entry[QStringLiteral("checked")] = action->isChecked();
        }
        entries.append(entry);
    }
    menu->hide();
    return entries;
}

} // namespace

// One string literal joined from many lines. The step names, their arguments and the dump's keys
// are handled in Run, Mouse, Keys and Dump, so a change there needs the matching change in this
// text.
const char* CScriptRunner::Help() {
    return "Usage: pendral-script SCRIPT [ARGUMENT]\n"
           "\n"
           "Starts the program as it always starts (single instance, settings, the command line\n"
           "ARGUMENT: a file to open or __COMPLEX_EXPRESSION), on the offscreen platform unless\n"
           "QT_QPA_PLATFORM says otherwise, and runs the steps of SCRIPT, one a line. Settings are\n"
           "read and written under $XDG_CONFIG_HOME/Telvorin/Pendral.ini. Message boxes and file and\n"
           "font dialogs never wait: they take the queued answers, else their default button or\n"
           "Cancel. The program's own dialogs (\"Edit prefix\") are real windows: the steps after the\n"
           "one that opened such a dialog run while it is open and type into it.\n"
           "Blank lines and lines starting with '#' are skipped.\n"
           "\n"
           "Steps:\n"
           "  open PATH              open a file as File Open does (.prj as the current project)\n"
           "  command ID             run a command as its menu entry would, ID its number (57603)\n"
           "                         or its name (ID_FILE_SAVE); fails when the command is\n"
           "                         disabled or nothing handles it\n"
           "  keys TEXT              type the text as key presses through the toolkit (shortcuts\n"
           "                         included), into the active modal or modeless dialog when there\n"
           "                         is one, else into the widget with the focus; {NAME} is one key or\n"
           "                         chord in the key-sequence form ({Enter}, {Ctrl+O}, {Esc})\n"
           "  click WINDOW X Y [right] [ctrl] [shift]     a click at the point of a window\n"
           "  dblclick WINDOW X Y [right] [ctrl] [shift]  a double click there\n"
           "  drag WINDOW X1 Y1 X2 Y2 [right] [ctrl] [shift]\n"
           "                         press at the first point, move in steps of 4 pixels or more,\n"
           "                         release at the second\n"
           "  wheel WINDOW X Y NOTCHES [ctrl]  turn the wheel there (positive: away from the user)\n"
           "  answer ANSWER          the next message box: ok, cancel, yes, no, abort, retry, ignore\n"
           "  file PATH [FILTER]     the next file dialog takes PATH with the filter of that 1-based\n"
           "                         index (default: the dialog's preselected one); the next folder\n"
           "                         dialog takes PATH\n"
           "  file-cancel            the next file or folder dialog is cancelled\n"
           "  font FAMILY [SIZE]     the next font dialog takes the font (SIZE in points)\n"
           "  font-cancel            the next font dialog is cancelled\n"
           "  grab WINDOW FILE.png   a picture of the window\n"
           "  dump FILE.json         the program's state, below\n"
           "  wait MS                let the program run for MS milliseconds\n"
           "  quit                   close the main window as the user would (also at the end); when\n"
           "                         the program refuses (a question answered Cancel) the script goes on\n"
           "\n"
           "WINDOW is \"main\" (the main window), \"active\" (the active child window), the title of\n"
           "a child window, \"Name lists\" or \"Object properties\" (the docking panels, whatever\n"
           "their captions show, while visible), or the title of a visible top-level window or\n"
           "dialog. X and Y are pixels of the window.\n"
           "\n"
           "No script waits for ever: a message box asked again with the same text while no answer\n"
           "is queued ends the script with status 2 naming it (the box takes its last button), and\n"
           "a dialog still open when the script ends is closed, with status 2.\n"
           "\n"
           "The dump: {\"activeWindowKind\": the active view's kind (2135: no child window),\n"
           "\"toolbar\": [command ids, 0 a separator], \"panels\": [titles of visible docking\n"
           "panels], \"children\": [{\"title\", \"kind\": the view's kind, \"lines\": [the message\n"
           "window's lines]}] of the child windows, "
           "\"activeChild\": title, \"windows\": [titles of the visible top-level windows and\n"
           "dialogs], \"menus\": [{\"title\", \"entries\": [{\"id\", \"text\", \"enabled\", \"checked\" "
           "when\n"
           "checkable, \"entries\" of a submenu}]}] of the menu bar shown, \"status\": first status\n"
           "pane, \"indicator\": field pane, \"statusTexts\": [every status text set so far],\n"
           "\"messages\": [{\"text\", \"style\", \"answer\"}], \"beeps\": count, \"alerts\": count,\n"
           "\"documents\": [{\"template\": string id, \"title\", \"path\", \"modified\", \"windows\"}],\n"
           "\"recentFiles\": [paths], \"recentProjects\": [paths]}.\n"
           "\n"
           "Exit status: the program's own (255 when another instance runs); 2 when a step failed.\n";
}

// The application object is the QObject parent and so owns the runner. The status is a reference
// to the caller's variable, which must outlive the runner; it starts at 0 and is set to 2 by
// whatever goes wrong later.
CScriptRunner::CScriptRunner(CFsmApp& app, QStringList lines, int& status)
    : QObject(&app), m_app(app), m_lines(std::move(lines)), m_status(status) {
    m_status = 0;
    m_step.setSingleShot(true);
    connect(&m_step, &QTimer::timeout, this, [this] { Next(); });
    // The services may outlive the runner: the handler holds it weakly.
    QPointer<CScriptRunner> self(this);
    // The handler is called while the program is still inside its message box call, so it does not
    // end the script on the spot. It posts Finish through a zero timer, which runs once control is
    // back in an event loop.
    m_app.UiServices().SetRepeatedQuestionHandler([self](const std::string& text) {
        if (self == nullptr)
            return;
        // The box takes its last button now; the script ends once the program gets back here.
        const QString error = QStringLiteral("the question \"%1\" was asked again with no answer queued")
                                  .arg(ToQt(text).simplified());
        // Passing self as the context object makes Qt drop the call if the runner is destroyed
        // before the timer fires.
        QTimer::singleShot(0, self, [self, error] {
            if (self != nullptr)
                self->Finish(error);
        });
    });
}

// Runs no step itself: the first one waits until an event loop is processing events.
void CScriptRunner::Start() {
    m_step.start(0);
}

// Skips blank lines and remarks in one go but runs at most one step per call, so the program gets
// to handle its pending events between two steps. Once the lines are used up, the timeout armed by
// the last step comes back here and ends the script without an error.
void CScriptRunner::Next() {
    while (!m_finished && m_next < m_lines.size()) {
        // The increment comes before the step runs, so during the step m_next is the line's number
        // counted from 1, which is what Finish prints.
        const QString line = m_lines[m_next++].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        m_app.UiServices().ForgetLastQuestion();
        // Handled here and not in Run because it only sets the timer's delay: the next step comes
        // after ms milliseconds while the event loop goes on. A bare "wait" is matched too; mid(5)
        // is then empty, the conversion fails and the script ends with an error.
        if (line.startsWith(QLatin1String("wait ")) || line == QLatin1String("wait")) {
            bool ok = false;
            const int ms = line.mid(5).trimmed().toInt(&ok);
            if (!ok || ms < 0) {
                Finish(QStringLiteral("\"wait\" needs milliseconds"));
                return;
            }
            m_step.start(ms);
            return;
        }
        // The next step is due before this one runs: a step that opens a modal dialog then goes on
        // in the dialog's event loop.
        m_step.start(0);
        QString error;
        const int lineNumber = m_next;
        if (!Run(line, error)) {
            // The timer was armed before the step, so it has to be stopped, or a further line
            // would run after the failure.
            m_step.stop();
            m_next = lineNumber;
            Finish(error);
        }
        return;
    }
    if (!m_finished)
        Finish({});
}

// Runs its body once only: the flag is set first, so calls from an outer Next or from the
// repeated-question handler have no effect. An empty error means a normal end, but dialogs still
// open set the status to 2 even then.
void CScriptRunner::Finish(const QString& error) {
    if (m_finished)
        return;
    m_finished = true;
    m_step.stop();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "pendral-script: line %d: %s\n", m_next, qPrintable(error));
        m_status = 2;
    }
    // Nobody is left to answer a dialog that is still open.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        std::fprintf(stderr, "pendral-script: the dialog \"%s\" is still open at the end\n",
                     qPrintable(modal->windowTitle()));
        m_status = 2;
        // reject() ends a QDialog's exec loop with the Cancel result; for another kind of modal
        // widget close() is the nearest thing. With nested dialogs the innermost goes first and
        // the loop then meets the one below it.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        // A widget that refuses to close stays the active modal one; without this check the loop
        // would never end.
        if (QApplication::activeModalWidget() == modal)
            break;
    }
    // The dictionary dialogs run in loops of their own: closed as their close button closes them,
    // the program quits once their loops have ended.
    bool closed = false;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<QDialog*>(top) == nullptr || !top->isVisible())
            continue;
        std::fprintf(stderr, "pendral-script: the dialog \"%s\" is still open at the end\n",
                     qPrintable(top->windowTitle()));
        m_status = 2;
        top->close();
        closed = true;
    }
    // The zero timer lets the close events and the dialogs' own loops unwind before the main
    // window is closed.
    if (closed)
        QTimer::singleShot(0, this, [this] { Quit(); });
    else
        Quit();
}

// Closing takes the user's path, so the program may still ask about unsaved changes and refuse.
// Visibility after close() tells the two outcomes apart: a window still shown means a refusal,
// which sets status 2 and asks the event loop to end anyway.
void CScriptRunner::Quit() {
    CMainFrame* frame = m_app.MainFrame();
    if (frame != nullptr && frame->isVisible())
        frame->close();
    if (frame != nullptr && frame->isVisible()) {
        std::fprintf(stderr, "pendral-script: the program refused to quit at the end\n");
        m_status = 2;
        QCoreApplication::quit();
    }
}

// The order decides when names clash: the two fixed words, then child windows, the two docking
// panels, other visible docks by caption, and last the top-level windows. A child window titled
// "Name lists" thus hides the panel of that name. The result is null when nothing matches, and
// also for "active" without an active child window; callers must check it.
QWidget* CScriptRunner::FindWindow(const QString& name) const {
    CMainFrame* frame = m_app.MainFrame();
    if (name == QLatin1String("main"))
        return frame;
    if (name == QLatin1String("active"))
        return frame->MdiArea()->activeSubWindow();
    for (QMdiSubWindow* child : frame->MdiArea()->subWindowList())
        if (child->windowTitle() == name)
            return child;
    // The docking panels by their fixed names, whatever their captions say.
    if (name == QLatin1String("Name lists"))
        return frame->NameListBar() != nullptr && frame->NameListBar()->isVisible() ? frame->NameListBar()
                                                                                    : nullptr;
    if (name == QLatin1String("Object properties"))
        return frame->ObjectPropBar() != nullptr && frame->ObjectPropBar()->isVisible()
                   ? frame->ObjectPropBar()
                   : nullptr;
    for (QDockWidget* dock : frame->findChildren<QDockWidget*>())
        if (dock->isVisible() && dock->windowTitle() == name)
            return dock;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (IsListedWindow(top) && top->windowTitle() == name)
            return top;
    return nullptr;
}

// Reads the numbers from the end, because a window title may hold spaces or digits. With numbers =
// 2, "Name lists 10 20" gives the values 10 and 20 and the name "Name lists". At least one word
// must be left for the name, hence the size check.
bool CScriptRunner::WindowPoint(QStringList& parts, int numbers, QWidget*& window, QList<int>& values) const {
    if (parts.size() < numbers + 1)
        return false;
    values.clear();
    for (int i = int(parts.size()) - numbers; i < parts.size(); ++i) {
        bool ok = false;
        values.append(parts[i].toInt(&ok));
        if (!ok)
            return false;
    }
    window = FindWindow(parts.mid(0, parts.size() - numbers).join(QLatin1Char(' ')));
    return window != nullptr;
}

// Serves four steps that differ in how many numbers they need: 2 for a click or double click, 3
// for the wheel (point and notches) and 4 for a drag (two points). Success means that the events
// were sent, not that a widget reacted to them.
bool CScriptRunner::Mouse(const QString& step, const QString& rest, QString& error) {
    QStringList parts = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    MouseOptions options;
    TakeMouseOptions(parts, options, step != QLatin1String("wheel"));
    const int numbers = step == QLatin1String("drag") ? 4 : step == QLatin1String("wheel") ? 3 : 2;
    QWidget* window = nullptr;
    QList<int> v;
    if (!WindowPoint(parts, numbers, window, v)) {
        error = QStringLiteral("\"%1\" needs a window that exists and %2 numbers").arg(step).arg(numbers);
        return false;
    }
    QPoint local;
    // A guarded pointer, because the handler of any event sent below may delete the widget; it
    // then turns null and the rest of the sequence is left out.
    QPointer<QWidget> target = TargetAt(window, QPoint(v[0], v[1]), local);
    const Qt::MouseButton button = options.button;
    const Qt::KeyboardModifiers mods = options.modifiers;
    // A click into a tool window activates it and focuses the field, as the window manager and the
    // toolkit do for a real click, so that keys go there.
    if (window->isWindow() && window->windowType() == Qt::Tool && step != QLatin1String("wheel")) {
        QApplication::setActiveWindow(window);
        window->activateWindow();
        if (target->focusPolicy() & Qt::ClickFocus)
            target->setFocus(Qt::MouseFocusReason);
    }
    if (step == QLatin1String("wheel")) {
        // Qt counts wheel turns in eighths of a degree and a usual notch is 15 degrees, so one
        // notch is 120: 2 notches give 240, and -1 gives -120. The pixel delta stays empty, as
        // with a plain mouse wheel.
        QWheelEvent wheel(QPointF(local), QPointF(target->mapToGlobal(local)), QPoint(),
                          QPoint(0, 120 * v[2]), Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
        return true;
    }
    SendMouse(target, QEvent::MouseButtonPress, local, button, button, mods);
    if (step == QLatin1String("drag")) {
        // The widget that took the press follows the mouse, as a grab does.
        const QPoint from = local;
        // The end is found by adding the distance between the two window points to the local
        // start, so it stays in the coordinates of the pressed widget even when it lies outside
        // it.
        const QPoint to = from + QPoint(v[2] - v[0], v[3] - v[1]);
        const int distance = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
        // Integer division keeps each move at 4 pixels or more along the longer axis, except for
        // very short drags, which get a single move. From (10,10) to (30,15) the distance is 20,
        // giving 5 moves of (4,1); a distance of 10 gives 2 moves of 5. The last move lands
        // exactly on the end point, so the release adds no jump.
        const int steps = std::max(1, distance / 4);
        for (int i = 1; i <= steps && target != nullptr; ++i)
            SendMouse(target, QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton, button, mods);
        if (target != nullptr)
            SendMouse(target, QEvent::MouseButtonRelease, to, button, Qt::NoButton, mods);
        return true;
    }
    if (target != nullptr)
        SendMouse(target, QEvent::MouseButtonRelease, local, button, Qt::NoButton, mods);
    if (step == QLatin1String("dblclick") && target != nullptr) {
        // Qt reports a double click as press, release, double click, release; the first pair has
        // been sent above, so widgets that act on a single click see it as well.
        SendMouse(target, QEvent::MouseButtonDblClick, local, button, button, mods);
        if (target != nullptr)
            SendMouse(target, QEvent::MouseButtonRelease, local, button, Qt::NoButton, mods);
    }
    return true;
}

// Works in two passes: the text is parsed into keys, then they are sent. A misspelt name late in
// the text thus fails the step before anything has been typed.
bool CScriptRunner::Keys(const QString& text, QString& error) {
    // The whole text is checked before the first key goes.
    struct Key {
        // Only one of the two members is filled: a null character marks a chord from braces, any
        // other character is typed as it stands. "ab{Ctrl+S}" becomes two characters and one
        // chord.
        QKeyCombination chord;
        QChar character;
    };
    std::vector<Key> keys;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('{')) {
            keys.push_back({QKeyCombination(), text[i]});
            continue;
        }
        const qsizetype end = text.indexOf(QLatin1Char('}'), i);
        const QKeySequence sequence =
            QKeySequence::fromString(text.mid(i + 1, end - i - 1), QKeySequence::PortableText);
        // A name Qt does not know parses into an unknown key; one chord only.
        if (end < 0 || sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown ||
            sequence[0].key() == Qt::Key(0)) {
            error = QStringLiteral("unknown key in \"%1\"").arg(text.mid(i));
            return false;
        }
        keys.push_back({sequence[0], QChar()});
        // Continues at the closing brace, which the loop's increment then passes over.
        i = end;
    }
    // Each key goes where the keys go at that moment: a key may open or close a dialog.
    for (const Key& key : keys) {
        // KeyTarget is asked again for each key, and asking may itself activate a window or set
        // the focus.
        QWidget* target = KeyTarget(m_app.MainFrame());
        if (key.character.isNull()) {
            QTest::keyClick(target, key.chord.key(), key.chord.keyboardModifiers());
        } else if (key.character.unicode() < 0x80) {
            QTest::keyClick(target, key.character.toLatin1());
        } else {
            // keyClick takes a Latin-1 char or a key code, so characters beyond ASCII go as text
            // with no key code. Fields that insert the event's text accept them, but they cannot
            // trigger a shortcut.
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key(0), QString(key.character), Qt::NoModifier);
        }
        // A key may have opened a dialog in whose loop the script came to its end; the remaining
        // keys must not reach a program that is closing.
        if (m_finished)
            break;
    }
    return true;
}

// Returns false only with error set, and Next then ends the script. For the steps that queue
// something, true means that it was queued, whether or not a dialog ever takes it.
bool CScriptRunner::Run(const QString& line, QString& error) {
    const qsizetype space = line.indexOf(QLatin1Char(' '));
    // For a step without arguments space is -1, and left(-1) returns the whole line, so "dump" and
    // "quit" are still recognised.
    const QString step = line.left(space);
    // Trimming also affects "keys": blanks at either end of its text are lost, so a space to be
    // typed there has to be written as {Space}.
    const QString rest = space < 0 ? QString() : line.mid(space + 1).trimmed();
    CMainFrame* frame = m_app.MainFrame();
    CHeadlessUi& answers = m_app.UiServices().Script();
    if (step == QLatin1String("open")) {
        // A refused path is the program's own reaction and not a script error: the step counts as
        // done either way, and the script can look at the outcome with a dump.
        if (!RefuseUnheldPath(rest.toStdString()))
            m_app.OpenDocumentFile(FromQt(rest));
        return true;
    }
    if (step == QLatin1String("command")) {
        bool ok = false;
        uint id = rest.toUInt(&ok);
        // The name is looked up only when the text is not a number. A literal 0 parses well and
        // skips the lookup, but ends in the same error as an unknown name, since 0 is no valid id
        // here.
        if (!ok)
            id = CommandIdOfName(rest.toStdString());
        if (id == 0) {
            error = QStringLiteral("\"command\" needs a command id or name, not \"%1\"").arg(rest);
            return false;
        }
        CCmdUI ui(id);
        // Asks for the command's state before running it: ui brings back whether it is enabled.
        // Execute is reached only when a handler was found and the command is enabled, as with a
        // menu entry the user can click.
        if (!RouteCommand(frame->Commands().RoutingChain(), id, &ui)) {
            error = QStringLiteral("nothing handles command %1 here").arg(id);
            return false;
        }
        if (!ui.m_enabled) {
            error = QStringLiteral("command %1 is disabled").arg(id);
            return false;
        }
        frame->Commands().Execute(id);
        return true;
    }
    if (step == QLatin1String("keys"))
        return Keys(rest, error);
    if (step == QLatin1String("click") || step == QLatin1String("dblclick") ||
        step == QLatin1String("drag") || step == QLatin1String("wheel"))
        return Mouse(step, rest, error);
    if (step == QLatin1String("answer")) {
        int answer = 0;
        if (MessageBoxAnswerFromWord(rest.toStdString(), answer)) {
            answers.QueueAnswer(answer);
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
        // A last word that is a number is the filter's index.
        QString path;
        int filter = 0;
        // "a.txt 2" queues a.txt with filter 2; without a number the filter stays 0, which stands
        // for the dialog's preselected one. A written 0 or negative number is an error, so the two
        // cases cannot be confused. A path whose last word is a number needs a filter after it:
        // "run 7 1" means the file "run 7".
        if (SplitTrailingNumber(rest, path, filter) && filter < 1) {
            error = QStringLiteral("the filter of \"file\" is counted from 1");
            return false;
        }
        // The program refuses such a path as its dialog would; the dialog counts as cancelled.
        if (RefuseUnheldPath(path.toStdString()))
            answers.QueuePath({}, filter);
        else
            answers.QueuePath(FromQt(path), filter);
        return true;
    }
    if (step == QLatin1String("file-cancel")) {
        answers.QueuePath({});
        return true;
    }
    if (step == QLatin1String("font")) {
        QString family;
        int size = 0;
        const bool sized = SplitTrailingNumber(rest, family, size);
        // Size 0 passes on to QueueFont only when no number was given. "font 12" is taken as a
        // family named "12", because a lone word is never split.
        if (family.isEmpty() || (sized && size < 1)) {
            error = QStringLiteral("\"font\" needs a family and a size in points");
            return false;
        }
        m_app.UiServices().QueueFont(family, size);
        return true;
    }
    if (step == QLatin1String("font-cancel")) {
        m_app.UiServices().QueueFont({}, 0);
        return true;
    }
    if (step == QLatin1String("grab")) {
        const qsizetype last = rest.lastIndexOf(QLatin1Char(' '));
        // The last word is the file, so it cannot contain spaces while the window's title can.
        // With a single word there is no title, and the step fails like one naming an unknown
        // window.
        QWidget* window = last > 0 ? FindWindow(rest.left(last)) : nullptr;
        if (window == nullptr) {
            error = QStringLiteral("\"grab\" needs a window that exists and a file");
            return false;
        }
        // The picture is written as PNG whatever the file's extension says.
        if (!window->grab().save(rest.mid(last + 1), "PNG")) {
            error = QStringLiteral("cannot write %1").arg(rest.mid(last + 1));
            return false;
        }
        return true;
    }
    if (step == QLatin1String("dump"))
        return Dump(rest, error);
    if (step == QLatin1String("quit")) {
        // Refused (a question answered Cancel), the window stays and the script goes on.
        frame->close();
        // After an accepted close the script ends here, without Finish: the lines that follow are
        // dropped and the status stays as it is. Stopping the timer cancels the step that Next had
        // already armed.
        if (!frame->isVisible()) {
            m_finished = true;
            m_step.stop();
        }
        return true;
    }
    error = QStringLiteral("unknown step \"%1\"").arg(step);
    return false;
}

// Gathers the whole state in memory and opens the file last. Reading it is not free of effects:
// the command states are refreshed and the handlers of each menu about to show are run.
// QJsonObject keeps its keys sorted, so they come out in alphabetical order and not in the order
// of insertion.
bool CScriptRunner::Dump(const QString& path, QString& error) const {
    CMainFrame* frame = m_app.MainFrame();
    // What the menus and buttons would show now.
    frame->Commands().UpdateAll();
    QJsonObject root;
    // The kind the active child window's view reports; the toolbar's kind without one.
    int kind = frame->ToolbarKind();
    // The view's kind replaces the toolbar's only when there is a child window with a view and
    // that view reports a kind other than KIND_NONE.
    if (CMdiChildWnd* child = frame->ActiveChild())
        if (child->GetActiveView() != nullptr && child->GetActiveView()->GetViewKind() != KIND_NONE)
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
    for (QMdiSubWindow* child : frame->MdiArea()->subWindowList()) {
        QJsonObject entry;
        entry[QStringLiteral("title")] = child->windowTitle();
        // The cast gives null for a subwindow of another class; such a child is still listed, with
        // kind 0.
        const auto* mdiChild = dynamic_cast<CMdiChildWnd*>(child);
        entry[QStringLiteral("kind")] = mdiChild != nullptr && mdiChild->GetActiveView() != nullptr
                                            ? mdiChild->GetActiveView()->GetViewKind()
                                            : 0;
        // The message window's lines, as the user reads them.
        if (const auto* messages =
                mdiChild != nullptr ? dynamic_cast<const CPrjOutputView*>(mdiChild->GetActiveView()) : nullptr) {
            QJsonArray lines;
            for (int row = 0; row < messages->List()->count(); ++row)
                lines.append(messages->List()->item(row)->text());
            entry[QStringLiteral("lines")] = lines;
        }
        children.append(entry);
    }
    root[QStringLiteral("children")] = children;
    QMdiSubWindow* active = frame->MdiArea()->activeSubWindow();
    root[QStringLiteral("activeChild")] = active != nullptr ? active->windowTitle() : QString();
    QJsonArray windows;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (IsListedWindow(top))
            windows.append(top->windowTitle());
    root[QStringLiteral("windows")] = windows;
    QJsonArray menus;
    // Menu bar actions without a menu are left out; the others are walked by MenuEntries in the
    // order shown.
    for (QAction* action : frame->menuBar()->actions()) {
        if (action->menu() == nullptr)
            continue;
        QJsonObject menu;
        menu[QStringLiteral("title")] = action->text();
        menu[QStringLiteral("entries")] = MenuEntries(action->menu());
        menus.append(menu);
    }
    root[QStringLiteral("menus")] = menus;
    root[QStringLiteral("status")] = frame->StatusText();
    root[QStringLiteral("indicator")] = frame->IndicatorText();
    QJsonArray messages;
    QJsonArray statusTexts;
    int beeps = 0;
    // One pass sorts the history into message boxes, status texts and a count of beeps, each list
    // keeping the order of the history. Entries of other kinds are passed over.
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
            doc[QStringLiteral("path")] = ToQt(pDoc->GetPathName());
            doc[QStringLiteral("modified")] = pDoc->IsModified() != FALSE;
            // Counts the document's views, so a document shown in two views gives 2.
            doc[QStringLiteral("windows")] = int(pDoc->GetViews().size());
            documents.append(doc);
        }
    }
    root[QStringLiteral("documents")] = documents;
    auto paths = [](const std::vector<std::string>& entries) {
        QJsonArray list;
        for (const std::string& entry : entries)
            list.append(ToQt(entry));
        return list;
    };
    root[QStringLiteral("recentFiles")] = paths(m_app.DocManager().RecentFiles().GetEntries());
    root[QStringLiteral("recentProjects")] = paths(m_app.RecentProjects().GetEntries());
    QFile file(path);
    // Truncate replaces an earlier dump of the same name. A file that cannot be opened and a write
    // that reports an error both fail the step, and with it the script.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(QJsonDocument(root).toJson()) < 0) {
        error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

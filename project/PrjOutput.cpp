/*
 * Shows a project's messages in a list window and sends the user's choice of a line back to the
 * project. CProjectWindows keeps at most one message window and replaces it when another project
 * wants to show its messages. The view's Fill copies the message texts into rows, each with its
 * message index, and a selected row passes that index to GoToMessage. Selections made by the
 * program block the list's signals, so they do not come back as user choices. The same class also
 * opens the project's options and files dialogs.
 */
#include "project/PrjOutput.h"

#include "documents/PrjDoc.h"
#include "model/services/AppServices.h"
#include "model/services/ListBox.h"
#include "platform/core/CmdTarget.h"
#include "platform/core/Exceptions.h"
#include "platform/core/File.h"
#include "platform/core/UiServices.h"
#include "platform/qt/TextCodec.h"
#include "project/PrjView.h"
#include "project/EditProject.h"
#include "project/ProjOptions.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QVBoxLayout>

namespace {

constexpr const char* kTitle = "Configuration Error Messages";

} // namespace

// Turns a CException from the write into false, so that the caller can report it; other exceptions
// pass through.
bool WriteTextFile(const std::string& path, const std::string& text) {
    try {
        WriteWholeFile(path, text.data(), text.size());
        return true;
    } catch (const CException&) {
        return false;
    }
}

// --- CMsgListBox

CMsgListBox::CMsgListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setObjectName(QStringLiteral("MessageList"));
}

std::string CMsgListBox::ContentsText() const {
    std::string text;
    // Each line ends in CR LF, the last one included; an empty list gives an empty text.
    for (int i = 0; i < count(); ++i)
        text += FromQt(item(i)->text()) + "\r\n";
    return text;
}

void CMsgListBox::keyPressEvent(QKeyEvent* event) {
    // The base class handles the key first, so a selection it changes is already in place when
    // lineChosen is emitted.
    QListWidget::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        emit lineChosen();
}

void CMsgListBox::contextMenuEvent(QContextMenuEvent* event) {
    emit contextMenuAsked(event->globalPos());
}

// --- CPrjOutputView

CPrjOutputView::CPrjOutputView(CPrjDoc* project, QWidget* parent)
    : CQtView(parent), m_pProject(project), m_list(new CMsgListBox(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    setWindowTitle(QString::fromLatin1(kTitle));
    setFocusProxy(m_list);
    // Merely selecting a line passes FALSE to GoToMessage, while a double click, Enter or Space
    // passes TRUE. With nothing selected the index is -1 and the project is not called.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        if (const int index = SelectedMessage(); index >= 0 && m_pProject != nullptr)
            m_pProject->GoToMessage(index, FALSE);
    });
    auto show = [this] {
        if (const int index = SelectedMessage(); index >= 0 && m_pProject != nullptr)
            m_pProject->GoToMessage(index, TRUE);
    };
    connect(m_list, &QListWidget::itemDoubleClicked, this, show);
    connect(m_list, &CMsgListBox::lineChosen, this, show);
    connect(m_list, &CMsgListBox::contextMenuAsked, this, [this](const QPoint& at) { OnContextMenu(at); });
    OnCommand(ID_COPY_CONTENTS, [this] { OnCopyContents(); });
    OnCommand(ID_SAVE_CONTENTS, [this] { OnSaveContents(); });
}

BOOL CPrjOutputView::OnCmdMsg(UINT id, CCmdUI* pUI) {
    if (CQtView::OnCmdMsg(id, pUI))
        return TRUE;
    // The window has no document of its own: the project answers its commands.
    return m_pProject != nullptr ? m_pProject->OnCmdMsg(id, pUI) : FALSE;
}

void CPrjOutputView::ClearList() {
    m_list->clear();
}

// Gathers the lines in a list model first, at the project's warning level, then copies them into
// the widget. Without a project the list ends up empty.
void CPrjOutputView::Fill() {
    CListModel lines;
    if (m_pProject != nullptr)
        m_pProject->GetMessages()->FillListBox(&lines, m_pProject->GetWarningLevel());
    // Clearing the rows can change the selection, which would otherwise call GoToMessage in the
    // middle of the refill.
    const QSignalBlocker blocker(m_list);
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    for (int i = 0; i < lines.GetCount(); ++i) {
        auto* item = new QListWidgetItem(ToQt(lines.GetText(i)));
        // The message index travels with the row, because the row number need not be the same.
        item->setData(Qt::UserRole, static_cast<qulonglong>(lines.GetItemData(i)));
        m_list->addItem(item);
    }
    m_list->setUpdatesEnabled(true);
}

// Finds the row by its message index and leaves the selection alone when that message is not
// listed. Signals are blocked so that the project is not sent to the message again.
void CPrjOutputView::SelectMessage(int index) {
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->data(Qt::UserRole).toInt() == index) {
            const QSignalBlocker blocker(m_list);
            m_list->setCurrentRow(i);
            return;
        }
}

int CPrjOutputView::SelectedMessage() const {
    const auto selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : selected.front()->data(Qt::UserRole).toInt();
}

void CPrjOutputView::OnCopyContents() {
    QApplication::clipboard()->setText(ToQt(m_list->ContentsText()));
}

// Returns FALSE both when the user cancels and when the write fails, but shows a message only for
// the failure.
BOOL CPrjOutputView::OnSaveContents() {
    FileDialogRequest request;
    request.save = true;
    request.filter = "Text files (*.txt)|*.txt|All files (*.*)|*.*|";
    request.defaultExtension = "txt";
    std::string path;
    if (!Ui().AskFileName(request, path))
        return FALSE;
    if (!WriteTextFile(path, m_list->ContentsText())) {
        Ui().MessageBox("Cannot write to specified file", MB_OK | MB_ICONERROR);
        return FALSE;
    }
    return TRUE;
}

void CPrjOutputView::OnContextMenu(const QPoint& globalPos) {
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("Copy contents"));
    copy->setStatusTip(QStringLiteral("Copy contents of the list to the clipboard"));
    QAction* save = menu.addAction(QStringLiteral("Save contents"));
    save->setStatusTip(QStringLiteral("Save contents to the text file"));
    connect(copy, &QAction::triggered, this, [this] { OnCopyContents(); });
    connect(save, &QAction::triggered, this, [this] { OnSaveContents(); });
    // exec returns once the menu is closed, so the menu can live on the stack and the chosen
    // action still runs.
    menu.exec(globalPos);
}

// --- CProjectWindows

CProjectWindows::~CProjectWindows() {
    // Another object may have been registered since, and its registration must stay.
    if (ProjectWindows() == this)
        SetProjectWindows(nullptr);
}

CPrjOutputView* CProjectWindows::MessageView() const {
    // Null when there is no window or its active view is of another type, so callers can use this
    // as a test for an open message window.
    return m_frame.isNull() ? nullptr : dynamic_cast<CPrjOutputView*>(m_frame->GetActiveView());
}

void CProjectWindows::ShowMessages(CPrjDoc& project) {
    // A view keeps the project it was made with, so a window of another project cannot be reused.
    // Closing it clears m_frame, and the next block then builds a new one.
    if (MessageView() != nullptr && MessageView()->Project() != &project)
        CloseMessageWindow();
    if (m_frame.isNull()) {
        auto* view = new CPrjOutputView(&project);
        m_frame = new CMdiChildWnd(nullptr, view);
        m_frame->setWindowTitle(QString::fromLatin1(kTitle));
        m_frame->resize(640, 220);
        if (m_area != nullptr)
            m_area->addSubWindow(m_frame);
    }
    // Runs for a window that was already open too, so that it shows the project's current
    // messages.
    MessageView()->Fill();
    m_frame->show();
    m_frame->ActivateFrame();
}

void CProjectWindows::SelectMessage(int index) {
    if (CPrjOutputView* view = MessageView())
        view->SelectMessage(index);
}

BOOL CProjectWindows::ShowMessageSource(CPrjDoc& project, const CPrjMessage& message) {
    // The first project view found answers, and its result is returned. Without one, the message
    // text goes to the status line instead.
    for (CView* view : project.GetViews())
        if (auto* prjView = dynamic_cast<CPrjView*>(view))
            return prjView->ShowMessageSource(message);
    SetStatusString(message.m_strText);
    return FALSE;
}

void CProjectWindows::RefillMessages(CPrjDoc& project) {
    // A window that shows another project is left as it is.
    if (CPrjOutputView* view = MessageView(); view != nullptr && view->Project() == &project)
        view->Fill();
}

BOOL CProjectWindows::EditProjectOptions(CPrjDoc& project) {
    QWidget* parent = m_area != nullptr ? m_area->window() : nullptr;
    // An installed runner takes the place of exec, so the dialog can be answered without a user.
    if (m_runOptions)
        return RunProjectOptions(project, parent, m_runOptions);
    return RunProjectOptions(project, parent, [](CProjOptions& dialog) { return dialog.exec(); });
}

BOOL CProjectWindows::EditProjectFiles(CPrjDoc& project) {
    QWidget* parent = m_area != nullptr ? m_area->window() : nullptr;
    if (m_runEditProject)
        return RunEditProject(project, parent, m_bShowPrefix, m_runEditProject);
    // m_bShowPrefix is passed by reference and keeps the dialog's choice for the next opening.
    return RunEditProject(project, parent, m_bShowPrefix, [](CEditProject& dialog) { return dialog.exec(); });
}

void CProjectWindows::CloseMessageWindow() {
    if (!m_frame.isNull())
        m_frame->DestroyWindow();
    // Cleared explicitly, so that the next ShowMessages creates a window without depending on when
    // the old frame is deleted.
    m_frame.clear();
}

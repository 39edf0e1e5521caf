/*
 * Shows the document's string entries as table rows and edits them in place with two line editors,
 * one for each column, laid over the clicked cell. Table row n stands for m_entries[n], so the
 * commands that insert, delete or move change the document and the table at the same index.
 * m_editRow and m_editColumn say which cell is open, and a negative row means that none is. Keys,
 * clicks and focus changes meet in eventFilter, which commits, cancels or opens the editor. A text
 * goes to the document and its cell through CommitEditor, and while an editor is open the row
 * commands do nothing.
 */
#include "editors/ResStringView.h"

#include "documents/ResStringDoc.h"
#include "editors/EditorStrings.h"
#include "model/support/StringTable.h"
#include "model/support/TextHelpers.h"
#include "platform/core/UiServices.h"
#include "platform/qt/CodePageInput.h"
#include "platform/qt/SelectedEdit.h"
#include "platform/qt/TextCodec.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableWidget>
#include <QVBoxLayout>

// The editors are children of the list's viewport and stay hidden until OpenEditor places one over
// a cell.
CResStringView::CResStringView(QWidget* parent) : CFormView(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new QTableWidget(0, 2, this);
    m_list->setHorizontalHeaderLabels({QStringLiteral("Id"), QStringLiteral("String")});
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows get one height from the font: a font 16 pixels high gives rows of 22.
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt's own cell editing stays off, since OpenEditor puts this view's editors over the cells
    // instead.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    // Sorting would break the match between a table row and the entry's index in m_entries.
    m_list->setSortingEnabled(false);
    // Tab belongs to the editor; a hidden editor must not move the current cell either.
    m_list->setTabKeyNavigation(false);
    m_list->setWordWrap(false);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->horizontalHeader()->setSectionsClickable(false);
    m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(m_list);
    // Keys, focus and resizing are watched on the list, but mouse presses arrive at its viewport,
    // so both need the filter.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);

    // "Id" takes what the file's names may hold; "String" any text, pasted characters that the
    // file's character set lacks becoming "?".
    m_idEditor = new CSelectedEdit(SEL_DIGITS | SEL_LETTERS | SEL_OTHER | SEL_BLANK | SEL_OPERATORS,
                                   m_list->viewport());
    m_textEditor = new QLineEdit(m_list->viewport());
    m_codePage = new CCodePageInput(this, [] { Ui().SetStatusText(GetString(IDS_RES_CODE_PAGE)); });
    m_codePage->Watch(m_textEditor);
    for (QLineEdit* editor : {static_cast<QLineEdit*>(m_idEditor), m_textEditor}) {
        editor->setObjectName(QStringLiteral("editor"));
        editor->hide();
        editor->setFont(m_list->font());
        editor->setTextMargins(0, 0, 0, 0);
        editor->installEventFilter(this);
    }

    OnCommand(ID_RES_ADD, [this] { OnInsertString(true); });
    OnCommand(ID_RES_INSERT, [this] { OnInsertString(false); });
    OnCommand(ID_RES_DELETE, [this] { OnDeleteString(); });
    OnCommand(ID_RES_MOVE_UP, [this] { OnMoveString(true); });
    OnCommand(ID_RES_MOVE_DOWN, [this] { OnMoveString(false); });
    auto editorHidden = [this](CCmdUI& ui) { ui.Enable(!IsEditorOpen()); };
    OnUpdateCommand(ID_RES_ADD, editorHidden);
    OnUpdateCommand(ID_RES_INSERT, editorHidden);
    OnUpdateCommand(ID_RES_DELETE, [this](CCmdUI& ui) { ui.Enable(!IsEditorOpen() && SelectedRow() >= 0); });
    OnUpdateCommand(ID_RES_MOVE_UP, [this](CCmdUI& ui) { ui.Enable(!IsEditorOpen() && SelectedRow() > 0); });
    // The last row cannot go down: of three rows, only rows 0 and 1 enable the command.
    OnUpdateCommand(ID_RES_MOVE_DOWN, [this](CCmdUI& ui) {
        const int row = SelectedRow();
        ui.Enable(!IsEditorOpen() && row >= 0 && row + 1 < m_list->rowCount());
    });
    // These keys act on rows while the list has the focus; in an open editor eventFilter returns
    // before the accelerators are looked at, so there they edit text.
    SetAccelerators({{Qt::Key_Insert, Qt::NoModifier, ID_RES_INSERT}, {Qt::Key_Delete, Qt::NoModifier, ID_RES_DELETE}});
    WatchKeys(m_list);
    setFocusProxy(m_list);
}

// Null without a document or with one of another class. The commands test for it, while FillRow
// relies on its callers having done so.
CResStringDoc* CResStringView::GetResStringDoc() const {
    return dynamic_cast<CResStringDoc*>(GetDocument());
}

int CResStringView::GetViewKind() const {
    return KIND_STRING_RESOURCES;
}

// The row count is set before the rows are filled, because the table takes items only for rows it
// has. Without a document there are no rows, and SelectRow(0) then just clears the selection.
void CResStringView::OnInitialUpdate() {
    CFormView::OnInitialUpdate();
    SetColumnWidths();
    CResStringDoc* doc = GetResStringDoc();
    const int rows = doc != nullptr ? int(doc->m_entries.size()) : 0;
    m_list->setRowCount(rows);
    for (int row = 0; row < rows; ++row)
        FillRow(row);
    SelectRow(0);
}

// Also serves to refresh a row: setItem takes ownership of the new item and deletes the one it
// replaces.
void CResStringView::FillRow(int row) {
    const CResString& entry = GetResStringDoc()->m_entries[std::size_t(row)];
    m_list->setItem(row, 0, new QTableWidgetItem(ToQt(entry.m_strName)));
    m_list->setItem(row, 1, new QTableWidgetItem(ToQt(entry.m_strText)));
}

void CResStringView::SetColumnWidths() {
    // The list's own width: its viewport follows only after the list's resize.
    const int width = m_list->contentsRect().width();
    // Only "Id" needs a width, since the last column stretches over the rest. A list 450 pixels
    // wide gives it 150; one 900 wide stops at 180.
    m_list->setColumnWidth(0, std::min(width / 3, kMaxIdWidth));
}

// Goes by the selection and not by the current cell, which can outlive a cleared selection. Whole
// rows are selected one at a time, so the first item's row is the answer.
int CResStringView::SelectedRow() const {
    const QList<QTableWidgetItem*> items = m_list->selectedItems();
    return items.isEmpty() ? -1 : items.front()->row();
}

// An index outside the table clears the selection, which lets callers pass -1 for an empty list.
void CResStringView::SelectRow(int row) {
    if (row < 0 || row >= m_list->rowCount()) {
        m_list->clearSelection();
        return;
    }
    m_list->setCurrentCell(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_list->scrollToItem(m_list->item(row, 0));
}

void CResStringView::MarkModified() {
    if (CDocument* doc = GetDocument())
        doc->SetModifiedFlag(TRUE);
}

bool CResStringView::IsEditorOpen() const {
    return Editor() != nullptr;
}

// The single test of whether an editor is open is m_editRow; whether the widget is visible is not
// asked. Code that closes an editor must therefore fetch this pointer before it resets the row.
QLineEdit* CResStringView::Editor() const {
    if (m_editRow < 0)
        return nullptr;
    return m_editColumn == 0 ? static_cast<QLineEdit*>(m_idEditor) : m_textEditor;
}

void CResStringView::OnInsertString(bool append) {
    CResStringDoc* doc = GetResStringDoc();
    if (doc == nullptr || IsEditorOpen())
        return;
    const int selected = SelectedRow();
    // Without a selection, inserting works like adding: the new row goes to the end.
    const int row = append || selected < 0 ? m_list->rowCount() : selected;
    doc->InsertString(std::size_t(row), doc->NewString());
    m_list->insertRow(row);
    FillRow(row);
    SelectRow(row);
    MarkModified();
}

void CResStringView::OnDeleteString() {
    CResStringDoc* doc = GetResStringDoc();
    const int row = SelectedRow();
    if (doc == nullptr || row < 0 || IsEditorOpen())
        return;
    doc->RemoveString(std::size_t(row));
    m_list->removeRow(row);
    // The row that moved up into the gap is selected, or the new last one: deleting row 4 of five
    // selects row 3. Deleting the sole row gives -1, which clears the selection.
    SelectRow(std::min(row, m_list->rowCount() - 1));
    MarkModified();
}

// Moves the entry by one place, so just two rows change their contents and need refilling.
void CResStringView::OnMoveString(bool up) {
    CResStringDoc* doc = GetResStringDoc();
    const int row = SelectedRow();
    if (doc == nullptr || row < 0 || IsEditorOpen())
        return;
    const int to = up ? row - 1 : row + 1;
    if (to < 0 || to >= m_list->rowCount())
        return;
    // The entry moves; the lines the file holds between entries stay where they are.
    CResString entry = doc->m_entries[std::size_t(row)];
    // The target index holds after the removal too: moving B down in A, B, C has a target of 2;
    // removal leaves A, C, and inserting at 2 gives A, C, B.
    doc->RemoveString(std::size_t(row));
    entry.m_otherLinesBefore.clear();
    doc->InsertString(std::size_t(to), entry);
    FillRow(row);
    FillRow(to);
    SelectRow(to);
    MarkModified();
}

void CResStringView::OpenEditor(int row, int column, const QPoint* at) {
    if (row < 0 || row >= m_list->rowCount())
        return;
    // An editor still shown (Tab from the other cell) goes first; its text was committed.
    m_idEditor->hide();
    // Hiding comes before m_editRow is set, because an editor losing the focus on the way may run
    // the commit in eventFilter, which resets m_editRow to -1.
    m_textEditor->hide();
    m_editRow = row;
    m_editColumn = column == 0 ? 0 : 1;
    QLineEdit* editor = Editor();
    // The rectangle is in viewport coordinates, which suit the editors as children of the
    // viewport.
    QRect cell = m_list->visualRect(m_list->model()->index(row, m_editColumn));
    if (m_editColumn == 0)
        cell.translate(-1, 0);
    editor->setFont(m_list->font());
    editor->setText(m_list->item(row, m_editColumn)->text());
    editor->setGeometry(cell.adjusted(0, 0, 1, 1));
    editor->show();
    editor->setFocus();
    // The point is mapped into the editor, so this must follow setGeometry and setText: the caret
    // position depends on both.
    if (at != nullptr)
        editor->setCursorPosition(editor->cursorPositionAt(editor->mapFrom(m_list->viewport(), *at)));
    else
        editor->setCursorPosition(0);
}

// The old text is put back before hiding, so a later look at the editor finds nothing to commit.
void CResStringView::CancelEditor() {
    QLineEdit* editor = Editor();
    if (editor == nullptr)
        return;
    editor->setText(m_list->item(m_editRow, m_editColumn)->text());
    HideEditor();
}

void CResStringView::HideEditor() {
    QLineEdit* editor = Editor();
    if (editor == nullptr)
        return;
    // The editor is being left: the list's focus must not give it back.
    m_editRow = -1;
    // With m_editRow already -1, the focus leaving the editor does not commit its text either,
    // which is what makes Escape discard it.
    m_list->setFocus();
    editor->hide();
}

// TRUE means that the editor may be left, and so also covers the cases with nothing to do: no open
// editor, unchanged text, or a call made while the message below is showing. It does not close the
// editor; the caller does.
BOOL CResStringView::CommitEditor() {
    QLineEdit* editor = Editor();
    CResStringDoc* doc = GetResStringDoc();
    if (editor == nullptr || doc == nullptr || m_committing)
        return TRUE;
    const std::string text = TrimBlanks(FromQt(editor->text()));
    const std::string old = FromQt(m_list->item(m_editRow, m_editColumn)->text());
    if (text != old) {
        CResString& entry = doc->m_entries[std::size_t(m_editRow)];
        const bool isName = m_editColumn == 0;
        // A line the file's reader would not take back as this entry is refused with a message; a
        // name in use (whatever the case, in either column) silently.
        if (!CResStringDoc::ReadsBack(isName ? text : entry.m_strName, isName ? entry.m_strText : text)) {
            // The message box takes the focus from the editor; the flag keeps that FocusOut from
            // starting a second commit and a second message.
            m_committing = true;
            Ui().MessageBox(GetString(isName ? IDS_RES_BAD_NAME : IDS_RES_EMPTY_TEXT), MB_OK | MB_ICONWARNING);
            m_committing = false;
            editor->setFocus();
            return FALSE;
        }
        if (doc->NameExists(text))
            return FALSE;
        (isName ? entry.m_strName : entry.m_strText) = text;
        // The cell gets the trimmed text, which the next commit compares against.
        m_list->item(m_editRow, m_editColumn)->setText(ToQt(text));
        MarkModified();
    }
    return TRUE;
}

// The editor is fetched once at the top, since handlers below still need the pointer after
// m_editRow is reset.
bool CResStringView::eventFilter(QObject* watched, QEvent* event) {
    QLineEdit* editor = Editor();
    const bool onEditor = watched == m_idEditor || watched == m_textEditor;
    if (onEditor && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (CommitEditor())
                HideEditor();
            return true;
        case Qt::Key_Escape:
            CancelEditor();
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // With two columns, Tab and Backtab both go to the other cell of the same row. A
            // commit leaves m_editRow set, so the row can still be read here.
            if (CommitEditor()) {
                const int row = m_editRow;
                OpenEditor(row, 1 - m_editColumn);
            }
            return true;
        default:
            break;
        }
    }
    if (onEditor && event->type() == QEvent::ShortcutOverride) {
        // The editor's own keys come before the window's accelerators.
        event->accept();
        return false;
    }
    if (onEditor && event->type() == QEvent::KeyPress)
        return false; // Delete and Insert edit the text here
    if (onEditor && event->type() == QEvent::FocusOut && watched == editor && !m_committing) {
        // Leaving the editor commits it; a refused text keeps it open with the focus.
        if (CommitEditor()) {
            // Unlike HideEditor, this does not focus the list: the focus is already on its way to
            // another control.
            m_editRow = -1;
            editor->hide();
        } else {
            editor->setFocus();
        }
        return false;
    }
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        const int row = m_list->rowAt(at.y());
        // A press on the selected row opens an editor; on another row it goes on to the list,
        // which selects that row. When an open editor's text is refused, the press is swallowed so
        // that the selection stays.
        if (mouse->button() == Qt::LeftButton && row >= 0 && row == SelectedRow()) {
            if (IsEditorOpen() && !CommitEditor())
                return true;
            const int column = at.x() < m_list->columnWidth(0) ? 0 : 1;
            OpenEditor(row, column, &at);
            return true;
        }
        if (IsEditorOpen() && !CommitEditor())
            return true;
    }
    if (watched == m_list && event->type() == QEvent::FocusIn && editor != nullptr && !m_committing &&
        !m_refocusing) {
        // The window comes back to an open editor.
        m_refocusing = true;
        editor->setFocus();
        m_refocusing = false;
        return false;
    }
    if (watched == m_list && event->type() == QEvent::Resize)
        SetColumnWidths();
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && SelectedRow() >= 0) {
            const QRect cell = m_list->visualRect(m_list->model()->index(SelectedRow(), 0));
            // A point just inside the cell's corner puts the caret at the start: a cell at (0, 44)
            // gives (1, 47).
            const QPoint at = cell.topLeft() + QPoint(1, 3);
            OpenEditor(SelectedRow(), 0, &at);
            return true;
        }
    }
    return CFormView::eventFilter(watched, event);
}

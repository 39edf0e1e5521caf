// The table view's commands on rows and states, the debug form and the expansion of conditions.

#include "documents/FsmDoc.h"
#include "machineview/EditField.h"
#include "machineview/MachineViewHost.h"
#include "machineview/TableStrings.h"
#include "model/support/StringTable.h"
#include "model/table/Field.h"
#include "model/table/Input.h"
#include "model/table/Table.h"
#include "model/table/Trans.h"
#include "model/tokens/TokenList.h"
#include "platform/core/UiServices.h"
#include "platform/qt/TextCodec.h"
#include "tableeditor/FsmTableView.h"

#include <QApplication>
#include <QClipboard>

// The row handlers use m_table without testing it, so this enabling test is also their
// precondition. It fails in the debug form, where m_viewMode is not 0.
bool CFsmTableView::CanEditRows() const {
    return m_table != nullptr && m_viewMode == 0 && m_table->IsCursorOnInputOrTransRow();
}

void CFsmTableView::RegisterCommands() {
    auto never = [](CCmdUI& ui) { ui.Enable(FALSE); };
    OnCommand(ID_ROW_INSERT, [this] { InsertRow(false); });
    OnUpdateCommand(ID_ROW_INSERT, [this](CCmdUI& ui) { ui.Enable(CanEditRows()); });
    OnCommand(ID_ROW_APPEND, [this] { InsertRow(true); });
    OnUpdateCommand(ID_ROW_APPEND, [this](CCmdUI& ui) { ui.Enable(CanEditRows()); });
    OnCommand(ID_ROW_DELETE, [this] { DeleteRow(); });
    OnUpdateCommand(ID_ROW_DELETE, [this](CCmdUI& ui) {
        // An input row can go at any time, but a transition row only while the table counts at
        // least one; with a count of 0 the command stays disabled.
        ui.Enable(CanEditRows() &&
                  (m_table->GetCursorRowKind() == CTable::ROW_INPUT || m_table->GetTransRowCount() > 0));
    });
    OnCommand(ID_ROW_MOVE_UP, [this] { MoveRow(true); });
    OnUpdateCommand(ID_ROW_MOVE_UP, [this](CCmdUI& ui) {
        ui.Enable(m_table != nullptr && m_viewMode == 0 && m_table->CanMoveCursorRowUp());
    });
    OnCommand(ID_ROW_MOVE_DOWN, [this] { MoveRow(false); });
    OnUpdateCommand(ID_ROW_MOVE_DOWN, [this](CCmdUI& ui) {
        ui.Enable(m_table != nullptr && m_viewMode == 0 && m_table->CanMoveCursorRowDown());
    });
    // States are inserted and deleted in the diagram.
    for (UINT id : {ID_STATE_INSERT, ID_STATE_APPEND, ID_STATE_DELETE, ID_STATE_CUT, ID_STATE_PASTE})
        OnUpdateCommand(id, never);
    OnCommand(ID_STATE_COPY, [this] {
        // Committing first puts the text still in the editor into the copy. A failed commit leaves
        // the earlier buffer as it was.
        if (!CommitEdit(FALSE))
            return;
        auto copy = std::make_unique<CTable>(m_table->GetOwner());
        *copy = *m_table;
        m_stateBuffer = std::move(copy);
    });
    OnUpdateCommand(ID_STATE_COPY, [this](CCmdUI& ui) {
        ui.Enable(m_table != nullptr && m_viewMode == 0 && m_table->GetStateKind() != CTable::STATE_ALWAYS);
    });
    OnCommand(ID_STATE_CLEAR_BUFFER, [this] { m_stateBuffer.reset(); });
    OnUpdateCommand(ID_STATE_CLEAR_BUFFER, [this](CCmdUI& ui) { ui.Enable(m_stateBuffer != nullptr); });
    OnCommand(ID_DEBUG_VIEW, [this] { ToggleDebugView(); });
    OnUpdateCommand(ID_DEBUG_VIEW, [this](CCmdUI& ui) {
        ui.Enable(TRUE);
        ui.SetCheck(m_viewMode != 0 ? 1 : 0);
    });
    OnCommand(ID_EXPAND_EXPRESSIONS, [this] { ExpandExpressions(); });
    // The "Name lists" panel on the page of the cursor field's dictionary, or on a chosen page.
    OnCommand(ID_VALID_NAME, [this] {
        const WORD kind = GetFieldDictKind(GetCursorKind());
        // Kinds 0 to 2 are the input, output and state pages, as in namePages below; a higher kind
        // has no page. The host is tested before CommitEdit, so without a host the edit stays
        // open.
        if (IMachineViewHost* host = MachineViewHost(); host != nullptr && kind <= 2 && CommitEdit(FALSE))
            host->ShowNameListPanel(kind);
    });
    OnUpdateCommand(ID_VALID_NAME, [this](CCmdUI& ui) { ui.Enable(GetFieldDictKind(GetCursorKind()) <= 2); });
    const std::pair<UINT, WORD> namePages[] = {
        {ID_NAME_LIST_INPUT, 0}, {ID_NAME_LIST_OUTPUT, 1}, {ID_NAME_LIST_STATE, 2}};
    // The page is captured by value because namePages is gone once this function returns. Unlike
    // ID_VALID_NAME, these commands commit nothing and ignore the cursor field.
    for (const auto& [id, page] : namePages)
        OnCommand(id, [page] {
            if (IMachineViewHost* host = MachineViewHost())
                host->ShowNameListPanel(page);
        });
    OnCommand(ID_INSERT_IGNORE, [] {});
    OnCommand(ID_EDIT_COPY, [this] { m_edit->Copy(); });
    OnUpdateCommand(ID_EDIT_COPY, [this](CCmdUI& ui) {
        ui.Enable(m_viewMode == 0 && m_edit->GetSelEnd() > m_edit->GetSelStart());
    });
    OnCommand(ID_EDIT_CUT, [this] { m_edit->Cut(); });
    OnUpdateCommand(ID_EDIT_CUT, [this](CCmdUI& ui) {
        ui.Enable(m_viewMode == 0 && m_edit->GetSelEnd() > m_edit->GetSelStart());
    });
    OnCommand(ID_EDIT_PASTE, [this] {
        const std::string text = FromQt(QApplication::clipboard()->text());
        if (text.empty() || m_table == nullptr)
            return;
        // The growth step learns first how many lines the paste adds.
        const int n = m_edit->LineCountOf(WithCellLineBreaks(text));
        // The first pasted line joins the line at the caret, so only the rest add height: three
        // lines pass 2, a single line passes 0. OnEditUpdate has to run between setting the count
        // and Paste, or the field would grow too late.
        if (n >= 1) {
            SetPendingPasteLines(n - 1);
            OnEditUpdate();
        }
        m_edit->Paste();
    });
    OnUpdateCommand(ID_EDIT_PASTE, [this](CCmdUI& ui) {
        ui.Enable(m_viewMode == 0 && !QApplication::clipboard()->text().isEmpty());
    });
}

// The new row's class follows the table first and the cursor row second: the "Always" table takes
// CAlwaysInput whatever the cursor is on, other tables take CInput or CTrans to match the cursor
// row. The edit is committed before the cursor row is read.
void CFsmTableView::InsertRow(bool append) {
    if (!CommitEdit(FALSE))
        return;
    CFsmDoc* doc = GetFsmDoc();
    IMachineContext* machine = m_table->GetOwner();
    const bool input = m_table->GetCursorRowKind() == CTable::ROW_INPUT;
    CTableItem* at = m_table->GetCursorRow();
    int result = -1;
    if (m_table->GetStateKind() == CTable::STATE_ALWAYS) {
        auto row = std::make_unique<CAlwaysInput>(machine);
        result = append ? m_table->AppendInputRow(std::move(row), at)
                        : m_table->InsertInputRow(std::move(row), at);
    } else if (input) {
        auto row = std::make_unique<CInput>(machine);
        result = append ? m_table->AppendInputRow(std::move(row), at)
                        : m_table->InsertInputRow(std::move(row), at);
    } else {
        auto row = std::make_unique<CTrans>(machine);
        result = append ? m_table->AppendTransRow(std::move(row), at)
                        : m_table->InsertTransRow(std::move(row), at);
    }
    // Any result but 0 means no row was added, so the line count, cursor and modified flag stay as
    // they were.
    if (result != 0)
        return;
    // The count is raised by the new row's two lines, 10 becoming 12, without a full Rebuild;
    // UpdateScrollBars below then works from the new total.
    m_totalLines += 2;
    if (append) {
        MoveCursor(MOVE_DOWN, FALSE);
    } else {
        // Inserting pushes the old row down by one. With the cursor at index 3, the new row takes
        // 3 and the old one 4; the offset puts the cursor back on the old row at 4, and moving up
        // lands on the new row at 3.
        m_table->OffsetCursorRowIndex(1);
        MoveCursor(MOVE_UP, FALSE);
    }
    if (doc != nullptr)
        doc->SetModifiedFlag();
    UpdateScrollBars();
    update();
}

void CFsmTableView::DeleteRow() {
    if (Ui().MessageBox(GetString(IDS_ARE_YOU_SURE), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    // Row, kind and last-row state are read before the cursor moves, since afterwards the table
    // would answer for the neighbouring row.
    CTableItem* row = m_table->GetCursorRow();
    const CTable::RowKind kind = m_table->GetCursorRowKind();
    const bool last = m_table->IsCursorOnLastRow() != FALSE;
    // The result is not tested, so text that fails to commit does not stop the deletion.
    CommitEdit(TRUE);
    // The cursor has to leave the row before it is deleted. It goes down to the next row, or up
    // when there is none below.
    if (last)
        MoveCursor(MOVE_UP, TRUE);
    else
        MoveCursor(MOVE_DOWN, TRUE);
    if (kind == CTable::ROW_INPUT)
        m_table->DeleteInputRow(row);
    else
        m_table->DeleteTransRow(row);
    Rebuild(FALSE); // recounts the lines and re-places the editor
    if (CFsmDoc* doc = GetFsmDoc()) {
        doc->SetModifiedFlag();
        doc->UpdateStateGraphics(m_table);
        // This view is passed as the sender because Rebuild has already brought it up to date.
        doc->UpdateAllViews(this, HINT_FSM_ROWS_CHANGED);
    }
    update();
}

void CFsmTableView::MoveRow(bool up) {
    if (!CommitEdit(FALSE))
        return;
    // A move the table turns down ends here, leaving the document unmodified.
    if (!(up ? m_table->MoveCursorRowUp() : m_table->MoveCursorRowDown()))
        return;
    m_layoutChanged = true;
    Rebuild(FALSE);
    // The moved row can end up outside the window, so scrolling follows once Rebuild has laid out
    // the new order.
    EnsureCursorVisible();
    if (CFsmDoc* doc = GetFsmDoc())
        doc->SetModifiedFlag();
    update();
}

// Switches between the table form, mode 0, and the debug text. The edit is committed first because
// the editor becomes read-only in the debug form, and the row commands go disabled with it through
// their m_viewMode tests.
void CFsmTableView::ToggleDebugView() {
    if (!CommitEdit(FALSE))
        return;
    m_viewMode = m_viewMode == 0 ? int(DRAW_DEBUG_TEXT) : 0;
    m_edit->SetReadOnly(m_viewMode != 0);
    Rebuild(TRUE);
}

void CFsmTableView::ExpandExpressions() {
    if (!CommitEdit(FALSE))
        return;
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return;
    WORD table = 0;
    WORD list = 0;
    // Expansion needs the whole document to pass the grammar check. A nonzero code is shown at the
    // table and list the check filled in, and nothing is expanded.
    if (const WORD code = doc->CheckGrammar(&table, &list)) {
        ShowErrorAt(table, list, 0, code);
        return;
    }
    doc->ExpandExpressions();
    doc->SetModifiedFlag();
    // No sender is named, so this view is updated too: the expansion runs on the document and can
    // change the table shown here.
    doc->UpdateAllViews(nullptr);
}

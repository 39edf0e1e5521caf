// The cursor of a table: on the comment (row number -1) or on one cell of one row.

#include "model/table/Table.h"

// Does nothing while the table has no rows. A where other than the three handled leaves the cursor
// as it was.
void CTable::SetCursor(int where, BOOL select) {
    if (m_rows.empty())
        return;
    switch (where) {
    case CURSOR_KEEP:
        if (IsCursorOnComment())
            m_comment->SetSelected(select);
        else
            m_cursorRow->SetCursor(CURSOR_KEEP, select);
        break;
    case CURSOR_FIRST:
        // On the comment m_cursorRow still points at the first row and only the number -1 tells
        // the two apart, so both are set together.
        m_cursorRow = GetHead();
        m_comment->SetSelected(select);
        m_cursorRowNumber = -1;
        break;
    case CURSOR_LAST:
        m_cursorRow = GetTail();
        m_cursorRow->SetCursor(CURSOR_LAST, select);
        m_cursorRowNumber = static_cast<int>(m_rows.size()) - 1;
        break;
    default:
        break;
    }
}

// index must lie within m_rows; the callers check it, not this method. where is a CURSOR_ constant
// or, from MoveCursorVertical, a plain cell index.
void CTable::PutCursorOnRow(int index, int where) {
    m_cursorRow = m_rows[static_cast<std::size_t>(index)].get();
    m_cursorRow->SetCursor(where, TRUE);
    m_cursorRowNumber = index;
}

void CTable::PutCursorOnComment() {
    m_comment->SetSelected(TRUE);
    m_cursorRow = GetHead();
    m_cursorRowNumber = -1;
}

// The callers have made sure that row 0 exists. Going up, the comment loses its selection, the row
// number stays -1 and FALSE reports that no row was entered.
BOOL CTable::MoveCursorOffComment(int dir) {
    m_comment->SetSelected(FALSE);
    if (dir < 0)
        return FALSE;
    PutCursorOnRow(0, CURSOR_FIRST);
    return TRUE;
}

BOOL CTable::MoveCursorVertical(int dir) {
    if (m_rows.empty())
        return FALSE;
    if (IsCursorOnComment())
        return MoveCursorOffComment(dir);
    // The column the cursor had, kept in the next row as far as its cells allow.
    int column = 0;
    // The row first tries to move among its own cells. If it can't, column holds the cell index it
    // had, which becomes where for the neighbouring row.
    if (m_cursorRow->MoveCursorVertical(dir, &column))
        return TRUE;
    const int index = CursorIndex();
    // Up into the state row lands on the exit action, never on the hidden clear action.
    if (dir < 0 && index > 0 && m_rows[static_cast<std::size_t>(index - 1)]->IsKindOf(RUNTIME_CLASS(CState)))
        column = CURSOR_LAST;
    return MoveCursorToNeighbourRow(dir, column);
}

BOOL CTable::MoveCursorHorizontal(int dir) {
    if (m_rows.empty())
        return FALSE;
    if (IsCursorOnComment())
        return MoveCursorOffComment(dir);
    if (m_cursorRow->MoveCursorHorizontal(dir))
        return TRUE;
    return MoveCursorToNeighbourRow(dir, dir < 0 ? CURSOR_LAST : CURSOR_FIRST);
}

// Up always succeeds, because the comment lies above row 0. Down from index 2 of 3 rows gives 2 +
// 1 >= 3: FALSE, with the cursor unmoved.
BOOL CTable::MoveCursorToNeighbourRow(int dir, int where) {
    const int index = CursorIndex();
    if (dir < 0) {
        if (index == 0)
            PutCursorOnComment();
        else
            PutCursorOnRow(index - 1, where);
        return TRUE;
    }
    if (index + 1 >= static_cast<int>(m_rows.size()))
        return FALSE;
    PutCursorOnRow(index + 1, where);
    return TRUE;
}

int CTable::GetCursorKind() const {
    if (IsCursorOnComment() || m_cursorRow == nullptr)
        return FIELD_COMMENT;
    return m_cursorRow->GetCursorKind();
}

// The comment is tested before the row's class, because m_cursorRow points at a row even then.
// Whatever is neither CState nor CTrans counts as an input row.
CTable::RowKind CTable::GetCursorRowKind() const {
    if (IsCursorOnComment() || m_cursorRow == nullptr)
        return ROW_COMMENT;
    if (m_cursorRow->IsKindOf(RUNTIME_CLASS(CState)))
        return ROW_STATE;
    if (m_cursorRow->IsKindOf(RUNTIME_CLASS(CTrans)))
        return ROW_TRANS;
    return ROW_INPUT;
}

BOOL CTable::IsCursorOnInputOrTransRow() const {
    const RowKind kind = GetCursorRowKind();
    return kind == ROW_INPUT || kind == ROW_TRANS;
}

BOOL CTable::IsCursorOnStateRow() const {
    return GetCursorRowKind() == ROW_STATE;
}

// The row test must come first: it rules out a null m_cursorRow and the equal cell indexes of
// other row classes.
BOOL CTable::IsCursorOnStateName() const {
    return IsCursorOnStateRow() && m_cursorRow->GetCursorCell() == CState::NAME;
}

BOOL CTable::IsCursorInStateField() const {
    return IsCursorOnStateRow() && m_cursorRow->GetCursorCell() == CState::STATE_FIELD;
}

int CTable::GetCursorCellIndex() const {
    if (IsCursorOnComment() || m_cursorRow == nullptr)
        return 0;
    const int kind = m_cursorRow->GetCursorKind();
    if (IsCursorOnStateRow())
        return kind == FIELD_NONE ? 1 : 1 + kind; // name 1, entry 2, clear 3, exit 4
    // Two cells a row, following the state row's 1 to 4: row 1 gives 5 and 6, row 2 gives 7 and 8.
    const int r = CursorIndex();
    const bool second = kind == FIELD_INPUT_ACTION || kind == FIELD_TRANS_CONDITION;
    return 2 * r + 3 + (second ? 1 : 0);
}

// Only the number changes; m_cursorRow keeps its row, so delta must match the rows added or
// removed before it.
void CTable::OffsetCursorRowIndex(int delta) {
    m_cursorRowNumber += delta;
}

void CTable::GetCursorText(std::string& out, UINT flags) const {
    if (m_rows.empty()) {
        out.clear();
        return;
    }
    if (IsCursorOnComment())
        out = m_comment->GetText();
    else
        m_cursorRow->GetCursorText(out, flags);
}

int CTable::SetCursorText(const std::string& text, UINT flags) {
    if (m_rows.empty())
        return 0;
    if (IsCursorOnComment()) {
        // Trying a text must not change the comment either.
        if (!(flags & TEXT_CHECK_ONLY))
            m_comment->SetText(text);
        return 0;
    }
    // An empty state name is turned down with 1 before the row sees it, also when the text is only
    // being checked.
    if (IsCursorOnStateName() && text.empty())
        return 1;
    return m_cursorRow->SetCursorText(text, flags);
}

int CTable::GetCursorFieldHeight() const {
    if (m_rows.empty())
        return 0;
    if (IsCursorOnComment())
        return m_comment->GetTextHeight();
    return m_cursorRow->GetCursorFieldHeight();
}

int CTable::SetCursorFieldHeight(int lines) {
    if (m_rows.empty())
        return 0;
    if (lines <= 0)
        lines = 1;
    if (IsCursorOnComment())
        return m_comment->SetCursorFieldHeight(lines);
    return m_cursorRow->SetCursorFieldHeight(lines);
}

// On a row this points at the height of the whole row, not of the cursor cell, and is valid only
// while that row exists.
int* CTable::GetCursorHeightPtr() {
    if (m_rows.empty())
        return nullptr;
    if (IsCursorOnComment())
        return m_comment->GetTextHeightPtr();
    return m_cursorRow->GetHeightPtr();
}

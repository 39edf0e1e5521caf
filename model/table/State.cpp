/*
 * Runs the state row: a name cell on the left and the state field on the right, with m_cursor
 * telling which of them takes the cursor, rectangle and height calls. Inside the state field a
 * second cursor picks the action, so moving right goes from the name to the entry and then the
 * exit. After either cell changes height, UpdateHeight makes the row as tall as the taller one.
 */
#include "model/table/State.h"

#include "model/support/ArchiveFields.h"

#include <algorithm>

IMPLEMENT_RUNTIME_CLASS(CState, CTableItem)

CState::CState(IMachineContext* machine)
    : m_name(machine, FIELD_STATE_NAME, kStateNameWidth), m_stateField(machine) {
    m_height = 3;
    m_cursor = NAME;
}

CState& CState::operator=(const CState& other) {
    if (this != &other) {
        m_height = other.m_height;
        // The name cell is not copied, so the target state keeps its own name.
        m_stateField = other.m_stateField;
        m_cursor = 0;
    }
    return *this;
}

void CState::Serialize(CArchive& ar) {
    SerializeHeight(ar, m_height);
    m_name.Serialize(ar);
    m_stateField.Serialize(ar);
}

void CState::Draw(CDC* pDC, CPoint& origin, const CSize* cell, UINT flags) {
    const int h = (m_height + 1) * cell->cy;
    CPoint at = origin;
    // The name cell reaches m_span lines below the row, while the state field stops at the row's
    // own height.
    m_name.Draw(pDC, at, cell, m_span * cell->cy + h, flags);
    at.y = origin.y;
    // The extra pixel makes up for the one the state field takes off its exit cell: at 16 pixels
    // per line and height 3, the origin ends exactly 64 pixels lower.
    m_stateField.Draw(pDC, at, cell, h + 1, flags);
    origin = at;
}

CField* CState::GetCurrentField() const {
    if (m_cursor == NAME)
        return &m_name;
    if (m_cursor == STATE_FIELD)
        return &m_stateField.Current();
    return nullptr;
}

void CState::GetCursorRect(CPoint& origin, const CSize* cell, CRect* out) {
    const int y0 = origin.y;
    if (m_cursor == STATE_FIELD) {
        origin.x += (m_name.GetWidth() + 1) * cell->cx;
        m_stateField.GetTextRect(origin, cell, out);
        // A tall name can make the row higher than its actions need; the exit editor then reaches
        // the row's bottom, measured from y0 because the origin has moved.
        if (m_stateField.GetCurrentIndex() == CStateField::EXIT)
            out->bottom = y0 + (m_height + 1) * cell->cy;
    } else {
        m_name.GetTextRect(origin, cell, out);
        out->bottom += m_span * cell->cy;
    }
}

BOOL CState::MoveCursorVertical(int dir, int* old) {
    if (old != nullptr)
        *old = m_cursor;
    // Here old ends up with the sub-field index, which replaces the value stored above.
    if (m_cursor == STATE_FIELD)
        return m_stateField.MoveCursor(dir, old);
    m_name.SetSelected(FALSE);
    return FALSE;
}

BOOL CState::MoveCursorHorizontal(int dir) {
    if (m_cursor == STATE_FIELD) {
        if (m_stateField.MoveCursorBy(dir))
            return TRUE;
        // Past the exit the cursor leaves the row; before the entry it goes back to the name.
        if (dir > 0)
            return FALSE;
        m_cursor = NAME;
        m_name.SetSelected(TRUE);
        return TRUE;
    }
    m_name.SetSelected(FALSE);
    if (dir < 0)
        return FALSE;
    m_cursor = STATE_FIELD;
    m_stateField.SetCursor(CURSOR_FIRST, TRUE);
    return TRUE;
}

void CState::SetCursor(int where, BOOL select) {
    if (where == CURSOR_KEEP) {
        if (m_cursor == NAME)
            m_name.SetSelected(select);
        else if (m_cursor == STATE_FIELD)
            m_stateField.SetCursor(CURSOR_KEEP, select);
    } else if (where == CURSOR_FIRST) {
        m_cursor = NAME;
        m_name.SetSelected(select);
    } else {
        // Takes CURSOR_LAST or a sub-field index, so 0 means the entry action here and not the
        // name.
        m_cursor = STATE_FIELD;
        m_stateField.SetCursor(where, select);
    }
}

void CState::UpdateHeight() {
    m_height = std::max(m_name.GetHeight(), m_stateField.GetHeight());
}

int CState::SetCursorFieldHeight(int lines) {
    if (m_cursor == NAME)
        m_name.SetHeight(lines);
    else if (m_cursor == STATE_FIELD)
        m_stateField.SetSubFieldHeight(lines);
    UpdateHeight();
    return m_height;
}

int CState::CalcHeight(CDC* pDC, const CSize* cell, UINT flags) {
    m_name.SetHeight(m_name.CalcHeight(pDC, cell, flags));
    m_stateField.CalcSubFieldHeights(pDC, cell, flags);
    UpdateHeight();
    return m_height;
}

int CState::GetCursorKind() const {
    if (m_cursor == NAME)
        return FIELD_STATE_NAME;
    // Needs the entry, clear and exit kinds to be consecutive and in sub-field order.
    if (m_cursor == STATE_FIELD)
        return FIELD_ENTRY_ACTION + m_stateField.GetCurrentIndex();
    return FIELD_NONE;
}

BOOL CState::UsesToken(const CToken& token) const {
    return m_name.UsesToken(token) || m_stateField.UsesToken(token);
}

int CState::GetCursorLineInRow() const {
    return m_cursor == STATE_FIELD ? m_stateField.GetSubFieldLine() : 0;
}

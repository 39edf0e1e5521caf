/*
 * Runs the cursor, height, record and drawing of a three-cell row of which two adjacent cells hold
 * text. The derived row supplies the cells through Cell(), and m_firstTextCell maps text cell 0 or
 * 1 to a cell index. m_cursor holds a cell index too, and CellAt turns one outside the text cells
 * into null, which the cursor methods test for.
 */
#include "model/table/TwoFieldRow.h"

#include "model/support/ArchiveFields.h"
#include "model/tokens/TokenList.h"

#include <algorithm>

IMPLEMENT_RUNTIME_CLASS(CTwoFieldRow, CTableItem)

void CTwoFieldRow::AssignRow(const CTwoFieldRow& other) {
    if (this != &other) {
        m_height = other.m_height;
        TextCell(0) = other.TextCell(0);
        TextCell(1) = other.TextCell(1);
        m_cursor = 0;
    }
}

void CTwoFieldRow::Serialize(CArchive& ar) {
    // Loading and storing share this order, so changing it breaks stored records.
    SerializeHeight(ar, m_height);
    TextCell(0).Serialize(ar);
    TextCell(1).Serialize(ar);
}

void CTwoFieldRow::Draw(CDC* pDC, CPoint& origin, const CSize* cell, UINT flags) {
    // One cell height more than the text lines: m_height 2 and cy 16 give 48.
    const int h = (m_height + 1) * cell->cy;
    for (int index = 0; index < 3; ++index)
        Cell(index).Draw(pDC, origin, cell, h, flags);
    origin.y += h;
}

CField* CTwoFieldRow::CellAt(int index) const {
    const bool text = index == m_firstTextCell || index == m_firstTextCell + 1;
    return text ? &Cell(index) : nullptr;
}

CField* CTwoFieldRow::GetCurrentField() const {
    return CellAt(m_cursor);
}

// A vertical move always leaves the row: the cell is deselected and FALSE returned, while m_cursor
// stays and goes out through old.
BOOL CTwoFieldRow::MoveCursorVertical(int, int* old) {
    if (old != nullptr)
        *old = m_cursor;
    if (CField* field = GetCurrentField())
        field->SetSelected(FALSE);
    return FALSE;
}

BOOL CTwoFieldRow::MoveCursorHorizontal(int dir) {
    if (CField* field = GetCurrentField())
        field->SetSelected(FALSE);
    // Stepping past a text cell leaves m_cursor outside, with nothing selected and FALSE returned.
    m_cursor += dir;
    if (CField* field = GetCurrentField()) {
        field->SetSelected(TRUE);
        return TRUE;
    }
    return FALSE;
}

void CTwoFieldRow::SetCursor(int where, BOOL select) {
    if (where == CURSOR_FIRST)
        where = m_firstTextCell;
    else if (where == CURSOR_LAST)
        where = m_firstTextCell + 1;
    if (where != CURSOR_KEEP) {
        if (where < 0 || where > 2)
            return;
        // With the first text cell at 1, 0 and 1 give 1, and 2 gives 2.
        m_cursor = where <= m_firstTextCell ? m_firstTextCell : m_firstTextCell + 1;
    }
    if (CField* field = GetCurrentField())
        field->SetSelected(select);
}

int CTwoFieldRow::GetCursorKind() const {
    if (m_cursor == m_firstTextCell)
        return m_textKinds[0];
    if (m_cursor == m_firstTextCell + 1)
        return m_textKinds[1];
    return FIELD_NONE;
}

void CTwoFieldRow::UpdateHeight() {
    m_height = std::max(TextCell(0).GetHeight(), TextCell(1).GetHeight());
}

int CTwoFieldRow::SetCursorFieldHeight(int lines) {
    if (CField* field = GetCurrentField())
        field->SetHeight(lines);
    UpdateHeight();
    return m_height;
}

int CTwoFieldRow::CalcHeight(CDC* pDC, const CSize* cell, UINT flags) {
    for (CField* field : {&TextCell(0), &TextCell(1)})
        field->SetHeight(field->CalcHeight(pDC, cell, flags));
    UpdateHeight();
    return m_height;
}

BOOL CTwoFieldRow::UsesToken(const CToken& token) const {
    return TextCell(0).UsesToken(token) || TextCell(1).UsesToken(token);
}

void CTwoFieldRow::Clear() {
    for (CField* field : {&TextCell(0), &TextCell(1)}) {
        field->SetText(std::string(), 0);
        field->SetHeight(1);
    }
    // Both cells are 1 high now, so this equals their maximum.
    m_height = 1;
}

BOOL CTwoFieldRow::HasXmlContent() const {
    for (const CField* field : {&TextCell(0), &TextCell(1)}) {
        const CTokenList* list = field->GetTokenList();
        // Operators or blanks alone do not count as content.
        if (list->HasName() || list->HasRawText())
            return TRUE;
    }
    return FALSE;
}

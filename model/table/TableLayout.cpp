// The line model of a table, its drawing, the rectangle of the cursor cell and the hit test.
//
// Lines: the comment takes lines 0 to C (its text height); each row takes its height + 1 lines, its
// first text line being its row line; one closing line follows the last row.

#include "model/table/Table.h"
#include "platform/gdi/DC.h"

// Columns of the hit regions, in characters from the table's left edge.
namespace {
constexpr int kNameRight = kStateNameWidth + 1;                   // 21
constexpr int kConditionRight = kNameRight + kConditionWidth + 1; // 52
} // namespace

void InflateHitRect(CRect* rect, const CSize* cell) {
    const int m = GetCellMargin(cell);
    rect->left -= m;
    rect->right += m;
}

int CTable::GetRowLine(const CTableItem* position) const {
    int line = (m_comment ? m_comment->GetTextHeight() : 1) + 1;
    for (const auto& row : m_rows) {
        if (row.get() == position)
            return line;
        line += row->GetHeight() + 1;
    }
    return position == nullptr ? line + 1 : -1;
}

int CTable::CalcHeight(CDC* pDC, const CSize* cell, UINT flags) {
    if (m_rows.empty())
        Init(m_owner, nullptr);
    int lines = m_comment->CalcHeight(pDC, cell, flags) + 1;
    for (const auto& row : m_rows)
        lines += row->CalcHeight(pDC, cell, flags) + 1;
    UpdateStateRowSpan();
    return lines + 1;
}

int CTable::GetInputRowsHeight() const {
    int lines = 0;
    for (int i = 0; i < m_inputCount; ++i)
        lines += GetInputRow(i)->GetHeight() + 1;
    return lines;
}

int CTable::UpdateStateRowSpan() {
    const int span = GetInputRowsHeight();
    if (CState* state = GetStateRow())
        state->SetSpan(span);
    return span;
}

int CTable::GetCursorLine() const {
    return IsCursorOnComment() ? 0 : GetRowLine(m_cursorRow);
}

int CTable::GetCursorLineInRow() const {
    if (!IsCursorOnStateRow())
        return 0;
    return static_cast<const CState*>(m_cursorRow)->GetCursorLineInRow();
}

int CTable::GetItemFirstLine(int line) const {
    const int c = m_comment ? m_comment->GetTextHeight() : 1;
    if (line <= c)
        return line;
    int a = c + 1;
    if (const CState* state = GetStateRow()) {
        // The state row counts as its entry part and the rest of the row (the exit part); a break
        // before the state row keeps the line above it, where the row's frame begins.
        const int entry = state->GetStateField().GetEntry().GetHeight();
        a += entry + 1;
        if (a > line)
            return a - entry - 2;
        const int exitFirst = a;
        a = c + 1 + state->GetHeight() + 1;
        if (a > line)
            return exitFirst;
    }
    int last = 0;
    for (std::size_t i = static_cast<std::size_t>(FirstInputIndex()); i < m_rows.size(); ++i) {
        last = m_rows[i]->GetHeight();
        a += last + 1;
        if (a > line)
            return a - last - 1;
    }
    // The closing line stays with the last row.
    a += 1;
    if (a <= line)
        return a;
    return a - 1 - (last + 1);
}

void CTable::Draw(CDC* pDC, CPoint& origin, const CSize* cell, UINT flags) {
    if (m_rows.empty())
        Init(m_owner, nullptr);
    const LONG left = origin.x;
    m_comment->Draw(pDC, origin, cell, flags);
    UpdateStateRowSpan();
    for (const auto& row : m_rows) {
        origin.x = left;
        row->Draw(pDC, origin, cell, flags);
    }
    const LONG y = origin.y;
    pDC->MoveTo(left, y + cell->cy / 5);
    pDC->LineTo(left - 2 + kTableColumns * cell->cx, y + cell->cy / 5);
    origin.y = y + cell->cy + cell->cy / 2;
    origin.x = left;
}

void CTable::GetCursorRect(CRect* out, int line, int column, const CSize* cell) const {
    if (out == nullptr || m_rows.empty())
        return;
    // The table stands 2 pixels in from the window's left edge.
    const LONG x0 = 2 - column * cell->cx;
    if (IsCursorOnComment()) {
        CPoint origin(x0, line * cell->cy);
        m_comment->GetCursorRect(origin, cell, out);
        // Up to the first row's top line, which stays in sight.
        out->bottom = origin.y + m_comment->GetTextHeight() * cell->cy + cell->cy / 2 - 1;
        return;
    }
    // The rows are drawn half a line higher than whole lines below the comment (Draw): the cell
    // starts where its row is drawn, and ends above the next row's top line.
    CPoint origin(x0, (line + GetRowLine(m_cursorRow)) * cell->cy - (cell->cy - cell->cy / 2));
    m_cursorRow->GetCursorRect(origin, cell, out);
    out->bottom -= 1;
}

void CTable::AddRowHitRegions(std::vector<HitRegion>& out, int first, int end, LONG left, LONG& top,
                              const CSize* cell) const {
    const LONG cx = cell->cx;
    for (int i = first; i < end; ++i) {
        const CTableItem* row = m_rows[static_cast<std::size_t>(i)].get();
        const LONG bottom = top + (row->GetHeight() + 1) * cell->cy;
        if (row->IsKindOf(RUNTIME_CLASS(CTrans))) {
            out.push_back({{left, top, left + kNameRight * cx, bottom}, FIELD_NEXT_STATE, i});
            out.push_back({{left + kNameRight * cx, top, left + kConditionRight * cx, bottom},
                           FIELD_TRANS_CONDITION,
                           i});
        } else {
            out.push_back({{left + kNameRight * cx, top, left + kConditionRight * cx, bottom},
                           FIELD_INPUT_CONDITION,
                           i});
            out.push_back({{left + kConditionRight * cx, top, left + kTableColumns * cx, bottom},
                           FIELD_INPUT_ACTION,
                           i});
        }
        top = bottom;
    }
}

void CTable::GetHitRegions(std::vector<HitRegion>& out, int line, int column, const CSize* cell) const {
    const LONG cx = cell->cx;
    const LONG cy = cell->cy;
    const LONG left = column * cx;
    const LONG top = line * cy;
    const int c = m_comment->GetTextHeight();
    const LONG y1 = top + (c + 1) * cy - cy / 2;
    out.push_back({{left, top, left + kTableColumns * cx, y1}, FIELD_COMMENT, -1});

    const CState* state = GetStateRow();
    const LONG stateBottom = y1 + (state->GetHeight() + 1) * cy;
    out.push_back(
        {{left, y1, left + kNameRight * cx, stateBottom + state->GetSpan() * cy}, FIELD_STATE_NAME, 0});
    const LONG entryBottom = y1 + (state->GetStateField().GetEntry().GetHeight() + 1) * cy;
    out.push_back(
        {{left + kConditionRight * cx, y1, left + kTableColumns * cx, entryBottom}, FIELD_ENTRY_ACTION, 0});
    out.push_back({{left + kConditionRight * cx, entryBottom, left + kTableColumns * cx, stateBottom},
                   FIELD_EXIT_ACTION,
                   0});

    // The rows follow the state row's true bottom, also when its name cell is the taller part.
    LONG rowTop = stateBottom;
    AddRowHitRegions(out, FirstInputIndex(), static_cast<int>(m_rows.size()), left, rowTop, cell);
}

const CTable::HitRegion* CTable::FindHitRegion(const CPoint& point, int line, int column, const CSize* cell,
                                               std::vector<HitRegion>& regions) const {
    if (m_rows.empty() || cell == nullptr)
        return nullptr;
    GetHitRegions(regions, line, column, cell);
    for (const HitRegion& region : regions)
        if (region.rect.PtInRect(point))
            return &region;
    return nullptr;
}

int CTable::HitTestField(const CPoint& point, int line, int column, const CSize* cell) const {
    std::vector<HitRegion> regions;
    const HitRegion* hit = FindHitRegion(point, line, column, cell, regions);
    return hit != nullptr ? hit->kind : FIELD_NONE;
}

BOOL CTable::SetCursorAtPoint(const CPoint& point, int line, int column, const CSize* cell) {
    std::vector<HitRegion> regions;
    const HitRegion* hit = FindHitRegion(point, line, column, cell, regions);
    if (hit == nullptr)
        return FALSE;
    if (hit->kind == FIELD_COMMENT) {
        SetCursor(CURSOR_FIRST, TRUE);
        return TRUE;
    }
    CTableItem* row = m_rows[static_cast<std::size_t>(hit->rowIndex)].get();
    switch (hit->kind) {
    case FIELD_STATE_NAME:
        row->SetCursor(CURSOR_FIRST, TRUE);
        break;
    case FIELD_ENTRY_ACTION:
        row->SetCursor(CStateField::ENTRY, TRUE);
        break;
    case FIELD_EXIT_ACTION:
        row->SetCursor(CStateField::EXIT, TRUE);
        break;
    case FIELD_INPUT_CONDITION:
    case FIELD_NEXT_STATE:
        row->SetCursor(CURSOR_FIRST, TRUE);
        break;
    default:
        row->SetCursor(CURSOR_LAST, TRUE);
        break;
    }
    m_cursorRow = row;
    // Row numbers are list positions: 0 the state row, then the input and the transition rows.
    m_cursorRowNumber = hit->rowIndex;
    return TRUE;
}

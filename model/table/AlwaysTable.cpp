/*
 * Implements a table that consists of a comment and input rows, each with a condition and an
 * action. It has no transition rows, so the operations on them do nothing and report 0 or FALSE.
 * Init builds the smallest table, with one row, and Serialize holds to that minimum in both
 * directions. Cells are numbered in pairs by row, condition first.
 */
#include "model/table/AlwaysTable.h"

#include "platform/core/Archive.h"

IMPLEMENT_STORABLE_CLASS(CAlwaysTable, CTable, 0)

std::unique_ptr<CInput> CAlwaysTable::MakeInputRow() const {
    return std::make_unique<CAlwaysInput>(m_owner);
}

void CAlwaysTable::Init(IMachineContext* owner) {
    DeleteRows();
    // The owner must be set before MakeInputRow, which passes it to the new row.
    m_owner = owner;
    m_rows.push_back(MakeInputRow());
    m_inputCount = 1;
    m_transCount = 0; // the "Always" table has no transition rows
    m_comment = std::make_unique<CComment>();
    m_cursorRow = GetHead();
    m_cursorRowNumber = -1;
}

// The second argument is ignored, since GetStateName gives a fixed text.
void CAlwaysTable::Init(IMachineContext* owner, const std::string*) {
    Init(owner);
}

CAlwaysTable& CAlwaysTable::operator=(const CAlwaysTable& source) {
    if (this != &source)
        CopyRowsFrom(source);
    return *this;
}

void CAlwaysTable::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // Loading refuses a count of 0, so an empty table gets its one row before it is stored.
        // Init also creates the comment used next.
        if (m_rows.empty())
            Init(m_owner);
        m_comment->Serialize(ar);
        // The count must equal the number of rows, because loading reads exactly that many.
        ar << m_inputCount;
        for (const auto& row : m_rows)
            row->Serialize(ar);
        return;
    }
    std::unique_ptr<CComment> comment;
    SerializeComment(ar, comment);
    WORD inputs = 0;
    ar >> inputs;
    if (inputs == 0)
        throw CArchiveException(CArchiveException::badIndex, ar.GetFilePath());
    // Rows and comment are read into locals and handed over together at the end, so an exception
    // on the way leaves the present table as it was.
    RowList rows;
    for (int i = 0; i < inputs; ++i) {
        rows.push_back(MakeInputRow());
        rows.back()->Serialize(ar);
    }
    TakeLoadedRows(std::move(rows), std::move(comment), inputs, 0);
}

void CAlwaysTable::CopyStateNameFrom(const CTable*) {}

int CAlwaysTable::InsertTransRow(std::unique_ptr<CTrans>, CTableItem*) {
    return 0;
}

int CAlwaysTable::AppendTransRow(std::unique_ptr<CTrans>, CTableItem*) {
    return 0;
}

BOOL CAlwaysTable::DeleteTransRow(CTableItem*) {
    return FALSE;
}

void CAlwaysTable::GetStateName(std::string& out) const {
    out = "Always";
}

void CAlwaysTable::GetTokenLists(std::vector<CTokenList*>& out, int& inputCount, int& transCount) const {
    for (int i = 0; i < m_inputCount; ++i) {
        // Lists are appended without clearing out; the order matches GetCursorCellIndex.
        out.push_back(GetInputRow(i)->GetConditionList());
        out.push_back(GetInputRow(i)->GetActionList());
    }
    inputCount = m_inputCount;
    transCount = 0;
}

void CAlwaysTable::GetRowsText(std::string& out) const {
    out.clear();
    std::string text;
    for (int i = 0; i < m_inputCount; ++i) {
        if (i > 0)
            out += '\n';
        GetInputRow(i)->GetConditionField().GetText(text, 0);
        out += text;
        out += " / ";
        GetInputRow(i)->GetActionField().GetText(text, 0);
        out += text;
    }
}

int CAlwaysTable::GetCursorCellIndex() const {
    if (IsCursorOnComment() || m_cursorRow == nullptr)
        return 0;
    // The action of row 2 is cell 2 * 2 + 1 = 5. The comment shares 0 with the first condition.
    return 2 * CursorIndex() + (m_cursorRow->GetCursorKind() == FIELD_INPUT_ACTION ? 1 : 0);
}

void CAlwaysTable::GetHitRegions(std::vector<HitRegion>& out, int line, int column, const CSize* cell) const {
    const LONG cx = cell->cx;
    const LONG cy = cell->cy;
    const LONG left = column * cx;
    const LONG top = line * cy;
    const LONG y1 = top + (m_comment->GetTextHeight() + 1) * cy - cy / 2;
    out.push_back({{left, top, left + kTableColumns * cx, y1}, FIELD_COMMENT, -1});
    LONG rowTop = y1;
    AddRowHitRegions(out, 0, static_cast<int>(m_rows.size()), left, rowTop, cell);
}

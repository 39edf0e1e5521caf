/*
 * Keeps a state table's rows in one list, state row first, then input rows, then transition rows,
 * and finds each row by arithmetic on the two counts. Init, copying and loading each throw the old
 * rows away, build the list and then set counts and cursor. The editing methods turn a row pointer
 * into a list index, check that the index lies in the right block, change the list and adjust the
 * count. The cursor is held twice, as a row pointer and as a number, and CursorIndex reconciles
 * them. Diagram links to a row must be dropped before the row is destroyed.
 */
#include "model/table/Table.h"

#include "model/diagram/FsmGraphicObject.h"
#include "platform/core/Archive.h"

#include <algorithm>

IMPLEMENT_STORABLE_CLASS(CTable, CObject, 0)

namespace {

// The text of a cell without blanks, CR and LF.
std::string StrippedText(const CField& field) {
    // Tabs and other control characters stay in the text and count in the comparison made by
    // FindTransRow.
    std::string text;
    field.GetText(text, 0);
    text.erase(
        std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\r' || c == '\n'; }),
        text.end());
    return text;
}

} // namespace

CTable::CTable() = default;

CTable::CTable(IMachineContext* owner) : m_owner(owner) {}

// Members are destroyed in reverse order of declaration, so without the explicit reset m_rows
// would already be gone when the box is destroyed.
CTable::~CTable() {
    // The box goes first, while this table is whole: it unlinks itself from the other boxes.
    m_graphic.reset();
}

std::unique_ptr<CInput> CTable::MakeInputRow() const {
    return std::make_unique<CInput>(m_owner);
}

// The links go first because ForgetAllRowLinks walks the rows that clear() destroys. The cursor
// row number is not touched here, so whoever refills the list sets it along with the counts and
// the cursor row.
void CTable::DeleteRows() {
    ForgetAllRowLinks();
    m_rows.clear();
    m_cursorRow = nullptr;
    m_inputCount = 0;
    m_transCount = 0;
}

// Replaces any earlier content, so it can also be called on a filled table. The diagram box and
// the initial flag are kept.
void CTable::Init(IMachineContext* owner, const std::string* stateName) {
    DeleteRows();
    m_owner = owner;
    m_rows.push_back(std::make_unique<CState>(owner));
    m_rows.push_back(MakeInputRow());
    m_rows.push_back(std::make_unique<CTrans>(owner));
    m_inputCount = 1;
    m_transCount = 1;
    m_comment = std::make_unique<CComment>();
    m_cursorRow = GetHead();
    m_cursorRowNumber = -1;
    // A name that does not parse leaves the cell empty; the callers enter it into the dictionary first.
    if (stateName != nullptr)
        GetStateRow()->GetNameField().SetText(*stateName, 0);
}

// Copies the token list rather than the text, so the name is not parsed again. Nothing happens
// when either table has no state row or other is null.
void CTable::CopyStateNameFrom(const CTable* other) {
    CState* mine = GetStateRow();
    const CState* theirs = other != nullptr ? other->GetStateRow() : nullptr;
    if (mine != nullptr && theirs != nullptr)
        *mine->GetNameField().GetTokenList() = *theirs->GetNameField().GetTokenList();
}

// The source must be another table, since the first step empties this one; operator= checks that.
// The diagram box stays this table's own.
void CTable::CopyRowsFrom(const CTable& source) {
    DeleteRows();
    m_comment = std::make_unique<CComment>();
    if (source.m_comment)
        *m_comment = *source.m_comment;
    // The owner must be taken before the first row is made, because MakeInputRow and the other
    // rows are built with m_owner.
    m_owner = source.m_owner;
    // The shape follows this table, not the source: a table whose input rows start at index 0 gets
    // neither a state row nor transition rows, whatever the source holds.
    const bool stateTable = FirstInputIndex() == 1;
    if (stateTable) {
        auto row = std::make_unique<CState>(m_owner);
        if (const CState* state = source.GetStateRow())
            *row = *state;
        m_rows.push_back(std::move(row));
    }
    for (int i = 0; i < source.m_inputCount; ++i) {
        auto row = MakeInputRow();
        *row = *source.GetInputRow(i);
        m_rows.push_back(std::move(row));
    }
    // A source that was never initialised still gives a table of the right shape.
    if (source.m_inputCount == 0)
        m_rows.push_back(MakeInputRow());
    // Matches the single empty row added above when the source had none, so the count is never 0.
    m_inputCount = std::max<WORD>(source.m_inputCount, 1);
    if (stateTable) {
        for (int i = 0; i < source.m_transCount; ++i) {
            auto row = std::make_unique<CTrans>(m_owner);
            if (const CTrans* trans = source.GetTransRow(i))
                *row = *trans;
            m_rows.push_back(std::move(row));
        }
        // True when no transition row was copied, as from a source without any; an empty one keeps
        // the count at 1 or more.
        if (m_rows.size() == std::size_t(1 + m_inputCount))
            m_rows.push_back(std::make_unique<CTrans>(m_owner));
        // Counted from the list, so that the added empty row is included: 1 state row, 2 input
        // rows and 3 transition rows give 6 - 1 - 2 = 3.
        m_transCount = static_cast<WORD>(m_rows.size() - 1 - m_inputCount);
    }
    m_comment->SetSelected(TRUE);
    m_cursorRowNumber = -1;
    m_cursorRow = GetHead();
}

CTable& CTable::operator=(const CTable& source) {
    if (this != &source) {
        CopyRowsFrom(source);
        m_initial = source.m_initial;
    }
    return *this;
}

// Works on the pointer passed in, not on m_comment, so a load can read into a comment of its own
// and leave the table's comment alone until the end.
void CTable::SerializeComment(CArchive& ar, std::unique_ptr<CComment>& comment) {
    if (!comment)
        comment = std::make_unique<CComment>();
    comment->Serialize(ar);
}

void CTable::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // An empty table is given its minimum shape before it is written, since m_comment may
        // still be null and loading refuses a count of 0.
        if (m_rows.empty())
            Init(m_owner, nullptr);
        m_comment->Serialize(ar);
        ar << m_inputCount << m_transCount;
        // The rows are written in list order without any mark of their kind; the reader knows the
        // kind from the position and the two counts, so the order here and in the loading part
        // must stay the same.
        for (const auto& row : m_rows)
            row->Serialize(ar);
        return;
    }
    // Loading builds the new rows apart and takes them only when the whole record was read.
    std::unique_ptr<CComment> comment;
    SerializeComment(ar, comment);
    WORD inputs = 0;
    WORD transitions = 0;
    ar >> inputs >> transitions;
    // Checked before any row is built. An exception here or in a later read destroys only the
    // local rows and comment, and the table keeps its old content.
    if (inputs == 0 || transitions == 0)
        throw CArchiveException(CArchiveException::badIndex, ar.GetFilePath());
    RowList rows;
    // The new rows get the owner the table has now; the record holds none.
    rows.push_back(std::make_unique<CState>(m_owner));
    rows.back()->Serialize(ar);
    for (int i = 0; i < inputs; ++i) {
        rows.push_back(MakeInputRow());
        rows.back()->Serialize(ar);
    }
    for (int i = 0; i < transitions; ++i) {
        rows.push_back(std::make_unique<CTrans>(m_owner));
        rows.back()->Serialize(ar);
    }
    TakeLoadedRows(std::move(rows), std::move(comment), inputs, transitions);
}

void CTable::TakeLoadedRows(RowList rows, std::unique_ptr<CComment> comment, WORD inputs, WORD transitions) {
    // Must come before the new rows are moved in, so that the diagram box forgets the old rows and
    // not the new ones.
    DeleteRows();
    m_rows = std::move(rows);
    m_comment = std::move(comment);
    m_inputCount = inputs;
    m_transCount = transitions;
    m_cursorRow = GetHead();
    m_cursorRowNumber = -1;
}

// ---- row list

int CTable::IndexOf(const CTableItem* row) const {
    if (row == nullptr)
        return -1;
    // Compares addresses, not content: two rows with equal texts are still different rows.
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].get() == row)
            return static_cast<int>(i);
    return -1;
}

bool CTable::IsTransIndex(int index) const {
    return GetStateRow() != nullptr && index >= FirstTransIndex() && index < static_cast<int>(m_rows.size());
}

// The number is used only if the row at that index really is the cursor row; otherwise the row is
// searched for by pointer. On the comment the number is -1 and the result is the index of the
// cursor row, normally 0, so callers that must tell the comment from the first row ask
// IsCursorOnComment as well.
int CTable::CursorIndex() const {
    const int n = m_cursorRowNumber;
    if (n >= 0 && n < static_cast<int>(m_rows.size()) &&
        m_rows[static_cast<std::size_t>(n)].get() == m_cursorRow)
        return n;
    return std::max(IndexOf(m_cursorRow), 0);
}

CTableItem* CTable::GetRowAt(CTableItem* position) const {
    return position != nullptr ? position : m_cursorRow;
}

CState* CTable::GetStateRow() const {
    // The type is checked because the first row may be an input row; the result is then null,
    // which the other methods take as "no state row and no transition rows".
    return m_rows.empty() ? nullptr : DynamicDowncast<CState>(m_rows.front().get());
}

CInput* CTable::GetInputRow(int index) const {
    if (index < 0 || index >= m_inputCount)
        return nullptr;
    // The unchecked cast rests on the order of the list and on m_inputCount being exact, so every
    // insertion or removal must change both.
    return static_cast<CInput*>(m_rows[static_cast<std::size_t>(FirstInputIndex() + index)].get());
}

CTrans* CTable::GetTransRow(int index) const {
    if (index < 0 || index >= m_transCount || GetStateRow() == nullptr)
        return nullptr;
    return static_cast<CTrans*>(m_rows[static_cast<std::size_t>(FirstTransIndex() + index)].get());
}

int CTable::GetTransRowIndex(const CTrans* row) const {
    const int index = IndexOf(row);
    return IsTransIndex(index) ? index - FirstTransIndex() : -1;
}

int CTable::GetTransRowCellIndex(const CTrans* row) const {
    const int index = GetTransRowIndex(row);
    // One more than the zero-based place of the row's next-state list in GetTokenLists. With 2
    // input rows, the second transition row (index 1) gives 4 + 5 + 2 = 11, and its list is at
    // place 10.
    return index < 0 ? -1 : 2 * m_inputCount + 5 + 2 * index;
}

// Only the cell texts are stripped, so the caller passes texts already without blanks: a cell "a =
// 1" is found by "a=1" but not by "a = 1".
CTrans* CTable::FindTransRow(const std::string& nextState, const std::string& condition) const {
    for (int i = 0; i < m_transCount; ++i) {
        CTrans* row = GetTransRow(i);
        if (StrippedText(row->GetNextStateField()) == nextState &&
            StrippedText(row->GetConditionField()) == condition)
            return row;
    }
    return nullptr;
}

// ---- editing

int CTable::InsertInputRow(std::unique_ptr<CInput> row, CTableItem* before) {
    if (row == nullptr || m_rows.empty() || m_inputCount >= kMaxRowsOfKind)
        return -1;
    int index = FirstInputIndex();
    if (before != nullptr) {
        index = IndexOf(before);
        // Before an input row, or before the first transition row (after the last input row).
        if (index < FirstInputIndex() || index > FirstTransIndex())
            return -1;
    }
    m_rows.insert(m_rows.begin() + index, std::move(row));
    ++m_inputCount;
    return 0;
}

int CTable::InsertTransRow(std::unique_ptr<CTrans> row, CTableItem* before) {
    if (row == nullptr || GetStateRow() == nullptr || m_transCount >= kMaxRowsOfKind)
        return -1;
    int index = FirstTransIndex();
    if (before != nullptr) {
        index = IndexOf(before);
        if (!IsTransIndex(index))
            return -1;
    }
    m_rows.insert(m_rows.begin() + index, std::move(row));
    ++m_transCount;
    return 0;
}

int CTable::AppendInputRow(std::unique_ptr<CInput> row, CTableItem* after) {
    if (row == nullptr || m_rows.empty() || m_inputCount >= kMaxRowsOfKind)
        return -1;
    // By default the row goes where the transitions begin, which is directly behind the last input
    // row.
    int index = FirstTransIndex();
    if (after != nullptr) {
        const int at = IndexOf(after);
        // After the state row or an input row.
        if (at < 0 || at < FirstInputIndex() - 1 || at >= FirstTransIndex())
            return -1;
        index = at + 1;
    }
    m_rows.insert(m_rows.begin() + index, std::move(row));
    ++m_inputCount;
    return 0;
}

int CTable::AppendTransRow(std::unique_ptr<CTrans> row, CTableItem* after) {
    if (row == nullptr || GetStateRow() == nullptr || m_transCount >= kMaxRowsOfKind)
        return -1;
    // By default the row goes to the end of the list, as transition rows are the last block.
    int index = static_cast<int>(m_rows.size());
    if (after != nullptr) {
        const int at = IndexOf(after);
        // After the last input row (the new row becomes the first transition) or a transition row.
        if (at < FirstTransIndex() - 1 || at < FirstInputIndex())
            return -1;
        index = at + 1;
    }
    m_rows.insert(m_rows.begin() + index, std::move(row));
    ++m_transCount;
    return 0;
}

// The caller makes sure that the kind has at least two rows, so a neighbour exists, and lowers the
// count of that kind afterwards.
void CTable::RemoveRowAt(int index) {
    CTableItem* row = m_rows[static_cast<std::size_t>(index)].get();
    const bool onComment = IsCursorOnComment();
    const int cursorIndex = CursorIndex();
    ForgetRowLinks(row);
    if (row == m_cursorRow) {
        // The editor moves the cursor off the row first; if it did not, the neighbour takes it.
        const CField* field = row->GetCurrentField();
        const BOOL selected = field != nullptr && field->IsSelected();
        // The next row is preferred. In a list of 4, removing row 2 puts the cursor on row 3,
        // which slides down to index 2, so the number stays 2. Removing row 3 leaves only row 2,
        // so the number drops from 3 to 2.
        const int next = index + 1 < static_cast<int>(m_rows.size()) ? index + 1 : index - 1;
        m_cursorRow = m_rows[static_cast<std::size_t>(next)].get();
        if (!onComment) {
            if (next < index)
                --m_cursorRowNumber;
            m_cursorRow->SetCursor(CURSOR_FIRST, selected);
        }
    } else if (!onComment && index < cursorIndex) {
        // A row above the cursor row goes, so the cursor row moves up by one place while the
        // pointer stays the same.
        --m_cursorRowNumber;
    }
    m_rows.erase(m_rows.begin() + index);
    if (onComment)
        m_cursorRow = GetHead();
}

BOOL CTable::DeleteInputRow(CTableItem* position) {
    const int index = IndexOf(position);
    if (!IsInputIndex(index))
        return FALSE;
    // A table keeps at least one input row, so the only one is cleared in place and pointers to it
    // remain good.
    if (m_inputCount < 2) {
        static_cast<CInput*>(position)->Clear();
        return TRUE;
    }
    RemoveRowAt(index);
    --m_inputCount;
    return TRUE;
}

BOOL CTable::DeleteTransRow(CTableItem* position) {
    const int index = IndexOf(position);
    if (!IsTransIndex(index))
        return FALSE;
    // Moves the cursor towards the previous row first, even if the row will only be cleared. If
    // the cursor is still on the row afterwards, RemoveRowAt finds it a neighbour.
    if (position == m_cursorRow && !IsCursorOnComment())
        MoveCursorVertical(-1);
    if (m_transCount < 2) {
        GetTransRow(0)->Clear();
        return FALSE;
    }
    RemoveRowAt(index);
    --m_transCount;
    return TRUE;
}

void CTable::SwapCursorRowWith(int neighbour) {
    const int index = CursorIndex();
    // Only the owning pointers change places, so m_cursorRow still points at the moved row and
    // just its number needs the difference: from index 4 to neighbour 3 it changes by -1.
    std::swap(m_rows[static_cast<std::size_t>(index)], m_rows[static_cast<std::size_t>(neighbour)]);
    m_cursorRowNumber += neighbour - index;
}

BOOL CTable::MoveTransRowUp() {
    // CanMoveCursorRowUp stops at the edge of the block. With 2 input rows the first transition is
    // at index 3, and a swap with index 2 would mix it among the input rows.
    if (GetCursorRowKind() != ROW_TRANS || !CanMoveCursorRowUp())
        return FALSE;
    SwapCursorRowWith(CursorIndex() - 1);
    return TRUE;
}

BOOL CTable::MoveTransRowDown() {
    if (GetCursorRowKind() != ROW_TRANS || !CanMoveCursorRowDown())
        return FALSE;
    SwapCursorRowWith(CursorIndex() + 1);
    return TRUE;
}

BOOL CTable::MoveInputRowUp() {
    if (GetCursorRowKind() != ROW_INPUT || !CanMoveCursorRowUp())
        return FALSE;
    SwapCursorRowWith(CursorIndex() - 1);
    return TRUE;
}

BOOL CTable::MoveInputRowDown() {
    if (GetCursorRowKind() != ROW_INPUT || !CanMoveCursorRowDown())
        return FALSE;
    SwapCursorRowWith(CursorIndex() + 1);
    return TRUE;
}

BOOL CTable::MoveCursorRowUp() {
    const RowKind kind = GetCursorRowKind();
    if (kind == ROW_INPUT)
        return MoveInputRowUp();
    return kind == ROW_TRANS ? MoveTransRowUp() : FALSE;
}

BOOL CTable::MoveCursorRowDown() {
    const RowKind kind = GetCursorRowKind();
    if (kind == ROW_INPUT)
        return MoveInputRowDown();
    return kind == ROW_TRANS ? MoveTransRowDown() : FALSE;
}

CTable::RowBlock CTable::CursorRowBlock() const {
    switch (GetCursorRowKind()) {
    case ROW_INPUT:
        return {m_inputCount, IsCursorOnFirstInputRow(), IsCursorOnLastInputRow()};
    case ROW_TRANS:
        return {m_transCount, IsCursorOnFirstTransRow(), IsCursorOnLastRow()};
    default:
        // A count of 0 makes both CanMove tests fail, so the state row and the comment never move.
        return {};
    }
}

BOOL CTable::CanMoveCursorRowUp() const {
    const RowBlock block = CursorRowBlock();
    return block.count >= 2 && !block.atFirst;
}

BOOL CTable::CanMoveCursorRowDown() const {
    const RowBlock block = CursorRowBlock();
    return block.count >= 2 && !block.atLast;
}

BOOL CTable::IsCursorOnFirstInputRow() const {
    // The comment has to be excluded first, because CursorIndex can return 0 for it, which is also
    // the index of the first input row in a table without a state row.
    return !IsCursorOnComment() && CursorIndex() == FirstInputIndex();
}

BOOL CTable::IsCursorOnLastInputRow() const {
    if (IsCursorOnComment())
        return FALSE;
    const int next = CursorIndex() + 1;
    return next == FirstTransIndex() || next == static_cast<int>(m_rows.size());
}

BOOL CTable::IsCursorOnFirstTransRow() const {
    return !IsCursorOnComment() && GetStateRow() != nullptr && CursorIndex() == FirstTransIndex();
}

BOOL CTable::IsCursorOnLastRow() const {
    return !IsCursorOnComment() && CursorIndex() == static_cast<int>(m_rows.size()) - 1;
}

// ---- the state and the content

void CTable::GetStateName(std::string& out) const {
    if (const CState* state = GetStateRow())
        state->GetNameField().GetText(out, 0);
    else
        out.clear();
}

int CTable::GetStateId() const {
    const CState* state = GetStateRow();
    if (state == nullptr)
        return -1;
    // Room for up to ten positions, of which only the first is used.
    int positions[10];
    if (state->GetNameField().GetTokenList()->GetNamePositions(positions, 10) <= 0)
        return -1;
    return positions[0];
}

int CTable::GetStateKind() const {
    return m_initial ? STATE_INITIAL : STATE_ORDINARY;
}

BOOL CTable::UsesToken(const CToken& token) const {
    return std::any_of(m_rows.begin(), m_rows.end(), [&](const auto& row) { return row->UsesToken(token); });
}

// Appends to out without clearing it. A state table adds 4 + 2n + 2m lists, so 2 input and 3
// transition rows give 14; without a state row only the 2n input lists are added. The lists belong
// to the rows and must not be used after the rows are deleted.
void CTable::GetTokenLists(std::vector<CTokenList*>& out, int& inputCount, int& transCount) const {
    if (const CState* state = GetStateRow()) {
        out.push_back(state->GetNameField().GetTokenList());
        const CStateField& field = state->GetStateField();
        for (int i : {CStateField::ENTRY, CStateField::CLEAR, CStateField::EXIT})
            out.push_back(field.GetSubField(i).GetTokenList());
    }
    for (int i = 0; i < m_inputCount; ++i) {
        out.push_back(GetInputRow(i)->GetConditionList());
        out.push_back(GetInputRow(i)->GetActionList());
    }
    for (int i = 0; i < m_transCount; ++i) {
        out.push_back(GetTransRow(i)->GetNextStateList());
        out.push_back(GetTransRow(i)->GetConditionList());
    }
    inputCount = m_inputCount;
    transCount = m_transCount;
}

void CTable::GetDiagramLinks(std::vector<CTable*>& out) const {
    // Cleared first, so a table without a state box gives an empty result rather than the caller's
    // old entries.
    out.clear();
    const auto* node = DynamicDowncast<CFsmGraphicObjectState>(m_graphic.get());
    if (node == nullptr)
        return;
    for (const CFsmGraphicObjectTrans* trans : node->GetIncoming())
        if (trans->m_sourceTable != nullptr)
            out.push_back(trans->m_sourceTable);
}

void CTable::SetGraphicObject(std::unique_ptr<CFsmGraphicObject> graphic) {
    // The previous box, if there is one, is destroyed here, and null leaves the table without a
    // box.
    m_graphic = std::move(graphic);
}

// Can be called for a row of any kind: only a transition row in a table with a state box has
// anything to forget. The row must still exist, as its type is examined.
void CTable::ForgetRowLinks(const CTableItem* row) {
    auto* node = DynamicDowncast<CFsmGraphicObjectState>(m_graphic.get());
    const auto* trans = DynamicDowncast<CTrans>(row);
    if (node != nullptr && trans != nullptr)
        node->ForgetRow(trans);
}

void CTable::ForgetAllRowLinks() {
    for (const auto& row : m_rows)
        ForgetRowLinks(row.get());
}

#pragma once
// The state-transition table of one state: a comment, the state row, the input-action rows and the
// transition rows, in that order in one row list, with a cursor and a box in the state diagram.
//
// A row's position in the list is the row itself (CTableItem*); null stands for "none" or, where an
// operation says so, for the cursor row. The table owns its rows, its comment and its diagram box.
//
// Invariants: the row list is [CState] [n CInput] [m CTrans] with n >= 1 and m >= 1 (the "Always"
// table: [n CAlwaysInput]); the cursor row and the cursor row number name the same row (number -1:
// the comment; 0 the state row, 1..n the input rows, n+1..n+m the transition rows).

#include "model/table/Comment.h"
#include "model/table/Input.h"
#include "model/table/State.h"
#include "model/table/Trans.h"
#include "platform/core/Object.h"
#include "platform/core/Types.h"

#include <memory>
#include <string>
#include <vector>

class CArchive;
class CDC;
class CFsmGraphicObject;
class CTokenList;
class CXMLWriter;
class CXmlNode;
class IMachineContext;

class CTable : public CObject {
    DECLARE_STORABLE_CLASS(CTable)
public:
    using RowList = std::vector<std::unique_ptr<CTableItem>>;
    // A table holds at most this many input rows and as many transition rows (stored as u16).
    static constexpr int kMaxRowsOfKind = 0xFFFF;
    // The kind of the cursor row, by these numbers.
    enum RowKind : int { ROW_COMMENT = -1, ROW_STATE = 0, ROW_INPUT = 1, ROW_TRANS = 2 };
    enum StateKind : int { STATE_ORDINARY = 0, STATE_INITIAL = 1, STATE_ALWAYS = 2 };

    CTable();
    explicit CTable(IMachineContext* owner);
    ~CTable() override;
    CTable(const CTable&) = delete;
    // A copy of the source's rows and texts, without the state name and without the diagram box,
    // with its cursor on the comment.
    CTable& operator=(const CTable& source);

    // The comment, the counts, the state row and every row. A loaded record replaces the rows; a
    // count of 0 is refused as a damaged file.
    void Serialize(CArchive& ar) override;
    // One state row, one input row and one transition row, the cursor on the comment. A name that
    // does not parse leaves the state-name cell empty.
    virtual void Init(IMachineContext* owner, const std::string* stateName);
    virtual void CopyStateNameFrom(const CTable* other);
    // The table's "State" element of the machine's XML; FALSE when a cell could not be written.
    // Transition rows get their priorities and diagram positions on the way.
    virtual BOOL WriteXml(CXMLWriter& writer);
    // Fills a table just made by Init and linked to its diagram box from its "State" node; TRUE.
    virtual BOOL ReadXml(CXmlNode& node);
    // Draws the table with its top-left at origin and moves origin.y to where the next one begins.
    virtual void Draw(CDC* pDC, CPoint& origin, const CSize* cell, UINT flags);

    // Row editing. The inserting operations take the row and return 0, or -1 when the position is
    // not one the row can go to or its kind is full (the row is then deleted).
    virtual int InsertInputRow(std::unique_ptr<CInput> row, CTableItem* before);
    virtual int InsertTransRow(std::unique_ptr<CTrans> row, CTableItem* before);
    virtual int AppendInputRow(std::unique_ptr<CInput> row, CTableItem* after);
    virtual int AppendTransRow(std::unique_ptr<CTrans> row, CTableItem* after);
    // The last row of its kind is emptied instead (DeleteTransRow then returns FALSE). FALSE also
    // when the position is not a row of that kind. The cursor stays on its row.
    virtual BOOL DeleteInputRow(CTableItem* position);
    virtual BOOL DeleteTransRow(CTableItem* position);
    // The cursor row changes places with its neighbour of the same kind; FALSE when there is none.
    virtual BOOL MoveTransRowUp();
    virtual BOOL MoveTransRowDown();
    virtual BOOL MoveInputRowUp();
    virtual BOOL MoveInputRowDown();
    BOOL MoveCursorRowUp();
    BOOL MoveCursorRowDown();
    BOOL CanMoveCursorRowUp() const;
    BOOL CanMoveCursorRowDown() const;
    BOOL IsCursorOnFirstInputRow() const;
    BOOL IsCursorOnLastInputRow() const;
    BOOL IsCursorOnFirstTransRow() const;
    BOOL IsCursorOnLastRow() const;

    // Row access.
    const RowList& GetRowList() const { return m_rows; }
    WORD GetInputRowCount() const { return m_inputCount; }
    WORD GetTransRowCount() const { return m_transCount; }
    // The row at the position; null gives the cursor row.
    virtual CTableItem* GetRowAt(CTableItem* position) const;
    CTableItem* GetHead() const { return m_rows.empty() ? nullptr : m_rows.front().get(); }
    CTableItem* GetTail() const { return m_rows.empty() ? nullptr : m_rows.back().get(); }
    // The state row; null in the "Always" table.
    virtual CState* GetStateRow() const;
    CInput* GetInputRow(int index) const;
    virtual CTrans* GetTransRow(int index) const;
    virtual int GetTransRowIndex(const CTrans* row) const;
    // The linear cell number of the row's next-state cell, 2n + 5 + 2 * index; -1 for no row of it.
    virtual int GetTransRowCellIndex(const CTrans* row) const;
    // The first transition row whose next-state and condition texts, without blanks, CR and LF,
    // equal the given texts (compared as passed).
    virtual CTrans* FindTransRow(const std::string& nextState, const std::string& condition) const;
    // The list index of a row, or -1.
    int IndexOf(const CTableItem* row) const;

    // The state.
    virtual void GetStateName(std::string& out) const;
    // The 1-based position of the state's name in the sorted state names, or -1.
    virtual int GetStateId() const;
    // STATE_ALWAYS for the "Always" table.
    virtual int GetStateKind() const;
    BOOL IsInitial() const { return m_initial; }
    void SetInitial(BOOL initial) { m_initial = initial; }
    IMachineContext* GetOwner() const { return m_owner; }
    CComment* GetComment() const { return m_comment.get(); }

    // Content.
    virtual BOOL UsesToken(const CToken& token) const;
    // The token list of every cell in field order, with the counts of input and transition rows.
    virtual void GetTokenLists(std::vector<CTokenList*>& out, int& inputCount, int& transCount) const;
    // The tables of the states whose diagram arrows end at this state, once per arrow.
    virtual void GetDiagramLinks(std::vector<CTable*>& out) const;

    // The box in the state diagram (null until the document links one).
    CFsmGraphicObject* GetGraphicObject() const { return m_graphic.get(); }
    void SetGraphicObject(std::unique_ptr<CFsmGraphicObject> graphic);

    // Cursor.
    virtual void SetCursor(int where, BOOL select);
    virtual BOOL MoveCursorVertical(int dir);
    virtual BOOL MoveCursorHorizontal(int dir);
    virtual int GetCursorKind() const;
    // ROW_COMMENT also when there is no cursor row; the "Always" table's rows are ROW_INPUT.
    virtual RowKind GetCursorRowKind() const;
    virtual BOOL IsCursorOnInputOrTransRow() const;
    virtual BOOL IsCursorOnStateRow() const;
    virtual BOOL IsCursorOnStateName() const;
    virtual BOOL IsCursorInStateField() const;
    virtual int GetCursorCellIndex() const;
    virtual void OffsetCursorRowIndex(int delta);
    int GetCursorRowNumber() const { return m_cursorRowNumber; }
    CTableItem* GetCursorRow() const { return m_cursorRow; }
    void GetCursorText(std::string& out, UINT flags) const;
    int SetCursorText(const std::string& text, UINT flags);
    int GetCursorFieldHeight() const;
    int SetCursorFieldHeight(int lines);
    int* GetCursorHeightPtr();

    // Layout, drawing and hit test, on the grid of lines and character columns.
    int GetRowLine(const CTableItem* position) const;
    virtual int CalcHeight(CDC* pDC, const CSize* cell, UINT flags);
    virtual int GetInputRowsHeight() const;
    virtual int UpdateStateRowSpan();
    virtual int GetCursorLine() const;
    virtual int GetCursorLineInRow() const;
    virtual int GetItemFirstLine(int line) const;
    void GetCursorRect(CRect* out, int line, int column, const CSize* cell) const;
    virtual int HitTestField(const CPoint& point, int line, int column, const CSize* cell) const;
    virtual BOOL SetCursorAtPoint(const CPoint& point, int line, int column, const CSize* cell);

protected:
    IMachineContext* m_owner = nullptr; // not owned
    std::unique_ptr<CComment> m_comment;
    BOOL m_initial = FALSE;
    std::unique_ptr<CFsmGraphicObject> m_graphic;
    RowList m_rows;
    WORD m_inputCount = 0;
    WORD m_transCount = 0;
    CTableItem* m_cursorRow = nullptr;
    int m_cursorRowNumber = -1;

    // The list index of the first input row: 1 after the state row, 0 in the "Always" table.
    virtual int FirstInputIndex() const { return 1; }
    // An empty input row of the table's kind.
    virtual std::unique_ptr<CInput> MakeInputRow() const;
    int FirstTransIndex() const { return FirstInputIndex() + m_inputCount; }
    bool IsInputIndex(int index) const { return index >= FirstInputIndex() && index < FirstTransIndex(); }
    bool IsTransIndex(int index) const;
    // The list index of the cursor row.
    int CursorIndex() const;
    bool IsCursorOnComment() const { return m_cursorRowNumber < 0; }
    // Cursor moves of the table: onto the cell `where` of the row at the index (selected), onto the
    // comment, and off the comment (forward only: onto the first row; FALSE backward).
    void PutCursorOnRow(int index, int where);
    void PutCursorOnComment();
    BOOL MoveCursorOffComment(int dir);
    // Onto the cell `where` of the row before the cursor row (dir < 0; the comment before the first
    // row) or after it; FALSE after the last row.
    BOOL MoveCursorToNeighbourRow(int dir, int where);
    void DeleteRows();
    // Keeps the cursor on its row while the row at the index goes.
    void RemoveRowAt(int index);
    void SwapCursorRowWith(int neighbour);
    // The rows of the cursor row's kind among which it can move (count 0 off the input and
    // transition rows), and whether it is the first or the last of them.
    struct RowBlock {
        int count = 0;
        BOOL atFirst = FALSE;
        BOOL atLast = FALSE;
    };
    RowBlock CursorRowBlock() const;
    // Diagram arrows that stood for a row that goes forget it.
    void ForgetRowLinks(const CTableItem* row);
    void ForgetAllRowLinks();
    void CopyRowsFrom(const CTable& source);
    void SerializeComment(CArchive& ar, std::unique_ptr<CComment>& comment);
    // The end of a load that read the whole record: the new rows and comment replace the old ones,
    // the cursor on the comment.
    void TakeLoadedRows(RowList rows, std::unique_ptr<CComment> comment, WORD inputs, WORD transitions);

    // A hit region: a rectangle and the cell it stands for.
    struct HitRegion {
        CRect rect;
        int kind;
        int rowIndex;
    };
    virtual void GetHitRegions(std::vector<HitRegion>& out, int line, int column, const CSize* cell) const;
    void AddRowHitRegions(std::vector<HitRegion>& out, int first, int end, LONG left, LONG& top,
                          const CSize* cell) const;
    const HitRegion* FindHitRegion(const CPoint& point, int line, int column, const CSize* cell,
                                   std::vector<HitRegion>& regions) const;
};

// Widens a rectangle by the cell margin on the left and on the right.
void InflateHitRect(CRect* rect, const CSize* cell);

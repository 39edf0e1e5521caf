#pragma once
// The rows of a state table: the state row, the input-action rows, the transition rows, and the
// comment that the table keeps apart from its row list. A row owns its cells, keeps its height in
// text lines (it occupies height + 1 grid lines) and the index of the cell under its cursor, draws
// its cells side by side, stores and loads them, measures itself and moves its cursor among them.

#include "model/table/Field.h"
#include "platform/core/Object.h"
#include "platform/core/Types.h"

#include <memory>
#include <string>

class CArchive;
class CDC;
class CXMLWriter;
class CXmlNode;
class IMachineContext;

class CTableItem : public CObject {
    DECLARE_RUNTIME_CLASS(CTableItem)
public:
    ~CTableItem() override = default;

    void Serialize(CArchive& ar) override = 0;
    virtual void Draw(CDC* pDC, CPoint& origin, const CSize* cell, UINT flags) = 0;
    // The cell under the row cursor, or null (the comment, or a cursor left outside the cells).
    virtual CField* GetCurrentField() const = 0;
    virtual void GetCursorRect(CPoint& origin, const CSize* cell, CRect* out) = 0;
    virtual void GetCursorText(std::string& out, UINT flags) const = 0;
    virtual int SetCursorText(const std::string& text, UINT flags) = 0;
    // TRUE when the cursor stayed inside the row; old receives the cell index it had.
    virtual BOOL MoveCursorVertical(int dir, int* old) = 0;
    virtual BOOL MoveCursorHorizontal(int dir) = 0;
    virtual void SetCursor(int where, BOOL select) = 0;
    // Stores the height of the cursor cell and returns the recomputed row height.
    virtual int SetCursorFieldHeight(int lines) = 0;
    virtual int GetCursorFieldHeight() const = 0;
    virtual int CalcHeight(CDC* pDC, const CSize* cell, UINT flags) = 0;
    // The row's XML element; FALSE when a cell could not be written. The base writes nothing.
    virtual BOOL WriteXml(CXMLWriter& writer) const;
    // node: the row's element.
    virtual BOOL ReadXml(CXmlNode& node);
    virtual int GetCursorKind() const = 0;
    virtual BOOL UsesToken(const CToken& token) const;

    int GetHeight() const { return m_height; }
    void SetHeight(int lines) { m_height = lines; }
    // For the editor's line bookkeeping.
    int* GetHeightPtr() { return &m_height; }
    int GetCursorCell() const { return m_cursor; }

protected:
    CTableItem() = default;
    CTableItem(const CTableItem&) = default;
    CTableItem& operator=(const CTableItem&) = default;

    int m_height = 1;
    int m_cursor = 0;
};

// The state row: the state-name cell and the state field. The name cell runs down beside the
// input rows by the row's span.
class CState : public CTableItem {
    DECLARE_RUNTIME_CLASS(CState)
public:
    enum : int { NAME = 0, STATE_FIELD = 1 };

    explicit CState(IMachineContext* machine);
    // Copies the height and the state field; the name cell stays empty.
    CState& operator=(const CState& other);

    void Serialize(CArchive& ar) override;
    void Draw(CDC* pDC, CPoint& origin, const CSize* cell, UINT flags) override;
    CField* GetCurrentField() const override;
    void GetCursorRect(CPoint& origin, const CSize* cell, CRect* out) override;
    void GetCursorText(std::string& out, UINT flags) const override;
    int SetCursorText(const std::string& text, UINT flags) override;
    BOOL MoveCursorVertical(int dir, int* old) override;
    BOOL MoveCursorHorizontal(int dir) override;
    void SetCursor(int where, BOOL select) override;
    int SetCursorFieldHeight(int lines) override;
    int GetCursorFieldHeight() const override;
    int CalcHeight(CDC* pDC, const CSize* cell, UINT flags) override;
    int GetCursorKind() const override;
    BOOL UsesToken(const CToken& token) const override;

    // 0 on the name, the state field's sub-field line on the state field.
    int GetCursorLineInRow() const;

    CField& GetNameField() const { return *m_name; }
    CStateField& GetStateField() const { return *m_stateField; }
    int GetSpan() const { return m_span; }
    void SetSpan(int lines) { m_span = lines; }

private:
    std::unique_ptr<CField> m_name;
    std::unique_ptr<CStateField> m_stateField;
    int m_span = 0;

    void UpdateHeight();
};

// A row of two text cells under the cursor (the input-action and transition rows): the cursor
// moves between them, the row is as high as the higher one, and the record is the height and the
// two cells. Not stored on its own: the rows keep their own class names.
class CTwoFieldRow : public CTableItem {
    DECLARE_RUNTIME_CLASS(CTwoFieldRow)
public:
    void Serialize(CArchive& ar) override;
    CField* GetCurrentField() const override;
    void GetCursorText(std::string& out, UINT flags) const override;
    int SetCursorText(const std::string& text, UINT flags) override;
    BOOL MoveCursorVertical(int dir, int* old) override;
    BOOL MoveCursorHorizontal(int dir) override;
    int SetCursorFieldHeight(int lines) override;
    int GetCursorFieldHeight() const override;
    int CalcHeight(CDC* pDC, const CSize* cell, UINT flags) override;
    BOOL UsesToken(const CToken& token) const override;

    // Empties both text cells (the last input row of a table is emptied instead of deleted).
    void Clear();

protected:
    // firstTextCell: the cell index of the first text cell; the second follows it.
    explicit CTwoFieldRow(int firstTextCell) : m_firstTextCell(firstTextCell) {}
    // Copies the height and both text cells and puts the cursor on cell 0.
    void AssignRow(const CTwoFieldRow& other);
    // n: 0 or 1.
    virtual CField& TextCell(int n) const = 0;

private:
    int m_firstTextCell;

    CField* CellAt(int index) const;
    void UpdateHeight();
};

// An input-action row: a blank first cell, the condition and the action.
class CInput : public CTwoFieldRow {
    DECLARE_RUNTIME_CLASS(CInput)
public:
    enum : int { FIRST = 0, CONDITION = 1, ACTION = 2 };

    explicit CInput(IMachineContext* machine);
    // Copies the height and the condition and action cells.
    CInput& operator=(const CInput& other);

    void Draw(CDC* pDC, CPoint& origin, const CSize* cell, UINT flags) override;
    void GetCursorRect(CPoint& origin, const CSize* cell, CRect* out) override;
    void SetCursor(int where, BOOL select) override;
    int GetCursorKind() const override;
    // "InputAction" with the condition and the action; nothing when neither holds a name.
    BOOL WriteXml(CXMLWriter& writer) const override;
    BOOL ReadXml(CXmlNode& node) override;

    CTokenList* GetConditionList() const { return m_condition->GetTokenList(); }
    CTokenList* GetActionList() const { return m_action->GetTokenList(); }
    CField& GetFirstField() const { return *m_first; }
    CField& GetConditionField() const { return *m_condition; }
    CField& GetActionField() const { return *m_action; }

protected:
    std::unique_ptr<CField> m_first;
    std::unique_ptr<CField> m_condition;
    std::unique_ptr<CField> m_action;

    CField& TextCell(int n) const override { return n == 0 ? *m_condition : *m_action; }
};

// An input-action row of the "Always" table: the first cell reads "Always".
class CAlwaysInput : public CInput {
    DECLARE_RUNTIME_CLASS(CAlwaysInput)
public:
    explicit CAlwaysInput(IMachineContext* machine);
    CAlwaysInput& operator=(const CAlwaysInput& other);
};

// A transition row: the next state, the condition and a filled third cell.
class CTrans : public CTwoFieldRow {
    DECLARE_RUNTIME_CLASS(CTrans)
public:
    enum : int { NEXT_STATE = 0, CONDITION = 1, DUMMY = 2 };

    explicit CTrans(IMachineContext* machine);
    // Copies the height and the next-state and condition cells (not priority and position).
    CTrans& operator=(const CTrans& other);

    void Draw(CDC* pDC, CPoint& origin, const CSize* cell, UINT flags) override;
    void GetCursorRect(CPoint& origin, const CSize* cell, CRect* out) override;
    void SetCursor(int where, BOOL select) override;
    int GetCursorKind() const override;
    // "Transition" with its position, its priority, the condition and the next state; nothing when
    // neither cell holds a name. Reading takes the position; the table reads the priority.
    BOOL WriteXml(CXMLWriter& writer) const override;
    BOOL ReadXml(CXmlNode& node) override;

    CTokenList* GetNextStateList() const { return m_nextState->GetTokenList(); }
    CTokenList* GetConditionList() const { return m_condition->GetTokenList(); }
    CField& GetNextStateField() const { return *m_nextState; }
    CField& GetConditionField() const { return *m_condition; }
    CField& GetDummyField() const { return *m_dummy; }

    int GetPriority() const { return m_priority; }
    void SetPriority(int priority) { m_priority = priority; }
    CPoint GetPosition() const { return m_position; }
    void SetPosition(CPoint position) { m_position = position; }

private:
    int m_priority = 0;
    CPoint m_position; // of the transition in the diagram
    std::unique_ptr<CField> m_nextState;
    std::unique_ptr<CField> m_condition;
    std::unique_ptr<CField> m_dummy;

    CField& TextCell(int n) const override { return n == 0 ? *m_nextState : *m_condition; }
};

// The state's description above its rows.
class CComment : public CTableItem {
    DECLARE_RUNTIME_CLASS(CComment)
public:
    CComment() = default;
    CComment& operator=(const CComment& other);

    // u16 text height, then the text.
    void Serialize(CArchive& ar) override;
    void Draw(CDC* pDC, CPoint& origin, const CSize* cell, UINT flags) override;
    CField* GetCurrentField() const override { return nullptr; }
    void GetCursorRect(CPoint& origin, const CSize* cell, CRect* out) override;
    void GetCursorText(std::string& out, UINT) const override { out = m_text; }
    int SetCursorText(const std::string& text, UINT) override;
    BOOL MoveCursorVertical(int, int*) override { return FALSE; }
    BOOL MoveCursorHorizontal(int) override { return FALSE; }
    void SetCursor(int, BOOL) override {}
    int SetCursorFieldHeight(int lines) override;
    int GetCursorFieldHeight() const override { return m_textHeight; }
    int CalcHeight(CDC* pDC, const CSize* cell, UINT flags) override;
    int GetCursorKind() const override { return FIELD_COMMENT; }

    const std::string& GetText() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    int GetTextHeight() const { return m_textHeight; }
    int* GetTextHeightPtr() { return &m_textHeight; }
    BOOL IsSelected() const { return m_selected; }
    void SetSelected(BOOL selected) { m_selected = selected; }

private:
    int m_textHeight = 1;
    BOOL m_selected = FALSE;
    std::string m_text;
};

#pragma once
// The state row of a state table: the state-name cell and the state field. The name cell runs
// down beside the input rows by the row's span.

#include "model/table/TableItem.h"

#include <memory>

class IMachineContext;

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
    BOOL MoveCursorVertical(int dir, int* old) override;
    BOOL MoveCursorHorizontal(int dir) override;
    void SetCursor(int where, BOOL select) override;
    int SetCursorFieldHeight(int lines) override;
    int CalcHeight(CDC* pDC, const CSize* cell, UINT flags) override;
    int GetCursorKind() const override;
    BOOL UsesToken(const CToken& token) const override;

    // 0 on the name, the state field's sub-field line on the state field.
    int GetCursorLineInRow() const;

    CField& GetNameField() const { return m_name; }
    CStateField& GetStateField() const { return m_stateField; }
    int GetSpan() const { return m_span; }
    void SetSpan(int lines) { m_span = lines; }

private:
    // The cells are parts of the row, not allocations of their own: a document has many rows. The
    // row hands them out for change, as it always has.
    mutable CField m_name;
    mutable CStateField m_stateField;
    int m_span = 0;

    void UpdateHeight();
};

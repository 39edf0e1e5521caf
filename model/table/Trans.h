#pragma once
// The transition row of a state table: the next state, the condition and a filled third cell, with
// the transition's priority and its position in the diagram.

#include "model/table/TwoFieldRow.h"


class IMachineContext;

class CTrans : public CTwoFieldRow {
    DECLARE_RUNTIME_CLASS(CTrans)
public:
    enum : int { NEXT_STATE = 0, CONDITION = 1, DUMMY = 2 };

    explicit CTrans(IMachineContext* machine);
    // Copies the height and the next-state and condition cells (not priority and position).
    CTrans& operator=(const CTrans& other);

    void GetCursorRect(CPoint& origin, const CSize* cell, CRect* out) override;
    // "Transition" with its position, its priority, the condition and the next state; nothing when
    // neither cell holds a name. Reading takes the position; the table reads the priority.
    BOOL WriteXml(CXMLWriter& writer) const override;
    BOOL ReadXml(CXmlNode& node) override;

    CTokenList* GetNextStateList() const { return m_nextState.GetTokenList(); }
    CTokenList* GetConditionList() const { return m_condition.GetTokenList(); }
    CField& GetNextStateField() const { return m_nextState; }
    CField& GetConditionField() const { return m_condition; }
    CField& GetDummyField() const { return m_dummy; }

    int GetPriority() const { return m_priority; }
    void SetPriority(int priority) { m_priority = priority; }
    CPoint GetPosition() const { return m_position; }
    void SetPosition(CPoint position) { m_position = position; }

private:
    int m_priority = 0;
    CPoint m_position; // of the transition in the diagram
    // The cells are parts of the row, not allocations of their own: a document has many rows. The
    // row hands them out for change, as it always has.
    mutable CField m_nextState;
    mutable CField m_condition;
    mutable CDummyField m_dummy;

    CField& Cell(int index) const override {
        return index == 0 ? m_nextState : index == 1 ? m_condition : m_dummy;
    }
};

#pragma once
// The input-action rows of a state table: a blank first cell, the condition and the action; in the
// "Always" table the first cell reads "Always".

#include "model/table/TwoFieldRow.h"

#include <memory>

class IMachineContext;

class CInput : public CTwoFieldRow {
    DECLARE_RUNTIME_CLASS(CInput)
public:
    enum : int { FIRST = 0, CONDITION = 1, ACTION = 2 };

    explicit CInput(IMachineContext* machine);
    // Copies the height and the condition and action cells.
    CInput& operator=(const CInput& other);

    void GetCursorRect(CPoint& origin, const CSize* cell, CRect* out) override;
    // "InputAction" with the condition and the action; nothing when neither holds a name.
    BOOL WriteXml(CXMLWriter& writer) const override;
    BOOL ReadXml(CXmlNode& node) override;

    CTokenList* GetConditionList() const { return m_condition.GetTokenList(); }
    CTokenList* GetActionList() const { return m_action.GetTokenList(); }
    CField& GetFirstField() const { return *m_first; }
    CField& GetConditionField() const { return m_condition; }
    CField& GetActionField() const { return m_action; }

protected:
    std::unique_ptr<CField> m_first;
    // The cells are parts of the row, not allocations of their own: a document has many rows. The
    // row hands them out for change, as it always has.
    mutable CField m_condition;
    mutable CField m_action;

    CField& Cell(int index) const override {
        return index == 0 ? *m_first : index == 1 ? m_condition : m_action;
    }
};

// An input-action row of the "Always" table: the first cell reads "Always".
class CAlwaysInput : public CInput {
    DECLARE_RUNTIME_CLASS(CAlwaysInput)
public:
    explicit CAlwaysInput(IMachineContext* machine);
    CAlwaysInput& operator=(const CAlwaysInput& other);
};

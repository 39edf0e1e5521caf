/*
 * Builds the input-action rows from three cells and places the editor over the condition or the
 * action. The first cell is held by pointer so that the "Always" row can swap the blank cell for
 * one with fixed text of the same width, which leaves the column positions unchanged.
 */
#include "model/table/Input.h"

#include "model/tokens/TokenList.h"
#include "model/xml/XMLWriter.h"

IMPLEMENT_RUNTIME_CLASS(CInput, CTwoFieldRow)
IMPLEMENT_RUNTIME_CLASS(CAlwaysInput, CInput)

CInput::CInput(IMachineContext* machine)
    : CTwoFieldRow(CONDITION, FIELD_INPUT_CONDITION, FIELD_INPUT_ACTION),
      m_first(std::make_unique<CEmptyField>(kFirstCellWidth)),
      m_condition(machine, FIELD_INPUT_CONDITION, kConditionWidth),
      m_action(machine, FIELD_INPUT_ACTION, kActionWidth) {}

CInput& CInput::operator=(const CInput& other) {
    AssignRow(other);
    return *this;
}

void CInput::GetCursorRect(CPoint& origin, const CSize* cell, CRect* out) {
    // Each step gives up the shared border pixel: at 8 pixels per character the condition starts
    // at 21 * 8 - 1 = 167, the action 247 further on.
    origin.x += (m_first->GetWidth() + 1) * cell->cx - 1;
    if (m_cursor == ACTION)
        origin.x += (m_condition.GetWidth() + 1) * cell->cx - 1;
    CField* field = GetCurrentField();
    (field != nullptr ? field : &m_condition)->GetTextRect(origin, cell, out);
}

BOOL CInput::WriteXml(CXMLWriter& writer) const {
    if (!HasXmlContent())
        return TRUE;
    writer.StartElement("InputAction");
    // The result is kept until the element is closed, so a failing list does not leave it open.
    const BOOL ok = GetConditionList()->WriteXml(writer) && GetActionList()->WriteXml(writer);
    writer.EndElement();
    return ok;
}

BOOL CInput::ReadXml(CXmlNode& node) {
    GetConditionList()->ReadXml(node);
    GetActionList()->ReadXml(node);
    return TRUE;
}

CAlwaysInput::CAlwaysInput(IMachineContext* machine) : CInput(machine) {
    m_first = std::make_unique<CStaticField>(kFirstCellWidth, "Always");
}

CAlwaysInput& CAlwaysInput::operator=(const CAlwaysInput& other) {
    CInput::operator=(other);
    return *this;
}

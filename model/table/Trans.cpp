/*
 * Places the cursor rectangle of a transition row and carries the row to and from XML. Drawing,
 * cursor moves and heights come from CTwoFieldRow, which reaches the cells through Cell(). Copying
 * goes through AssignRow, so it also resets the cursor.
 */
#include "model/table/Trans.h"

#include "model/support/ArchiveFields.h"
#include "model/tokens/TokenList.h"
#include "model/xml/XMLWriter.h"
#include "model/xml/XmlNode.h"

IMPLEMENT_RUNTIME_CLASS(CTrans, CTwoFieldRow)

CTrans::CTrans(IMachineContext* machine)
    : CTwoFieldRow(NEXT_STATE, FIELD_NEXT_STATE, FIELD_TRANS_CONDITION),
      m_nextState(machine, FIELD_NEXT_STATE, kNextStateWidth),
      m_condition(machine, FIELD_TRANS_CONDITION, kConditionWidth), m_dummy(kDummyWidth) {}

CTrans& CTrans::operator=(const CTrans& other) {
    AssignRow(other);
    return *this;
}

// Moves the caller's origin to the condition cell: a next-state width of 10 and cx of 8 add 87.
void CTrans::GetCursorRect(CPoint& origin, const CSize* cell, CRect* out) {
    if (m_cursor == CONDITION)
        origin.x += (m_nextState.GetWidth() + 1) * cell->cx - 1;
    CField* field = GetCurrentField();
    (field != nullptr ? field : &m_nextState)->GetTextRect(origin, cell, out);
}

BOOL CTrans::WriteXml(CXMLWriter& writer) const {
    if (!HasXmlContent())
        return TRUE;
    writer.StartElement("Transition");
    AddPointAttribute(writer, m_position.x, m_position.y, "Pos");
    writer.ElementInt("Priority", m_priority);
    // A failed condition skips the next state, but the element is still closed.
    const BOOL ok = GetConditionList()->WriteXml(writer) && GetNextStateList()->WriteXml(writer);
    writer.EndElement();
    return ok;
}

BOOL CTrans::ReadXml(CXmlNode& node) {
    std::string pos;
    node.GetAttribute(pos, "Pos");
    // Without a "Pos" attribute the old position stays.
    if (!pos.empty())
        m_position = ReadPointText(pos);
    GetConditionList()->ReadXml(node);
    GetNextStateList()->ReadXml(node);
    return TRUE;
}

#include "model/table/Trans.h"

#include "model/support/ArchiveFields.h"
#include "model/tokens/TokenList.h"
#include "model/xml/XMLWriter.h"
#include "model/xml/XmlNode.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

IMPLEMENT_RUNTIME_CLASS(CTrans, CTwoFieldRow)

namespace {

// A decimal number as the C library reads one (leading blanks, sign, digits), kept in range.
int ReadDecimal(const std::string& text) {
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

} // namespace

CTrans::CTrans(IMachineContext* machine)
    : CTwoFieldRow(NEXT_STATE, FIELD_NEXT_STATE, FIELD_TRANS_CONDITION),
      m_nextState(machine, FIELD_NEXT_STATE, kNextStateWidth),
      m_condition(machine, FIELD_TRANS_CONDITION, kConditionWidth),
      m_dummy(kDummyWidth) {}

CTrans& CTrans::operator=(const CTrans& other) {
    AssignRow(other);
    return *this;
}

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
    const BOOL ok = GetConditionList()->WriteXml(writer) && GetNextStateList()->WriteXml(writer);
    writer.EndElement();
    return ok;
}

BOOL CTrans::ReadXml(CXmlNode& node) {
    std::string pos;
    node.GetAttribute(pos, "Pos");
    if (!pos.empty()) {
        const std::size_t semicolon = pos.find(';');
        if (semicolon == std::string::npos) {
            m_position = CPoint(0, ReadDecimal(pos));
        } else {
            m_position =
                CPoint(ReadDecimal(pos.substr(0, semicolon)), ReadDecimal(pos.substr(semicolon + 1)));
        }
    }
    GetConditionList()->ReadXml(node);
    GetNextStateList()->ReadXml(node);
    return TRUE;
}

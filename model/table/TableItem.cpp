#include "model/table/TableItem.h"

#include "model/support/ArchiveFields.h"
#include "model/table/TextDrawing.h"
#include "model/xml/XMLWriter.h"
#include "model/xml/XmlNode.h"
#include "platform/core/Archive.h"
#include "platform/gdi/DC.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

IMPLEMENT_RUNTIME_CLASS(CTableItem, CObject)
IMPLEMENT_RUNTIME_CLASS(CState, CTableItem)
IMPLEMENT_RUNTIME_CLASS(CTwoFieldRow, CTableItem)
IMPLEMENT_RUNTIME_CLASS(CInput, CTwoFieldRow)
IMPLEMENT_RUNTIME_CLASS(CAlwaysInput, CInput)
IMPLEMENT_RUNTIME_CLASS(CTrans, CTwoFieldRow)
IMPLEMENT_RUNTIME_CLASS(CComment, CTableItem)

namespace {

// The lines a measured height in pixels needs, at least 1.
int LinesFor(int heightPx, int lineHeight) {
    if (lineHeight <= 0)
        return 1;
    int lines = heightPx / lineHeight;
    if (lines * lineHeight < heightPx)
        ++lines;
    return std::max(lines, 1);
}

void TextOf(const CField* field, std::string& out, UINT flags) {
    if (field != nullptr)
        field->GetText(out, flags);
    else
        out.clear();
}

// A decimal number as the C library reads one (leading blanks, sign, digits), kept in range.
int ReadDecimal(const std::string& text) {
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

// Raw text kept from a lenient parse is written too, so that an export loses nothing.
bool HasContent(const CTokenList* list) {
    return list->HasName() || list->HasRawText();
}

} // namespace

BOOL CTableItem::WriteXml(CXMLWriter&) const {
    return TRUE;
}

BOOL CTableItem::ReadXml(CXmlNode&) {
    return TRUE;
}

BOOL CTableItem::UsesToken(const CToken&) const {
    return FALSE;
}

// ---- CState

CState::CState(IMachineContext* machine)
    : m_name(std::make_unique<CField>(machine, FIELD_STATE_NAME, kStateNameWidth)),
      m_stateField(std::make_unique<CStateField>(machine)) {
    m_height = 3;
    m_cursor = NAME;
}

CState& CState::operator=(const CState& other) {
    if (this != &other) {
        m_height = other.m_height;
        *m_stateField = *other.m_stateField;
        m_cursor = 0;
    }
    return *this;
}

void CState::Serialize(CArchive& ar) {
    SerializeHeight(ar, m_height);
    m_name->Serialize(ar);
    m_stateField->Serialize(ar);
}

void CState::Draw(CDC* pDC, CPoint& origin, const CSize* cell, UINT flags) {
    const int h = (m_height + 1) * cell->cy;
    CPoint at = origin;
    m_name->Draw(pDC, at, cell, m_span * cell->cy + h, flags);
    at.y = origin.y;
    m_stateField->Draw(pDC, at, cell, h + 1, flags);
    origin = at;
}

CField* CState::GetCurrentField() const {
    if (m_cursor == NAME)
        return m_name.get();
    if (m_cursor == STATE_FIELD)
        return &m_stateField->Current();
    return nullptr;
}

void CState::GetCursorRect(CPoint& origin, const CSize* cell, CRect* out) {
    const int y0 = origin.y;
    if (m_cursor == STATE_FIELD) {
        origin.x += (m_name->GetWidth() + 1) * cell->cx;
        m_stateField->GetTextRect(origin, cell, out);
        if (m_stateField->GetCurrentIndex() == CStateField::EXIT)
            out->bottom = y0 + (m_height + 1) * cell->cy;
    } else {
        m_name->GetTextRect(origin, cell, out);
        out->bottom += m_span * cell->cy;
    }
}

void CState::GetCursorText(std::string& out, UINT flags) const {
    TextOf(GetCurrentField(), out, flags);
}

int CState::SetCursorText(const std::string& text, UINT flags) {
    CField* field = GetCurrentField();
    return field != nullptr ? field->SetText(text, flags) : 0;
}

BOOL CState::MoveCursorVertical(int dir, int* old) {
    if (old != nullptr)
        *old = m_cursor;
    if (m_cursor == STATE_FIELD)
        return m_stateField->MoveCursor(dir, old);
    m_name->SetSelected(FALSE);
    return FALSE;
}

BOOL CState::MoveCursorHorizontal(int dir) {
    if (m_cursor == STATE_FIELD) {
        if (m_stateField->MoveCursorBy(dir))
            return TRUE;
        if (dir > 0)
            return FALSE;
        m_cursor = NAME;
        m_name->SetSelected(TRUE);
        return TRUE;
    }
    m_name->SetSelected(FALSE);
    if (dir < 0)
        return FALSE;
    m_cursor = STATE_FIELD;
    m_stateField->SetCursor(CURSOR_FIRST, TRUE);
    return TRUE;
}

void CState::SetCursor(int where, BOOL select) {
    if (where == CURSOR_KEEP) {
        if (m_cursor == NAME)
            m_name->SetSelected(select);
        else if (m_cursor == STATE_FIELD)
            m_stateField->SetCursor(CURSOR_KEEP, select);
    } else if (where == CURSOR_FIRST) {
        m_cursor = NAME;
        m_name->SetSelected(select);
    } else {
        m_cursor = STATE_FIELD;
        m_stateField->SetCursor(where, select);
    }
}

void CState::UpdateHeight() {
    m_height = std::max(m_name->GetHeight(), m_stateField->GetHeight());
}

int CState::SetCursorFieldHeight(int lines) {
    if (m_cursor == NAME)
        m_name->SetHeight(lines);
    else if (m_cursor == STATE_FIELD)
        m_stateField->SetSubFieldHeight(lines);
    UpdateHeight();
    return m_height;
}

int CState::GetCursorFieldHeight() const {
    const CField* field = GetCurrentField();
    return field != nullptr ? field->GetHeight() : 0;
}

int CState::CalcHeight(CDC* pDC, const CSize* cell, UINT flags) {
    m_name->SetHeight(m_name->CalcHeight(pDC, cell, flags));
    m_stateField->CalcSubFieldHeights(pDC, cell, flags);
    UpdateHeight();
    return m_height;
}

int CState::GetCursorKind() const {
    if (m_cursor == NAME)
        return FIELD_STATE_NAME;
    if (m_cursor == STATE_FIELD)
        return FIELD_ENTRY_ACTION + m_stateField->GetCurrentIndex();
    return FIELD_NONE;
}

BOOL CState::UsesToken(const CToken& token) const {
    return m_name->UsesToken(token) || m_stateField->UsesToken(token);
}

int CState::GetCursorLineInRow() const {
    return m_cursor == STATE_FIELD ? m_stateField->GetSubFieldLine() : 0;
}

// ---- CTwoFieldRow

void CTwoFieldRow::AssignRow(const CTwoFieldRow& other) {
    if (this != &other) {
        m_height = other.m_height;
        TextCell(0) = other.TextCell(0);
        TextCell(1) = other.TextCell(1);
        m_cursor = 0;
    }
}

void CTwoFieldRow::Serialize(CArchive& ar) {
    SerializeHeight(ar, m_height);
    TextCell(0).Serialize(ar);
    TextCell(1).Serialize(ar);
}

CField* CTwoFieldRow::CellAt(int index) const {
    if (index == m_firstTextCell)
        return &TextCell(0);
    if (index == m_firstTextCell + 1)
        return &TextCell(1);
    return nullptr;
}

CField* CTwoFieldRow::GetCurrentField() const {
    return CellAt(m_cursor);
}

void CTwoFieldRow::GetCursorText(std::string& out, UINT flags) const {
    TextOf(GetCurrentField(), out, flags);
}

int CTwoFieldRow::SetCursorText(const std::string& text, UINT flags) {
    CField* field = GetCurrentField();
    return field != nullptr ? field->SetText(text, flags) : 0;
}

BOOL CTwoFieldRow::MoveCursorVertical(int, int* old) {
    if (old != nullptr)
        *old = m_cursor;
    if (CField* field = GetCurrentField())
        field->SetSelected(FALSE);
    return FALSE;
}

BOOL CTwoFieldRow::MoveCursorHorizontal(int dir) {
    if (CField* field = GetCurrentField())
        field->SetSelected(FALSE);
    m_cursor += dir;
    if (CField* field = GetCurrentField()) {
        field->SetSelected(TRUE);
        return TRUE;
    }
    return FALSE;
}

void CTwoFieldRow::UpdateHeight() {
    m_height = std::max(TextCell(0).GetHeight(), TextCell(1).GetHeight());
}

int CTwoFieldRow::SetCursorFieldHeight(int lines) {
    if (CField* field = GetCurrentField())
        field->SetHeight(lines);
    UpdateHeight();
    return m_height;
}

int CTwoFieldRow::GetCursorFieldHeight() const {
    const CField* field = GetCurrentField();
    return field != nullptr ? field->GetHeight() : 0;
}

int CTwoFieldRow::CalcHeight(CDC* pDC, const CSize* cell, UINT flags) {
    for (CField* field : {&TextCell(0), &TextCell(1)})
        field->SetHeight(field->CalcHeight(pDC, cell, flags));
    UpdateHeight();
    return m_height;
}

BOOL CTwoFieldRow::UsesToken(const CToken& token) const {
    return TextCell(0).UsesToken(token) || TextCell(1).UsesToken(token);
}

void CTwoFieldRow::Clear() {
    for (CField* field : {&TextCell(0), &TextCell(1)}) {
        field->SetText(std::string(), 0);
        field->SetHeight(1);
    }
    m_height = 1;
}

// ---- CInput

CInput::CInput(IMachineContext* machine)
    : CTwoFieldRow(CONDITION), m_first(std::make_unique<CEmptyField>(kFirstCellWidth)),
      m_condition(std::make_unique<CField>(machine, FIELD_INPUT_CONDITION, kConditionWidth)),
      m_action(std::make_unique<CField>(machine, FIELD_INPUT_ACTION, kActionWidth)) {
    m_cursor = CONDITION;
}

CInput& CInput::operator=(const CInput& other) {
    AssignRow(other);
    return *this;
}

void CInput::Draw(CDC* pDC, CPoint& origin, const CSize* cell, UINT flags) {
    const int h = (m_height + 1) * cell->cy;
    m_first->Draw(pDC, origin, cell, h, flags);
    m_condition->Draw(pDC, origin, cell, h, flags);
    m_action->Draw(pDC, origin, cell, h, flags);
    origin.y += h;
}

void CInput::GetCursorRect(CPoint& origin, const CSize* cell, CRect* out) {
    origin.x += (m_first->GetWidth() + 1) * cell->cx - 1;
    if (m_cursor == ACTION)
        origin.x += (m_condition->GetWidth() + 1) * cell->cx - 1;
    CField* field = GetCurrentField();
    (field != nullptr ? field : m_condition.get())->GetTextRect(origin, cell, out);
}

void CInput::SetCursor(int where, BOOL select) {
    switch (where) {
    case CURSOR_KEEP:
        break;
    case CURSOR_FIRST:
    case FIRST:
    case CONDITION:
        m_cursor = CONDITION;
        break;
    case CURSOR_LAST:
    case ACTION:
        m_cursor = ACTION;
        break;
    default:
        return; // names no cell
    }
    if (CField* field = GetCurrentField())
        field->SetSelected(select);
}

int CInput::GetCursorKind() const {
    if (m_cursor == CONDITION)
        return FIELD_INPUT_CONDITION;
    if (m_cursor == ACTION)
        return FIELD_INPUT_ACTION;
    return FIELD_NONE;
}

BOOL CInput::WriteXml(CXMLWriter& writer) const {
    if (!HasContent(GetConditionList()) && !HasContent(GetActionList()))
        return TRUE;
    writer.StartElement("InputAction");
    const BOOL ok = GetConditionList()->WriteXml(writer) && GetActionList()->WriteXml(writer);
    writer.EndElement();
    return ok;
}

BOOL CInput::ReadXml(CXmlNode& node) {
    GetConditionList()->ReadXml(node);
    GetActionList()->ReadXml(node);
    return TRUE;
}

// ---- CAlwaysInput

CAlwaysInput::CAlwaysInput(IMachineContext* machine) : CInput(machine) {
    m_first = std::make_unique<CStaticField>(kFirstCellWidth, "Always");
}

CAlwaysInput& CAlwaysInput::operator=(const CAlwaysInput& other) {
    CInput::operator=(other);
    return *this;
}

// ---- CTrans

CTrans::CTrans(IMachineContext* machine)
    : CTwoFieldRow(NEXT_STATE),
      m_nextState(std::make_unique<CField>(machine, FIELD_NEXT_STATE, kNextStateWidth)),
      m_condition(std::make_unique<CField>(machine, FIELD_TRANS_CONDITION, kConditionWidth)),
      m_dummy(std::make_unique<CDummyField>(kDummyWidth)) {
    m_cursor = NEXT_STATE;
}

CTrans& CTrans::operator=(const CTrans& other) {
    AssignRow(other);
    return *this;
}

void CTrans::Draw(CDC* pDC, CPoint& origin, const CSize* cell, UINT flags) {
    const int h = (m_height + 1) * cell->cy;
    m_nextState->Draw(pDC, origin, cell, h, flags);
    m_condition->Draw(pDC, origin, cell, h, flags);
    m_dummy->Draw(pDC, origin, cell, h, flags);
    origin.y += h;
}

void CTrans::GetCursorRect(CPoint& origin, const CSize* cell, CRect* out) {
    if (m_cursor == CONDITION)
        origin.x += (m_nextState->GetWidth() + 1) * cell->cx - 1;
    CField* field = GetCurrentField();
    (field != nullptr ? field : m_nextState.get())->GetTextRect(origin, cell, out);
}

void CTrans::SetCursor(int where, BOOL select) {
    switch (where) {
    case CURSOR_KEEP:
        break;
    case CURSOR_FIRST:
    case NEXT_STATE:
        m_cursor = NEXT_STATE;
        break;
    case CURSOR_LAST:
    case CONDITION:
    case DUMMY:
        m_cursor = CONDITION;
        break;
    default:
        return; // names no cell
    }
    if (CField* field = GetCurrentField())
        field->SetSelected(select);
}

int CTrans::GetCursorKind() const {
    if (m_cursor == NEXT_STATE)
        return FIELD_NEXT_STATE;
    if (m_cursor == CONDITION)
        return FIELD_TRANS_CONDITION;
    return FIELD_NONE;
}

BOOL CTrans::WriteXml(CXMLWriter& writer) const {
    if (!HasContent(GetNextStateList()) && !HasContent(GetConditionList()))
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

// ---- CComment

CComment& CComment::operator=(const CComment& other) {
    if (this != &other) {
        m_text = other.m_text;
        m_textHeight = other.m_textHeight;
        m_height = other.m_height;
        m_selected = FALSE;
    }
    return *this;
}

void CComment::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<WORD>(m_textHeight);
        ar << m_text;
    } else {
        WORD h = 0;
        ar >> h;
        ar >> m_text;
        m_textHeight = h;
        m_height = h;
    }
}

void CComment::Draw(CDC* pDC, CPoint& origin, const CSize* cell, UINT flags) {
    // Under the cursor in the plain display the in-place editor shows the text.
    if (!(m_selected && flags == 0)) {
        CPoint at = origin;
        CRect rect;
        GetCursorRect(at, cell, &rect);
        rect.left += 1;
        rect.right -= 1;
        if (flags & DRAW_NO_VISIBILITY_TEST)
            DrawWrappedText(pDC, m_text, &rect, kCellTextFormat);
        else
            pDC->DrawText(m_text, &rect, kCellTextFormat);
    }
    origin.y += m_textHeight * cell->cy + cell->cy / 2;
}

void CComment::GetCursorRect(CPoint& origin, const CSize* cell, CRect* out) {
    out->SetRect(origin.x, origin.y, origin.x + kTableColumns * cell->cx,
                 origin.y + (m_textHeight + 1) * cell->cy);
}

int CComment::SetCursorText(const std::string& text, UINT) {
    m_text = text;
    return 0;
}

int CComment::SetCursorFieldHeight(int lines) {
    m_textHeight = lines;
    return m_textHeight;
}

int CComment::CalcHeight(CDC* pDC, const CSize* cell, UINT flags) {
    CRect rect(0, 0, kTableColumns * cell->cx - 2, 0);
    const int h = (flags & DRAW_NO_VISIBILITY_TEST) ? DrawWrappedText(pDC, m_text, &rect, kCellMeasureFormat)
                                                    : pDC->DrawText(m_text, &rect, kCellMeasureFormat);
    m_textHeight = LinesFor(h, cell->cy);
    m_height = m_textHeight;
    return m_textHeight;
}

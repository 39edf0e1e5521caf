/*
 * Gives table rows their default behaviour: cursor text and height go to the cell that
 * GetCurrentField names, while the XML and token methods are neutral answers for rows that don't
 * override them.
 */
#include "model/table/TableItem.h"

IMPLEMENT_RUNTIME_CLASS(CTableItem, CObject)

void CTableItem::GetCursorText(std::string& out, UINT flags) const {
    if (const CField* field = GetCurrentField())
        field->GetText(out, flags);
    else
        out.clear();
}

int CTableItem::SetCursorText(const std::string& text, UINT flags) {
    CField* field = GetCurrentField();
    return field != nullptr ? field->SetText(text, flags) : 0;
}

int CTableItem::GetCursorFieldHeight() const {
    const CField* field = GetCurrentField();
    return field != nullptr ? field->GetHeight() : 0;
}

// TRUE matters: a table stops writing at the first FALSE.
BOOL CTableItem::WriteXml(CXMLWriter&) const {
    return TRUE;
}

BOOL CTableItem::ReadXml(CXmlNode&) {
    return TRUE;
}

BOOL CTableItem::UsesToken(const CToken&) const {
    return FALSE;
}

/*
 * Archives and copies a command's name and number, base item first. Assign takes the number only
 * from another CTmplCmdName; from other items it takes just the base part.
 */
#include "model/dict/TmplCmdName.h"

#include "platform/core/Archive.h"

IMPLEMENT_STORABLE_CLASS(CTmplCmdName, CDictItem, 0)

CTmplCmdName::CTmplCmdName(std::string name, WORD value) : CDictItem(std::move(name)), m_nValue(value) {}

void CTmplCmdName::Serialize(CArchive& ar) {
    CDictItem::Serialize(ar);
    if (ar.IsStoring())
        ar << m_nValue;
    else
        ar >> m_nValue;
}

void CTmplCmdName::Assign(const CDictItem& source) {
    CDictItem::Assign(source);
    if (auto* pCmd = dynamic_cast<const CTmplCmdName*>(&source))
        m_nValue = pCmd->m_nValue;
}

/*
 * Stores and copies an object's type and description on top of what the base item handles, calling
 * the base first in both cases.
 */
#include "model/dict/IdName.h"

#include "platform/core/Archive.h"

IMPLEMENT_STORABLE_CLASS(CIdName, CDictItem, 0)

CIdName::CIdName(std::string name, WORD type, std::string description)
    : CDictItem(std::move(name)), m_nType(type), m_strDescription(std::move(description)) {}

void CIdName::Serialize(CArchive& ar) {
    CDictItem::Serialize(ar);
    // Both branches must keep the same field order, or stored dictionaries cannot be read back.
    if (ar.IsStoring())
        ar << m_nType << m_strDescription;
    else
        ar >> m_nType >> m_strDescription;
}

void CIdName::Assign(const CDictItem& source) {
    CDictItem::Assign(source);
    // A source of another class changes only the base part; type and description stay.
    if (auto* pId = dynamic_cast<const CIdName*>(&source)) {
        m_nType = pId->m_nType;
        m_strDescription = pId->m_strDescription;
    }
}

/*
 * Archives and copies the object slot and the value behind a name, after the CDictItem part.
 * Reading must keep the order of writing: base item, slot, value.
 */
#include "model/dict/OutName.h"

#include "platform/core/Archive.h"

IMPLEMENT_STORABLE_CLASS(COutName, CDictItem, 0)

COutName::COutName(std::string name, WORD idSlot, WORD value)
    : CDictItem(std::move(name)), m_nIdSlot(idSlot), m_nValue(value) {}

void COutName::Serialize(CArchive& ar) {
    CDictItem::Serialize(ar);
    if (ar.IsStoring())
        ar << m_nIdSlot << m_nValue;
    else
        ar >> m_nIdSlot >> m_nValue;
}

void COutName::Assign(const CDictItem& source) {
    CDictItem::Assign(source);
    // A source of another class leaves slot, value and clear flag unchanged.
    if (auto* pOut = dynamic_cast<const COutName*>(&source)) {
        m_nIdSlot = pOut->m_nIdSlot;
        m_nValue = pOut->m_nValue;
        m_clearFlag = pOut->m_clearFlag;
    }
}

bool COutName::RefersToId(WORD idSlot) const {
    return m_nIdSlot == idSlot;
}

/*
 * Archives and copies a state's name with its template slot. Here the slot comes before the base
 * item in the archive, and -1 travels as the WORD 0xFFFF.
 */
#include "model/dict/StateName.h"

#include "model/support/FileVersion.h"
#include "platform/core/Archive.h"

IMPLEMENT_STORABLE_CLASS(CStateName, CDictItem, 0)

CStateName::CStateName(std::string name, short templateValue)
    : CDictItem(std::move(name)), m_nValue(templateValue) {}

void CStateName::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<WORD>(m_nValue);
        CDictItem::Serialize(ar);
    } else {
        WORD value = 0;
        // Read for old files too, although the value is then dropped; otherwise the name would be
        // read from the wrong place.
        ar >> value;
        CDictItem::Serialize(ar);
        // Template values before 0.99 meant something else.
        m_nValue = IsFileOlderThan(0, 99) ? short(-1) : static_cast<short>(value);
    }
}

void CStateName::Assign(const CDictItem& source) {
    CDictItem::Assign(source);
    if (auto* pState = dynamic_cast<const CStateName*>(&source))
        m_nValue = pState->m_nValue;
}

/*
 * Stores an input name as a COutName plus two flags. Serialize and Assign let the base class
 * handle its part first and then add the flags, so the archive holds the base data followed by one
 * flag byte.
 */
#include "model/dict/InputName.h"

#include "platform/core/Archive.h"

IMPLEMENT_STORABLE_CLASS(CInputName, COutName, 0)

namespace {
constexpr BYTE kInitBit = 0x01;
constexpr BYTE kNegatedBit = 0x02;
} // namespace

CInputName::CInputName(std::string name, WORD idSlot, WORD value, BOOL init, BOOL negated)
    : COutName(std::move(name), idSlot, value), m_bInit(init ? TRUE : FALSE),
      m_bNegated(negated ? TRUE : FALSE) {}

void CInputName::SerializeFlags(CArchive& ar) {
    if (ar.IsStoring()) {
        // Both flags share the byte: a negated start input is written as 1 | 2 = 3.
        BYTE flags = static_cast<BYTE>((m_bInit ? kInitBit : 0) | (m_bNegated ? kNegatedBit : 0));
        ar << flags;
    } else {
        BYTE flags = 0;
        ar >> flags;
        m_bInit = (flags & kInitBit) != 0;
        m_bNegated = (flags & kNegatedBit) != 0;
    }
}

void CInputName::Serialize(CArchive& ar) {
    COutName::Serialize(ar);
    SerializeFlags(ar);
}

void CInputName::Assign(const CDictItem& source) {
    COutName::Assign(source);
    // A source that is no CInputName leaves both flags as they were.
    if (auto* pInput = dynamic_cast<const CInputName*>(&source)) {
        m_bInit = pInput->m_bInit;
        m_bNegated = pInput->m_bNegated;
    }
}

WORD CInputName::GetIdSlotAt(WORD) const {
    return m_nIdSlot;
}

WORD CInputName::GetValueAt(WORD) const {
    return m_nValue;
}

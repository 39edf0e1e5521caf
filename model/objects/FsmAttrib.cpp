/*
 * Stores one attribute record and turns an object id's type code into the type id and the kind
 * that the record holds.
 */
#include "model/objects/FsmAttrib.h"

#include "model/support/PrjFileVersion.h"
#include "model/types/DictTypes.h"
#include "platform/core/Archive.h"

IMPLEMENT_STORABLE_CLASS(CFsmAttrib, CObject, 0)

CFsmAttrib::CFsmAttrib(std::string name, WORD typeId, WORD slot, std::string description, WORD kind)
    : m_strName(std::move(name)), m_nTypeId(typeId), m_nSlot(slot), m_strDescription(std::move(description)),
      m_nKind(kind) {}

void CFsmAttrib::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strName << m_nTypeId << m_nSlot << m_strDescription << m_nKind;
        return;
    }
    ar >> m_strName >> m_nTypeId >> m_nSlot >> m_strDescription;
    // An older record ends at the description, so without this a reused object would keep its
    // previous kind.
    m_nKind = 0;
    // The kind came with project files of 0.11.
    if (!IsPrjFileOlderThan(0, 11))
        ar >> m_nKind;
}

WORD CFsmAttrib::AttribTypeOf(WORD objectType) {
    if (objectType == TYPE_CMD || objectType == TYPE_CMD_IN || objectType == TYPE_CMD_OUT)
        return TYPE_CMD;
    return objectType;
}

// Only the plain command code is changed, so the kind still separates commands that AttribTypeOf
// merges into one type.
WORD CFsmAttrib::AttribKindOf(WORD objectType) {
    if (objectType == TYPE_CMD)
        return TYPE_CMD_OUT;
    return objectType;
}

/*
 * Orders, searches and converts the names of a machine with the help of an object-id dictionary it
 * does not own. Names hold object slots, and CompareByObject turns two slots into places in that
 * dictionary's order, so a change of the object order leaves the names out of order until
 * ResortAndRefresh runs. The input dictionary uses the same comparison, searches and conversion,
 * which is why items are read here as COutName and tested for CInputName where the negated flag
 * matters.
 */
#include "model/dict/IODict.h"

#include "model/services/AppServices.h"
#include "model/types/DictTypes.h"
#include "model/support/FileVersion.h"
#include "model/dict/IdDict.h"
#include "model/dict/IdName.h"
#include "model/dict/InputName.h"
#include "model/dict/OutName.h"

IMPLEMENT_STORABLE_CLASS(CIODict, CDict, 0)

CIODict::CIODict() {
    SetKeepSlots(true);
}

void CIODict::Serialize(CArchive& ar) {
    // The destructor puts the previous dictionary back, also when the archive throws.
    CCurrentIdDictScope current(m_pIdDict);
    CDict::Serialize(ar);
}

const CRuntimeClass* CIODict::GetItemClass() const {
    return RUNTIME_CLASS(COutName);
}

int CIODict::CompareByObject(const COutName& a, const COutName& b) const {
    if (a.IsEqual(b))
        return 0;
    if (m_pIdDict != nullptr) {
        // The result is 0 only for the same slot, so names are compared only within one object.
        int c = m_pIdDict->CompareSlots(a.GetIdSlot(), b.GetIdSlot());
        if (c != 0)
            return c;
    }
    return CDict::Compare(&a, &b);
}

int CIODict::Compare(const CDictItem* a, const CDictItem* b) const {
    auto* pa = dynamic_cast<const COutName*>(a);
    auto* pb = dynamic_cast<const COutName*>(b);
    if (pa == nullptr || pb == nullptr)
        return CDict::Compare(a, b);
    return CompareByObject(*pa, *pb);
}

WORD CIODict::ObjectType(WORD idSlot) const {
    const CIdName* pId = m_pIdDict != nullptr ? m_pIdDict->GetIdAt(idSlot) : nullptr;
    return pId != nullptr ? pId->GetType() : WORD(0xFFFF);
}

// Values change in place and nothing marks them as converted, so this may run only once after a
// load: a digital 2 becomes 1, and a second run would make it 0. A digital 0 stays, as subtracting
// would wrap the WORD to 65535. For counter outputs of old files 5 becomes 6 and 6 becomes 7.
void CIODict::ConvertOldValues() {
    const bool before091 = IsFileOlderThan(0, 91);
    const bool before092 = IsFileOlderThan(0, 92);
    if (!before091 && !before092)
        return;
    for (WORD position = 0; position < GetCount(); ++position) {
        auto* pName = dynamic_cast<COutName*>(GetAtSorted(position));
        if (pName == nullptr)
            continue;
        WORD type = ObjectType(pName->GetIdSlot());
        if (type == 0xFFFF)
            continue;
        // Digital values used to count from 1.
        if (before091 && (type == TYPE_DI || type == TYPE_DO) && pName->GetValue() != 0)
            pName->SetValue(pName->GetValue() - 1);
        // Counter outputs gained a value before Inc and Dec.
        if (before092 && GetKind() == 1 && (type == TYPE_CNT || type == TYPE_ECNT) &&
            (pName->GetValue() == 5 || pName->GetValue() == 6))
            pName->SetValue(pName->GetValue() + 1);
    }
}

bool CIODict::IsIdUsed(WORD idSlot) const {
    for (WORD slot : SortedSlots()) {
        auto* pName = dynamic_cast<const COutName*>(GetAt(slot));
        if (pName != nullptr && pName->RefersToId(idSlot))
            return true;
    }
    return false;
}

WORD CIODict::CountIdUses(WORD idSlot) const {
    WORD count = 0;
    for (WORD slot : SortedSlots()) {
        auto* pName = dynamic_cast<const COutName*>(GetAt(slot));
        // Looks only at the assignment the name was made with, while IsIdUsed asks RefersToId,
        // which covers all pairs of a CFsmName. A name made on object 3 with a second pair on
        // object 5 is a use of 5 for IsIdUsed but adds nothing here.
        if (pName != nullptr && pName->GetIdSlot() == idSlot)
            ++count;
    }
    return count;
}

WORD CIODict::FindSameAssignment(WORD idSlot, WORD value, WORD exceptSlot, BOOL negated) const {
    for (WORD slot : SortedSlots()) {
        if (slot == exceptSlot)
            continue;
        auto* pName = dynamic_cast<const COutName*>(GetAt(slot));
        if (pName == nullptr || pName->GetIdSlot() != idSlot || pName->GetValue() != value)
            continue;
        auto* pInput = dynamic_cast<const CInputName*>(pName);
        BOOL nameNegated = pInput != nullptr ? pInput->GetNegated() : FALSE;
        // Both flags are reduced to true or false first, since two set BOOLs may hold different
        // numbers. Output names count as not negated.
        if ((nameNegated != 0) == (negated != 0))
            return slot;
    }
    return kNoSlot;
}

void CIODict::ResortAndRefresh() {
    Resort();
    App().RefreshNameLists(GetKind());
}

int CIODict::CopyFrom(const CIODict& other) {
    int result = CopySlotsFrom(other, [](const CDictItem& item) -> CDictItem* {
        auto* pName = dynamic_cast<const COutName*>(&item);
        return pName != nullptr ? new COutName(*pName) : nullptr;
    });
    // Both dictionaries now refer to the same object-id dictionary; only the names are copied.
    m_pIdDict = other.m_pIdDict;
    return result;
}

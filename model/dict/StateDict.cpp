/*
 * Keeps the states in two parts: the first m_nFixedCount positions have a given order, the rest
 * sort by name. InitFromTemplate fills the fixed part, SyncWithTemplate brings it back in line
 * with the template, and DetachTemplate cuts the link. A state remembers its template state by
 * slot, not by name, so a rename in the template can be followed. Loading, Modify and both
 * template copies reread the init name from slot 0.
 */
#include "model/dict/StateDict.h"

#include "model/services/AppServices.h"
#include "model/ModelStrings.h"
#include "model/support/FileVersion.h"
#include "model/dict/IdDict.h"
#include "model/dict/IdDictOwner.h"
#include "model/dict/StateName.h"
#include "model/support/StringTable.h"
#include "model/services/Template.h"
#include "platform/core/Archive.h"
#include "platform/core/UiServices.h"

#include <algorithm>

IMPLEMENT_STORABLE_CLASS(CStateDict, CDict, 0)

CStateDict::CStateDict() {
    // Slot numbers carry meaning here: slot 0 is the init state, and copied states store the slot
    // of their template state.
    SetKeepSlots(true);
}

const CRuntimeClass* CStateDict::GetItemClass() const {
    return RUNTIME_CLASS(CStateName);
}

CStateName* CStateDict::GetStateAt(WORD slot) const {
    return static_cast<CStateName*>(GetAt(slot));
}

void CStateDict::TakeInitNameFromSlot0() {
    // With slot 0 empty, the name known so far stays.
    if (const CDictItem* pInit = GetAt(0))
        m_strInitState = pInit->GetName();
}

// The count stands before the items. Files older than 0.95 lack it, so reading it there would
// consume the first bytes of the items.
void CStateDict::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_nFixedCount;
    } else if (IsFileOlderThan(0, 95)) {
        m_nFixedCount = 0;
    } else {
        ar >> m_nFixedCount;
    }
    CDict::Serialize(ar);
    TakeInitNameFromSlot0();
}

// Fixed states compare by position, others by the base order, and a fixed one comes before any
// other. With 3 fixed states, positions 1 and 7 give -1 whatever the names are.
int CStateDict::Compare(const CDictItem* a, const CDictItem* b) const {
    // Positions of the names in the order as it stands; kNoSlot for an item being placed.
    const WORD pa = FindSortedPos(a->GetName());
    const WORD pb = FindSortedPos(b->GetName());
    const WORD fixed = m_nFixedCount;
    if (pa < fixed) {
        if (pb >= fixed)
            return -1;
        if (pa == pb)
            return 0;
        return pa < pb ? -1 : 1;
    }
    if (pb < fixed)
        return 1;
    return CDict::Compare(a, b);
}

int CStateDict::Modify(WORD slot, const CDictItem& source) {
    int result = CDict::Modify(slot, source);
    if (result != 0 && slot == 0)
        TakeInitNameFromSlot0();
    return result;
}

WORD CStateDict::AddInitState() {
    // The state is named from m_strInitState, so that must be right before the call; -1 means no
    // template state.
    auto init = std::make_unique<CStateName>(m_strInitState, short(-1));
    WORD slot = InsertAt(0, init.get());
    if (slot == kNoSlot)
        return kNoSlot;
    // The dictionary owns the state only after a successful insert; until then the unique_ptr
    // frees it.
    init.release();
    ++m_nFixedCount;
    return slot;
}

void CStateDict::InitFromTemplate(const CDict& templateStates) {
    RemoveAll();
    m_nFixedCount = 0;
    for (WORD position = 0; position < templateStates.GetCount(); ++position) {
        // Each copy refers to its template state, so that a later synchronisation finds it.
        auto state = std::make_unique<CStateName>(*templateStates.GetNameAtSorted(position),
                                                  static_cast<short>(templateStates.GetSlotAt(position)));
        if (InsertAt(position, state.get()) == kNoSlot)
            continue;
        state.release();
        // Counts successful inserts only, so the fixed part never includes a state that was
        // refused.
        ++m_nFixedCount;
    }
    TakeInitNameFromSlot0();
}

void CStateDict::DetachTemplate() {
    WORD fixed = std::min(m_nFixedCount, GetCount());
    for (WORD position = 0; position < fixed; ++position)
        static_cast<CStateName*>(GetAtSorted(position))->SetValue(-1);
    m_nFixedCount = 1;
}

int CStateDict::SyncWithTemplate() {
    // Without an owner document or an id dictionary the template name is empty, which counts as
    // having no template.
    CIdDict* pIdDict = m_pOwnerDoc != nullptr ? m_pOwnerDoc->GetIdDict() : nullptr;
    std::string templateName = pIdDict != nullptr ? pIdDict->GetTemplateName() : std::string();
    if (templateName.empty())
        return 0;
    const ITemplate* pTemplate = FindTemplateByName(templateName);
    if (pTemplate == nullptr)
        return 2;
    const CDict& templateStates = pTemplate->GetStates();

    bool changed = false;
    // The fixed states follow the template's names, or leave the fixed part.
    WORD i = 0;
    // A count larger than the dictionary would make the loop ask for positions that do not exist.
    m_nFixedCount = std::min(m_nFixedCount, GetCount());
    while (i < m_nFixedCount) {
        auto* pState = static_cast<CStateName*>(GetAtSorted(i));
        const CDictItem* pTemplateState =
            pState->GetValue() >= 0 ? templateStates.GetAt(static_cast<WORD>(pState->GetValue())) : nullptr;
        // Renames only when the template's new name is still free here. A state whose name did not
        // change finds itself, so it takes the other branch and is put back by name in the second
        // loop.
        if (pTemplateState != nullptr && Find(pTemplateState->GetName()) == kNoSlot) {
            pState->SetName(pTemplateState->GetName());
            changed = true;
            ++i;
        } else {
            // The state loses its link and moves behind the fixed part. The index stays, because
            // the next state has moved up to it: with 3 fixed states, dropping position 0 leaves
            // 2, again starting at 0.
            pState->SetValue(-1);
            MoveTo(GetSlotAt(i), m_nFixedCount);
            --m_nFixedCount;
            changed = true;
        }
    }
    // Every template state stands at its template position.
    for (WORD j = 0; j < templateStates.GetCount(); ++j) {
        const std::string& name = *templateStates.GetNameAtSorted(j);
        const short templateSlot = static_cast<short>(templateStates.GetSlotAt(j));
        // Looking up by name also catches own states that happen to be called like a template
        // state; they are linked to it and become fixed.
        WORD slot = Find(name);
        if (slot != kNoSlot) {
            GetStateAt(slot)->SetValue(templateSlot);
            MoveTo(slot, j);
        } else {
            auto state = std::make_unique<CStateName>(name, templateSlot);
            if (InsertAt(j, state.get()) != kNoSlot)
                state.release();
        }
    }
    m_nFixedCount = std::min(templateStates.GetCount(), GetCount());
    TakeInitNameFromSlot0();
    return changed || templateStates.GetCount() > 0 ? 1 : 0;
}

// The steps depend on their order: the init name is reset first because AddInitState uses it, and
// a state already called so is renamed before the new one goes in.
int CStateDict::ConvertOldInitState() {
    if (!IsFileOlderThan(0, 97))
        return 1;
    // Files of that age knew no init state; a state that happens to be called so gives way.
    m_strInitState = kInitStateName;
    WORD slot = Find(kInitStateName);
    if (slot != kNoSlot) {
        GetStateAt(slot)->Assign(CStateName(std::string(kInitStateName) + "-Old", -1));
        Ui().MessageBox(GetString(IDS_INIT_RENAMED), MB_OK | MB_ICONEXCLAMATION);
    }
    AddInitState();
    Ui().MessageBox(GetString(IDS_INIT_ADDED), MB_OK | MB_ICONEXCLAMATION);
    return 1;
}

int CStateDict::CopyFrom(const CStateDict& other) {
    int result = CopySlotsFrom(other, [](const CDictItem& item) -> CDictItem* {
        auto* pState = dynamic_cast<const CStateName*>(&item);
        return pState != nullptr ? new CStateName(*pState) : nullptr;
    });
    m_pOwnerDoc = other.m_pOwnerDoc;
    // A failed copy has no fixed states, though the owner and the init name are still taken over.
    m_nFixedCount = result != 0 ? other.m_nFixedCount : 0;
    m_strInitState = other.m_strInitState;
    return result;
}

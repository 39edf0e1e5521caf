/*
 * Manages input names of three kinds: plain names, commands taken over from the machine's
 * template, and names on other machines that may hold several pairs. Compare puts the always name
 * at position 0 and the taken-over commands right behind it, so m_nTmplCmdCount can mark them as
 * positions 1 to that count; code that replaces or removes a command must keep the count in step.
 * Changing an item's kind means replacing it within its slot, which can move it in the sorted
 * order. Adding and replacing report a pair index together with a slot.
 */
#include "model/dict/InputDict.h"

#include "model/services/AppServices.h"
#include "model/dict/CmdFromTmpl.h"
#include "model/ModelStrings.h"
#include "model/support/FileVersion.h"
#include "model/dict/FsmName.h"
#include "model/dict/IdDict.h"
#include "model/services/SettingsKeys.h"
#include "model/support/StringTable.h"
#include "model/services/Template.h"
#include "model/dict/TmplCmdName.h"
#include "platform/core/Archive.h"
#include "platform/core/UiServices.h"

#include <algorithm>
#include <memory>
#include <vector>

IMPLEMENT_STORABLE_CLASS(CInputDict, CIODict, 0)

namespace {
constexpr LONG kRefused = -1;

// Builds a new CInputName from the basic values, dropping what a derived class adds: the template
// id of a command or the pair list of a CFsmName.
std::unique_ptr<CInputName> PlainCopy(const CInputName& name) {
    return std::make_unique<CInputName>(name.GetName(), name.GetIdSlot(), name.GetValue(), name.GetInit(),
                                        name.GetNegated());
}
} // namespace

const CRuntimeClass* CInputDict::GetItemClass() const {
    return RUNTIME_CLASS(CInputName);
}

CInputName* CInputDict::GetInputAt(WORD slot) const {
    return static_cast<CInputName*>(GetAt(slot));
}

bool CInputDict::IsMachineObject(WORD idSlot) const {
    return GetIdDict() != nullptr && GetIdDict()->IsVfsmObject(idSlot);
}

// The object of the first assignment decides the class. The caller owns the result.
CInputName* CInputDict::MakeItem(const CInputName& source) const {
    if (IsMachineObject(source.GetIdSlotAt(0)))
        return new CFsmName(source);
    return PlainCopy(source).release();
}

// The count stands before the names in the archive. Files before 0.95 have none, so nothing may be
// read for it; files from 0.95 up to 0.98 have one, which must be read to reach the names but is
// then discarded.
void CInputDict::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_nTmplCmdCount;
    } else if (IsFileOlderThan(0, 95)) {
        m_nTmplCmdCount = 0;
    } else {
        ar >> m_nTmplCmdCount;
        if (IsFileOlderThan(0, 98))
            m_nTmplCmdCount = 0;
    }
    CIODict::Serialize(ar);
}

int CInputDict::Compare(const CDictItem* a, const CDictItem* b) const {
    const bool aAlways = a->GetName() == kAlwaysName;
    const bool bAlways = b->GetName() == kAlwaysName;
    if (aAlways)
        return bAlways ? 0 : -1;
    if (bAlways)
        return 1;
    const bool aCommand = dynamic_cast<const CCmdFromTmpl*>(a) != nullptr;
    const bool bCommand = dynamic_cast<const CCmdFromTmpl*>(b) != nullptr;
    if (aCommand != bCommand)
        return aCommand ? -1 : 1;
    return CIODict::Compare(a, b);
}

void CInputDict::ConvertOldValues() {
    CIODict::ConvertOldValues();
    // Plain names on machine objects become CFsmNames in their own slots: the tables refer to them
    // by slot.
    std::vector<WORD> slots;
    // Slots are collected first because replacing an item can change positions during the walk.
    // Names that are already CFsmNames are passed over, so this step can be repeated without
    // effect.
    for (WORD position = 1; position < GetCount(); ++position) {
        const CInputName* pName = GetInputAt(GetSlotAt(position));
        if (dynamic_cast<const CFsmName*>(pName) == nullptr && IsMachineObject(pName->GetIdSlot()))
            slots.push_back(GetSlotAt(position));
    }
    for (WORD slot : slots) {
        auto converted = std::make_unique<CFsmName>(*GetInputAt(slot));
        if (ReplaceAt(slot, converted.get()) != nullptr)
            converted.release();
    }
}

// On a machine object, a name that already exists gains a pair instead of being refused. If slot 7
// holds the pair (3, 1), adding (3, 2) under the same name gives pair index 1 and slot 7; only
// object and value are taken from the source, not its flags. A plain name reports 0xFFFF as its
// pair.
LONG CInputDict::AddInputName(const CInputName& source) {
    const WORD idSlot = source.GetIdSlotAt(0);
    const WORD value = source.GetValueAt(0);
    if (!IsMachineObject(idSlot)) {
        WORD slot = AddOwned(PlainCopy(source));
        return slot == kNoSlot ? kRefused : MakeInputResult(0xFFFF, slot);
    }
    WORD existing = Find(source.GetName());
    if (existing == kNoSlot) {
        WORD slot = AddOwned(std::make_unique<CFsmName>(source));
        return MakeInputResult(0, slot);
    }
    auto* pFsm = dynamic_cast<CFsmName*>(GetAt(existing));
    if (pFsm == nullptr || !IsMachineObject(pFsm->GetIdSlotAt(0)))
        return kRefused;
    // A second pair is allowed only while this setting is 1.
    if (ReadSetting(SettingsKeys::ComplexExpression) != 1)
        return kRefused;
    // AddPair gives 0xFFFF when the name already has this pair.
    WORD pair = pFsm->AddPair(idSlot, value);
    return pair == 0xFFFF ? kRefused : MakeInputResult(pair, existing);
}

// The low word is the slot, the high word the pair: 0x00020007 means pair 2 of slot 7. On failure
// the slot in the result is 0xFFFF and the pair part gives the reason: 0 refused, 1 the new pair
// already exists, 2 the user cancelled.
LONG CInputDict::ReplaceInputName(DWORD slotAndPair, const CInputName& source) {
    const WORD slot = static_cast<WORD>(slotAndPair & 0xFFFF);
    const WORD pairIndex = static_cast<WORD>(slotAndPair >> 16);
    const LONG refused = MakeInputResult(0, 0xFFFF);
    const bool onMachine = IsMachineObject(source.GetIdSlotAt(0));
    auto* pOld = GetInputAt(slot);
    if (pOld == nullptr)
        return refused;

    auto replaceWhole = [&](std::unique_ptr<CInputName> item) -> LONG {
        bool machineItem = dynamic_cast<CFsmName*>(item.get()) != nullptr;
        // ReplaceAt hands back the old item on success, and the local pointer deletes it at the
        // end. On null the new item was not taken and is deleted instead.
        std::unique_ptr<CDictItem> old = ReplaceAt(slot, item.get());
        if (old == nullptr)
            return refused;
        item.release();
        if (dynamic_cast<CCmdFromTmpl*>(old.get()) != nullptr && m_nTmplCmdCount > 0)
            --m_nTmplCmdCount; // a taken-over command was overwritten by a plain name
        return MakeInputResult(machineItem ? 0 : 0xFFFF, slot);
    };

    if (pairIndex == 0xFFFF)
        return replaceWhole(std::unique_ptr<CInputName>(MakeItem(source)));

    auto* pOldFsm = dynamic_cast<CFsmName*>(pOld);
    // A single pair can be changed only when both old and new are on machines. Otherwise the whole
    // name is replaced and all its pairs are lost, so the user is asked first if the old one is a
    // CFsmName.
    if (!onMachine || pOldFsm == nullptr) {
        if (pOldFsm != nullptr &&
            Ui().MessageBox(GetString(IDS_CHANGE_VFSM_OBJECT), MB_OKCANCEL | MB_ICONQUESTION) == IDCANCEL)
            return MakeInputResult(2, 0xFFFF);
        return replaceWhole(std::unique_ptr<CInputName>(MakeItem(source)));
    }

    // The change is made on a copy, so the stored name stays as it was if the pair or the
    // replacement is refused.
    auto copy = std::make_unique<CFsmName>(*pOldFsm);
    int newPair = copy->ChangePair(pairIndex, source.GetIdSlotAt(0), source.GetValueAt(0));
    // ChangePair gives -1 for two reasons; a valid index leaves only the one that the pair already
    // exists.
    if (newPair < 0)
        return pairIndex < pOldFsm->GetPairCount() ? MakeInputResult(1, 0xFFFF) : refused;
    copy->SetName(source.GetName());
    copy->SetInit(source.GetInit());
    copy->SetNegated(source.GetNegated());
    std::unique_ptr<CDictItem> old = ReplaceAt(slot, copy.get());
    if (old == nullptr)
        return refused;
    copy.release();
    return MakeInputResult(static_cast<WORD>(newPair), slot);
}

// Results: -2 empty slot, -1 only a pair was to go but the name has no other, 1 the name was
// removed, 2 the name stays and lost a pair. A CFsmName with several pairs is never removed whole
// here, whatever pairOnly says.
int CInputDict::DeleteNameOrPair(WORD slot, WORD pairIndex, BOOL pairOnly) {
    CDictItem* pItem = GetAt(slot);
    if (pItem == nullptr)
        return -2;
    auto* pFsm = dynamic_cast<CFsmName*>(pItem);
    if (pFsm != nullptr && pFsm->GetPairCount() > 1) {
        pFsm->RemovePair(pairIndex);
        return 2;
    }
    if (pairOnly)
        return -1;
    std::unique_ptr<CDictItem> removed = RemoveAt(slot);
    if (dynamic_cast<CCmdFromTmpl*>(removed.get()) != nullptr && m_nTmplCmdCount > 0)
        --m_nTmplCmdCount;
    return 1;
}

// Gives the row in a list with one line per pair and none for the always name. With a plain name
// at position 1 and a three-pair name at position 2, the rows are 0 and 1 to 3, so pair 2 of the
// second name is in row 1 + 2 = 3.
WORD CInputDict::GetListRow(WORD slot, WORD pairIndex) const {
    WORD row = 0;
    for (WORD position = 1; position < GetCount(); ++position) {
        WORD here = GetSlotAt(position);
        auto* pFsm = dynamic_cast<const CFsmName*>(GetAt(here));
        if (here == slot) {
            if (pFsm == nullptr)
                return row;
            return pairIndex < pFsm->GetPairCount() ? static_cast<WORD>(row + pairIndex) : kNoSlot;
        }
        row = static_cast<WORD>(row + (pFsm != nullptr ? pFsm->GetPairCount() : 1));
    }
    return kNoSlot;
}

// Brings the taken-over commands in line with the template, matching them by template id rather
// than name, so renamed commands are found. Gives 0 when nothing was renamed or detached, 1 when
// something was, and 2 when the named template cannot be found.
int CInputDict::UpdateCommandsFromTemplate() {
    const std::string templateName = GetIdDict() != nullptr ? GetIdDict()->GetTemplateName() : std::string();
    if (templateName.empty())
        return 0;
    const ITemplate* pTemplate = FindTemplateByName(templateName);
    if (pTemplate == nullptr)
        return 2;
    const CDict& commands = pTemplate->GetCommands();

    bool changed = false;
    // The stored count is limited to the names behind position 0, so GetSlotAt stays within the
    // list.
    WORD n = std::min<WORD>(m_nTmplCmdCount, GetCount() > 0 ? GetCount() - 1 : 0);
    WORD i = 1;
    while (i <= n) {
        const WORD slot = GetSlotAt(i);
        auto* pCommand = dynamic_cast<CCmdFromTmpl*>(GetAt(slot));
        if (pCommand == nullptr) {
            n = i - 1; // fewer taken-over commands than counted
            break;
        }
        auto* pTemplateCommand = dynamic_cast<const CTmplCmdName*>(commands.GetAt(pCommand->GetTmplId()));
        if (pTemplateCommand != nullptr) {
            pCommand->SetValue(pTemplateCommand->GetValue());
            if (pTemplateCommand->GetName() == pCommand->GetName()) {
                ++i;
                continue;
            }
            if (Find(pTemplateCommand->GetName()) == kNoSlot &&
                ModifyAt(slot, CCmdFromTmpl(*pTemplateCommand, pCommand->GetTmplId())) != 0) {
                changed = true;
                // A rename can reorder the commands, so the walk starts again. It still ends: this
                // command now matches its template name, and the other restart below lowers n.
                i = 1;
                continue;
            }
        }
        // The template lost the command (or its new name is taken): it becomes a plain name.
        std::unique_ptr<CInputName> plain = PlainCopy(*pCommand);
        // The slot stays the same, but the plain name sorts behind the commands. With three
        // commands and the second one lost, n drops to 2 and the former third moves up to position
        // 2.
        if (ReplaceAt(slot, plain.get()) == nullptr)
            break;
        plain.release();
        --n;
        changed = true;
        i = 1;
    }
    m_nTmplCmdCount = n;
    return changed ? 1 : 0;
}

void CInputDict::DetachTemplateCommands() {
    std::vector<WORD> slots;
    // All slots are noted before the first replacement, since a command turned plain moves behind
    // the remaining ones and shifts their positions.
    for (WORD position = 1; position <= m_nTmplCmdCount && position < GetCount(); ++position)
        slots.push_back(GetSlotAt(position));
    for (WORD slot : slots) {
        std::unique_ptr<CInputName> plain = PlainCopy(*GetInputAt(slot));
        if (ReplaceAt(slot, plain.get()) != nullptr)
            plain.release();
    }
    m_nTmplCmdCount = 0;
}

// Checks the names on the own command object (slot 0) for values used twice. Gives 0 for no
// conflict, 1 when the template is not found, 2 for two names here, and 3 for a name here against
// a template command, where outA is a slot in the template and outB one in this dictionary. For 0
// and 1 the outputs are left untouched.
int CInputDict::FindCommandValueConflict(WORD& outA, WORD& outB) const {
    const std::string templateName = GetIdDict() != nullptr ? GetIdDict()->GetTemplateName() : std::string();
    const ITemplate* pTemplate = nullptr;
    if (!templateName.empty()) {
        pTemplate = FindTemplateByName(templateName);
        if (pTemplate == nullptr)
            return 1;
    }
    const WORD commands = CountIdUses(0);
    for (WORD i = 1; i <= commands && i < GetCount(); ++i) {
        const WORD slot = GetSlotAt(i);
        const WORD value = GetInputAt(slot)->GetValue();
        WORD other = FindSameAssignment(0, value, slot, FALSE);
        if (other != kNoSlot) {
            outA = slot;
            outB = other;
            return 2;
        }
        // Taken-over commands are passed over, as they share their value with the template by
        // design.
        if (pTemplate != nullptr && i > m_nTmplCmdCount) {
            WORD templateSlot = pTemplate->FindCommandByValue(value, kNoSlot);
            if (templateSlot != kNoSlot) {
                outA = templateSlot;
                outB = slot;
                return 3;
            }
        }
    }
    return 0;
}

int CInputDict::CopyFrom(const CInputDict& other) {
    int result = CopySlotsFrom(other, [](const CDictItem& item) -> CDictItem* {
        // The derived classes must be tested first: both are also CInputNames, and the last test
        // would copy them as plain names without pairs or template id.
        if (auto* pFsm = dynamic_cast<const CFsmName*>(&item))
            return new CFsmName(*pFsm);
        if (auto* pCommand = dynamic_cast<const CCmdFromTmpl*>(&item))
            return new CCmdFromTmpl(*pCommand);
        if (auto* pInput = dynamic_cast<const CInputName*>(&item))
            return new CInputName(*pInput);
        return nullptr;
    });
    SetIdDict(other.GetIdDict());
    // After a failed copy the count must not claim commands that may not be there.
    m_nTmplCmdCount = result != 0 ? other.m_nTmplCmdCount : 0;
    return result;
}

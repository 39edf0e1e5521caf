/*
 * Keeps the objects of a machine in a fixed order and answers questions about them by slot, by
 * place in that order, or by place among the input or output objects alone. Compare sets the
 * order, and the counting helpers, list boxes and XML all walk it through SortedSlots, so their
 * numbering shifts when an object is added or changes type. Slot 0 is reserved for the own command
 * object, which SetOwnCommandObject creates or renames. Separately, a global pointer names the
 * current dictionary, and nested scopes save and restore it.
 */
#include "model/dict/IdDict.h"

#include "model/types/DictTypes.h"
#include "model/dict/IdName.h"
#include "model/services/ListBox.h"
#include "model/support/TextHelpers.h"
#include "model/xml/XMLWriter.h"

IMPLEMENT_STORABLE_CLASS(CIdDict, CDict, 0)

namespace {
CIdDict* g_pCurrentIdDict = nullptr;
// Head of a chain of live scopes, linked from inner to outer through m_pOuter. The destructor of a
// dictionary walks it to find saved pointers to itself.
CCurrentIdDictScope* g_pInnermostScope = nullptr;

constexpr const char* kDefaultOwnCommandName = "MyCmd";
} // namespace

void SetCurrentIdDict(CIdDict* pIdDict) {
    g_pCurrentIdDict = pIdDict;
}

CIdDict* GetCurrentIdDict() {
    return g_pCurrentIdDict;
}

// Saves the current dictionary before replacing it. Scopes must end in the reverse order of their
// creation, as locals do, because the destructor simply makes m_pOuter the innermost one again.
CCurrentIdDictScope::CCurrentIdDictScope(CIdDict* pIdDict)
    : m_pPrevious(GetCurrentIdDict()), m_pOuter(g_pInnermostScope) {
    g_pInnermostScope = this;
    SetCurrentIdDict(pIdDict);
}

CCurrentIdDictScope::~CCurrentIdDictScope() {
    g_pInnermostScope = m_pOuter;
    SetCurrentIdDict(m_pPrevious);
}

CIdDict::CIdDict() {
    SetKeepSlots(true);
}

CIdDict::~CIdDict() {
    // Nobody may reach a destroyed dictionary as the current one, now or when a scope ends.
    if (g_pCurrentIdDict == this)
        g_pCurrentIdDict = nullptr;
    // Clearing the global pointer is not enough: with A current and a scope for B open, A is held
    // only in m_pPrevious and would come back as a dangling pointer when the scope ends.
    for (CCurrentIdDictScope* pScope = g_pInnermostScope; pScope != nullptr; pScope = pScope->m_pOuter)
        if (pScope->m_pPrevious == this)
            pScope->m_pPrevious = nullptr;
}

const CRuntimeClass* CIdDict::GetItemClass() const {
    return RUNTIME_CLASS(CIdName);
}

CIdName* CIdDict::GetIdAt(WORD slot) const {
    return static_cast<CIdName*>(GetAt(slot));
}

// Slot 0 is recognised by its item pointer, so it stands first whatever its name or type. Next
// come objects of TYPE_NOTYPE, then the other types by their list position; objects of equal type
// are left to the base comparison.
int CIdDict::Compare(const CDictItem* a, const CDictItem* b) const {
    if (a == b)
        return 0;
    const CDictItem* pOwn = GetAt(0);
    if (a == pOwn)
        return -1;
    if (b == pOwn)
        return 1;
    auto* pa = dynamic_cast<const CIdName*>(a);
    auto* pb = dynamic_cast<const CIdName*>(b);
    if (pa == nullptr || pb == nullptr || pa->GetType() == pb->GetType())
        return CDict::Compare(a, b);
    WORD ta = pa->GetType();
    WORD tb = pb->GetType();
    if (ta == TYPE_NOTYPE)
        return -1;
    if (tb == TYPE_NOTYPE)
        return 1;
    WORD posA = g_DictTypes.GetIdTypeListPos(ta);
    WORD posB = g_DictTypes.GetIdTypeListPos(tb);
    if (posA != posB)
        return posA < posB ? -1 : 1;
    // Types outside the order share its first place; their codes keep the order consistent.
    return ta < tb ? -1 : 1;
}

// Compares current sorted positions, not the items, so the answer is only as fresh as the last
// sort of this dictionary.
int CIdDict::CompareSlots(WORD a, WORD b) const {
    if (a == b)
        return 0;
    WORD posA = GetSortedPos(a);
    WORD posB = GetSortedPos(b);
    if (posA != posB)
        return posA < posB ? -1 : 1;
    // Both objects are missing: keep an order all the same.
    return a < b ? -1 : 1;
}

// With the template "PUMP" the description becomes "Pump" and the name "PumpCmd"; GetTemplateName
// later gets "PUMP" back from the description. The description is updated even when the name is
// taken, so the link to the template holds although the result is 0.
int CIdDict::SetOwnCommandObject(const std::string& templateName) {
    std::string name = kDefaultOwnCommandName;
    std::string description;
    if (!templateName.empty()) {
        description = ToUpperAscii(templateName.substr(0, 1)) + ToLowerAscii(templateName.substr(1));
        name = description + "Cmd";
    }
    // Names stay unique: when another object has the name, the own command object keeps its name
    // (or, when new, takes the name with a number), and the result says so.
    WORD holder = Find(name);
    // Slot 0 holding the name itself is no clash; calling this again with the same template gives
    // 1.
    bool nameTaken = holder != kNoSlot && holder != 0;
    if (CIdName* pOwn = GetIdAt(0)) {
        // Changing the item in place needs no new sort, because Compare puts slot 0 first under
        // any name.
        pOwn->Assign(CIdName(nameTaken ? pOwn->GetName() : name, TYPE_CMD_IN, description));
        return nameTaken ? 0 : 1;
    }
    std::string freeName = name;
    // If "PumpCmd" is taken, "PumpCmd1" is tried, then "PumpCmd2", until a name is free.
    for (int n = 1; Find(freeName) != kNoSlot; ++n)
        freeName = name + std::to_string(n);
    // Into slot 0 at the front of the order; the next free slot stays when others were there.
    auto item = std::make_unique<CIdName>(freeName, TYPE_CMD_IN, description);
    if (SetAtSlot(0, item.get()) == 0)
        return 0;
    // From here on the dictionary owns the item; on the failure path above the unique_ptr still
    // deletes it.
    item.release();
    MoveTo(0, 0);
    return nameTaken ? 0 : 1;
}

std::string CIdDict::GetTemplateName() const {
    const CIdName* pOwn = GetIdAt(0);
    return pOwn != nullptr ? ToUpperAscii(pOwn->GetDescription()) : std::string();
}

bool CIdDict::IsVfsmObject(WORD slot) const {
    const CIdName* pId = GetIdAt(slot);
    return pId != nullptr && pId->GetType() == TYPE_VFSM;
}

bool CIdDict::HasPlainValues(WORD slot) const {
    const CIdName* pId = GetIdAt(slot);
    return pId != nullptr && g_DictTypes.GetType(pId->GetType())->HasPlainValues();
}

namespace {
// Finds the slot of the n-th matching object, counted from 0. With sorted types input, output,
// input, n = 1 for inputs skips the output and gives the third object's slot. When fewer objects
// match, the result is kNoSlot.
template <class Pred> WORD NthSlot(const CIdDict& dict, WORD n, Pred pred) {
    for (WORD slot : dict.SortedSlots()) {
        if (!pred(dict.GetIdAt(slot)->GetType()))
            continue;
        if (n == 0)
            return slot;
        --n;
    }
    return kNoSlot;
}

// The reverse of NthSlot: the number of matching objects before the wanted one. An object that
// exists but does not match the predicate also gives kNoSlot.
template <class Pred> WORD IndexOfSlot(const CIdDict& dict, WORD wanted, Pred pred) {
    WORD index = 0;
    for (WORD slot : dict.SortedSlots()) {
        if (!pred(dict.GetIdAt(slot)->GetType()))
            continue;
        if (slot == wanted)
            return index;
        ++index;
    }
    return kNoSlot;
}
} // namespace

WORD CIdDict::GetInputObjectSlot(WORD n) const {
    return NthSlot(*this, n, IsInputObjectType);
}
WORD CIdDict::GetOutputObjectSlot(WORD n) const {
    return NthSlot(*this, n, IsOutputObjectType);
}
WORD CIdDict::GetInputObjectIndex(WORD slot) const {
    return IndexOfSlot(*this, slot, IsInputObjectType);
}
WORD CIdDict::GetOutputObjectIndex(WORD slot) const {
    return IndexOfSlot(*this, slot, IsOutputObjectType);
}
CIdName* CIdDict::GetInputObjectAt(WORD n) const {
    return GetIdAt(GetInputObjectSlot(n));
}
CIdName* CIdDict::GetOutputObjectAt(WORD n) const {
    return GetIdAt(GetOutputObjectSlot(n));
}

// Without a box this only reports the count. The count covers all objects, not just the lines
// added, so it must not be used as the number of rows. In a box that does not sort, row n is the
// object of GetInputObjectSlot(n).
WORD CIdDict::FillInputObjectList(IListBox* pBox) const {
    if (pBox == nullptr)
        return GetCount();
    pBox->ResetContent();
    for (WORD slot : SortedSlots()) {
        const CIdName* pId = GetIdAt(slot);
        if (IsInputObjectType(pId->GetType()))
            pBox->AddString(pId->GetName());
    }
    return GetCount();
}

WORD CIdDict::FillOutputObjectList(IListBox* pBox) const {
    if (pBox == nullptr)
        return GetCount();
    pBox->ResetContent();
    for (WORD slot : SortedSlots()) {
        const CIdName* pId = GetIdAt(slot);
        if (!IsOutputObjectType(pId->GetType()))
            continue;
        // The box tells where the line went, and the data must go to that row; a box that sorts
        // may not put it last.
        int index = pBox->AddString(pId->GetName());
        DWORD_PTR data = pId->GetType() == TYPE_CMD_IN
                             ? reinterpret_cast<DWORD_PTR>(g_DictTypes.GetCmdClearValues())
                             : DWORD_PTR(0);
        if (index != LB_ERR)
            pBox->SetItemData(index, data);
    }
    return GetCount();
}

WORD CIdDict::FillCommandObjectList(IListBox* pBox) const {
    if (pBox == nullptr)
        return GetCount();
    pBox->ResetContent();
    for (WORD slot : SortedSlots()) {
        const CIdName* pId = GetIdAt(slot);
        if (pId->GetType() != TYPE_CMD)
            continue;
        int index = pBox->AddString(pId->GetName());
        // The box holds a bare pointer to the item, so it must be refilled before the object is
        // deleted or replaced.
        if (index != LB_ERR)
            pBox->SetItemData(index, reinterpret_cast<DWORD_PTR>(pId));
    }
    return GetCount();
}

int CIdDict::CopyFrom(const CIdDict& other) {
    return CopySlotsFrom(other, [](const CDictItem& item) -> CDictItem* {
        auto* pId = dynamic_cast<const CIdName*>(&item);
        return pId != nullptr ? new CIdName(*pId) : nullptr;
    });
}

void CIdDict::WriteXml(CXMLWriter& writer) {
    int id = 1;
    for (WORD slot : SortedSlots()) {
        writer.StartElement("IOid");
        // The number is the place in the order, not the slot: slots 0, 4, 2 in sorted order are
        // written as 1, 2, 3.
        writer.AddAttributeInt("id", id++);
        GetIdAt(slot)->WriteXml(writer);
        writer.EndElement();
    }
}

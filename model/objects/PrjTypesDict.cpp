/*
 * Holds one dictionary per type id and sends requests about objects to the right one. Ids below
 * 1000 index the table's own slots, while higher ids go to the VFSM-type and unit-type sets, which
 * the table only points to and does not own. Since a slot's index is its type id, empty slots are
 * kept as null entries and code that walks the table has to skip them. Loading goes through
 * PlaceDict and GrowTo, which keep index and type id equal even when a file has its string
 * dictionary elsewhere.
 */
#include "model/objects/PrjTypesDict.h"

#include "model/ModelStrings.h"
#include "model/messages/Warning.h"
#include "model/objects/DictSlots.h"
#include "model/objects/FsmDict.h"
#include "model/objects/FsmTypesDict.h"
#include "model/objects/GenericDict.h"
#include "model/objects/GenericElement.h"
#include "model/objects/UnitDict.h"
#include "model/services/CurrentProject.h"
#include "model/services/ListBox.h"
#include "model/support/PrjFileVersion.h"
#include "model/support/StringTable.h"
#include "model/support/TextHelpers.h"
#include "platform/core/Archive.h"

#include <array>

IMPLEMENT_STORABLE_CLASS(CPrjTypesDict, CObject, 0)

namespace {
// Must stay the index of "CStrDict" in kSlotClasses, as Load moves string dictionaries to this
// slot.
constexpr WORD kStrSlot = 13;

// className is looked up among the runtime classes; typeName names the generic dictionary used
// when that lookup fails. Two null pointers mark a type id without a dictionary in the table. The
// position in the array is the type id, so entries must not be reordered.
struct SlotClass {
    const char* className;
    const char* typeName;
};
// Slot i holds the dictionary of type id i; 1 (VFSM) and 16 (unit) have none.
constexpr std::array<SlotClass, CPrjTypesDict::kTypeCount> kSlotClasses = {{
    {"CGenericDict", "NoType"}, {nullptr, nullptr},    {"CCmdDict", "Cmd"}, {"CTiDict", "Ti"},
    {"CAlDict", "Al"},          {"CDiDict", "Di"},     {"CDoDict", "Do"},   {"CNoDict", "No"},
    {"CNiDict", "Ni"},          {"CSwipDict", "Swip"}, {"CXdaDict", "Xda"}, {"CParDict", "Par"},
    {"COfunDict", "OFun"},      {"CStrDict", "Str"},   {"CCntDict", "Cnt"}, {"CDatDict", "Dat"},
    {nullptr, nullptr},         {"CEcntDict", "Ecnt"}, {"CUdcDict", "Udc"}, {"CTabDict", "Tab"},
}};

// The sets answer through their own dictionaries, which are CFsmDict and CUnitDict.
CGenericDict* SetEntry(const CFsmTypesDict* set, WORD index) {
    return set != nullptr ? set->GetAt(index) : nullptr;
}
} // namespace

CPrjTypesDict::CPrjTypesDict() = default;

CPrjTypesDict::~CPrjTypesDict() {
    // The qualified call makes plain that this class's version runs, since a destructor does not
    // reach an override in a derived class.
    CPrjTypesDict::DeleteAll();
}

std::string CPrjTypesDict::GetDictClassName(WORD typeId) {
    if (typeId >= kTypeCount || kSlotClasses[typeId].className == nullptr)
        return {};
    return kSlotClasses[typeId].className;
}

std::string CPrjTypesDict::GetSlotTypeName(WORD typeId) {
    if (typeId >= kTypeCount || kSlotClasses[typeId].typeName == nullptr)
        return {};
    return kSlotClasses[typeId].typeName;
}

// Tries the runtime class of the slot first and falls back to a generic dictionary if the class is
// unknown, is not derived from CGenericDict or creates no object. The derivation check is what
// makes the static_cast below valid. Null comes back only for ids without a class name, so callers
// must expect it for 1, 16 and 20 upwards.
std::unique_ptr<CGenericDict> CPrjTypesDict::NewDict(WORD typeId) {
    const std::string className = GetDictClassName(typeId);
    if (className.empty())
        return nullptr;
    if (typeId == 0)
        return std::make_unique<CGenericDict>("NoType");
    const CRuntimeClass* runtimeClass = CRuntimeClass::FromName(className);
    if (runtimeClass != nullptr && runtimeClass->IsDerivedFrom(RUNTIME_CLASS(CGenericDict))) {
        if (CObject* object = runtimeClass->CreateObject())
            return std::unique_ptr<CGenericDict>(static_cast<CGenericDict*>(object));
    }
    // A type whose class is not linked into this program still keeps its objects.
    return std::make_unique<CGenericDict>(GetSlotTypeName(typeId));
}

// Appends without clearing, so the table has to be empty beforehand; otherwise the new
// dictionaries would get type ids from the old size onwards. On an empty table the null results
// for 1 and 16 are appended too, which puts id 17 at index 17.
void CPrjTypesDict::CreateDicts() {
    for (WORD id = 0; id < kTypeCount; ++id)
        AddDict(NewDict(id));
    m_nTypeCount = kTypeCount;
}

// The index is taken before the push, so it is both the new entry's position and the type id given
// to the dictionary.
WORD CPrjTypesDict::AddDict(std::unique_ptr<CGenericDict> pDict) {
    const auto index = static_cast<WORD>(m_slots.size());
    if (pDict != nullptr)
        pDict->SetTypeId(index);
    m_slots.push_back(std::move(pDict));
    return index;
}

void CPrjTypesDict::DeleteAll() {
    m_slots.clear();
}

void CPrjTypesDict::Serialize(CArchive& ar) {
    if (ar.IsLoading()) {
        try {
            Load(ar);
        } catch (...) {
            DeleteAll(); // no half-read table
            throw;
        }
        return;
    }
    // Empty slots are written as null objects and counted as well, so that each dictionary's
    // position in the file is its slot. Load reads the two WORDs in this same order.
    ar << static_cast<WORD>(m_slots.size()) << m_nTypeCount;
    for (const auto& dict : m_slots)
        ar.WriteObject(dict.get());
}

// Fills up with the default dictionaries of the missing slots. The loop ends even where NewDict
// gives null, because AddDict appends an empty entry for it.
void CPrjTypesDict::GrowTo(WORD count) {
    while (m_slots.size() < count)
        AddDict(NewDict(static_cast<WORD>(m_slots.size())));
}

// After GrowTo the slot is either the next free index, where the entry is appended, or an existing
// one, where it is exchanged.
void CPrjTypesDict::PlaceDict(WORD slot, std::unique_ptr<CGenericDict> pDict) {
    GrowTo(slot);
    if (pDict != nullptr)
        pDict->SetTypeId(slot);
    if (slot == m_slots.size()) {
        m_slots.push_back(std::move(pDict));
        return;
    }
    // The swap leaves the former entry in pDict, which can still be counted for the warning and is
    // deleted when the method returns.
    std::swap(m_slots[slot], pDict);
    WarnDropped(pDict.get());
}

void CPrjTypesDict::WarnDropped(const CGenericDict* pDict) {
    // Losing an empty dictionary costs no objects, so the defaults that GrowTo put in are replaced
    // without a message.
    if (pDict == nullptr || pDict->GetCount() == 0)
        return;
    RegisterModelStrings();
    ShowWarning(FormatString2(GetString(IDS_OBJECTS_DROPPED_ON_LOAD), std::to_string(pDict->GetCount()),
                              pDict->GetTypeName()));
}

// Reads the dictionaries in slot order and moves a "Str" dictionary found elsewhere to slot 13. If
// it is read at i = 5, slot 5 becomes empty, GrowTo(14) appends defaults for 6 to 13, and the
// strings replace the default in 13. The later entries 6 to 12 then replace their defaults through
// PlaceDict, and entry 13 is dropped in favour of the strings already there. If it is read after
// slot 13, it replaces what was loaded there.
void CPrjTypesDict::Load(CArchive& ar) {
    DeleteAll();
    WORD count = 0;
    ar >> count >> m_nTypeCount;
    bool strRelocated = false;
    for (WORD i = 0; i < count; ++i) {
        std::unique_ptr<CGenericDict> dict = ar.ReadOwned<CGenericDict>();
        // A null entry in the file gets the slot's default dictionary; slots 1 and 16 stay empty,
        // as NewDict has none for them.
        if (dict == nullptr)
            dict = NewDict(i);
        if (dict != nullptr && dict->GetTypeName() == "Str" && i != kStrSlot) {
            // A file that kept the string objects in another slot: they move to theirs; when that
            // slot is not read yet, the table grows to it first.
            PlaceDict(i, nullptr);
            GrowTo(kStrSlot + 1);
            PlaceDict(kStrSlot, std::move(dict));
            strRelocated = true;
        } else if (i == kStrSlot && strRelocated) {
            // The relocated string objects keep the slot.
            WarnDropped(dict.get());
        } else {
            PlaceDict(i, std::move(dict));
        }
    }
    // Files before 0.12 have no string objects: their slot 13 gets an empty dictionary.
    if (IsPrjFileOlderThan(0, 12)) {
        GrowTo(kStrSlot + 1);
        PlaceDict(kStrSlot, NewDict(kStrSlot));
    }
}

WORD CPrjTypesDict::WriteXml(CXMLWriter& writer) {
    return ForEachDict(m_slots, [&](CGenericDict& dict) { dict.WriteXml(writer); });
}

int CPrjTypesDict::ReadXml(CXmlNode&) {
    return 1;
}

// The thousands of a type id choose the owner and the rest is the index: 7 is slot 7 of the table,
// 1003 is entry 3 of the VFSM types and 2000 is entry 0 of the unit types. The caller gets a
// borrowed pointer.
CGenericDict* CPrjTypesDict::GetDict(WORD typeId) const {
    if (typeId < 1000)
        return typeId < m_slots.size() ? m_slots[typeId].get() : nullptr;
    if (typeId < 2000)
        return SetEntry(m_pFsmTypes, static_cast<WORD>(typeId - 1000));
    if (typeId < 3000)
        return SetEntry(m_pUnitTypes, static_cast<WORD>(typeId - 2000));
    return nullptr;
}

// pFound separates the two reasons for a null result: an index outside the set, or an entry inside
// it that is empty. It may be null if the caller does not care.
CGenericDict* CPrjTypesDict::GetFsmTypeDict(WORD index, BOOL* pFound) const {
    const bool inside = m_pFsmTypes != nullptr && index < m_pFsmTypes->GetSize();
    if (pFound != nullptr)
        *pFound = inside ? TRUE : FALSE;
    return inside ? m_pFsmTypes->GetAt(index) : nullptr;
}

CGenericElement* CPrjTypesDict::ResolveRef(const CObjRef& ref) const {
    if (ref.IsNull())
        return nullptr;
    const CGenericDict* dict = GetDict(ref.GetTypeId());
    return dict != nullptr ? dict->GetElement(ref.GetSlot()) : nullptr;
}

WORD CPrjTypesDict::GetSortedPos(WORD typeId, WORD slot) const {
    const CGenericDict* dict = GetDict(typeId);
    return dict != nullptr ? dict->GetSortedPos(slot) : kNoSlot;
}

// The order decides which type wins when a name occurs more than once: a VFSM type hides a unit
// type of that name, and both hide a slot of the table.
WORD CPrjTypesDict::FindTypeId(const std::string& name) const {
    if (m_pFsmTypes != nullptr) {
        const WORD id = m_pFsmTypes->FindTypeId(name);
        if (id != kNoSlot)
            return id;
    }
    if (m_pUnitTypes != nullptr) {
        const WORD id = m_pUnitTypes->FindTypeId(name);
        if (id != kNoSlot)
            return id;
    }
    for (const auto& dict : m_slots)
        if (dict != nullptr && EqualsNoCase(dict->GetTypeName(), name))
            return dict->GetTypeId();
    return kNoSlot;
}

// Counts only the filled slots, so n is not a type id. After CreateDicts, n = 1 gives slot 2,
// because slot 1 is empty.
CGenericDict* CPrjTypesDict::GetNthDict(WORD n) const {
    WORD seen = 0;
    for (const auto& dict : m_slots) {
        if (dict == nullptr)
            continue;
        if (seen == n)
            return dict.get();
        ++seen;
    }
    return nullptr;
}

WORD CPrjTypesDict::GetDictCount() const {
    return ForEachDict(m_slots, [](const CGenericDict&) {});
}

WORD CPrjTypesDict::WriteConfig(CTextOutput& out) {
    return ForEachDict(m_slots, [&](CGenericDict& dict) { dict.WriteConfig(out); });
}

BOOL CPrjTypesDict::FindUsers(const CObjRef& ref, std::string* pNames) const {
    BOOL found = FALSE;
    // The call stands before "|| found" so that it is made for every dictionary. The other way
    // round, the first hit would end the search and pNames would miss the later users.
    ForEachDict(m_slots, [&](const CGenericDict& dict) { found = dict.FindUsers(ref, pNames) || found; });
    if (m_pFsmTypes != nullptr && m_pFsmTypes->FindUsers(ref, pNames))
        found = TRUE;
    if (m_pUnitTypes != nullptr && m_pUnitTypes->FindUsers(ref, pNames))
        found = TRUE;
    return found;
}

// Covers the same three places as FindUsers: the slots, the VFSM types and the unit types. A new
// kind of container has to be added to both.
void CPrjTypesDict::DropReferences(const CObjRef& ref) {
    ForEachDict(m_slots, [&](CGenericDict& dict) { dict.DropReferences(ref); });
    if (m_pFsmTypes != nullptr)
        m_pFsmTypes->DropReferences(ref);
    if (m_pUnitTypes != nullptr)
        m_pUnitTypes->DropReferences(ref);
}

void CPrjTypesDict::FillTypeList(IListBox* pList, BOOL texts) const {
    if (pList == nullptr)
        return;
    pList->ResetContent();
    // Starts at 1 to leave out the "NoType" dictionary of slot 0.
    for (std::size_t i = 1; i < m_slots.size(); ++i) {
        CGenericDict* dict = m_slots[i].get();
        if (dict == nullptr)
            continue;
        // An owner-drawn list paints the dictionary itself; its text stays empty.
        const int index = pList->AddString(texts ? dict->GetTypeName() : std::string());
        // The list keeps bare pointers to the dictionaries, so it has to be refilled or emptied
        // before the table deletes or replaces one.
        pList->SetItemData(index, reinterpret_cast<DWORD_PTR>(dict));
    }
}

// FALSE does not mean that nothing was added: the slots and whichever set is present are listed
// first, and the result only tells whether both sets were there.
BOOL CPrjTypesDict::FillComboWithObjects(IListBox* pCombo) const {
    if (pCombo == nullptr)
        return FALSE;
    for (const auto& dict : m_slots)
        if (dict != nullptr)
            dict->FillCombo(pCombo);
    if (m_pFsmTypes != nullptr)
        m_pFsmTypes->FillComboWithObjects(pCombo);
    if (m_pUnitTypes != nullptr)
        m_pUnitTypes->FillComboWithObjects(pCombo);
    return m_pFsmTypes != nullptr && m_pUnitTypes != nullptr ? TRUE : FALSE;
}

BOOL CPrjTypesDict::FillComboWithObjectsNoCmd(IListBox* pCombo) const {
    if (pCombo == nullptr)
        return FALSE;
    // Index 2 is the "Cmd" dictionary. The unit types are left out here too, so the result depends
    // on the VFSM types alone.
    for (std::size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i] != nullptr && i != 2)
            m_slots[i]->FillCombo(pCombo);
    if (m_pFsmTypes != nullptr)
        m_pFsmTypes->FillComboWithObjects(pCombo);
    return m_pFsmTypes != nullptr ? TRUE : FALSE;
}

// The choices come in the order slots, VFSM types, unit types. A missing set ends the job with
// FALSE, but the choices added up to then stay in the row.
BOOL CPrjTypesDict::AddObjectChoices(CPropInfo* pRow) const {
    if (AddObjectChoicesNoUnits(pRow) == FALSE)
        return FALSE;
    if (m_pUnitTypes == nullptr)
        return FALSE;
    m_pUnitTypes->AddObjectChoices(pRow);
    return TRUE;
}

BOOL CPrjTypesDict::AddObjectChoicesNoUnits(CPropInfo* pRow) const {
    if (pRow == nullptr)
        return FALSE;
    for (const auto& dict : m_slots)
        if (dict != nullptr)
            dict->FillObjectRefList(pRow);
    if (m_pFsmTypes == nullptr)
        return FALSE;
    m_pFsmTypes->AddObjectChoices(pRow);
    return TRUE;
}

BOOL CPrjTypesDict::FillListWithObjects(IListBox* pList) const {
    if (pList == nullptr)
        return FALSE;
    for (const auto& dict : m_slots)
        if (dict != nullptr)
            dict->FillObjectList(pList, nullptr);
    if (m_pFsmTypes != nullptr)
        m_pFsmTypes->FillListWithObjects(pList);
    if (m_pUnitTypes != nullptr)
        m_pUnitTypes->FillListWithObjects(pList);
    return m_pFsmTypes != nullptr && m_pUnitTypes != nullptr ? TRUE : FALSE;
}

// Null both without a current project table and while no set is attached to it, so callers need
// just one check.
CFsmTypesDict* GetCurrentFsmTypesDict() {
    const CPrjTypesDict* table = GetPrjTypesDict();
    return table != nullptr ? table->GetFsmTypes() : nullptr;
}

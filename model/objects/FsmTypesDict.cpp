/*
 * Holds one dictionary per VFSM or unit type and passes work on the whole set, such as saving,
 * dropping references and filling editor lists, on to them. A type's position in m_dicts ties it
 * to its id, so AddDict appends and RemoveDict empties an entry in place. Code that walks the list
 * therefore has to expect null entries. CUnitTypesDict runs the same code and differs through the
 * virtual GetIdBase.
 */
#include "model/objects/FsmTypesDict.h"

#include "model/objects/DictSlots.h"
#include "model/objects/FsmDict.h"
#include "model/objects/GenericElement.h"
#include "model/objects/UnitDict.h"
#include "model/services/AppServices.h"
#include "model/services/CurrentProject.h"
#include "model/services/ListBox.h"
#include "model/services/PropInfo.h"
#include "model/support/TextHelpers.h"
#include "platform/core/Archive.h"

IMPLEMENT_STORABLE_CLASS(CFsmTypesDict, CObject, 0)
IMPLEMENT_STORABLE_CLASS(CUnitTypesDict, CFsmTypesDict, 0)

CFsmTypesDict::~CFsmTypesDict() = default;

// The virtual id base tells the two sets apart, so a unit set loads CUnitDict objects through the
// same Serialize.
const CRuntimeClass* CFsmTypesDict::GetDictClass() const {
    return GetIdBase() == 2000 ? RUNTIME_CLASS(CUnitDict) : RUNTIME_CLASS(CFsmDict);
}

void CFsmTypesDict::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The count includes empty entries, which are written as null objects, so after loading
        // the other types are back at their old indexes.
        ar.WriteCount(m_dicts.size());
        for (const auto& dict : m_dicts)
            ar.WriteObject(dict.get());
        return;
    }
    // Reading fills a local list first, so an exception halfway leaves m_dicts as it was.
    std::vector<std::unique_ptr<CFsmDict>> loaded;
    const std::size_t count = ar.ReadCount(2);
    loaded.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<CObject> object = ar.ReadOwnedObject(GetDictClass());
        loaded.emplace_back(static_cast<CFsmDict*>(object.release()));
    }
    m_dicts = std::move(loaded); // every dictionary keeps the type id it was stored with
}

int CFsmTypesDict::WriteXml(CXMLWriter& writer) {
    return ForEachDict(m_dicts, [&](CFsmDict& dict) { dict.WriteXml(writer); });
}

int CFsmTypesDict::ReadXml(CXmlNode&) {
    return 1;
}

void CFsmTypesDict::DeleteAll() {
    m_dicts.clear();
}

WORD CFsmTypesDict::FindTypeId(const std::string& name) const {
    // Empty entries are skipped but still counted in i: a match in the third entry of a unit set
    // gives 2000 + 2 = 2002 even if the second is empty.
    for (std::size_t i = 0; i < m_dicts.size(); ++i)
        if (m_dicts[i] != nullptr && EqualsNoCase(m_dicts[i]->GetTypeName(), name))
            return static_cast<WORD>(GetIdBase() + i);
    return 0xFFFF;
}

WORD CFsmTypesDict::AddDict(std::unique_ptr<CFsmDict> pDict) {
    // The new entry goes at the end even when an earlier one is empty, so it does not take over a
    // removed type's id. With three entries in a VFSM set the type id becomes 1003, while the
    // caller gets the index 3. A null pDict still uses up an entry.
    const auto index = static_cast<WORD>(m_dicts.size());
    if (pDict != nullptr)
        pDict->SetTypeId(static_cast<WORD>(GetIdBase() + index));
    m_dicts.push_back(std::move(pDict));
    return index;
}

void CFsmTypesDict::RemoveDict(CFsmDict* pDict) {
    for (auto& entry : m_dicts) {
        // Without the null test, a null pDict would match the first empty entry and be
        // dereferenced below.
        if (entry.get() != pDict || pDict == nullptr)
            continue;
        ICurrentProject* project = GetCurrentProject();
        if (project != nullptr) {
            // Each object leaves the project's bookkeeping; the copy of the order survives removals.
            const std::vector<WORD> slots = pDict->SortedSlots();
            for (WORD slot : slots)
                if (CGenericElement* element = pDict->GetElement(slot))
                    project->RemoveObject(element);
        }
        // Moving the pointer out empties the entry before the dictionary is destroyed at the
        // return. The entry is not erased, as that would shift the indexes, and so the ids, of the
        // later types.
        std::unique_ptr<CFsmDict> removed = std::move(entry);
        return;
    }
}

CFsmDict* CFsmTypesDict::FindByName(const std::string& name) const {
    for (const auto& dict : m_dicts)
        if (dict != nullptr && EqualsNoCase(dict->GetTypeName(), name))
            return dict.get();
    return nullptr;
}

CFsmDict* CFsmTypesDict::GetAt(WORD index) const {
    return index < m_dicts.size() ? m_dicts[index].get() : nullptr;
}

WORD CFsmTypesDict::GetDictCount() const {
    return ForEachDict(m_dicts, [](const CFsmDict&) {});
}

int CFsmTypesDict::WriteConfig(CTextOutput& out) {
    return ForEachDict(m_dicts, [&](CFsmDict& dict) { dict.WriteConfig(out); });
}

void CFsmTypesDict::ResolveAttribTypes() {
    ForEachDict(m_dicts, [](CFsmDict& dict) { dict.ResolveAttribTypes(); });
}

BOOL CFsmTypesDict::FindUsers(const CObjRef& ref, std::string* pNames) const {
    BOOL found = FALSE;
    // The call stands before found so that it still runs once found is TRUE; the other way round,
    // || would skip it and pNames would miss users in later dictionaries.
    ForEachDict(m_dicts, [&](const CFsmDict& dict) { found = dict.FindUsers(ref, pNames) || found; });
    return found;
}

void CFsmTypesDict::DropReferences(const CObjRef& ref) {
    ForEachDict(m_dicts, [&](CFsmDict& dict) { dict.DropReferences(ref); });
}

void CFsmTypesDict::FillTypeList(IListBox* pList, BOOL texts) const {
    if (pList == nullptr)
        return;
    for (const auto& dict : m_dicts) {
        if (dict == nullptr)
            continue;
        const int index = pList->AddString(texts ? dict->GetTypeName() : std::string());
        pList->SetItemData(index, reinterpret_cast<DWORD_PTR>(dict.get()));
    }
}

void CFsmTypesDict::FillComboWithObjects(IListBox* pCombo) const {
    if (pCombo != nullptr)
        ForEachDict(m_dicts, [&](CFsmDict& dict) { dict.FillCombo(pCombo); });
}

void CFsmTypesDict::AddObjectChoices(CPropInfo* pRow) const {
    if (pRow != nullptr)
        ForEachDict(m_dicts, [&](CFsmDict& dict) { dict.FillObjectRefList(pRow); });
}

void CFsmTypesDict::FillListWithObjects(IListBox* pList) const {
    if (pList != nullptr)
        ForEachDict(m_dicts, [&](CFsmDict& dict) { dict.FillObjectList(pList, nullptr); });
}

void CFsmTypesDict::FillComboBasedOn(const std::string& templateName, IListBox* pCombo) const {
    if (pCombo == nullptr)
        return;
    // Cleared once before the loop, because the matching types add their objects one after another
    // to the same combo.
    pCombo->ResetContent();
    for (const auto& dict : m_dicts)
        if (dict != nullptr && dict->IsBasedOn(templateName))
            dict->FillCombo(pCombo);
}

void CFsmTypesDict::FillChoicesBasedOn(const std::string& templateName, CPropInfo* pRow) const {
    if (pRow == nullptr)
        return;
    pRow->ClearChoices();
    for (const auto& dict : m_dicts)
        if (dict != nullptr && dict->IsBasedOn(templateName))
            dict->FillObjectRefList(pRow);
}

void CFsmTypesDict::FillListBasedOn(const std::string& templateName, IListBox* pList) const {
    if (pList == nullptr)
        return;
    pList->ResetContent();
    for (const auto& dict : m_dicts) {
        if (dict == nullptr || !dict->IsBasedOn(templateName))
            continue;
        const int index = pList->AddString(dict->GetTypeName());
        pList->SetItemData(index, reinterpret_cast<DWORD_PTR>(dict.get()));
    }
}

BOOL CFsmTypesDict::FindObjectBasedOn(CObjRef* pRef, const std::string& templateName,
                                      const std::string& objectName) const {
    // Nulled first, so a failed search leaves no old reference behind; pRef itself must not be
    // null.
    pRef->SetNull();
    for (const auto& dict : m_dicts) {
        if (dict == nullptr || !dict->IsBasedOn(templateName))
            continue;
        // The first matching type in index order that has the name wins.
        const WORD slot = dict->Find(objectName);
        if (slot != 0xFFFF) {
            pRef->Set(dict->GetTypeId(), slot);
            return TRUE;
        }
    }
    return FALSE;
}

int CUnitTypesDict::WriteXml(CXMLWriter& writer) {
    return CFsmTypesDict::WriteXml(writer);
}

int CUnitTypesDict::ReadXml(CXmlNode&) {
    return 1;
}

WORD CUnitTypesDict::FindTypeId(const std::string& name) const {
    // The base version already adds 2000 here, because it calls the virtual GetIdBase.
    return CFsmTypesDict::FindTypeId(name);
}

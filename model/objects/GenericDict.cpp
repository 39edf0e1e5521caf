/*
 * Keeps the objects of one type on top of CDict and hands them in name order to the editors, the
 * XML export and the configuration file. Add checks an object's class, and AddElement then makes
 * this dictionary its owner, through which the element later finds its type id, slot and value
 * conversion. Values are plain numbers or entries of a value-name list, as m_nNoValue decides.
 * CompareTypeDicts orders whole dictionaries for display.
 */
#include "model/objects/GenericDict.h"

#include "model/objects/GenericElement.h"
#include "model/services/CurrentProject.h"
#include "model/services/ListBox.h"
#include "model/services/PropInfo.h"
#include "model/support/TextHelpers.h"
#include "model/types/VfsmEnum.h"
#include "model/xml/XMLWriter.h"
#include "platform/core/Archive.h"
#include "platform/core/File.h"

#include <array>
#include <cstdio>

IMPLEMENT_STORABLE_CLASS(CGenericDict, CDict, 0)

CGenericDict::CGenericDict() : m_strTypeName("Generic") {}

CGenericDict::CGenericDict(std::string typeName) : m_strTypeName(std::move(typeName)) {}

const CRuntimeClass* CGenericDict::GetItemClass() const {
    return RUNTIME_CLASS(CGenericElement);
}

void CGenericDict::Serialize(CArchive& ar) {
    // Name and id come before the dictionary record, so both are set when the loaded objects are
    // given to Add. Both branches must keep the same order.
    if (ar.IsStoring())
        ar << m_strTypeName << m_nTypeId;
    else
        ar >> m_strTypeName >> m_nTypeId;
    CDict::Serialize(ar);
}

WORD CGenericDict::Add(CDictItem* pItem) {
    // Only elements of the dictionary's own kind (a VFSM type holds VFSM objects).
    if (pItem == nullptr || !pItem->IsKindOf(GetItemClass()))
        return kNoSlot;
    return AddElement(static_cast<CGenericElement*>(pItem));
}

WORD CGenericDict::AddElement(CGenericElement* pElement) {
    // The call names CDict because a plain Add would come back here through the virtual Add and
    // never end. The owner is set only after a slot was found, so a refused element keeps its old
    // owner.
    const WORD slot = CDict::Add(pElement);
    if (slot == kNoSlot)
        return kNoSlot;
    pElement->SetOwnerDict(this);
    if (ICurrentProject* project = GetCurrentPrjDoc())
        project->SetModifiedFlag(TRUE);
    return slot;
}

CGenericElement* CGenericDict::GetElement(WORD slot) const {
    return static_cast<CGenericElement*>(GetAt(slot));
}

CGenericElement* CGenericDict::GetElementSorted(WORD position) const {
    return static_cast<CGenericElement*>(GetAtSorted(position));
}

void CGenericDict::WriteXml(CXMLWriter& writer) {
    if (GetCount() == 0)
        return;
    writer.StartElement("VFSM");
    writer.AddAttribute("type", "predefined");
    writer.Element("Type", ToUpperAscii(m_strTypeName));
    for (WORD slot : SortedSlots())
        GetElement(slot)->WriteXml(writer);
    writer.EndElement();
    writer.WriteLine("");
}

int CGenericDict::ReadXml(CXmlNode&) {
    return 1;
}

int CGenericDict::WriteConfig(CTextOutput& out) {
    if (GetCount() == 0)
        return 0;
    out << "\n//Configuration for " << m_strTypeName << " object(s)\n";
    for (WORD slot : SortedSlots())
        GetElement(slot)->WriteConfig(out);
    return GetCount();
}

CGenericElement* CGenericDict::CreateElement(const std::string& name) {
    // The caller owns the new element until Add accepts it.
    return new CGenericElement(name);
}

void CGenericDict::FillValueNameList(CPropInfo* pRow) {
    if (pRow == nullptr)
        return;
    pRow->ClearChoices();
    if (m_pValueNames == nullptr)
        return;
    // The choice carries the position in the list, not the value, and empty names leave gaps:
    // "Off", "", "On" gives the choices 0 and 2.
    for (int i = 0; i < m_pValueNames->GetSize(); ++i) {
        const std::string& name = m_pValueNames->GetAt(i);
        if (!name.empty())
            pRow->AddChoice(name, i);
    }
}

void CGenericDict::FillValueCombo(IListBox* pCombo) {
    if (pCombo == nullptr)
        return;
    pCombo->ResetContent();
    if (m_pValueNames != nullptr)
        m_pValueNames->FillCombo(pCombo);
}

WORD CGenericDict::IndexToValue(WORD index) const {
    // With plain numbers, index and value are the same and pass through unchanged, as does the
    // "none" mark 0xFFFF. Only named values go through the list; if it is missing, the result is
    // 0xFFFF.
    if (m_nNoValue != 0 || index == 0xFFFF)
        return index;
    if (m_pValueNames == nullptr)
        return 0xFFFF;
    return static_cast<WORD>(m_pValueNames->IndexToValue(index));
}

WORD CGenericDict::ValueToIndex(WORD value) const {
    if (m_nNoValue != 0 || value == 0xFFFF)
        return value;
    if (m_pValueNames == nullptr)
        return 0xFFFF;
    return static_cast<WORD>(m_pValueNames->ValueToIndex(value));
}

std::string CGenericDict::GetValueName(WORD index) const {
    // Takes a list index; a stored value has to go through ValueToIndex first.
    if (m_pValueNames == nullptr || index == 0xFFFF)
        return {};
    return m_pValueNames->GetAt(index);
}

void CGenericDict::FillObjectRefList(CPropInfo* pRow, int) {
    if (pRow == nullptr)
        return;
    // The choice's integer packs type id and slot into one reference. The row is not cleared, so
    // several dictionaries can add to it in turn.
    for (WORD slot : SortedSlots())
        pRow->AddChoice(GetName(slot), static_cast<int>(CObjRef(m_nTypeId, slot).GetValue()));
}

void CGenericDict::FillObjectList(IListBox* pList, const std::string* pFilter) {
    if (pList == nullptr)
        return;
    for (WORD slot : SortedSlots()) {
        const std::string& name = GetName(slot);
        if (pFilter != nullptr && !MatchPattern(*pFilter, name, false))
            continue;
        const int index = pList->AddString(name);
        pList->SetItemData(index, reinterpret_cast<DWORD_PTR>(GetElement(slot)));
    }
}

void CGenericDict::RefillCombo(IListBox* pCombo) {
    if (pCombo == nullptr)
        return;
    pCombo->ResetContent();
    FillCombo(pCombo);
}

void CGenericDict::FillCombo(IListBox* pCombo) {
    if (pCombo == nullptr)
        return;
    for (WORD slot : SortedSlots()) {
        const int index = pCombo->AddString(GetName(slot));
        pCombo->SetItemData(index, reinterpret_cast<DWORD_PTR>(GetElement(slot)));
    }
}

void CGenericDict::DeleteAll() {
    RemoveAll();
}

BOOL CGenericDict::FindUsers(const CObjRef& ref, std::string* pNames) const {
    BOOL found = FALSE;
    for (WORD slot : SortedSlots()) {
        const CGenericElement* element = GetElement(slot);
        if (!element->UsesObject(ref))
            continue;
        found = TRUE;
        // Without a name list the first user settles the answer; with one, the loop goes on to
        // collect the rest.
        if (pNames == nullptr)
            break;
        *pNames += '\n';
        *pNames += element->GetName();
    }
    return found;
}

void CGenericDict::DropReferences(const CObjRef& ref) {
    for (WORD slot : SortedSlots())
        GetElement(slot)->DropReference(ref);
}

// Splits off the trailing number and counts up from it until a name is free. "Motor:007" gives
// base "Motor" and counter 7, so "Motor:008" is tried first; "Pump12" leads to "Pump:013". An
// empty name starts from the type name with 001. The given name itself is not tried, so it changes
// even if it was free.
BOOL CGenericDict::MakeUniqueName(std::string& name) const {
    std::string base;
    unsigned long counter = 0;
    if (name.empty()) {
        base = m_strTypeName;
    } else {
        std::size_t digits = 0;
        // Stopping at five digits also catches longer numbers, and leaves at most four for
        // std::stoul, which therefore cannot overflow.
        while (digits < name.size() && digits < 5 && name[name.size() - 1 - digits] >= '0' &&
               name[name.size() - 1 - digits] <= '9')
            ++digits;
        if (digits == 5)
            return TRUE;
        base = name.substr(0, name.size() - digits);
        if (digits > 0)
            counter = std::stoul(name.substr(name.size() - digits));
        if (!base.empty() && base.back() == ':')
            base.pop_back();
    }
    std::string candidate;
    do {
        ++counter;
        std::array<char, 16> number{};
        std::snprintf(number.data(), number.size(), "%03lu", counter);
        candidate = base + ":" + number.data();
    } while (Find(candidate) != kNoSlot);
    name = std::move(candidate);
    return FALSE;
}

namespace {
// Ranks of the fixed types in the project window, by type id: "NoType", "Cmd", "Di", "Ni", "Par",
// "Dat", "Do", "No", "Al", "Tab", "Xda", "Ti", "Cnt", "Ecnt", "Udc", "Swip", "OFun", "Str"; the ids 1
// and 16, which have no dictionary, rank 18 and 19.
int FixedTypeRank(WORD typeId) {
    // Indexed by type id: id 5 has rank 2 and id 4 rank 8, so 5 is shown before 4. Ids past the
    // table rank as themselves, from 20 up, and so follow its highest rank, 19.
    static constexpr std::array<int, 20> kRankOfId = {0,  18, 1,  11, 8,  2, 6,  7,  3,  15,
                                                      10, 4,  16, 17, 12, 5, 19, 13, 14, 9};
    return typeId < kRankOfId.size() ? kRankOfId[typeId] : static_cast<int>(typeId);
}

int GroupOf(WORD typeId) {
    // The default id 0xFFFF also lands in group 2.
    if (typeId < 1000)
        return 0;
    return typeId < 2000 ? 1 : 2;
}

int Sign(int value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}
} // namespace

int CompareTypeDicts(const CGenericDict* a, const CGenericDict* b) {
    const int groupA = GroupOf(a->GetTypeId());
    const int groupB = GroupOf(b->GetTypeId());
    if (groupA != groupB)
        return groupA < groupB ? -1 : 1;
    if (groupA == 0) {
        if (a->GetTypeId() < 20)
            return Sign(FixedTypeRank(a->GetTypeId()) - FixedTypeRank(b->GetTypeId()));
        // Here a's id is at least 20. If b's is below 20 the difference is positive, which agrees
        // with the rank comparison made when the two are swapped.
        return Sign(static_cast<int>(a->GetTypeId()) - static_cast<int>(b->GetTypeId()));
    }
    // VFSM and unit types sort by name, case-sensitively, regardless of their ids.
    return Sign(a->GetTypeName().compare(b->GetTypeName()));
}

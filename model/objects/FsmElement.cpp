/*
 * Holds which project object each attribute of a machine instance is bound to, as raw reference
 * values in m_values. Names, types and the number of attributes come from the owning CFsmDict, so
 * an object without such an owner has no attributes to show. Grid, configuration and XML code
 * walks positions in name order, and GetAttribIndex turns a position into the index that m_values
 * and the dictionary's array share. The dictionary resizes or clears the values when its
 * attributes change, and taking a new owner outside an archive unbinds them all.
 */
#include "model/objects/FsmElement.h"

#include "model/objects/ConfigText.h"
#include "model/objects/FsmDict.h"
#include "model/objects/FsmTypesDict.h"
#include "model/objects/ObjectRefForms.h"
#include "model/objects/PrjTypesDict.h"
#include "model/services/AppServices.h"
#include "model/services/CurrentProject.h"
#include "model/services/ListBox.h"
#include "model/services/PropCtrl.h"
#include "model/xml/XMLWriter.h"
#include "platform/core/Archive.h"
#include "platform/core/File.h"

IMPLEMENT_STORABLE_CLASS(CFsmElement, CGenericElement, 0)

CFsmElement::CFsmElement() = default;

CFsmElement::CFsmElement(std::string name) : CGenericElement(std::move(name)) {}

CFsmDict* CFsmElement::GetFsmDict() const {
    return DynamicDowncast<CFsmDict>(GetOwnerDict());
}

int CFsmElement::GetAttribCount() const {
    const CFsmDict* dict = GetFsmDict();
    return dict != nullptr ? dict->GetAttribCount() : 0;
}

WORD CFsmElement::GetAttribIndex(WORD position) const {
    const CFsmDict* dict = GetFsmDict();
    return dict != nullptr ? dict->GetAttribIndex(position) : kNoSlot;
}

CFsmAttrib* CFsmElement::GetAttrib(WORD position) const {
    const CFsmDict* dict = GetFsmDict();
    return dict != nullptr ? dict->GetAttribAt(GetAttribIndex(position)) : nullptr;
}

CObjRef CFsmElement::GetAttribValue(WORD position) const {
    // With the order {2, 0, 1}, position 0 reads entry 2 of the values.
    return GetValueAt(GetAttribIndex(position));
}

CObjRef CFsmElement::GetValueAt(WORD index) const {
    return index < m_values.size() ? CObjRef(m_values[index]) : CObjRef();
}

void CFsmElement::SetValueAt(WORD index, const CObjRef& ref) {
    // An index past the end is ignored, so the dictionary can reset an attribute before the values
    // have grown to include it.
    if (index < m_values.size())
        m_values[index] = ref.GetValue();
}

void CFsmElement::SizeAttribValues(int count) {
    m_values.resize(static_cast<std::size_t>(count < 0 ? 0 : count), CObjRef::kNull);
}

void CFsmElement::Serialize(CArchive& ar) {
    CGenericElement::Serialize(ar);
    // The box position is not part of the record, so a pending one ends here on writing as well as
    // on reading.
    m_bPosPending = 0;
    if (ar.IsStoring()) {
        const CFsmDict* dict = GetFsmDict();
        // The dictionary's array decides the count, null entries for deleted ids included; values
        // missing from m_values are written as null.
        const auto count = static_cast<WORD>(dict != nullptr ? dict->GetAttribArraySize() : m_values.size());
        ar << count;
        for (WORD i = 0; i < count; ++i) {
            // A binding whose object can no longer be found is stored as null instead of as a dead
            // reference.
            const CGenericElement* bound = ResolveRef(GetValueAt(i));
            ar << (bound != nullptr ? bound->GetSortedRef().GetValue() : CObjRef::kNull);
        }
        return;
    }
    WORD count = 0;
    ar >> count;
    std::vector<DWORD> values(count);
    for (DWORD& value : values)
        ar >> value;
    // Assigned only after every value was read, so a read error leaves the old bindings in place.
    m_values = std::move(values);
}

void CFsmElement::CopyProperties(const CGenericElement& source) {
    CGenericElement::CopyProperties(source);
    // Values are copied by index, so they fit only a source with the same attribute array.
    if (const auto* fsm = DynamicDowncast<CFsmElement>(&source); fsm != nullptr && fsm != this)
        m_values = fsm->m_values;
}

BOOL CFsmElement::IsSame(const CGenericElement& other) const {
    const auto* fsm = DynamicDowncast<CFsmElement>(&other);
    return CGenericElement::IsSame(other) && fsm != nullptr && fsm->m_values == m_values ? TRUE : FALSE;
}

void CFsmElement::SetOwnerDict(CGenericDict* pDict) {
    // Comes first because GetFsmDict below asks for the new owner.
    CGenericElement::SetOwnerDict(pDict);
    // An object read with its type keeps the values read; any other starts unbound.
    if (CFsmDict::IsInTypeArchive())
        return;
    const CFsmDict* dict = GetFsmDict();
    // Everything is nulled rather than resized, since an index belongs to one type and would mean
    // another attribute in the next.
    m_values.assign(static_cast<std::size_t>(dict != nullptr ? dict->GetAttribArraySize() : 0),
                    CObjRef::kNull);
}

// --- references ---

BOOL CFsmElement::RefersToObject(const CObjRef& ref) const {
    const int count = GetAttribCount();
    for (int p = 0; p < count; ++p)
        if (GetAttribValue(static_cast<WORD>(p)) == ref)
            return TRUE;
    return FALSE;
}

BOOL CFsmElement::UsesObject(const CObjRef& ref) const {
    return RefersToObject(ref);
}

void CFsmElement::DropReference(const CObjRef& ref) {
    const int count = GetAttribCount();
    for (int p = 0; p < count; ++p) {
        const WORD index = GetAttribIndex(static_cast<WORD>(p));
        // No early exit, because several attributes may bind the same object.
        if (GetValueAt(index) == ref)
            SetValueAt(index, CObjRef());
    }
}

BOOL CFsmElement::RefersToObjectAs(const CObjRef& ref, WORD objectType) const {
    const CGenericDict* dict = GetOwnerDict();
    const bool unit = dict != nullptr && dict->GetTypeId() >= 2000 && dict->GetTypeId() <= 2999;
    if (unit && objectType == 21)
        return FALSE;
    const int count = GetAttribCount();
    for (int p = 0; p < count; ++p) {
        const auto position = static_cast<WORD>(p);
        const CFsmAttrib* attrib = GetAttrib(position);
        if (attrib == nullptr || !(GetAttribValue(position) == ref))
            continue;
        // Units match crosswise: a query for 20 finds attributes of kind 21, and any other query
        // finds none. For a machine the kind must equal the query, so 21 finds 21.
        if (unit ? objectType == 20 && attrib->m_nKind == 21 : attrib->m_nKind == objectType)
            return TRUE;
    }
    return FALSE;
}

// --- configuration text ---

void CFsmElement::WriteConfigHead(CTextOutput& out, const char* keyword) {
    out << keyword << " Name = ";
    WriteConfigHeadName(out, *this);
    const CGenericDict* dict = GetOwnerDict();
    WriteConfigQuotedLine(out, "Type", static_cast<int>(PROPID_GROUP),
                          dict != nullptr ? dict->GetTypeName() : "", *this);
}

void CFsmElement::WriteConfigAttribs(CTextOutput& out) {
    const int count = GetAttribCount();
    for (int p = 0; p < count; ++p) {
        const auto position = static_cast<WORD>(p);
        const CFsmAttrib* attrib = GetAttrib(position);
        if (attrib == nullptr)
            continue;
        // The negated position is the property id of the attribute's messages.
        WriteConfigText(out, attrib->m_strName, -p, GetObjectName(GetAttribValue(position)), *this, 0);
    }
}

void CFsmElement::WriteConfig(CTextOutput& out) {
    WriteConfigHead(out, "VFSM");
    WriteConfigAttribs(out);
}

// --- XML ---

void CFsmElement::WriteXmlObjectAttrs(CXMLWriter& writer) {
    // The project being written, which need not be the one the application has open.
    const ICurrentProject* project = GetCurrentPrjDoc();
    CPoint position;
    if (project != nullptr && project->FindNode(GetRef(), &position))
        AddPointAttribute(writer, position.x, position.y, "Pos");
}

void CFsmElement::WriteXmlAttribProperties(CXMLWriter& writer) {
    const int count = GetAttribCount();
    for (int p = 0; p < count; ++p) {
        const auto position = static_cast<WORD>(p);
        if (const CFsmAttrib* attrib = GetAttrib(position))
            WriteXmlTextProperty(writer, attrib->m_strName, GetObjectName(GetAttribValue(position)));
    }
}

void CFsmElement::ReadXmlAttribProperties() {
    const int count = GetAttribCount();
    for (int p = 0; p < count; ++p) {
        const auto position = static_cast<WORD>(p);
        const CFsmAttrib* attrib = GetAttrib(position);
        std::string name;
        if (attrib == nullptr || !GetXmlTextProperty(attrib->m_strName, name))
            continue;
        const CObjRef ref = LookupXmlRef(name);
        // An unknown name or a missing property leaves the present binding as it is, so reading
        // XML can set or replace bindings but not remove one.
        if (!ref.IsNull())
            SetValueAt(GetAttribIndex(position), ref);
    }
}

void CFsmElement::WriteXml(CXMLWriter& writer) {
    WriteXmlObjectHead(writer);
    WriteXmlAttribProperties(writer);
    WriteXmlObjectEnd(writer);
}

int CFsmElement::ReadXml(CXmlNode& node) {
    // Has to come first: GetXmlTextProperty, used for the attributes, looks in what is collected
    // here.
    CollectXmlProperties(node);
    ReadXmlAttribProperties();
    return 1;
}

// --- property grid ---

BOOL CFsmElement::AddAttribRow(WORD position, CPropCtrl& grid) {
    const CFsmAttrib* attrib = GetAttrib(position);
    if (attrib == nullptr) {
        // The row is added even without an attribute, and TRUE reports that case to the caller.
        grid.AddProp(AttribRowId(position), "", "", PROP_CHOICE);
        return TRUE;
    }
    const CObjRef value = GetAttribValue(position);
    CPropInfo* row =
        grid.AddProp(AttribRowId(position), attrib->m_strName, GetObjectName(value), PROP_CHOICE);
    row->SetValueData(static_cast<int>(value.GetValue()));
    const CFsmTypesDict* machines = GetCurrentFsmTypesDict();
    // 999 offers objects of the types based on the described template, 1 those of the machine
    // table, and a resolved id those of its own dictionary. An unresolved unit, 16, has no
    // dictionary and gets no choices.
    if (attrib->m_nTypeId == ATTRIB_BASED_ON_TEMPLATE) {
        if (machines != nullptr)
            machines->FillChoicesBasedOn(attrib->m_strDescription, row);
    } else if (attrib->m_nTypeId == ATTRIB_MACHINE_UNRESOLVED) {
        if (machines != nullptr)
            machines->AddObjectChoices(row);
    } else if (CGenericDict* dict = GetFsmDict()->GetAttribDict(GetAttribIndex(position))) {
        dict->FillObjectRefList(row);
    }
    return FALSE;
}

void CFsmElement::AddAttribRows(CPropCtrl& grid, bool sortChoices) {
    const int count = GetAttribCount();
    for (int p = 0; p < count; ++p) {
        AddAttribRow(static_cast<WORD>(p), grid);
        if (sortChoices)
            if (CPropInfo* row = grid.FindProp(AttribRowId(static_cast<WORD>(p))))
                row->SortChoices();
    }
}

void CFsmElement::FillPropertyGrid(CPropCtrl& grid) {
    CGenericElement::FillPropertyGrid(grid);
    AddAttribRows(grid, false);
}

BOOL CFsmElement::ReadBackEdits(CPropCtrl& grid, int* pFailedId) {
    if (!CGenericElement::ReadBackEdits(grid, pFailedId))
        return FALSE;
    const int count = GetAttribCount();
    for (int p = 0; p < count; ++p) {
        const auto position = static_cast<WORD>(p);
        // Such a row has an empty label and holds no binding to read.
        if (GetAttrib(position) == nullptr)
            continue;
        CObjRef ref;
        if (!ReadRefRow(grid, AttribRowId(position), &ref, pFailedId))
            return FALSE;
        // Stored one by one, so when position 2 fails, positions 0 and 1 already hold their new
        // values.
        SetValueAt(GetAttribIndex(position), ref);
    }
    return TRUE;
}

BOOL CFsmElement::FillAttribRow(WORD position, std::string* pLabel, IListBox* pCombo) {
    const CFsmAttrib* attrib = GetAttrib(position);
    // Filled before any return, so a caller can ask for the label alone by passing no combo box.
    if (pLabel != nullptr)
        *pLabel = attrib != nullptr ? attrib->m_strName : std::string();
    if (attrib == nullptr)
        return TRUE;
    if (pCombo == nullptr)
        return FALSE;
    pCombo->ResetContent();
    if (attrib->m_nTypeId == ATTRIB_BASED_ON_TEMPLATE) {
        if (const CFsmTypesDict* machines = GetCurrentFsmTypesDict())
            machines->FillComboBasedOn(attrib->m_strDescription, pCombo);
    } else if (attrib->m_nTypeId != ATTRIB_MACHINE_UNRESOLVED) {
        // The owner is known to exist here, since GetAttrib found an attribute through it. An
        // unresolved machine or unit leaves the list empty; for a unit GetAttribDict returns null.
        if (CGenericDict* dict = GetFsmDict()->GetAttribDict(GetAttribIndex(position)))
            dict->RefillCombo(pCombo);
    }
    return FALSE;
}

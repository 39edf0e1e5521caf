/*
 * Implements the data and default behaviour shared by the I/O objects: name, description, link and
 * a pointer to the owning dictionary. The element stores neither its type id nor its slot; it asks
 * the owner whenever a reference or value conversion is needed. Without an owner these calls
 * return a null reference or kNoSlot, so they become useful once the dictionary's AddElement has
 * set the owner.
 */
#include "model/objects/GenericElement.h"

#include "model/objects/ConfigText.h"
#include "model/objects/GenericDict.h"
#include "model/objects/ObjectRefForms.h"
#include "model/objects/PrjTypesDict.h"
#include "model/services/CurrentProject.h"
#include "model/services/ObjectDialogs.h"
#include "model/support/PrjFileVersion.h"
#include "model/support/TextHelpers.h"
#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "platform/core/UiServices.h"

IMPLEMENT_STORABLE_CLASS(CGenericElement, CDictItem, 0)

CGenericElement::CGenericElement() : CDictItem("Generic") {}

CGenericElement::CGenericElement(std::string name) : CDictItem(std::move(name)) {}

// The owner is left out of the list and so starts as null; the copy has no slot until a dictionary
// takes it.
CGenericElement::CGenericElement(const CGenericElement& other)
    : CDictItem(other), IMessageElement(other), m_strDescription(other.m_strDescription),
      m_strLink(other.m_strLink) {}

void CGenericElement::Serialize(CArchive& ar) {
    // The version test below covers saving too, so a record saved for an older file leaves out the
    // same two texts that loading skips.
    CDictItem::Serialize(ar);
    // Description and Link came with project files of 0.13.
    if (IsPrjFileOlderThan(0, 13))
        return;
    if (ar.IsStoring())
        ar << m_strDescription << m_strLink;
    else
        ar >> m_strDescription >> m_strLink;
}

void CGenericElement::Assign(const CDictItem& source) {
    // CopyProperties is virtual, so a derived class copies its own fields too; the owner stays
    // unchanged.
    if (const auto* element = DynamicDowncast<CGenericElement>(&source))
        CopyProperties(*element);
    else
        CDictItem::Assign(source);
}

void CGenericElement::WriteXml(CXMLWriter&) {}

int CGenericElement::ReadXml(CXmlNode&) {
    return 1;
}

void CGenericElement::CopyFrom(const CGenericElement& source) {
    CopyProperties(source);
    // Only the pointer is taken over; the element is not added to that dictionary.
    m_pOwnerDict = source.m_pOwnerDict;
}

void CGenericElement::CopyProperties(const CGenericElement& source) {
    if (&source == this)
        return;
    SetName(source.GetName());
    m_strDescription = source.m_strDescription;
    m_strLink = source.m_strLink;
}

BOOL CGenericElement::IsSame(const CGenericElement& other) const {
    return GetName() == other.GetName() ? TRUE : FALSE;
}

int CGenericElement::Edit() {
    // The dialog works on a copy, so cancelling leaves the name alone; the result is 1 either way.
    std::string name = GetName();
    if (ObjectDialogs().RunGenericDlg(name) == IDOK)
        SetName(name);
    return 1;
}

WORD CGenericElement::ValueToIndex(WORD value) const {
    return m_pOwnerDict != nullptr ? m_pOwnerDict->ValueToIndex(value) : kNoSlot;
}

WORD CGenericElement::IndexToValue(WORD index) const {
    return m_pOwnerDict != nullptr ? m_pOwnerDict->IndexToValue(index) : kNoSlot;
}

BOOL CGenericElement::HasPlainValues() const {
    return m_pOwnerDict != nullptr && m_pOwnerDict->GetNoValueFlag() != 0 ? TRUE : FALSE;
}

void CGenericElement::SetOwnerDict(CGenericDict* pDict) {
    m_pOwnerDict = pDict;
}

void CGenericElement::WriteConfig(CTextOutput& out) {
    // The type name "Cmd" starts the line as "CMD Name = "; without an owner the type part is
    // empty.
    const std::string typeName = m_pOwnerDict != nullptr ? ToUpperAscii(m_pOwnerDict->GetTypeName()) : "";
    out << typeName << " Name = ";
    WriteConfigHeadName(out, *this);
}

BOOL CGenericElement::UsesObject(const CObjRef&) const {
    return FALSE;
}

void CGenericElement::DropReference(const CObjRef&) {}

CObjRef CGenericElement::GetRef() const {
    if (m_pOwnerDict == nullptr)
        return {};
    return {m_pOwnerDict->GetTypeId(), GetSlot()};
}

WORD CGenericElement::GetSlot() const {
    return m_pOwnerDict != nullptr ? m_pOwnerDict->FindSlotOf(this) : kNoSlot;
}

CObjRef CGenericElement::GetSortedRef() const {
    if (m_pOwnerDict == nullptr)
        return {};
    // A position in name order shifts when names are added or removed, so it must not be mixed up
    // with the slot that GetRef returns.
    return {m_pOwnerDict->GetTypeId(), m_pOwnerDict->GetSortedPos(GetSlot())};
}

CGenericElement* CGenericElement::ResolveRef(const CObjRef& ref) const {
    // The owner is only tested for presence; the reference may point to another type.
    return m_pOwnerDict != nullptr ? ResolveObject(ref) : nullptr;
}

std::string CGenericElement::GetTypeRowText() const {
    if (m_pOwnerDict == nullptr)
        return {};
    // Fixed types have ids below 1000, so "Cmd" becomes "CMD".
    if (m_pOwnerDict->GetTypeId() < 1000)
        return ToUpperAscii(m_pOwnerDict->GetTypeName());
    return m_pOwnerDict->GetTypeName();
}

std::string GetObjectName(const CObjRef& ref) {
    const CGenericElement* element = ResolveObject(ref);
    return element != nullptr ? element->GetName() : std::string();
}

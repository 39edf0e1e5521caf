/*
 * Keeps a function name together with a reference to the machine or unit it belongs to, and
 * carries the pair through archive, XML, configuration text and property grid. The reference is
 * stored by position in the archive but by object name in XML and configuration text. Overrides
 * that extend a base step run it first, so the common properties precede these two.
 */
#include "model/objects/OfunElement.h"

#include "model/objects/ConfigText.h"
#include "model/objects/ObjectRefForms.h"
#include "model/objects/ObjectRows.h"
#include "model/services/PropCtrl.h"
#include "platform/core/Archive.h"

IMPLEMENT_STORABLE_CLASS(COfunElement, CGenericElement, 0)
IMPLEMENT_STORABLE_CLASS(COfunDict, CGenericDict, 0)

COfunDict::COfunDict() : CTypedDict("OFun", nullptr) {}

void COfunElement::Serialize(CArchive& ar) {
    CGenericElement::Serialize(ar);
    if (ar.IsStoring())
        ar << m_strFunctionName;
    else
        ar >> m_strFunctionName;
    // The reference follows the function name in both directions; swapping them would make
    // existing archives unreadable.
    SerializeRefValue(ar, m_unitName);
}

void COfunElement::WriteXml(CXMLWriter& writer) {
    WriteXmlObjectHead(writer);
    WriteXmlTextProperty(writer, "FunctionName", m_strFunctionName);
    WriteXmlTextProperty(writer, "UnitName", GetObjectName(m_unitName));
    WriteXmlObjectEnd(writer);
}

int COfunElement::ReadXml(CXmlNode& node) {
    CollectXmlProperties(node);
    GetXmlTextProperty("FunctionName", m_strFunctionName);
    std::string name;
    GetXmlTextProperty("UnitName", name);
    // An empty name or one that matches no object gives a null reference, and the read still
    // returns 1.
    m_unitName = LookupXmlRef(name);
    return 1;
}

void COfunElement::CopyProperties(const CGenericElement& source) {
    CGenericElement::CopyProperties(source);
    // The cast fails for a source of another type, which leaves the function name and unit
    // unchanged.
    if (const auto* pSource = DynamicDowncast<COfunElement>(&source)) {
        m_strFunctionName = pSource->m_strFunctionName;
        m_unitName = pSource->m_unitName;
    }
}

BOOL COfunElement::IsSame(const CGenericElement& other) const {
    const auto* pOther = DynamicDowncast<COfunElement>(&other);
    return pOther != nullptr && CGenericElement::IsSame(other) &&
                   m_strFunctionName == pOther->m_strFunctionName && m_unitName == pOther->m_unitName
               ? TRUE
               : FALSE;
}

void COfunElement::WriteConfig(CTextOutput& out) {
    CGenericElement::WriteConfig(out);
    WriteConfigText(out, "FuncName", PROPID_OFUN_FUNCTION, m_strFunctionName, *this, 0);
    WriteConfigText(out, "UnitName", PROPID_OFUN_UNIT, GetObjectName(m_unitName), *this, 0);
}

void COfunElement::DropReference(const CObjRef& ref) {
    // Once cleared, the unit no longer points to the dropped object; a reference to some other
    // object is left alone.
    if (m_unitName == ref)
        m_unitName.SetNull();
}

void COfunElement::FillPropertyGrid(CPropCtrl& grid) {
    CGenericElement::FillPropertyGrid(grid);
    grid.SetHelpId(140);
    grid.AddProp(PROPID_OFUN_FUNCTION, "Function Name", m_strFunctionName, PROP_TEXT);
    CPropInfo* pRow = AddObjectRefRow(grid, PROPID_OFUN_UNIT, "Unit Name", m_unitName, PROP_CHOICE);
    AddMachineAndUnitChoices(pRow);
    // Machines were added before units, so sorting after both calls merges the two groups into one
    // ordered list.
    pRow->SortChoices();
}

BOOL COfunElement::ReadBackEdits(CPropCtrl& grid, int* pFailedId) {
    if (!CGenericElement::ReadBackEdits(grid, pFailedId))
        return FALSE;
    TakeRowText(grid, PROPID_OFUN_FUNCTION, m_strFunctionName);
    // The start value -1 becomes 0xFFFFFFFF as a DWORD, the null reference. If the row supplies no
    // choice, the unit is therefore cleared, whereas a missing function name row leaves the old
    // name in place.
    int value = -1;
    grid.GetChoice(PROPID_OFUN_UNIT, value);
    m_unitName.SetValue(static_cast<DWORD>(value));
    return TRUE;
}

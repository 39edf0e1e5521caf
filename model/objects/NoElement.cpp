/*
 * Carries a numeric output between its archive, XML, configuration and property grid forms. The
 * format, unit and scaling part is delegated to m_scaling, while the reference to the object that
 * takes the output data is handled here. That reference is held as a CObjRef in memory and turned
 * into a name for XML and configuration text. Grid edits reach the members only in ReadBackEdits;
 * ApplyEdit merely enables or disables rows. Writing the configuration also checks that both
 * objects use the same format.
 */
#include "model/objects/NoElement.h"

#include "model/ModelStrings.h"
#include "model/messages/ArrayForPrjMessages.h"
#include "model/objects/ConfigText.h"
#include "model/objects/ObjectRefForms.h"
#include "model/objects/ObjectRows.h"
#include "model/services/PropCtrl.h"
#include "model/support/TextHelpers.h"
#include "model/types/VfsmEnum.h"
#include "platform/core/Archive.h"

IMPLEMENT_STORABLE_CLASS(CNoElement, CGenericElement, 0)
IMPLEMENT_STORABLE_CLASS(CNoDict, CGenericDict, 0)

CNoDict::CNoDict() : CTypedDict("No", &g_NoEnums) {}

void CNoElement::Serialize(CArchive& ar) {
    CGenericElement::Serialize(ar);
    if (ar.IsStoring() && m_scaling.m_strFormat == "string")
        m_scaling.m_strFormat = "<none>";
    m_scaling.Serialize(ar);
    // This has to follow m_scaling.Serialize, because the format is known only once it has been
    // read.
    if (ar.IsLoading() && m_scaling.m_strFormat == "string")
        m_scaling.m_strFormat = "<none>";
    SerializeRefValue(ar, m_outData);
}

void CNoElement::WriteXml(CXMLWriter& writer) {
    WriteXmlObjectHead(writer);
    // The empty text is made for this call alone; unlike Serialize, it leaves "string" in
    // m_strFormat.
    m_scaling.WriteXml(writer, m_scaling.m_strFormat == "string" ? std::string() : m_scaling.m_strFormat);
    WriteXmlTextProperty(writer, "OutData", GetObjectName(m_outData));
    WriteXmlObjectEnd(writer);
}

int CNoElement::ReadXml(CXmlNode& node) {
    // The properties are collected first because the getters below, including those in
    // m_scaling.ReadXml, take no node and work from what was collected.
    CollectXmlProperties(node);
    m_scaling.ReadXml();
    std::string name;
    GetXmlTextProperty("OutData", name);
    m_outData = LookupXmlRef(name);
    return 1;
}

void CNoElement::CopyProperties(const CGenericElement& source) {
    CGenericElement::CopyProperties(source);
    // A source of another type passes on its base properties only.
    if (const auto* pSource = DynamicDowncast<CNoElement>(&source)) {
        m_scaling = pSource->m_scaling;
        m_outData = pSource->m_outData;
    }
}

BOOL CNoElement::IsSame(const CGenericElement& other) const {
    const auto* pOther = DynamicDowncast<CNoElement>(&other);
    return pOther != nullptr && CGenericElement::IsSame(other) && m_scaling == pOther->m_scaling &&
                   m_outData == pOther->m_outData
               ? TRUE
               : FALSE;
}

void CNoElement::WriteConfig(CTextOutput& out) {
    CGenericElement::WriteConfig(out);
    m_scaling.WriteConfigFormatUnit(out, PROPID_NO_FIRST, *this);
    // A text format such as "char" has no scaling, so its scaling entries are left out.
    if (!m_scaling.HasTextFormat())
        m_scaling.WriteConfigScaling(out, PROPID_NO_FIRST, *this);
    CheckFormatAgreement();
    WriteConfigText(out, "OutData", PROPID_NO_OUTDATA, GetObjectName(m_outData), *this, 0);
}

// The object that receives the output should hold its value in the same format.
void CNoElement::CheckFormatAgreement() const {
    const CGenericElement* pTarget = ResolveObject(m_outData);
    CArrayForPrjMessages* pMessages = ProjectMessages();
    // Without a target or a message list there is nothing to compare or report. Case is ignored,
    // so "Float" and "float" agree.
    if (pTarget == nullptr || pMessages == nullptr ||
        EqualsNoCase(m_scaling.m_strFormat, pTarget->GetFormat()))
        return;
    pMessages->AddObjectMessage(PRJMSG_WARNING, IDS_MSG_FORMAT_MISMATCH, *this, pTarget->GetName(),
                                PROPID_NO_FIRST + CNumericScaling::Format);
}

void CNoElement::DropReference(const CObjRef& ref) {
    if (m_outData == ref)
        m_outData.SetNull();
}

BOOL CNoElement::ValidateEdit(CPropCtrl& grid, UINT rowId, std::string& text) {
    // The row becomes an offset from the first id: 184 - 181 = 3 is the scale factor, checked as
    // "pfloat". An id below 181 would wrap round to a huge unsigned value, which the range test
    // rules out. Out Data (186, offset 5) is a reference here, so it goes to the base class.
    const UINT row = rowId - PROPID_NO_FIRST;
    if (rowId >= PROPID_NO_FIRST && row < CNumericScaling::Own)
        if (const char* format = CNumericScaling::RowFormat(row))
            return ValidateValue(text, format);
    return CGenericElement::ValidateEdit(grid, rowId, text);
}

void CNoElement::FillPropertyGrid(CPropCtrl& grid) {
    CGenericElement::FillPropertyGrid(grid);
    grid.SetHelpId(134);
    m_scaling.AddRows(grid, PROPID_NO_FIRST);
    CPropInfo* pRow = AddObjectRefRow(grid, PROPID_NO_OUTDATA, "Out Data", m_outData, PROP_CHOICE);
    AddTypeChoicesOf(*this, pRow, {TYPE_TAB, TYPE_DAT, TYPE_PAR, TYPE_NI, TYPE_UDC});
}

BOOL CNoElement::ApplyEdit(CPropCtrl& grid, UINT rowId, const std::string& newText) {
    if (rowId == PROPID_NO_FIRST + CNumericScaling::Format) {
        // The new text is passed in because m_scaling still holds the old format. Out Data stays
        // enabled for text formats, hence false.
        CNumericScaling::EnableScalingRows(grid, PROPID_NO_FIRST, newText, false);
        return TRUE;
    }
    return CGenericElement::ApplyEdit(grid, rowId, newText);
}

BOOL CNoElement::ReadBackEdits(CPropCtrl& grid, int* pFailedId) {
    // Reading stops at the first failure, and rows taken before it have already changed their
    // members.
    if (!CGenericElement::ReadBackEdits(grid, pFailedId) ||
        !m_scaling.ReadRows(grid, PROPID_NO_FIRST, pFailedId))
        return FALSE;
    return ReadRefRow(grid, PROPID_NO_OUTDATA, &m_outData, pFailedId);
}

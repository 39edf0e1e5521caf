/*
 * Extends the generic element with a numeric scaling and a threshold, and takes both through
 * archive, XML, copying, comparison, config text and the property grid. Each step does the base
 * part and the scaling first and the threshold last. The scaling's rows start at PROPID_NI_FIRST,
 * and its format decides whether the threshold can be edited.
 */
#include "model/objects/NiElement.h"

#include "model/objects/ConfigText.h"
#include "model/services/PropCtrl.h"
#include "model/types/VfsmEnum.h"
#include "platform/core/Archive.h"

IMPLEMENT_STORABLE_CLASS(CNiElement, CGenericElement, 0)
IMPLEMENT_STORABLE_CLASS(CNiDict, CGenericDict, 0)

CNiDict::CNiDict() : CTypedDict("Ni", &g_NiStates) {}

void CNiElement::Serialize(CArchive& ar) {
    CGenericElement::Serialize(ar);
    // Storing and loading share this order: base, scaling, threshold. Changing it on one side
    // would misread the data that follows.
    m_scaling.Serialize(ar);
    if (ar.IsStoring())
        ar << m_fThreshold;
    else
        ar >> m_fThreshold;
}

void CNiElement::WriteXml(CXMLWriter& writer) {
    WriteXmlObjectHead(writer);
    m_scaling.WriteXml(writer, m_scaling.m_strFormat);
    WriteXmlFloatProperty(writer, "Threshold", m_fThreshold);
    WriteXmlObjectEnd(writer);
}

int CNiElement::ReadXml(CXmlNode& node) {
    // Has to come first, since the scaling and the threshold are both looked up in the table it
    // fills. A missing threshold keeps its present value.
    CollectXmlProperties(node);
    m_scaling.ReadXml();
    GetXmlFloatProperty("Threshold", &m_fThreshold);
    return 1;
}

void CNiElement::CopyProperties(const CGenericElement& source) {
    CGenericElement::CopyProperties(source);
    // A source of another type passes on only what the base copies.
    if (const auto* pSource = DynamicDowncast<CNiElement>(&source)) {
        m_scaling = pSource->m_scaling;
        m_fThreshold = pSource->m_fThreshold;
    }
}

BOOL CNiElement::IsSame(const CGenericElement& other) const {
    const auto* pOther = DynamicDowncast<CNiElement>(&other);
    return pOther != nullptr && CGenericElement::IsSame(other) && m_scaling == pOther->m_scaling &&
                   m_fThreshold == pOther->m_fThreshold
               ? TRUE
               : FALSE;
}

void CNiElement::WriteConfig(CTextOutput& out) {
    CGenericElement::WriteConfig(out);
    m_scaling.WriteConfigFormatUnit(out, PROPID_NI_FIRST, *this);
    m_scaling.WriteConfigScaling(out, PROPID_NI_FIRST, *this);
    WriteConfigFloat(out, "Threshold", PROPID_NI_THRESHOLD, m_fThreshold, *this, 0.0f);
}

BOOL CNiElement::ValidateEdit(CPropCtrl& grid, UINT rowId, std::string& text) {
    // The ids are unsigned, so subtracting from a smaller id would wrap to a huge row number. Rows
    // without a format of their own go on to the base, which checks the name.
    if (rowId >= PROPID_NI_FIRST)
        if (const char* format = CNumericScaling::RowFormat(rowId - PROPID_NI_FIRST))
            return ValidateValue(text, format);
    return CGenericElement::ValidateEdit(grid, rowId, text);
}

void CNiElement::FillPropertyGrid(CPropCtrl& grid) {
    CGenericElement::FillPropertyGrid(grid);
    grid.SetHelpId(135);
    m_scaling.AddRows(grid, PROPID_NI_FIRST);
    // With a text format the threshold is shown but cannot be edited, and ReadBackEdits skips it.
    grid.AddFloat(PROPID_NI_THRESHOLD, "Threshold", m_fThreshold, PROP_TEXT)->m_bDisabled =
        m_scaling.HasTextFormat() ? TRUE : FALSE;
}

BOOL CNiElement::ApplyEdit(CPropCtrl& grid, UINT rowId, const std::string& newText) {
    // A new format changes which scaling rows can be edited, so they are switched at once, using
    // the new text because m_scaling still holds the old format.
    if (rowId == PROPID_NI_FIRST + CNumericScaling::Format) {
        CNumericScaling::EnableScalingRows(grid, PROPID_NI_FIRST, newText, true);
        return TRUE;
    }
    return CGenericElement::ApplyEdit(grid, rowId, newText);
}

BOOL CNiElement::ReadBackEdits(CPropCtrl& grid, int* pFailedId) {
    if (!CGenericElement::ReadBackEdits(grid, pFailedId) ||
        !m_scaling.ReadRows(grid, PROPID_NI_FIRST, pFailedId))
        return FALSE;
    // Tested after ReadRows, so it follows the format just read. For a text format the threshold
    // row is not read and the stored number stays.
    if (m_scaling.HasTextFormat())
        return TRUE;
    return ReadFloatRow(grid, PROPID_NI_THRESHOLD, &m_fThreshold, pFailedId);
}

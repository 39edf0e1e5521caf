/*
 * Holds the format, unit and scaling steps that numeric objects share, and moves those five values
 * to and from the archive, XML, configuration text and grid rows. Callers pass their own first row
 * id, to which the fixed row offsets are added, so one set of code serves several id ranges. The
 * format decides whether scaling applies: text formats have their scaling rows disabled and their
 * factor and offset not read back.
 */
#include "model/objects/NumericScaling.h"

#include "model/objects/ConfigText.h"
#include "model/objects/GenericElement.h"
#include "model/objects/ObjectOptions.h"
#include "model/objects/ObjectRows.h"
#include "model/services/PropCtrl.h"
#include "platform/core/Archive.h"

bool CNumericScaling::HasTextFormat() const {
    return IsTextFormat(m_strFormat);
}

// Both branches must keep the same order of fields, since the stream carries no names.
void CNumericScaling::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strFormat << m_strUnit << m_strScaleMode << m_fScaleFactor << m_fOffset;
    } else {
        ar >> m_strFormat >> m_strUnit >> m_strScaleMode >> m_fScaleFactor >> m_fOffset;
        // An old "int" becomes "short" here, so the rest of the code meets only the new names from
        // an archive.
        m_strFormat = ReplaceLegacyFormat(m_strFormat);
    }
}

void CNumericScaling::WriteXml(CXMLWriter& writer, const std::string& formatText) const {
    CGenericElement::WriteXmlTextProperty(writer, "Format", formatText);
    CGenericElement::WriteXmlTextProperty(writer, "Unit", UnitOutText(m_strUnit));
    CGenericElement::WriteXmlTextProperty(writer, "ScaleMode", m_strScaleMode);
    CGenericElement::WriteXmlFloatProperty(writer, "ScaleFactor", m_fScaleFactor);
    CGenericElement::WriteXmlFloatProperty(writer, "Offset", m_fOffset);
}

void CNumericScaling::ReadXml() {
    CGenericElement::GetXmlTextProperty("Format", m_strFormat);
    std::string unit;
    CGenericElement::GetXmlTextProperty("Unit", unit);
    m_strUnit = UnitFromXml(unit);
    CGenericElement::GetXmlTextProperty("ScaleMode", m_strScaleMode);
    CGenericElement::GetXmlFloatProperty("ScaleFactor", &m_fScaleFactor);
    CGenericElement::GetXmlFloatProperty("Offset", &m_fOffset);
}

void CNumericScaling::WriteConfigFormatUnit(CTextOutput& out, UINT firstId,
                                            const CGenericElement& element) const {
    // Only the text written is converted: "short" appears as "int" while m_strFormat keeps
    // "short".
    WriteConfigText(out, "Format", static_cast<int>(firstId + Format), ConfigFormatName(m_strFormat), element,
                    0);
    WriteConfigText(out, "Unit", static_cast<int>(firstId + Unit), UnitOutText(m_strUnit), element, 0);
}

void CNumericScaling::WriteConfigScaling(CTextOutput& out, UINT firstId,
                                         const CGenericElement& element) const {
    WriteConfigText(out, "ScaleMode", static_cast<int>(firstId + ScaleMode), m_strScaleMode, element, 0);
    // The last arguments, 1.0 here and 0.0 for the offset, equal the initial values of the two
    // members.
    WriteConfigFloat(out, "ScaleFactor", static_cast<int>(firstId + ScaleFactor), m_fScaleFactor, element,
                     1.0f);
    WriteConfigFloat(out, "Offset", static_cast<int>(firstId + Offset), m_fOffset, element, 0.0f);
}

void CNumericScaling::AddRows(CPropCtrl& grid, UINT firstId) const {
    // The rows start from the stored format; later changes of the format text go through
    // EnableScalingRows.
    const bool text = HasTextFormat();
    AddOptionRow(grid, firstId + Format, "Format", m_strFormat, PROP_CHOICE, NumericIoFormats());
    AddOptionRow(grid, firstId + Unit, "Unit", m_strUnit, PROP_CHOICE_EDIT, UnitOptions());
    DisableRow(AddOptionRow(grid, firstId + ScaleMode, "Scale Mode", m_strScaleMode, PROP_CHOICE,
                            ScaleModeOptions()),
               text);
    DisableRow(grid.AddFloat(firstId + ScaleFactor, "Scale Factor", m_fScaleFactor, PROP_TEXT), text);
    DisableRow(grid.AddFloat(firstId + Offset, "Offset", m_fOffset, PROP_TEXT), text);
}

void CNumericScaling::EnableScalingRows(CPropCtrl& grid, UINT firstId, const std::string& format,
                                        bool ownRowToo) {
    const BOOL enable = IsTextFormat(format) ? FALSE : TRUE;
    // With a first id of 181 and no own row this covers 183 to 185; with 187 and the own row, 189
    // to 192. Format and Unit stay untouched.
    for (UINT row = ScaleMode; row <= (ownRowToo ? Own : Offset); ++row)
        grid.EnableProp(firstId + row, enable);
}

BOOL CNumericScaling::ReadRows(CPropCtrl& grid, UINT firstId, int* pFailedId) {
    // The format is taken first so that the test below judges the newly entered one. For a text
    // format the factor and offset keep their previous values, and whatever their disabled rows
    // contain cannot make the read fail.
    TakeRowText(grid, firstId + Format, m_strFormat);
    TakeRowText(grid, firstId + Unit, m_strUnit);
    TakeRowText(grid, firstId + ScaleMode, m_strScaleMode);
    if (HasTextFormat())
        return TRUE;
    return CGenericElement::ReadFloatRow(grid, firstId + ScaleFactor, &m_fScaleFactor, pFailedId) &&
                   CGenericElement::ReadFloatRow(grid, firstId + Offset, &m_fOffset, pFailedId)
               ? TRUE
               : FALSE;
}

// Takes an offset, not a row id. Format, Unit and Scale Mode give nullptr, which tells the caller
// to use its ordinary validation.
const char* CNumericScaling::RowFormat(UINT row) {
    switch (row) {
    case ScaleFactor:
        return "pfloat";
    case Offset:
    case Own:
        return "float";
    default:
        return nullptr;
    }
}

/*
 * Carries a data object's format and unit through archive, XML, configuration file and grid, after
 * or beside the common part of CGenericElement. The members hold the texts in their internal form,
 * and the conversions sit at the borders: old formats are replaced on loading, and the unit is
 * converted on its way to and from XML and for the configuration file.
 */
#include "model/objects/DatElement.h"

#include "model/objects/ConfigText.h"
#include "model/objects/ObjectOptions.h"
#include "model/objects/ObjectRows.h"
#include "model/services/PropCtrl.h"
#include "model/types/VfsmEnum.h"
#include "platform/core/Archive.h"

IMPLEMENT_STORABLE_CLASS(CDatElement, CGenericElement, 0)
IMPLEMENT_STORABLE_CLASS(CDatDict, CGenericDict, 0)

CDatDict::CDatDict() : CTypedDict("Dat", &g_DatStates) {}

void CDatElement::Serialize(CArchive& ar) {
    CGenericElement::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strFormat << m_strUnit;
    } else {
        ar >> m_strFormat >> m_strUnit;
        // Done on loading only, so the rest of the object works with the replaced text and the
        // next save stores it.
        m_strFormat = ReplaceLegacyFormat(m_strFormat);
    }
}

void CDatElement::WriteXml(CXMLWriter& writer) {
    WriteXmlObjectHead(writer);
    WriteXmlTextProperty(writer, "Format", m_strFormat);
    // UnitOutText here and UnitFromXml in ReadXml belong together; the archive stores the unit
    // without conversion.
    WriteXmlTextProperty(writer, "Unit", UnitOutText(m_strUnit));
    WriteXmlObjectEnd(writer);
}

int CDatElement::ReadXml(CXmlNode& node) {
    CollectXmlProperties(node);
    GetXmlTextProperty("Format", m_strFormat);
    // Read into a local first, because the XML text is not yet the form that m_strUnit holds.
    std::string unit;
    GetXmlTextProperty("Unit", unit);
    m_strUnit = UnitFromXml(unit);
    return 1;
}

void CDatElement::CopyProperties(const CGenericElement& source) {
    CGenericElement::CopyProperties(source);
    if (const auto* pSource = DynamicDowncast<CDatElement>(&source)) {
        m_strFormat = pSource->m_strFormat;
        m_strUnit = pSource->m_strUnit;
    }
}

BOOL CDatElement::IsSame(const CGenericElement& other) const {
    const auto* pOther = DynamicDowncast<CDatElement>(&other);
    return pOther != nullptr && CGenericElement::IsSame(other) && m_strFormat == pOther->m_strFormat &&
                   m_strUnit == pOther->m_strUnit
               ? TRUE
               : FALSE;
}

void CDatElement::WriteConfig(CTextOutput& out) {
    CGenericElement::WriteConfig(out);
    // The configuration file gets the result of ConfigFormatName, while XML and the archive get
    // the stored format itself.
    WriteConfigText(out, "Format", PROPID_DAT_FORMAT, ConfigFormatName(m_strFormat), *this, 0);
    WriteConfigText(out, "Unit", PROPID_DAT_UNIT, UnitOutText(m_strUnit), *this, 0);
}

void CDatElement::FillPropertyGrid(CPropCtrl& grid) {
    CGenericElement::FillPropertyGrid(grid);
    grid.SetHelpId(137);
    AddOptionRow(grid, PROPID_DAT_FORMAT, "Format", m_strFormat, PROP_CHOICE, DataFormats());
    AddOptionRow(grid, PROPID_DAT_UNIT, "Unit", m_strUnit, PROP_CHOICE_EDIT, UnitOptions());
}

BOOL CDatElement::ReadBackEdits(CPropCtrl& grid, int* pFailedId) {
    if (!CGenericElement::ReadBackEdits(grid, pFailedId))
        return FALSE;
    // Both texts are taken only after the base has accepted its rows.
    TakeRowText(grid, PROPID_DAT_FORMAT, m_strFormat);
    TakeRowText(grid, PROPID_DAT_UNIT, m_strUnit);
    return TRUE;
}

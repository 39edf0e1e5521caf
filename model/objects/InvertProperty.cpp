/*
 * Carries one flag through the archive, XML, the config text and the property grid, so that its
 * owners can forward each step to it.
 */
#include "model/objects/InvertProperty.h"

#include "model/objects/GenericElement.h"
#include "model/services/PropCtrl.h"
#include "platform/core/Archive.h"
#include "platform/core/File.h"

#include <cstdint>

void CInvertProperty::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // Stored as a fixed 32-bit 0 or 1; loading takes the same width and treats every nonzero
        // number as set.
        ar << static_cast<std::int32_t>(m_bInvert ? 1 : 0);
    } else {
        std::int32_t flag = 0;
        ar >> flag;
        m_bInvert = flag != 0 ? TRUE : FALSE;
    }
}

void CInvertProperty::WriteXml(CXMLWriter& writer) const {
    if (m_bInvert)
        CGenericElement::WriteXmlBoolProperty(writer, "Invert", TRUE);
}

void CInvertProperty::ReadXml() {
    // A missing property leaves this 0, which matches WriteXml omitting a cleared flag.
    BYTE flag = 0;
    CGenericElement::GetXmlBoolProperty("Invert", &flag);
    m_bInvert = flag != 0 ? TRUE : FALSE;
}

void CInvertProperty::WriteConfig(CTextOutput& out) const {
    out << "  Invert = " << (m_bInvert ? "1" : "0") << "\n";
}

void CInvertProperty::AddRow(CPropCtrl& grid) const {
    grid.AddBool(PROPID_INVERT, "Invert", m_bInvert, PROP_CHOICE);
}

void CInvertProperty::ReadRow(const CPropCtrl& grid) {
    BOOL flag = m_bInvert;
    if (grid.GetBool(PROPID_INVERT, flag))
        m_bInvert = flag;
}

/*
 * Carries a command's own property, its type text, through the project archive, XML, the
 * configuration file and the property grid. Outside XML the methods let CGenericElement handle the
 * common part first and then add the text; in XML the text stands between the object's head and
 * end. FillPropertyGrid puts the text in a row, and ReadBackEdits takes it back into m_strType.
 */
#include "model/objects/CmdElement.h"

#include "model/objects/ConfigText.h"
#include "model/objects/ObjectRows.h"
#include "model/services/PropCtrl.h"
#include "platform/core/Archive.h"

IMPLEMENT_STORABLE_CLASS(CCmdElement, CGenericElement, 0)
IMPLEMENT_STORABLE_CLASS(CCmdDict, CGenericDict, 0)

CCmdDict::CCmdDict() : CTypedDict("Cmd", nullptr) {}

// The base part comes first in both directions, because reading must meet the fields in the order
// they were written.
void CCmdElement::Serialize(CArchive& ar) {
    CGenericElement::Serialize(ar);
    if (ar.IsStoring())
        ar << m_strType;
    else
        ar >> m_strType;
}

void CCmdElement::WriteXml(CXMLWriter& writer) {
    WriteXmlObjectHead(writer);
    WriteXmlTextProperty(writer, "Type", m_strType);
    WriteXmlObjectEnd(writer);
}

int CCmdElement::ReadXml(CXmlNode& node) {
    CollectXmlProperties(node);
    GetXmlTextProperty("Type", m_strType);
    return 1;
}

// A source of another type gives only its common properties; m_strType then stays as it is.
void CCmdElement::CopyProperties(const CGenericElement& source) {
    CGenericElement::CopyProperties(source);
    if (const auto* pSource = DynamicDowncast<CCmdElement>(&source))
        m_strType = pSource->m_strType;
}

BOOL CCmdElement::IsSame(const CGenericElement& other) const {
    const auto* pOther = DynamicDowncast<CCmdElement>(&other);
    return pOther != nullptr && CGenericElement::IsSame(other) && m_strType == pOther->m_strType ? TRUE
                                                                                                 : FALSE;
}

void CCmdElement::WriteConfig(CTextOutput& out) {
    CGenericElement::WriteConfig(out);
    WriteConfigText(out, "Type", PROPID_CMD_TYPE, m_strType, *this, 0);
}

void CCmdElement::FillPropertyGrid(CPropCtrl& grid) {
    CGenericElement::FillPropertyGrid(grid);
    grid.SetHelpId(139);
    grid.AddProp(PROPID_CMD_TYPE, "Type", m_strType, PROP_TEXT)->m_nTextLimit = kTypeTextLimit;
}

BOOL CCmdElement::ReadBackEdits(CPropCtrl& grid, int* pFailedId) {
    if (!CGenericElement::ReadBackEdits(grid, pFailedId))
        return FALSE;
    // Reached only when the base has accepted its rows, so a failure there leaves the type text
    // unchanged.
    TakeRowText(grid, PROPID_CMD_TYPE, m_strType);
    return TRUE;
}

/*
 * Copies a template command's name and value into an input name, adding the template slot to the
 * archive record and leaving XML alone.
 */
#include "model/dict/CmdFromTmpl.h"

#include "model/dict/TmplCmdName.h"
#include "platform/core/Archive.h"

IMPLEMENT_STORABLE_CLASS(CCmdFromTmpl, CInputName, 0)

CCmdFromTmpl::CCmdFromTmpl(const CTmplCmdName& command, WORD templateCommandId)
    : CInputName(command.GetName(), 0, command.GetValue(), FALSE, FALSE), m_nTmplId(templateCommandId) {}

void CCmdFromTmpl::Serialize(CArchive& ar) {
    // Loading relies on this order: base record first, then m_nTmplId.
    CInputName::Serialize(ar);
    if (ar.IsStoring())
        ar << m_nTmplId;
    else
        ar >> m_nTmplId;
}

void CCmdFromTmpl::WriteXml(CXMLWriter&) {}

int CCmdFromTmpl::ReadXml(CXmlNode&) {
    return 1;
}

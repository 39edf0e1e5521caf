#pragma once
// An input name that a machine takes over from the command list of its template. It refers to the
// machine's own command object (object slot 0) and remembers the command's slot in the template.

#include "model/dict/InputName.h"

class CTmplCmdName;

class CCmdFromTmpl : public CInputName {
    DECLARE_STORABLE_CLASS(CCmdFromTmpl)
public:
    CCmdFromTmpl() = default;
    CCmdFromTmpl(const CTmplCmdName& command, WORD templateCommandId);
    CCmdFromTmpl(const CCmdFromTmpl& other) = default;

    void Serialize(CArchive& ar) override;
    // Template commands are not part of a machine's XML.
    void WriteXml(CXMLWriter& writer) override;
    int ReadXml(CXmlNode& node) override;

    WORD GetTmplId() const { return m_nTmplId; }
    void SetTmplId(WORD id) { m_nTmplId = id; }

private:
    WORD m_nTmplId = 0xFFFF;
};

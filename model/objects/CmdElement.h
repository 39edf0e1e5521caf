#pragma once
// The command object (type "Cmd"): a command with its type text, and its dictionary.

#include "model/objects/GenericElement.h"
#include "model/objects/TypedDict.h"

enum : UINT { PROPID_CMD_TYPE = 199 };

class CCmdElement : public CGenericElement {
    DECLARE_STORABLE_CLASS(CCmdElement)
public:
    static constexpr int kTypeTextLimit = 32;

    CCmdElement() = default;
    explicit CCmdElement(std::string name) : CGenericElement(std::move(name)) {}

    void Serialize(CArchive& ar) override;
    void WriteXml(CXMLWriter& writer) override;
    int ReadXml(CXmlNode& node) override;
    void CopyProperties(const CGenericElement& source) override;
    BOOL IsSame(const CGenericElement& other) const override;
    int Edit() override { return 1; }
    DWORD GetTypeCode() const override { return ELEMENT_CMD; }
    void WriteConfig(CTextOutput& out) override;
    void FillPropertyGrid(CPropCtrl& grid) override;
    BOOL ReadBackEdits(CPropCtrl& grid, int* pFailedId) override;

    const std::string& GetCmdType() const { return m_strType; }
    void SetCmdType(std::string type) { m_strType = std::move(type); }

private:
    std::string m_strType;
};

class CCmdDict : public CTypedDict<CCmdElement> {
    DECLARE_STORABLE_CLASS(CCmdDict)
public:
    CCmdDict();
};

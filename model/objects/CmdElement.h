#pragma once
// The command object (type "Cmd"): a command with its type text, and its dictionary.

#include "model/objects/ElementType.h"
#include "model/objects/TypedDict.h"

enum : UINT { PROPID_CMD_TYPE = 199 };

class CCmdElement : public CGenericElement {
    DECLARE_ELEMENT_TYPE(CCmdElement, CGenericElement)
    static constexpr int kTypeTextLimit = 32;

    DWORD GetTypeCode() const override { return ELEMENT_CMD; }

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

#pragma once
// An I/O object known to a machine or unit (an entry of its object-id dictionary), with its type.
// For machine and command-output objects the description names the template of the machine the
// object stands for; for the machine's own command object, the machine's own template.

#include "model/dict/DictItem.h"

class CIdName : public CDictItem {
    DECLARE_STORABLE_CLASS(CIdName)
public:
    CIdName() = default;
    CIdName(std::string name, WORD type, std::string description);
    CIdName(const CIdName& other) = default;

    void Serialize(CArchive& ar) override;
    void Assign(const CDictItem& source) override;
    // Children only; the enclosing element belongs to the caller.
    void WriteXml(CXMLWriter& writer) override;
    int ReadXml(CXmlNode& node) override;

    WORD GetType() const { return m_nType; }
    void SetType(WORD type) { m_nType = type; }
    const std::string& GetDescription() const { return m_strDescription; }
    void SetDescription(std::string description) { m_strDescription = std::move(description); }

private:
    WORD m_nType = 0;
    std::string m_strDescription;
};

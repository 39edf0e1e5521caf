#pragma once
// The data object (type "Dat"): a value with a format and a unit, and its dictionary.

#include "model/objects/GenericElement.h"
#include "model/objects/TypedDict.h"

enum : UINT {
    PROPID_DAT_UNIT = 196,
    PROPID_DAT_FORMAT = 197,
};

class CDatElement : public CGenericElement {
    DECLARE_STORABLE_CLASS(CDatElement)
public:
    CDatElement() = default;
    explicit CDatElement(std::string name) : CGenericElement(std::move(name)) {}

    void Serialize(CArchive& ar) override;
    void WriteXml(CXMLWriter& writer) override;
    int ReadXml(CXmlNode& node) override;
    void CopyProperties(const CGenericElement& source) override;
    BOOL IsSame(const CGenericElement& other) const override;
    int Edit() override { return 1; }
    DWORD GetTypeCode() const override { return ELEMENT_DAT; }
    void WriteConfig(CTextOutput& out) override;
    std::string GetFormat() const override { return m_strFormat; }
    void FillPropertyGrid(CPropCtrl& grid) override;
    BOOL ReadBackEdits(CPropCtrl& grid, int* pFailedId) override;

    std::string m_strFormat;
    std::string m_strUnit;
};

class CDatDict : public CTypedDict<CDatElement> {
    DECLARE_STORABLE_CLASS(CDatDict)
public:
    CDatDict();
};

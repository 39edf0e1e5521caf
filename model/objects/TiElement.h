#pragma once
// The timer object (type "Ti"): a counter with a clock, and its dictionary.

#include "model/objects/CntElement.h"

enum : UINT { PROPID_TI_CLOCK = 107 };

class CTiElement : public CCntElement {
    DECLARE_STORABLE_CLASS(CTiElement)
public:
    CTiElement() = default;
    explicit CTiElement(std::string name) : CCntElement(std::move(name)) {}

    void Serialize(CArchive& ar) override;
    void WriteXml(CXMLWriter& writer) override;
    int ReadXml(CXmlNode& node) override;
    void CopyProperties(const CGenericElement& source) override;
    BOOL IsSame(const CGenericElement& other) const override;
    void WriteConfig(CTextOutput& out) override;
    void FillPropertyGrid(CPropCtrl& grid) override;
    BOOL ReadBackEdits(CPropCtrl& grid, int* pFailedId) override;

    std::string m_strClock;
};

class CTiDict : public CTypedDict<CTiElement> {
    DECLARE_STORABLE_CLASS(CTiDict)
public:
    CTiDict();
};

#pragma once
// The transfer area object (type "Xda"): a block of a given size, and its dictionary.

#include "model/objects/GenericElement.h"
#include "model/objects/TypedDict.h"

enum : UINT { PROPID_XDA_SIZE = 198 };

class CXdaElement : public CGenericElement {
    DECLARE_STORABLE_CLASS(CXdaElement)
public:
    CXdaElement() = default;
    explicit CXdaElement(std::string name) : CGenericElement(std::move(name)) {}

    void Serialize(CArchive& ar) override;
    void WriteXml(CXMLWriter& writer) override;
    int ReadXml(CXmlNode& node) override;
    void CopyProperties(const CGenericElement& source) override;
    BOOL IsSame(const CGenericElement& other) const override;
    int Edit() override { return 1; }
    DWORD GetTypeCode() const override { return ELEMENT_XDA; }
    void WriteConfig(CTextOutput& out) override;
    BOOL ValidateEdit(CPropCtrl& grid, UINT rowId, std::string& text) override;
    void FillPropertyGrid(CPropCtrl& grid) override;
    BOOL ReadBackEdits(CPropCtrl& grid, int* pFailedId) override;

    WORD m_nSize = 0;
};

class CXdaDict : public CTypedDict<CXdaElement> {
    DECLARE_STORABLE_CLASS(CXdaDict)
public:
    CXdaDict();
};

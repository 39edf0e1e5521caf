#pragma once
// The numeric output object (type "No"): a scaled value that may name the object holding its
// output data, and its dictionary.

#include "model/objects/GenericElement.h"
#include "model/objects/NumericScaling.h"
#include "model/objects/TypedDict.h"

enum : UINT {
    PROPID_NO_FIRST = 181, // Format, Unit, Scale Mode, Scale Factor, Offset follow it
    PROPID_NO_OUTDATA = 186,
};

class CNoElement : public CGenericElement {
    DECLARE_STORABLE_CLASS(CNoElement)
public:
    CNoElement() = default;
    explicit CNoElement(std::string name) : CGenericElement(std::move(name)) {}

    void Serialize(CArchive& ar) override;
    void WriteXml(CXMLWriter& writer) override;
    int ReadXml(CXmlNode& node) override;
    void CopyProperties(const CGenericElement& source) override;
    BOOL IsSame(const CGenericElement& other) const override;
    int Edit() override { return 1; }
    DWORD GetTypeCode() const override { return ELEMENT_NO; }
    void WriteConfig(CTextOutput& out) override;
    BOOL UsesObject(const CObjRef& ref) const override { return m_outData == ref ? TRUE : FALSE; }
    void DropReference(const CObjRef& ref) override;
    std::string GetFormat() const override { return m_scaling.m_strFormat; }
    BOOL ValidateEdit(CPropCtrl& grid, UINT rowId, std::string& text) override;
    void FillPropertyGrid(CPropCtrl& grid) override;
    BOOL ApplyEdit(CPropCtrl& grid, UINT rowId, const std::string& newText) override;
    BOOL ReadBackEdits(CPropCtrl& grid, int* pFailedId) override;

    CNumericScaling& Scaling() { return m_scaling; }
    const CNumericScaling& Scaling() const { return m_scaling; }
    CObjRef GetOutData() const { return m_outData; }
    void SetOutData(CObjRef ref) { m_outData = ref; }

private:
    CNumericScaling m_scaling;
    CObjRef m_outData;

    void CheckFormatAgreement() const;
};

class CNoDict : public CTypedDict<CNoElement> {
    DECLARE_STORABLE_CLASS(CNoDict)
public:
    CNoDict();
};

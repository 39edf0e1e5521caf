#pragma once
// The numeric output object (type "No"): a scaled value that may name the object holding its
// output data, and its dictionary.

#include "model/objects/ElementType.h"
#include "model/objects/NumericScaling.h"
#include "model/objects/TypedDict.h"

enum : UINT {
    PROPID_NO_FIRST = 181, // Format, Unit, Scale Mode, Scale Factor, Offset follow it
    PROPID_NO_OUTDATA = 186,
};

class CNoElement : public CGenericElement {
    DECLARE_ELEMENT_TYPE(CNoElement, CGenericElement)
    DWORD GetTypeCode() const override { return ELEMENT_NO; }
    BOOL UsesObject(const CObjRef& ref) const override { return m_outData == ref ? TRUE : FALSE; }
    void DropReference(const CObjRef& ref) override;
    std::string GetFormat() const override { return m_scaling.m_strFormat; }
    BOOL ValidateEdit(CPropCtrl& grid, UINT rowId, std::string& text) override;
    BOOL ApplyEdit(CPropCtrl& grid, UINT rowId, const std::string& newText) override;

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

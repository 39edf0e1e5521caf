#pragma once
// The numeric input object (type "Ni"): a scaled value with a threshold, and its dictionary.

#include "model/objects/ElementType.h"
#include "model/objects/NumericScaling.h"
#include "model/objects/TypedDict.h"

enum : UINT {
    PROPID_NI_FIRST = 187, // Format, Unit, Scale Mode, Scale Factor, Offset follow it
    PROPID_NI_THRESHOLD = 192,
};

class CNiElement : public CGenericElement {
    DECLARE_ELEMENT_TYPE(CNiElement, CGenericElement)
    DWORD GetTypeCode() const override { return ELEMENT_NI; }
    std::string GetFormat() const override { return m_scaling.m_strFormat; }
    BOOL ValidateEdit(CPropCtrl& grid, UINT rowId, std::string& text) override;
    BOOL ApplyEdit(CPropCtrl& grid, UINT rowId, const std::string& newText) override;

    CNumericScaling& Scaling() { return m_scaling; }
    const CNumericScaling& Scaling() const { return m_scaling; }
    float GetThreshold() const { return m_fThreshold; }
    void SetThreshold(float value) { m_fThreshold = value; }

private:
    CNumericScaling m_scaling;
    float m_fThreshold = 0.0f;
};

class CNiDict : public CTypedDict<CNiElement> {
    DECLARE_STORABLE_CLASS(CNiDict)
public:
    CNiDict();
};

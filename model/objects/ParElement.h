#pragma once
// The parameter object (type "Par"): a configurable value with category, format, unit, limits and
// an initial value, and its dictionary. A text format keeps the initial value as a text, every
// other format as a float; the object keeps both.

#include "model/objects/ElementType.h"
#include "model/objects/TypedDict.h"

enum : UINT {
    PROPID_PAR_CATEGORY = 107,
    PROPID_PAR_UNIT = 108,
    PROPID_PAR_LIMIT_LOW = 109,
    PROPID_PAR_LIMIT_HIGH = 110,
    PROPID_PAR_INIT_VALUE = 111,
    PROPID_PAR_FORMAT = 112,
};

class CParElement : public CGenericElement {
    DECLARE_ELEMENT_TYPE(CParElement, CGenericElement)
    DWORD GetTypeCode() const override { return ELEMENT_PAR; }
    std::string GetFormat() const override { return m_strFormat; }
    BOOL ValidateEdit(CPropCtrl& grid, UINT rowId, std::string& text) override;
    BOOL ApplyEdit(CPropCtrl& grid, UINT rowId, const std::string& newText) override;

    std::string m_strCategory;
    std::string m_strFormat;
    std::string m_strUnit;
    float m_fLimitLow = 0.0f;
    float m_fLimitHigh = 0.0f;
    float m_fInitValue = 0.0f;
    std::string m_strInitText; // the initial value while the format is a text format

private:
    bool HasTextFormat() const;
    std::string InitialValueText() const;
    BOOL ReadInitialValue(CPropCtrl& grid, int* pFailedId);
};

class CParDict : public CTypedDict<CParElement> {
    DECLARE_STORABLE_CLASS(CParDict)
public:
    CParDict();
};

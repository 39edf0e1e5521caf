#pragma once
// The switch point object (type "Swip"): watches an input object against a low and a high limit,
// each a constant or a parameter; and its dictionary.

#include "model/objects/ElementType.h"
#include "model/objects/TypedDict.h"

enum : UINT {
    PROPID_SWIP_INPUT = 192,
    PROPID_SWIP_LOW_OBJECT = 193,
    PROPID_SWIP_LOW_VALUE = 194,
    PROPID_SWIP_LOW_BY_VALUE = 195,
    PROPID_SWIP_HIGH_BY_VALUE = 176,
    PROPID_SWIP_HIGH_OBJECT = 177,
    PROPID_SWIP_HIGH_VALUE = 178,
};

// One limit: the float when by value, otherwise the slot of a parameter (0xFFFF: none).
struct CSwipLimit {
    BOOL m_bByValue = TRUE;
    WORD m_nParSlot = 0xFFFF;
    float m_fValue = 0.0f;

    CObjRef ParRef() const;
    // By object: the parameter's name (empty when the slot holds none).
    std::string ParName() const;
    bool UsesPar(WORD slot) const { return !m_bByValue && m_nParSlot == slot; }
    bool operator==(const CSwipLimit& other) const;
};

class CSwipElement : public CGenericElement {
    DECLARE_ELEMENT_TYPE(CSwipElement, CGenericElement)
    DWORD GetTypeCode() const override { return ELEMENT_SWIP; }
    BOOL UsesObject(const CObjRef& ref) const override;
    void DropReference(const CObjRef& ref) override;
    BOOL ValidateEdit(CPropCtrl& grid, UINT rowId, std::string& text) override;
    BOOL ApplyEdit(CPropCtrl& grid, UINT rowId, const std::string& newText) override;

    CObjRef m_input;
    CSwipLimit m_low;
    CSwipLimit m_high;
};

class CSwipDict : public CTypedDict<CSwipElement> {
    DECLARE_STORABLE_CLASS(CSwipDict)
public:
    CSwipDict();
};

#pragma once
// The up/down counter object (type "Udc"): a unit and three input objects with one value each, for
// counting up, counting down and clearing; and its dictionary.

#include "model/objects/ElementType.h"
#include "model/objects/InputValue.h"
#include "model/objects/TypedDict.h"

#include <array>

enum : UINT {
    PROPID_UDC_UNIT = 271,
    PROPID_UDC_UP_INPUT = 202,  // Down and Clear follow
    PROPID_UDC_UP_VALUE = 205,  // the value rows while the input's type has value names
    PROPID_UDC_UP_NUMBER = 223, // while its values are plain numbers
};

class CUdcElement : public CGenericElement {
    DECLARE_ELEMENT_TYPE(CUdcElement, CGenericElement)
    enum Pair { Up = 0, Down = 1, Clear = 2 };

    DWORD GetTypeCode() const override { return ELEMENT_UDC; }
    BOOL UsesObject(const CObjRef& ref) const override;
    void DropReference(const CObjRef& ref) override;
    BOOL ValidateEdit(CPropCtrl& grid, UINT rowId, std::string& text) override;
    BOOL ApplyEdit(CPropCtrl& grid, UINT rowId, const std::string& newText) override;

    std::string m_strUnit;
    std::array<CInputValue, 3> m_pairs; // Up, Down, Clear
};

class CUdcDict : public CTypedDict<CUdcElement> {
    DECLARE_STORABLE_CLASS(CUdcDict)
public:
    CUdcDict();
};

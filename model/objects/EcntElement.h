#pragma once
// The event counter object (type "Ecnt"): a counter that counts one value of an input object, and
// its dictionary.

#include "model/objects/CntElement.h"
#include "model/objects/ElementType.h"
#include "model/objects/InputValue.h"

enum : UINT {
    PROPID_ECNT_UP_VALUE = 213, // while the input's type has value names
    PROPID_ECNT_INPUT = 214,
    PROPID_ECNT_UP_NUMBER = 222, // while its values are plain numbers
};

class CEcntElement : public CCntElement {
    DECLARE_ELEMENT_TYPE(CEcntElement, CCntElement)
    BOOL UsesObject(const CObjRef& ref) const override;
    void DropReference(const CObjRef& ref) override;
    BOOL ValidateEdit(CPropCtrl& grid, UINT rowId, std::string& text) override;
    BOOL ApplyEdit(CPropCtrl& grid, UINT rowId, const std::string& newText) override;

    CInputValue m_up; // UpInput and UpValue
};

class CEcntDict : public CTypedDict<CEcntElement> {
    DECLARE_STORABLE_CLASS(CEcntDict)
public:
    CEcntDict();
};

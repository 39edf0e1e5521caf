#pragma once
// The alarm object (type "Al"): a category number and a text that may name value objects ("%" and
// the name) and string resources ("IDS_..."); and its dictionary.

#include "model/objects/ElementType.h"
#include "model/objects/TypedDict.h"

enum : UINT {
    PROPID_AL_CATEGORY = 107,
    PROPID_AL_TEXT = 108,
};

class CAlElement : public CGenericElement {
    DECLARE_ELEMENT_TYPE(CAlElement, CGenericElement)
    DWORD GetTypeCode() const override { return ELEMENT_AL; }
    BOOL ValidateEdit(CPropCtrl& grid, UINT rowId, std::string& text) override;

    // Reports every token of the text that names no value object or string resource of the
    // project the application has open.
    void CheckText() const;

    std::string m_strText;
    WORD m_nCategory = 0;
};

class CAlDict : public CTypedDict<CAlElement> {
    DECLARE_STORABLE_CLASS(CAlDict)
public:
    CAlDict();
};

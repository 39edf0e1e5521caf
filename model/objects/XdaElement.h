#pragma once
// The transfer area object (type "Xda"): a block of a given size, and its dictionary.

#include "model/objects/ElementType.h"
#include "model/objects/TypedDict.h"

enum : UINT { PROPID_XDA_SIZE = 198 };

class CXdaElement : public CGenericElement {
    DECLARE_ELEMENT_TYPE(CXdaElement, CGenericElement)
    DWORD GetTypeCode() const override { return ELEMENT_XDA; }
    BOOL ValidateEdit(CPropCtrl& grid, UINT rowId, std::string& text) override;

    WORD m_nSize = 0;
};

class CXdaDict : public CTypedDict<CXdaElement> {
    DECLARE_STORABLE_CLASS(CXdaDict)
public:
    CXdaDict();
};

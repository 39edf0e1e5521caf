#pragma once
// The data object (type "Dat"): a value with a format and a unit, and its dictionary.

#include "model/objects/ElementType.h"
#include "model/objects/TypedDict.h"

enum : UINT {
    PROPID_DAT_UNIT = 196,
    PROPID_DAT_FORMAT = 197,
};

class CDatElement : public CGenericElement {
    DECLARE_ELEMENT_TYPE(CDatElement, CGenericElement)
    DWORD GetTypeCode() const override { return ELEMENT_DAT; }
    std::string GetFormat() const override { return m_strFormat; }

    std::string m_strFormat;
    std::string m_strUnit;
};

class CDatDict : public CTypedDict<CDatElement> {
    DECLARE_STORABLE_CLASS(CDatDict)
public:
    CDatDict();
};

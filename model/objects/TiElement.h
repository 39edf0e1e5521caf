#pragma once
// The timer object (type "Ti"): a counter with a clock, and its dictionary.

#include "model/objects/CntElement.h"
#include "model/objects/ElementType.h"

enum : UINT { PROPID_TI_CLOCK = 107 };

class CTiElement : public CCntElement {
    DECLARE_ELEMENT_TYPE(CTiElement, CCntElement)

    std::string m_strClock;
};

class CTiDict : public CTypedDict<CTiElement> {
    DECLARE_STORABLE_CLASS(CTiDict)
public:
    CTiDict();
};

#pragma once
// The digital input object (type "Di") and its dictionary.

#include "model/objects/DigitalElement.h"
#include "model/objects/TypedDict.h"

class CDiElement : public CDigitalElement<CDiElement, ELEMENT_DI, 6015> {
    DECLARE_STORABLE_CLASS(CDiElement)
public:
    CDiElement() = default;
    explicit CDiElement(std::string name) : CDigitalElement(std::move(name)) {}
};

class CDiDict : public CTypedDict<CDiElement> {
    DECLARE_STORABLE_CLASS(CDiDict)
public:
    CDiDict();
};

#pragma once
// The digital output object (type "Do") and its dictionary.

#include "model/objects/DigitalElement.h"
#include "model/objects/TypedDict.h"

class CDoElement : public CDigitalElement<CDoElement, ELEMENT_DO, 6016> {
    DECLARE_STORABLE_CLASS(CDoElement)
public:
    CDoElement() = default;
    explicit CDoElement(std::string name) : CDigitalElement(std::move(name)) {}
};

class CDoDict : public CTypedDict<CDoElement> {
    DECLARE_STORABLE_CLASS(CDoDict)
public:
    CDoDict();
};

#pragma once
// What a machine needs of a template document to turn itself into template data for the project's
// template map. The template document implements it.

#include "platform/core/Types.h"

#include <string>

class CInputDict;
class CStateDict;

class IFillableTemplate {
public:
    virtual ~IFillableTemplate() = default;
    // The template was made from a machine; its slots are numbered anew before use.
    virtual void MarkMadeFromMachine() = 0;
    // The commands become the input names on the object (their slots and values kept).
    virtual void BuildCommandsFromInputs(const CInputDict& inputs, WORD objectSlot) = 0;
    virtual void CopyStatesFrom(const CStateDict& states) = 0;
    virtual void SetTemplatePrefix(const std::string& prefix) = 0;
};

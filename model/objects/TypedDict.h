#pragma once
// The object dictionary of one I/O type: a generic dictionary that sets up its type and creates
// elements of its type's class. Each type's file pair declares its dictionary on it; the project's
// table creates the dictionary of a slot by its class name.

#include "model/objects/GenericDict.h"

#include <string>

class CVfsmEnum;

template <class TElement> class CTypedDict : public CGenericDict {
public:
    CGenericElement* CreateElement(const std::string& name) override { return new TElement(name); }

protected:
    // Without a value-name list the type's values are plain numbers.
    CTypedDict(const char* typeName, const CVfsmEnum* pValueNames) : CGenericDict(typeName) {
        SetValueNames(pValueNames == nullptr ? WORD{1} : WORD{0}, pValueNames);
    }
};

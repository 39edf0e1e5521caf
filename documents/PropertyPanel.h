#pragma once
// What the project needs of the docked "Object properties" panel, which holds pending edits of the
// shown object. The GUI implements it and installs it; without one nothing holds edits.

#include "platform/core/Types.h"

class CGenericElement;

class IObjectPropertyPanel {
public:
    virtual ~IObjectPropertyPanel() = default;
    // Applies the pending edits of the shown object, then shows the element (null: none). FALSE
    // when the edits are refused; the shown object then stays.
    virtual BOOL ShowObject(CGenericElement* pElement) = 0;
    virtual CGenericElement* GetShownObject() const = 0;
    // Forgets the shown object without applying anything.
    virtual void ClearObject() = 0;
    // Whether edits are pending or were applied since the object was shown.
    virtual BOOL IsModified() const = 0;
};

// The installed panel, or null. Not owned; user-interface thread only.
IObjectPropertyPanel* ObjectPropertyPanel();
void SetObjectPropertyPanel(IObjectPropertyPanel* panel);
// Whether the object properties are shown in the floating window ("OldObjectProperties" set), which
// opens on a double click only; otherwise the docked panel follows the selection.
bool ObjectPropertiesFloat();

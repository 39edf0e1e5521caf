#pragma once
// The unit's command dictionary as the unit view opens it. The dialog lives with the other name
// dictionaries; the application installs it. While none is installed the view's "Commands" button
// stays disabled, and the CMD object can only be deleted when it carries no commands.

#include "platform/core/Types.h"

class CUnitDoc;
class QWidget;

class IUnitCommandDictionary {
public:
    virtual ~IUnitCommandDictionary() = default;
    // Edits the commands of the unit (its input names on the CMD object) modally; TRUE on OK.
    // deletingCmd: opened because the CMD object is to be deleted.
    virtual BOOL Edit(CUnitDoc& doc, QWidget* parent, bool deletingCmd) = 0;
};

// The installed dictionary, or null.
IUnitCommandDictionary* UnitCommandDictionary();
// Installs the dictionary (null: none). Not owned.
void SetUnitCommandDictionary(IUnitCommandDictionary* dictionary);

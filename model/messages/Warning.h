#pragma once
// The two warning message boxes of the model and the builds. They go through the UI services.

#include "platform/core/Types.h"

#include <string>

// The string-table text of the id, with "%1" replaced by the insert when one is given, in a box with
// the exclamation icon and an OK button.
void WarningBox(UINT stringId, const char* insert = nullptr);
// Beeps, shows the text in the same kind of box, then puts it into the status bar.
void ShowWarning(const std::string& text);

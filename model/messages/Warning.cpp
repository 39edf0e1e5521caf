/*
 * Shows warnings through the UI services, either from a string id with an optional insert or from
 * finished text.
 */
#include "model/messages/Warning.h"

#include "model/support/StringTable.h"
#include "platform/core/UiServices.h"

void WarningBox(UINT stringId, const char* insert) {
    std::string text;
    if (!LoadString(stringId, text))
        text = "Message " + std::to_string(stringId); // a missing text still says which one it was
    // Without an insert the text is shown as loaded, a "%1" included.
    if (insert != nullptr)
        text = FormatString1(text, insert);
    Ui().MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

void ShowWarning(const std::string& text) {
    Ui().Beep(MB_ICONEXCLAMATION);
    Ui().MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    Ui().SetStatusText(text);
}

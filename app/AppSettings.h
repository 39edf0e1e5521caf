#pragma once
// The process-wide values read at start-up: the table font, the four diagram fill colours and the
// options of the "Settings" section, with their reading from and writing to the profile.

#include "model/services/SettingsKeys.h"
#include "platform/gdi/Colors.h"
#include "platform/gdi/Font.h"

#include <string>

class CProfile;

struct CAppSettings {
    LOGFONT tableFont;
    COLORREF fillColor = SettingsKeys::FillColor.defaultValue;
    COLORREF fillColorSel = SettingsKeys::FillColorSel.defaultValue;
    COLORREF labelColor = SettingsKeys::LabelColor.defaultValue;
    COLORREF labelColorSel = SettingsKeys::LabelColorSel.defaultValue;
    std::string helpPath = SettingsKeys::HelpPath.defaultValue; // empty: the program's own help folder
    int autoSaveTime = SettingsKeys::AutoSaveTime.defaultValue; // minutes
    bool useAutoSave = SettingsKeys::UseAutoSave.defaultValue == 1;
    bool oldObjectProperties = SettingsKeys::OldObjectProperties.defaultValue != 0;

    // Start-up steps: the font (a 10-point "Arial" record for the screen as defaults), the colours
    // ("Gray" other than -1 gives that grey whatever R, G and B say), the help path and the options.
    void Read(const CProfile& profile);
    // Shut-down steps: the font and the options; the colours are never written.
    void Write(CProfile& profile) const;
};

// The table font and colours in use (start-up fills them).
CAppSettings& AppSettings();

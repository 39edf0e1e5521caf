#pragma once
// The process-wide values read at start-up: the table font, the four diagram fill colours and the
// options of the "Settings" section, with their reading from and writing to the profile.

#include "platform/gdi/Colors.h"
#include "platform/gdi/Font.h"

#include <string>

class CProfile;

struct CAppSettings {
    LOGFONT tableFont;
    COLORREF fillColor = RGB(120, 200, 170);     // "FColor"
    COLORREF fillColorSel = RGB(150, 230, 200);  // "FColorSel"
    COLORREF labelColor = RGB(255, 255, 220);    // "LColor"
    COLORREF labelColorSel = RGB(250, 240, 240); // "LColorSel"
    std::string helpPath;                        // "HelpPath"; empty: the program's own help folder
    int autoSaveTime = 5;                        // minutes
    bool useAutoSave = true;
    bool oldObjectProperties = false;

    // Start-up steps: the font (a 10-point "Arial" record for the screen as defaults), the colours
    // ("Gray" other than -1 gives that grey whatever R, G and B say), the help path and the options.
    void Read(const CProfile& profile);
    // Shut-down steps: the font and the options; the colours are never written.
    void Write(CProfile& profile) const;
};

// The colour of one section: RGB("R", "G", "B") with the defaults, or the grey of "Gray"'s low byte.
COLORREF ReadProfileColor(const CProfile& profile, const std::string& section, COLORREF defaultColor);

// The table font and colours in use (start-up fills them).
CAppSettings& AppSettings();

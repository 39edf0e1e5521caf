#include "app/AppSettings.h"

#include "model/services/SettingsKeys.h"
#include "platform/qt/Profile.h"

namespace {
constexpr const char* kFont = "Font";
constexpr const char* kSettings = "Settings";
} // namespace

CAppSettings& AppSettings() {
    static CAppSettings settings;
    return settings;
}

COLORREF ReadProfileColor(const CProfile& profile, const std::string& section, COLORREF defaultColor) {
    const int gray = profile.GetInt(section, "Gray", -1);
    if (gray != -1) {
        const BYTE g = BYTE(gray & 0xFF);
        return RGB(g, g, g);
    }
    return RGB(BYTE(profile.GetInt(section, "R", GetRValue(defaultColor))),
               BYTE(profile.GetInt(section, "G", GetGValue(defaultColor))),
               BYTE(profile.GetInt(section, "B", GetBValue(defaultColor))));
}

void CAppSettings::Read(const CProfile& profile) {
    tableFont = LOGFONT();
    tableFont.lfFaceName = profile.GetString(kFont, "FaceName", "Arial").substr(0, LF_FACESIZE - 1);
    CFont arial;
    arial.CreatePointFont(100, "Arial");
    const LOGFONT& defaults = arial.GetLog();
    tableFont.lfHeight = profile.GetInt(kFont, "Height", defaults.lfHeight);
    tableFont.lfWidth = profile.GetInt(kFont, "Width", defaults.lfWidth);
    tableFont.lfPitchAndFamily = BYTE(profile.GetInt(kFont, "PitchAndFamily", defaults.lfPitchAndFamily));
    tableFont.lfWeight = profile.GetInt(kFont, "Weight", defaults.lfWeight);
    tableFont.lfItalic = BYTE(profile.GetInt(kFont, "Italic", defaults.lfItalic));
    tableFont.lfUnderline = BYTE(profile.GetInt(kFont, "Underline", defaults.lfUnderline));
    tableFont.lfCharSet = BYTE(profile.GetInt(kFont, "CharSet", 0));

    fillColor = ReadProfileColor(profile, "FColor", RGB(120, 200, 170));
    fillColorSel = ReadProfileColor(profile, "FColorSel", RGB(150, 230, 200));
    labelColor = ReadProfileColor(profile, "LColor", RGB(255, 255, 220));
    labelColorSel = ReadProfileColor(profile, "LColorSel", RGB(250, 240, 240));

    helpPath = profile.GetModelText(kSettings, "HelpPath");
    autoSaveTime = profile.GetInt(kSettings, "AutoSaveTime", 5);
    useAutoSave = profile.GetInt(kSettings, "UseAutoSave", 1) == 1;
    oldObjectProperties = profile.GetInt(kSettings, SettingsKeys::OldObjectProperties, 0) != 0;
}

void CAppSettings::Write(CProfile& profile) const {
    profile.WriteString(kFont, "FaceName", tableFont.lfFaceName);
    profile.WriteInt(kFont, "Height", tableFont.lfHeight);
    profile.WriteInt(kFont, "Width", tableFont.lfWidth);
    profile.WriteInt(kFont, "Weight", tableFont.lfWeight);
    profile.WriteInt(kFont, "Italic", tableFont.lfItalic);
    profile.WriteInt(kFont, "Underline", tableFont.lfUnderline);
    profile.WriteInt(kFont, "PitchAndFamily", tableFont.lfPitchAndFamily);
    profile.WriteInt(kFont, "CharSet", tableFont.lfCharSet);
    profile.WriteInt(kSettings, "AutoSaveTime", autoSaveTime);
    profile.WriteInt(kSettings, "UseAutoSave", useAutoSave ? 1 : 0);
    profile.WriteInt(kSettings, SettingsKeys::OldObjectProperties, oldObjectProperties ? 1 : 0);
    // The folder as it was set: an empty value stays empty, so that the program's own help folder is
    // not pinned into the settings of a program that may move.
    profile.WriteModelText(kSettings, "HelpPath", helpPath);
}

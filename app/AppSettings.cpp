/*
 * Moves the table font, colours and options between the profile and one shared record. Read
 * replaces the values with what the profile holds or with defaults, and Write stores the font and
 * options back. Code elsewhere reaches the same record through AppSettings().
 */
#include "app/AppSettings.h"

#include "model/services/SettingsKeys.h"
#include "platform/qt/Profile.h"

// The record is made on the first call and lives until the program ends, so the reference may be
// kept.
CAppSettings& AppSettings() {
    static CAppSettings settings;
    return settings;
}

void CAppSettings::Read(const CProfile& profile) {
    using namespace SettingsKeys;
    tableFont = LOGFONT();
    // Cut to one less than LF_FACESIZE, which leaves room for the closing zero of a LOGFONT name.
    tableFont.lfFaceName = profile.Read(FontFaceName).substr(0, LF_FACESIZE - 1);
    CFont arial;
    // The size is in tenths of a point. This font only supplies defaults for the measures and
    // style below; the face name and character set take theirs from their keys.
    arial.CreatePointFont(100, "Arial");
    const LOGFONT& defaults = arial.GetLog();
    tableFont.lfHeight = profile.Read(FontHeight, defaults.lfHeight);
    tableFont.lfWidth = profile.Read(FontWidth, defaults.lfWidth);
    tableFont.lfPitchAndFamily = BYTE(profile.Read(FontPitchAndFamily, defaults.lfPitchAndFamily));
    tableFont.lfWeight = profile.Read(FontWeight, defaults.lfWeight);
    tableFont.lfItalic = BYTE(profile.Read(FontItalic, defaults.lfItalic));
    tableFont.lfUnderline = BYTE(profile.Read(FontUnderline, defaults.lfUnderline));
    tableFont.lfCharSet = BYTE(profile.Read(FontCharSet));

    fillColor = profile.Read(FillColor);
    fillColorSel = profile.Read(FillColorSel);
    labelColor = profile.Read(LabelColor);
    labelColorSel = profile.Read(LabelColorSel);

    // A path: model text, kept as Unicode.
    helpPath = profile.GetModelText(HelpPath.section, HelpPath.entry);
    autoSaveTime = profile.Read(AutoSaveTime);
    // Only 1 turns autosave on, while any value but 0 turns on the old properties: a stored 2
    // gives false here and true below. Write stores 0 or 1, which both tests read back alike.
    useAutoSave = profile.Read(UseAutoSave) == 1;
    oldObjectProperties = profile.Read(OldObjectProperties) != 0;
}

void CAppSettings::Write(CProfile& profile) const {
    using namespace SettingsKeys;
    profile.Write(FontFaceName, tableFont.lfFaceName);
    profile.Write(FontHeight, tableFont.lfHeight);
    profile.Write(FontWidth, tableFont.lfWidth);
    profile.Write(FontWeight, tableFont.lfWeight);
    profile.Write(FontItalic, tableFont.lfItalic);
    profile.Write(FontUnderline, tableFont.lfUnderline);
    profile.Write(FontPitchAndFamily, tableFont.lfPitchAndFamily);
    profile.Write(FontCharSet, tableFont.lfCharSet);
    profile.Write(AutoSaveTime, autoSaveTime);
    profile.Write(UseAutoSave, useAutoSave ? 1 : 0);
    profile.Write(OldObjectProperties, oldObjectProperties ? 1 : 0);
    // The folder as it was set: an empty value stays empty, so that the program's own help folder is
    // not pinned into the settings of a program that may move.
    profile.WriteModelText(HelpPath.section, HelpPath.entry, helpPath);
}

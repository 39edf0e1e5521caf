#pragma once
// Every value of the user's settings, declared once: its section, its name, its type and what a
// missing value reads as. Everything reads and writes them through these declarations: the model
// and the documents through App() (below), the application and its windows through its profile.

#include "model/services/AppServices.h"
#include "platform/core/Setting.h"
#include "platform/gdi/Colors.h"

#include <string>

namespace SettingsKeys {
inline constexpr const char* SectionSettings = "Settings";
inline constexpr const char* SectionFont = "Font";

// 1: an input name on a machine object may stand for several (object, state) pairs.
inline constexpr CIntSetting ComplexExpression{SectionSettings, "ComplexExpression", 0};
// 1: object properties are edited in the floating property window.
inline constexpr CIntSetting OldObjectProperties{SectionSettings, "OldObjectProperties", 0};
// Minutes between automatic saves, and whether they are made (1).
inline constexpr CIntSetting AutoSaveTime{SectionSettings, "AutoSaveTime", 5};
inline constexpr CIntSetting UseAutoSave{SectionSettings, "UseAutoSave", 1};
// The help folder; empty: the program's own.
inline constexpr CStringSetting HelpPath{SectionSettings, "HelpPath", ""};
// The project window's splitter position, in pixels.
inline constexpr CIntSetting ProjectSplitter{SectionSettings, "Project Splitter", 200};
// Where the project window was last closed.
inline constexpr CBinarySetting ProjectPlacement{SectionSettings, "Project Placement"};
// The main window's rectangle: left, top, right, bottom as 32-bit little-endian values.
inline constexpr CBinarySetting MainFrameRect{SectionSettings, "MainFrame Rect"};
// The main window's toolbars and panels as the toolkit saves them.
inline constexpr CBinarySetting BarLayout{"TBars", "Layout"};

// The tables' font. A missing number reads as the screen's 10-point "Arial" has it (the profile's
// reader is given that font's value), the character set as 0.
inline constexpr CStringSetting FontFaceName{SectionFont, "FaceName", "Arial"};
inline constexpr CIntSetting FontHeight{SectionFont, "Height", 0};
inline constexpr CIntSetting FontWidth{SectionFont, "Width", 0};
inline constexpr CIntSetting FontWeight{SectionFont, "Weight", 0};
inline constexpr CIntSetting FontItalic{SectionFont, "Italic", 0};
inline constexpr CIntSetting FontUnderline{SectionFont, "Underline", 0};
inline constexpr CIntSetting FontPitchAndFamily{SectionFont, "PitchAndFamily", 0};
inline constexpr CIntSetting FontCharSet{SectionFont, "CharSet", 0};

// The diagram's fill colours of states and labels, plain and selected (read, never written).
inline constexpr CColorSetting FillColor{"FColor", RGB(120, 200, 170)};
inline constexpr CColorSetting FillColorSel{"FColorSel", RGB(150, 230, 200)};
inline constexpr CColorSetting LabelColor{"LColor", RGB(255, 255, 220)};
inline constexpr CColorSetting LabelColorSel{"LColorSel", RGB(250, 240, 240)};

// The recent files and projects of the File menu.
inline constexpr CRecentListSetting RecentFiles{"Recent File List", "File%d"};
inline constexpr CRecentListSetting RecentProjects{"Recent Projects", "File%d"};
} // namespace SettingsKeys

// A declared setting read and written through the application's services.
inline int ReadSetting(const CIntSetting& setting, IAppServices& app = App()) {
    return app.GetProfileInt(setting.section, setting.entry, setting.defaultValue);
}
inline bool WriteSetting(const CIntSetting& setting, int value, IAppServices& app = App()) {
    return app.WriteProfileInt(setting.section, setting.entry, value);
}
inline std::string ReadSetting(const CStringSetting& setting, IAppServices& app = App()) {
    return app.GetProfileString(setting.section, setting.entry, setting.defaultValue);
}
inline bool WriteSetting(const CStringSetting& setting, const std::string& value, IAppServices& app = App()) {
    return app.WriteProfileString(setting.section, setting.entry, value);
}

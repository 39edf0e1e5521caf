#pragma once
// One value of the user's settings: its section, its name, its type and what a missing value reads
// as. model/services/SettingsKeys.h declares every one; the profile and the application's services
// read and write them through these declarations only.

#include "platform/core/Types.h"

// A whole number.
struct CIntSetting {
    const char* section;
    const char* entry;
    int defaultValue;
};

// A text.
struct CStringSetting {
    const char* section;
    const char* entry;
    const char* defaultValue;
};

// A block of bytes; a missing one reads as none.
struct CBinarySetting {
    const char* section;
    const char* entry;
};

// A colour in a section of its own: "Gray" other than -1 gives that grey (its low byte), else "R",
// "G" and "B", each defaulting to the declared colour's.
struct CColorSetting {
    static constexpr const char* kGray = "Gray";
    static constexpr const char* kRed = "R";
    static constexpr const char* kGreen = "G";
    static constexpr const char* kBlue = "B";
    const char* section;
    COLORREF defaultValue;
};

// A recent-file list: its entries named by the format ("File%d", numbered from 1), newest first.
struct CRecentListSetting {
    const char* section;
    const char* format;
};

/*
 * Copies colours from a Qt palette into the drawing code's system colours, which are looked up by
 * index. A static table pairs each index with a palette group and role, and one loop converts and
 * stores them. Values are copied, so a later change of palette needs another call.
 */
#include "platform/qt/SysColors.h"

#include "platform/gdi/Colors.h"

#include <QPalette>

namespace {

// The alpha of the colour is dropped.
COLORREF ToColorRef(const QColor& c) {
    return RGB(BYTE(c.red()), BYTE(c.green()), BYTE(c.blue()));
}

} // namespace

void ApplyPaletteSysColors(const QPalette& palette) {
    struct Role {
        int index;
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    };
    // Several indexes may share a role, as the menu and menu bar do with Window. COLOR_GRAYTEXT is
    // the one row from the Disabled group, where the palette keeps its greyed text.
    static const Role roles[] = {
        {COLOR_WINDOW, QPalette::Active, QPalette::Base},
        {COLOR_WINDOWTEXT, QPalette::Active, QPalette::Text},
        {COLOR_MENU, QPalette::Active, QPalette::Window},
        {COLOR_MENUTEXT, QPalette::Active, QPalette::WindowText},
        {COLOR_MENUBAR, QPalette::Active, QPalette::Window},
        {COLOR_BTNFACE, QPalette::Active, QPalette::Button},
        {COLOR_BTNTEXT, QPalette::Active, QPalette::ButtonText},
        {COLOR_BTNSHADOW, QPalette::Active, QPalette::Mid},
        {COLOR_3DDKSHADOW, QPalette::Active, QPalette::Shadow},
        {COLOR_BTNHIGHLIGHT, QPalette::Active, QPalette::Light},
        {COLOR_3DLIGHT, QPalette::Active, QPalette::Midlight},
        {COLOR_HIGHLIGHT, QPalette::Active, QPalette::Highlight},
        {COLOR_HIGHLIGHTTEXT, QPalette::Active, QPalette::HighlightedText},
        {COLOR_MENUHILIGHT, QPalette::Active, QPalette::Highlight},
        {COLOR_GRAYTEXT, QPalette::Disabled, QPalette::Text},
        {COLOR_INFOBK, QPalette::Active, QPalette::ToolTipBase},
        {COLOR_INFOTEXT, QPalette::Active, QPalette::ToolTipText},
        {COLOR_HOTLIGHT, QPalette::Active, QPalette::Link},
        {COLOR_APPWORKSPACE, QPalette::Active, QPalette::Dark},
    };
    for (const Role& r : roles)
        SetSysColor(r.index, ToColorRef(palette.color(r.group, r.role)));
}

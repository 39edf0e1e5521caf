#pragma once
// The line layout of DrawText: line breaks, word wrapping, alignment and the measuring rectangle,
// computed from the widths of the selected font so that every back end wraps the same way.

#include "platform/core/Types.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum : UINT {
    DT_TOP = 0x00000000,
    DT_LEFT = 0x00000000,
    DT_CENTER = 0x00000001,
    DT_RIGHT = 0x00000002,
    DT_VCENTER = 0x00000004, // single lines only
    DT_BOTTOM = 0x00000008,  // single lines only
    DT_WORDBREAK = 0x00000010,
    DT_SINGLELINE = 0x00000020,
    DT_EXPANDTABS = 0x00000040, // not supported: tabs are ordinary characters
    DT_TABSTOP = 0x00000080,
    DT_NOCLIP = 0x00000100,
    DT_EXTERNALLEADING = 0x00000200,
    DT_CALCRECT = 0x00000400,
    DT_NOPREFIX = 0x00000800,
    DT_INTERNAL = 0x00001000,
    DT_EDITCONTROL = 0x00002000, // with DT_WORDBREAK: a word wider than the line is broken
    DT_PATH_ELLIPSIS = 0x00004000,
    DT_END_ELLIPSIS = 0x00008000,
    DT_MODIFYSTRING = 0x00010000,
    DT_RTLREADING = 0x00020000,
    DT_WORD_ELLIPSIS = 0x00040000,
};

struct CTextLine {
    std::string text; // as drawn: prefix marks removed, ellipsis added
    CPoint origin;    // top-left corner
    LONG width = 0;
    friend bool operator==(const CTextLine&, const CTextLine&) = default;
};

struct CTextLayout {
    std::vector<CTextLine> lines;
    LONG height = 0; // what DrawText returns
    CRect calcRect;  // what DT_CALCRECT makes of the rectangle
};

// Lays text out in rect. lineStep is the line pitch, negative where logical y grows upward; measure
// gives the width of a piece of text in the selected font. Every line holds at least one character
// of the text, whatever the width, so wrapping always ends.
CTextLayout LayoutText(std::string_view text, const CRect& rect, UINT format, LONG lineStep,
                       const std::function<LONG(std::string_view)>& measure);

// The text without its prefix marks: "&&" stands for "&", a single "&" goes.
std::string StripPrefixes(std::string_view text);

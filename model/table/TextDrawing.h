#pragma once
// Measuring and drawing texts on a device context: the line pitch and the character cell of the
// table grid, the word-wrapping text output that table cells are drawn and measured with, the frame
// around a table view's cursor cell, clipping, and the spacing of condition operators.

#include "platform/core/Types.h"

#include <string>
#include <string_view>
#include <vector>

class CDC;
class CTable;
class IFsmView;

// Of the DrawWrappedText flags only this one counts: measure, do not draw.
inline constexpr UINT kWrapMeasureOnly = 0x400;

// The height of the selected font (without external leading): the line pitch of the table grid.
int GetTextHeight(CDC* pDC);
// The width of one character cell of the table grid for the selected font.
int GetCharCellWidth(CDC* pDC);
// The width of a character cell from a font's average and maximum character widths.
int CharCellWidthFromMetrics(int averageWidth, int maxWidth);

// Draws (or, with kWrapMeasureOnly, measures) the first length characters word-wrapped into rect;
// returns the height used. Measuring sets rect->bottom to that height (not top + height). Words are
// runs of ASCII letters, digits and "_"; CR LF breaks a line. Every line holds at least one
// character, however narrow the rectangle.
int DrawWrappedText(CDC* pDC, std::string_view text, int length, CRect* rect, UINT flags);
inline int DrawWrappedText(CDC* pDC, std::string_view text, CRect* rect, UINT flags) {
    return DrawWrappedText(pDC, text, static_cast<int>(text.size()), rect, flags);
}

// One output line of the word wrapping: the characters [begin, end) of the text; a line break
// (CR LF) after a line is in neither line.
struct WrappedLine {
    int begin;
    int end;
};
// The lines DrawWrappedText makes of the text at the width (none for an empty text), so that an
// editor can wrap exactly as the cells are drawn.
std::vector<WrappedLine> WrapTextLines(CDC* pDC, std::string_view text, LONG width);

// The one-pixel frame around the cursor cell of a table view.
void DrawCursorFrame(IFsmView* view, CTable* table, COLORREF color);
void ShowCursorFrame(IFsmView* view, CTable* table);
void EraseCursorFrame(IFsmView* view, CTable* table);

// Makes the rectangle (device units) the clipping region; null removes clipping.
void SetClipRect(CDC* pDC, const CRect* rect);

// The text with a blank before and after every "&" and "|".
void PadConditionOperators(std::string& out, std::string_view text);

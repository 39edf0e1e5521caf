#pragma once
// Pens as values: how lines and the outlines of shapes are drawn.

#include "platform/core/Types.h"
#include "platform/gdi/Brush.h"

#include <vector>

enum : int {
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_DASHDOT = 3,
    PS_DASHDOTDOT = 4,
    PS_NULL = 5,
    PS_INSIDEFRAME = 6, // drawn inside the outline of a closed shape
    PS_USERSTYLE = 7,
    PS_ALTERNATE = 8,
    PS_STYLE_MASK = 0x0000000F,

    PS_ENDCAP_ROUND = 0x00000000,
    PS_ENDCAP_SQUARE = 0x00000100,
    PS_ENDCAP_FLAT = 0x00000200,
    PS_ENDCAP_MASK = 0x00000F00,

    PS_JOIN_ROUND = 0x00000000,
    PS_JOIN_BEVEL = 0x00001000,
    PS_JOIN_MITER = 0x00002000,
    PS_JOIN_MASK = 0x0000F000,

    PS_COSMETIC = 0x00000000,
    PS_GEOMETRIC = 0x00010000, // width in logical units, scaled with the mapping
    PS_TYPE_MASK = 0x000F0000,
};

struct LOGPEN {
    UINT lopnStyle = PS_SOLID;
    CPoint lopnWidth; // only x counts
    COLORREF lopnColor = 0;
};

class CGdiObject;

// A default-constructed pen is not created: selecting it changes nothing. Width 0 means one device
// pixel whatever the mapping.
class CPen {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    // A literal colour such as 0 is a colour, not a null brush description.
    CPen(int style, int width, int color) { CreatePen(style, width, COLORREF(color)); }
    // The extended form: geometric pens, end caps and joins, user dash patterns.
    CPen(int style, int width, const LOGBRUSH* logBrush, int styleCount = 0, const DWORD* styles = nullptr) {
        CreatePen(style, width, logBrush, styleCount, styles);
    }

    // FALSE for a style that names none.
    BOOL CreatePen(int style, int width, COLORREF color);
    BOOL CreatePen(int style, int width, int color) { return CreatePen(style, width, COLORREF(color)); }
    BOOL CreatePen(int style, int width, const LOGBRUSH* logBrush, int styleCount = 0,
                   const DWORD* styles = nullptr);
    BOOL CreatePenIndirect(const LOGPEN* logPen);
    // WHITE_PEN, BLACK_PEN, NULL_PEN; FALSE for an index that names no pen.
    BOOL CreateStockObject(int index);
    BOOL DeleteObject();

    bool IsCreated() const { return m_created; }
    int GetLogPen(LOGPEN* logPen) const;
    // The whole style with type, end cap and join bits; GetPenStyle gives PS_SOLID ... PS_ALTERNATE.
    int GetStyle() const { return m_style; }
    int GetPenStyle() const { return m_style & PS_STYLE_MASK; }
    bool IsGeometric() const { return (m_style & PS_TYPE_MASK) == PS_GEOMETRIC; }
    bool IsNull() const { return GetPenStyle() == PS_NULL; }
    int GetWidth() const { return m_width; }
    COLORREF GetColor() const { return m_color; }
    const std::vector<DWORD>& GetUserStyle() const { return m_userStyle; }
    int GetStockIndex() const { return m_stock; }

    friend bool operator==(const CPen&, const CPen&) = default;

private:
    friend CGdiObject GetStockObject(int index);
    int m_style = PS_SOLID;
    int m_width = 0;
    COLORREF m_color = 0;
    std::vector<DWORD> m_userStyle;
    bool m_created = false;
    int m_stock = -1;
};

/*
 * Builds pen values from a simple style, an extended style with a brush, or a LOGPEN. Arguments
 * are checked before the pen is reset, so a failed CreatePen leaves the old pen as it was.
 */
#include "platform/gdi/Pen.h"

#include "platform/gdi/GdiObject.h"

#include <cstdint>

namespace {

// INT32_MIN has no positive counterpart in int, so it becomes 0 instead of overflowing.
int PenWidth(int width) {
    return width == INT32_MIN ? 0 : (width < 0 ? -width : width);
}

} // namespace

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
    // The simple form makes cosmetic pens; only the base style counts.
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        return FALSE;
    *this = CPen();
    m_style = style;
    m_width = PenWidth(width);
    m_color = color;
    m_created = true;
    return TRUE;
}

BOOL CPen::CreatePen(int style, int width, const LOGBRUSH* logBrush, int styleCount, const DWORD* styles) {
    if (!logBrush)
        return FALSE;
    // Base style and type are checked apart, as cap and join bits may accompany them.
    const int base = style & PS_STYLE_MASK;
    const int type = style & PS_TYPE_MASK;
    if (base > PS_ALTERNATE || (style & ~(PS_STYLE_MASK | PS_ENDCAP_MASK | PS_JOIN_MASK | PS_TYPE_MASK)) != 0)
        return FALSE;
    if (type != PS_COSMETIC && type != PS_GEOMETRIC)
        return FALSE;
    if (base == PS_USERSTYLE) {
        if (styleCount <= 0 || styleCount > 16 || !styles)
            return FALSE;
    } else if (styleCount != 0) {
        return FALSE;
    }
    // A cosmetic pen is one pixel wide; the brush gives the colour of solid pens.
    *this = CPen();
    m_style = style;
    m_width = type == PS_COSMETIC ? 1 : PenWidth(width);
    m_color = logBrush->lbStyle == BS_NULL ? 0 : logBrush->lbColor;
    // A null brush makes the pen draw nothing but keeps the other bits: 0x00010201 becomes
    // 0x00010205.
    if (logBrush->lbStyle == BS_NULL)
        m_style = (style & ~PS_STYLE_MASK) | PS_NULL;
    if (base == PS_USERSTYLE)
        m_userStyle.assign(styles, styles + styleCount);
    m_created = true;
    return TRUE;
}

// Uses the simple form, so a style carrying geometric, cap or join bits, which GetLogPen can
// report, is refused.
BOOL CPen::CreatePenIndirect(const LOGPEN* logPen) {
    if (!logPen)
        return FALSE;
    return CreatePen(int(logPen->lopnStyle), logPen->lopnWidth.x, logPen->lopnColor);
}

BOOL CPen::CreateStockObject(int index) {
    return CreateStockObjectOf(*this, index);
}

BOOL CPen::DeleteObject() {
    return DeleteGdiObject(*this);
}

int CPen::GetLogPen(LOGPEN* logPen) const {
    LOGPEN log;
    log.lopnStyle = UINT(m_style);
    log.lopnWidth = CPoint(m_width, 0);
    log.lopnColor = m_color;
    return CopyLogOut(m_created, log, logPen);
}

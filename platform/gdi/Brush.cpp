/*
 * Builds brush values. Solid and hatched requests are packed into a LOGBRUSH and go through
 * CreateBrushIndirect, which checks a copy; the members change only after the checks, so a refused
 * call leaves the brush as it was.
 */
#include "platform/gdi/Brush.h"

#include "platform/gdi/Colors.h"
#include "platform/gdi/GdiObject.h"

BOOL CBrush::CreateSolidBrush(COLORREF color) {
    const LOGBRUSH log{BS_SOLID, color, 0};
    return CreateBrushIndirect(&log);
}

BOOL CBrush::CreateHatchBrush(int hatchStyle, COLORREF color) {
    const LOGBRUSH log{BS_HATCHED, color, hatchStyle};
    return CreateBrushIndirect(&log);
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* logBrush) {
    if (!logBrush)
        return FALSE;
    LOGBRUSH log = *logBrush;
    switch (log.lbStyle) {
    case BS_SOLID:
        log.lbHatch = 0;
        break;
    // Clearing the unused fields makes null brushes compare equal whatever colour the caller
    // passed.
    case BS_NULL:
        log.lbColor = 0;
        log.lbHatch = 0;
        break;
    case BS_HATCHED:
        if (log.lbHatch < HS_HORIZONTAL || log.lbHatch > HS_DIAGCROSS)
            return FALSE;
        break;
    default:
        return FALSE;
    }
    m_log = log;
    m_created = true;
    m_stock = -1;
    return TRUE;
}

BOOL CBrush::CreateStockObject(int index) {
    return CreateStockObjectOf(*this, index);
}

BOOL CBrush::DeleteObject() {
    return DeleteGdiObject(*this);
}

int CBrush::GetLogBrush(LOGBRUSH* logBrush) const {
    return CopyLogOut(m_created, m_log, logBrush);
}

// An index that names no colour gives a created black brush, not a failure.
CBrush GetSysColorBrush(int index) {
    return CBrush(GetSysColor(index));
}

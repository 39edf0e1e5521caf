/*
 * Makes the stock pens, brushes and fonts by index and answers questions about whichever kind of
 * object a CGdiObject holds. Each stock object is built anew on request through the ordinary
 * creation calls, then marked with its index and returned by value, so a caller changing its copy
 * affects no other. CreateStockObjectOf relies on the kind held in the result to refuse an index
 * that belongs to another kind.
 */
#include "platform/gdi/GdiObject.h"

#include "platform/gdi/Colors.h"

namespace {

// A positive height is a cell height and a negative one a character height; the stock table uses
// both.
CFont MakeFont(LONG height, LONG weight, BYTE charSet, BYTE pitchAndFamily, const char* face) {
    LOGFONT log;
    log.lfHeight = height;
    log.lfWeight = weight;
    log.lfCharSet = charSet;
    log.lfPitchAndFamily = pitchAndFamily;
    log.lfFaceName = face;
    CFont font;
    font.CreateFontIndirect(&log);
    return font;
}

} // namespace

int CGdiObject::GetObjectType() const {
    if (AsPen())
        return OBJ_PEN;
    if (AsBrush())
        return OBJ_BRUSH;
    if (AsFont())
        return OBJ_FONT;
    return 0;
}

// Holding an object is not enough: a default-constructed font gives OBJ_FONT as its type but false
// here.
bool CGdiObject::IsCreated() const {
    if (const CPen* pen = AsPen())
        return pen->IsCreated();
    if (const CBrush* brush = AsBrush())
        return brush->IsCreated();
    if (const CFont* font = AsFont())
        return font->IsCreated();
    return false;
}

CGdiObject GetStockObject(int index) {
    switch (index) {
    case WHITE_BRUSH:
    case LTGRAY_BRUSH:
    case GRAY_BRUSH:
    case DKGRAY_BRUSH:
    case BLACK_BRUSH:
    case NULL_BRUSH: {
        // Indexed directly by the brush constants, so its order must follow WHITE_BRUSH = 0 to
        // BLACK_BRUSH = 4. NULL_BRUSH = 5 lies past its end and is handled before the lookup.
        static constexpr COLORREF greys[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                                             RGB(64, 64, 64), RGB(0, 0, 0)};
        CBrush brush;
        if (index == NULL_BRUSH) {
            const LOGBRUSH log{BS_NULL, 0, 0};
            brush.CreateBrushIndirect(&log);
        } else {
            brush.CreateSolidBrush(greys[index]);
        }
        brush.m_stock = index;
        return brush;
    }
    case WHITE_PEN:
    case BLACK_PEN:
    case NULL_PEN: {
        CPen pen(index == NULL_PEN ? PS_NULL : PS_SOLID, 0, index == WHITE_PEN ? RGB(255, 255, 255) : 0);
        pen.m_stock = index;
        return pen;
    }
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
    case DEFAULT_GUI_FONT: {
        CFont font;
        switch (index) {
        case OEM_FIXED_FONT:
            font = MakeFont(12, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN, "Terminal");
            break;
        case ANSI_FIXED_FONT:
            font = MakeFont(12, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier");
            break;
        case ANSI_VAR_FONT:
            font = MakeFont(12, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
            break;
        case SYSTEM_FIXED_FONT:
            font = MakeFont(15, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Fixedsys");
            break;
        case DEFAULT_GUI_FONT:
            font = MakeFont(-11, FW_NORMAL, DEFAULT_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
            break;
        default: // the system font, also the device's default
            font = MakeFont(16, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System");
            break;
        }
        // Must come after creation, since CreateFontIndirect resets the stock index to -1.
        font.m_stock = index;
        return font;
    }
    // Gaps in the numbering, such as 9 and 15, also end here and give an object that holds
    // nothing.
    default:
        return {};
    }
}

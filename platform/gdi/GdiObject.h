#pragma once
// The stock objects, and one value that holds a pen, a brush or a font, for the calls that deal in
// any of them (selecting a stock object, putting back what it replaced).

#include "platform/gdi/Brush.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Pen.h"

#include <variant>

enum : int {
    WHITE_BRUSH = 0,
    LTGRAY_BRUSH = 1,
    GRAY_BRUSH = 2,
    DKGRAY_BRUSH = 3,
    BLACK_BRUSH = 4,
    NULL_BRUSH = 5,
    HOLLOW_BRUSH = NULL_BRUSH,
    WHITE_PEN = 6,
    BLACK_PEN = 7,
    NULL_PEN = 8,
    OEM_FIXED_FONT = 10,
    ANSI_FIXED_FONT = 11,
    ANSI_VAR_FONT = 12,
    SYSTEM_FONT = 13,
    DEVICE_DEFAULT_FONT = 14,
    SYSTEM_FIXED_FONT = 16,
    DEFAULT_GUI_FONT = 17,
};

enum : int { OBJ_PEN = 1, OBJ_BRUSH = 2, OBJ_FONT = 6 };

class CGdiObject {
public:
    CGdiObject() = default; // holds nothing
    CGdiObject(const CPen& pen) : m_value(pen) {}
    CGdiObject(const CBrush& brush) : m_value(brush) {}
    CGdiObject(const CFont& font) : m_value(font) {}

    // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, or 0 when it holds nothing.
    int GetObjectType() const;
    // CPen, CBrush or CFont; null when it holds another.
    template <class T> const T* As() const { return std::get_if<T>(&m_value); }
    const CPen* AsPen() const { return As<CPen>(); }
    const CBrush* AsBrush() const { return As<CBrush>(); }
    const CFont* AsFont() const { return As<CFont>(); }
    bool IsCreated() const;

    friend bool operator==(const CGdiObject&, const CGdiObject&) = default;

private:
    std::variant<std::monostate, CPen, CBrush, CFont> m_value;
};

// The stock object of an index; nothing for an index that names none.
CGdiObject GetStockObject(int index);

// What the pen, the brush and the font do alike.

// The object becomes the stock object of the index; FALSE, unchanged, when the index names no
// object of its kind.
template <class T> BOOL CreateStockObjectOf(T& object, int index) {
    const CGdiObject stock = GetStockObject(index);
    const T* value = stock.As<T>();
    if (value == nullptr)
        return FALSE;
    object = *value;
    return TRUE;
}

// Back to "not created"; FALSE when it was not.
template <class T> BOOL DeleteGdiObject(T& object) {
    if (!object.IsCreated())
        return FALSE;
    object = T();
    return TRUE;
}

// The logical description copied out; its size, or 0 when the object is not created or there is no
// place to copy to.
template <class Log> int CopyLogOut(bool created, const Log& log, Log* out) {
    if (!created || out == nullptr)
        return 0;
    *out = log;
    return int(sizeof(Log));
}

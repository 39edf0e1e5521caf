#pragma once
// Brushes as values: what a rectangle, a polygon or an ellipse is filled with.

#include "platform/core/Types.h"

enum : UINT { BS_SOLID = 0, BS_NULL = 1, BS_HOLLOW = BS_NULL, BS_HATCHED = 2 };

enum : int {
    HS_HORIZONTAL = 0,
    HS_VERTICAL = 1,
    HS_FDIAGONAL = 2,
    HS_BDIAGONAL = 3,
    HS_CROSS = 4,
    HS_DIAGCROSS = 5,
};

struct LOGBRUSH {
    UINT lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    LONG lbHatch = 0; // HS_ value of a hatched brush
    friend bool operator==(const LOGBRUSH&, const LOGBRUSH&) = default;
};

class CGdiObject;

// A default-constructed brush is not created: selecting it changes nothing.
class CBrush {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    CBrush(int hatchStyle, COLORREF color) { CreateHatchBrush(hatchStyle, color); }

    BOOL CreateSolidBrush(COLORREF color);
    // FALSE for a hatch style that names none.
    BOOL CreateHatchBrush(int hatchStyle, COLORREF color);
    BOOL CreateBrushIndirect(const LOGBRUSH* logBrush);
    // WHITE_BRUSH ... NULL_BRUSH; FALSE for an index that names no brush.
    BOOL CreateStockObject(int index);
    BOOL DeleteObject();

    bool IsCreated() const { return m_created; }
    int GetLogBrush(LOGBRUSH* logBrush) const;
    const LOGBRUSH& GetLog() const { return m_log; }
    UINT GetStyle() const { return m_log.lbStyle; }
    COLORREF GetColor() const { return m_log.lbColor; }
    bool IsNull() const { return m_log.lbStyle == BS_NULL; }
    // The stock index this brush was made from, or -1.
    int GetStockIndex() const { return m_stock; }

    friend bool operator==(const CBrush&, const CBrush&) = default;

private:
    friend CGdiObject GetStockObject(int index);
    LOGBRUSH m_log;
    bool m_created = false;
    int m_stock = -1;
};

// A solid brush of a system colour.
CBrush GetSysColorBrush(int index);

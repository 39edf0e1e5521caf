#pragma once
// Regions: areas to test points and rectangles against (hit tests of shapes and curves), and the
// rectangular clip region of a device context.

#include "platform/core/Types.h"

#include <vector>

class CDC;

// Results of the region and clip operations.
enum : int { RGN_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };

// Polygon fill modes.
enum : int { ALTERNATE = 1, WINDING = 2 };

// A pixel (x, y) belongs to a region when its centre (x + 0.5, y + 0.5) lies inside; rectangles
// therefore hold left <= x < right and top <= y < bottom.
class CRgn {
public:
    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRectRgnIndirect(const CRect* rect);
    BOOL CreateEllipticRgn(int left, int top, int right, int bottom);
    BOOL CreateEllipticRgnIndirect(const CRect* rect);
    // FALSE for fewer than 3 points or an unknown fill mode.
    BOOL CreatePolygonRgn(const CPoint* points, int count, int fillMode);
    BOOL CreatePolyPolygonRgn(const CPoint* points, const int* counts, int polygonCount, int fillMode);
    // The closed path of the device context, in device units; the path is used up. FALSE when the
    // context holds no finished path.
    BOOL CreateFromPath(CDC* pDC);
    BOOL DeleteObject();

    bool IsCreated() const { return m_kind != Kind::None; }
    // One rectangle (or nothing): what a clip region may be.
    bool IsRectangular() const { return m_kind == Kind::Rect; }

    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(CPoint p) const { return PtInRegion(p.x, p.y); }
    BOOL RectInRegion(const CRect* rect) const;
    // NULLREGION, SIMPLEREGION (one rectangle), COMPLEXREGION, or RGN_ERROR when not created.
    int GetRgnBox(CRect* rect) const;
    int OffsetRgn(int dx, int dy);
    int OffsetRgn(CPoint offset) { return OffsetRgn(offset.x, offset.y); }

private:
    enum class Kind { None, Rect, Ellipse, Polygons };
    bool PolygonsHold(double x, double y) const;

    Kind m_kind = Kind::None;
    CRect m_box; // the rectangle, or the bounds of the ellipse or polygons
    std::vector<std::vector<CPoint>> m_polygons;
    int m_fillMode = ALTERNATE;
};

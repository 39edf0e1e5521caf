/*
 * Builds areas as a rectangle, an ellipse or a set of polygons and answers whether pixels or
 * rectangles touch them. Each successful creator resets the object before filling in its kind, its
 * bounding box and, for polygons, the points and fill mode; the queries then branch on the kind.
 * The box also serves as a quick rejection in the rectangle test, so whatever changes the points
 * must keep it in step. Coordinates are widened to double or long long before sums and
 * differences, because the full LONG range is accepted.
 */
#include "platform/gdi/Rgn.h"

#include "platform/gdi/DC.h"

#include <algorithm>
#include <cstdint>

namespace {

CRect Normalized(CRect r) {
    r.NormalizeRect();
    return r;
}

CRect BoundsOf(const std::vector<std::vector<CPoint>>& polygons) {
    // The limits start inside out, so without a single point l stays above r and the result is the
    // empty rectangle. The largest coordinates serve as exclusive edges: with vertices at x 0 and
    // 10 the last pixel is 9, whose centre is 9.5.
    LONG l = INT32_MAX, t = INT32_MAX, r = INT32_MIN, b = INT32_MIN;
    for (const auto& polygon : polygons)
        for (const CPoint& p : polygon) {
            l = std::min(l, p.x), t = std::min(t, p.y);
            r = std::max(r, p.x), b = std::max(b, p.y);
        }
    return l > r ? CRect() : CRect(l, t, r, b);
}

// Whether segments ab and cd cross or touch.
bool SegmentsMeet(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
    // Tells on which side of the line p-q the point r lies: 1 or -1 for the two sides, 0 when it
    // is on the line.
    auto side = [](double px, double py, double qx, double qy, double rx, double ry) {
        const double v = (qx - px) * (ry - py) - (qy - py) * (rx - px);
        return v > 0 ? 1 : (v < 0 ? -1 : 0);
    };
    const int s1 = side(ax, ay, bx, by, cx, cy), s2 = side(ax, ay, bx, by, dx, dy);
    const int s3 = side(cx, cy, dx, dy, ax, ay), s4 = side(cx, cy, dx, dy, bx, by);
    // A proper crossing: the ends of each segment lie on opposite sides of the other.
    if (s1 * s2 < 0 && s3 * s4 < 0)
        return true;
    auto within = [](double p, double q, double r) { return r >= std::min(p, q) && r <= std::max(p, q); };
    // What remains is touching: an end on the other segment's line counts only when it also lies
    // within that segment's extent, so collinear but separate segments do not meet.
    return (s1 == 0 && within(ax, bx, cx) && within(ay, by, cy)) ||
           (s2 == 0 && within(ax, bx, dx) && within(ay, by, dy)) ||
           (s3 == 0 && within(cx, dx, ax) && within(cy, dy, ay)) ||
           (s4 == 0 && within(cx, dx, bx) && within(cy, dy, by));
}

} // namespace

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
    *this = CRgn();
    m_kind = Kind::Rect;
    m_box = Normalized(CRect(left, top, right, bottom));
    // A rectangle without area, such as 5,5,5,9, becomes 0,0,0,0 but still counts as created.
    // OffsetRgn recognises this null box and leaves it where it is.
    if (m_box.IsRectEmpty())
        m_box.SetRectEmpty();
    return TRUE;
}

BOOL CRgn::CreateRectRgnIndirect(const CRect* rect) {
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

BOOL CRgn::CreateEllipticRgn(int left, int top, int right, int bottom) {
    *this = CRgn();
    m_kind = Kind::Ellipse;
    m_box = Normalized(CRect(left, top, right, bottom));
    return TRUE;
}

BOOL CRgn::CreateEllipticRgnIndirect(const CRect* rect) {
    return rect ? CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

BOOL CRgn::CreatePolygonRgn(const CPoint* points, int count, int fillMode) {
    return CreatePolyPolygonRgn(points, &count, 1, fillMode);
}

BOOL CRgn::CreatePolyPolygonRgn(const CPoint* points, const int* counts, int polygonCount, int fillMode) {
    if (!points || !counts || polygonCount <= 0 || (fillMode != ALTERNATE && fillMode != WINDING))
        return FALSE;
    // Collected in a local first, so that a polygon with too few points makes the call fail with
    // the region's old contents intact.
    std::vector<std::vector<CPoint>> polygons;
    for (int i = 0; i < polygonCount; ++i) {
        if (counts[i] < 3)
            return FALSE;
        polygons.emplace_back(points, points + counts[i]);
        // The polygons lie one after another in a single array: with counts 3 and 4 the second one
        // starts at points[3].
        points += counts[i];
    }
    *this = CRgn();
    m_kind = Kind::Polygons;
    m_polygons = std::move(polygons);
    m_fillMode = fillMode;
    m_box = BoundsOf(m_polygons);
    return TRUE;
}

BOOL CRgn::CreateFromPath(CDC* pDC) {
    CPathData path;
    if (!pDC || !pDC->TakeFinishedPath(path))
        return FALSE;
    std::vector<std::vector<CPoint>> polygons;
    for (auto& polygon : path.Flatten()) {
        // Figures of one or two points enclose nothing. If no figure is left, the region is still
        // created, and GetRgnBox reports NULLREGION.
        if (polygon.size() < 3)
            continue;
        pDC->LPtoDP(polygon.data(), int(polygon.size()));
        polygons.push_back(std::move(polygon));
    }
    *this = CRgn();
    m_kind = Kind::Polygons;
    m_polygons = std::move(polygons);
    m_fillMode = pDC->GetPolyFillMode();
    m_box = BoundsOf(m_polygons);
    return TRUE;
}

BOOL CRgn::DeleteObject() {
    if (!IsCreated())
        return FALSE;
    *this = CRgn();
    return TRUE;
}

// Casts a ray from the point towards larger x and looks at the edges it crosses. In a square from
// 0,0 to 10,10 the point 4.5,4.5 meets only the edge at x = 10, one crossing, and is inside.
bool CRgn::PolygonsHold(double x, double y) const {
    int crossings = 0, winding = 0;
    for (const auto& polygon : m_polygons) {
        const std::size_t n = polygon.size();
        for (std::size_t i = 0; i < n; ++i) {
            const CPoint& a = polygon[i];
            const CPoint& b = polygon[(i + 1) % n];
            // An edge counts only when exactly one end is at or above the ray. This skips
            // horizontal edges, which would divide by zero below, and keeps a vertex shared by two
            // edges from being counted twice.
            if ((a.y <= y) == (b.y <= y))
                continue;
            const double xCross = a.x + (y - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y);
            if (xCross > x) {
                ++crossings;
                winding += b.y > a.y ? 1 : -1;
            }
        }
    }
    // The modes differ where polygons overlap: inside two nested squares drawn in the same
    // direction there are 2 crossings, outside for ALTERNATE, but a winding of 2 or -2, inside for
    // WINDING.
    return m_fillMode == WINDING ? winding != 0 : (crossings % 2) != 0;
}

BOOL CRgn::PtInRegion(int x, int y) const {
    const double px = x + 0.5, py = y + 0.5;
    switch (m_kind) {
    case Kind::None:
        return FALSE;
    case Kind::Rect:
        return m_box.PtInRect(CPoint(x, y));
    case Kind::Ellipse: {
        const double rx = (double(m_box.right) - m_box.left) / 2, ry = (double(m_box.bottom) - m_box.top) / 2;
        if (rx <= 0 || ry <= 0)
            return FALSE;
        // Scales the ellipse to a unit circle. In the box 0,0,4,4 pixel 0,0 gives -0.75 twice, sum
        // 1.125, outside; pixel 1,0 gives -0.25 and -0.75, sum 0.625, inside.
        const double dx = (px - (double(m_box.left) + rx)) / rx, dy = (py - (double(m_box.top) + ry)) / ry;
        return dx * dx + dy * dy <= 1.0;
    }
    case Kind::Polygons:
        return PolygonsHold(px, py);
    }
    return FALSE;
}

BOOL CRgn::RectInRegion(const CRect* rect) const {
    if (!rect || !IsCreated())
        return FALSE;
    const CRect r = Normalized(*rect);
    CRect common;
    // For a rectangular region this is already the whole answer. For an ellipse it also rules out
    // a box without area, so the radii divided by below are above zero.
    if (r.IsRectEmpty() || !common.IntersectRect(r, m_box))
        return FALSE;
    // Pixel centres of the rectangle's extreme pixels.
    const double l = r.left + 0.5, t = r.top + 0.5, rt = r.right - 0.5, b = r.bottom - 0.5;
    switch (m_kind) {
    case Kind::None:
        return FALSE;
    case Kind::Rect:
        return TRUE;
    case Kind::Ellipse: {
        const double rx = (double(m_box.right) - m_box.left) / 2, ry = (double(m_box.bottom) - m_box.top) / 2;
        const double cx = m_box.left + rx, cy = m_box.top + ry;
        // Clamping the centre into the rectangle gives the point nearest to it on both axes; if
        // that one is outside the ellipse, the whole rectangle is.
        const double nx = (std::clamp(cx, l, rt) - cx) / rx, ny = (std::clamp(cy, t, b) - cy) / ry;
        return nx * nx + ny * ny <= 1.0;
    }
    case Kind::Polygons: {
        // A corner inside the region covers a rectangle lying wholly within a polygon. The loop
        // below adds a polygon lying within the rectangle, found by its vertices, and a narrow
        // shape passing right through, found by its edges.
        if (PolygonsHold(l, t) || PolygonsHold(rt, t) || PolygonsHold(l, b) || PolygonsHold(rt, b))
            return TRUE;
        const double corners[5][2] = {{l, t}, {rt, t}, {rt, b}, {l, b}, {l, t}};
        for (const auto& polygon : m_polygons) {
            const std::size_t n = polygon.size();
            for (std::size_t i = 0; i < n; ++i) {
                const CPoint& a = polygon[i];
                const CPoint& c = polygon[(i + 1) % n];
                if (a.x >= l && a.x <= rt && a.y >= t && a.y <= b)
                    return TRUE;
                for (int k = 0; k < 4; ++k)
                    if (SegmentsMeet(a.x, a.y, c.x, c.y, corners[k][0], corners[k][1], corners[k + 1][0],
                                     corners[k + 1][1]))
                        return TRUE;
            }
        }
        return FALSE;
    }
    }
    return FALSE;
}

int CRgn::GetRgnBox(CRect* rect) const {
    if (!IsCreated())
        return RGN_ERROR;
    const bool empty = m_box.IsRectEmpty() || (m_kind == Kind::Polygons && m_polygons.empty());
    if (rect)
        *rect = empty ? CRect() : m_box;
    if (empty)
        return NULLREGION;
    return m_kind == Kind::Rect ? SIMPLEREGION : COMPLEXREGION;
}

int CRgn::OffsetRgn(int dx, int dy) {
    if (!IsCreated())
        return RGN_ERROR;
    auto move = [](LONG v, int d) {
        // Stops at the ends of the LONG range instead of wrapping round: 2147483640 moved by 10
        // gives 2147483647.
        return LONG(std::clamp((long long)v + d, (long long)INT32_MIN, (long long)INT32_MAX));
    };
    if (m_kind != Kind::Rect || !m_box.IsRectNull())
        m_box =
            CRect(move(m_box.left, dx), move(m_box.top, dy), move(m_box.right, dx), move(m_box.bottom, dy));
    for (auto& polygon : m_polygons)
        for (CPoint& p : polygon)
            p = CPoint(move(p.x, dx), move(p.y, dy));
    return GetRgnBox(nullptr);
}

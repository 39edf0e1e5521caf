/*
 * Collects the geometry of a path as figures of lines and Bezier curves and turns it into
 * polygons. The last element of m_figures is the one being built, and m_open tells whether it
 * still takes segments. Shapes go through the same MoveTo, LineTo, BezierTo and CloseFigure as
 * single calls, so they follow the same rules about open and empty figures. Flatten reads the
 * result without changing it.
 */
#include "platform/gdi/Path.h"

#include <algorithm>
#include <cmath>

namespace {

// Control-point distance of a quarter ellipse drawn as one Bezier curve.
constexpr double kQuarter = 0.5522847498;

double Distance(CPoint a, CPoint b) {
    return std::hypot(double(a.x) - b.x, double(a.y) - b.y);
}

// Appends the quarter-ellipse curves of an ellipse of centre (cx, cy) and radii (rx, ry).
void AddEllipseCurves(CPathData& path, double cx, double cy, double rx, double ry, CPoint start) {
    // Rounding happens only here, on final coordinates, so centre and radii may be halves.
    auto pt = [](double x, double y) { return CPoint(LONG(std::lround(x)), LONG(std::lround(y))); };
    const double kx = rx * kQuarter, ky = ry * kQuarter;
    CPoint from = start;
    // The curves run from the rightmost point over cy - ry, the left side and cy + ry back to the
    // right. For the rectangle 0,0,100,50 the first goes from 100,25 with controls 100,11 and 78,0
    // to 50,0.
    const CPoint ends[4] = {pt(cx, cy - ry), pt(cx - rx, cy), pt(cx, cy + ry), pt(cx + rx, cy)};
    const CPoint c1[4] = {pt(cx + rx, cy - ky), pt(cx - kx, cy - ry), pt(cx - rx, cy + ky),
                          pt(cx + kx, cy + ry)};
    const CPoint c2[4] = {pt(cx + kx, cy - ry), pt(cx - rx, cy - ky), pt(cx - kx, cy + ry),
                          pt(cx + rx, cy + ky)};
    for (int i = 0; i < 4; ++i) {
        path.BezierTo(from, c1[i], c2[i], ends[i]);
        from = ends[i];
    }
}

} // namespace

// Only an open figure can be dropped: once CloseFigure has cleared m_open, a finished figure stays
// even if another starts.
void CPathData::DropEmptyOpen() {
    if (m_open && !m_figures.empty() && m_figures.back().segments.empty())
        m_figures.pop_back();
    m_open = false;
}

void CPathData::MoveTo(CPoint p) {
    DropEmptyOpen();
    m_figures.push_back({p, {}, false});
    m_open = true;
}

// With a figure open, from is ignored and the segment continues at the last end point.
void CPathData::LineTo(CPoint from, CPoint to) {
    if (!m_open)
        MoveTo(from);
    m_figures.back().segments.push_back({false, {}, {}, to});
}

void CPathData::BezierTo(CPoint from, CPoint c1, CPoint c2, CPoint end) {
    if (!m_open)
        MoveTo(from);
    m_figures.back().segments.push_back({true, c1, c2, end});
}

void CPathData::CloseFigure() {
    if (m_open && !m_figures.empty() && !m_figures.back().segments.empty())
        m_figures.back().closed = true;
    DropEmptyOpen();
}

// The edge back to the first point is not stored but implied by the closed flag. A single point
// leaves no figure, as CloseFigure drops one without segments.
void CPathData::AddClosed(const std::vector<CPoint>& points) {
    if (points.empty())
        return;
    MoveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        LineTo(points[i - 1], points[i]);
    CloseFigure();
}

void CPathData::AddEllipse(const CRect& rect) {
    const double cx = (double(rect.left) + rect.right) / 2, cy = (double(rect.top) + rect.bottom) / 2;
    const double rx = std::abs(double(rect.right) - rect.left) / 2,
                 ry = std::abs(double(rect.bottom) - rect.top) / 2;
    const CPoint start(LONG(std::lround(cx + rx)), LONG(std::lround(cy)));
    MoveTo(start);
    AddEllipseCurves(*this, cx, cy, rx, ry, start);
    CloseFigure();
}

void CPathData::AddRoundRect(const CRect& rect, CSize corner) {
    CRect r = rect;
    r.NormalizeRect();
    // A corner is the full width and height of its ellipse, hence the halving. Rectangle
    // 0,0,100,40 with corner 20,60 gives rx 10 and ry 20. The rectangle must be normalized first,
    // or its negative width would win the minimum.
    const double rx = std::min(std::abs(double(corner.cx)), double(r.right) - r.left) / 2;
    const double ry = std::min(std::abs(double(corner.cy)), double(r.bottom) - r.top) / 2;
    auto pt = [](double x, double y) { return CPoint(LONG(std::lround(x)), LONG(std::lround(y))); };
    const double l = r.left, t = r.top, rt = r.right, b = r.bottom, kx = rx * kQuarter, ky = ry * kQuarter;
    CPoint p = pt(rt - rx, t);
    MoveTo(p);
    auto line = [&](CPoint to) {
        LineTo(p, to);
        p = to;
    };
    auto curve = [&](CPoint c1, CPoint c2, CPoint to) {
        BezierTo(p, c1, c2, to);
        p = to;
    };
    line(pt(l + rx, t));
    curve(pt(l + rx - kx, t), pt(l, t + ry - ky), pt(l, t + ry));
    line(pt(l, b - ry));
    curve(pt(l, b - ry + ky), pt(l + rx - kx, b), pt(l + rx, b));
    line(pt(rt - rx, b));
    curve(pt(rt - rx + kx, b), pt(rt, b - ry + ky), pt(rt, b - ry));
    line(pt(rt, t + ry));
    curve(pt(rt, t + ry - ky), pt(rt - rx + kx, t), pt(rt - rx, t));
    CloseFigure();
}

std::vector<std::vector<CPoint>> CPathData::Flatten() const {
    std::vector<std::vector<CPoint>> polygons;
    for (const CPathFigure& figure : m_figures) {
        // The start is put in here because FlattenBezier leaves out p0. It is not repeated at the
        // end for closed figures.
        std::vector<CPoint> points{figure.start};
        CPoint from = figure.start;
        for (const CPathSegment& s : figure.segments) {
            if (s.bezier)
                FlattenBezier(from, s.control1, s.control2, s.end, points);
            else
                points.push_back(s.end);
            from = s.end;
        }
        polygons.push_back(std::move(points));
    }
    return polygons;
}

void FlattenBezier(CPoint p0, CPoint p1, CPoint p2, CPoint p3, std::vector<CPoint>& out) {
    // Enough steps that each is a few units long at most.
    const double length = Distance(p0, p1) + Distance(p1, p2) + Distance(p2, p3);
    // A control polygon 90 units long gives 30 steps. Up to 12 units there are 4, and from 384
    // units on there are 128, with longer steps.
    const int steps = int(std::clamp(length / 3, 4.0, 128.0));
    for (int i = 1; i <= steps; ++i) {
        const double t = double(i) / steps, u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        const double x = a * p0.x + b * p1.x + c * p2.x + d * p3.x;
        const double y = a * p0.y + b * p1.y + c * p2.y + d * p3.y;
        const CPoint p(LONG(std::lround(x)), LONG(std::lround(y)));
        // Neighbouring steps may round to the same pixel; such repeats are skipped.
        if (out.empty() || !(out.back() == p))
            out.push_back(p);
    }
}

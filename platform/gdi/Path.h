#pragma once
// The geometry of a path: figures of lines and Bezier curves, as drawing calls between BeginPath and
// EndPath leave it, in logical units.

#include "platform/core/Types.h"

#include <vector>

struct CPathSegment {
    bool bezier = false;
    CPoint control1; // Bezier only
    CPoint control2; // Bezier only
    CPoint end;
    friend bool operator==(const CPathSegment&, const CPathSegment&) = default;
};

struct CPathFigure {
    CPoint start;
    std::vector<CPathSegment> segments;
    bool closed = false;
    friend bool operator==(const CPathFigure&, const CPathFigure&) = default;
};

class CPathData {
public:
    void Clear() { m_figures.clear(), m_open = false; }
    bool IsEmpty() const { return m_figures.empty(); }
    const std::vector<CPathFigure>& Figures() const { return m_figures; }

    // Starts a new figure; a figure without segments is dropped when the next one starts.
    void MoveTo(CPoint p);
    // Continues the open figure, or starts one at from.
    void LineTo(CPoint from, CPoint to);
    void BezierTo(CPoint from, CPoint c1, CPoint c2, CPoint end);
    void CloseFigure();
    // A closed figure through the points.
    void AddClosed(const std::vector<CPoint>& points);
    void AddEllipse(const CRect& rect);
    void AddRoundRect(const CRect& rect, CSize corner);

    // Every figure as a polygon, curves replaced by short lines.
    std::vector<std::vector<CPoint>> Flatten() const;

private:
    void DropEmptyOpen();

    std::vector<CPathFigure> m_figures;
    bool m_open = false; // the last figure takes further segments
};

// Appends the points of a cubic Bezier curve from p0 (excluded) to p3 (included).
void FlattenBezier(CPoint p0, CPoint p1, CPoint p2, CPoint p3, std::vector<CPoint>& out);

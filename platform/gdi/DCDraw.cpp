// The drawing side of the device context: lines, shapes, paths and text, passed on to the back end.

#include "platform/gdi/DC.h"

#include <algorithm>
#include <cstdint>

namespace {

// Callers add in 64 bits and cut the sum to the LONG range here, so a coordinate past the edge
// stops there instead of wrapping: 2147483600 + 100 gives 2147483647.
LONG Saturate(long long v) {
    return LONG(std::clamp(v, (long long)INT32_MIN, (long long)INT32_MAX));
}

bool ValidPoints(const CPoint* points, int count, int minimum) {
    return points && count >= minimum;
}

// A negative count means the text ends at its NUL; otherwise exactly count bytes are taken,
// including NULs among them. A null pointer gives an empty view whatever the count.
std::string_view Counted(const char* text, int count) {
    if (!text)
        return {};
    return count < 0 ? std::string_view(text) : std::string_view(text, std::size_t(count));
}

} // namespace

// --- lines and shapes

CPoint CDC::MoveTo(int x, int y) {
    const CPoint previous = m_state.position;
    m_state.position = CPoint(x, y);
    if (IsPathOpen())
        m_path.MoveTo(m_state.position);
    DoMoveTo(m_state.position);
    return previous;
}

BOOL CDC::LineTo(int x, int y) {
    // The back end gets both ends, so it can tell whether its own idea of the position still
    // holds, as CEmfDC does.
    const CPoint from = m_state.position, to(x, y);
    if (IsPathOpen())
        m_path.LineTo(from, to);
    DoLineTo(from, to);
    m_state.position = to;
    return TRUE;
}

// Like the other shapes, it joins an open path and still calls the back end, which must check
// IsPathOpen itself where that matters. The corners run down the left side first: (0,0), (0,20),
// (10,20), (10,0) for a 10 by 20 rectangle.
BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
    const CRect rect(left, top, right, bottom);
    if (IsPathOpen())
        m_path.AddClosed({rect.TopLeft(), CPoint(left, bottom), rect.BottomRight(), CPoint(right, top)});
    DoRectangle(rect);
    return TRUE;
}

BOOL CDC::RoundRect(int left, int top, int right, int bottom, int width, int height) {
    const CRect rect(left, top, right, bottom);
    if (IsPathOpen())
        m_path.AddRoundRect(rect, CSize(width, height));
    DoRoundRect(rect, CSize(width, height));
    return TRUE;
}

BOOL CDC::RoundRect(const CRect& rect, CPoint corner) {
    return RoundRect(rect.left, rect.top, rect.right, rect.bottom, corner.x, corner.y);
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom) {
    const CRect rect(left, top, right, bottom);
    if (IsPathOpen())
        m_path.AddEllipse(rect);
    DoEllipse(rect);
    return TRUE;
}

BOOL CDC::Polygon(const CPoint* points, int count) {
    if (!ValidPoints(points, count, 2))
        return FALSE;
    const std::vector<CPoint> list(points, points + count);
    if (IsPathOpen())
        m_path.AddClosed(list);
    DoPolygon(list);
    return TRUE;
}

// In an open path this starts a new figure at the first point. The current position is neither
// used nor changed.
BOOL CDC::Polyline(const CPoint* points, int count) {
    if (!ValidPoints(points, count, 2))
        return FALSE;
    const std::vector<CPoint> list(points, points + count);
    if (IsPathOpen()) {
        m_path.MoveTo(list.front());
        for (std::size_t i = 1; i < list.size(); ++i)
            m_path.LineTo(list[i - 1], list[i]);
    }
    DoPolyline(list);
    return TRUE;
}

BOOL CDC::PolyBezier(const CPoint* points, int count) {
    // One starting point and three more for each segment: counts of 4, 7 and 10 pass, 5 and 6
    // fail.
    if (!ValidPoints(points, count, 4) || (count - 1) % 3 != 0)
        return FALSE;
    const std::vector<CPoint> list(points, points + count);
    if (IsPathOpen()) {
        m_path.MoveTo(list.front());
        // Each segment starts where the one before ended: with 7 points, i is 1 and then 4, giving
        // points 0 to 3 and 3 to 6.
        for (std::size_t i = 1; i + 2 < list.size(); i += 3)
            m_path.BezierTo(list[i - 1], list[i], list[i + 1], list[i + 2]);
    }
    DoPolyBezier(list);
    return TRUE;
}

void CDC::FillRect(const CRect& rect, const CBrush* brush) {
    if (brush && brush->IsCreated())
        DoFillRect(rect, *brush);
}

void CDC::FillRect(const CRect* rect, const CBrush* brush) {
    if (rect)
        FillRect(*rect, brush);
}

void CDC::FrameRect(const CRect& rect, const CBrush* brush) {
    if (brush && brush->IsCreated())
        DoFrameRect(rect, *brush);
}

void CDC::FrameRect(const CRect* rect, const CBrush* brush) {
    if (rect)
        FrameRect(*rect, brush);
}

void CDC::FillSolidRect(const CRect& rect, COLORREF color) {
    DoFillSolidRect(rect, color);
}

void CDC::FillSolidRect(const CRect* rect, COLORREF color) {
    if (rect)
        FillSolidRect(*rect, color);
}

// Takes a size, not a far corner. The sums are made in long long because x + cx could overflow an
// int before Saturate sees it.
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    FillSolidRect(CRect(x, y, Saturate((long long)x + cx), Saturate((long long)y + cy)), color);
}

void CDC::InvertRect(const CRect& rect) {
    DoInvertRect(rect);
}

void CDC::InvertRect(const CRect* rect) {
    if (rect)
        InvertRect(*rect);
}

void CDC::DrawFocusRect(const CRect& rect) {
    DoDrawFocusRect(rect);
}

void CDC::DrawFocusRect(const CRect* rect) {
    if (rect)
        DrawFocusRect(*rect);
}

// --- paths

BOOL CDC::BeginPath() {
    m_path.Clear();
    m_pathState = PathState::Open;
    OnPath(PathCall::Begin);
    return TRUE;
}

BOOL CDC::EndPath() {
    // Only an open path can be finished. Its points stay in m_path until it is stroked, filled,
    // taken, aborted or begun anew.
    if (m_pathState != PathState::Open)
        return FALSE;
    m_pathState = PathState::Finished;
    OnPath(PathCall::End);
    return TRUE;
}

BOOL CDC::AbortPath() {
    m_path.Clear();
    m_pathState = PathState::None;
    OnPath(PathCall::Abort);
    return TRUE;
}

BOOL CDC::CloseFigure() {
    if (m_pathState != PathState::Open)
        return FALSE;
    m_path.CloseFigure();
    OnPath(PathCall::CloseFigure);
    return TRUE;
}

// The back end is told first because it may read the path, as CEmfDC does for its bounds; clearing
// before OnPath would leave it nothing. The path is then used up, so a second use needs a new
// BeginPath and EndPath.
BOOL CDC::EndPathUse(PathCall call) {
    if (m_pathState != PathState::Finished)
        return FALSE;
    OnPath(call);
    m_path.Clear();
    m_pathState = PathState::None;
    return TRUE;
}

BOOL CDC::StrokePath() {
    return EndPathUse(PathCall::Stroke);
}
BOOL CDC::FillPath() {
    return EndPathUse(PathCall::Fill);
}
BOOL CDC::StrokeAndFillPath() {
    return EndPathUse(PathCall::StrokeAndFill);
}

// Hands the finished path to the caller and leaves none behind. OnPath is not called, so the back
// end is not told from here.
bool CDC::TakeFinishedPath(CPathData& path) {
    if (m_pathState != PathState::Finished)
        return false;
    path = m_path;
    m_path.Clear();
    m_pathState = PathState::None;
    return true;
}

// --- text

BOOL CDC::TextOut(int x, int y, std::string_view text) {
    return ExtTextOut(x, y, 0, nullptr, text);
}

BOOL CDC::TextOut(int x, int y, const char* text, int count) {
    if (!text || count < 0)
        return FALSE;
    return TextOut(x, y, std::string_view(text, std::size_t(count)));
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, const CRect* rect, std::string_view text, const int* dx) {
    // Both flags refer to the rectangle, so without one they are cleared before the back end sees
    // them.
    if (!rect)
        options &= ~(ETO_OPAQUE | ETO_CLIPPED);
    const UINT align = m_state.textAlign;
    const bool useCurrent = (align & TA_UPDATECP) != 0;
    const CPoint at = useCurrent ? m_state.position : CPoint(x, y);
    DoTextOut(at, align, options, rect, text, dx);
    // The position moves by the text's advance, and dx must hold an entry for each byte of text.
    // From x 100 with advances 7, 5 and 8, left-aligned text ends at 120 and right-aligned text at
    // 80; centred text leaves the position alone.
    if (useCurrent) {
        long long width = 0;
        if (dx) {
            for (std::size_t i = 0; i < text.size(); ++i)
                width += dx[i];
        } else {
            width = GetTextExtent(text).cx;
        }
        const UINT horizontal = align & TA_HORIZONTAL_MASK;
        if (horizontal == TA_LEFT)
            m_state.position.x = Saturate(m_state.position.x + width);
        else if (horizontal == TA_RIGHT)
            m_state.position.x = Saturate(m_state.position.x - width);
    }
    return TRUE;
}

int CDC::DrawText(std::string_view text, CRect* rect, UINT format) {
    if (!rect)
        return 0;
    TEXTMETRIC tm;
    DoGetTextMetrics(tm);
    // The distance between lines: height 16 and external leading 2 give 18 with
    // DT_EXTERNALLEADING. It is kept at 1 or more so that lines advance, then negated where y
    // grows upwards.
    long long step = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    step = std::max(step, 1LL);
    if (YGrowsUp())
        step = -step;
    const CTextLayout layout = LayoutText(text, *rect, format, LONG(step),
                                          [this](std::string_view piece) { return GetTextExtent(piece).cx; });
    if (format & DT_CALCRECT) {
        *rect = layout.calcRect;
        return layout.height;
    }
    DoDrawText(*rect, format, text, layout.lines);
    return layout.height;
}

int CDC::DrawText(const char* text, int count, CRect* rect, UINT format) {
    return DrawText(Counted(text, count), rect, format);
}

// Draws each line with its own DoTextOut. The layout has already placed the origins, so the
// context's own text alignment and current position play no part.
void CDC::DoDrawText(const CRect& rect, UINT format, std::string_view, const std::vector<CTextLine>& lines) {
    const bool clip = (format & DT_NOCLIP) == 0;
    for (const CTextLine& line : lines)
        DoTextOut(line.origin, TA_LEFT | TA_TOP, clip ? UINT(ETO_CLIPPED) : 0u, clip ? &rect : nullptr,
                  line.text, nullptr);
}

CSize CDC::GetTextExtent(std::string_view text) const {
    return DoGetTextExtent(text);
}

CSize CDC::GetTextExtent(const char* text, int count) const {
    return GetTextExtent(Counted(text, count));
}

// Entry i is the width of the first i + 1 characters. It sums single widths, so kerning between
// pairs is not counted: widths 7 and 8 give 7 and 15.
std::vector<LONG> CDC::DoGetPartialExtents(std::string_view text) const {
    std::vector<LONG> extents(text.size());
    LONG x = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        extents[i] = x += DoGetTextExtent(text.substr(i, 1)).cx;
    return extents;
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* metrics) const {
    if (!metrics)
        return FALSE;
    DoGetTextMetrics(*metrics);
    return TRUE;
}

// The result is in logical units. Where y grows upwards its top is larger than its bottom, so a
// caller that needs an ordered rectangle must normalize it.
CRect CDC::TextBox(CPoint at, UINT align, std::string_view text) const {
    const CSize extent = GetTextExtent(text);
    TEXTMETRIC tm;
    DoGetTextMetrics(tm);
    long long left = at.x;
    switch (align & TA_HORIZONTAL_MASK) {
    case TA_RIGHT:
        left -= extent.cx;
        break;
    case TA_CENTER:
        left -= extent.cx / 2;
        break;
    default:
        break;
    }
    // The sign of a step down the text. For TA_BOTTOM at y 100 and height 16 the top is 84, or 116
    // where y grows upwards; the bottom is 100 both times.
    const long long down = YGrowsUp() ? -1 : 1;
    long long top = at.y;
    switch (align & TA_VERTICAL_MASK) {
    case TA_BOTTOM:
        top -= down * tm.tmHeight;
        break;
    case TA_BASELINE:
        top -= down * tm.tmAscent;
        break;
    default:
        break;
    }
    return CRect(Saturate(left), Saturate(top), Saturate(left + extent.cx),
                 Saturate(top + down * tm.tmHeight));
}

// Drawing, drag outlines, hit tests and tooltip texts of the state-transition diagram's objects.

#include "model/diagram/DiagramColors.h"
#include "model/diagram/DiagramCoords.h"
#include "model/diagram/FsmGraphicObject.h"
#include "model/table/TextDrawing.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Path.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using diagram_coords::Around;
using diagram_coords::Clamp;
using diagram_coords::Shifted;
using diagram_coords::Trunc;

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kArrowFill = RGB(128, 128, 128);
constexpr COLORREF kHighlightFill = RGB(150, 0, 0);
constexpr COLORREF kOutline = RGB(64, 64, 64);
// The two numbers belong together: 30 kept characters and three dots make 33, so a cut label is no
// longer than the limit. MeetsLabel relies on this bound.
constexpr std::size_t kLabelLimit = 33;
constexpr std::size_t kLabelKept = 30;

// Starts with the defaults of the struct. Drawing reads it through GetDiagramColors at the time of
// use, so new colours show at the next repaint.
CDiagramColors s_colors;

// Selects a GDI object for the life of the guard and puts the previous one back.
template <class T> class CSelected {
public:
    // Give the guard a name: an unnamed one would end with its own statement and undo the
    // selection before anything is drawn. Guards in one block are undone in reverse order, which
    // brings back the first object.
    CSelected(CDC* dc, const T& object) : m_dc(dc), m_previous(dc->SelectObject(object)) {}
    ~CSelected() { m_dc->SelectObject(m_previous); }
    // A copy would put the previous object back a second time, possibly over a later selection.
    CSelected(const CSelected&) = delete;
    CSelected& operator=(const CSelected&) = delete;

private:
    CDC* m_dc;
    T m_previous;
};

// The result of AsBrush is dereferenced unchecked, so the index must be that of a stock brush, not
// of a pen or font.
CBrush StockBrush(int index) {
    return *GetStockObject(index).AsBrush();
}

CPen GeometricPen(int style, int width, COLORREF color) {
    const LOGBRUSH brush{BS_SOLID, color, 0};
    return CPen(style | PS_GEOMETRIC, width, &brush);
}

// The arrow head C1, tip, C2 as a closed path, stroked with the selected pen and filled with the
// brush.
void DrawArrowHead(CDC* dc, const CFsmGraphicObjectTrans& trans, const CBrush& fill) {
    // Only the fill is chosen here. The outline takes whatever pen the caller has selected:
    // DrawParts has already released its line pen by then, while DrawHighlighted and
    // DrawRubberBand still hold theirs.
    CSelected<CBrush> brush(dc, fill);
    dc->BeginPath();
    dc->MoveTo(trans.m_arrow1);
    dc->LineTo(trans.m_end);
    dc->LineTo(trans.m_arrow2);
    dc->CloseFigure();
    dc->EndPath();
    dc->StrokeAndFillPath();
}

void DrawCurve(CDC* dc, const CFsmGraphicObjectTrans& trans) {
    // The middle point serves as both inner control points, so the curve bends towards it without
    // reaching it. Halfway along it is (start + 6 * middle + end) / 8: with start (0,0), middle
    // (50,40) and end (100,0) it passes through (50,30).
    const CPoint curve[] = {trans.m_start, trans.m_middle, trans.m_middle, trans.m_end};
    dc->PolyBezier(curve, 4);
}

// A self loop counts as curved whatever its shape says. A transition that is neither curved nor
// straight is not drawn by DrawParts and cannot be hit.
bool IsCurved(const CFsmGraphicObjectTrans& trans) {
    return trans.m_selfLoop || trans.m_shape == CFsmGraphicObjectTrans::SHAPE_CURVED;
}
bool IsStraight(const CFsmGraphicObjectTrans& trans) {
    return !trans.m_selfLoop && trans.m_shape == CFsmGraphicObjectTrans::SHAPE_STRAIGHT;
}

// The label as drawn: blanks around the operators, cut with "..." when long.
std::string LabelText(const std::string& label) {
    std::string text;
    PadConditionOperators(text, label);
    // The length is tested after the padding, so added blanks count too. A padded text of 33
    // characters stays whole; one of 34 becomes 30 characters and "...".
    if (text.size() > kLabelLimit)
        text = text.substr(0, kLabelKept) + "...";
    return text;
}

CFont LabelFont(int escapement) {
    // The escapement is in tenths of a degree. Widths are measured with escapement 0, since
    // turning a label does not change its length.
    CFont font;
    font.CreateFont(16, 0, escapement, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                    CLIP_CHARACTER_PRECIS, PROOF_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial");
    return font;
}

// The direction of the line from S to E in whole degrees, 0 to 359, so that the label reads along
// it and never upside down.
int LabelAngle(CPoint s, CPoint e) {
    constexpr double kPiShort = 3.1415926535;
    const double rise = double(s.y) - e.y;
    const double run = double(e.x) - s.x;
    // A vertical line would divide by zero, so it gets an infinite slope, whose arctangent is 90
    // degrees up or down. When both points coincide the slope is 0 and the label lies flat.
    const double slope = run == 0 ? (rise > 0 ? INFINITY : rise < 0 ? -INFINITY : 0) : rise / run;
    // From (0,0) to (100,100) the rise is -100 and the run 100, so the slope is -1, the angle -45
    // and the result 315. The opposite direction gives the same slope and so the same angle. The
    // shortened pi is slightly too small, which keeps exact angles such as 45 from being truncated
    // to 44.
    int angle = Trunc(180 * std::atan(slope) / kPiShort);
    if (angle < 0)
        angle += 360;
    return angle;
}

void DrawLabel(CDC* dc, const CFsmGraphicObjectTrans& trans, int escapement, int bkMode, UINT align) {
    // Font and alignment are put back afterwards, but the text colour, background colour and
    // background mode stay set on the context. Code that draws text after a label must set the
    // ones it depends on.
    CSelected<CFont> font(dc, LabelFont(escapement));
    dc->SetTextColor(kBlack);
    dc->SetBkColor(GetSysColor(COLOR_WINDOW));
    dc->SetBkMode(bkMode);
    const UINT previous = dc->SetTextAlign(align);
    dc->TextOut(trans.m_middle.x, trans.m_middle.y, LabelText(trans.m_label));
    dc->SetTextAlign(previous);
}

} // namespace

const CDiagramColors& GetDiagramColors() {
    return s_colors;
}

void SetDiagramColors(const CDiagramColors& colors) {
    s_colors = colors;
}

// ---- "Always" box

void CFsmGraphicObjectAlways::Draw(CDC* dc, int) {
    CSelected<CBrush> brush(dc, StockBrush(WHITE_BRUSH));
    dc->Rectangle(m_box);
    // DrawText takes the rectangle by a non-const pointer, so it gets a copy and the box itself
    // stays as it is.
    CRect box = m_box;
    dc->DrawText(m_text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CFsmGraphicObjectAlways::DrawHighlighted(CDC* dc) {
    CSelected<CBrush> brush(dc, CBrush(GetDiagramColors().fieldSelected));
    dc->Rectangle(m_box);
    // Without this the text background could cover part of the highlight colour.
    dc->SetBkMode(TRANSPARENT);
    CRect box = m_box;
    dc->DrawText(m_text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CFsmGraphicObjectAlways::DrawDragFrame(CDC* dc) {
    // In exclusive-or mode a second drawing of the same frame erases the first, so a drag needs no
    // repaint. The mode stays set on the context when the method returns. The empty brush leaves
    // the inside of the box untouched.
    dc->SetROP2(R2_XORPEN);
    CSelected<CPen> pen(dc, CPen(PS_SOLID, 4, kOutline));
    CSelected<CBrush> brush(dc, StockBrush(NULL_BRUSH));
    dc->Rectangle(m_box);
}

BOOL CFsmGraphicObjectAlways::HitTest(CPoint point, BOOL) {
    // The left and top edges belong to the box, the right and bottom edges do not.
    return m_box.PtInRect(point) ? TRUE : FALSE;
}

// ---- transitions

void CFsmGraphicObjectTrans::Draw(CDC* dc, int) {
    DrawParts(dc, true, true, true);
}

// The three flags let a partial repaint leave out what lies outside the painted area; Draw passes
// true for all of them. The line pen is held only in its own block, so it does not reach the arrow
// head or the label.
void CFsmGraphicObjectTrans::DrawParts(CDC* dc, bool line, bool head, bool label) {
    if (IsStraight(*this)) {
        if (line) {
            CSelected<CPen> pen(dc, CPen(PS_SOLID, 2, kOutline));
            dc->MoveTo(m_start);
            dc->LineTo(m_end);
        }
        if (head)
            DrawArrowHead(dc, *this, CBrush(kArrowFill));
        // The angle is in whole degrees and the font wants tenths, so 315 becomes 3150. The bottom
        // alignment sets the text on the line instead of across it.
        if (label)
            DrawLabel(dc, *this, LabelAngle(m_start, m_end) * 10, TRANSPARENT, TA_CENTER | TA_BOTTOM);
    } else if (IsCurved(*this)) {
        if (line) {
            CSelected<CPen> pen(dc, CPen(PS_SOLID, 2, RGB(50, 50, 50)));
            const CPoint curve[] = {m_start, m_middle, m_middle, m_end};
            // If the context cannot draw the curve, two straight pieces through the middle point
            // stand in for it.
            if (!dc->PolyBezier(curve, 4)) {
                const CPoint points[] = {m_start, m_middle, m_end};
                dc->Polyline(points, 3);
            }
        }
        if (head)
            DrawArrowHead(dc, *this, CBrush(kArrowFill));
        // The curve passes close to its middle point, so the label is drawn level and on an opaque
        // ground to stay readable over it.
        if (label)
            DrawLabel(dc, *this, 0, OPAQUE, TA_CENTER | TA_BASELINE);
    }
}

void CFsmGraphicObjectTrans::DrawHighlighted(CDC* dc) {
    if (!IsStraight(*this) && !IsCurved(*this))
        return;
    // This pen stays selected to the end of the method, so the arrow head gets the same red
    // outline as the line.
    CSelected<CPen> pen(dc, GeometricPen(PS_SOLID, 2, IsStraight(*this) ? RGB(190, 0, 0) : RGB(190, 50, 0)));
    if (IsStraight(*this)) {
        dc->MoveTo(m_start);
        dc->LineTo(m_end);
    } else {
        DrawCurve(dc, *this);
    }
    DrawArrowHead(dc, *this, CBrush(kHighlightFill));
}

// Does not set the drawing mode itself: the exclusive-or mode must already be on, as it is when a
// state node's DrawDragFrame calls this. A straight transition also shows an open, unfilled head;
// a curved one shows its curve alone.
void CFsmGraphicObjectTrans::DrawDragFrame(CDC* dc) {
    if (!IsStraight(*this) && !IsCurved(*this))
        return;
    CSelected<CPen> pen(dc, CPen(PS_SOLID, 2, RGB(80, 80, 80)));
    if (IsStraight(*this)) {
        dc->MoveTo(m_start);
        dc->LineTo(m_end);
        const CPoint head[] = {m_arrow1, m_end, m_arrow2};
        dc->Polyline(head, 3);
    } else {
        DrawCurve(dc, *this);
    }
}

BOOL CFsmGraphicObjectTrans::HitTest(CPoint point, BOOL) {
    if (IsStraight(*this))
        return IsNearChord(point, m_start, m_end);
    if (!IsCurved(*this))
        return FALSE;
    // A lens of two curves through points 20 units on either side of the middle point.
    const CPoint mid = MidPoint(m_start, m_end);
    // The differences are taken in 64 bits, because two extreme 32-bit coordinates could overflow
    // when subtracted.
    const std::int64_t dx = std::int64_t(m_middle.x) - mid.x;
    const std::int64_t dy = std::int64_t(mid.y) - m_middle.y;
    CPoint offset(20, 0);
    if (dx != 0 && dy == 0) {
        offset = CPoint(0, 20);
    } else if (dx != 0) {
        const double t = std::atan(std::fabs(double(dy) / double(dx)));
        const LONG ox = Trunc(std::sqrt(400 / (t * t + 1)));
        offset = CPoint(ox, Trunc(ox * t));
    }
    const CPoint a = Shifted(m_middle, -offset.x, -offset.y);
    const CPoint b = Shifted(m_middle, offset.x, offset.y);
    // Both curves lie inside the hull of their control points: a point beyond them misses.
    const auto [minX, maxX] = std::minmax({m_start.x, m_end.x, a.x, b.x});
    const auto [minY, maxY] = std::minmax({m_start.y, m_end.y, a.y, b.y});
    if (point.x < minX || point.x > maxX || point.y < minY || point.y > maxY)
        return FALSE;
    // The outline runs from start to end through a and back through b, which makes one closed
    // polygon for the region test. If no region can be made of it, the point counts as a miss.
    std::vector<CPoint> outline{m_start};
    FlattenBezier(m_start, a, a, m_end, outline);
    FlattenBezier(m_end, b, b, m_start, outline);
    CRgn region;
    if (!region.CreatePolygonRgn(outline.data(), int(outline.size()), ALTERNATE))
        return FALSE;
    return region.PtInRegion(point);
}

void CFsmGraphicObjectTrans::DrawRubberBand(CDC* dc) {
    // The shape follows the position of the middle point: close to the line between the two
    // centres means straight, farther away means curved.
    const bool curved = !IsNearChord(m_middle, m_sourceCentre, m_targetCentre);
    const CPen band = curved ? GeometricPen(PS_SOLID, 3, kOutline) : CPen(PS_SOLID, 3, RGB(80, 100, 90));
    CSelected<CPen> pen(dc, band);
    if (curved) {
        DrawCurve(dc, *this);
        // A circle four units across marks the point that bends the curve.
        dc->Ellipse(Around(m_middle, -2, -2, 2, 2));
    } else {
        dc->MoveTo(m_start);
        dc->LineTo(m_end);
    }
    DrawArrowHead(dc, *this, CBrush(kArrowFill));
    // Drawing the band also stores the shape, so what was shown last decides how the transition is
    // drawn and hit later. A self loop stays curved in any case, as its flag is tested first.
    m_shape = curved ? SHAPE_CURVED : SHAPE_STRAIGHT;
}

// ---- state nodes

namespace {

// The texts of a node: its name and number (when it has a state id) and the markers of the
// actions it has.
void DrawNodeTexts(CDC* dc, const CFsmGraphicObjectState& node) {
    const CPoint c = node.m_position;
    dc->SetBkMode(TRANSPARENT);
    const UINT previous = dc->SetTextAlign(TA_CENTER | TA_TOP);
    // An id of -1 means the node stands for no state, so neither name nor number is drawn.
    // Otherwise the number is set 45 units above the centre and the name 20 above it.
    if (node.m_stateId != -1) {
        const CPoint name = Shifted(c, 0, -20);
        const CPoint number = Shifted(c, 0, -45);
        dc->TextOut(name.x, name.y, node.m_name);
        dc->TextOut(number.x, number.y, std::to_string(node.m_stateId));
    }
    // The alignment goes back before the markers are drawn, so they use the caller's own. Meets
    // allows for this with a wide margin around them.
    dc->SetTextAlign(previous);
    const struct {
        const std::string& text;
        const char* marker;
        int dx, dy;
    } markers[] = {
        {node.m_entryText, "E:", -35, 8}, {node.m_inputText, "I:", -2, 23}, {node.m_exitText, "X:", 25, 8}};
    for (const auto& m : markers)
        if (!m.text.empty()) {
            const CPoint at = Shifted(c, m.dx, m.dy);
            dc->TextOut(at.x, at.y, m.marker);
        }
}

void DrawEightyPercentLine(CDC* dc, const CFsmGraphicObjectState& node) {
    // Multiplied before dividing, since 8 / 10 alone is 0 in integers. A radius of 40 gives 32, a
    // line of 64 units across a circle 80 wide.
    const std::int64_t half = std::int64_t(node.m_radius) * 8 / 10;
    dc->MoveTo(Shifted(node.m_position, -half, 0));
    dc->LineTo(Shifted(node.m_position, half, 0));
}

void DrawCircle(CDC* dc, const CFsmGraphicObjectState& node, std::int64_t shift) {
    // A positive shift moves the circle right and down, as the shadow needs: radius 40 and shift 3
    // reach from -37 to 43 around the centre.
    const std::int64_t r = node.m_radius;
    dc->Ellipse(Around(node.m_position, shift - r, shift - r, shift + r, shift + r));
}

} // namespace

void CFsmGraphicObjectState::Draw(CDC* dc, int greyed) {
    // Transitions come first so that the node covers any part of a line that runs into it. The
    // grey state applies to the node only.
    for (const auto& trans : m_outgoing)
        trans->Draw(dc, 0);
    DrawNode(dc, greyed);
}

void CFsmGraphicObjectState::DrawIn(CDC* dc, int greyed, CDiagramPaintArea& area) {
    // Keeps the order of Draw, lines below the node, but tests each part separately. A long line
    // that crosses the area is drawn without its head or label when those lie elsewhere.
    for (const auto& trans : m_outgoing) {
        const bool line = area.MeetsLine(*trans);
        const bool head = area.MeetsHead(*trans);
        const bool label = area.MeetsLabel(*trans);
        if (line || head || label)
            trans->DrawParts(dc, line, head, label);
    }
    if (area.Meets(*this))
        DrawNode(dc, greyed);
}

void CFsmGraphicObjectState::DrawNode(CDC* dc, int greyed) {
    {
        CSelected<CBrush> shadow(dc, CBrush(kShadow));
        DrawCircle(dc, *this, 3);
    }
    {
        // Only the value 1 greys the node; any other value gives the chosen field colour. The
        // shadow must already be there, as this circle covers all but its edge.
        CSelected<CBrush> fill(dc, CBrush(greyed == 1 ? RGB(210, 210, 210) : GetDiagramColors().field));
        DrawCircle(dc, *this, 0);
    }
    DrawEightyPercentLine(dc, *this);
    DrawNodeTexts(dc, *this);
}

void CFsmGraphicObjectState::DrawHighlighted(CDC* dc) {
    if (m_selectedTrans != nullptr)
        m_selectedTrans->DrawHighlighted(dc);
    {
        // The dotted pen outlines both the shadow and the circle. The block ends before the next
        // pen is selected, so the line across the node is solid again.
        CSelected<CPen> pen(dc, GeometricPen(PS_DOT, 1, RGB(150, 0, 0)));
        {
            CSelected<CBrush> shadow(dc, CBrush(kShadow));
            DrawCircle(dc, *this, 3);
        }
        CSelected<CBrush> fill(dc, CBrush(GetDiagramColors().fieldSelected));
        DrawCircle(dc, *this, 0);
    }
    CSelected<CPen> pen(dc, CPen(PS_SOLID, 1, RGB(60, 60, 60)));
    DrawEightyPercentLine(dc, *this);
    dc->SetTextColor(kBlack);
    DrawNodeTexts(dc, *this);
}

void CFsmGraphicObjectState::DrawDragFrame(CDC* dc) {
    dc->SetROP2(R2_XORPEN);
    {
        CSelected<CPen> pen(dc, CPen(PS_SOLID, 4, kOutline));
        CSelected<CBrush> brush(dc, StockBrush(NULL_BRUSH));
        DrawCircle(dc, *this, 0);
    }
    // These are held through smart pointers, while the incoming ones are plain pointers to
    // transitions held elsewhere. A transition must therefore leave the incoming list before it is
    // destroyed.
    for (const auto& trans : m_outgoing)
        trans->DrawDragFrame(dc);
    // A self loop is in both lists; a second exclusive-or pass would erase it again.
    for (CFsmGraphicObjectTrans* trans : m_incoming)
        if (std::none_of(m_outgoing.begin(), m_outgoing.end(),
                         [trans](const auto& p) { return p.get() == trans; }))
            trans->DrawDragFrame(dc);
}

BOOL CFsmGraphicObjectState::HitTest(CPoint point, BOOL clearSelection) {
    CRect circle;
    GetCircleRect(&circle);
    CRgn region;
    // The circle lies inside its square.
    if (!circle.PtInRect(point) || !region.CreateEllipticRgnIndirect(&circle) || !region.PtInRegion(point))
        return FALSE;
    // Only a hit clears the selected transition; a miss leaves it alone, and so does a caller that
    // passes FALSE.
    if (clearSelection)
        m_selectedTrans = nullptr;
    return TRUE;
}

std::string CFsmGraphicObjectState::GetTipText(CPoint point) const {
    const CPoint c = m_position;
    // The four areas touch without overlapping, because right and bottom edges are excluded: a
    // point 15 units left of the centre and 20 below belongs to the input area, not the entry
    // area.
    const struct {
        const std::string& text;
        CRect area;
    } areas[] = {{m_entryText, Around(c, -45, 0, -15, 40)},
                 {m_inputText, Around(c, -15, 15, 15, 50)},
                 {m_exitText, Around(c, 15, 0, 45, 40)},
                 {m_name, Around(c, -45, -35, 45, 0)}};
    // An empty action text is passed over, so a transition beneath can still answer. The name area
    // answers even when the name is empty, hence the comparison of addresses, and no transition is
    // tried there.
    for (const auto& a : areas)
        if ((!a.text.empty() || &a.text == &m_name) && a.area.PtInRect(point))
            return a.text;
    // The first outgoing transition that is hit gives its whole label, not the shortened text of
    // the drawing.
    for (const auto& trans : m_outgoing)
        if (trans->HitTest(point, FALSE))
            return trans->m_label;
    return {};
}

// ---- the painted area

namespace {

using Box = CDiagramPaintArea::Box;

// Sorts the edges, because a conversion to logical units can swap them when an axis is mirrored.
Box BoxOf(const CRect& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

void Extend(Box& box, CPoint p) {
    box.left = std::min<std::int64_t>(box.left, p.x);
    box.top = std::min<std::int64_t>(box.top, p.y);
    box.right = std::max<std::int64_t>(box.right, p.x);
    box.bottom = std::max<std::int64_t>(box.bottom, p.y);
}

Box Inflated(Box box, std::int64_t by) {
    return {box.left - by, box.top - by, box.right + by, box.bottom + by};
}

// The reach of a label of the width and height drawn at the point in any direction.
Box LabelBox(CPoint at, std::int64_t width, std::int64_t height) {
    // The label may be turned to any angle about its anchor, so the reach is the same on all four
    // sides. A width of 100 and a height of 16 give 50 + 1 + 16 = 67.
    const std::int64_t reach = width / 2 + 1 + height;
    return {at.x - reach, at.y - reach, at.x + reach, at.y + reach};
}

// A text whose top-centre is at the point (a node's name and number).
Box CentredTextBox(CPoint at, std::int64_t width, std::int64_t height) {
    // The extra unit makes up for the halving of odd widths: 41 gives 21 on each side, 42 in all.
    return {at.x - width / 2 - 1, at.y, at.x + width / 2 + 1, at.y + height};
}

std::int64_t TextWidth(const CDC* dc, const std::string& text) {
    return dc->GetTextExtent(text).cx;
}

} // namespace

// Measures the context once, with its present scale and font, so the object suits one paint only.
// The caller must have the node font selected beforehand.
CDiagramPaintArea::CDiagramPaintArea(CDC* dc, const CRect* deviceArea) : m_dc(dc) {
    CRect clip;
    m_nothing = dc->GetClipBox(&clip) == NULLREGION;
    m_area = BoxOf(clip);
    if (deviceArea != nullptr && !m_nothing) {
        CRect logical = *deviceArea;
        // Tested in device units, before the conversion: with a mirrored axis a good rectangle
        // could look empty afterwards.
        m_nothing = logical.IsRectEmpty();
        dc->DPtoLP(&logical);
        // A pixel may be less than a unit: the rounded area grows by one on each side.
        const Box own = Inflated(BoxOf(logical), 1);
        m_area = {std::max(m_area.left, own.left), std::max(m_area.top, own.top),
                  std::min(m_area.right, own.right), std::min(m_area.bottom, own.bottom)};
        m_nothing = m_nothing || m_area.left > m_area.right || m_area.top > m_area.bottom;
    }
    // Three pixels are converted to logical units and three units added, to allow for pen widths
    // and rounding. At one unit per pixel the slack is 6; at four units per pixel it is 15.
    CSize pixels(3, 3);
    dc->DPtoLP(&pixels);
    m_slack = std::max<std::int64_t>(std::abs(pixels.cx), std::abs(pixels.cy)) + 3;
    TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);
    // The widest character may still be narrower than a wide fallback glyph.
    m_nodeChar = std::max<std::int64_t>(tm.tmMaxCharWidth, tm.tmHeight);
    m_nodeHeight = tm.tmHeight + tm.tmExternalLeading;
    // Selected only after the node font has been measured, because the metrics describe whichever
    // font is current.
    CSelected<CFont> label(dc, LabelFont(0));
    dc->GetTextMetrics(&tm);
    m_labelChar = std::max<std::int64_t>(tm.tmMaxCharWidth, tm.tmHeight);
    m_labelHeight = tm.tmHeight + tm.tmExternalLeading;
}

// Edges that just meet count as touching. Doubtful cases are drawn rather than left out, since an
// unneeded drawing costs little and a missed one leaves a gap.
bool CDiagramPaintArea::Touches(const Box& box) const {
    return !m_nothing && box.left - m_slack <= m_area.right && box.right + m_slack >= m_area.left &&
           box.top - m_slack <= m_area.bottom && box.bottom + m_slack >= m_area.top;
}

LONG CDiagramPaintArea::LabelWidth(const std::string& label) {
    // Widths are remembered by label text, so transitions with equal labels are measured once. The
    // key is the full label, though the width is that of the padded and shortened text.
    const auto known = m_labelWidths.find(label);
    if (known != m_labelWidths.end())
        return known->second;
    CSelected<CFont> font(m_dc, LabelFont(0));
    const LONG width = m_dc->GetTextExtent(LabelText(label)).cx;
    m_labelWidths.emplace(label, width);
    return width;
}

bool CDiagramPaintArea::MeetsLine(const CFsmGraphicObjectTrans& trans) {
    if (m_nothing || (!IsStraight(trans) && !IsCurved(trans)))
        return false;
    Box line{trans.m_start.x, trans.m_start.y, trans.m_start.x, trans.m_start.y};
    Extend(line, trans.m_end);
    if (IsCurved(trans))
        Extend(line, trans.m_middle); // the curve lies inside the hull of its control points
    return Touches(line);
}

bool CDiagramPaintArea::MeetsHead(const CFsmGraphicObjectTrans& trans) {
    if (m_nothing || (!IsStraight(trans) && !IsCurved(trans)))
        return false;
    // The box spans the tip and both corners, the three points that DrawArrowHead joins.
    Box head{trans.m_end.x, trans.m_end.y, trans.m_end.x, trans.m_end.y};
    Extend(head, trans.m_arrow1);
    Extend(head, trans.m_arrow2);
    return Touches(head);
}

bool CDiagramPaintArea::MeetsLabel(const CFsmGraphicObjectTrans& trans) {
    if (m_nothing || trans.m_label.empty() || (!IsStraight(trans) && !IsCurved(trans)))
        return false;
    // Blanks around the operators at most treble the label; a long one is cut.
    const std::int64_t most = std::int64_t(std::min(kLabelLimit, 3 * trans.m_label.size()));
    // The cheap upper bound rejects distant labels without measuring them. A label of 3 characters
    // is taken as 9 wide and one of 20 as 33, each as wide as the widest character; only those
    // that pass are measured.
    if (!Touches(LabelBox(trans.m_middle, most * m_labelChar, m_labelHeight)))
        return false;
    return Touches(LabelBox(trans.m_middle, LabelWidth(trans.m_label), m_labelHeight));
}

bool CDiagramPaintArea::Meets(const CFsmGraphicObjectState& node) {
    if (m_nothing)
        return false;
    CRect circle;
    node.GetCircleRect(&circle);
    Box body = BoxOf(circle);
    body.right += 3; // the shadow
    body.bottom += 3;
    // The circle with its shadow is the quickest test and settles most of the cases near the area;
    // texts are tried only when it misses, as they can reach beyond the circle.
    if (Touches(body))
        return true;
    const CPoint c = node.m_position;
    // The action markers, two characters each, in whatever alignment the context has.
    if (!node.m_entryText.empty() || !node.m_inputText.empty() || !node.m_exitText.empty())
        if (Touches(Inflated({std::int64_t(c.x) - 35, std::int64_t(c.y) + 8, std::int64_t(c.x) + 25,
                              std::int64_t(c.y) + 23},
                             2 * m_nodeChar + m_nodeHeight)))
            return true;
    if (node.m_stateId == -1)
        return false;
    const std::string number = std::to_string(node.m_stateId);
    // These offsets, and those of the markers above, must match DrawNodeTexts. If they differ, a
    // text can be left out of a partial repaint.
    const CPoint name = Shifted(c, 0, -20);
    const CPoint numberAt = Shifted(c, 0, -45);
    // Run twice: first with widths estimated from the number of characters, then, only if that
    // touches, with measured ones. Five characters at 20 units each are taken as 100 wide.
    const auto texts = [&](std::int64_t nameWidth, std::int64_t numberWidth) {
        return Touches(CentredTextBox(name, nameWidth, m_nodeHeight)) ||
               Touches(CentredTextBox(numberAt, numberWidth, m_nodeHeight));
    };
    if (!texts(std::int64_t(node.m_name.size()) * m_nodeChar, std::int64_t(number.size()) * m_nodeChar))
        return false;
    return texts(TextWidth(m_dc, node.m_name), TextWidth(m_dc, number));
}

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
constexpr std::size_t kLabelLimit = 33;
constexpr std::size_t kLabelKept = 30;

CDiagramColors s_colors;

// Selects a GDI object for the life of the guard and puts the previous one back.
template <class T> class CSelected {
public:
    CSelected(CDC* dc, const T& object) : m_dc(dc), m_previous(dc->SelectObject(object)) {}
    ~CSelected() { m_dc->SelectObject(m_previous); }
    CSelected(const CSelected&) = delete;
    CSelected& operator=(const CSelected&) = delete;

private:
    CDC* m_dc;
    T m_previous;
};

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
    const CPoint curve[] = {trans.m_start, trans.m_middle, trans.m_middle, trans.m_end};
    dc->PolyBezier(curve, 4);
}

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
    if (text.size() > kLabelLimit)
        text = text.substr(0, kLabelKept) + "...";
    return text;
}

CFont LabelFont(int escapement) {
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
    const double slope = run == 0 ? (rise > 0 ? INFINITY : rise < 0 ? -INFINITY : 0) : rise / run;
    int angle = Trunc(180 * std::atan(slope) / kPiShort);
    if (angle < 0)
        angle += 360;
    return angle;
}

void DrawLabel(CDC* dc, const CFsmGraphicObjectTrans& trans, int escapement, int bkMode, UINT align) {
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
    CRect box = m_box;
    dc->DrawText(m_text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CFsmGraphicObjectAlways::DrawHighlighted(CDC* dc) {
    CSelected<CBrush> brush(dc, CBrush(GetDiagramColors().fieldSelected));
    dc->Rectangle(m_box);
    dc->SetBkMode(TRANSPARENT);
    CRect box = m_box;
    dc->DrawText(m_text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CFsmGraphicObjectAlways::DrawDragFrame(CDC* dc) {
    dc->SetROP2(R2_XORPEN);
    CSelected<CPen> pen(dc, CPen(PS_SOLID, 4, kOutline));
    CSelected<CBrush> brush(dc, StockBrush(NULL_BRUSH));
    dc->Rectangle(m_box);
}

BOOL CFsmGraphicObjectAlways::HitTest(CPoint point, BOOL) {
    return m_box.PtInRect(point) ? TRUE : FALSE;
}

// ---- transitions

void CFsmGraphicObjectTrans::Draw(CDC* dc, int) {
    if (IsStraight(*this)) {
        {
            CSelected<CPen> pen(dc, CPen(PS_SOLID, 2, kOutline));
            dc->MoveTo(m_start);
            dc->LineTo(m_end);
        }
        DrawArrowHead(dc, *this, CBrush(kArrowFill));
        DrawLabel(dc, *this, LabelAngle(m_start, m_end) * 10, TRANSPARENT, TA_CENTER | TA_BOTTOM);
    } else if (IsCurved(*this)) {
        {
            CSelected<CPen> pen(dc, CPen(PS_SOLID, 2, RGB(50, 50, 50)));
            const CPoint curve[] = {m_start, m_middle, m_middle, m_end};
            if (!dc->PolyBezier(curve, 4)) {
                const CPoint line[] = {m_start, m_middle, m_end};
                dc->Polyline(line, 3);
            }
        }
        DrawArrowHead(dc, *this, CBrush(kArrowFill));
        DrawLabel(dc, *this, 0, OPAQUE, TA_CENTER | TA_BASELINE);
    }
}

void CFsmGraphicObjectTrans::DrawHighlighted(CDC* dc) {
    if (!IsStraight(*this) && !IsCurved(*this))
        return;
    CSelected<CPen> pen(dc, GeometricPen(PS_SOLID, 2, IsStraight(*this) ? RGB(190, 0, 0) : RGB(190, 50, 0)));
    if (IsStraight(*this)) {
        dc->MoveTo(m_start);
        dc->LineTo(m_end);
    } else {
        DrawCurve(dc, *this);
    }
    DrawArrowHead(dc, *this, CBrush(kHighlightFill));
}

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
    std::vector<CPoint> outline{m_start};
    FlattenBezier(m_start, a, a, m_end, outline);
    FlattenBezier(m_end, b, b, m_start, outline);
    CRgn region;
    if (!region.CreatePolygonRgn(outline.data(), int(outline.size()), ALTERNATE))
        return FALSE;
    return region.PtInRegion(point);
}

void CFsmGraphicObjectTrans::DrawRubberBand(CDC* dc) {
    const bool curved = !IsNearChord(m_middle, m_sourceCentre, m_targetCentre);
    const CPen band = curved ? GeometricPen(PS_SOLID, 3, kOutline) : CPen(PS_SOLID, 3, RGB(80, 100, 90));
    CSelected<CPen> pen(dc, band);
    if (curved) {
        DrawCurve(dc, *this);
        dc->Ellipse(Around(m_middle, -2, -2, 2, 2));
    } else {
        dc->MoveTo(m_start);
        dc->LineTo(m_end);
    }
    DrawArrowHead(dc, *this, CBrush(kArrowFill));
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
    if (node.m_stateId != -1) {
        const CPoint name = Shifted(c, 0, -20);
        const CPoint number = Shifted(c, 0, -45);
        dc->TextOut(name.x, name.y, node.m_name);
        dc->TextOut(number.x, number.y, std::to_string(node.m_stateId));
    }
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
    const std::int64_t half = std::int64_t(node.m_radius) * 8 / 10;
    dc->MoveTo(Shifted(node.m_position, -half, 0));
    dc->LineTo(Shifted(node.m_position, half, 0));
}

void DrawCircle(CDC* dc, const CFsmGraphicObjectState& node, std::int64_t shift) {
    const std::int64_t r = node.m_radius;
    dc->Ellipse(Around(node.m_position, shift - r, shift - r, shift + r, shift + r));
}

} // namespace

void CFsmGraphicObjectState::Draw(CDC* dc, int greyed) {
    for (const auto& trans : m_outgoing)
        trans->Draw(dc, 0);
    {
        CSelected<CBrush> shadow(dc, CBrush(kShadow));
        DrawCircle(dc, *this, 3);
    }
    {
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
    if (!region.CreateEllipticRgnIndirect(&circle) || !region.PtInRegion(point))
        return FALSE;
    if (clearSelection)
        m_selectedTrans = nullptr;
    return TRUE;
}

std::string CFsmGraphicObjectState::GetTipText(CPoint point) const {
    const CPoint c = m_position;
    const struct {
        const std::string& text;
        CRect area;
    } areas[] = {{m_entryText, Around(c, -45, 0, -15, 40)},
                 {m_inputText, Around(c, -15, 15, 15, 50)},
                 {m_exitText, Around(c, 15, 0, 45, 40)},
                 {m_name, Around(c, -45, -35, 45, 0)}};
    for (const auto& a : areas)
        if ((!a.text.empty() || &a.text == &m_name) && a.area.PtInRect(point))
            return a.text;
    for (const auto& trans : m_outgoing)
        if (trans->HitTest(point, FALSE))
            return trans->m_label;
    return {};
}

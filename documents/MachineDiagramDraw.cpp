// How the machine diagram's boxes, ports, connections and labels paint themselves, and their
// exclusive-or ghosts while they are dragged.

#include "documents/MachineDiagramDraw.h"

#include "documents/MachineDiagramItems.h"
#include "model/diagram/DiagramColors.h"
#include "platform/gdi/DC.h"

#include <algorithm>
#include <cstring>

namespace {

const COLORREF kRed = RGB(190, 0, 0);

// A point font in diagram units: tenths of a point to tenths of a millimetre.
void MakeDiagramFont(CFont& font, int tenthsOfPoint) {
    LOGFONT lf{};
    // Adding 360, half of 720, rounds to the nearest unit: 110 gives 28300 / 720 = 39 and 80 gives
    // 20680 / 720 = 28. The minus sign makes GDI take the value as character height, not cell
    // height.
    lf.lfHeight = -((tenthsOfPoint * 254 + 360) / 720);
    lf.lfWeight = 400;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfFaceName = "Arial";
    font.CreateFontIndirect(&lf);
}

// Equal keys count as a match too, so a different connection object with the same key still finds
// its port. The first match wins, and -1 means the list holds none.
int IndexOf(const std::vector<CVfsmConn*>& list, const CVfsmConn* pConn) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == pConn || (pConn != nullptr && list[i]->m_key == pConn->m_key))
            return static_cast<int>(i);
    return -1;
}

// GDI leaves out the right and bottom edges, so -12 to +13 centres 25 units on p.x. For p = (100,
// 200) the rectangle runs from (88, 175) to (113, 200), ending at the port point.
CRect OutputPortRect(CPoint p) { return {p.x - 12, p.y - 25, p.x + 13, p.y}; }
CRect InputPortRect(CPoint p) { return {p.x - 12, p.y + 2, p.x + 13, p.y + 27}; }

void DrawShape(CDC* pDC, const CRect& rect, BOOL rounded) {
    if (rounded)
        pDC->RoundRect(rect, CPoint(60, 60));
    else
        pDC->Rectangle(rect);
}

// The route, the arrow heads and the marker of the connection's kinds, in the selected pen and brush.
void DrawRoute(CDC* pDC, CVfsmConn& conn, CRect* extent) {
    // GetRoute must not deliver more than these six points.
    CPoint points[6];
    // Working on a copy gives GetRoute a rectangle even when the caller wants no extent; the
    // result goes back only if one was asked for.
    CRect reach = extent != nullptr ? *extent : CRect();
    const int count = conn.GetRoute(points, &reach);
    if (count >= 2)
        pDC->Polyline(points, count);
    const CPoint s = conn.m_start;
    const CPoint e = conn.m_end;
    // The tip lies on the end point and the base 29 units before it: an end at (100, 200) gives
    // base corners (90, 171) and (110, 171). A connection with machine references gets a second
    // head at its start, so both can appear together.
    if (conn.m_nCommands > 0) {
        const CPoint head[3] = {e, {e.x - 10, e.y - 29}, {e.x + 10, e.y - 29}};
        pDC->Polygon(head, 3);
    }
    if (conn.m_nMachineRefs > 0) {
        const CPoint head[3] = {s, {s.x - 10, s.y + 30}, {s.x + 10, s.y + 30}};
        pDC->Polygon(head, 3);
    }
    // The square ends 34 units before the end point, 5 short of the arrow head's base, so the two
    // marks never overlap.
    if (conn.m_nSharedObjects > 0)
        pDC->Rectangle(e.x - 10, e.y - 55, e.x + 11, e.y - 34);
    if (extent != nullptr)
        *extent = reach;
}

// Returns the corner of the rectangle on p's side of the centre; a tie goes to left or top. For a
// rectangle (0, 0, 100, 40) and p = (70, 10) that is (100, 0).
CPoint LeaderStart(const CRect& rect, CPoint p) {
    const CPoint centre = rect.CenterPoint();
    return {p.x <= centre.x ? rect.left : rect.right, p.y <= centre.y ? rect.top : rect.bottom};
}

} // namespace

void CVfsmDrawSet::Create() {
    const CDiagramColors& colors = GetDiagramColors();
    MakeDiagramFont(m_boxFont, 110);
    MakeDiagramFont(m_labelFont, 80);
    m_boxFill.CreateSolidBrush(colors.field);
    m_shadowFill.CreateSolidBrush(RGB(128, 128, 128));
    m_selectedBoxFill.CreateSolidBrush(colors.fieldSelected);
    // PS_INSIDEFRAME keeps a wide line within the bounding rectangle of boxes and ellipses, so the
    // thicker highlight does not make a box larger than its 3-unit normal border does.
    m_highlightPen.CreatePen(PS_INSIDEFRAME, 4, kRed);
    m_boxPen.CreatePen(PS_INSIDEFRAME, 3, RGB(0, 0, 0));
    m_ghostPen.CreatePen(PS_INSIDEFRAME, 4, RGB(80, 80, 80));
    m_portPen.CreatePen(PS_INSIDEFRAME, 4, RGB(0, 0, 0));
    m_connPen.CreatePen(PS_INSIDEFRAME, 4, RGB(0, 0, 0));
    m_highlightedConnPen.CreatePen(PS_INSIDEFRAME, 4, kRed);
    m_portFill.CreateSolidBrush(RGB(255, 255, 255));
    m_labelFill.CreateSolidBrush(colors.label);
    m_selectedLabelFill.CreateSolidBrush(colors.labelSelected);
    m_labelPen.CreatePen(PS_INSIDEFRAME, 1, RGB(0, 0, 0));
    m_highlightedLabelPen.CreatePen(PS_INSIDEFRAME, 2, kRed);
}

// ---- boxes

void CGraphVfsm::Draw(CDC* pDC, const CVfsmDrawSet* pSet, int) {
    // No font is selected here, so the caller must have put the box font into the device context.
    // The first objects replaced are kept and restored at the end, whatever is selected in
    // between.
    const CPen oldPen = pDC->SelectObject(pSet->m_boxPen);
    const CBrush oldBrush = pDC->SelectObject(pSet->m_shadowFill);
    // The shadow goes first, so that the box covers all of it but a strip 10 units wide at the
    // right and bottom.
    CRect shadow = m_rect;
    shadow.OffsetRect(10, 10);
    DrawShape(pDC, shadow, m_bRounded);
    pDC->SelectObject(m_bSelected ? pSet->m_selectedBoxFill : pSet->m_boxFill);
    pDC->SelectObject(m_bSelected ? pSet->m_highlightPen : pSet->m_boxPen);
    DrawShape(pDC, m_rect, m_bRounded);

    const UINT oldAlign = pDC->SetTextAlign(TA_CENTER | TA_TOP);
    const COLORREF oldColor = pDC->SetTextColor(pSet->m_textColor);
    const LONG x = m_rect.CenterPoint().x;
    pDC->TextOut(x, m_rect.top + 15, GetName());
    pDC->TextOut(x, m_rect.CenterPoint().y + 15, "(" + GetTypeName() + ")");
    pDC->SetTextColor(oldColor);
    pDC->SetTextAlign(oldAlign);

    // This paints the input ports as well, because DrawOutputPorts ends by calling DrawInputPorts.
    DrawOutputPorts(pDC, pSet);
    // Starting again from the box drops the reach of earlier routes and ghosts; the routes drawn
    // below then widen it.
    m_textRect = m_rect;
    const auto drawRoute = [&](CVfsmConn* pConn) {
        CRect extent = m_rect;
        pConn->Draw(pDC, pSet, &extent);
        if (!extent.IsRectEmpty())
            m_textRect.UnionRect(m_textRect, extent);
    };
    for (CVfsmConn* pConn : m_outgoing)
        drawRoute(pConn);
    // Other incoming connections are left to the box that has them as outgoing, so that they are
    // not drawn twice.
    for (CVfsmConn* pConn : m_incoming)
        if (pConn->m_bExternal)
            drawRoute(pConn);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

// The drawing mode is the caller's: under R2_XORPEN a second identical call removes the ghost. The
// null brush leaves the inside of the box untouched.
void CGraphVfsm::DrawGhost(CDC* pDC, const CVfsmDrawSet* pSet) {
    const CPen oldPen = pDC->SelectObject(pSet->m_ghostPen);
    const CGdiObject oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    CRect shadow = m_rect;
    shadow.OffsetRect(10, 10);
    // Only the two visible shadow edges are traced. A box (0, 0, 200, 100) gives the points (10,
    // 110), (210, 110) and (210, 10).
    const CPoint corner[3] = {{shadow.left, shadow.bottom}, {shadow.right, shadow.bottom}, {shadow.right, shadow.top}};
    pDC->Polyline(corner, 3);
    DrawShape(pDC, m_rect, m_bRounded);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
    DrawOutputPorts(pDC, pSet);
}

void CGraphVfsm::DrawOutputPorts(CDC* pDC, const CVfsmDrawSet* pSet) {
    const CPen oldPen = pDC->SelectObject(pSet->m_portPen);
    const CBrush oldBrush = pDC->SelectObject(pSet->m_portFill);
    for (std::size_t i = 0; i < m_outgoing.size(); ++i) {
        // The position in the list is also the port number, so reordering the connections moves
        // their ports. The pen is chosen anew for each port because the highlight belongs to the
        // connection.
        pDC->SelectObject(m_outgoing[i]->m_bHighlighted ? pSet->m_highlightPen : pSet->m_portPen);
        pDC->Ellipse(OutputPortRect(GetOutputPort(static_cast<int>(i))));
    }
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
    DrawInputPorts(pDC, pSet);
}

void CGraphVfsm::DrawInputPorts(CDC* pDC, const CVfsmDrawSet* pSet) {
    const CPen oldPen = pDC->SelectObject(pSet->m_portPen);
    const CBrush oldBrush = pDC->SelectObject(pSet->m_portFill);
    for (std::size_t i = 0; i < m_incoming.size(); ++i) {
        pDC->SelectObject(m_incoming[i]->m_bHighlighted ? pSet->m_highlightPen : pSet->m_portPen);
        pDC->Ellipse(InputPortRect(GetInputPort(static_cast<int>(i))));
    }
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

// The caller's highlight argument decides the pen, not the connection's own flag. A connection
// that is not in the list paints nothing.
void CGraphVfsm::DrawOutputPortOf(CDC* pDC, const CVfsmDrawSet* pSet, const CVfsmConn* pConn, BOOL highlight) {
    const int i = IndexOf(m_outgoing, pConn);
    if (i < 0)
        return;
    const CPen oldPen = pDC->SelectObject(highlight ? pSet->m_highlightPen : pSet->m_portPen);
    const CBrush oldBrush = pDC->SelectObject(pSet->m_portFill);
    pDC->Ellipse(OutputPortRect(GetOutputPort(i)));
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

void CGraphVfsm::DrawInputPortOf(CDC* pDC, const CVfsmDrawSet* pSet, const CVfsmConn* pConn, BOOL highlight) {
    const int i = IndexOf(m_incoming, pConn);
    if (i < 0)
        return;
    const CPen oldPen = pDC->SelectObject(highlight ? pSet->m_highlightPen : pSet->m_portPen);
    const CBrush oldBrush = pDC->SelectObject(pSet->m_portFill);
    pDC->Ellipse(InputPortRect(GetInputPort(i)));
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

// Outgoing routes are not redrawn here, only the ports at their far ends. An incoming route is
// painted before its source's ports, so that the ports lie on top of the line.
void CGraphVfsm::DrawConnections(CDC* pDC, const CVfsmDrawSet* pSet) {
    for (CVfsmConn* pConn : m_outgoing)
        if (pConn->m_pTarget != nullptr)
            pConn->m_pTarget->DrawInputPorts(pDC, pSet);
    for (CVfsmConn* pConn : m_incoming) {
        pConn->Draw(pDC, pSet, nullptr);
        if (!pConn->m_bExternal && pConn->m_pSource != nullptr)
            pConn->m_pSource->DrawOutputPorts(pDC, pSet);
    }
}

// Bits 2 and 4 pick outgoing commands and machine references; 1, 8 and 16 pick incoming internal
// commands, machine references and external commands. Flags 17 thus highlight every incoming
// connection with commands. Each call overwrites the old highlights, so 0 clears them, and a
// connection with only shared objects is never picked.
void CGraphVfsm::SelectConnections(int flags) {
    if (m_bIsLabel)
        return;
    for (CVfsmConn* c : m_outgoing)
        c->m_bHighlighted = ((flags & 2) && c->m_nCommands > 0) || ((flags & 4) && c->m_nMachineRefs > 0);
    for (CVfsmConn* c : m_incoming)
        c->m_bHighlighted = ((flags & 1) && !c->m_bExternal && c->m_nCommands > 0) ||
                            ((flags & 8) && c->m_nMachineRefs > 0) ||
                            ((flags & 16) && c->m_bExternal && c->m_nCommands > 0);
}

// There is one saved level: a second save overwrites the first, and after a clearing save it would
// store the cleared flags.
void CGraphVfsm::SaveSelection(BOOL clear) {
    m_bSavedSelected = m_bSelected;
    const auto save = [clear](CVfsmConn* c) {
        c->m_bSavedHighlight = c->m_bHighlighted;
        if (clear)
            c->m_bHighlighted = FALSE;
    };
    for (CVfsmConn* c : m_outgoing)
        save(c);
    // Internal incoming connections are skipped because their source box saves them; saving them
    // again here after a clear would lose their highlight.
    for (CVfsmConn* c : m_incoming)
        if (c->m_bExternal)
            save(c);
    if (clear)
        m_bSelected = FALSE;
}

// Must cover the same connections as SaveSelection, or some would get back a flag that was not
// saved with the rest.
void CGraphVfsm::RestoreSelection() {
    m_bSelected = m_bSavedSelected;
    for (CVfsmConn* c : m_outgoing)
        c->m_bHighlighted = c->m_bSavedHighlight;
    for (CVfsmConn* c : m_incoming)
        if (c->m_bExternal)
            c->m_bHighlighted = c->m_bSavedHighlight;
}

// ---- connections

void CVfsmConn::Draw(CDC* pDC, const CVfsmDrawSet* pSet, CRect* extent) {
    // Highlighting changes only the pen; arrow heads and the marker keep the grey shadow fill.
    const CPen oldPen = pDC->SelectObject(m_bHighlighted ? pSet->m_highlightedConnPen : pSet->m_connPen);
    const CBrush oldBrush = pDC->SelectObject(pSet->m_shadowFill);
    DrawRoute(pDC, *this, extent);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

// The normal and highlight pens are equally wide, so switching off simply paints over the red. The
// ports follow the route to stay on top, and an external connection has no source port to repaint.
void CVfsmConn::DrawHighlighted(CDC* pDC, const CVfsmDrawSet* pSet, BOOL on) {
    m_bHighlighted = on;
    Draw(pDC, pSet, nullptr);
    if (!m_bExternal && m_pSource != nullptr)
        m_pSource->DrawOutputPortOf(pDC, pSet, this, on);
    if (m_pTarget != nullptr)
        m_pTarget->DrawInputPortOf(pDC, pSet, this, on);
}

// Besides drawing, this widens the target's m_textRect by the ghost's reach; the target's next
// Draw resets it. The leader is redrawn too, because it ends at a point taken from the connection.
void CVfsmConn::DrawGhost(CDC* pDC, const CVfsmDrawSet* pSet) {
    const CPen oldPen = pDC->SelectObject(pSet->m_ghostPen);
    const CGdiObject oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    CRect extent = m_pTarget != nullptr ? m_pTarget->m_rect : CRect();
    DrawRoute(pDC, *this, &extent);
    if (m_pTarget != nullptr && !extent.IsRectEmpty())
        m_pTarget->m_textRect.UnionRect(m_pTarget->m_textRect, extent);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
    if (m_pLabel != nullptr && m_pLabel->m_bShown)
        m_pLabel->DrawLeader(pDC, pSet);
}

// ---- labels

void CVfsmLabel::Draw(CDC* pDC, const CVfsmDrawSet* pSet, int) {
    // IsDrawn has to rule out a label without a connection, since the leader below reads m_pConn.
    if (!IsDrawn())
        return;
    const CBrush oldBrush = pDC->SelectObject(m_bSelected ? pSet->m_selectedLabelFill : pSet->m_labelFill);
    const CPen oldPen = pDC->SelectObject(m_bSelected ? pSet->m_highlightedLabelPen : pSet->m_labelPen);
    pDC->Rectangle(m_rect);
    const CFont oldFont = pDC->SelectObject(pSet->m_labelFont);
    const UINT oldAlign = pDC->SetTextAlign(TA_LEFT | TA_TOP);
    const COLORREF oldColor = pDC->SetTextColor(pSet->m_textColor);
    CRect inner = m_rect;
    // Leaves a 15-unit margin, so a 200 by 80 label has 170 by 50 for its text. DT_NOCLIP lets
    // longer text run past that, and DT_NOPREFIX shows an ampersand as it is.
    inner.DeflateRect(15, 15);
    pDC->DrawText(m_strText, &inner, DT_NOPREFIX | DT_NOCLIP);
    pDC->SetTextColor(oldColor);
    pDC->SetTextAlign(oldAlign);
    pDC->SelectObject(oldFont);
    const CPoint p = m_pConn->GetDefaultLabelPos();
    pDC->MoveTo(LeaderStart(m_rect, p));
    pDC->LineTo(p);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

void CVfsmLabel::DrawLeader(CDC* pDC, const CVfsmDrawSet* pSet) {
    if (!IsDrawn())
        return;
    // The drawing mode tells a drag from a normal repaint: exclusive-or drawing takes the ghost
    // pen whatever the selection, so drawing and erasing match.
    const CPen oldPen = pDC->GetROP2() == R2_XORPEN ? pDC->SelectObject(pSet->m_ghostPen)
                                                     : pDC->SelectObject(m_bSelected ? pSet->m_highlightedLabelPen
                                                                                     : pSet->m_labelPen);
    const CPoint p = m_pConn->GetDefaultLabelPos();
    pDC->MoveTo(LeaderStart(m_rect, p));
    pDC->LineTo(p);
    pDC->SelectObject(oldPen);
}

// Tests the text and the shown flag itself, so that a label without a connection still gets its
// frame, only without a leader.
void CVfsmLabel::DrawGhost(CDC* pDC, const CVfsmDrawSet* pSet) {
    if (m_strText.empty() || !m_bShown)
        return;
    const CPen oldPen = pDC->SelectObject(pSet->m_ghostPen);
    const CGdiObject oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    pDC->Rectangle(m_rect);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
    if (m_pConn != nullptr)
        DrawLeader(pDC, pSet);
}

// A label saves just its own flag; the highlights of connections are saved by the boxes.
void CVfsmLabel::SaveSelection(BOOL clear) {
    m_bSavedSelected = m_bSelected;
    if (clear)
        m_bSelected = FALSE;
}

void CVfsmLabel::RestoreSelection() { m_bSelected = m_bSavedSelected; }

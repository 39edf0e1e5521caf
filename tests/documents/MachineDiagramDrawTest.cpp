// How the machine diagram's items paint themselves: boxes and their shadows, ports, the routes with
// the marks of their signal kinds, labels with their leaders, the colours of the settings, and the
// selection that pictures leave out.

#include "documents/MachineDiagramDraw.h"
#include "documents/MachineDiagramHost.h"
#include "documents/MachineDiagramItems.h"
#include "model/diagram/DiagramColors.h"
#include "platform/gdi/RecordingDC.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

COLORREF PenColor(const CPen& pen) {
    LOGPEN lp{};
    pen.GetLogPen(&lp);
    return lp.lopnColor;
}
// LOGPEN keeps the width in a POINT, of which GDI uses only x.
LONG PenWidth(const CPen& pen) {
    LOGPEN lp{};
    pen.GetLogPen(&lp);
    return lp.lopnWidth.x;
}
COLORREF BrushColor(const CBrush& brush) {
    LOGBRUSH lb{};
    brush.GetLogBrush(&lb);
    return lb.lbColor;
}

// Takes the place of a project element. A box holds its address cast to CGenericElement, and
// NameHost casts it back to read the name, so the object must outlive the box.
struct NamedElement {
    std::string name;
};

class NameHost : public IMachineDiagramHost {
public:
    // Every element gets the same reference, so the two boxes of a test have equal keys. That is
    // enough here because the tests reach their connection by pointer.
    CObjRef GetElementRef(const CGenericElement*) const override { return CObjRef(1000, 0); }
    std::string GetElementName(const CGenericElement* p) const override {
        return reinterpret_cast<const NamedElement*>(p)->name;
    }
    std::string GetTypeName(const CGenericDict*) const override { return "Pump"; }
    DWORD GetSortedRef(CObjRef ref) const override { return ref.GetValue(); }
    std::vector<std::string> GetConnectionObjectNames(const CVfsmConn&) const override { return names; }
    // GetConnectionObjectNames hands out this list for any connection, and the label test expects
    // it joined as "start\nstop".
    std::vector<std::string> names{"start", "stop"};
};

class MachineDiagramDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Four colours that differ from each other, so a wrong choice shows: in order they are
        // expected as the fill of a box, of a selected box, of a label and of a selected label.
        SetDiagramColors({RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9), RGB(10, 11, 12)});
        m_set.Create();
    }
    // The colours live outside the fixture, so they are reset here or they would carry over into
    // later tests.
    void TearDown() override { SetDiagramColors({}); }
    std::unique_ptr<CGraphVfsm> Box(NamedElement& e, CRect rect, BOOL rounded = FALSE) {
        auto box = std::make_unique<CGraphVfsm>();
        box->m_pElement = reinterpret_cast<CGenericElement*>(&e);
        box->m_rect = rect;
        box->m_bRounded = rounded;
        box->m_pTypeDict = reinterpret_cast<const CGenericDict*>(&e); // the host names every type
        return box;
    }
    // Makes a connection with each kind in the mask. The fixture owns it through m_conns, while
    // the boxes hold plain pointers, so it has to stay in m_conns for as long as a box draws it.
    CVfsmConn* Connect(CGraphVfsm& source, CGraphVfsm& target, int kinds) {
        m_conns.push_back(std::make_unique<CVfsmConn>());
        CVfsmConn* conn = m_conns.back().get();
        conn->m_pSource = &source;
        conn->m_pTarget = &target;
        for (int kind : {SIGNAL_COMMANDS, SIGNAL_MACHINE_REFS, SIGNAL_SHARED_OBJECTS})
            if (kinds & kind)
                conn->AddSignalKind(kind);
        source.ConnectTo(&target, conn);
        return conn;
    }
    static std::vector<const CDrawRecord*> Of(const CRecordingDC& dc, const char* op) { return dc.Find(op); }

    NameHost m_host;
    // Holds the address of m_host and is therefore declared after it: members are destroyed in
    // reverse order, so the scope ends while the host still exists.
    CMachineDiagramHostScope m_scope{&m_host};
    CVfsmDrawSet m_set;
    NamedElement m_a{"Alpha"};
    NamedElement m_b{"Beta"};
    std::vector<std::unique_ptr<CVfsmConn>> m_conns;
};

TEST_F(MachineDiagramDrawTest, BoxShadowShapeTextsAndColours) {
    struct Case {
        BOOL rounded;
        BOOL selected;
        // Name of the recorded GDI call to look up. Shadow and box use the same shape, so a
        // rounded box must give two RoundRect records.
        const char* shape;
        COLORREF fill;
        COLORREF outline;
        int outlineWidth;
    } cases[] = {
        {FALSE, FALSE, "Rectangle", RGB(1, 2, 3), RGB(0, 0, 0), 3},
        {TRUE, FALSE, "RoundRect", RGB(1, 2, 3), RGB(0, 0, 0), 3},
        {FALSE, TRUE, "Rectangle", RGB(4, 5, 6), RGB(190, 0, 0), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape + std::string(c.selected ? " selected" : ""));
        auto box = Box(m_a, {100, 100, 700, 300}, c.rounded);
        box->m_bSelected = c.selected;
        CRecordingDC dc;
        box->Draw(&dc, &m_set);
        const auto shapes = Of(dc, c.shape);
        // Fatal on a wrong count, because the lines below index both records.
        ASSERT_EQ(shapes.size(), 2u);
        // The shadow is the box moved by 10 in both directions. It has to come first, since the
        // box painted afterwards covers all of it but the right and bottom strips.
        EXPECT_EQ(shapes[0]->rect, CRect(110, 110, 710, 310)); // the shadow first
        EXPECT_EQ(BrushColor(shapes[0]->brush), RGB(128, 128, 128));
        EXPECT_EQ(shapes[1]->rect, CRect(100, 100, 700, 300));
        EXPECT_EQ(BrushColor(shapes[1]->brush), c.fill);
        EXPECT_EQ(PenColor(shapes[1]->pen), c.outline);
        EXPECT_EQ(PenWidth(shapes[1]->pen), c.outlineWidth);
        const auto texts = Of(dc, "TextOut");
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0]->text, "Alpha");
        // The x is the middle of the box, (100 + 700) / 2 = 400; the name starts 15 below the top
        // edge and the type name 100 further down.
        EXPECT_EQ(texts[0]->points.at(0), CPoint(400, 115));
        EXPECT_EQ(texts[1]->text, "(Pump)");
        EXPECT_EQ(texts[1]->points.at(0), CPoint(400, 215));
        // A box without connections has no ports.
        EXPECT_TRUE(Of(dc, "Ellipse").empty());
        EXPECT_EQ(box->m_textRect, box->m_rect);
    }
}

TEST_F(MachineDiagramDrawTest, RoutesCarryTheMarksOfTheirKindsAndPortsSitOnTheEdges) {
    struct Case {
        int kinds;
        bool headAtEnd, headAtStart, square;
    } cases[] = {
        {SIGNAL_COMMANDS, true, false, false},
        {SIGNAL_MACHINE_REFS, false, true, false},
        {SIGNAL_COMMANDS | SIGNAL_SHARED_OBJECTS, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kinds);
        // The boxes of the previous case were locals of the loop body and are gone by now, so no
        // box still points at the connections released here.
        m_conns.clear();
        auto a = Box(m_a, {100, 100, 700, 300});
        auto b = Box(m_b, {100, 600, 700, 800});
        CVfsmConn* conn = Connect(*a, *b, c.kinds);
        CRecordingDC dc;
        a->Draw(&dc, &m_set);
        const CPoint s = conn->m_start, e = conn->m_end;
        const auto polygons = Of(dc, "Polygon");
        bool headAtEnd = false, headAtStart = false;
        // The marks are searched for among all polygons rather than by index, so the test doesn't
        // depend on how many are drawn or in which order.
        for (const CDrawRecord* p : polygons) {
            // An arrowhead starts with its tip on the end of the route. At the target its next
            // corner lies 10 left and 29 above; at the source it lies 10 left and 30 below.
            headAtEnd |= p->points.at(0) == e && p->points.at(1) == CPoint(e.x - 10, e.y - 29);
            headAtStart |= p->points.at(0) == s && p->points.at(1) == CPoint(s.x - 10, s.y + 30);
        }
        EXPECT_EQ(headAtEnd, c.headAtEnd);
        EXPECT_EQ(headAtStart, c.headAtStart);
        bool square = false;
        // The source box and its shadow are Rectangle records too, so the square is recognised by
        // its place: 21 by 21, centred on the route, with its lower edge 5 above the base of the
        // arrowhead.
        for (const CDrawRecord* r : Of(dc, "Rectangle"))
            square |= r->rect == CRect(e.x - 10, e.y - 55, e.x + 11, e.y - 34);
        EXPECT_EQ(square, c.square);
        ASSERT_EQ(Of(dc, "Polyline").size(), 1u);
        EXPECT_EQ(Of(dc, "Polyline")[0]->points.front(), s);
        EXPECT_EQ(Of(dc, "Polyline")[0]->points.back(), e);
        // The output port on the bottom edge of the source box.
        const auto ports = Of(dc, "Ellipse");
        ASSERT_EQ(ports.size(), 1u);
        // The circle is 25 across and ends at the start of the route. With the start at y 312 it
        // spans 287 to 312, astride the box's bottom edge at 300.
        EXPECT_EQ(ports[0]->rect, CRect(s.x - 12, s.y - 25, s.x + 13, s.y));
        CRecordingDC target;
        // Drawing the source gave just one circle, so the target's port needs this call of its
        // own. Here the circle begins 2 below the route's end, which puts it across the top edge.
        b->DrawInputPorts(&target, &m_set);
        ASSERT_EQ(Of(target, "Ellipse").size(), 1u);
        EXPECT_EQ(Of(target, "Ellipse")[0]->rect, CRect(e.x - 12, e.y + 2, e.x + 13, e.y + 27));
    }
}

TEST_F(MachineDiagramDrawTest, HighlightedConnectionsAndPicturesWithoutSelection) {
    auto a = Box(m_a, {100, 100, 700, 300});
    auto b = Box(m_b, {100, 600, 700, 800});
    CVfsmConn* conn = Connect(*a, *b, SIGNAL_COMMANDS);
    a->m_bSelected = TRUE;
    a->SelectConnections(2); // Cmd-Out
    EXPECT_TRUE(conn->m_bHighlighted);
    // The call also clears: the mask 8 doesn't cover a command connection, so the highlight set
    // from the other box goes away. It is set again below for the drawing.
    b->SelectConnections(8); // only machine references come in highlighted
    EXPECT_FALSE(conn->m_bHighlighted);
    a->SelectConnections(2);

    CRecordingDC dc;
    a->Draw(&dc, &m_set);
    EXPECT_EQ(PenColor(Of(dc, "Polyline")[0]->pen), RGB(190, 0, 0));

    // Box and connection would both be drawn in red at this point. With the selection saved away,
    // no record of the picture may use that pen, and RestoreSelection must bring both flags back.
    a->SaveSelection(TRUE);
    CRecordingDC picture;
    a->Draw(&picture, &m_set);
    for (const CDrawRecord& r : picture.Records())
        EXPECT_NE(PenColor(r.pen), RGB(190, 0, 0)) << r.line;
    a->RestoreSelection();
    EXPECT_TRUE(a->m_bSelected);
    EXPECT_TRUE(conn->m_bHighlighted);
}

TEST_F(MachineDiagramDrawTest, LabelsWithTheirLeadersAndEmptyLabelsNotDrawn) {
    auto a = Box(m_a, {100, 100, 700, 300});
    auto b = Box(m_b, {100, 600, 700, 800});
    CVfsmConn* conn = Connect(*a, *b, SIGNAL_COMMANDS);
    CVfsmLabel label;
    label.SetConn(conn);
    label.m_rect = CRect(900, 300, 1200, 450);
    {
        CRecordingDC dc;
        label.Draw(&dc, &m_set); // no text yet
        EXPECT_TRUE(dc.Records().empty() || Of(dc, "Rectangle").empty());
    }
    // UpdateText needs a device context to measure the text; what it records is not looked at.
    CRecordingDC measure;
    label.UpdateText(&measure);
    ASSERT_EQ(label.m_strText, "start\nstop");
    for (BOOL selected : {FALSE, TRUE}) {
        label.m_bSelected = selected;
        CRecordingDC dc;
        label.Draw(&dc, &m_set);
        const auto rects = Of(dc, "Rectangle");
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(BrushColor(rects[0]->brush), selected ? RGB(10, 11, 12) : RGB(7, 8, 9));
        EXPECT_EQ(PenWidth(rects[0]->pen), selected ? 2 : 1);
        const auto texts = Of(dc, "DrawText");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->text, "start\nstop");
        // The text is set in by 15 from the frame.
        EXPECT_EQ(texts[0]->rect.left, label.m_rect.left + 15);
        // The leader from the corner that faces the connection's label point.
        const auto lines = Of(dc, "LineTo");
        ASSERT_EQ(lines.size(), 1u);
        const CPoint p = conn->GetDefaultLabelPos();
        // UpdateText has resized the label, so the corner is taken from m_rect and not from the
        // 1200 and 450 given above. The connection lies to the left and below, hence the bottom
        // left corner.
        EXPECT_EQ(lines[0]->points.at(0), CPoint(label.m_rect.left, label.m_rect.bottom));
        EXPECT_EQ(lines[0]->points.at(1), p);
    }
    label.m_bShown = FALSE;
    CRecordingDC hidden;
    label.Draw(&hidden, &m_set);
    // Called directly as well, since a hidden label must leave out its leader even when Draw is
    // not what asks for it.
    label.DrawLeader(&hidden, &m_set);
    EXPECT_TRUE(Of(hidden, "Rectangle").empty());
    EXPECT_TRUE(Of(hidden, "LineTo").empty());
}

TEST_F(MachineDiagramDrawTest, GhostsDrawTwiceTheSameOutlineWithoutFill) {
    auto a = Box(m_a, {100, 100, 700, 300}, TRUE);
    CRecordingDC dc;
    // Under XOR a second pass over the same outline restores the pixels, which is how a ghost is
    // erased while dragging.
    dc.SetROP2(R2_XORPEN);
    a->DrawGhost(&dc, &m_set);
    const auto corner = Of(dc, "Polyline");
    ASSERT_EQ(corner.size(), 1u);
    // The shadow is reduced to an open line along its bottom and right sides, the box moved by 10:
    // from (110, 310) over (710, 310) to (710, 110).
    EXPECT_EQ(corner[0]->points, (std::vector<CPoint>{{110, 310}, {710, 310}, {710, 110}}));
    ASSERT_EQ(Of(dc, "RoundRect").size(), 1u);
    // A filled shape would invert everything under the box, so the brush has to be the null brush.
    EXPECT_EQ(DescribeBrush(Of(dc, "RoundRect")[0]->brush), "NULL_BRUSH");
    EXPECT_EQ(PenColor(Of(dc, "RoundRect")[0]->pen), RGB(80, 80, 80));
    // DrawGhost has to keep the mode its caller set; a change to copy mode would leave the ghost
    // on the screen.
    EXPECT_EQ(Of(dc, "RoundRect")[0]->rop2, R2_XORPEN);
}

} // namespace

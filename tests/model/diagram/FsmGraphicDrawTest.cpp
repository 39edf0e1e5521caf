// Drawing, drag outlines, hit tests and tooltips of the state-transition diagram's objects, on the
// recording device context.

#include "model/diagram/DiagramColors.h"
#include "model/diagram/FsmGraphicObject.h"
#include "platform/gdi/RecordingDC.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Lines = std::vector<std::string>;

// A straight arrow between two centres, with its geometry.
std::unique_ptr<CFsmGraphicObjectTrans> Arrow(const char* label, CPoint from, CPoint to) {
    // The constructor leaves the ends on the two centres and the middle on the target, so the
    // steps below turn that into drawable geometry. CalcEndPoints pulls both ends back to circles
    // of radius 50, and the arrow head is worked out last because its tip is the end point.
    auto trans = std::make_unique<CFsmGraphicObjectTrans>(label, 2, from, to);
    trans->CalcEndPoints();
    trans->ResetMiddle();
    trans->CalcArrowHead();
    return trans;
}

// Starts from a straight arrow, then sets the shape and middle and works out ends and head again,
// since a curve leaves its circle toward the middle point. From (100, 100) with middle (200, 40)
// the direction is (100, -60), so the start lies about 42.9 right and 25.7 up and is drawn at
// 142,75 instead of 150,100.
std::unique_ptr<CFsmGraphicObjectTrans> Curved(const char* label, CPoint from, CPoint to, CPoint middle) {
    auto trans = Arrow(label, from, to);
    trans->m_shape = CFsmGraphicObjectTrans::SHAPE_CURVED;
    trans->m_middle = middle;
    trans->CalcEndPoints();
    trans->CalcArrowHead();
    return trans;
}

// A self loop of the node, in both of its lists.
CFsmGraphicObjectTrans* AddLoop(CFsmGraphicObjectState& node) {
    // The outgoing list takes ownership and the incoming list holds a plain pointer to the same
    // arrow. The raw pointer is taken before the move, which empties the unique_ptr, and is valid
    // as long as the node keeps the arrow.
    auto loop = std::make_unique<CFsmGraphicObjectTrans>("", 2, node.m_position, node.m_position);
    loop->m_selfLoop = TRUE;
    loop->CalcEndPoints();
    loop->CalcArrowHead();
    CFsmGraphicObjectTrans* raw = loop.get();
    node.AddOutgoingTrans(std::move(loop));
    node.AddIncomingTrans(raw);
    return raw;
}

TEST(DiagramDraw, NodeDrawsItsArrowsThenShadowCircleLineAndTexts) {
    CRecordingDC dc;
    CFsmGraphicObjectState node("Idle", 3, 1, CPoint(200, 150));
    node.m_entryText = "e";
    node.AddOutgoingTrans(Arrow("a&b", CPoint(200, 150), CPoint(400, 100)));
    node.Draw(&dc, 0);
    // The numbers follow from centre (200, 150) and radius 50. The arrow runs 200 across and 50
    // up, a length of about 206, so each end moves 48.5 across and 12.1 vertically: (248, 138) and
    // (352, 112). The label angle is atan(50 / 200), 14 degrees, given in tenths as 140. The
    // shadow is the circle moved by 3, and the dividing line stops 10 short of the circle on both
    // sides. With just an entry text set, "E:" is the one marker.
    EXPECT_EQ(dc.Lines(), (Lines{
                              // The arrow: line, head stroked with the pen on entry, label along it.
                              "SelectObject pen PS_SOLID 2 #404040",
                              "MoveTo 248,138",
                              "LineTo 352,112",
                              "SelectObject pen BLACK_PEN",
                              "SelectObject brush BS_SOLID #808080",
                              "BeginPath",
                              "MoveTo 337,110",
                              "LineTo 352,112",
                              "LineTo 339,120",
                              "CloseFigure",
                              "EndPath",
                              "StrokeAndFillPath",
                              "SelectObject brush WHITE_BRUSH",
                              "SelectObject font \"Arial\" 16 400 escapement 140",
                              "SetTextColor #000000",
                              "SetBkColor #ffffff",
                              "SetBkMode TRANSPARENT",
                              "SetTextAlign TA_CENTER|TA_BOTTOM",
                              "TextOut 300,125 \"a & b\"",
                              "SetTextAlign TA_LEFT|TA_TOP",
                              "SelectObject font SYSTEM_FONT",
                              // The node.
                              "SelectObject brush BS_SOLID #808080",
                              "Ellipse 153,103,253,203",
                              "SelectObject brush WHITE_BRUSH",
                              "SelectObject brush BS_SOLID #78c8aa",
                              "Ellipse 150,100,250,200",
                              "SelectObject brush WHITE_BRUSH",
                              "MoveTo 160,150",
                              "LineTo 240,150",
                              "SetBkMode TRANSPARENT",
                              "SetTextAlign TA_CENTER|TA_TOP",
                              "TextOut 200,130 \"Idle\"",
                              "TextOut 200,105 \"3\"",
                              "SetTextAlign TA_LEFT|TA_TOP",
                              "TextOut 165,158 \"E:\"",
                          }));
}

TEST(DiagramDraw, NodeFormsByStateIdGreyingAndColours) {
    const struct {
        // With -1 the node leaves out its name and number but still draws the circles and action
        // markers.
        int stateId;
        int greyed;
        bool highlighted;
        const char* fill;
        Lines texts;
    } cases[] = {
        {7, 0, false, "BS_SOLID #0a141e", {"TextOut 200,130 \"Idle\"", "TextOut 200,105 \"7\""}},
        {7, 1, false, "BS_SOLID #d2d2d2", {"TextOut 200,130 \"Idle\"", "TextOut 200,105 \"7\""}},
        {7, 0, true, "BS_SOLID #28323c", {"TextOut 200,130 \"Idle\"", "TextOut 200,105 \"7\""}},
        {-1, 0, false, "BS_SOLID #0a141e", {}}, // neither name nor number
        {-1, 0, true, "BS_SOLID #28323c", {}},
    };
    // The first colour fills a normal node (10, 20, 30 is #0a141e) and the second a highlighted
    // one (40, 50, 60 is #28323c). The greyed fill #d2d2d2 depends on neither.
    SetDiagramColors({RGB(10, 20, 30), RGB(40, 50, 60)});
    for (const auto& c : cases) {
        CRecordingDC dc;
        CFsmGraphicObjectState node("Idle", c.stateId, 1, CPoint(200, 150));
        node.m_entryText = node.m_inputText = node.m_exitText = "x";
        // DrawHighlighted takes no greyed argument, so the highlighted cases keep greyed at 0.
        c.highlighted ? node.DrawHighlighted(&dc) : node.Draw(&dc, c.greyed);
        // The markers come after name and number because the comparison below also checks the
        // order of drawing.
        Lines texts = c.texts;
        for (const char* marker :
             {"TextOut 165,158 \"E:\"", "TextOut 198,173 \"I:\"", "TextOut 225,158 \"X:\""})
            texts.push_back(marker);
        EXPECT_EQ(dc.Lines("TextOut"), texts) << c.stateId;
        const auto ellipses = dc.Find("Ellipse");
        // The first ellipse is the shadow, whose brush is the same in every form, and the second
        // is the node's own circle.
        ASSERT_EQ(ellipses.size(), 2u);
        EXPECT_EQ(DescribeBrush(ellipses[0]->brush), "BS_SOLID #808080");
        EXPECT_EQ(DescribeBrush(ellipses[1]->brush), c.fill) << c.stateId << " " << c.greyed;
        // Highlighting also changes the pens: the circle gets a dotted outline and the dividing
        // line, the first LineTo here as the node has no arrows, a thin grey one.
        if (c.highlighted) {
            EXPECT_EQ(DescribePen(ellipses[1]->pen), "PS_GEOMETRIC|PS_DOT 1 #960000");
            EXPECT_EQ(DescribePen(dc.Find("LineTo")[0]->pen), "PS_SOLID 1 #3c3c3c");
        }
    }
    // Diagram colours are shared by the whole program and outlast the test, so the empty set
    // replaces them before other tests draw.
    SetDiagramColors({});
}

TEST(DiagramDraw, HighlightedNodeDrawsItsSelectedArrowFirst) {
    CRecordingDC dc;
    CFsmGraphicObjectState node("Idle", 3, 1, CPoint(200, 150));
    node.AddOutgoingTrans(Arrow("", CPoint(200, 150), CPoint(400, 150)));
    node.AddOutgoingTrans(Curved("", CPoint(200, 150), CPoint(400, 150), CPoint(300, 80)));
    // The selection is a plain pointer to an arrow that the node owns in its outgoing list. Taking
    // the second arrow shows that the selection decides, not the position in the list.
    node.m_selectedTrans = node.GetOutgoing()[1].get();
    node.DrawHighlighted(&dc);
    const Lines lines = dc.Lines();
    ASSERT_GE(lines.size(), 11u);
    // Just the first eleven records matter here: the selected curve, then its head, before
    // anything of the node. The middle (300, 80) serves as both control points of the curve.
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 11),
              (Lines{"SelectObject pen PS_GEOMETRIC|PS_SOLID 2 #be3200",
                     "PolyBezier 240,122 300,80 300,80 360,122", "SelectObject brush BS_SOLID #960000",
                     "BeginPath", "MoveTo 351,109", "LineTo 360,122", "LineTo 345,118", "CloseFigure",
                     "EndPath", "StrokeAndFillPath", "SelectObject brush WHITE_BRUSH"}));
    // The pen is read from the record of the stroke itself, because the lines compared above name
    // the pen for the shaft and the brush for the head but don't show which pen strokes the head.
    EXPECT_EQ(dc.Find("StrokeAndFillPath")[0]->pen.GetColor(), RGB(190, 50, 0)) << "head stroked in red";
    // The two texts are the node's name and number. No marker is drawn because entry, input and
    // exit texts are empty.
    EXPECT_TRUE(dc.Find("TextOut").size() == 2u) << "the arrow's label is not redrawn";
}

// What each form of an arrow draws, and what it leaves out.
TEST(DiagramDraw, ArrowFormsByShape) {
    auto straight = Arrow("go", CPoint(100, 100), CPoint(300, 100));
    auto curved = Curved("go", CPoint(100, 100), CPoint(300, 100), CPoint(200, 40));
    CFsmGraphicObjectState node("S", 1, 1, CPoint(100, 100));
    CFsmGraphicObjectTrans* loop = AddLoop(node);
    loop->m_label = "go";
    auto polyline = Arrow("go", CPoint(100, 100), CPoint(300, 100));
    // The shape is changed after the geometry is worked out, so the arrow has valid ends and a
    // valid middle, and the empty result further down comes from the shape alone.
    polyline->m_shape = CFsmGraphicObjectTrans::SHAPE_POLYLINE;

    CRecordingDC dc;
    curved->Draw(&dc, 0);
    // Both control points are the middle (200, 40), so the curve is pulled toward that point
    // without reaching it.
    EXPECT_EQ(dc.Lines("PolyBezier"), Lines{"PolyBezier 142,75 200,40 200,40 258,75"});
    const auto label = dc.Find("TextOut");
    ASSERT_EQ(label.size(), 1u);
    // A curve's label is horizontal, centred on the middle point and has an opaque background. A
    // straight arrow's label is turned along the line and has a transparent one.
    EXPECT_EQ(label[0]->flags, UINT(TA_CENTER | TA_BASELINE));
    EXPECT_EQ(label[0]->bkMode, OPAQUE);
    EXPECT_EQ(label[0]->font.GetLog().lfEscapement, 0);
    EXPECT_EQ(label[0]->points[0], CPoint(200, 40));

    dc.Clear();
    loop->Draw(&dc, 0);
    // The centre is (100, 100). The ends lie 35.36 to either side and above it, with fractions
    // dropped: 64,64 and 135,64. The control point is 108 above the centre, at y -8.
    EXPECT_EQ(dc.Lines("PolyBezier"), Lines{"PolyBezier 64,64 101,-8 101,-8 135,64"});

    dc.Clear();
    straight->Draw(&dc, 0);
    // The first LineTo is the shaft, which ends 50 short of the target centre at x 300. Later
    // LineTo records belong to the path of the head.
    EXPECT_EQ(dc.Lines("LineTo").front(), "LineTo 250,100");
    EXPECT_TRUE(dc.Find("PolyBezier").empty());

    dc.Clear();
    straight->DrawHighlighted(&dc);
    // The pen of a highlighted straight arrow is #be0000, while the selected curve in the test
    // above has #be3200.
    EXPECT_EQ(dc.Lines().front(), "SelectObject pen PS_GEOMETRIC|PS_SOLID 2 #be0000");
    // The label is "go", so the missing text comes from the highlighting and not from an empty
    // label.
    EXPECT_EQ(dc.Find("TextOut").size(), 0u);

    dc.Clear();
    straight->DrawDragFrame(&dc);
    curved->DrawDragFrame(&dc);
    // A straight arrow's outline has an open head, with corners 15 back from the tip at x 250, and
    // the curve's outline has no head. Neither sets the raster operation: that is left to the
    // caller, as when a node draws the outlines of its arrows.
    EXPECT_EQ(dc.Lines(), (Lines{"SelectObject pen PS_SOLID 2 #505050", "MoveTo 150,100", "LineTo 250,100",
                                 "Polyline 235,94 250,100 235,105", "SelectObject pen BLACK_PEN",
                                 "SelectObject pen PS_SOLID 2 #505050",
                                 "PolyBezier 142,75 200,40 200,40 258,75", "SelectObject pen BLACK_PEN"}));

    // The stored polyline form is neither drawn nor hit.
    dc.Clear();
    polyline->Draw(&dc, 0);
    polyline->DrawHighlighted(&dc);
    polyline->DrawDragFrame(&dc);
    EXPECT_TRUE(dc.Records().empty());
    EXPECT_FALSE(polyline->HitTest(polyline->m_middle, FALSE));
}

// The length counts after "&" and "|" have been padded with spaces. Up to 33 characters are drawn
// whole; a longer text keeps its first 30 and gets three dots, which makes 33 again. The last
// label has 32 characters, but 34 once padded, and so it is cut.
TEST(DiagramDraw, LabelsArePaddedAndCutAfterThirtyThreeCharacters) {
    const struct {
        std::string label;
        std::string drawn;
    } cases[] = {
        {"a&b|c", "a & b | c"},
        {std::string(33, 'x'), std::string(33, 'x')},
        {std::string(34, 'x'), std::string(30, 'x') + "..."},
        {"abcdefghijklmnop&qrstuvwxyz01234", "abcdefghijklmnop & qrstuvwxyz0..."}, // 34 once padded
    };
    for (const auto& c : cases) {
        CRecordingDC dc;
        Arrow(c.label.c_str(), CPoint(0, 0), CPoint(300, 0))->Draw(&dc, 0);
        ASSERT_EQ(dc.Find("TextOut").size(), 1u);
        EXPECT_EQ(dc.Find("TextOut")[0]->text, c.drawn) << c.label;
    }
}

// Escapement is in tenths of a degree, counted counter-clockwise, while y grows downward. A slope
// of 50 over 200 is 14 degrees: 140 when the line rises to the right, and 3600 - 140 = 3460 when
// it falls to the right. Slanted lines give the same angle in both directions, so their text reads
// left to right; vertical ones differ, 900 up and 2700 down.
TEST(DiagramDraw, StraightLabelAngleIsNeverNegative) {
    const struct {
        CPoint start, end;
        LONG escapement;
    } cases[] = {
        {{100, 150}, {300, 100}, 140},  // up to the right
        {{300, 100}, {100, 150}, 140},  // down to the left: the same reading direction
        {{300, 150}, {100, 100}, 3460}, // up to the left
        {{100, 100}, {300, 150}, 3460}, // down to the right
        {{300, 100}, {100, 100}, 0},    // right to left
        {{100, 300}, {100, 100}, 900},  // straight up
        {{100, 100}, {100, 300}, 2700}, // straight down
        {{100, 100}, {100, 100}, 0},    // no length
    };
    for (const auto& c : cases) {
        // Built without Arrow, so the ends stay exactly on the given points. This also allows the
        // last case, where start and end coincide and the angle must come out as 0.
        CFsmGraphicObjectTrans trans("go", 2, c.start, c.end);
        CRecordingDC dc;
        trans.Draw(&dc, 0);
        ASSERT_EQ(dc.Find("TextOut").size(), 1u);
        EXPECT_EQ(dc.Find("TextOut")[0]->font.GetLog().lfEscapement, c.escapement)
            << c.start.x << "," << c.start.y << " -> " << c.end.x << "," << c.end.y;
    }
}

TEST(DiagramDraw, HitTests) {
    auto across = Arrow("", CPoint(50, 100), CPoint(350, 100)); // from (100, 100) to (300, 100)
    // At y 200 this line passes x 110, so the two points tested below lie 8 and 10 units beside
    // it, the same limits as for the horizontal arrow.
    auto steep = Arrow("", CPoint(100, 50), CPoint(120, 350));
    // Its ends are at y 75 and its control point at y 40, so halfway along it passes y 48.75 (an
    // eighth of 75 from either end plus three quarters of 40). The points at y 50 are therefore
    // close to it, those at 30 and 60 are not.
    auto curved = Curved("", CPoint(100, 100), CPoint(300, 100), CPoint(200, 40));
    // The radius is 50 and a point at exactly that distance is outside. (234, 184) has squared
    // distance 2 * 34 * 34 = 2312, below 2500; (236, 186) has 2 * 36 * 36 = 2592.
    CFsmGraphicObjectState node("S", 1, 1, CPoint(200, 150));
    CFsmGraphicObjectAlways box("Always", 0, CRect(20, 40, 110, 70));
    const struct {
        CFsmGraphicObject* object;
        CPoint point;
        bool hit;
    } cases[] = {
        {across.get(), {200, 108}, true}, // 8 units beside
        {across.get(), {200, 92}, true},
        {across.get(), {200, 110}, false}, // 10 units beside
        {across.get(), {200, 90}, false},
        {steep.get(), {118, 200}, true},
        {steep.get(), {120, 200}, false},
        // The band between two copies of the curve moved 20 units to either side of its middle.
        {curved.get(), {185, 50}, true},
        {curved.get(), {215, 50}, true},
        {curved.get(), {200, 60}, false},  // under both copies
        {curved.get(), {200, 100}, false}, // on the chord
        {curved.get(), {200, 30}, false},
        {&node, {200, 199}, true},
        {&node, {200, 200}, false},
        {&node, {234, 184}, true},
        {&node, {236, 186}, false}, // inside the square, outside the circle
        {&box, {20, 40}, true},
        {&box, {109, 69}, true},
        {&box, {110, 50}, false}, // right and bottom edges are outside
        {&box, {50, 70}, false},
    };
    // FALSE keeps these calls from touching a selection, which is tested on its own below.
    for (const auto& c : cases)
        EXPECT_EQ(c.object->HitTest(c.point, FALSE), c.hit ? TRUE : FALSE) << c.point.x << "," << c.point.y;

    // Only a hit of the node with clearSelection forgets its selected arrow.
    node.AddOutgoingTrans(Arrow("", CPoint(200, 150), CPoint(400, 150)));
    // The first two calls, a miss with TRUE and a hit with FALSE, must both leave the selection in
    // place. The last one resets the pointer; the arrow itself stays in the outgoing list.
    node.m_selectedTrans = node.GetOutgoing()[0].get();
    EXPECT_FALSE(node.HitTest(CPoint(0, 0), TRUE));
    EXPECT_TRUE(node.HitTest(CPoint(200, 150), FALSE));
    EXPECT_NE(node.m_selectedTrans, nullptr);
    EXPECT_TRUE(node.HitTest(CPoint(200, 150), TRUE));
    EXPECT_EQ(node.m_selectedTrans, nullptr);
}

TEST(DiagramDraw, TipTexts) {
    CFsmGraphicObjectState node("Idle", 1, 1, CPoint(200, 150));
    node.m_entryText = "entry";
    node.m_inputText = "input";
    node.m_exitText = "exit";
    // An arrow through the name area.
    auto through = std::make_unique<CFsmGraphicObjectTrans>("go&on", 2, CPoint(150, 130), CPoint(400, 130));
    // CalcEndPoints is not called, so the line starts at x 150 inside the circle and passes
    // through (200, 130). There the node's name must win over the arrow's label, which shows at
    // (300, 130) outside the circle, unpadded.
    through->m_start = CPoint(150, 130);
    node.AddOutgoingTrans(std::move(through));
    CFsmGraphicObjectState bare("Bare", 2, 1, CPoint(200, 150));
    // The points mark the edges of three columns below the centre line: entry from x 155 to 184,
    // input from 185 to 214 and exit from 215 to 244. The input area begins lower than the other
    // two, so (185, 160) gives nothing while (200, 165) gives the input text.
    const struct {
        const CFsmGraphicObjectState* node;
        CPoint point;
        const char* tip;
    } cases[] = {
        {&node, {155, 150}, "entry"}, {&node, {184, 189}, "entry"}, {&node, {185, 160}, ""},
        {&node, {200, 165}, "input"}, {&node, {214, 199}, "input"}, {&node, {215, 150}, "exit"},
        {&node, {244, 189}, "exit"},  {&node, {245, 150}, ""},      {&node, {200, 130}, "Idle"},
        {&node, {155, 115}, "Idle"},  {&node, {300, 130}, "go&on"}, {&node, {200, 60}, ""},
        {&bare, {170, 160}, ""}, // no entry actions: no entry tip
        {&bare, {200, 149}, "Bare"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.node->GetTipText(c.point), c.tip)
            << c.node->m_name << " " << c.point.x << "," << c.point.y;
}

// Each primitive of an outline is drawn once with the exclusive-or pen, so a second pass removes it;
// a self loop, which is in both lists of its node, is drawn once.
TEST(DiagramDraw, DragOutlinesUseExclusiveOrOncePerShape) {
    // Owned by another node, which outlives this one.
    auto arriving = Curved("", CPoint(0, 150), CPoint(200, 150), CPoint(100, 100));
    // The incoming list holds plain pointers, so the arriving curve is declared before the node
    // and is destroyed after it.
    CFsmGraphicObjectState node("S", 1, 1, CPoint(200, 150));
    node.AddOutgoingTrans(Arrow("", CPoint(200, 150), CPoint(400, 150)));
    node.AddIncomingTrans(arriving.get());
    AddLoop(node);
    CFsmGraphicObjectAlways box("Always", 0, CRect(20, 40, 110, 70));

    CRecordingDC dc;
    node.DrawDragFrame(&dc);
    const Lines first = dc.Lines();
    EXPECT_EQ(dc.Lines("Ellipse"), Lines{"Ellipse 150,100,250,200"});
    // A loop drawn once for each list would be combined twice with the same pixels and vanish
    // within a single pass.
    EXPECT_EQ(dc.Find("PolyBezier").size(), 2u) << "the loop and the arriving curve";
    EXPECT_EQ(dc.Find("Polyline").size(), 1u) << "the head of the straight arrow";
    // Selecting a tool or setting the raster operation marks no pixels, so those two kinds of
    // record are left out of the check.
    for (const CDrawRecord& r : dc.Records())
        if (r.op != "SetROP2" && r.op != "SelectObject") {
            EXPECT_EQ(r.rop2, R2_XORPEN) << r.line;
        }
    // Without a brush the inside of the circle is left alone, so what lies under a dragged node
    // stays readable.
    EXPECT_TRUE(dc.Find("Ellipse")[0]->brush.IsNull());
    EXPECT_EQ(DescribePen(dc.Find("Ellipse")[0]->pen), "PS_SOLID 4 #404040");
    dc.Clear();
    node.DrawDragFrame(&dc);
    EXPECT_EQ(dc.Lines(), first) << "the second pass draws the same and so erases it";

    dc.Clear();
    // Goes back to the normal operation, so that the box has to set exclusive-or itself. The Clear
    // after it drops the record of this call.
    dc.SetROP2(R2_COPYPEN);
    dc.Clear();
    box.DrawDragFrame(&dc);
    EXPECT_EQ(dc.Lines(), (Lines{"SetROP2 R2_XORPEN", "SelectObject pen PS_SOLID 4 #404040",
                                 "SelectObject brush NULL_BRUSH", "Rectangle 20,40,110,70",
                                 "SelectObject brush WHITE_BRUSH", "SelectObject pen BLACK_PEN"}));
    EXPECT_EQ(dc.GetROP2(), R2_XORPEN) << "the raster operation stays set";
}

TEST(DiagramDraw, AlwaysBoxForms) {
    CFsmGraphicObjectAlways box("Always", 0, CRect(20, 40, 110, 70));
    CRecordingDC dc;
    // The box is drawn here with greyed set and still has the white fill.
    box.Draw(&dc, 1);
    EXPECT_EQ(dc.Lines(), (Lines{"SelectObject brush WHITE_BRUSH", "Rectangle 20,40,110,70",
                                 "DrawText 20,40,110,70 0x25 \"Always\"", "SelectObject brush WHITE_BRUSH"}));
    dc.Clear();
    // The highlight fill below is the second colour, #040506; the first is given a different value
    // so that a mix-up would show.
    SetDiagramColors({RGB(1, 2, 3), RGB(4, 5, 6)});
    box.DrawHighlighted(&dc);
    SetDiagramColors({});
    EXPECT_EQ(dc.Lines(),
              (Lines{"SelectObject brush BS_SOLID #040506", "Rectangle 20,40,110,70", "SetBkMode TRANSPARENT",
                     "DrawText 20,40,110,70 0x25 \"Always\"", "SelectObject brush WHITE_BRUSH"}));
}

TEST(DiagramDraw, RubberBandDecidesStraightOrCurved) {
    // The chord lies at y 100. A middle 5 units off it gives a straight band, one 60 units off a
    // curve with a small handle, 2 units to each side of the middle point.
    const struct {
        CPoint middle;
        int shape;
        Lines shapes;
        const char* pen;
    } cases[] = {
        {{200, 105}, CFsmGraphicObjectTrans::SHAPE_STRAIGHT, {"LineTo 250,100"}, "PS_SOLID 3 #50645a"},
        {{200, 40},
         CFsmGraphicObjectTrans::SHAPE_CURVED,
         {"PolyBezier 150,100 200,40 200,40 250,100", "Ellipse 198,38,202,42"},
         "PS_GEOMETRIC|PS_SOLID 3 #404040"},
    };
    for (const auto& c : cases) {
        auto trans = Arrow("", CPoint(100, 100), CPoint(300, 100));
        // Starts with the opposite shape, so that the result must come from DrawRubberBand. This
        // relies on the straight and curved constants being 0 and 1.
        trans->m_shape = 1 - c.shape;
        trans->m_middle = c.middle;
        CRecordingDC dc;
        trans->DrawRubberBand(&dc);
        EXPECT_EQ(trans->m_shape, c.shape);
        Lines shapes;
        // LineTo is used for the shaft and for the head. The pointer comparison keeps those
        // recorded before BeginPath, which are the shaft; it works because both pointers refer to
        // the same list of records.
        for (const CDrawRecord& r : dc.Records())
            if (r.op == "PolyBezier" || r.op == "Ellipse" ||
                (r.op == "LineTo" && dc.Find("BeginPath")[0] > &r))
                shapes.push_back(r.line);
        // The curved band still begins and ends at 150,100 and 250,100: the drawing changes the
        // shape but leaves the ends worked out for the straight arrow.
        EXPECT_EQ(shapes, c.shapes);
        ASSERT_EQ(dc.Find("StrokeAndFillPath").size(), 1u);
        EXPECT_EQ(DescribePen(dc.Find("StrokeAndFillPath")[0]->pen), c.pen) << "the head has the band's pen";
        EXPECT_EQ(DescribeBrush(dc.Find("StrokeAndFillPath")[0]->brush), "BS_SOLID #808080");
    }
}

TEST(DiagramDraw, EveryOperationRestoresPenBrushFontAndAlignment) {
    CFsmGraphicObjectState node("S", 1, 1, CPoint(200, 150));
    node.m_entryText = "e";
    node.AddOutgoingTrans(Arrow("go", CPoint(200, 150), CPoint(400, 150)));
    node.AddOutgoingTrans(Curved("go", CPoint(200, 150), CPoint(400, 150), CPoint(300, 50)));
    // Selecting the curve makes DrawHighlighted on the node take the extra path that draws the
    // selected arrow.
    node.m_selectedTrans = node.GetOutgoing()[1].get();
    AddLoop(node);
    CFsmGraphicObjectAlways box("Always", 0, CRect(20, 40, 110, 70));
    // Refers to an arrow owned by the node, which therefore has to outlive the operations below.
    CFsmGraphicObjectTrans& curved = *node.GetOutgoing()[1];
    const std::function<void(CDC*)> operations[] = {
        [&](CDC* dc) { node.Draw(dc, 0); },
        [&](CDC* dc) { node.Draw(dc, 1); },
        [&](CDC* dc) { node.DrawHighlighted(dc); },
        [&](CDC* dc) { node.DrawDragFrame(dc); },
        [&](CDC* dc) { box.Draw(dc, 0); },
        [&](CDC* dc) { box.DrawHighlighted(dc); },
        [&](CDC* dc) { box.DrawDragFrame(dc); },
        [&](CDC* dc) { curved.DrawRubberBand(dc); },
        [&](CDC* dc) { curved.DrawHighlighted(dc); },
    };
    // Names the failing operation in the output: 0 to 3 are the node's, 4 to 6 the box's, 7 and 8
    // the curve's.
    int index = 0;
    for (const auto& operation : operations) {
        CRecordingDC dc;
        CFont font;
        font.CreateFont(20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Saint Serif");
        // Font, pen, brush and alignment all differ from what a new device context has. An
        // operation that put back stock objects instead of the previous ones would fail here.
        dc.SelectObject(font);
        dc.SelectObject(CPen(PS_SOLID, 1, RGB(1, 1, 1)));
        dc.SelectObject(CBrush(RGB(2, 2, 2)));
        dc.SetTextAlign(TA_RIGHT | TA_BASELINE);
        operation(&dc);
        // Raster operation and background mode are not compared: drawing a drag outline leaves
        // exclusive-or set.
        EXPECT_EQ(dc.GetCurrentFont(), font) << index;
        EXPECT_EQ(dc.GetCurrentPen(), CPen(PS_SOLID, 1, RGB(1, 1, 1))) << index;
        EXPECT_EQ(dc.GetCurrentBrush(), CBrush(RGB(2, 2, 2))) << index;
        EXPECT_EQ(dc.GetTextAlign(), UINT(TA_RIGHT | TA_BASELINE)) << index;
        ++index;
    }
}

// Positions near the ends of the coordinate range (a damaged file) draw and hit-test without
// overflowing.
TEST(DiagramDraw, FarPositionsStayInRange) {
    // 47 below the largest 32-bit value, so adding the radius of 50 already passes the end of the
    // range. At -far, subtracting it passes the lower end.
    const LONG far = 2147483600;
    CFsmGraphicObjectState node("S", 1, 1, CPoint(far, -far));
    node.m_entryText = node.m_inputText = node.m_exitText = "x";
    // The centres are 4294967200 apart on both axes, which does not fit in a LONG, while the
    // middle between them is (0, 0).
    node.AddOutgoingTrans(Arrow("go", CPoint(far, -far), CPoint(-far, far)));
    CRecordingDC dc;
    node.Draw(&dc, 0);
    node.DrawHighlighted(&dc);
    node.DrawDragFrame(&dc);
    // The first ellipse is the shadow. Its right edge would be far + 50 + 3, and it is held at the
    // largest LONG instead of wrapping to a negative value.
    EXPECT_EQ(dc.Find("Ellipse")[0]->rect.right, 2147483647);
    // A paint of a small area: the line that crosses it and its label at the middle, not its far
    // head or node.
    CRecordingDC clipped;
    // The area contains (0, 0), the middle of the arrow, while the node and both arrow ends are
    // far outside.
    clipped.SetVisibleArea(CRect(0, 0, 100, 100));
    CDiagramPaintArea area(&clipped);
    node.DrawIn(&clipped, 0, area);
    EXPECT_EQ(clipped.Find("LineTo").size(), 1u);
    EXPECT_TRUE(clipped.Find("BeginPath").empty());
    ASSERT_EQ(clipped.Find("TextOut").size(), 1u);
    EXPECT_EQ(clipped.Find("TextOut")[0]->text, "go");
    EXPECT_TRUE(clipped.Find("Ellipse").empty());
    // 20 below the centre lies in the input area, and the y value is reached without leaving the
    // range.
    EXPECT_EQ(node.GetTipText(CPoint(far, -far + 20)), "x");
    // The horizontal distance is 4294967200. Cut to 32 bits it would shrink to 96, so it has to be
    // worked out in a wider type.
    EXPECT_FALSE(node.HitTest(CPoint(-far, -far), FALSE));
}

} // namespace

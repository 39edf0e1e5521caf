// The recording back end: readable lines and structured fields of drawing calls, paths and print
// jobs.

#include "platform/gdi/RecordingDC.h"

#include <gtest/gtest.h>

// Drives a recording context through shape, path and print-job calls, then compares its whole log,
// so a missing, extra or misplaced line fails the test. Each test makes its own context and so
// starts with an empty log. Beside the text lines, structured records keep the brush, rectangle
// and points of a call. A path is opened, drawn, ended and then used up by one consumer; a print
// job needs an open document before a page.
TEST(RecordingDC, LogsShapesWithTheStateTheyWereDrawnWith) {
    CRecordingDC dc;
    // A dummy cell and an empty cell of a table row, as the cells draw them.
    const CBrush face(GetSysColor(COLOR_BTNFACE));
    // The log expects #d4d0c8, so GetSysColor must yield RGB(212, 208, 200) here whatever the
    // desktop theme is.
    dc.SelectObject(face);
    dc.Rectangle(0, -1, 224, 32);
    // The selection stays in force, so the second rectangle and the closed shapes after it are
    // drawn without a fill.
    dc.SelectStockObject(NULL_BRUSH);
    dc.MoveTo(223, -1);
    dc.LineTo(223, 32);
    dc.Rectangle(CRect(223, -1, 471, 32));
    const CPoint head[] = {{50, 100}, {40, 71}, {60, 71}};
    dc.Polygon(head, 3);
    dc.RoundRect(CRect(0, 0, 100, 50), CPoint(60, 60));
    dc.Ellipse(-12, -25, 13, 0);
    // The arguments are left, top, width and height, but the log holds edges: 1 + 3 = 4 and 2 + 4
    // = 6.
    dc.FillSolidRect(1, 2, 3, 4, RGB(255, 255, 225));
    dc.DrawFocusRect(CRect(5, 5, 9, 9));

    EXPECT_EQ(dc.Lines(), (std::vector<std::string>{
                              "SelectObject brush BS_SOLID #d4d0c8",
                              "Rectangle 0,-1,224,32",
                              "SelectObject brush NULL_BRUSH",
                              "MoveTo 223,-1",
                              "LineTo 223,32",
                              "Rectangle 223,-1,471,32",
                              "Polygon 50,100 40,71 60,71",
                              "RoundRect 0,0,100,50 60,60",
                              "Ellipse -12,-25,13,0",
                              "FillSolidRect 1,2,4,6 #ffffe1",
                              "DrawFocusRect 5,5,9,9",
                          }));
    const auto rectangles = dc.Find("Rectangle");
    ASSERT_EQ(rectangles.size(), 2u);
    EXPECT_EQ(rectangles[0]->brush, face);
    EXPECT_TRUE(rectangles[1]->brush.IsNull()); // later frames are hollow
    EXPECT_EQ(rectangles[1]->rect, CRect(223, -1, 471, 32));
    // The line text names only the end point; the record also holds the start, which comes from
    // the MoveTo before it.
    EXPECT_EQ(dc.Find("LineTo")[0]->points, (std::vector<CPoint>{{223, -1}, {223, 32}}));
    EXPECT_EQ(dc.GetBkColor(), RGB(255, 255, 255)); // FillSolidRect leaves the background colour
}

TEST(RecordingDC, RefusesPointListsTooShortForTheShape) {
    CRecordingDC dc;
    const CPoint p[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
    EXPECT_FALSE(dc.Polygon(p, 1));
    EXPECT_FALSE(dc.Polyline(p, 1));
    EXPECT_FALSE(dc.Polyline(nullptr, 4));
    // A Bezier list needs one start point and three more per segment, so 4 or 7 points pass, while
    // 3 and 5 leave a segment incomplete.
    EXPECT_FALSE(dc.PolyBezier(p, 3));
    EXPECT_FALSE(dc.PolyBezier(p, 5));
    EXPECT_TRUE(dc.Records().empty());
    EXPECT_TRUE(dc.PolyBezier(p, 4));
    EXPECT_EQ(dc.Lines(), (std::vector<std::string>{"PolyBezier 0,0 1,1 2,2 3,3"}));
}

TEST(RecordingDC, PathsAreLoggedAndBecomeRegions) {
    CRecordingDC dc;
    // The mode comes first because GDI ignores extents in MM_TEXT. One logical unit then covers
    // two device pixels.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(2, 2);
    EXPECT_FALSE(dc.EndPath());
    dc.BeginPath();
    dc.MoveTo(0, 0);
    dc.LineTo(10, 20);
    dc.LineTo(20, 0);
    dc.CloseFigure();
    dc.EndPath();
    EXPECT_EQ(dc.GetPath().Figures().size(), 1u);
    EXPECT_TRUE(dc.GetPath().Figures()[0].closed);
    EXPECT_TRUE(dc.StrokeAndFillPath());
    EXPECT_TRUE(dc.GetPath().IsEmpty());
    EXPECT_FALSE(dc.StrokePath()); // used up
    // Empties the log for the comparison at the end; the doubled scale stays in force for the
    // region.
    dc.Clear();

    // A closed curve turned into a region, in device units.
    const CPoint curve[] = {{0, 0}, {10, -10}, {10, -10}, {20, 0}, {10, 10}, {10, 10}, {0, 0}};
    dc.BeginPath();
    dc.PolyBezier(curve, 7);
    dc.EndPath();
    CRgn region;
    ASSERT_TRUE(region.CreateFromPath(&dc));
    EXPECT_TRUE(region.PtInRegion(20, 0));   // logical (10, 0)
    // With both control points 10 away, each curve bulges only 3/4 of that, 7.5 logical or 15
    // device units, so row 16 lies beyond it.
    EXPECT_FALSE(region.PtInRegion(20, 16)); // logical (10, 8): outside the bulge
    EXPECT_FALSE(region.PtInRegion(2, 10));
    EXPECT_FALSE(CRgn().CreateFromPath(&dc)); // the path is used up
    EXPECT_EQ(dc.Lines(), (std::vector<std::string>{
                              "BeginPath", "PolyBezier 0,0 10,-10 10,-10 20,0 10,10 10,10 0,0", "EndPath"}));
}

TEST(RecordingDC, PrintJobsMustComeInOrder) {
    CRecordingDC dc(CDeviceCaps::Printer(600, 210, 297), true);
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    // 210 mm at 600 dots per inch is 210 / 25.4 * 600 = 4960.6, cut to 4960.
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 4960);
    EXPECT_EQ(dc.StartPage(), SP_ERROR);
    DOCINFO info;
    info.lpszDocName = "DORNIK-GraphicPrintJob-";
    EXPECT_GT(dc.StartDoc(&info), 0);
    EXPECT_EQ(dc.StartDoc("again"), SP_ERROR);
    EXPECT_GT(dc.StartPage(), 0);
    EXPECT_EQ(dc.StartPage(), SP_ERROR);
    // The log shows EndPage before EndDoc although only EndDoc was called, so the EndPage that
    // follows finds no open page.
    EXPECT_GT(dc.EndDoc(), 0); // ends the open page
    EXPECT_EQ(dc.EndPage(), SP_ERROR);
    EXPECT_EQ(dc.Lines(), (std::vector<std::string>{"StartDoc \"DORNIK-GraphicPrintJob-\"", "StartPage",
                                                    "EndPage", "EndDoc"}));
}

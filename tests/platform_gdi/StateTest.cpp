// Saved states, the clip rectangle and the visibility tests.

#include "platform/gdi/RecordingDC.h"

#include <gtest/gtest.h>

// Checks that saving and restoring covers the drawing state, and that clipping limits what counts
// as visible. SaveDC returns levels counted from 1; RestoreDC takes such a level, or a negative
// number counted back from the newest. Clip rectangles pass through the current mapping, while
// clip regions are in device pixels. Refused mode changes and regions leave the earlier state
// standing.
TEST(DCState, RestoreBringsBackEverythingSavedAtThatLevel) {
    CRecordingDC dc;
    const int first = dc.SaveDC();
    dc.SelectObject(CPen(PS_DOT, 1, RGB(180, 180, 250)));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    dc.SetROP2(R2_XORPEN);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetViewportExt(2, 2);
    dc.IntersectClipRect(0, 0, 10, 10);
    dc.MoveTo(5, 5);
    const int second = dc.SaveDC();
    dc.SetTextColor(RGB(255, 0, 0));
    dc.SelectStockObject(NULL_BRUSH);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);

    // -1 names the newest level, 2, saved before the text colour and brush changed. Those two go
    // back, while the pen mode set earlier remains.
    ASSERT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetCurrentBrush().GetStockIndex(), WHITE_BRUSH);
    EXPECT_EQ(dc.GetROP2(), R2_XORPEN); // what level 2 held

    ASSERT_TRUE(dc.RestoreDC(first));
    EXPECT_EQ(dc.GetCurrentPen().GetStockIndex(), BLACK_PEN);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetTextAlign(), TA_LEFT | TA_TOP);
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(0, 0));
    CRect box;
    dc.GetClipBox(&box);
    // The saved state had no clip, so the box must be wider than the 10 units clipped later.
    EXPECT_GT(box.Width(), 10);
    // The log keeps the argument as passed, not the level it resolved to.
    EXPECT_EQ(dc.Lines("RestoreDC"), (std::vector<std::string>{"RestoreDC -1", "RestoreDC 1"}));
}

TEST(DCState, RestoreRefusesLevelsThatAreNotSaved) {
    CRecordingDC dc;
    EXPECT_FALSE(dc.RestoreDC(-1));
    EXPECT_FALSE(dc.RestoreDC(0));
    dc.SaveDC();
    dc.SaveDC();
    EXPECT_FALSE(dc.RestoreDC(3));
    // With two levels saved, -1 and -2 are valid; -3 would point below the first.
    EXPECT_FALSE(dc.RestoreDC(-3));
    EXPECT_TRUE(dc.RestoreDC(1)); // drops level 2 as well
    EXPECT_FALSE(dc.RestoreDC(-1));
    // Restoring level 1 removed that level too, so numbering starts again at 1.
    EXPECT_EQ(dc.SaveDC(), 1);
}

TEST(DCState, ModesThatNameNoneAreRefused) {
    CRecordingDC dc;
    // Zero reports a refusal; a successful call returns the previous mode instead.
    EXPECT_EQ(dc.SetBkMode(3), 0);
    EXPECT_EQ(dc.SetROP2(0), 0);
    EXPECT_EQ(dc.SetROP2(17), 0);
    EXPECT_EQ(dc.SetPolyFillMode(0), 0);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
    EXPECT_EQ(dc.SetROP2(R2_NOTXORPEN), R2_COPYPEN);
    EXPECT_EQ(dc.Lines(), (std::vector<std::string>{"SetBkMode TRANSPARENT", "SetROP2 R2_NOTXORPEN"}));
}

TEST(DCClip, RectVisibleFollowsTheClipAndTheVisibleArea) {
    CRecordingDC dc;
    EXPECT_TRUE(dc.RectVisible(CRect(-100000, 5, -99990, 6))); // no clip: everything
    EXPECT_FALSE(dc.RectVisible(CRect(5, 5, 5, 9)));           // empty

    dc.SetVisibleArea(CRect(0, 0, 200, 100));
    EXPECT_TRUE(dc.RectVisible(CRect(190, 90, 300, 300)));
    EXPECT_FALSE(dc.RectVisible(CRect(0, 100, 50, 150))); // bottom edge is outside

    EXPECT_EQ(dc.IntersectClipRect(CRect(50, 0, 300, 40)), SIMPLEREGION);
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    // The clip asked for reaches x = 300, but the visible area ends it at 200.
    EXPECT_EQ(box, CRect(50, 0, 200, 40));
    EXPECT_FALSE(dc.RectVisible(CRect(0, 0, 50, 40)));
    // The clip starts at column 50: a right edge of 50 stops just short of it, and 51 takes in
    // that one column.
    EXPECT_TRUE(dc.RectVisible(CRect(0, 0, 51, 40)));
    EXPECT_TRUE(dc.PtVisible(50, 39));
    EXPECT_FALSE(dc.PtVisible(50, 40));

    // The two clips share no pixel. The resulting empty clip hides everything, unlike having no
    // clip at all.
    EXPECT_EQ(dc.IntersectClipRect(0, 50, 10, 60), NULLREGION);
    EXPECT_FALSE(dc.RectVisible(CRect(0, 0, 200, 100)));
    EXPECT_EQ(dc.GetClipBox(&box), NULLREGION);

    EXPECT_EQ(dc.SelectClipRgn(nullptr), SIMPLEREGION);
    EXPECT_TRUE(dc.RectVisible(CRect(0, 50, 10, 60)));
}

TEST(DCClip, ClipRectanglesAreLogicalRegionsAreDevice) {
    CRecordingDC dc;
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(50, 50);
    dc.SetWindowOrg(1000, 0);
    dc.IntersectClipRect(1000, 0, 1200, 100); // device 0,0,100,50
    CRect box;
    dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(1000, 0, 1200, 100));
    EXPECT_TRUE(dc.RectVisible(CRect(1190, 90, 1300, 300)));
    EXPECT_FALSE(dc.RectVisible(CRect(1200, 0, 1300, 100)));

    CRgn region;
    region.CreateRectRgn(0, 0, 10, 10); // device pixels: logical 1000,0 .. 1020,20
    EXPECT_EQ(dc.SelectClipRgn(&region), SIMPLEREGION);
    region.DeleteObject(); // the context keeps its own copy
    // Logical (1018, 18) maps to device (9, 9), the last pixel of the region; x = 1020 maps to 10,
    // just outside.
    EXPECT_TRUE(dc.RectVisible(CRect(1018, 18, 1030, 30)));
    EXPECT_FALSE(dc.RectVisible(CRect(1020, 0, 1030, 30)));

    CRgn ellipse;
    ellipse.CreateEllipticRgn(0, 0, 10, 10);
    // Only a rectangular region is accepted as a clip here. The refusal adds no log line and keeps
    // the previous clip, as the box below shows.
    EXPECT_EQ(dc.SelectClipRgn(&ellipse), RGN_ERROR);
    EXPECT_EQ(dc.Lines("SelectClipRgn"), (std::vector<std::string>{"SelectClipRgn 0,0,10,10"}));
    dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(1000, 0, 1020, 20));
}

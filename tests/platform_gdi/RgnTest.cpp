// Regions as the hit tests of diagram shapes use them.

#include "platform/gdi/RecordingDC.h"

#include <gtest/gtest.h>

// Checks point and rectangle hits, bounding boxes and region kinds for ellipses, polygons and
// rectangles. Membership is decided per pixel, and right and bottom edges are outside. A region
// object can be created anew with another shape, and a default-constructed one contains no point.
TEST(Rgn, EllipsesHoldThePixelsWhoseCentresAreInside) {
    CRgn circle;
    circle.CreateEllipticRgn(50, 50, -50, -50); // corners in any order
    EXPECT_TRUE(circle.PtInRegion(0, 0));
    EXPECT_TRUE(circle.PtInRegion(-50, 0));
    // Pixel 49 has its centre at 49.5, within the radius of 50; pixel 50 has it at 50.5, outside.
    EXPECT_TRUE(circle.PtInRegion(49, 0));
    EXPECT_FALSE(circle.PtInRegion(50, 0));
    EXPECT_FALSE(circle.PtInRegion(40, 40)); // in the square, outside the circle
    const CRect touching(30, 30, 60, 60), corner(40, 40, 60, 60);
    EXPECT_TRUE(circle.RectInRegion(&touching));
    // This rectangle overlaps the bounding box, but its nearest pixel centre (40.5, 40.5) is about
    // 57 from the middle, so the box alone must not decide.
    EXPECT_FALSE(circle.RectInRegion(&corner));
    CRect box;
    EXPECT_EQ(circle.GetRgnBox(&box), COMPLEXREGION);
    EXPECT_EQ(box, CRect(-50, -50, 50, 50));
    EXPECT_FALSE(CRgn().PtInRegion(0, 0));
}

TEST(Rgn, PolygonsFollowTheirFillMode) {
    // A five-pointed star drawn in one stroke: its centre is inside only by the winding rule.
    const CPoint star[] = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
    CRgn alternate, winding;
    ASSERT_TRUE(alternate.CreatePolygonRgn(star, 5, ALTERNATE));
    ASSERT_TRUE(winding.CreatePolygonRgn(star, 5, WINDING));
    // The outline winds twice round the centre: an even count is outside for ALTERNATE, a non-zero
    // one inside for WINDING.
    EXPECT_FALSE(alternate.PtInRegion(50, 50));
    EXPECT_TRUE(winding.PtInRegion(50, 50));
    EXPECT_TRUE(alternate.PtInRegion(50, 10));
    EXPECT_FALSE(winding.PtInRegion(5, 80));
    EXPECT_FALSE(CRgn().CreatePolygonRgn(star, 2, ALTERNATE));
    EXPECT_FALSE(CRgn().CreatePolygonRgn(star, 5, 3));

    const CRect band(0, 48, 100, 52);
    EXPECT_TRUE(alternate.RectInRegion(&band)); // crosses the arms
    const CRect far(200, 200, 210, 210);
    EXPECT_FALSE(winding.RectInRegion(&far));
    EXPECT_EQ(winding.OffsetRgn(100, 0), COMPLEXREGION);
    EXPECT_TRUE(winding.PtInRegion(150, 50));
}

TEST(Rgn, RectanglesAreSimpleAndExcludeTheirFarEdges) {
    CRgn r;
    r.CreateRectRgn(10, 10, 0, 0);
    EXPECT_TRUE(r.IsRectangular());
    EXPECT_TRUE(r.PtInRegion(0, 9));
    EXPECT_FALSE(r.PtInRegion(10, 5));
    CRect box;
    EXPECT_EQ(r.GetRgnBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 10, 10));
    // Equal left and right edges leave no pixels, so the region counts as empty despite its height
    // of 15.
    r.CreateRectRgn(5, 5, 5, 20);
    EXPECT_EQ(r.GetRgnBox(&box), NULLREGION);
    EXPECT_EQ(r.OffsetRgn(INT32_MAX, 0), NULLREGION);
}

// Mapping modes: the fixed modes against the device size, window and viewport arithmetic, rounding
// and the isotropic adjustment.

#include "platform/gdi/RecordingDC.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// 10 pixels per millimetre (254 per inch), so that every fixed mode lands on whole pixels.
CDeviceCaps TenPixelsPerMm() {
    CDeviceCaps caps;
    // The three pairs have to agree, because a mode may be derived from any of them: 2540 pixels
    // over 254 mm are 10 per mm, and 10 * 25.4 = 254 per inch.
    caps.horzRes = caps.vertRes = 2540;
    caps.horzSize = caps.vertSize = 254;
    caps.logPixelsX = caps.logPixelsY = 254;
    return caps;
}

// One mode with a point before and after conversion, and the window extents expected. In the fixed
// modes other than MM_TEXT these are the device's size in the mode's units: 254 mm are 2540
// tenths, and the same 10 inches are 14400 twips.
struct ModeCase {
    int mode;
    CPoint logical;
    CPoint device;
    CSize windowExt;
};

} // namespace

TEST(Mapping, FixedModesMeasureInTheirUnitsWithYUp) {
    const ModeCase cases[] = {
        {MM_TEXT, {100, 100}, {100, 100}, {1, 1}},
        {MM_LOMETRIC, {100, 100}, {100, -100}, {2540, 2540}},     // 10 mm
        {MM_HIMETRIC, {1000, 1000}, {100, -100}, {25400, 25400}}, // 10 mm
        {MM_LOENGLISH, {100, 100}, {254, -254}, {1000, 1000}},    // 1 inch
        {MM_HIENGLISH, {1000, 1000}, {254, -254}, {10000, 10000}},
        {MM_TWIPS, {1440, 1440}, {254, -254}, {14400, 14400}},
        {MM_ISOTROPIC, {100, 100}, {100, -100}, {2540, 2540}}, // starts out as MM_LOMETRIC
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        CRecordingDC dc(TenPixelsPerMm());
        dc.SetMapMode(c.mode);
        CPoint p = c.logical;
        dc.LPtoDP(&p);
        EXPECT_EQ(p, c.device);
        // The way back is exact only because each case lands on whole pixels.
        dc.DPtoLP(&p);
        EXPECT_EQ(p, c.logical);
        EXPECT_EQ(dc.GetWindowExt(), c.windowExt);
        // Sizes are lengths: they keep their sign whatever way y runs.
        CSize s(c.logical.x, c.logical.y);
        dc.LPtoDP(&s);
        // Both parts are compared with device.x, the positive length; device.y is negative
        // wherever y runs up.
        EXPECT_EQ(s, CSize(c.device.x, c.device.x));
    }
}

TEST(Mapping, AnisotropicUsesOriginsAndExtents) {
    CRecordingDC dc;
    EXPECT_EQ(dc.SetMapMode(MM_ANISOTROPIC), MM_TEXT);
    dc.SetWindowExt(100, 100);
    // A unit is 3 pixels across and 2 down. The window origin is subtracted before scaling and the
    // viewport origin added after: (11, 21) gives 1 * 3 + 5 = 8 and 1 * 2 + 5 = 7, and (9, 19)
    // gives 2 and 3.
    dc.SetViewportExt(300, 200);
    dc.SetWindowOrg(10, 20);
    dc.SetViewportOrg(5, 5);
    CPoint points[] = {{10, 20}, {11, 21}, {110, 120}, {9, 19}};
    dc.LPtoDP(points, 4);
    EXPECT_EQ(points[0], CPoint(5, 5));
    EXPECT_EQ(points[1], CPoint(8, 7));
    EXPECT_EQ(points[2], CPoint(305, 205));
    EXPECT_EQ(points[3], CPoint(2, 3));

    CRect r(10, 20, 110, 120);
    dc.LPtoDP(&r);
    EXPECT_EQ(r, CRect(5, 5, 305, 205));
    dc.DPtoLP(&r);
    EXPECT_EQ(r, CRect(10, 20, 110, 120));
}

TEST(Mapping, ConversionsRoundToTheNearestUnit) {
    CRecordingDC dc;
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(3, 3);
    dc.SetViewportExt(1, 1);
    // 1/3, 2/3, 4/3 ... of a pixel, on both sides of the origin.
    CPoint p[] = {{1, -1}, {2, -2}, {4, -4}, {5, -5}};
    // 1/3 goes to 0, 2/3 and 4/3 to 1, and 5/3 to 2. The negative y values mirror this; plain
    // truncation would turn 2/3 into 0.
    dc.LPtoDP(p, 4);
    EXPECT_EQ(p[0], CPoint(0, 0));
    EXPECT_EQ(p[1], CPoint(1, -1));
    EXPECT_EQ(p[2], CPoint(1, -1));
    EXPECT_EQ(p[3], CPoint(2, -2));
    // The page size of a printer of 3000 x 2000 pixels at printer zoom level 3.
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(300, 300);
    CSize page(3000, 2000);
    // 3000 / 3 is exact, while 2000 / 3 = 666.7 goes up to 667.
    dc.DPtoLP(&page);
    EXPECT_EQ(page, CSize(1000, 667));
}

TEST(Mapping, ExtentsChangeOnlyInTheFreeModesAndNeverToZero) {
    CRecordingDC dc;
    dc.SetMapMode(MM_LOMETRIC);
    const CSize lometric = dc.GetWindowExt();
    dc.SetWindowExt(5, 5);
    EXPECT_EQ(dc.GetWindowExt(), lometric);

    // Switching to the anisotropic mode keeps the extents of the mode before.
    dc.SetMapMode(MM_ANISOTROPIC);
    EXPECT_EQ(dc.GetWindowExt(), lometric);
    // One zero refuses the whole call, so the valid 7 is not taken either. The return value is the
    // extent that stays in force.
    EXPECT_EQ(dc.SetWindowExt(0, 7), lometric);
    EXPECT_EQ(dc.GetWindowExt(), lometric);
    dc.SetViewportExt(10, 0);
    // These are still the extents of MM_LOMETRIC: the device's pixels, with y negative because it
    // runs up.
    EXPECT_EQ(dc.GetViewportExt(), CSize(1920, -1440));

    // An unknown mode is answered with 0 in place of the previous mode, and the mode in force
    // stays.
    EXPECT_EQ(dc.SetMapMode(42), 0);
    EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
}

TEST(Mapping, IsotropicShrinksTheViewportToEqualUnits) {
    CRecordingDC dc; // square pixels
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(100, 100);
    // The window's 100 units would get 4 pixels each across and 2 down, so the smaller scale is
    // used for both: 200 by -200. The sign is kept, so y still runs up.
    dc.SetViewportExt(400, -200);
    EXPECT_EQ(dc.GetViewportExt(), CSize(200, -200));
    // Now 1 pixel across and 5 down become 1 and 1. The shrinking starts from the extents asked
    // for, not from the result of the call before.
    dc.SetViewportExt(100, 500);
    EXPECT_EQ(dc.GetViewportExt(), CSize(100, 100));
    CPoint p(50, 50);
    dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(50, 50));
}

TEST(Mapping, ExtremeValuesSaturateInsteadOfOverflowing) {
    CRecordingDC dc;
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(INT32_MAX, INT32_MAX);
    // The lowest origin makes the first point's distance from it 2^32 - 1, which no longer fits 32
    // bits. The second point is the origin itself, so it lands on 0 whatever the scale.
    dc.SetWindowOrg(INT32_MIN, INT32_MIN);
    CPoint p[] = {{INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}};
    dc.LPtoDP(p, 2);
    EXPECT_EQ(p[0], CPoint(INT32_MAX, INT32_MAX));
    EXPECT_EQ(p[1], CPoint(0, 0));
    CSize s(INT32_MIN, INT32_MAX);
    dc.LPtoDP(&s);
    EXPECT_EQ(s, CSize(INT32_MIN, INT32_MAX));
    // INT32_MIN - 5 would wrap to a large positive value; the origin stays at the limit instead.
    dc.OffsetWindowOrg(-5, -5);
    EXPECT_EQ(dc.GetWindowOrg(), CPoint(INT32_MIN, INT32_MIN));
}

// 5 / 2 = 2.5 gives 3 and -2.5 gives -3. A zero denominator or a result beyond 32 bits gives -1,
// but the product alone may exceed them, as INT32_MAX * 2 / 2 shows.
TEST(Mapping, MulDivRoundsHalfAwayFromZero) {
    struct {
        int number, numerator, denominator, expected;
    } const cases[] = {
        {10, 3, 2, 15},     {5, 1, 2, 3},          {-5, 1, 2, -3},
        {96, 100, 720, 13}, {96, 110, 720, 15},    {96, 80, 720, 11},
        {1, 1, 0, -1},      {INT32_MAX, 4, 2, -1}, {INT32_MAX, 2, 2, INT32_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

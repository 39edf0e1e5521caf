// Pens, brushes, fonts, stock objects and system colours, and what selecting them returns.

#include "platform/gdi/RecordingDC.h"

#include <gtest/gtest.h>

// SelectObject returns the replaced object by value, and selecting that value again restores the
// context. Code that draws relies on this to leave the context as it found it.
TEST(GdiObjects, SelectingReturnsTheObjectItReplaced) {
    CRecordingDC dc;
    // A new context holds the black pen, the white brush and the system font.
    EXPECT_EQ(dc.GetCurrentPen().GetStockIndex(), BLACK_PEN);
    EXPECT_EQ(dc.GetCurrentBrush().GetStockIndex(), WHITE_BRUSH);
    EXPECT_EQ(dc.GetCurrentFont().GetStockIndex(), SYSTEM_FONT);

    const CPen red(PS_SOLID, 2, RGB(190, 0, 0));
    const CPen oldPen = dc.SelectObject(red);
    EXPECT_EQ(oldPen.GetStockIndex(), BLACK_PEN);
    EXPECT_EQ(dc.GetCurrentPen(), red);

    const CBrush face(GetSysColor(COLOR_BTNFACE));
    const CBrush oldBrush = dc.SelectObject(face);
    // The result is the brush that was replaced, here the face brush, and not the hollow one. It
    // comes as a general object because a stock index may name a pen, brush or font; AsBrush gives
    // the brush in it.
    const CGdiObject hollow = dc.SelectStockObject(HOLLOW_BRUSH);
    ASSERT_NE(hollow.AsBrush(), nullptr);
    EXPECT_EQ(*hollow.AsBrush(), face);
    EXPECT_TRUE(dc.GetCurrentBrush().IsNull());

    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    EXPECT_EQ(dc.GetCurrentPen().GetStockIndex(), BLACK_PEN);
    EXPECT_EQ(dc.GetCurrentBrush().GetStockIndex(), WHITE_BRUSH);
    // One line for each of the five selections. HOLLOW_BRUSH is another name for NULL_BRUSH and is
    // recorded under that one, and stock objects put back are recorded by name, not by colour.
    EXPECT_EQ(dc.Lines(), (std::vector<std::string>{
                              "SelectObject pen PS_SOLID 2 #be0000",
                              "SelectObject brush BS_SOLID #d4d0c8",
                              "SelectObject brush NULL_BRUSH",
                              "SelectObject pen BLACK_PEN",
                              "SelectObject brush WHITE_BRUSH",
                          }));
}

// An object that was deleted or never created is ignored when selected: the result is itself not
// created, the selection stays and nothing is recorded.
TEST(GdiObjects, ObjectsThatAreNotCreatedChangeNothing) {
    CRecordingDC dc;
    CBrush shared;
    shared.CreateSolidBrush(RGB(1, 2, 3));
    shared.DeleteObject();
    EXPECT_FALSE(shared.IsCreated());
    EXPECT_FALSE(dc.SelectObject(shared).IsCreated());
    EXPECT_FALSE(dc.SelectObject(CPen()).IsCreated());
    EXPECT_FALSE(dc.SelectObject(CFont()).IsCreated());
    EXPECT_EQ(dc.SelectStockObject(9).GetObjectType(), 0); // no stock object has index 9
    // A deleted brush and a null one both make the fill do nothing, rather than fall back on the
    // selected brush.
    dc.FillRect(CRect(0, 0, 4, 4), &shared);
    dc.FillRect(CRect(0, 0, 4, 4), nullptr);
    EXPECT_TRUE(dc.Records().empty());
    EXPECT_EQ(dc.GetCurrentBrush().GetStockIndex(), WHITE_BRUSH);
}

TEST(GdiObjects, PensAndBrushesRefuseStylesThatNameNone) {
    CPen pen;
    EXPECT_FALSE(pen.CreatePen(7, 1, 0)); // user styles need the extended form
    EXPECT_FALSE(pen.IsCreated());
    // The sign of a width is dropped, so -3 gives a pen 3 wide.
    EXPECT_TRUE(pen.CreatePen(PS_INSIDEFRAME, -3, RGB(0, 0, 0)));
    EXPECT_EQ(pen.GetWidth(), 3);

    const LOGBRUSH solid{BS_SOLID, RGB(150, 0, 0), 0};
    CPen geometric(PS_GEOMETRIC | PS_DOT, 1, &solid);
    EXPECT_TRUE(geometric.IsGeometric());
    EXPECT_EQ(geometric.GetPenStyle(), PS_DOT);
    EXPECT_EQ(DescribePen(geometric), "PS_GEOMETRIC|PS_DOT 1 #960000");
    // A user style needs its list of dashes, so a count of 0 with no list is refused.
    EXPECT_FALSE(pen.CreatePen(PS_USERSTYLE, 1, &solid, 0, nullptr));
    const DWORD dashes[] = {4, 2};
    // The lengths alternate between dash and gap: 4 drawn, 2 left out.
    EXPECT_TRUE(pen.CreatePen(PS_GEOMETRIC | PS_USERSTYLE, 2, &solid, 2, dashes));
    EXPECT_EQ(pen.GetUserStyle(), (std::vector<DWORD>{4, 2}));

    CBrush brush;
    // Hatch styles run from 0 to 5, so 6 is the first that names none; HS_DIAGCROSS below is the
    // last valid one.
    EXPECT_FALSE(brush.CreateHatchBrush(6, 0));
    EXPECT_TRUE(brush.CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 255)));
    EXPECT_EQ(DescribeBrush(brush), "BS_HATCHED HS_DIAGCROSS #0000ff");
    // The index is a valid stock object, but a pen, and a brush cannot become one.
    EXPECT_FALSE(brush.CreateStockObject(BLACK_PEN));
    EXPECT_TRUE(brush.CreateStockObject(NULL_BRUSH));
    EXPECT_TRUE(brush.IsNull());
}

TEST(GdiObjects, PointFontsTakeTheirHeightFromTheDevice) {
    CFont font;
    // On the 96 pixels-per-inch screen: 10, 11 and 8 points.
    ASSERT_TRUE(font.CreatePointFont(100, "Arial"));
    EXPECT_EQ(font.GetLog().lfHeight, -13);
    font.CreatePointFont(110, "Arial");
    EXPECT_EQ(font.GetLog().lfHeight, -15);
    font.CreatePointFont(80, "Arial");
    EXPECT_EQ(font.GetLog().lfHeight, -11);

    // In a mapping of 0.1 mm per unit the height comes out in those units.
    CRecordingDC dc(CDeviceCaps::Printer(254, 210, 297));
    dc.SetMapMode(MM_LOMETRIC);
    font.CreatePointFont(100, "Arial", &dc);
    EXPECT_EQ(font.GetLog().lfHeight, -35); // 10 pt = 3.53 mm

    LOGFONT lf;
    lf.lfFaceName = std::string(40, 'x');
    font.CreateFontIndirect(&lf);
    // LF_FACESIZE includes the closing zero, so a longer name is cut to one character less.
    EXPECT_EQ(font.GetLog().lfFaceName.size(), std::size_t(LF_FACESIZE - 1));
}

TEST(GdiObjects, SystemColoursHaveTheClassicValues) {
    struct {
        int index;
        COLORREF color;
    } const cases[] = {
        {COLOR_WINDOW, RGB(255, 255, 255)},
        {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
        {COLOR_BTNFACE, RGB(212, 208, 200)},
        {COLOR_3DLIGHT, RGB(212, 208, 200)},
        {COLOR_HIGHLIGHT, RGB(10, 36, 106)},
        {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
        {COLOR_GRAYTEXT, RGB(128, 128, 128)},
        {COLOR_MENU, RGB(212, 208, 200)},
        {-1, 0},
        {31, 0},
    };
    // An index outside the table gives 0. That is also black, the colour of COLOR_WINDOWTEXT, so
    // the value alone does not tell a bad index.
    for (const auto& c : cases)
        EXPECT_EQ(GetSysColor(c.index), c.color) << c.index;
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE).GetColor(), RGB(212, 208, 200));
    constexpr COLORREF c = RGB(1, 2, 3);
    // Red is in the lowest byte, so RGB(1, 2, 3) is 0x030201. The check runs at compile time and
    // breaks the build, not the test.
    static_assert(c == 0x030201 && GetRValue(c) == 1 && GetGValue(c) == 2 && GetBValue(c) == 3);
}

// The operations the pen, the brush and the font share, for each of them.
template <class T> struct GdiKind;
// kStock is a stock index of the kind itself, kOtherStock one that exists but belongs to another
// kind. GetLog and Log give the three differently named description calls one form, so the test
// below can be written once.
template <> struct GdiKind<CPen> {
    static constexpr int kStock = WHITE_PEN;
    static constexpr int kOtherStock = WHITE_BRUSH;
    static int GetLog(const CPen& pen, LOGPEN* log) { return pen.GetLogPen(log); }
    using Log = LOGPEN;
};
template <> struct GdiKind<CBrush> {
    static constexpr int kStock = GRAY_BRUSH;
    static constexpr int kOtherStock = NULL_PEN;
    static int GetLog(const CBrush& brush, LOGBRUSH* log) { return brush.GetLogBrush(log); }
    using Log = LOGBRUSH;
};
template <> struct GdiKind<CFont> {
    static constexpr int kStock = ANSI_FIXED_FONT;
    static constexpr int kOtherStock = BLACK_BRUSH;
    static int GetLog(const CFont& font, LOGFONT* log) { return font.GetLogFont(log); }
    using Log = LOGFONT;
};

template <class T> class GdiObjectKinds : public ::testing::Test {};
using GdiObjectTypes = ::testing::Types<CPen, CBrush, CFont>;
// The test body is compiled and run once for each type in the list. A new type also needs its own
// GdiKind, as the general template has no definition.
TYPED_TEST_SUITE(GdiObjectKinds, GdiObjectTypes);

TYPED_TEST(GdiObjectKinds, StockDeleteAndLogDescription) {
    using Kind = GdiKind<TypeParam>;
    TypeParam object;
    typename Kind::Log log;
    // An object not created yet has no description to copy, so 0 bytes are reported, and there is
    // nothing for DeleteObject to delete.
    EXPECT_EQ(Kind::GetLog(object, &log), 0);
    EXPECT_FALSE(object.DeleteObject());

    EXPECT_FALSE(object.CreateStockObject(Kind::kOtherStock));
    EXPECT_FALSE(object.CreateStockObject(9)); // names no stock object
    EXPECT_FALSE(object.IsCreated());

    ASSERT_TRUE(object.CreateStockObject(Kind::kStock));
    EXPECT_EQ(object.GetStockIndex(), Kind::kStock);
    EXPECT_EQ(Kind::GetLog(object, &log), int(sizeof(log)));
    // A null buffer also gives 0; the call does not report the size that would be needed.
    EXPECT_EQ(Kind::GetLog(object, nullptr), 0);
    // A refused stock index leaves the object as it was.
    EXPECT_FALSE(object.CreateStockObject(Kind::kOtherStock));
    EXPECT_EQ(object.GetStockIndex(), Kind::kStock);

    EXPECT_TRUE(object.DeleteObject());
    EXPECT_FALSE(object.IsCreated());
    // -1 means that the object is no stock object; 0 could not serve, since it is the index of
    // WHITE_BRUSH.
    EXPECT_EQ(object.GetStockIndex(), -1);
}

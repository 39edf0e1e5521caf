// The enhanced-metafile back end: the header, the records of a small drawing, the font, clip and
// state records, and a real converter reading what it writes.

#include "EmfRecords.h"
#include "ExternalTool.h"
#include "TestDir.h"
#include "platform/gdi/EmfDC.h"
#include "platform/gdi/RecordingDC.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The length is given because the text has a zero in the middle: 6 + 1 + 9 = 16 characters. Built
// from the literal alone, the view would end at that zero, after 6.
constexpr std::string_view kDescription("Dornik\0GraphView", 16);

// Fixed widths make every text measure predictable: 8 a character, but 4 for 'I', so "Idle" is 4 +
// 8 + 8 + 8 = 28 wide. The tests create the reference before the CEmfDC that measures with it, so
// it is also destroyed later.
std::unique_ptr<CRecordingDC> MakeReference() {
    auto dc = std::make_unique<CRecordingDC>();
    CFixedFontMetrics metrics;
    metrics.charWidth = 8;
    metrics.height = 16;
    metrics.ascent = 13;
    metrics.charWidths['I'] = 4;
    dc->SetFontMetrics(metrics);
    return dc;
}

std::vector<std::uint32_t> Types(const std::vector<CEmfRecord>& records) {
    std::vector<std::uint32_t> types;
    for (const CEmfRecord& r : records)
        types.push_back(r.type);
    return types;
}

// Returns the first match, or null if there is none. The pointer leads into the caller's vector
// and is good only while that vector lives unchanged.
const CEmfRecord* FindRecord(const std::vector<CEmfRecord>& records, std::uint32_t type) {
    for (const CEmfRecord& r : records)
        if (r.type == type)
            return &r;
    return nullptr;
}

// The rectangle alone decides the picture's bounds. The line ends at x 50, and the text covers x
// 10 to 38 and y 20 to 36, all inside it.
void SmallDrawing(CDC& dc) {
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    dc.SelectObject(pen);
    dc.MoveTo(10, 10);
    dc.LineTo(50, 10);
    dc.Rectangle(5, 5, 60, 40);
    dc.TextOut(10, 20, "Idle");
}

} // namespace

TEST(EmfDC, HeaderHoldsBoundsFrameDescriptionAndCounts) {
    auto reference = MakeReference();
    CEmfDC dc(*reference, nullptr, kDescription);
    SmallDrawing(dc);
    // Close ends the picture and returns its bytes. The header has to wait for it, as the bounds,
    // the file size and the record count are known only when drawing is over.
    const std::vector<std::uint8_t> bytes = dc.Close();
    const auto records = ReadEmfRecords(bytes);
    ASSERT_FALSE(records.empty());

    // The two selections after the header set the default pen and brush explicitly; the third
    // selects the pen of the drawing.
    EXPECT_THAT(Types(records), ElementsAre(EMR_HEADER, EMR_SELECTOBJECT, EMR_SELECTOBJECT, EMR_CREATEPEN, EMR_SELECTOBJECT, EMR_MOVETOEX,
                                            EMR_LINETO, EMR_RECTANGLE, EMR_EXTTEXTOUTW, EMR_EOF));
    // The numbers passed to I32 and U32 are byte offsets from the start of the record, so its type
    // and size take up the first 8 bytes.
    const CEmfRecord& header = records.front();
    // Bounds in device pixels, inclusive: the rectangle's right and bottom edges are exclusive.
    EXPECT_EQ(header.I32(8), 5);
    EXPECT_EQ(header.I32(12), 5);
    EXPECT_EQ(header.I32(16), 59);
    EXPECT_EQ(header.I32(20), 39);
    // The frame in 0.01 mm of the 96-dpi reference: 60 pixels are 1587 hundredths.
    EXPECT_EQ(header.I32(24), 132);
    // The frame reaches to the outer edge of the last pixel, hence 60 and not 59. With 508 mm for
    // 1920 pixels that is 60 * 50800 / 1920 = 1587.5, and the fraction is dropped; 40 pixels give
    // 1058.3.
    EXPECT_EQ(header.I32(32), 1587);
    EXPECT_EQ(header.I32(36), 1058);
    EXPECT_EQ(header.U32(40), 0x464D4520u);
    EXPECT_EQ(header.U32(48), bytes.size());
    // Both totals cover the whole file, the header and the end record included.
    EXPECT_EQ(header.U32(52), records.size());
    EXPECT_EQ(header.U32(56) & 0xFFFF, 2u); // the reserved index and the pen
    // The 16 characters of the description and the two zeros that close it.
    EXPECT_EQ(header.U32(60), 18u);
    EXPECT_EQ(header.Utf16(header.U32(64), 18), std::u16string(u"Dornik\0GraphView\0\0", 18));
    EXPECT_EQ(header.U32(72), 1920u); // the reference device in pixels and millimetres
    EXPECT_EQ(header.U32(80), 508u);

    const CEmfRecord& pen = records[3];
    // The pen's index in the table of objects. Index 0 is reserved, so the first object created
    // gets 1.
    EXPECT_EQ(pen.U32(8), 1u);
    EXPECT_EQ(pen.U32(24), RGB(255, 0, 0));
    // The text as UTF-16 with the advances of the reference.
    const CEmfRecord& text = records[8];
    EXPECT_EQ(text.I32(36), 10);
    EXPECT_EQ(text.I32(40), 20);
    ASSERT_EQ(text.U32(44), 4u);
    EXPECT_EQ(text.Utf16(text.U32(48), 4), u"Idle");
    // The record stores the offset of its advances, one 32-bit value for each character. The first
    // is 4 because the 'I' is narrower.
    const std::size_t dx = text.U32(72);
    EXPECT_THAT((std::vector<std::uint32_t>{text.U32(dx), text.U32(dx + 4), text.U32(dx + 8), text.U32(dx + 12)}),
                ElementsAre(4u, 8u, 8u, 8u));
}

TEST(EmfDC, GivenFrameAndEmptyPicture) {
    auto reference = MakeReference();
    // A frame that is given is written unchanged, in 0.01 mm: 200 by 287 mm here. It does not
    // depend on what is drawn.
    const CRect frame(0, 0, 20000, 28700);
    CEmfDC dc(*reference, &frame, {});
    const auto records = ReadEmfRecords(dc.Close());
    ASSERT_THAT(Types(records), ElementsAre(EMR_HEADER, EMR_SELECTOBJECT, EMR_SELECTOBJECT, EMR_EOF));
    EXPECT_EQ(records[0].I32(16), -1); // nothing drawn: empty bounds
    EXPECT_EQ(records[0].I32(32), 20000);
    EXPECT_EQ(records[0].I32(36), 28700);
    EXPECT_EQ(records[0].U32(60), 0u);
    // Without a description nothing follows the fixed part of the header, so its size is just that
    // part.
    EXPECT_EQ(records[0].U32(4), 108u);
}

TEST(EmfDC, ReferenceWithoutPhysicalSizeGetsItFromItsResolution) {
    CDeviceCaps caps;
    // With no size in millimetres, the resolution has to supply it: 960 / 96 * 25.4 = 254 mm
    // across and 480 / 96 * 25.4 = 127 mm down.
    caps.horzSize = 0;
    caps.vertSize = 0;
    caps.horzRes = 960;
    caps.vertRes = 480;
    CRecordingDC reference(caps);
    CEmfDC dc(reference, nullptr, {});
    EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 254); // 960 pixels at 96 per inch
    const auto records = ReadEmfRecords(dc.Close());
    EXPECT_EQ(records[0].U32(72), 960u);
    EXPECT_EQ(records[0].U32(80), 254u);
    EXPECT_EQ(records[0].U32(84), 127u);
}

TEST(EmfDC, FontsClipsStatesAndPathsBecomeTheirRecords) {
    auto reference = MakeReference();
    CEmfDC dc(*reference, nullptr, kDescription);
    LOGFONT lf;
    lf.lfHeight = -13;
    lf.lfEscapement = 900; // a rotated label
    // A byte above 127, to show that the face name is converted by code page: 0x8A has to arrive
    // in the UTF-16 record as U+0160.
    lf.lfFaceName = "Arial \x8A";
    CFont font;
    font.CreateFontIndirect(&lf);
    dc.SetMapMode(MM_ANISOTROPIC);
    // 100 units on 200 pixels make every logical unit two pixels. This comes before SaveDC, so it
    // still holds after RestoreDC.
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(200, 200);
    const int saved = dc.SaveDC();
    dc.SelectObject(font);
    dc.SelectObject(font); // selected already: no second record
    CRgn clip;
    clip.CreateRectRgn(0, 0, 50, 50);
    dc.SelectClipRgn(&clip);
    dc.IntersectClipRect(1, 2, 30, 40);
    CRect cell(0, 0, 40, 20);
    // "Tank" is 4 * 8 = 32 units wide and fits the cell of 40. Doubled by the mapping it covers
    // pixels 0 to 63, which is the right bound checked below.
    dc.DrawText("Tank", &cell, DT_SINGLELINE);
    dc.RestoreDC(saved);
    dc.SelectClipRgn(nullptr);
    dc.BeginPath();
    dc.MoveTo(0, 0);
    dc.LineTo(10, 0);
    dc.LineTo(10, 10);
    dc.CloseFigure();
    dc.EndPath();
    dc.FillPath();
    // Text extents come from the reference with this context's font and mapping.
    EXPECT_EQ(dc.GetTextExtent("ab").cx, 16);
    const auto records = ReadEmfRecords(dc.Close());

    EXPECT_THAT(Types(records),
                ElementsAre(EMR_HEADER, EMR_SELECTOBJECT, EMR_SELECTOBJECT, EMR_SETMAPMODE, EMR_SETWINDOWEXTEX, EMR_SETVIEWPORTEXTEX, EMR_SAVEDC,
                            EMR_EXTCREATEFONTINDIRECTW, EMR_SELECTOBJECT, EMR_EXTSELECTCLIPRGN,
                            EMR_INTERSECTCLIPRECT, EMR_EXTTEXTOUTW, EMR_RESTOREDC, EMR_EXTSELECTCLIPRGN,
                            EMR_BEGINPATH, EMR_MOVETOEX, EMR_LINETO, EMR_LINETO, EMR_CLOSEFIGURE, EMR_ENDPATH,
                            EMR_FILLPATH, EMR_EOF));
    const CEmfRecord& fontRecord = *FindRecord(records, EMR_EXTCREATEFONTINDIRECTW);
    // 12 bytes of type, size and object index come before the font description of 92 bytes. The
    // height is therefore at 12, the escapement at 12 + 8 and the face name at 12 + 28.
    EXPECT_EQ(fontRecord.bytes.size(), 104u);
    EXPECT_EQ(fontRecord.I32(12), -13);
    EXPECT_EQ(fontRecord.I32(20), 900);
    EXPECT_EQ(fontRecord.Utf16(40, 8), std::u16string(u"Arial \u0160\0", 8));
    const CEmfRecord& text = *FindRecord(records, EMR_EXTTEXTOUTW);
    EXPECT_EQ(text.U32(52), UINT(ETO_CLIPPED)); // DrawText clips each line to its rectangle
    // The right edge of the clip rectangle is the cell's own and stays in logical units, unlike
    // the bounds.
    EXPECT_EQ(text.I32(64), 40);
    // Bounds in device units: twice the logical ones.
    EXPECT_EQ(text.I32(16), 2 * 32 - 1);
    EXPECT_EQ(records[12].I32(8), -1); // back one level
    // The size of the region data: 32 bytes of region header and 16 for the rectangle.
    EXPECT_EQ(records[9].U32(8), 48u); // one rectangle
    EXPECT_EQ(records[13].U32(8), 0u); // the clip removed
}

TEST(EmfDC, FillsKeepTheSelectedObjects) {
    auto reference = MakeReference();
    CEmfDC dc(*reference, nullptr, {});
    // The fill borrows the context's pen and brush, so the records must also put back what was
    // selected before. Otherwise later shapes would be drawn with the fill's objects.
    dc.FillSolidRect(CRect(0, 0, 10, 10), RGB(0, 0, 255));
    const auto records = ReadEmfRecords(dc.Close());
    // The fill's brush and no pen, then the defaults back.
    EXPECT_THAT(Types(records), ElementsAre(EMR_HEADER, EMR_SELECTOBJECT, EMR_SELECTOBJECT,
                                            EMR_CREATEBRUSHINDIRECT, EMR_SELECTOBJECT, EMR_SELECTOBJECT,
                                            EMR_RECTANGLE, EMR_SELECTOBJECT, EMR_SELECTOBJECT, EMR_EOF));
    // The high bit marks a stock object; the rest is its index. Such objects need no create
    // record.
    EXPECT_EQ(records[1].U32(8), 0x80000000u | BLACK_PEN); // the defaults, explicit
    EXPECT_EQ(records[2].U32(8), 0x80000000u | WHITE_BRUSH);
    EXPECT_EQ(records[5].U32(8), 0x80000000u | NULL_PEN);
    EXPECT_EQ(records[6].I32(16), 11); // a rectangle without a pen fills a pixel less
    EXPECT_EQ(records[7].U32(8), 0x80000000u | BLACK_PEN);
    EXPECT_EQ(records[8].U32(8), 0x80000000u | WHITE_BRUSH);
    // The bounds follow the pixels filled, 0 to 9, and not the enlarged rectangle of the record.
    EXPECT_EQ(records[0].I32(16), 9);
}

TEST(EmfDC, ConverterReadsTheDrawingAndShowsItsText) {
    CTestDir dir("emf");
    auto reference = MakeReference();
    CEmfDC dc(*reference, nullptr, kDescription);
    SmallDrawing(dc);
    dc.FillSolidRect(CRect(70, 5, 90, 25), RGB(0, 0, 255));
    const CPoint arrow[] = {{70, 30}, {90, 30}, {80, 45}};
    dc.Polygon(arrow, 3);
    dc.Ellipse(95, 5, 120, 30);
    dc.TextOut(10, 50, "Stav \x8A");
    // The file must be complete before the converter starts, so the picture is closed into it
    // here.
    dc.CloseToFile(dir.Path("small.emf"));
    // An assertion that stops the test, since without a result there is no SVG to read below.
    ASSERT_EQ(RunExternalTool({"emf2svg-conv", "-i", dir.Path("small.emf"), "-o", dir.Path("small.svg")}), 0)
        << "emf2svg-conv (Debian package emf2svg, installed by scripts/setup.sh) must read the file";
    const std::string svg = ReadTextFile(dir.Path("small.svg"));
    EXPECT_THAT(svg, HasSubstr("Idle"));
    // The byte 0x8A became U+0160 in the metafile, which the converter writes in UTF-8 as C5 A0.
    EXPECT_THAT(svg, HasSubstr("Stav \xC5\xA0"));
    EXPECT_THAT(svg, HasSubstr("<svg"));
}

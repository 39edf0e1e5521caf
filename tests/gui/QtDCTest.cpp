// The painter device context keeps the pixel rules of the drawing code.

#include "platform/qt/QtDC.h"
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

namespace {

// Draws through CQtDC into small white images and reads single pixels back, so that edges, raster
// operations, mapping and text placement are checked to the exact pixel. A drawing test builds an
// image, draws with a context in an inner block, and looks at the image once that block has ended
// the context. The text tests take the extent and metrics from the context first and derive the
// expected pixel positions from them. The rest check conversions between fonts and face names, the
// screen's measurements, and a print job written to a temporary PDF.
constexpr QRgb kWhite = 0xFFFFFFFF;
// Pixels are compared as whole ARGB values, so the alpha byte must be FF: an RGB32 image reports
// every pixel as opaque.
constexpr QRgb kBlack = 0xFF000000;

// TestApp() comes before the image, so a test that starts here needs no call of its own; tests
// without such an image call it themselves.
QImage WhiteImage(int w = 60, int h = 40) {
    TestApp();
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The columns of one row that are not white.
std::vector<int> InkedColumns(const QImage& image, int y) {
    // Filled from left to right, so a result compares directly with an ascending list; a row
    // without ink gives an empty vector.
    std::vector<int> xs;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) != kWhite)
            xs.push_back(x);
    return xs;
}

TEST(QtDCTest, RectangleLeavesOutItsRightAndBottomEdge) {
    QImage image = WhiteImage();
    {
        CQtDC dc(&image);
        dc.SelectStockObject(NULL_BRUSH);
        // Covers columns 2 to 9 and rows 3 to 7: the corner (10, 8) is exclusive on both axes.
        dc.Rectangle(2, 3, 10, 8);
    }
    EXPECT_EQ(image.pixel(2, 3), kBlack);
    EXPECT_EQ(image.pixel(9, 7), kBlack);
    EXPECT_EQ(image.pixel(10, 5), kWhite);
    EXPECT_EQ(image.pixel(5, 8), kWhite);
    EXPECT_EQ(image.pixel(5, 5), kWhite); // the null brush leaves the inside
    EXPECT_EQ(InkedColumns(image, 3), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(QtDCTest, FilledRectangleWithoutPenIsOnePixelSmaller) {
    QImage image = WhiteImage();
    {
        CQtDC dc(&image);
        dc.SelectStockObject(NULL_PEN);
        dc.SelectStockObject(BLACK_BRUSH);
        // With a pen the shape would reach column and row 5. Without one the fill stops a pixel
        // earlier, at 4, which is why row 5 must be empty.
        dc.Rectangle(2, 2, 6, 6);
    }
    EXPECT_EQ(InkedColumns(image, 2), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(InkedColumns(image, 5), std::vector<int>{});
}

TEST(QtDCTest, LineToLeavesOutItsLastPixel) {
    struct Case {
        CPoint from, to;
        QPoint lastDrawn, leftOut;
    };
    // Each row holds start, target, last pixel drawn and pixel left out. The last case shows that
    // the omission follows the direction of travel: from 20 to 12 the line ends at 13, so it is
    // the left end that stays white.
    const Case cases[] = {
        {{0, 5}, {10, 5}, {9, 5}, {10, 5}},   // horizontal
        {{4, 0}, {4, 10}, {4, 9}, {4, 10}},   // vertical
        {{0, 0}, {8, 8}, {7, 7}, {8, 8}},     // diagonal
        {{20, 5}, {12, 5}, {13, 5}, {12, 5}}, // right to left
    };
    for (const Case& c : cases) {
        // A new image for each case, so that ink from an earlier line cannot pass for a pixel of
        // this one.
        QImage image = WhiteImage();
        {
            CQtDC dc(&image);
            dc.MoveTo(c.from);
            dc.LineTo(c.to);
        }
        EXPECT_EQ(image.pixel(c.from.x, c.from.y), kBlack) << c.to.x << "," << c.to.y;
        EXPECT_EQ(image.pixel(c.lastDrawn), kBlack) << c.to.x << "," << c.to.y;
        EXPECT_EQ(image.pixel(c.leftOut), kWhite) << c.to.x << "," << c.to.y;
    }
}

TEST(QtDCTest, RasterOperationLeavesFillsAndTextAlone) {
    QImage image = WhiteImage();
    {
        CQtDC dc(&image);
        // Set before the fills on purpose: if they obeyed it, black xor white would give white and
        // both squares would vanish.
        dc.SetROP2(R2_XORPEN);
        dc.FillSolidRect(CRect(0, 0, 10, 10), RGB(0, 0, 0));
        CBrush black(RGB(0, 0, 0));
        dc.FillRect(CRect(20, 0, 30, 10), &black);
        // No pen is selected, so this line relies on the context starting with a black one.
        dc.MoveTo(0, 20);
        dc.LineTo(10, 20); // black pen xor white gives white: nothing to see
    }
    EXPECT_EQ(image.pixel(5, 5), kBlack);
    EXPECT_EQ(image.pixel(25, 5), kBlack);
    EXPECT_EQ(image.pixel(5, 20), kWhite);
}

TEST(QtDCTest, PolylineJoinsItsSegmentsAndLeavesOutTheLastPixel) {
    QImage image = WhiteImage();
    {
        CQtDC dc(&image);
        dc.SetROP2(R2_XORPEN); // a pixel drawn twice would come back white
        // White xor white gives black, so a single pass shows; a black pen would leave the white
        // image unchanged.
        dc.SelectStockObject(WHITE_PEN);
        const CPoint points[] = {{0, 10}, {5, 10}, {5, 15}};
        dc.Polyline(points, 3);
    }
    // Column 5 is the joint. The first segment stops at 4 and the second starts at (5, 10), so the
    // corner is drawn exactly once; drawn by both it would be missing here.
    EXPECT_EQ(InkedColumns(image, 10), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_NE(image.pixel(5, 14), kWhite);
    EXPECT_EQ(image.pixel(5, 15), kWhite);
}

TEST(QtDCTest, MappingModeScalesWithTheSharedRounding) {
    QImage image = WhiteImage();
    {
        CQtDC dc(&image);
        // The mode comes first because in GDI the extents can be set only in a mapping mode that
        // allows them. 200 over 100 then doubles each coordinate.
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(100, 100);
        dc.SetViewportExt(200, 200);
        dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(1, 1, 5, 5); // device 2..10, right and bottom exclusive
        CPoint p(3, 3);
        dc.LPtoDP(&p);
        EXPECT_EQ(p, CPoint(6, 6));
    }
    EXPECT_EQ(image.pixel(2, 2), kBlack);
    EXPECT_EQ(image.pixel(9, 2), kBlack);
    EXPECT_EQ(image.pixel(10, 2), kWhite);
}

TEST(QtDCTest, OpaqueTextFillsItsBoxByTheAlignment) {
    QImage image = WhiteImage(120, 40);
    CSize extent;
    TEXTMETRIC tm;
    {
        CQtDC dc(&image);
        CFont font;
        // A negative height asks for the character height without the internal leading, hence the
        // 12 expected from tmHeight - tmInternalLeading below.
        font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        dc.SelectObject(font);
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(RGB(255, 0, 0));
        // Makes x = 100 the exclusive right edge and y = 10 the top row, so the box spans columns
        // 100 - cx to 99 and rows 10 to 10 + cy - 1.
        dc.SetTextAlign(TA_RIGHT | TA_TOP);
        extent = dc.GetTextExtent("Hallo");
        dc.GetTextMetrics(&tm);
        dc.TextOut(100, 10, "Hallo");
    }
    ASSERT_GT(extent.cx, 10);
    EXPECT_EQ(extent.cy, tm.tmHeight);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 12);
    // Written out as ARGB, because RGB() builds a COLORREF, which keeps red in its lowest byte.
    const QRgb red = 0xFFFF0000;
    // The box ends at the reference point and starts one text width to its left.
    EXPECT_EQ(image.pixel(99, 10), red);
    EXPECT_EQ(image.pixel(100 - extent.cx, 10), red);
    EXPECT_EQ(image.pixel(100, 10), kWhite);
    EXPECT_EQ(image.pixel(99 - extent.cx, 10), kWhite);
    EXPECT_EQ(image.pixel(99, 10 + extent.cy - 1), red);
    EXPECT_EQ(image.pixel(99, 10 + extent.cy), kWhite);
    // Some of the box is ink, not background.
    bool inked = false;
    // Red background and white paper both have a red channel of 255, so only the dark text can
    // bring it below 128.
    for (int x = 100 - extent.cx; x < 100; ++x)
        for (int y = 10; y < 10 + extent.cy; ++y)
            inked = inked || qRed(image.pixel(x, y)) < 128;
    EXPECT_TRUE(inked);
}

// The ink's bounds.
QRect InkBounds(const QImage& image) {
    // Starts as a null rectangle, which the union ignores; an image without ink therefore returns
    // an empty one.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kWhite)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Labels along arrows were drawn level: the escapement was left out.
TEST(QtDCTest, EscapementTurnsTheTextAboutItsReferencePoint) {
    // Escapements are tenths of a degree, counterclockwise: 900 is a quarter turn up, 2700 a
    // quarter turn down.
    const struct {
        LONG escapement;
        bool upright; // the text runs up or down the image
    } cases[] = {{0, false}, {900, true}, {2700, true}, {450, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.escapement);
        QImage image = WhiteImage(200, 200);
        CSize extent;
        {
            CQtDC dc(&image);
            CFont font;
            font.CreateFont(-14, 0, c.escapement, c.escapement, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0,
                            "Arial");
            dc.SelectObject(font);
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextAlign(TA_LEFT | TA_BASELINE);
            // The extent is that of the level text whatever the angle, so its width is compared
            // with the ink's height when the text stands upright.
            extent = dc.GetTextExtent("WWWWWW");
            dc.TextOut(100, 100, "WWWWWW");
        }
        const QRect ink = InkBounds(image);
        // Stops here without ink, since the edges of an empty rectangle would make the comparisons
        // below meaningless.
        ASSERT_FALSE(ink.isEmpty());
        if (c.upright) {
            EXPECT_GT(ink.height(), extent.cx * 3 / 4);
            EXPECT_LT(ink.width(), extent.cy + 2);
        } else {
            // Serves the level and the 45 degree text: the slanted one still spans about 0.7 of
            // its length, so half leaves room.
            EXPECT_GT(ink.width(), extent.cx / 2);
        }
        switch (c.escapement) {
        case 900: // counterclockwise: from the reference point upwards
            EXPECT_LE(ink.bottom(), 101);
            break;
        case 2700:
            EXPECT_GE(ink.top(), 99);
            break;
        case 450: // up to the right
            EXPECT_LT(ink.top(), 100 - extent.cx / 2);
            EXPECT_GT(ink.right(), 100 + extent.cx / 2);
            break;
        default:
            // The letter W has no descender, so level ink ends close to the baseline at 100; the
            // few pixels more are tolerance.
            EXPECT_LT(ink.bottom(), 104);
            EXPECT_GT(ink.top(), 100 - extent.cy);
        }
    }
}

TEST(QtDCTest, ExclusiveOrDrawingTwiceRestoresTheImage) {
    QImage image = WhiteImage();
    // A coloured pixel on the line at y = 5, so that the restoring is also checked on something
    // other than white.
    image.setPixel(5, 5, 0xFF123456);
    // copy() makes a deep copy, which the drawing below cannot touch.
    const QImage before = image.copy();
    {
        CQtDC dc(&image);
        // This operation undoes itself: with the black pen it inverts the pixel, 123456 to EDCBA9
        // and back. Pixels where rectangle and line cross are inverted twice per round, which also
        // comes out even.
        dc.SetROP2(R2_NOTXORPEN);
        dc.SelectStockObject(NULL_BRUSH);
        for (int i = 0; i < 2; ++i) {
            dc.Rectangle(1, 1, 20, 20);
            dc.MoveTo(0, 5);
            dc.LineTo(30, 5);
        }
        // The focus rectangle restores the image only as a pair with identical coordinates.
        dc.DrawFocusRect(CRect(3, 3, 15, 12));
        dc.DrawFocusRect(CRect(3, 3, 15, 12));
    }
    EXPECT_EQ(image, before);
}

TEST(QtDCTest, PhysicalSizeComesFromTheResolutionWhenReportedAsNone) {
    // 1920 pixels at 96 per inch are 20 inches, times 25.4 gives 508 mm.
    EXPECT_EQ(PhysicalMillimetres(0, 1920, 96), 508);
    // A reported size below one millimetre counts as none: 960 / 96 = 10 inches, 254 mm.
    EXPECT_EQ(PhysicalMillimetres(0.4, 960, 96), 254);
    // A plausible report wins, although the resolution alone would give 508.
    EXPECT_EQ(PhysicalMillimetres(300, 1920, 96), 300);
    TestApp();
    const CDeviceCaps caps = QueryScreenDeviceCaps();
    EXPECT_GT(caps.horzSize, 0);
    EXPECT_GT(caps.logPixelsY, 0);
}

TEST(QtDCTest, PrintJobWritesItsPages) {
    TestApp();
    // Declared first so that it is destroyed last: the context goes before its printer, and the
    // directory is removed after both.
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("job.pdf")));
    CQtDC dc(&printer);
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    EXPECT_GT(dc.GetDeviceCaps(HORZSIZE), 100); // millimetres of a page
    EXPECT_EQ(dc.StartPage(), SP_ERROR);        // before the job
    ASSERT_GT(dc.StartDoc("Tank"), 0);
    for (int page = 0; page < 2; ++page) {
        ASSERT_GT(dc.StartPage(), 0);
        dc.Rectangle(100, 100, 1000, 1000);
        dc.TextOut(200, 200, "Page");
        ASSERT_GT(dc.EndPage(), 0);
    }
    // The context is still alive when the file is read below, so EndDoc itself has to finish the
    // PDF.
    ASSERT_GT(dc.EndDoc(), 0);
    QFile pdf(dir.filePath(QStringLiteral("job.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The line break in the pattern keeps the "/Type /Pages" node of the page tree out of the
    // count.
    EXPECT_EQ(bytes.count("/Type /Page\n"), 2);
}

TEST(QtDCTest, LogFontAndQtFontRoundTrip) {
    TestApp();
    LOGFONT lf;
    lf.lfHeight = -13;
    lf.lfWeight = FW_BOLD;
    lf.lfItalic = 1;
    lf.lfFaceName = "Arial";
    const QFont font = MakeQFont(lf, 1.0);
    // At scale 1.0 the height of -13 becomes 13 pixels, and the way back must restore the minus
    // sign.
    EXPECT_EQ(font.pixelSize(), 13);
    const LOGFONT back = MakeLogFont(font, 1.0);
    EXPECT_EQ(back.lfHeight, -13);
    EXPECT_EQ(back.lfWeight, FW_BOLD);
    EXPECT_EQ(back.lfItalic, 1);
    EXPECT_EQ(back.lfFaceName, "Arial");
}

} // namespace

namespace {

// The face names of the other platform reached Qt as they stood: "MS Sans Serif" is no font here.
TEST(QtDCTest, WindowsFaceNamesMapToTheDesktopsFonts) {
    TestApp();
    EXPECT_EQ(DesktopFontFamily("MS Sans Serif"), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    // Both dialog face names must lead to the same desktop family.
    EXPECT_EQ(DesktopFontFamily("MS Shell Dlg 2"), DesktopFontFamily("MS Sans Serif"));
    LOGFONT dialog;
    dialog.lfFaceName = "MS Sans Serif";
    EXPECT_EQ(MakeQFont(dialog, 1.0).family(), DesktopFontFamily("MS Sans Serif"));
    // Other names keep theirs, so that a font read and written back is the same; the desktop's
    // matching finds an installed font for each.
    for (const char* face : {"Arial", "Courier New", "Saint Serif"}) {
        EXPECT_EQ(DesktopFontFamily(face), QString::fromLatin1(face));
        LOGFONT lf;
        lf.lfFaceName = face;
        lf.lfHeight = -12;
        // QFontInfo tells which font was really matched, whereas QFont::family() would merely
        // repeat the name asked for.
        EXPECT_FALSE(QFontInfo(MakeQFont(lf, 1.0)).family().isEmpty()) << face;
    }
    EXPECT_EQ(DesktopFontFamily(""), QStringLiteral("Arial")) << "no face: Arial";
}

} // namespace

namespace {

// Every text call made a new font and its metrics; the cached ones must answer as fresh ones do,
// whatever font was selected in between, at any angle and after a change of mapping.
TEST(QtDCTest, CachedFontsAnswerAsFreshOnes) {
    QImage image = WhiteImage(100, 100);
    CFont small;
    small.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    CFont large;
    large.CreateFont(-24, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    CFont turned;
    turned.CreateFont(-12, 0, 900, 900, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    // Selects the font anew on every call, so each measurement follows a switch from whatever the
    // context held before.
    auto measure = [](CQtDC& dc, const CFont& font) {
        dc.SelectObject(font);
        TEXTMETRIC tm;
        dc.GetTextMetrics(&tm);
        return std::pair(dc.GetTextExtent("Measured text").cx, tm.tmHeight);
    };
    CQtDC fresh(&image);
    const auto smallFresh = measure(fresh, small);
    // A second context, so that the large font's reference values also come from one that has
    // measured nothing else.
    CQtDC other(&image);
    const auto largeFresh = measure(other, large);
    CQtDC dc(&image);
    // The first round meets each font for the first time in this context, the later ones meet it
    // again. The turned font differs from the small one only in its angle, so mixing up the two
    // would show after a turn.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(measure(dc, small), smallFresh);
        EXPECT_EQ(measure(dc, large), largeFresh);
        EXPECT_EQ(measure(dc, turned), smallFresh) << "the angle changes no metric";
    }
    EXPECT_GT(largeFresh.first, smallFresh.first);
    // Zoomed by two, the same logical font is measured for twice the pixels.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(CSize(100, 100));
    dc.SetViewportExt(CSize(200, 200));
    const auto zoomed = measure(dc, small);
    // The extent comes back in logical units, so it stays near the unscaled width. Glyph widths at
    // double size are not exactly twice as large, hence the tolerance of a fifth.
    EXPECT_NEAR(zoomed.first, smallFresh.first, smallFresh.first / 5);
}

TEST(QtDCTest, TextDrawnAgainFromItsLayoutHasThePaintersPixels) {
    // A text drawn a second time is drawn from the layout kept for it; every pixel must be what
    // the painter draws for the text itself, turned or not, decorated or not.
    const struct {
        LONG escapement;
        LONG weight;
        BYTE underline;
        const char* text;
    } cases[] = {{0, FW_NORMAL, 0, "Start & Stop"}, {0, FW_BOLD, 0, "S123"},  {450, FW_NORMAL, 0, "Start & Stop"},
                 {1370, FW_NORMAL, 0, "x | y"},    {0, FW_NORMAL, 1, "Init"}, {3330, FW_NORMAL, 1, "Init"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.escapement);
        SCOPED_TRACE(c.text);
        CFont font;
        font.CreateFont(16, 0, c.escapement, 0, c.weight, 0, c.underline, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
        QImage expected = WhiteImage(200, 200);
        {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::TextAntialiasing, true);
            LOGFONT lf = font.GetLog();
            // The reference font is kept level because the painter's own rotation below supplies
            // the angle.
            lf.lfEscapement = lf.lfOrientation = 0;
            painter.setFont(MakeQFont(lf, 1.0));
            painter.setPen(QColor(0, 0, 0));
            QPoint at(100, 100);
            if (c.escapement != 0) {
                // Moving the origin to the reference point first makes the rotation turn about it;
                // the text is then drawn at (0, 0).
                painter.translate(at);
                // QPainter turns clockwise for positive degrees, escapement counterclockwise in
                // tenths: 450 becomes -45.
                painter.rotate(-c.escapement / 10.0);
                at = QPoint(0, 0);
            }
            painter.drawText(at, QString::fromLatin1(c.text));
        }
        // The first pass draws the text once; the second has already drawn it at y = 1000, far
        // below the 200 rows, so the visible call is the repeated one and the earlier call leaves
        // no ink.
        for (bool drawnBefore : {false, true}) {
            SCOPED_TRACE(drawnBefore);
            QImage image = WhiteImage(200, 200);
            {
                CQtDC dc(&image);
                dc.SelectObject(font);
                dc.SetBkMode(TRANSPARENT);
                // Matches drawText, which takes its point as the left end of the baseline.
                dc.SetTextAlign(TA_LEFT | TA_BASELINE);
                if (drawnBefore) // off the image
                    dc.TextOut(100, 1000, c.text);
                dc.TextOut(100, 100, c.text);
            }
            EXPECT_EQ(image, expected);
        }
    }
}

} // namespace

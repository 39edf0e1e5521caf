// Pictures and Rich Text: the picture file dialog, the bitmap and its JPEG writer read back by a real
// decoder, metafiles of the example's tables and diagram read by a real converter, and the
// dictionaries as Rich Text read by a real reader.

#include "EmfRecords.h"
#include "ExternalTool.h"
#include "GuiTestSupport.h"
#include "TestDir.h"
#include "diagrams/FsmGraphicView.h"
#include "documents/FsmDoc.h"
#include "export/DIBitmap.h"
#include "export/DictionaryRtf.h"
#include "export/JPGEncoder.h"
#include "export/PictureFile.h"
#include "export/ProgressWnd.h"
#include "model/dict/StateName.h"
#include "model/table/Table.h"
#include "platform/core/UiServices.h"
#include "platform/gdi/EmfDC.h"
#include "platform/qt/DesktopServices.h"
#include "platform/qt/QtDC.h"
#include "platform/qt/QtUiServices.h"

#include <gmock/gmock.h>

#include <QClipboard>
#include <QMimeData>
#include <QProgressBar>

#include <filesystem>
#include <fstream>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// A headless UI that keeps the last file request.
class CRequestUi : public CHeadlessUi {
public:
    using CHeadlessUi::AskFileName;
    // The request is stored before the base class answers from its queue, so a test can check it
    // after a cancelled dialog too. The using line above keeps the base's other overloads visible,
    // which this override would otherwise hide.
    bool AskFileName(const FileDialogRequest& request, std::string& path, int& chosenFilter) override {
        last = request;
        return CHeadlessUi::AskFileName(request, path, chosenFilter);
    }
    FileDialogRequest last;
};

// Replaces the services behind Ui() for one block. The initializer reads the active services
// before the body sets the new ones, and the destructor puts them back. The object passed in is
// not owned and must outlive this one, so it has to be declared first.
class CScopedUi {
public:
    explicit CScopedUi(IUiServices* ui) : m_previous(&Ui()) { SetUiServices(ui); }
    ~CScopedUi() { SetUiServices(m_previous); }

private:
    IUiServices* m_previous;
};

// Keeps the calls as text in one list, so a single comparison checks their values and their order
// together.
class CProgressLog : public IProgress {
public:
    void SetRange(int lower, int upper) override { calls.push_back("range " + std::to_string(lower) + " " + std::to_string(upper)); }
    void SetPos(int position) override { calls.push_back("pos " + std::to_string(position)); }
    std::vector<std::string> calls;
};

// The pixels run row by row from the top, three bytes each, so pixel (x, y) starts at byte (y *
// width + x) * 3.
struct CPpm {
    int width = 0, height = 0;
    std::string pixels; // RGB
};

// A binary PPM as djpeg writes it.
CPpm ReadPpm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    CPpm ppm;
    std::string magic;
    int maxValue = 0;
    in >> magic >> ppm.width >> ppm.height >> maxValue;
    // One whitespace character ends the header and >> leaves it unread. Without this call it would
    // become the first pixel byte and shift every channel by one.
    in.get();
    // Stream buffer iterators skip nothing, so pixel bytes that happen to equal a space or a line
    // break are kept.
    ppm.pixels.assign(std::istreambuf_iterator<char>(in), {});
    return ppm;
}

// JPEG is lossy, so a decoded channel may be off by up to 8: 247 still passes for 255, 246 does
// not.
bool Near(int a, int b) {
    return std::abs(a - b) <= 8;
}

std::unique_ptr<CFsmDoc> OpenExample(const std::string& name) {
    auto doc = std::make_unique<CFsmDoc>();
    // The unique_ptr stays the one owner; as in MFC, a document with this flag set deletes itself
    // when it is closed.
    doc->m_bAutoDelete = FALSE;
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void. After a failed
    // load the caller still gets a document.
    EXPECT_TRUE(doc->OnOpenDocument(PENDRAL_SOURCE_DIR "/data/example/" + name));
    return doc;
}

// Goes by sorted position counted from 0, so element 1 is the second name in sorted order.
std::vector<std::string> StateNames(const CFsmDoc& doc) {
    std::vector<std::string> names;
    const CStateDict& states = doc.GetAllDict().GetStateDict();
    for (WORD p = 0; p < states.GetCount(); ++p)
        names.push_back(*states.GetNameAtSorted(p));
    return names;
}

} // namespace

TEST(PictureFile, NamesKindsAndCancelByTheChosenFilter) {
    TestApp();
    // A name without an extension gets the one of its filter: "/p/Idle" becomes .jpg under the
    // preselected entry and .wmf under filter 1. With filter 2 the kind is JPEG even for a typed
    // .bmp. Under filter 3 the name stays as typed and decides the kind, where .jpg counts but
    // .JPG does not. In "/p.d/Idle" the dot belongs to the folder and is no extension.
    const struct {
        const char* name;
        const char* prefix;
        const char* answer; // empty: Cancel
        int filter;         // 0: the preselected one
        BOOL chosen;
        const char* path;
        BOOL jpeg;
    } cases[] = {
        {"Idle.old.wmf", "System ", "", 0, FALSE, "System Idle", FALSE},
        {"Idle", "", "/p/Idle", 0, TRUE, "/p/Idle.jpg", TRUE},
        {"Idle", "", "/p/Idle.bmp", 2, TRUE, "/p/Idle.bmp", TRUE},
        {"Idle", "", "/p/Idle", 1, TRUE, "/p/Idle.wmf", FALSE},
        {"Idle", "", "/p/Idle.JPG", 3, TRUE, "/p/Idle.JPG", FALSE},
        {"Idle", "", "/p/Idle.jpg", 3, TRUE, "/p/Idle.jpg", TRUE},
        {"Idle", "", "/p.d/Idle", 3, TRUE, "/p.d/Idle", FALSE},
    };
    for (const auto& c : cases) {
        CRequestUi ui;
        CScopedUi scope(&ui);
        ui.QueuePath(c.answer, c.filter);
        std::string name = c.name;
        // 7 is neither TRUE nor FALSE, so a chosen row passes only if the call really wrote the
        // flag.
        BOOL jpeg = 7;
        EXPECT_EQ(AskPictureFileName(name, &jpeg, "/pictures", c.prefix), c.chosen) << c.answer;
        EXPECT_EQ(name, c.path) << c.answer;
        // The flag counts only after a choice, while the name is checked after Cancel too: the
        // first row still comes back cut at its first dot and prefixed, as "System Idle".
        if (c.chosen) {
            EXPECT_EQ(jpeg, c.jpeg) << c.answer;
        }
        EXPECT_TRUE(ui.last.save);
        EXPECT_EQ(ui.last.filter, kPictureFilter);
        EXPECT_EQ(ui.last.filterIndex, 2); // the JPEG entry shows first
    }
    // The Qt dialog shows every file under "All Files", names without a dot too.
    EXPECT_EQ(CQtUiServices::ToQtFilter(kPictureFilter).toStdString(),
              "Windows Metafiles (*.wmf);;JPEG File (*.jpg);; All Files (*)");
}

TEST(DIBitmap, RowsArePaddedToFourBytes) {
    TestApp();
    // A pixel takes 3 bytes and the row is rounded up to a multiple of 4: width 5 gives 15, padded
    // to 16, while 4 and 300 give 12 and 900 and need no padding.
    const struct {
        int width;
        int stride;
    } cases[] = {{1, 4}, {4, 12}, {5, 16}, {300, 900}};
    for (const auto& c : cases) {
        CDIBitmap bitmap;
        ASSERT_TRUE(bitmap.Create(c.width, 3, 24, TRUE));
        EXPECT_EQ(bitmap.GetStride(), c.stride) << c.width;
        EXPECT_EQ(bitmap.GetBitmapDimension(), CSize(c.width, 3));
    }
    // Zero width and a depth of 8 bits are both refused, and the object must then still count as
    // not created, with no bits to hand out.
    CDIBitmap refused;
    EXPECT_FALSE(refused.Create(0, 3, 24, TRUE));
    EXPECT_FALSE(refused.Create(3, 3, 8, TRUE));
    EXPECT_FALSE(refused.IsCreated());
    EXPECT_EQ(refused.GetBits(), nullptr);
}

TEST(JPGEncoder, WritesInBatchesAndTheDecoderSeesTheTrueColours) {
    TestApp();
    CScopedHeadlessUi ui;
    CTestDir dir("jpeg");
    CDIBitmap bitmap;
    ASSERT_TRUE(bitmap.Create(40, 70, 24, TRUE));
    {
        CQtDC dc(&bitmap.Image(), DT_RASPRINTER);
        dc.FillSolidRect(CRect(0, 0, 40, 70), RGB(255, 255, 255));
        // Pure blue reveals swapped channels, as it would decode as red. The patch fills a whole
        // 16 by 16 coding unit, so the white around it does not bleed into the pixel sampled at
        // (4, 4).
        dc.FillSolidRect(CRect(0, 0, 16, 16), RGB(0, 0, 255));
    }
    // The bitmap holds blue, green, red.
    EXPECT_EQ(bitmap.GetBits()[0], 255);
    EXPECT_EQ(bitmap.GetBits()[2], 0);

    CJPGEncoder encoder;
    CProgressLog progress;
    encoder.m_progress = &progress;
    ASSERT_TRUE(encoder.Encode(&bitmap, dir.Path("blue.jpg"), 90));
    // The position moves in batches of 32 rows. 70 is no multiple of 32, so the last batch has
    // only 6 rows and must still end exactly at the upper limit.
    EXPECT_THAT(progress.calls, ElementsAre("range 0 70", "pos 32", "pos 64", "pos 70"));
    EXPECT_TRUE(ui->History().empty());

    ASSERT_EQ(RunExternalTool({"djpeg", "-ppm", "-outfile", dir.Path("blue.ppm"), dir.Path("blue.jpg")}), 0)
        << "djpeg (Debian package libjpeg-turbo-progs, installed by scripts/setup.sh) must decode the file";
    const CPpm ppm = ReadPpm(dir.Path("blue.ppm"));
    ASSERT_EQ(ppm.width, 40);
    ASSERT_EQ(ppm.height, 70);
    // The lambda below indexes without a check, so the size of 8400 bytes has to be certain first.
    ASSERT_EQ(ppm.pixels.size(), 40u * 70u * 3u);
    // Channel 2 of (4, 4) is byte (4 * 40 + 4) * 3 + 2 = 494. The cast is needed because char may
    // be signed, and 255 would then read as -1.
    auto pixel = [&](int x, int y, int channel) { return (unsigned char)ppm.pixels[(y * 40 + x) * 3 + channel]; };
    EXPECT_TRUE(Near(pixel(4, 4, 0), 0) && Near(pixel(4, 4, 1), 0) && Near(pixel(4, 4, 2), 255))
        << int(pixel(4, 4, 0)) << " " << int(pixel(4, 4, 1)) << " " << int(pixel(4, 4, 2));
    EXPECT_TRUE(Near(pixel(30, 50, 0), 255) && Near(pixel(30, 50, 2), 255));
}

TEST(JPGEncoder, FailuresLeaveTheOldFileAndNoTemporaryOne) {
    TestApp();
    CScopedHeadlessUi ui;
    CTestDir dir("jpeg");
    const std::string target = dir.Path("keep.jpg");
    std::ofstream(target) << "old picture";

    // The library refuses a width above its limit.
    CDIBitmap wide;
    // One pixel above the limit of 65500 that the message must name; with only two rows the bitmap
    // stays below 400 KB.
    ASSERT_TRUE(wide.Create(65501, 2, 24, TRUE));
    CJPGEncoder encoder;
    EXPECT_FALSE(encoder.Encode(&wide, target, 90));
    EXPECT_EQ(ReadTextFile(target), "old picture");
    ASSERT_EQ(ui->History().size(), 1u);
    EXPECT_THAT(ui->History()[0].text, HasSubstr("65500"));
    EXPECT_THAT(ui->History()[0].text, HasSubstr(target));
    EXPECT_EQ(ui->History()[0].style & MB_ICONMASK, UINT(MB_ICONSTOP));
    // The kept picture is the only entry allowed, so a leftover temporary file is noticed whatever
    // its name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Dir()), {}), 1);

    // A file that cannot be made.
    ui->Clear();
    CDIBitmap small;
    ASSERT_TRUE(small.Create(4, 4, 24, TRUE));
    const std::string nowhere = dir.Path("missing/p.jpg");
    // The encoder is the one that has just failed, so this also needs it to be usable again after
    // an error.
    EXPECT_FALSE(encoder.Encode(&small, nowhere, 90));
    EXPECT_THAT(ui->Messages(), ElementsAre("JPGEncoding :\nCan't open " + nowhere + "\n"));
    CDIBitmap none;
    EXPECT_FALSE(encoder.Encode(&none, dir.Path("none.jpg"), 90));
}

TEST(ProgressWnd, ShowsItsCaptionAndMovesItsBar) {
    TestApp();
    CProgressWnd window;
    ASSERT_TRUE(window.Create());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Encoding JPEG file ...."));
    EXPECT_EQ(window.size(), QSize(300, 60));
    window.SetRange(0, 70);
    window.SetPos(32);
    EXPECT_EQ(window.Bar()->value(), 32);
    EXPECT_EQ(window.Bar()->maximum(), 70);
    window.grab().save(QStringLiteral("/tmp/pendral_progress.png"));
}

TEST(DictionaryRtf, ExampleDictionariesAreReadByARealReader) {
    TestApp();
    CScopedHeadlessUi ui;
    CTestDir dir("rtf");
    auto doc = OpenExample("pump.fsm");
    const std::string rtf = DictionariesRtf(*doc, "Courier New");
    // rfind() with position 0 can match only at the very start, which makes this a test for the
    // prefix.
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil Courier New;}}\\f0\\fs22 ", 0), 0u);
    // The temporary stream is destroyed at the end of the statement, so the file is flushed and
    // closed before the reader starts.
    std::ofstream(dir.Path("pump.rtf"), std::ios::binary) << rtf;
    std::string text;
    ASSERT_EQ(RunExternalTool({"unrtf", "--text", dir.Path("pump.rtf")}, &text), 0)
        << "unrtf (installed by scripts/setup.sh) must read the file";
    EXPECT_THAT(text, HasSubstr("State name dictionary"));
    EXPECT_THAT(text, HasSubstr("Input name dictionary"));
    for (const std::string& name : StateNames(*doc))
        EXPECT_THAT(text, HasSubstr(name));

    CopyDictionariesAsRtf(*doc, "Courier New");
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // The clipboard must offer both forms at once: the same Rich Text bytes as above, and plain
    // text for programs that cannot read them.
    EXPECT_EQ(data->data(QString::fromLatin1(kMimeRtf)).toStdString(), rtf);
    EXPECT_TRUE(data->text().contains(QStringLiteral("State name dictionary\n")));
    EXPECT_TRUE(data->text().contains(QString::fromStdString("2 " + StateNames(*doc)[1])));
}

TEST(DictionaryRtf, PlainTextOfCellsRowsAndEscapes) {
    // The font table gives no text, escaped braces come out bare, and the space after \cell only
    // ends the control word. \cell becomes a tab and \row a line break, while \'8a stays the
    // single byte 8A instead of being converted to Unicode.
    EXPECT_EQ(RtfPlainText("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil A;}}\\f0\\fs22 \\pard\\intbl 1 \\{x\\}\\cell "
                           "\\'8a\\cell\\row}"),
              "1 {x}\t\x8A\t\n");
}

// The metafiles of a table of the example machine and of its diagram, measured on a screen-like
// device, are read by a real converter.
TEST(Metafile, ExampleTableAndDiagramAreReadByARealConverter) {
    TestApp();
    CScopedHeadlessUi ui;
    CTestDir dir("emf");
    auto doc = OpenExample("pump.fsm");
    // Only backs the reference device for the font and the metafiles. Nothing is drawn on it here,
    // so its small size does not matter.
    QImage screen(16, 16, QImage::Format_RGB32);
    CQtDC reference(&screen);
    CFont font;
    // The size is in tenths of a point, so 100 is a 10 point font.
    ASSERT_TRUE(font.CreatePointFont(100, "Courier New", &reference));

    CTable* table = doc->GetTableAt(1);
    ASSERT_NE(table, nullptr);
    std::string stateName;
    table->GetStateName(stateName);
    {
        // The length is given because the text holds a NUL, at which a view made from the bare
        // literal would stop: 6 letters and the NUL make 7.
        CEmfDC emf(reference, nullptr, std::string_view("Dornik\0", 7));
        // As the table view draws.
        emf.SelectStockObject(HOLLOW_BRUSH);
        // The font must be selected before GetTextMetrics(), which measures the selected font and
        // so decides the cell size.
        emf.SelectObject(font);
        TEXTMETRIC tm;
        emf.GetTextMetrics(&tm);
        const CSize cell(tm.tmAveCharWidth + 1, tm.tmHeight);
        CDummyField::InitFillBrush();
        // Runs before Draw() with the same device, cell and last argument, so that both work from
        // the same measurements.
        table->CalcHeight(&emf, &cell, 0);
        CPoint origin(0, 0);
        table->Draw(&emf, origin, &cell, 0);
        const std::vector<std::uint8_t> bytes = emf.Close();
        EXPECT_FALSE(ReadEmfRecords(bytes).empty());
        std::ofstream(dir.Path("table.emf"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    ASSERT_EQ(RunExternalTool({"emf2svg-conv", "-i", dir.Path("table.emf"), "-o", dir.Path("table.svg")}), 0);
    const std::string tableSvg = ReadTextFile(dir.Path("table.svg"));
    EXPECT_THAT(tableSvg, HasSubstr(stateName));
    EXPECT_THAT(tableSvg, HasSubstr("RunOff")); // the entry action of the example's Init table

    {
        // 6 letters, the NUL and 9 letters make 16; a shorter count would cut the second name.
        CEmfDC emf(reference, nullptr, std::string_view("Dornik\0GraphView", 16));
        doc->UpdateStateGraphics(nullptr);
        // GDI applies the mapping in force at the time of each drawing call, so it has to be set
        // before DrawDiagram().
        PrepareDiagramMapping(&emf, *doc);
        CDiagramDrawOptions options;
        options.picture = true;
        options.font = &font;
        DrawDiagram(&emf, *doc, options);
        // Writes the file directly, whereas the table went through the bytes of Close(), so both
        // ways of ending a metafile are used.
        emf.CloseToFile(dir.Path("diagram.emf"));
    }
    ASSERT_EQ(RunExternalTool({"emf2svg-conv", "-i", dir.Path("diagram.emf"), "-o", dir.Path("diagram.svg")}), 0);
    const std::string svg = ReadTextFile(dir.Path("diagram.svg"));
    for (const std::string& name : StateNames(*doc))
        EXPECT_THAT(svg, HasSubstr(name));
}

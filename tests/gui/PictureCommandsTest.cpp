// The picture and Rich Text commands of the table and diagram views, run as their menu entries run
// them, with every file read back by a real consumer: metafiles by emf2svg-conv (and the drawing
// rasterised by rsvg-convert), JPEG files by djpeg, Rich Text by unrtf.

#include "EmfRecords.h"
#include "ExternalTool.h"
#include "MachineWindows.h"
#include "StartUi.h"
#include "documents/PrjDoc.h"
#include "export/PictureFile.h"
#include "export/PictureFiles.h"
#include "export/PictureScale.h"
#include "machineview/TableStrings.h"
#include "model/services/CurrentProject.h"
#include "model/support/TextHelpers.h"
#include "platform/qt/DesktopServices.h"

#include <gmock/gmock.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <filesystem>
#include <fstream>
#include <set>

using namespace machine_windows;
using ::testing::HasSubstr;

namespace {

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const std::string& path, const QByteArray& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.constData(), std::streamsize(bytes.size()));
}

// The metafile's header: its bounds, its frame (0.01 mm) and its description.
struct CEmfHeader {
    CRect bounds, frame;
    std::u16string description;
};

CEmfHeader HeaderOf(const std::vector<std::uint8_t>& bytes) {
    CEmfHeader h;
    const std::vector<CEmfRecord> records = ReadEmfRecords(bytes);
    if (records.empty() || records[0].type != 1)
        return h;
    const CEmfRecord& r = records[0];
    h.bounds = CRect(r.I32(8), r.I32(12), r.I32(16), r.I32(20));
    h.frame = CRect(r.I32(24), r.I32(28), r.I32(32), r.I32(36));
    h.description = r.Utf16(r.U32(64), r.U32(60));
    return h;
}

// A metafile read by the converter and its SVG drawn into pixels.
QImage MetafilePixels(const std::string& emf, std::string* svgText = nullptr) {
    const std::string svg = emf + ".svg";
    const std::string png = emf + ".png";
    EXPECT_EQ(RunExternalTool({"emf2svg-conv", "-i", emf, "-o", svg}), 0)
        << "emf2svg-conv (installed by scripts/setup.sh) must read " << emf;
    if (svgText != nullptr)
        *svgText = ReadTextFile(svg);
    EXPECT_EQ(RunExternalTool({"rsvg-convert", "-b", "white", "-o", png, svg}), 0)
        << "rsvg-convert (librsvg2-bin, installed by scripts/setup.sh) must draw " << svg;
    return QImage(QString::fromStdString(png));
}

// A JPEG file decoded by djpeg.
QImage JpegPixels(const std::string& jpg) {
    const std::string ppm = jpg + ".ppm";
    EXPECT_EQ(RunExternalTool({"djpeg", "-ppm", "-outfile", ppm, jpg}), 0)
        << "djpeg (libjpeg-turbo-progs, installed by scripts/setup.sh) must decode " << jpg;
    return QImage(QString::fromStdString(ppm), "PPM");
}

bool IsDark(QRgb c) {
    return qGray(c) < 100;
}
bool IsWhite(QRgb c) {
    return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240;
}

// The first row that is dark over most of the image's width (a ruled line of a table), or -1.
int FirstRuledRow(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        int dark = 0;
        for (int x = 0; x < image.width(); ++x)
            dark += IsDark(image.pixel(x, y)) ? 1 : 0;
        if (dark > image.width() * 3 / 4)
            return y;
    }
    return -1;
}

std::set<std::string> FilesUnder(const std::filesystem::path& dir) {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            files.insert(std::filesystem::relative(entry.path(), dir).string());
    return files;
}

class PictureCommands : public DiagramWindow {
protected:
    void SetUp() override {
        OpenDiagram();
        m_table = OpenTable(m_doc, 1);
        ASSERT_NE(m_table, nullptr);
    }
    CFsmTableView* m_table = nullptr;
};

} // namespace

TEST(PictureScale, FitsThePageAndStopsTheBitmapLoopAtOne) {
    EXPECT_DOUBLE_EQ(CalcPictureScale(20000, 28700), 1.0);
    EXPECT_DOUBLE_EQ(CalcPictureScale(40000, 10000), 0.5);  // width decides
    EXPECT_DOUBLE_EQ(CalcPictureScale(10000, 57400), 0.5);  // height decides
    EXPECT_DOUBLE_EQ(CalcPictureScale(10000, 14350), 2.0);  // small pictures may grow
    EXPECT_DOUBLE_EQ(CalcPictureScale(0, 100), 1.0);

    CDeviceCaps screen; // 1920 x 1440, 508 mm wide
    EXPECT_EQ(ScreenPictureScale(screen), 97);
    CSize size;
    // Fits at once: unchanged.
    EXPECT_EQ(FitPictureScale(97, [](int s) { return CSize(s * 10, s * 10); }, screen, &size), 97);
    EXPECT_EQ(size, CSize(970, 970));
    // 10 % steps, cut to integers: 100, 90, 81, 72 ... until 16 screens hold it.
    const auto square = [](int s) { return CSize(s * 600, s * 600); };
    const int fitted = FitPictureScale(100, square, screen, &size);
    EXPECT_LE((long long)size.cx * size.cy, 16LL * 1920 * 1440 + 1);
    EXPECT_GT((long long)(fitted * 10 / 9 + 1) * 600 * (fitted * 10 / 9 + 1) * 600, 16LL * 1920 * 1440 + 1);
    // A picture too large even at scale 1 stops there instead of reaching 0.
    EXPECT_EQ(FitPictureScale(97, [](int s) { return CSize(s * 100000, s * 100000); }, screen, &size), 1);
    EXPECT_EQ(size, CSize(100000, 100000));
}

TEST(PictureFiles, StateNamesStayInsideTheFolder) {
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"Idle", "/out/01_Idle.jpg"},     {"a/b", "/out/01_a_b.jpg"},   {"..\\..\\x", "/out/01_.._.._x.jpg"},
        {"c:d*e?\"<>|", "/out/01_c_d_e_____.jpg"}, {"tab\there", "/out/01_tab_here.jpg"}, {"", "/out/01__.jpg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatePictureFile("/out/", 1, c.name, ".jpg"), c.file) << c.name;
    EXPECT_EQ(SafePictureFileName(".."), "_");
}

TEST_F(PictureCommands, TablePicturesAreReadByTheirConsumers) {
    const CSize cell = m_table->GetCharCellSize();
    const int lines = m_doc->GetTableAt(1)->GetRowLine(nullptr);
    const CSize pixels((kTableColumns + 1) * cell.cx + 1, lines * cell.cy + 1);

    // Metafile, by the dialog's first filter.
    m_ui->QueuePath(Path("init"), 1);
    ASSERT_TRUE(m_table->RunCommand(ID_STATE_PICTURE_SAVE));
    ASSERT_TRUE(std::filesystem::exists(Path("init.wmf")));
    const CEmfHeader header = HeaderOf(ReadBytes(Path("init.wmf")));
    EXPECT_EQ(header.description, std::u16string(u"Dornik\0\0", 8));
    const CDeviceCaps& screen = GetScreenDeviceCaps();
    EXPECT_EQ(header.frame.right, LONG(pixels.cx * 100LL * screen.horzSize / screen.horzRes));
    EXPECT_EQ(header.frame.bottom, LONG(pixels.cy * 100LL * screen.vertSize / screen.vertRes));
    std::string svg;
    const QImage drawn = MetafilePixels(Path("init.wmf"), &svg);
    EXPECT_THAT(svg, HasSubstr("Init"));
    EXPECT_THAT(svg, HasSubstr("Start"));

    // JPEG, the preselected filter: one pixel a pixel at the screen's resolution.
    m_ui->QueuePath(Path("init"), 0);
    ASSERT_TRUE(m_table->RunCommand(ID_STATE_PICTURE_SAVE));
    const QImage jpeg = JpegPixels(Path("init.jpg"));
    ASSERT_FALSE(jpeg.isNull());
    EXPECT_EQ(jpeg.size(), QSize(pixels.cx, pixels.cy));
    EXPECT_TRUE(IsWhite(jpeg.pixel(1, 1)));
    // The first ruled line of the table lies below the half-cell margin; the "Entry action" cell
    // of the state row under it is filled grey.
    const int ruled = FirstRuledRow(jpeg);
    EXPECT_GE(ruled, cell.cy / 2);
    EXPECT_LE(ruled, 3 * cell.cy);
    const QPoint fill(45 * cell.cx, ruled + cell.cy);
    const QRgb grey = jpeg.pixel(fill);
    EXPECT_FALSE(IsWhite(grey) || IsDark(grey)) << std::hex << grey;
    jpeg.save(QStringLiteral("/tmp/pendral_table_picture.png"));

    // The converter draws the metafile's bounds: the same cell is grey there.
    ASSERT_FALSE(drawn.isNull());
    drawn.save(QStringLiteral("/tmp/pendral_table_metafile.png"));
    const CRect& b = header.bounds;
    EXPECT_NEAR(drawn.width(), b.Width(), 1);
    EXPECT_NEAR(drawn.height(), b.Height(), 1);
    const QRgb same = drawn.pixel(fill.x() - b.left, fill.y() - b.top);
    EXPECT_NEAR(qGray(same), qGray(grey), 16) << std::hex << same << " " << grey;
    EXPECT_TRUE(IsWhite(drawn.pixel(drawn.width() - 4, 4 + cell.cy)));
    EXPECT_TRUE(m_ui->Messages().empty());

    // A file that cannot be made: one message naming it, for either kind.
    for (const int filter : {1, 2}) {
        m_ui->Clear();
        m_ui->QueuePath(Path("missing/init"), filter);
        ASSERT_TRUE(m_table->RunCommand(ID_STATE_PICTURE_SAVE));
        ASSERT_EQ(m_ui->Messages().size(), 1u) << filter;
        EXPECT_THAT(m_ui->Messages()[0], HasSubstr(Path(filter == 1 ? "missing/init.wmf" : "missing/init.jpg")));
    }
    m_ui->Clear();
    EXPECT_TRUE(m_ui->Messages().empty());
}

TEST_F(PictureCommands, DiagramPicturesAreReadByTheirConsumers) {
    const CRect extent = m_view->PictureExtent();
    EXPECT_GE(extent.Width(), 300);
    EXPECT_GE(extent.Height(), 400);
    m_ui->QueuePath(Path("tank_diagram"), 1);
    ASSERT_TRUE(m_view->RunCommand(ID_DIAGRAM_PICTURE_SAVE));
    const CEmfHeader header = HeaderOf(ReadBytes(Path("tank_diagram.wmf")));
    EXPECT_EQ(header.description, std::u16string(u"Dornik\0GraphView\0\0", 18));
    std::string svg;
    const QImage drawn = MetafilePixels(Path("tank_diagram.wmf"), &svg);
    for (const char* name : {"Init", "Run"})
        EXPECT_THAT(svg, HasSubstr(name));
    ASSERT_FALSE(drawn.isNull());

    m_ui->QueuePath(Path("tank_diagram"), 2);
    ASSERT_TRUE(m_view->RunCommand(ID_DIAGRAM_PICTURE_SAVE));
    const QImage jpeg = JpegPixels(Path("tank_diagram.jpg"));
    ASSERT_FALSE(jpeg.isNull());
    const int scale = ScreenPictureScale(GetScreenDeviceCaps());
    EXPECT_EQ(jpeg.size(), QSize(int(extent.Width() * scale / 100 * 1.1), int(extent.Height() * scale / 100 * 1.1)));
    EXPECT_TRUE(IsWhite(jpeg.pixel(jpeg.width() - 2, jpeg.height() - 2)));
    // Inside the Init node, below its middle line: the node's fill.
    CRect circle;
    Node(1)->GetCircleRect(&circle);
    const double k = double(jpeg.width()) / extent.Width();
    const QRgb fill = jpeg.pixel(int((circle.left + circle.Width() / 5 - extent.left) * k),
                                 int((circle.CenterPoint().y + circle.Height() / 8 - extent.top) * k));
    EXPECT_GT(qGreen(fill), qRed(fill) + 30) << std::hex << fill;
    int green = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            green += qGreen(drawn.pixel(x, y)) > qRed(drawn.pixel(x, y)) + 30 ? 1 : 0;
    EXPECT_GT(green, 1000); // the nodes' fill, drawn by the converter
    jpeg.save(QStringLiteral("/tmp/pendral_diagram_picture.png"));
    drawn.save(QStringLiteral("/tmp/pendral_diagram_metafile.png"));
    EXPECT_TRUE(m_ui->Messages().empty());
}

TEST_F(PictureCommands, ClipboardMetafilesAreReadBackAndTheDictionariesAsRtf) {
    const struct {
        CFsmView* view;
        UINT command;
        std::u16string description;
        const char* name;
    } cases[] = {
        {m_table, ID_STATE_PICTURE_COPY, std::u16string(u"Dornik\0\0", 8), "Init"},
        {m_view, ID_DIAGRAM_PICTURE_COPY, std::u16string(u"Dornik\0GraphView\0\0", 18), "Run"},
    };
    for (const auto& c : cases) {
        QGuiApplication::clipboard()->clear();
        ASSERT_TRUE(c.view->RunCommand(c.command)) << c.command;
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        const QByteArray emf = data->data(QString::fromLatin1(kMimeEmf));
        const std::vector<std::uint8_t> bytes(emf.begin(), emf.end());
        EXPECT_EQ(HeaderOf(bytes).description, c.description) << c.command;
        const std::string file = Path("clip" + std::to_string(c.command) + ".emf");
        WriteBytes(file, emf);
        std::string svg;
        MetafilePixels(file, &svg);
        EXPECT_THAT(svg, HasSubstr(c.name));
        // Programs without metafiles get a bitmap of the same picture.
        EXPECT_FALSE(qvariant_cast<QImage>(data->imageData()).isNull()) << c.command;
    }

    ASSERT_TRUE(m_table->RunCommand(ID_DICTIONARIES_RTF));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    WriteBytes(Path("dicts.rtf"), data->data(QString::fromLatin1(kMimeRtf)));
    std::string text;
    ASSERT_EQ(RunExternalTool({"unrtf", "--text", Path("dicts.rtf")}, &text), 0)
        << "unrtf (installed by scripts/setup.sh) must read the clipboard's Rich Text";
    for (const char* name : {"State name dictionary", "Init", "Run", "Start", "Stop", "Motor"})
        EXPECT_THAT(text, HasSubstr(name));
    // The diagram view offers the dictionaries too (the command is the views' base's).
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(m_view->RunCommand(ID_DICTIONARIES_RTF));
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->data(QString::fromLatin1(kMimeRtf)).isEmpty());
}

// A state whose name holds a path separator (a file written elsewhere may hold one).
TEST_F(PictureCommands, SaveAllWritesEveryPictureInsideItsFolder) {
    m_doc->GetAllDict().GetStateDict().AddOwned(std::make_unique<CStateName>("a/b", short(-1)));
    ASSERT_TRUE(m_doc->AddStateAt("a/b", 400, 300));
    const std::filesystem::path out = m_dir.Dir() / "out";
    std::filesystem::create_directory(out);
    const std::string folder = (out / "tank.fsm graphics").string() + "/";
    std::vector<std::string> ids;
    for (int i = 1; i < m_doc->GetTableCount(); ++i) {
        char id[8];
        std::snprintf(id, sizeof id, "%02d_", m_doc->GetTableAt(i)->GetStateId());
        ids.push_back(id);
    }
    const std::set<std::string> names = {"tank.fsm graphics/" + ids[0] + "Init", "tank.fsm graphics/" + ids[1] + "Run",
                                         "tank.fsm graphics/" + ids[2] + "a_b", "tank.fsm graphics/00_Always"};
    const auto with = [&](const char* extension, bool diagram) {
        std::set<std::string> files;
        for (const std::string& n : names)
            files.insert(n + extension);
        if (diagram)
            files.insert("tank.fsm graphics/tank.jpg");
        return files;
    };

    // The table view: a file dialog whose chosen filter gives the kind; its folder gets the pictures.
    m_ui->QueuePath((out / "any name").string(), 1);
    ASSERT_TRUE(m_table->RunCommand(ID_SAVE_ALL_PICTURES));
    EXPECT_EQ(FilesUnder(out), with(".wmf", false));
    std::string svg;
    MetafilePixels(folder + ids[2] + "a_b.wmf", &svg);
    EXPECT_THAT(svg, HasSubstr("a/b"));
    std::filesystem::remove_all(out / "tank.fsm graphics");

    m_ui->QueuePath((out / "any name").string(), 2);
    ASSERT_TRUE(m_table->RunCommand(ID_SAVE_ALL_PICTURES));
    EXPECT_EQ(FilesUnder(out), with(".jpg", false));
    std::filesystem::remove_all(out / "tank.fsm graphics");

    // The diagram: a folder, JPEG pictures and the diagram's own; an existing folder is used.
    std::filesystem::create_directory(out / "tank.fsm graphics");
    m_ui->QueuePath(out.string());
    ASSERT_TRUE(m_view->RunCommand(ID_SAVE_ALL_PICTURES));
    EXPECT_EQ(FilesUnder(out), with(".jpg", true));
    for (const std::string& file : FilesUnder(out))
        EXPECT_FALSE(JpegPixels((out / file).string()).isNull()) << file;
    EXPECT_TRUE(m_ui->Messages().empty());

    // A folder that cannot be made: one message naming it, nothing written.
    const std::string missing = (m_dir.Dir() / "missing").string();
    m_ui->QueuePath(missing);
    ASSERT_TRUE(m_view->RunCommand(ID_SAVE_ALL_PICTURES));
    m_ui->QueuePath(missing + "/x.jpg", 2);
    ASSERT_TRUE(m_table->RunCommand(ID_SAVE_ALL_PICTURES));
    EXPECT_THAT(m_ui->Messages(), ::testing::ElementsAre("Can't create the folder " + missing + "/tank.fsm graphics/",
                                                         "Can't create the folder " + missing + "/tank.fsm graphics/"));
    EXPECT_FALSE(std::filesystem::exists(missing));
    // Cancel writes nothing and asks nothing more.
    m_ui->Clear();
    ASSERT_TRUE(m_view->RunCommand(ID_SAVE_ALL_PICTURES));
    ASSERT_TRUE(m_table->RunCommand(ID_SAVE_ALL_PICTURES));
    EXPECT_TRUE(m_ui->Messages().empty());
}

namespace {

// Leaves no project current and the fixture's UI installed, however the test ends.
struct CRestore {
    IUiServices* ui;
    ~CRestore() {
        SetCurrentPrjDoc(nullptr);
        SetUiServices(ui);
    }
};

} // namespace

// The example plant's project holds the pump: its picture dialogs start in the project's graphics
// directory, which they create; opening the project does not.
TEST_F(MachineWindows, PictureDialogsOfAProjectMemberStartInTheGraphicsDirectory) {
    const std::filesystem::path plant = m_dir.Dir() / "plant";
    std::filesystem::copy(PENDRAL_SOURCE_DIR "/data/example", plant);
    const CRestore restore{&Ui()};
    std::string graphics;
    {
        CPrjDoc project;
        project.m_bAutoDelete = FALSE;
        ASSERT_TRUE(project.OnOpenDocument((plant / "plant.prj").string()));
        project.SetDirectories("", "", "pictures/pump");
        graphics = project.GetGraphicsDir();
        ASSERT_TRUE(project.OnSaveDocument((plant / "plant.prj").string()));
    }
    ASSERT_EQ(graphics, (plant / "pictures/pump/").string());
    std::filesystem::remove_all(plant / "pictures");
    // Opening the project creates nothing.
    CPrjDoc reopened;
    reopened.m_bAutoDelete = FALSE;
    ASSERT_TRUE(reopened.OnOpenDocument((plant / "plant.prj").string()));
    SetCurrentPrjDoc(&reopened);
    EXPECT_FALSE(std::filesystem::exists(plant / "pictures"));

    auto* doc = dynamic_cast<CFsmDoc*>(m_diagramTemplate.OpenDocumentFile((plant / "pump.fsm").string()));
    ASSERT_NE(doc, nullptr);
    CFsmGraphicView* diagram = Diagram(doc);
    ASSERT_NE(diagram, nullptr);
    doc->SetCurrentPos(doc->GetTableAt(1));
    CStartUi ui;
    SetUiServices(&ui);
    for (const UINT command : {UINT(ID_DIAGRAM_PICTURE_SAVE), UINT(ID_STATE_PICTURE_SAVE), UINT(ID_SAVE_ALL_PICTURES)}) {
        std::filesystem::remove_all(plant / "pictures");
        ui.starts.clear();
        ASSERT_TRUE(diagram->RunCommand(command)) << command;
        ASSERT_EQ(ui.starts.size(), 1u) << command;
        EXPECT_EQ(ui.starts[0].rfind(graphics, 0), 0u) << command << " " << ui.starts[0];
        EXPECT_TRUE(std::filesystem::is_directory(graphics)) << command;
    }
    // A file where the folder should be: the dialog starts in the document's folder, unasked.
    std::filesystem::remove_all(plant / "pictures");
    std::ofstream((plant / "pictures").string()) << "in the way";
    ui.starts.clear();
    ASSERT_TRUE(diagram->RunCommand(ID_DIAGRAM_PICTURE_SAVE));
    ASSERT_EQ(ui.starts.size(), 1u);
    EXPECT_EQ(ui.starts[0], plant.string() + "/pump");
    EXPECT_TRUE(ui.Messages().empty());
}

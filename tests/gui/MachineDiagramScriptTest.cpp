// The machine diagram through the real program, scripted: the example plant opened, its diagram
// shown, a box dragged, the project saved and the window grabbed; opened again, the box is where it
// was dropped. Then its pictures and its print: a metafile, a JPEG file and a PDF file, each read
// by its consumer.

#include "ExternalTool.h"
#include "GuiTestSupport.h"
#include "PdfReaders.h"
#include "TestDir.h"

#include "documents/MachineDiagramItems.h"
#include "documents/PrjDoc.h"
#include "model/services/AppServices.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>

namespace {

// %1 the project, %2 the folder, %3 %4 %5 %6 the drag in the diagram window.
const char* const kDiagramScript = R"(open %1
command 32884
command 32875
drag active %3 %4 %5 %6
command 32823
grab active %2/diagram.png
dump %2/dump.json
)";

// %1 the project, %2 the folder.
const char* const kPictureScript = R"(open %1
command 32884
file %2/system.wmf 1
command 32872
file %2/system.jpg 2
command 32872
wait 50
file %2/system.pdf
command 57607
dump %2/dump.json
)";

// Diagram units of a pixel at zoom 100 on a screen of 96 pixels per inch.
constexpr double kUnitsPerPixel = 254.0 / 96.0;

std::unique_ptr<CPrjDoc> OpenPlant(const std::string& path) {
    auto doc = std::make_unique<CPrjDoc>();
    doc->m_bAutoDelete = FALSE;
    EXPECT_TRUE(doc->OnOpenDocument(path));
    return doc;
}

// A copy of the example plant in the test's folder; its project file.
std::string CopyPlant(CTestDir& dir) {
    const std::filesystem::path plant = std::filesystem::path(dir.Path("")) / "plant";
    std::filesystem::copy(PENDRAL_SOURCE_DIR "/data/example", plant, std::filesystem::copy_options::recursive);
    return (plant / "plant.prj").string();
}

CGraphVfsm* Box(CPrjDoc& doc, const std::string& name) {
    for (CGraphVfsm* item : doc.GetDiagramItems())
        if (item->GetType() == 0 && item->GetName() == name)
            return item;
    return nullptr;
}

} // namespace

TEST(MachineDiagramScript, ADraggedBoxStaysWhereItWasDropped) {
    TestApp();
    CTestDir dir("sms_diagram");
    const std::string path = CopyPlant(dir);
    const std::filesystem::path plant = std::filesystem::path(path).parent_path();
    std::string name;
    CRect before;
    QPoint press;
    bool snap = false;
    CSize grid;
    {
        CScopedHeadlessUi ui;
        CScopedHeadlessApp app;
        std::unique_ptr<CPrjDoc> doc = OpenPlant(path);
        // Where the default settings put the boxes: zoom 100, no scrolling.
        doc->ResetDiagramView(TRUE);
        CGraphVfsm* first = nullptr;
        for (CGraphVfsm* item : doc->GetDiagramItems())
            if (item->GetType() == 0 && (first == nullptr || item->m_rect.top < first->m_rect.top ||
                                         (item->m_rect.top == first->m_rect.top && item->m_rect.left < first->m_rect.left)))
                first = item;
        ASSERT_NE(first, nullptr);
        name = first->GetName();
        before = first->m_rect;
        snap = doc->GetSnapToGrid() != FALSE;
        grid = doc->GetGridSize();
        const CPoint centre = before.CenterPoint();
        // The frame's border and title bar lie above and left of the view.
        press = QPoint(int(centre.x / kUnitsPerPixel) + 5, int(centre.y / kUnitsPerPixel) + 25);
    }
    const QPoint drop = press + QPoint(120, 80);
    const QString folder = QString::fromStdString(plant.string());
    const QString text = QString::fromLatin1(kDiagramScript)
                             .arg(QString::fromStdString(path), folder)
                             .arg(press.x())
                             .arg(press.y())
                             .arg(drop.x())
                             .arg(drop.y());
    QJsonObject dump;
    ASSERT_EQ(RunScriptInFolder(folder, text, dump), "");
    EXPECT_EQ(dump[QStringLiteral("activeWindowKind")].toInt(), 2134);
    EXPECT_TRUE(dump[QStringLiteral("messages")].toArray().isEmpty())
        << QJsonDocument(dump[QStringLiteral("messages")].toArray()).toJson().toStdString();
    for (const auto& d : dump[QStringLiteral("documents")].toArray())
        EXPECT_FALSE(d.toObject()[QStringLiteral("modified")].toBool()) << "saved";

    const QImage picture(folder + QStringLiteral("/diagram.png"));
    ASSERT_FALSE(picture.isNull());
    const QByteArray keep = qgetenv("PENDRAL_GRAB_DIR");
    picture.save(QString::fromLocal8Bit(keep.isEmpty() ? QByteArray("/tmp") : keep) +
                 QStringLiteral("/pendral_sms_diagram.png"));

    CScopedHeadlessUi ui;
    CScopedHeadlessApp app;
    std::unique_ptr<CPrjDoc> reopened = OpenPlant(path);
    CGraphVfsm* box = Box(*reopened, name);
    ASSERT_NE(box, nullptr);
    // The drop in diagram units; the grid's cell when it snaps.
    const double dx = 120 * kUnitsPerPixel, dy = 80 * kUnitsPerPixel;
    const double slack = snap ? std::max(grid.cx, grid.cy) + 5 : 8;
    EXPECT_EQ(box->m_rect.Width(), before.Width());
    EXPECT_NEAR(box->m_rect.left - before.left, dx, slack) << name;
    EXPECT_NEAR(box->m_rect.top - before.top, dy, slack) << name;
}

TEST(MachineDiagramScript, PicturesAndPrintOfTheDiagram) {
    TestApp();
    CTestDir dir("sms_pictures");
    const std::string path = CopyPlant(dir);
    const std::filesystem::path plant = std::filesystem::path(path).parent_path();
    const QString folder = QString::fromStdString(plant.string());
    QJsonObject dump;
    ASSERT_EQ(RunScriptInFolder(folder, QString::fromLatin1(kPictureScript).arg(QString::fromStdString(path), folder),
                                dump),
              "");
    EXPECT_TRUE(dump[QStringLiteral("messages")].toArray().isEmpty())
        << QJsonDocument(dump[QStringLiteral("messages")].toArray()).toJson().toStdString();
    const std::string at = plant.string() + "/";
    ASSERT_EQ(RunExternalTool({"emf2svg-conv", "-i", at + "system.wmf", "-o", at + "system.svg"}), 0);
    {
        CScopedHeadlessUi ui;
        CScopedHeadlessApp app;
        std::unique_ptr<CPrjDoc> doc = OpenPlant(path);
        const std::string svg = ReadTextFile(at + "system.svg");
        for (CGraphVfsm* item : doc->GetDiagramItems()) {
            if (item->GetType() == 0) {
                EXPECT_NE(svg.find(item->GetName()), std::string::npos) << item->GetName();
            }
        }
    }
    ASSERT_EQ(RunExternalTool({"djpeg", "-ppm", "-outfile", at + "system.ppm", at + "system.jpg"}), 0);
    EXPECT_FALSE(QImage(QString::fromStdString(at + "system.ppm"), "PPM").isNull());
    // The example fits one page at the stored printer zoom.
    EXPECT_GE(pdf_readers::PdfPages(at + "system.pdf"), 1);
    const QByteArray keep = qgetenv("PENDRAL_GRAB_DIR");
    const std::string png = (keep.isEmpty() ? std::string("/tmp") : keep.toStdString()) + "/pendral_sms_print.png";
    EXPECT_GT(pdf_readers::Ink(pdf_readers::RenderPage(at + "system.pdf", 1, png)), 0.0005);
}

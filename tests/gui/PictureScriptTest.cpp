// The picture commands through the real program, scripted: the example's pump diagram saved as a
// metafile and as a JPEG file, then a state's table, opened from the diagram, as a metafile; every
// file read by its consumer.

#include "ExternalTool.h"
#include "MachineWindows.h"
#include "GuiTestSupport.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <filesystem>

namespace {

// %1 the machine, %2 the folder, %3 %4 the point of the first state in the diagram window.
const char* const kPictureScript = R"(open %1
file %2/diagram.wmf 1
command 32867
file %2/diagram.jpg 2
command 32867
dblclick active %3 %4
wait 50
file %2/table 1
command 32839
dump %2/dump.json
)";

} // namespace

TEST(PictureScript, DiagramAndTablePicturesOfThePump) {
    TestApp();
    CTestDir dir("pictures");
    const std::string pump = dir.Path("pump.fsm");
    std::filesystem::copy_file(PENDRAL_SOURCE_DIR "/data/example/pump.fsm", pump);
    QPoint node;
    std::string state;
    {
        CScopedHeadlessUi ui;
        CScopedHeadlessApp app;
        CFsmDoc doc;
        doc.m_bAutoDelete = FALSE;
        ASSERT_TRUE(doc.OnOpenDocument(pump));
        doc.GetTableAt(1)->GetStateName(state);
        const CFsmGraphicObjectState* first = DiagramNodeOf(doc.GetTableAt(1));
        ASSERT_NE(first, nullptr);
        // Diagram units are pixels at the stored zoom of 100; the frame's border and title bar lie
        // above and left of the view.
        const CPoint origin = doc.ViewSettings().viewportOrigin;
        node = QPoint(first->m_position.x - origin.x + 5, first->m_position.y - origin.y + 25);
    }
    const QString folder = QString::fromStdString(dir.Path(""));
    const QString text = QString::fromLatin1(kPictureScript)
                             .arg(QString::fromStdString(pump), folder)
                             .arg(node.x())
                             .arg(node.y());
    QJsonObject dump;
    ASSERT_EQ(RunScriptInFolder(folder, text, dump), "");
    EXPECT_EQ(dump[QStringLiteral("activeChild")].toString().toStdString(), "pump.fsm : State: " + state);
    EXPECT_TRUE(dump[QStringLiteral("messages")].toArray().isEmpty())
        << QJsonDocument(dump[QStringLiteral("messages")].toArray()).toJson().toStdString();

    for (const char* emf : {"diagram.wmf", "table.wmf"}) {
        const std::string svg = dir.Path(std::string(emf) + ".svg");
        ASSERT_EQ(RunExternalTool({"emf2svg-conv", "-i", dir.Path(emf), "-o", svg}), 0) << emf;
        EXPECT_NE(ReadTextFile(svg).find(state), std::string::npos) << emf;
    }
    const std::string ppm = dir.Path("diagram.ppm");
    ASSERT_EQ(RunExternalTool({"djpeg", "-ppm", "-outfile", ppm, dir.Path("diagram.jpg")}), 0);
    const QImage diagram(QString::fromStdString(ppm), "PPM");
    ASSERT_FALSE(diagram.isNull());
    EXPECT_GT(diagram.width(), 300);
    EXPECT_EQ(qGray(diagram.pixel(diagram.width() - 2, diagram.height() - 2)), 255);
    const QByteArray keep = qgetenv("PENDRAL_GRAB_DIR");
    diagram.save(QString::fromLocal8Bit(keep.isEmpty() ? QByteArray("/tmp") : keep) +
                 QStringLiteral("/pendral_pump_diagram.png"));
}

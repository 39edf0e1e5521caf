// The diagram's state insertion and Find through the real program, scripted: a double click on
// empty space of the pump's diagram names a new state in the state-name dialog (the name typed,
// Enter inserts it into the list, OK is two tabs on), Ctrl+F finds that name, and the table
// window of the hit is the active one.

#include "MachineWindows.h"
#include "GuiTestSupport.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>

namespace {

// %1 the machine, %2 the folder, %3 %4 a point of empty space in the diagram window.
const char* const kFindScript = R"(open %1
dblclick active %3 %4
wait 50
keys Settle{Enter}
wait 50
grab State Name Dictionary %2/statename.png
keys {Tab}{Tab}{Space}
wait 50
grab pump.fsm %2/diagram.png
keys {Ctrl+F}
wait 50
keys Settle{Enter}
wait 50
keys {Esc}
grab active %2/table.png
dump %2/dump.json
)";

TEST(FindScript, ANewStateFromTheDiagramIsFoundAndShownInItsTable) {
    TestApp();
    CTestDir dir("findscript");
    const std::string pump = dir.Path("pump.fsm");
    std::filesystem::copy_file(PENDRAL_SOURCE_DIR "/data/example/pump.fsm", pump);
    QPoint empty;
    {
        CScopedHeadlessUi ui;
        CScopedHeadlessApp app;
        CFsmDoc doc;
        doc.m_bAutoDelete = FALSE;
        ASSERT_TRUE(doc.OnOpenDocument(pump));
        // Diagram units are pixels at the stored zoom of 100; the frame's border and title bar lie
        // above and left of the view. A point well away from every object.
        const CPoint origin = doc.ViewSettings().viewportOrigin;
        bool found = false;
        for (int y = origin.y + 40; y < origin.y + 300 && !found; y += 20)
            for (int x = origin.x + 40; x < origin.x + 400 && !found; x += 20) {
                bool clear = true;
                for (int dy = -60; dy <= 60 && clear; dy += 20)
                    for (int dx = -60; dx <= 60 && clear; dx += 20)
                        clear = DiagramTableAt(doc, CPoint(x + dx, y + dy), nullptr) == nullptr;
                if (clear) {
                    empty = QPoint(x - origin.x + 5, y - origin.y + 25);
                    found = true;
                }
            }
        ASSERT_TRUE(found);
        ASSERT_EQ(doc.FindStateTable("Settle"), nullptr);
    }
    const QString folder = QString::fromStdString(dir.Path(""));
    const QString text = QString::fromLatin1(kFindScript)
                             .arg(QString::fromStdString(pump), folder)
                             .arg(empty.x())
                             .arg(empty.y());
    QJsonObject dump;
    ASSERT_EQ(RunScriptInFolder(folder, text, dump), "");
    EXPECT_EQ(dump[QStringLiteral("activeChild")].toString().toStdString(), "pump.fsm : State: Settle");
    EXPECT_TRUE(dump[QStringLiteral("messages")].toArray().isEmpty())
        << QJsonDocument(dump[QStringLiteral("messages")].toArray()).toJson().toStdString();
    const QJsonArray documents = dump[QStringLiteral("documents")].toArray();
    ASSERT_FALSE(documents.isEmpty());
    EXPECT_TRUE(documents[0].toObject()[QStringLiteral("modified")].toBool());

    const QByteArray keep = qgetenv("PENDRAL_GRAB_DIR");
    const QString grabs = QString::fromLocal8Bit(keep.isEmpty() ? QByteArray("/tmp") : keep);
    for (const char* name : {"statename", "diagram", "table"}) {
        const QImage image(folder + QString::fromLatin1(name) + QStringLiteral(".png"));
        ASSERT_FALSE(image.isNull()) << name;
        image.save(grabs + QStringLiteral("/pendral_find_") + QString::fromLatin1(name) + QStringLiteral(".png"));
    }
}

} // namespace

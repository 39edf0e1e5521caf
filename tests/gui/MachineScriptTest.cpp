// The main road through the real program, scripted: open a machine, grab its diagram, open a
// state's table from it, type a condition into a transition cell, build with Ctrl+B, grab the table.

#include "MachineWindows.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <filesystem>

namespace {

// %1 the machine, %2 the folder for pictures and the dump. The Init node stands at (105, 170) in
// the diagram view; the frame's title bar lies above the view.
const char* const kScript = R"(open %1
grab active %2/diagram.png
dblclick active 110 195
wait 50
keys {Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}Stop|
keys {Ctrl+B}
wait 50
grab active %2/table.png
dump %2/dump.json
)";

TEST(MachineScript, OpenDiagramTableTypeAndBuild) {
    TestApp();
    CTestDir dir("road");
    const std::string machine = dir.Path("tank.fsm");
    ASSERT_TRUE(machine_windows::WriteSampleMachine(machine));
    const QString folder = QString::fromStdString(dir.Path(""));
    QFile script(folder + "/road.txt");
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QString::fromLatin1(kScript).arg(QString::fromStdString(machine), folder).toUtf8());
    script.close();

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + "/cfg");
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(ProgramPath("tools/script/pendral-script"), {script.fileName()});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    QFile dumpFile(folder + "/dump.json");
    ASSERT_TRUE(dumpFile.open(QIODevice::ReadOnly));
    const QJsonObject dump = QJsonDocument::fromJson(dumpFile.readAll()).object();
    EXPECT_EQ(dump[QStringLiteral("activeWindowKind")].toInt(), 3);
    EXPECT_EQ(dump[QStringLiteral("activeChild")].toString(), QStringLiteral("tank.fsm : State: Init"));
    EXPECT_EQ(dump[QStringLiteral("status")].toString(), QStringLiteral("File(s) built succesfully !"));
    EXPECT_EQ(dump[QStringLiteral("indicator")].toString(), QStringLiteral("Transition condition"));
    for (const char* built : {"tank.str", "tank.iod", "tank.xml"})
        EXPECT_TRUE(std::filesystem::exists(dir.Path(built))) << built;
    EXPECT_TRUE(std::filesystem::exists(dir.Path("diagram.png")));
    EXPECT_TRUE(std::filesystem::exists(dir.Path("table.png")));

    // The typed condition was saved with the build.
    CScopedHeadlessUi ui;
    CFsmDoc doc;
    doc.m_bAutoDelete = FALSE;
    ASSERT_TRUE(doc.OnOpenDocument(machine));
    std::string condition;
    doc.GetTableAt(1)->GetTransRow(0)->GetConditionList()->Format(condition);
    EXPECT_EQ(condition, "Stop|Start");
    const QByteArray keep = qgetenv("PENDRAL_GRAB_DIR");
    if (!keep.isEmpty())
        for (const char* picture : {"diagram.png", "table.png"})
            std::filesystem::copy_file(dir.Path(picture), keep.toStdString() + "/road_" + picture,
                                       std::filesystem::copy_options::overwrite_existing);
}

} // namespace

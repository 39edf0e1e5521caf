// The project's road through the real program, scripted on a copy of the example plant: the project
// window with the panel, a timer chosen in the list and its value changed in the panel, Build
// configuration showing the message window, and the configuration file holding the new value.

#include "GuiTestSupport.h"
#include "TestDir.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <filesystem>
#include <fstream>

namespace {

// %1 the folder of the copy. The clicks: "Counter" in the type tree, the first object of the list
// (the timer), then the panel's "Const Value" row.
const char* const kScript = R"(open %1/plant.prj
wait 200
grab main %1/project.png
click active 100 130
wait 50
click active 293 83
wait 100
click Object properties 160 176
wait 50
keys {Ctrl+A}45{Enter}
wait 50
grab main %1/edited.png
command 32825
wait 200
grab Configuration Error Messages %1/messages.png
dump %1/dump.json
)";

TEST(ProjectScript, TimerValueEditedInThePanelReachesTheConfiguration) {
    TestApp();
    CTestDir dir("projectwindow");
    CopyExamplePlant(dir.Dir());
    const QString folder = QString::fromStdString(dir.Dir().string());
    QJsonObject dump;
    ASSERT_EQ(RunProgramScript(folder, kScript, dump), "");
    QList<int> kinds;
    for (const QJsonValue& child : dump[QStringLiteral("children")].toArray())
        kinds << child.toObject()[QStringLiteral("kind")].toInt();
    EXPECT_EQ(kinds, (QList<int>{5, 8})); // the project window and the message window
    EXPECT_TRUE(dump[QStringLiteral("panels")].toArray().contains(QStringLiteral("Object properties")));
    for (const char* png : {"project.png", "edited.png", "messages.png"})
        EXPECT_TRUE(QFile::exists(folder + "/" + png)) << png;

    std::ifstream krd(dir.Path("Conf/plant.krd"), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(krd)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("TI Name = \"OpenDelay\"\r\n  Const = 45"), std::string::npos) << text.substr(0, 400);
    // The window places were written beside the project when it closed.
    EXPECT_TRUE(std::filesystem::exists(dir.Path("plant.prj.rwp")));
}

} // namespace

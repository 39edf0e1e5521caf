// The floating properties window through the real program, scripted on a copy of the example plant
// with "OldObjectProperties" = 1: a timer chosen in the project window's list shows its page in the
// window, its value changed and applied there, Build configuration writing the new value.

#include "GuiTestSupport.h"
#include "TestDir.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

#include <filesystem>
#include <fstream>

namespace {

// %1 the folder of the copy. The clicks: "Counter" in the type tree, the first object of the list
// (the timer), then the page's value field and its OK button (the apply).
const char* const kScript = R"(open %1/plant.prj
wait 200
click active 100 130
wait 50
click active 293 83
wait 100
grab Ti properties %1/page.png
click Ti properties 190 130
keys {Ctrl+A}45
click Ti properties 199 321
wait 50
grab Ti properties %1/applied.png
command 32825
wait 200
dump %1/dump.json
)";

TEST(PropertyWndScript, TimerValueAppliedInTheFloatingWindowReachesTheConfiguration) {
    TestApp();
    CTestDir dir("propertywnd-script");
    CopyExamplePlant(dir.Dir());
    const QString folder = QString::fromStdString(dir.Dir().string());
    {
        QSettings settings(folder + QStringLiteral("/cfg/Telvorin/Pendral.ini"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Settings/OldObjectProperties"), 1);
    }
    QJsonObject dump;
    ASSERT_EQ(RunProgramScript(folder, kScript, dump), "");
    EXPECT_FALSE(dump[QStringLiteral("panels")].toArray().contains(QStringLiteral("Object properties")));
    EXPECT_TRUE(dump[QStringLiteral("windows")].toArray().contains(QStringLiteral("Ti properties")));
    for (const char* png : {"page.png", "applied.png"})
        EXPECT_TRUE(QFile::exists(folder + "/" + png)) << png;

    std::ifstream krd(dir.Path("Conf/plant.krd"), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(krd)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("TI Name = \"OpenDelay\"\r\n  Const = 45"), std::string::npos) << text.substr(0, 400);
}

} // namespace

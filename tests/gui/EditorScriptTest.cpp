// The road through the real program, scripted: a unit, a template and the project's string resources
// of a copy of the example plant open in their windows, each grabbed, and the dump shows the three.

#include "GuiTestSupport.h"
#include "TestDir.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <filesystem>
#include <map>

namespace {

// %1 the folder of the copy, where the pictures and the dump go too.
const char* const kScript = R"(open %1/motor.unt
grab active %1/unit.png
open %1/tank.tml
grab active %1/template.png
open %1/plant.prj
command 32923
wait 50
grab active %1/strings.png
dump %1/dump.json
)";

TEST(EditorScript, UnitTemplateAndStringResourcesOpenInTheirWindows) {
    TestApp();
    CTestDir dir("editors");
    CopyExamplePlant(dir.Dir());
    const QString folder = QString::fromStdString(dir.Dir().string());
    QJsonObject dump;
    ASSERT_EQ(RunProgramScript(folder, kScript, dump), "");
    EXPECT_EQ(dump[QStringLiteral("activeWindowKind")].toInt(), 11);
    EXPECT_EQ(dump[QStringLiteral("activeChild")].toString(), QStringLiteral("String resources"));
    QStringList children;
    QList<int> kinds;
    for (const QJsonValue& child : dump[QStringLiteral("children")].toArray()) {
        children << child.toObject()[QStringLiteral("title")].toString();
        kinds << child.toObject()[QStringLiteral("kind")].toInt();
    }
    // The project has its window too.
    EXPECT_EQ(children, (QStringList{QStringLiteral("motor.unt"), QStringLiteral("tank.tml"),
                                     QStringLiteral("plant.prj"), QStringLiteral("String resources")}));
    EXPECT_EQ(kinds, (QList<int>{6, 7, 5, 11}));
    // Each of the three documents has its window, by the kind of its template.
    std::map<int, std::pair<std::string, int>> byKind;
    for (const QJsonValue& doc : dump[QStringLiteral("documents")].toArray()) {
        const QJsonObject d = doc.toObject();
        byKind[d[QStringLiteral("template")].toInt()] = {d[QStringLiteral("title")].toString().toStdString(),
                                                         d[QStringLiteral("windows")].toInt()};
    }
    EXPECT_EQ(byKind[6], std::make_pair(std::string("motor.unt"), 1));
    EXPECT_EQ(byKind[7], std::make_pair(std::string("tank.tml"), 1));
    EXPECT_EQ(byKind[11], std::make_pair(std::string("String resources"), 1));
    EXPECT_TRUE(dump[QStringLiteral("messages")].toArray().isEmpty());

    const QByteArray keep = qgetenv("PENDRAL_GRAB_DIR");
    for (const char* picture : {"unit.png", "template.png", "strings.png"}) {
        EXPECT_TRUE(std::filesystem::exists(dir.Path(picture))) << picture;
        if (!keep.isEmpty())
            std::filesystem::copy_file(dir.Path(picture), keep.toStdString() + "/editors_" + picture,
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

} // namespace

// A new user's first minutes in the real program, scripted, with no file made beforehand: a new
// project in an empty folder, a new machine saved into it and added to the project, an input name
// from the dictionaries and a transition typed on it in the state's table, Build all with no error;
// the driver's headless Build all of the saved project writes the same files byte for byte.

#include "GuiTestSupport.h"
#include "TestDir.h"
#include "model/diagram/FsmGraphicObject.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

// %1 the empty folder. The New dialog: Project is the list's fourth entry, then the name and the
// location (the project goes straight into the folder); OK. The second New takes the machine
// (the first entry) and the base template dialog its Generic default. Save asks where (queued)
// and then the prefix. Edit... of the Project menu adds the machine through its file dialog.
// "String resources" makes the project's (empty) string resource file, which every build reads.
// %2 and %3: the point of the Init state in the machine's diagram window; a double click opens its
// table. F5 adds an input object (Start, a DI), F2 an input name on it (Go, Start high); the
// transition row's next state and condition are the table's last fields.
// The saves and the project commands are run as their menu entries run them.
const char* const kScript = R"(keys {Ctrl+N}
wait 100
keys {Right}{Right}{Right}{Tab}tank{Tab}{Ctrl+A}%1
grab New %1/new.png
keys {Enter}
wait 200
command 57600
wait 100
keys {Enter}
wait 100
grab Base template for this VFSM %1/base-template.png
keys {Enter}
wait 200
file %1/level.fsm
command 57603
wait 100
grab Edit prefix %1/prefix.png
keys LVL{Enter}
wait 200
file %1/level.fsm
command 32818
wait 100
grab Edit project - tank.prj %1/edit-project.png
keys {Alt+A}
wait 100
keys {Enter}
wait 200
dblclick level.fsm %2 %3
wait 50
keys {F5}
wait 50
keys Start{Tab}DI{Enter}
wait 50
keys {Tab}{Tab}{Tab}{Tab}{Space}
wait 50
keys {F2}
wait 50
keys Go{Tab}Start{Tab}{Tab}H
grab Input Name Dictionary %1/input-names.png
keys {Enter}
wait 50
keys {Tab}{Tab}{Tab}{Tab}{Tab}{Space}
wait 50
keys {Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}
keys {Left}Init{Tab}Go
wait 50
grab active %1/table.png
command 57603
wait 100
command 32923
wait 100
command 32834
wait 300
grab main %1/built.png
dump %1/dump.json
)";

// Where the Init state of a new machine lies in its diagram window: diagram units are pixels at the
// stored zoom of 100; the frame's border and title bar lie above and left of the view.
QPoint NewMachineInitPoint() {
    CScopedHeadlessUi ui;
    CFsmDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.OnNewDocument();
    const auto* node = dynamic_cast<CFsmGraphicObjectState*>(doc.GetTableAt(1)->GetGraphicObject());
    EXPECT_NE(node, nullptr);
    if (node == nullptr)
        return {};
    const CFsmViewSettings& vs = doc.ViewSettings();
    return QPoint(node->m_position.x - vs.viewportOrigin.x + 5, node->m_position.y - vs.viewportOrigin.y + 25);
}

// Every file under the folder, by its path relative to it, but those the run itself made.
std::map<std::string, std::string> Files(const fs::path& folder) {
    static const std::set<std::string> skipped = {"dump.json", "script.txt"};
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string relative = fs::relative(entry.path(), folder).string();
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || relative.rfind("cfg/", 0) == 0 || skipped.count(name) != 0 ||
            entry.path().extension() == ".png" || entry.path().extension() == ".rwp" || name.rfind("~$", 0) == 0)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[relative] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

TEST(FirstProjectScript, NewProjectNewMachineAddedAndBuiltAsTheDriverBuildsIt) {
    TestApp();
    CTestDir dir("firstproject");
    const QString folder = QString::fromStdString(dir.Dir().string());
    std::string errors;
    const QPoint initPoint = NewMachineInitPoint();
    ASSERT_EQ(RunScriptInFolder(folder,
                                QString::fromLatin1(kScript).arg(folder, QString::number(initPoint.x()),
                                                                 QString::number(initPoint.y())),
                                errors),
              0)
        << errors;
    ASSERT_TRUE(fs::is_regular_file(dir.Path("tank.prj")));
    ASSERT_TRUE(fs::is_regular_file(dir.Path("level.fsm")));

    QFile dumpFile(folder + "/dump.json");
    ASSERT_TRUE(dumpFile.open(QIODevice::ReadOnly));
    const QJsonObject dump = QJsonDocument::fromJson(dumpFile.readAll()).object();
    for (const QJsonValue& message : dump[QStringLiteral("messages")].toArray())
        ADD_FAILURE() << "message box: " << message.toObject()[QStringLiteral("text")].toString().toStdString();

    // Build all's messages: the transition gives Init its exit, so nothing is wrong.
    bool statesOk = false;
    for (const QJsonValue& child : dump[QStringLiteral("children")].toArray()) {
        if (!child.toObject().contains(QStringLiteral("lines")))
            continue;
        for (const QJsonValue& line : child.toObject()[QStringLiteral("lines")].toArray()) {
            const std::string text = line.toString().toStdString();
            statesOk = statesOk || text.find("All states are ok") != std::string::npos;
            EXPECT_EQ(text.find("Error"), std::string::npos) << text;
            EXPECT_EQ(text.find("without exit"), std::string::npos) << text;
        }
    }
    EXPECT_TRUE(statesOk) << "the message window's check of the machine";
    EXPECT_EQ(dump[QStringLiteral("status")].toString(), QStringLiteral("File(s) built succesfully !"));

    // The input name and the transition typed on it were saved.
    const QJsonObject machine = DriverDump(dir.Path("level.fsm"));
    bool go = false;
    for (const QJsonValue& name :
         machine[QStringLiteral("dictionaries")][QStringLiteral("inputs")][QStringLiteral("items")].toArray())
        go = go || name.toObject()[QStringLiteral("name")].toString() == QLatin1String("Go");
    EXPECT_TRUE(go) << QJsonDocument(machine).toJson().toStdString();
    const QJsonObject init = machine[QStringLiteral("tables")].toArray()[1].toObject();
    const QJsonArray transitions = init[QStringLiteral("transitions")].toArray();
    ASSERT_EQ(transitions.size(), 1) << QJsonDocument(init).toJson().toStdString();
    EXPECT_EQ(transitions[0].toObject()[QStringLiteral("next")].toString(), QStringLiteral("Init"));
    EXPECT_EQ(transitions[0].toObject()[QStringLiteral("condition")].toString(), QStringLiteral("Go"));

    const std::map<std::string, std::string> built = Files(dir.Dir());
    bool machineFiles = false;
    for (const auto& [path, bytes] : built)
        machineFiles = machineFiles || (path != "level.fsm" && fs::path(path).stem().string().rfind("level", 0) == 0);
    EXPECT_TRUE(machineFiles) << "the machine's generated files";
    bool spec = false;
    for (const auto& [path, bytes] : built)
        spec = spec || fs::path(path).filename() == "spec.cpp";
    EXPECT_TRUE(spec);

    // The driver builds the saved project again, in its place, from its own files alone.
    for (const auto& [path, bytes] : built)
        if (path != "tank.prj" && path != "level.fsm" && path != "StringRes.txt")
            fs::remove(dir.Dir() / path);
    QProcess driver;
    driver.start(ProgramPath("tools/driver/pendral-driver"),
                 {QStringLiteral("build-all"), QString::fromStdString(dir.Path("tank.prj"))});
    ASSERT_TRUE(driver.waitForFinished(60000));
    EXPECT_EQ(driver.exitCode(), 0) << driver.readAllStandardOutput().toStdString()
                                    << driver.readAllStandardError().toStdString();
    const std::map<std::string, std::string> headless = Files(dir.Dir());
    for (const auto& [path, bytes] : built) {
        const auto found = headless.find(path);
        ASSERT_NE(found, headless.end()) << path << " only from the program";
        EXPECT_EQ(found->second, bytes) << path;
    }
    for (const auto& [path, bytes] : headless)
        EXPECT_NE(built.find(path), built.end()) << path << " only from the driver";
}

} // namespace

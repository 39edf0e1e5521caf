// The main road through the real program, scripted: open a machine of the example plant, grab its diagram,
// open a state's table from it, type a condition into a transition cell, build with Ctrl+B, grab the table.

#include "MachineWindows.h"
#include "GuiTestSupport.h"
#include "dictionaries/NameListPanel.h"
#include "platform/qt/SizingDialogBar.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <algorithm>
#include <filesystem>

namespace {

// %1 the machine, %2 the folder for pictures and the dump, %3 and %4 the point of the first state
// in the diagram window, %5 a state name and %6 an input name. Down from the comment reaches the
// last field (the last transition condition); Left from its start goes to the next state before it.
// The cells hold text already: Home and Shift+End select it, so the typed names replace it.
const char* const kScript = R"(open %1
grab active %2/diagram.png
dblclick active %3 %4
wait 50
keys {Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}
keys {Left}{Home}{Shift+End}%5{Tab}{Home}{Shift+End}%6
keys {Ctrl+B}
wait 50
grab active %2/table.png
dump %2/dump.json
)";

// A copy of the example plant's pump (its build writes beside it), with what the script needs.
struct ExampleMachine {
    std::string path;
    std::string state; // the first state's name
    std::string input; // the first input name
    QPoint point;      // the first state's node in the diagram window
};

ExampleMachine CopyExamplePump(CTestDir& dir) {
    ExampleMachine m;
    m.path = dir.Path("pump.fsm");
    std::filesystem::copy_file(PENDRAL_SOURCE_DIR "/data/example/pump.fsm", m.path);
    CScopedHeadlessUi ui;
    CScopedHeadlessApp app;
    CFsmDoc doc;
    doc.m_bAutoDelete = FALSE;
    EXPECT_TRUE(doc.OnOpenDocument(m.path));
    CTable* first = doc.GetTableAt(1);
    first->GetStateName(m.state);
    CDict& inputs = doc.GetAllDict().GetInputDict();
    m.input = inputs.GetName(inputs.GetSlotAt(0));
    const auto* node = dynamic_cast<CFsmGraphicObjectState*>(first->GetGraphicObject());
    EXPECT_NE(node, nullptr);
    // Diagram units are pixels at the stored zoom of 100; the frame's border and title bar lie
    // above and left of the view.
    const CFsmViewSettings& vs = doc.ViewSettings();
    if (node != nullptr)
        m.point = QPoint(node->m_position.x - vs.viewportOrigin.x + 5,
                         node->m_position.y - vs.viewportOrigin.y + 25);
    return m;
}

// Runs the script (its %1 the machine, %2 the folder, %3 and %4 the first state's point, the next
// markers the fills) in the folder; empty when it ran to its end and left its dump, else what failed.
std::string RunMachineScript(const char* text, const ExampleMachine& pump, const QString& folder,
                             const QStringList& fills, QJsonObject& dump) {
    QString filled =
        QString::fromLatin1(text).arg(QString::fromStdString(pump.path), folder).arg(pump.point.x()).arg(pump.point.y());
    for (const QString& fill : fills)
        filled = filled.arg(fill);
    return RunScriptInFolder(folder, filled, dump);
}

// The file as the headless driver reads it.
TEST(MachineScript, OpenDiagramTableTypeAndBuild) {
    TestApp();
    CTestDir dir("road");
    const ExampleMachine pump = CopyExamplePump(dir);
    const QString folder = QString::fromStdString(dir.Path(""));
    QJsonObject dump;
    ASSERT_EQ(RunMachineScript(kScript, pump, folder,
                               {QString::fromStdString(pump.state), QString::fromStdString(pump.input)}, dump),
              "");
    EXPECT_EQ(dump[QStringLiteral("activeWindowKind")].toInt(), 3);
    EXPECT_EQ(dump[QStringLiteral("activeChild")].toString().toStdString(),
              "pump.fsm : State: " + pump.state);
    EXPECT_EQ(dump[QStringLiteral("status")].toString(), QStringLiteral("File(s) built succesfully !"))
        << QJsonDocument(dump[QStringLiteral("messages")].toArray()).toJson().toStdString();
    EXPECT_EQ(dump[QStringLiteral("indicator")].toString(), QStringLiteral("Transition condition"));
    for (const char* built : {"pump.str", "pump.iod", "pump.xml"})
        EXPECT_TRUE(std::filesystem::exists(dir.Path(built))) << built;
    EXPECT_TRUE(std::filesystem::exists(dir.Path("diagram.png")));
    EXPECT_TRUE(std::filesystem::exists(dir.Path("table.png")));

    // The typed condition was saved with the build.
    CScopedHeadlessUi ui;
    CFsmDoc doc;
    doc.m_bAutoDelete = FALSE;
    ASSERT_TRUE(doc.OnOpenDocument(pump.path));
    CTable* first = doc.GetTableAt(1);
    std::string next;
    std::string condition;
    first->GetTransRow(first->GetTransRowCount() - 1)->GetNextStateList()->Format(next);
    first->GetTransRow(first->GetTransRowCount() - 1)->GetConditionList()->Format(condition);
    EXPECT_EQ(next, pump.state);
    EXPECT_EQ(condition, pump.input);
    const QByteArray keep = qgetenv("PENDRAL_GRAB_DIR");
    if (!keep.isEmpty())
        for (const char* picture : {"diagram.png", "table.png"})
            std::filesystem::copy_file(dir.Path(picture), keep.toStdString() + "/road_" + picture,
                                       std::filesystem::copy_options::overwrite_existing);
}

// Ctrl+S while a cell is still being edited saves the machine with the typed text: the cell editor
// passes the frame's shortcut on and the save commits the edit first.
const char* const kSaveWhileEditing = R"(open %1
dblclick active %3 %4
wait 50
keys {Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}
keys {Home}{Shift+End}%5
keys {Ctrl+S}
dump %2/dump.json
)";

TEST(MachineScript, CtrlSDuringACellEditSavesTheTypedCondition) {
    TestApp();
    CTestDir dir("save-editing");
    const ExampleMachine pump = CopyExamplePump(dir);
    const QString folder = QString::fromStdString(dir.Path(""));
    QJsonObject dump;
    ASSERT_EQ(RunMachineScript(kSaveWhileEditing, pump, folder, {QString::fromStdString(pump.input)}, dump), "");
    EXPECT_EQ(dump[QStringLiteral("activeWindowKind")].toInt(), 3);
    const QJsonArray documents = dump[QStringLiteral("documents")].toArray();
    ASSERT_EQ(documents.size(), 1);
    EXPECT_EQ(documents[0].toObject()[QStringLiteral("windows")].toInt(), 2); // its diagram and the table
    EXPECT_FALSE(documents[0].toObject()[QStringLiteral("modified")].toBool());

    const QJsonObject file = DriverDump(pump.path);
    const QJsonArray transitions =
        file[QStringLiteral("tables")].toArray()[1].toObject()[QStringLiteral("transitions")].toArray();
    ASSERT_FALSE(transitions.isEmpty());
    EXPECT_EQ(transitions.last().toObject()[QStringLiteral("condition")].toString().toStdString(), pump.input);
}

// The diagram as an editor: a node dragged 60 units right, zoomed in with the keypad's plus, saved
// with Ctrl+S; the file keeps both.
const char* const kDragZoomSave = R"(open %1
grab active %2/drag-before.png
drag active %3 %4 %5 %4
keys {Num++}
keys {Ctrl+S}
grab active %2/drag-after.png
dump %2/dump.json
)";

TEST(MachineScript, DraggedAndZoomedDiagramIsSaved) {
    TestApp();
    CTestDir dir("drag-zoom");
    const ExampleMachine pump = CopyExamplePump(dir);
    const QString folder = QString::fromStdString(dir.Path(""));
    const QJsonObject before = DriverDump(pump.path);
    const QJsonArray centre = before[QStringLiteral("diagram")][QStringLiteral("states")][0][QStringLiteral("centre")].toArray();
    QJsonObject dump;
    ASSERT_EQ(RunMachineScript(kDragZoomSave, pump, folder, {QString::number(pump.point.x() + 60)}, dump), "");
    const QJsonArray documents = dump[QStringLiteral("documents")].toArray();
    ASSERT_EQ(documents.size(), 1);
    EXPECT_FALSE(documents[0].toObject()[QStringLiteral("modified")].toBool());
    EXPECT_TRUE(std::filesystem::exists(dir.Path("drag-before.png")));
    EXPECT_TRUE(std::filesystem::exists(dir.Path("drag-after.png")));

    const QJsonObject diagram = DriverDump(pump.path)[QStringLiteral("diagram")].toObject();
    const QJsonArray moved = diagram[QStringLiteral("states")][0][QStringLiteral("centre")].toArray();
    EXPECT_EQ(moved.at(0).toInt(), centre.at(0).toInt() + 60);
    EXPECT_EQ(moved.at(1).toInt(), centre.at(1).toInt());
    const QJsonArray extent = diagram[QStringLiteral("view")][QStringLiteral("viewportExtent")].toArray();
    EXPECT_EQ(extent.at(0).toInt(), 120);
    const QByteArray keep = qgetenv("PENDRAL_GRAB_DIR");
    if (!keep.isEmpty())
        for (const char* picture : {"drag-before.png", "drag-after.png"})
            std::filesystem::copy_file(dir.Path(picture), keep.toStdString() + "/" + picture,
                                       std::filesystem::copy_options::overwrite_existing);
}

// The whole road of a machine's names: F5 adds the object "Lamp" of a digital-output type, F3 the
// output name "LampOn" on it, F2 an input name on the existing command object "Start"; the first
// state's table opened, the cursor on its entry action, "LampOn" double-clicked in the "Name lists"
// panel goes into the cell; Ctrl+S and Ctrl+B. %5 and %6: the point of LampOn's row in the panel.
const char* const kNamesRoad = R"(open %1
keys {F5}
keys Lamp{Tab}DO{Enter}
keys {Tab}{Tab}{Tab}{Tab}{Space}
keys {F3}
grab Output Name Dictionary %2/road_outputs.png
keys LampOn{Tab}Lamp{Tab}H{Enter}
keys {Tab}{Tab}{Tab}{Space}
keys {F2}
grab Input Name Dictionary %2/road_inputs.png
keys StartAgain{Tab}Start{Tab}{Tab}5{Enter}
keys {Tab}{Tab}{Tab}{Tab}{Tab}{Space}
dblclick active %3 %4
wait 50
keys {Tab}{Tab}
wait 50
grab Name lists %2/road_panel.png
dblclick Name lists %5 %6
wait 50
keys {Ctrl+S}
keys {Ctrl+B}
wait 50
dump %2/dump.json
)";

// Where a row of the output page lies in the docked panel, as the program lays it out.
QPoint PanelRowPoint(int row) {
    QMainWindow frame;
    auto* bar = new CSizingDialogBar(QStringLiteral("Name lists"), &frame);
    bar->Create(&frame, TRUE);
    frame.addDockWidget(Qt::LeftDockWidgetArea, bar);
    auto* panel = new CPropertyPanel(bar);
    bar->setWidget(panel);
    frame.resize(1024, 768);
    frame.show();
    panel->ShowTab(1);
    QCoreApplication::processEvents();
    CDictListBox* list = panel->Page(1)->List();
    const int height = list->fontMetrics().height() + 4;
    return list->viewport()->mapTo(bar, QPoint(20, row * height + height / 2));
}

TEST(MachineScript, NamesFromTheDictionariesToTheBuild) {
    TestApp();
    CTestDir dir("names-road");
    const ExampleMachine pump = CopyExamplePump(dir);
    const QString folder = QString::fromStdString(dir.Path(""));
    // The output page lists by name: LampOn's row among the pump's outputs.
    std::vector<std::string> outputs = {"LampOn"};
    for (const QJsonValue& name :
         DriverDump(pump.path)[QStringLiteral("dictionaries")][QStringLiteral("outputs")].toArray())
        outputs.push_back(name.toObject()[QStringLiteral("name")].toString().toStdString());
    std::sort(outputs.begin(), outputs.end());
    const int row = int(std::find(outputs.begin(), outputs.end(), "LampOn") - outputs.begin());
    const QPoint at = PanelRowPoint(row);
    QJsonObject dump;
    ASSERT_EQ(RunMachineScript(kNamesRoad, pump, folder, {QString::number(at.x()), QString::number(at.y())}, dump),
              "");
    EXPECT_EQ(dump[QStringLiteral("status")].toString(), QStringLiteral("File(s) built succesfully !"))
        << QJsonDocument(dump[QStringLiteral("messages")].toArray()).toJson().toStdString();
    for (const char* built : {"pump.str", "pump.iod", "pump.xml"})
        EXPECT_TRUE(std::filesystem::exists(dir.Path(built))) << built;
    const QJsonArray documents = dump[QStringLiteral("documents")].toArray();
    ASSERT_EQ(documents.size(), 1);
    EXPECT_FALSE(documents[0].toObject()[QStringLiteral("modified")].toBool());

    const QJsonObject file = DriverDump(pump.path);
    const QJsonObject dicts = file[QStringLiteral("dictionaries")].toObject();
    auto find = [](const QJsonArray& items, const char* name) {
        for (const QJsonValue& item : items)
            if (item.toObject()[QStringLiteral("name")].toString() == QLatin1String(name))
                return item.toObject();
        return QJsonObject();
    };
    const QJsonArray objects = dicts[QStringLiteral("objects")].toArray();
    const QJsonObject lamp = find(objects, "Lamp");
    ASSERT_FALSE(lamp.isEmpty());
    EXPECT_EQ(lamp[QStringLiteral("type")].toInt(), TYPE_DO);
    const QJsonObject lampOn = find(dicts[QStringLiteral("outputs")].toArray(), "LampOn");
    ASSERT_FALSE(lampOn.isEmpty());
    EXPECT_EQ(lampOn[QStringLiteral("object")].toInt(), lamp[QStringLiteral("slot")].toInt());
    EXPECT_EQ(lampOn[QStringLiteral("value")].toInt(), 1) << "High";
    const QJsonObject again = find(dicts[QStringLiteral("inputs")][QStringLiteral("items")].toArray(), "StartAgain");
    ASSERT_FALSE(again.isEmpty());
    EXPECT_EQ(again[QStringLiteral("object")].toInt(), find(objects, "Start")[QStringLiteral("slot")].toInt());
    EXPECT_EQ(again[QStringLiteral("value")].toInt(), 5);
    const QString entry = file[QStringLiteral("tables")].toArray()[1].toObject()[QStringLiteral("entry")].toString();
    EXPECT_TRUE(entry.contains(QStringLiteral("LampOn"))) << entry.toStdString();
    const QByteArray keep = qgetenv("PENDRAL_GRAB_DIR");
    if (!keep.isEmpty())
        for (const char* picture : {"road_outputs.png", "road_inputs.png", "road_panel.png"})
            if (std::filesystem::exists(dir.Path(picture)))
                std::filesystem::copy_file(dir.Path(picture), keep.toStdString() + "/" + picture,
                                           std::filesystem::copy_options::overwrite_existing);
}

} // namespace

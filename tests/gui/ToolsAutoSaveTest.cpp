// The Tools menu (macros, the settings, the dialog, the fourth tool) and autosave (the period,
// the backups that leave the documents alone, and their deletion with the window).

#include "GuiTestSupport.h"
#include "app/AppStrings.h"
#include "app/AutoSave.h"
#include "app/AutoSaveDlg.h"
#include "app/Tools.h"
#include "app/ToolsDlg.h"
#include "documents/PrjDoc.h"
#include "platform/qt/Profile.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

using Args = std::vector<std::string>;

TEST(ToolMacrosTest, EachMacroIsOneArgumentAndOtherFieldsAreSplitAsTyped) {
    CToolContext context;
    // The path holds blanks, a semicolon and shell syntax, yet it must reach the tool as one
    // argument, exactly as it is.
    context.activeFile = "/home/a b/x;rm -rf $(echo y).fsm";
    context.krdFile = "/p q/conf/plant.krd";
    context.xmlFile = "/p q/xml/plant.prj.xml";
    context.confDir = "/p q/conf";
    context.xmlDir = "/p q/xml";
    // A file macro at the very start of the arguments is replaced as a whole, and what follows is
    // split at blanks, with quotes keeping "out dir" together. A blank before the macro leaves it
    // as typed. The directory has to equal a macro entirely, so "$ConfDirX" stays. Shell syntax
    // has no meaning here: "$(rm x);echo" is merely cut at its blank.
    const struct {
        const char* arguments;
        const char* directory;
        Args expected;
        const char* dir;
    } cases[] = {
        {"$ActiveFile", "", {"/home/a b/x;rm -rf $(echo y).fsm"}, ""},
        {"$KrdFile", "$ConfDir", {"/p q/conf/plant.krd"}, "/p q/conf"},
        {"$XmlFile", "$XmlDir", {"/p q/xml/plant.prj.xml"}, "/p q/xml"},
        {"$XmlFile -o \"out dir\" -v", "", {"/p q/xml/plant.prj.xml", "-o", "out dir", "-v"}, ""},
        {" $ActiveFile", "", {"$ActiveFile"}, ""}, // not the whole field: as typed
        {"-a \"b c\"  d", "/w", {"-a", "b c", "d"}, "/w"},
        {"$(rm x);echo", "$ConfDirX", {"$(rm", "x);echo"}, "$ConfDirX"},
    };
    for (const auto& c : cases) {
        // The four texts are the tool's name, directory, command and arguments, in that order.
        const CToolLaunch launch = ExpandTool({"t", c.directory, "prog", c.arguments}, context);
        EXPECT_EQ(launch.arguments, c.expected) << c.arguments;
        EXPECT_EQ(launch.directory, c.dir) << c.arguments;
    }
    // Macros that name nothing give no argument and no directory.
    const CToolContext none;
    // An unset file must give an empty list and not one empty argument, which a program would take
    // for a file name.
    for (const char* macro : {"$ActiveFile", "$KrdFile", "$XmlFile"})
        EXPECT_TRUE(ExpandTool({"t", "$XmlDir", "prog", macro}, none).arguments.empty()) << macro;
    EXPECT_TRUE(ExpandTool({"t", "$ConfDir", "prog", ""}, none).directory.empty());
}

// Fixture for a running application whose tools are recorded instead of started and whose data
// folder is the test's own.
struct ToolsAppTest : RunningAppTest {
    void SetUp() override {
        // Has to come first, because the lines after it use the folder and the application.
        RunningAppTest::SetUp();
        // Backups of untitled documents go to the data folder; this keeps them inside the test's
        // directory.
        qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
        // Takes the place of starting a process: the call is noted down and reported as a success.
        app->SetToolStarter([this](const std::string& command, const Args& arguments, const std::string& directory) {
            started.push_back({command, arguments, directory});
            return true;
        });
    }
    struct Started {
        std::string command;
        Args arguments;
        std::string directory;
    };
    std::vector<Started> started;
    CHeadlessUi& Ui() { return app->UiServices().Script(); }
    // Builds and backups write beside the project, so the tests work on a copy and leave the
    // source tree unchanged. The result is the path of the copied project file.
    std::string CopyExample() const {
        const fs::path target = fs::path(dir.path().toStdString()) / "plant";
        fs::copy(PENDRAL_SOURCE_DIR "/data/example", target, fs::copy_options::recursive);
        return (target / "plant.prj").string();
    }
    // Gives null when the current project is missing or of another type, so tests assert on it
    // before going on.
    CPrjDoc* Project() const { return dynamic_cast<CPrjDoc*>(app->GetCurrentProjectDoc()); }
    QMenu* ToolsMenu() const {
        for (QAction* action : app->MainFrame()->menuBar()->actions())
            if (action->text() == "&Tools")
                return action->menu();
        return nullptr;
    }
    // Hidden entries and separators are left out, and without a Tools menu the list is empty.
    QStringList VisibleToolEntries() const {
        QStringList texts;
        QMenu* menu = ToolsMenu();
        for (QAction* action : menu != nullptr ? menu->actions() : QList<QAction*>())
            if (action->isVisible() && !action->isSeparator())
                texts << action->text();
        return texts;
    }
};

TEST_F(ToolsAppTest, OldMacrosAreMigratedAndTheListSurvivesTheSettings) {
    CProfile& profile = app->Profile();
    // Only 20 tools are written below, and loading must stop at kMaxTools whatever the stored
    // count says.
    profile.WriteInt("Tools", "ToolCount", 99); // more than the dialog holds
    for (int i = 0; i < 20; ++i) {
        profile.WriteString("Tools", "ToolText" + std::to_string(i), "T" + std::to_string(i));
        profile.WriteString("Tools", "ToolCommand" + std::to_string(i), "/bin/true");
        // The first tool has one pair of the old macros and the others have the second pair, so
        // tools 0 and 1 together cover all four.
        profile.WriteString("Tools", "ToolDir" + std::to_string(i), i == 0 ? "$Conf" : "$Xml");
        profile.WriteString("Tools", "ToolParams" + std::to_string(i), i == 0 ? "$Project" : "$File");
    }
    std::vector<CToolDescr> tools = LoadTools(profile);
    ASSERT_EQ(tools.size(), std::size_t(kMaxTools));
    EXPECT_EQ(tools[0].directory, "$ConfDir");
    EXPECT_EQ(tools[0].arguments, "$KrdFile");
    EXPECT_EQ(tools[1].directory, "$XmlDir");
    EXPECT_EQ(tools[1].arguments, "$ActiveFile");
    // Cut to two so that saving has old entries to clear away.
    tools.resize(2);
    SaveTools(profile, tools);
    EXPECT_EQ(LoadTools(profile), tools);
    // The default "x" would come back if the entry were absent. The empty text shows that the
    // sixth tool's name was overwritten.
    EXPECT_EQ(profile.GetString("Tools", "ToolText5", "x"), "");
}

TEST_F(ToolsAppTest, MenuFollowsTheListAndTheFourthToolBuildsAllFirst) {
    // With no tools the menu still has one entry, whose text is a blank.
    EXPECT_EQ(VisibleToolEntries(), QStringList({"Customize tools", " "}));
    std::vector<CToolDescr> tools;
    for (int i = 0; i < 8; ++i)
        tools.push_back({"Tool " + std::to_string(i + 1), "$ConfDir", "/bin/prog" + std::to_string(i), "$KrdFile"});
    // The third tool loses its command but keeps its menu entry, so it can be chosen and refused
    // later.
    tools[2].command.clear();
    app->SetTools(tools);
    // Eight tools and the customize entry make nine.
    ASSERT_EQ(VisibleToolEntries().size(), 9);
    EXPECT_EQ(VisibleToolEntries()[8], "Tool 8");

    const std::string prj = CopyExample();
    app->OpenDocumentFile(prj);
    ASSERT_NE(Project(), nullptr);
    const std::string folder = fs::path(prj).parent_path().string();
    // Commands count from ID_TOOL_FIRST, so adding 1 runs the second tool, "/bin/prog1".
    app->MainFrame()->Commands().Execute(ID_TOOL_FIRST + 1);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].command, "/bin/prog1");
    ASSERT_EQ(started[0].arguments.size(), 1u);
    const std::string krd = started[0].arguments[0];
    // Searching backwards from position 0 finds the folder only at the very start, which makes
    // this a prefix test.
    EXPECT_EQ(krd.rfind(folder + "/", 0), 0u) << krd;
    EXPECT_EQ(fs::path(krd).filename(), "plant.krd");
    EXPECT_EQ(started[0].directory, fs::path(krd).parent_path().string());
    EXPECT_FALSE(fs::exists(krd)) << "the second tool builds nothing";

    app->MainFrame()->Commands().Execute(ID_TOOL_FIRST + 2);
    EXPECT_EQ(Ui().Messages().back(), "Can't start specified tool");
    // The refused tool never reached the starter, so the count stays at one.
    EXPECT_EQ(started.size(), 1u);

    app->MainFrame()->Commands().Execute(ID_TOOL_FIRST + 3);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_TRUE(fs::exists(krd)) << "the fourth tool runs Build all first, which writes the file it names";
    // The extra commands go on where the first range ends: this one, with 1 added, is the eighth
    // tool, so the extra range begins with the seventh.
    app->MainFrame()->Commands().Execute(ID_TOOL_EXTRA_FIRST + 1);
    ASSERT_EQ(started.size(), 3u);
    EXPECT_EQ(started[2].command, "/bin/prog7");

    // A starter that fails leads to the same message as a tool without a command.
    app->SetToolStarter([](const std::string&, const Args&, const std::string&) { return false; });
    app->MainFrame()->Commands().Execute(ID_TOOL_FIRST);
    EXPECT_EQ(Ui().Messages().back(), "Can't start specified tool");
}

TEST_F(ToolsAppTest, CustomizeToolsDialogAddsEditsMovesAndDeletes) {
    CToolsDlg dialog({{"One", "", "/bin/one", ""}, {"Two", "", "/bin/two", ""}});
    dialog.show();
    // Two tools and the row for entering a new one make three.
    ASSERT_EQ(dialog.List()->count(), 3);
    EXPECT_EQ(dialog.List()->item(2)->text(), "--> Enter new tool");
    EXPECT_EQ(dialog.CommandEdit()->text(), "/bin/one");
    dialog.List()->setCurrentRow(2);
    EXPECT_FALSE(dialog.CommandEdit()->isEnabled());
    // Giving the last row a text turns it into a tool, and a fresh entry row is added below it,
    // hence three tools but four rows.
    dialog.List()->item(2)->setText(QStringLiteral("Three"));
    ASSERT_EQ(dialog.Tools().size(), 3u);
    EXPECT_EQ(dialog.List()->count(), 4);
    EXPECT_TRUE(dialog.CommandEdit()->isEnabled());
    dialog.CommandEdit()->setText(QStringLiteral("/bin/three"));
    dialog.ArgumentsMenu()->actions()[2]->trigger();
    EXPECT_EQ(dialog.ArgumentsEdit()->text(), "$XmlFile");
    dialog.DirectoryMenu()->actions()[0]->trigger();
    // The menus write into the selected tool as well as into the fields, so the list is current
    // without pressing OK.
    EXPECT_EQ(dialog.Tools()[2].directory, "$ConfDir");
    EXPECT_EQ(dialog.Tools()[2].command, "/bin/three");
    dialog.Button("Up")->click();
    EXPECT_EQ(dialog.Tools()[1].text, "Three");
    // The selection moves along with the tool, so pressing Up again would move the same one.
    EXPECT_EQ(dialog.List()->currentRow(), 1);
    dialog.List()->setCurrentRow(0);
    // Row 0 is One. Without it, Three and Two are left.
    dialog.Button("Delete")->click();
    ASSERT_EQ(dialog.Tools().size(), 2u);
    EXPECT_EQ(dialog.Tools()[0].text, "Three");
    dialog.grab().save(QStringLiteral("/tmp/h36/tools-dialog.png"));
    // Thirteen more tools on top of the two make 15, which is over the limit. OK is then refused
    // and the dialog's result stays Rejected.
    for (int i = 0; i < 13; ++i)
        dialog.AddTool(QStringLiteral("More"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Ui().Messages().back(), "Too many tools !");

    // OK hands the list to the menu.
    app->SetDialogRunner([](QDialog& shown) {
        auto& tools = dynamic_cast<CToolsDlg&>(shown);
        tools.AddTool(QStringLiteral("Editor"));
        tools.accept();
        return tools.result();
    });
    app->MainFrame()->Commands().Execute(ID_CUSTOMIZE_TOOLS);
    // The dialog tried above was never connected to the application, so only Editor is in its
    // list.
    ASSERT_EQ(app->Tools().size(), 1u);
    EXPECT_EQ(VisibleToolEntries(), QStringList({"Customize tools", "Editor"}));
}

TEST(AutoSaveNameTest, BackupLiesBesideTheFile) {
    // The prefix goes before the file name and not before the path, so the backup stays in the
    // same folder. An empty path gives an empty name.
    EXPECT_EQ(MakeBackupName("/p/m.fsm"), "/p/~$m.fsm");
    EXPECT_EQ(MakeBackupName("/m.fsm"), "/~$m.fsm");
    EXPECT_EQ(MakeBackupName(""), "");
}

TEST_F(ToolsAppTest, AutoSaveDialogChecksThePeriod) {
    CAutoSaveDlg dialog;
    // 0 and 1441 lie just outside the range, and the last number is too large for a 32-bit
    // integer.
    for (const char* bad : {"0", "1441", "-5", "x", "99999999999"}) {
        dialog.MinutesEdit()->setText(QString::fromLatin1(bad));
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << bad;
        EXPECT_EQ(Ui().Messages().back(), "The time must be a whole number of minutes from 1 to 1440.");
    }
    app->SetDialogRunner([](QDialog& shown) {
        auto& autosave = dynamic_cast<CAutoSaveDlg&>(shown);
        // The dialog starts from the stored period, which is 5 here.
        EXPECT_EQ(autosave.GetMinutes(), 5);
        autosave.MinutesEdit()->setText(QStringLiteral("1440"));
        autosave.UseCheck()->setChecked(false);
        autosave.accept();
        return autosave.result();
    });
    app->MainFrame()->Commands().Execute(ID_AUTOSAVE_SETTINGS);
    EXPECT_EQ(AppSettings().autoSaveTime, 1440);
    EXPECT_FALSE(AppSettings().useAutoSave);
    // The menu entry's check mark follows the setting, so it is gone once autosave is turned off.
    EXPECT_FALSE(app->MainFrame()->Commands().Update(ID_AUTOSAVE_SETTINGS).m_check != 0);
    AppSettings().autoSaveTime = 5;
    AppSettings().useAutoSave = true;
    // A stored period of 0 or less writes no backup.
    AppSettings().autoSaveTime = 0;
    // Restart follows each change of the setting, so the timer is judged by the new period.
    app->AutoSave()->Restart();
    EXPECT_FALSE(app->AutoSave()->IsArmed());
    AppSettings().autoSaveTime = 5;
    app->AutoSave()->Restart();
    EXPECT_TRUE(app->AutoSave()->IsArmed());
}

TEST_F(ToolsAppTest, BackupsAfterAPeriodLeaveTheDocumentsAloneAndGoWithTheirWindow) {
    const std::string prj = CopyExample();
    const std::string folder = fs::path(prj).parent_path().string();
    app->OpenDocumentFile(prj);
    ASSERT_NE(Project(), nullptr);
    CDocument* pump = app->OpenDocumentFile(folder + "/pump.fsm");
    CDocument* motor = app->OpenDocumentFile(folder + "/motor.unt");
    ASSERT_NE(pump, nullptr);
    ASSERT_NE(motor, nullptr);
    app->OnStringResources();
    // Only the motor document is changed. The pump stays unmodified and still gets a backup, so
    // backups do not depend on the flag.
    motor->SetModifiedFlag(TRUE);
    // Read before autosave runs, so the size compared later is that of the file as it was opened.
    const std::string pumpBytes = [&] {
        std::ifstream in(folder + "/pump.fsm", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();

    // Off: the posted command writes nothing.
    AppSettings().useAutoSave = false;
    app->AutoSave()->OnAutoSave();
    EXPECT_FALSE(fs::exists(folder + "/~$pump.fsm"));
    AppSettings().useAutoSave = true;

    // With a short period the timer itself triggers the backup. The loop waits up to 400 times 10
    // ms, about four seconds, and ends as soon as the pump's backup appears.
    app->AutoSave()->SetTestPeriod(50);
    for (int i = 0; i < 400 && !fs::exists(folder + "/~$pump.fsm"); ++i)
        QTest::qWait(10);
    // The test period is taken back before the checks, so they do not run against it.
    app->AutoSave()->SetTestPeriod(0);
    ASSERT_TRUE(fs::exists(folder + "/~$pump.fsm"));
    // The loop waited for the pump's file alone; the others are expected from the same pass.
    EXPECT_TRUE(fs::exists(folder + "/~$motor.unt"));
    EXPECT_TRUE(fs::exists(folder + "/~$plant.prj"));
    EXPECT_FALSE(fs::exists(folder + "/~$StringRes.txt")) << "the string resources get no backup";
    EXPECT_FALSE(pump->IsModified());
    // A backup is no save: the changed document stays changed, and the unchanged ones are not
    // marked.
    EXPECT_TRUE(motor->IsModified());
    EXPECT_FALSE(Project()->IsModified());
    EXPECT_EQ(fs::file_size(folder + "/~$pump.fsm"), pumpBytes.size()) << "the document's own format";

    // The window goes, and the backup with it.
    pump->OnCloseDocument();
    // Objects given to deleteLater are not destroyed by processEvents alone at this level, so
    // their deletion is forced here. The backup is removed with the window, and without this step
    // it could still be there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_FALSE(fs::exists(folder + "/~$pump.fsm"));
    EXPECT_TRUE(fs::exists(folder + "/~$motor.unt"));
}

TEST_F(ToolsAppTest, UntitledDocumentsGetBackupsOfTheirOwn) {
    (*docDialogs)->QueueTemplate("");
    // An empty path asks for a new, untitled document.
    CDocument* first = app->GetItemTemplate(1)->OpenDocumentFile(std::string());
    CDocument* second = app->GetItemTemplate(1)->OpenDocumentFile(std::string());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    app->AutoSave()->OnAutoSave();
    const std::string a = app->AutoSave()->BackupNameOf(first);
    const std::string b = app->AutoSave()->BackupNameOf(second);
    // With no path to build on, the names come from a fixed word, and the second document gets a
    // number so that the two do not overwrite each other.
    EXPECT_EQ(fs::path(a).filename(), "~$unnamed");
    EXPECT_EQ(fs::path(b).filename(), "~$unnamed2");
    EXPECT_TRUE(fs::exists(a));
    EXPECT_TRUE(fs::exists(b));
    EXPECT_EQ(a.rfind(dir.path().toStdString(), 0), 0u) << "in the program's data folder";

    // A backup that cannot be written says so on the status bar and changes nothing else.
    const std::string gone = dir.path().toStdString() + "/gone/m.unt";
    first->SetPathName(gone, FALSE);
    first->SetModifiedFlag(TRUE);
    // A second autosave object, which has not yet written a backup for any document.
    CAutoSave fresh(*app);
    fresh.OnAutoSave();
    EXPECT_EQ(Ui().StatusText(), "The backup \"" + MakeBackupName(gone) + "\" could not be written.");
    // The failed backup leaves the change flag set, so the document still counts as unsaved.
    EXPECT_TRUE(first->IsModified());
}

} // namespace

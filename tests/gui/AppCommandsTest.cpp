// The application's commands: New with its dialogs, Save all, Build all, Import, help and About.

#include "GuiTestSupport.h"
#include "app/AboutDlg.h"
#include "app/AppStrings.h"
#include "app/DocTemplates.h"
#include "app/NewFileDlg.h"
#include "app/PrefixDlg.h"
#include "app/Version.h"
#include "documents/PrjDoc.h"
#include "model/services/TmplMap.h"
#include "documents/UnitDoc.h"
#include "project/PrjOutput.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QDir>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty text and no error. A comparison of before and after
// therefore means something only when the file is known to exist, which the tests check first.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The tests run against a whole application whose user interface is scripted: answers and paths
// are queued before a command runs, and what it showed is read from Messages or History
// afterwards. Files go into the test's own folder.
struct AppCommandsTest : RunningAppTest {
    CHeadlessUi& Ui() { return app->UiServices().Script(); }
    std::string Path(const std::string& relative) const { return dir.path().toStdString() + "/" + relative; }
    // The next "New" dialog takes the kind, the location and the name, typed in that order (a
    // project's location then ends in its name).
    void AnswerNew(int kind, const std::string& name, const std::string& location) {
        // The runner is called later, when the command opens its dialog, so kind, name and
        // location are captured by value. A reference would point to arguments that are gone by
        // then.
        app->SetDialogRunner([=](QDialog& dialog) {
            // The cast to a reference throws if the command opens some other dialog, so a wrong
            // dialog cannot pass unnoticed.
            auto& fileDialog = dynamic_cast<CNewFileDlg&>(dialog);
            fileDialog.KindList()->setCurrentRow(kind);
            // For a project, typing the name rewrites the location. Set the other way round, the
            // plain location would overwrite the composed one.
            fileDialog.LocationEdit()->setText(QString::fromStdString(location));
            fileDialog.NameEdit()->setText(QString::fromStdString(name));
            fileDialog.accept();
            return fileDialog.result();
        });
    }
    CDocument* OnlyDocument(WORD kind) const {
        const auto& docs = app->GetItemTemplate(kind)->GetDocuments();
        // Null stands for no document as well as for several, so a test that gets a document also
        // knows that it is alone.
        return docs.size() == 1 ? docs.front() : nullptr;
    }
    // The example plant copied into the test's folder; its project file.
    std::string CopyExample() const {
        const fs::path target = fs::path(dir.path().toStdString()) / "plant";
        // The copy makes the target folder and does not overwrite, so a second call in the same
        // test would throw.
        fs::copy(PENDRAL_SOURCE_DIR "/data/example", target, fs::copy_options::recursive);
        return (target / "plant.prj").string();
    }
    // Null when no project is open; the tests use this to see that a command made none.
    CPrjDoc* Project() const { return dynamic_cast<CPrjDoc*>(app->GetCurrentProjectDoc()); }
};

// Blanks at the end are cut from name and location, and one slash joins them. An extension is
// added by kind only when the last path element has none, so "tank.old" stays as it is. An unknown
// kind gives an empty path, the same as an empty name.
TEST(NewFilePathTest, NameAndLocationMakeThePath) {
    struct Case {
        const char* name;
        const char* location;
        int kind;
        const char* path;
    } cases[] = {
        {"tank", "/p", 0, "/p/tank.fsm"},
        {"tank", "/p/", 1, "/p/tank.unt"},
        {"tank.old ", "/p  ", 2, "/p/tank.old"},
        {"tank", "", 3, "tank.prj"},
        {"sub.d/tank", "/p", 0, "/p/sub.d/tank.fsm"}, // a dot in a folder is no extension
        {"", "/p", 0, ""},                            // no name: untitled
        {"   ", "/p", 3, ""},
        {"tank", "/p", 4, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComposeNewFilePath(c.name, c.location, c.kind), c.path) << c.name << " in " << c.location;
}

TEST_F(AppCommandsTest, NewDialogEnablesNameAndLocationForAProjectAndComposesTheLocation) {
    CNewFileDlg dialog;
    EXPECT_EQ(dialog.KindList()->count(), 4);
    EXPECT_EQ(dialog.KindList()->item(3)->text(), "Project");
    EXPECT_EQ(dialog.LocationEdit()->text(), QDir::currentPath());
    // The first kind is selected at the start, and the fields are open just for a project, kind 3.
    EXPECT_FALSE(dialog.NameEdit()->isEnabled());
    dialog.KindList()->setCurrentRow(3);
    EXPECT_TRUE(dialog.NameEdit()->isEnabled());
    EXPECT_TRUE(dialog.LocationEdit()->isEnabled());
    for (const char* location : {"/work/p", "/work/p/", "  /work/p"}) {
        // The line edit reports a change only when its text differs. Without clearing the name,
        // "tank" would be no change in the second and third pass and the location would not be
        // composed.
        dialog.NameEdit()->clear();
        dialog.LocationEdit()->setText(QString::fromLatin1(location));
        dialog.NameEdit()->setText(QStringLiteral("tank"));
        // A slash at the end and blanks in front do not show in the result; all three spellings
        // end in the same path.
        EXPECT_EQ(dialog.LocationEdit()->text(), "/work/p/tank") << location;
    }
    // An empty name leaves the field as it stands.
    dialog.NameEdit()->clear();
    EXPECT_EQ(dialog.LocationEdit()->text(), "/work/p/tank");
    // "..." takes a folder and puts the name after it.
    Ui().QueuePath("/other");
    dialog.NameEdit()->setText(QStringLiteral("x"));
    // The queued folder answers the browse dialog. The name typed before is put after it, so
    // "/other" and "x" give "/other/x".
    dialog.BrowseButton()->click();
    EXPECT_EQ(dialog.LocationEdit()->text(), "/other/x");
    dialog.KindList()->setCurrentRow(0);
    EXPECT_FALSE(dialog.NameEdit()->isEnabled());
    EXPECT_FALSE(dialog.LocationEdit()->isEnabled());
    dialog.KindList()->setCurrentRow(2);
    // The dialog is never run; accept alone stores the selected kind for GetKind.
    dialog.accept();
    EXPECT_EQ(dialog.GetKind(), 2);
    dialog.show();
    // The picture is for looking at. The result of save is not checked, so a folder that does not
    // exist does not fail the test.
    dialog.grab().save(QStringLiteral("/tmp/h36/new-dialog.png"));
}

TEST_F(AppCommandsTest, BaseTemplateDialogNeedsATemplateOnlyOnTemplate) {
    CNewFsmDlg dialog;
    // Mode 0 is the choice "on a template", here with an empty list of templates, so there is
    // nothing to choose.
    dialog.SetMode(0, {});
    EXPECT_TRUE(dialog.OnTemplateButton()->isChecked());
    const std::size_t before = Ui().History().size();
    dialog.accept();
    // Rejected is also what a dialog holds before it is closed, so this says that accept did not
    // go through. The beep in the history shows that the refusal was noticed.
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << "stays open";
    ASSERT_EQ(Ui().History().size(), before + 1);
    EXPECT_EQ(Ui().History().back().kind, "beep");
    // Without a template the generic choice needs nothing more, so the same dialog can now be
    // accepted, with mode 1.
    dialog.GenericButton()->click();
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetMode(), 1);
    dialog.show();
    dialog.grab().save(QStringLiteral("/tmp/h36/base-template-dialog.png"));
}

TEST_F(AppCommandsTest, NewMachineUnitAndTemplateAreMadeAndSavedAtTheirPath) {
    const struct {
        int kind;
        const char* file;
    } kinds[] = {{0, "m/tank.fsm"}, {1, "u/motor.unt"}, {2, "t/base.tml"}};
    for (const auto& k : kinds) {
        (*docDialogs)->QueuePrefix("ABC");
        const std::string path = Path(k.file);
        const fs::path file(path);
        // The path is taken apart again for the dialog: "m/tank.fsm" becomes the name "tank" in
        // folder "m", and the command has to add the extension of the kind.
        AnswerNew(k.kind, file.stem().string(), file.parent_path().string());
        app->OnFileNew();
        // Documents are kept per kind, so those left open by earlier passes do not count here.
        CDocument* doc = OnlyDocument(WORD(k.kind));
        ASSERT_NE(doc, nullptr) << k.file;
        EXPECT_EQ(doc->GetPathName(), path);
        EXPECT_TRUE(fs::is_regular_file(path)) << "the folder is made too";
        EXPECT_FALSE(doc->IsModified());
    }
    // A file that stands there is replaced only after Yes.
    const std::string path = Path("m/tank.fsm");
    const std::string before = ReadAll(path);
    // No prefix is queued this time, as the command ends with the answer No.
    AnswerNew(0, "tank", Path("m"));
    Ui().QueueAnswer(IDNO);
    app->OnFileNew();
    EXPECT_EQ(Ui().Messages().back(), "File \"" + path + "\" already exists. Overwrite ?");
    // The one document is the machine still open from the loop above.
    EXPECT_EQ(app->GetItemTemplate(0)->GetDocuments().size(), 1u) << "No makes nothing";
    EXPECT_EQ(ReadAll(path), before);
}

TEST_F(AppCommandsTest, NewProjectIsMadeInAFolderThatDidNotExist) {
    // The name is used twice: the dialog adds it to the location, which gives "a/b/tank", and the
    // file in that folder is tank.prj.
    const std::string path = Path("a/b/tank/tank.prj");
    AnswerNew(3, "tank", Path("a/b"));
    app->OnFileNew();
    ASSERT_NE(Project(), nullptr);
    EXPECT_EQ(Project()->GetPathName(), path);
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_FALSE(Project()->IsModified());
    EXPECT_TRUE(app->PendingProjectPath().empty());

    // No to the question keeps the project that stands there.
    Project()->OnCloseDocument();
    const std::string before = ReadAll(path);
    AnswerNew(3, "tank", Path("a/b"));
    Ui().QueueAnswer(IDNO);
    app->OnFileNew();
    EXPECT_EQ(Project(), nullptr);
    EXPECT_EQ(ReadAll(path), before);
}

TEST_F(AppCommandsTest, NewInAFolderThatCannotBeMadeSaysWhich) {
    std::ofstream(Path("plain")) << "a file, not a folder";
    // The location becomes "plain/tank", and a regular file cannot hold a folder. This fails
    // whatever rights the test runs with.
    AnswerNew(3, "tank", Path("plain"));
    app->OnFileNew();
    EXPECT_EQ(Project(), nullptr);
    ASSERT_FALSE(Ui().Messages().empty());
    EXPECT_EQ(Ui().Messages().back(), "The folder \"" + Path("plain/tank") + "\" could not be created.");
}

TEST_F(AppCommandsTest, PrefixDialogRefusesBadAndUsedPrefixes) {
    app->OpenDocumentFile(CopyExample());
    ASSERT_NE(Project(), nullptr);
    const std::string valve = Project()->GetProjectDir() + "valve.fsm";
    CPrefixDlg dialog;
    dialog.SetFilePath(valve);
    // One too short, one too long, and one of the right length with a blank in it, which gets the
    // same message.
    for (const char* bad : {"AB", "ABCD", "A C"}) {
        // One dialog serves all the attempts. Its result stays Rejected until a prefix is taken,
        // so the prefix that is accepted has to come last.
        dialog.SetPrefix(bad);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << bad;
        EXPECT_EQ(Ui().Messages().back(), "Prefix must have only 3 characters") << bad;
    }
    // The pump's prefix is taken by another member.
    std::string pumpPrefix;
    // The prefix is read from the project and not written here, so the test follows the example
    // data. The size check below also fails if no member is named pump.fsm.
    for (const auto& member : Project()->GetMembers())
        if (member->GetFileName() == "pump.fsm")
            pumpPrefix = member->GetPrefix();
    ASSERT_EQ(pumpPrefix.size(), 3u);
    dialog.SetPrefix(pumpPrefix);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Ui().Messages().back(), "Selected prefix is already used in different project file!");
    dialog.SetPrefix("QQQ");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(AppCommandsTest, BuildAllStopsAtAnUnloadableMemberAndKeepsTheWindowsThatWereOpen) {
    const std::string prj = CopyExample();
    const std::string folder = fs::path(prj).parent_path().string();
    // The unit is opened before the project so that it already has a window when the build walks
    // through the members.
    app->OpenDocumentFile(folder + "/motor.unt");
    CDocument* motor = OnlyDocument(1);
    ASSERT_NE(motor, nullptr);
    app->OpenDocumentFile(prj);
    ASSERT_NE(Project(), nullptr);
    // The last member in the project's order cannot be read.
    std::string broken;
    // The loop does not stop at the first match, so it ends with the last machine of the project.
    // The members before it can be read, and the build has to get past them.
    for (const auto& member : Project()->GetMembers())
        if (member->GetKind() == 0)
            broken = member->GetFileName();
    ASSERT_FALSE(broken.empty());
    // The file is spoiled after the project was opened, so the failure comes up in the build and
    // not while opening.
    std::ofstream(folder + "/" + broken, std::ios::binary | std::ios::trunc) << "VFSM1.01 broken";
    app->OnBuildAll();
    bool named = false;
    for (int i = 0; i < Project()->GetMessages()->GetSize(); ++i)
        named = named || Project()->GetMessages()->GetAt(i)->m_strText.find(broken) != std::string::npos;
    EXPECT_TRUE(named);
    // The search covers all folders, so the test need not know where the output goes. A build that
    // stopped must not have written the file anywhere.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        EXPECT_NE(entry.path().filename(), "spec.cpp");
    auto* windows = dynamic_cast<CProjectWindows*>(ProjectWindows());
    ASSERT_NE(windows, nullptr);
    ASSERT_NE(windows->MessageView(), nullptr);
    // The message has to be in the window's list as well as in the document's, so the user sees
    // which member stopped the build.
    EXPECT_NE(windows->MessageView()->List()->ContentsText().find(broken), std::string::npos);
    // The unit that had a window is still open; nothing the walk opened stayed.
    EXPECT_EQ(OnlyDocument(1), motor);
    EXPECT_TRUE(app->GetItemTemplate(0)->GetDocuments().empty());
}

TEST_F(AppCommandsTest, BuildAllOfTheExampleWritesSpecCppAndSaveAllSavesTheMembers) {
    const std::string prj = CopyExample();
    const std::string folder = fs::path(prj).parent_path().string();
    app->OpenDocumentFile(folder + "/motor.unt");
    CDocument* motor = OnlyDocument(1);
    ASSERT_NE(motor, nullptr);
    // The flag is set by hand, as saving depends on it and not on a real edit. No project is open
    // yet, so OnSaveAll is seen to work without one.
    motor->SetModifiedFlag(TRUE);
    EXPECT_TRUE(app->OnSaveAll());
    EXPECT_FALSE(motor->IsModified());
    app->OpenDocumentFile(prj);
    ASSERT_NE(Project(), nullptr);
    app->MainFrame()->Commands().UpdateAll();
    app->OnBuildAll();
    bool spec = false;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        spec = spec || entry.path().filename() == "spec.cpp";
    EXPECT_TRUE(spec);
    EXPECT_EQ(app->MainFrame()->StatusText().toStdString(), "File(s) built succesfully !");
}

TEST_F(AppCommandsTest, ImportFailuresSayWhy) {
    // From the outside in: text that is no XML, a wrong root element, a root without a document, a
    // document without a machine, whatever its project attribute says, and a machine of another
    // type.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"not xml at all <", "Cannot open xml file"},
        {"<other><VFSM type=\"vfsm\"/></other>", "Not valid VFSM XML file"},
        {"<vfsmml/>", "Not valid VFSM XML file"},
        {"<vfsmml><Doc project=\"TRUE\"/></vfsmml>", "Invalid document type"},
        {"<vfsmml><Doc project=\"FALSE\"/></vfsmml>", "Invalid document type"},
        {"<vfsmml><Doc><VFSM type=\"other\"/></Doc></vfsmml>", "Invalid document type"},
    };
    for (const auto& c : cases) {
        const std::string path = Path("in.xml");
        std::ofstream(path, std::ios::trunc) << c.text;
        Ui().QueuePath(path);
        // Clear stands after QueuePath, so it drops the messages of the case before but has to
        // leave the queued path, which the import takes next.
        Ui().Clear();
        app->OnImportXml();
        ASSERT_FALSE(Ui().Messages().empty()) << c.text;
        EXPECT_EQ(Ui().Messages().front(), c.message) << c.text;
        EXPECT_TRUE(app->GetItemTemplate(0)->GetDocuments().empty());
        EXPECT_EQ(Project(), nullptr);
    }
}

TEST_F(AppCommandsTest, ImportOfAMachineOpensItsWindowAndOfAProjectFillsTheFolder) {
    const std::string prj = CopyExample();
    const std::string folder = fs::path(prj).parent_path().string();
    // The XML files come from the example's own export.
    app->OpenDocumentFile(prj);
    ASSERT_NE(Project(), nullptr);
    app->MainFrame()->Commands().UpdateAll();
    // The build writes an XML file for the machine and one for the project next to its other
    // output, and these are the input of the imports.
    app->OnBuildAll();
    std::string machineXml;
    std::string projectXml;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Either way of naming the export is accepted, with or without the source file's
        // extension.
        if (name == "pump.fsm.xml" || name == "pump.xml")
            machineXml = entry.path().string();
        if (name == "plant.prj.xml" || name == "plant.xml")
            projectXml = entry.path().string();
    }
    ASSERT_FALSE(machineXml.empty());
    ASSERT_FALSE(projectXml.empty());
    // The example is closed so that the machine is imported with no project open, and so that
    // Project() below can only be the imported one.
    Project()->OnCloseDocument();

    Ui().Clear();
    Ui().QueuePath(machineXml);
    app->OnImportXml();
    // The streamed part is evaluated only when the check fails, that is, when there is a first
    // message to show.
    EXPECT_TRUE(Ui().Messages().empty()) << Ui().Messages().front();
    CDocument* machine = OnlyDocument(0);
    ASSERT_NE(machine, nullptr);
    // An imported machine has not been saved as a machine file yet, so it has to count as
    // modified.
    EXPECT_TRUE(machine->IsModified());
    EXPECT_FALSE(machine->GetViews().empty()) << "opened in its window";
    machine->OnCloseDocument();

    const std::string target = Path("imported");
    fs::create_directory(target);
    // Importing a project asks twice, first for the XML file and then for the folder to fill, and
    // the answers are taken in that order.
    Ui().QueuePath(projectXml);
    Ui().QueuePath(target);
    app->OnImportXml();
    ASSERT_NE(Project(), nullptr);
    // The file name comes from the project itself and the folder from the second answer.
    EXPECT_EQ(Project()->GetPathName(), target + "/plant.prj");
    EXPECT_TRUE(fs::is_regular_file(target + "/plant.prj"));
    EXPECT_TRUE(fs::is_regular_file(target + "/pump.fsm"));
    EXPECT_FALSE(Project()->GetViews().empty());
}

TEST_F(AppCommandsTest, HelpCommandsOpenTheirBookOrSayTheyCannot) {
    // The path leads to a folder that was not made, so each of the commands fails. The settings
    // are shared by the whole application, which is why the path is cleared at the end.
    AppSettings().helpPath = Path("help");
    for (UINT id : {ID_HELP_PENDRAL, ID_HELP_FALMERE, ID_HELP_GRELTO, ID_HELP_HOSTREL, ID_CONTEXT_HELP}) {
        Ui().Clear();
        // Execute reports that the command was handled, not that the help came up; the failure
        // shows in the message alone.
        EXPECT_TRUE(app->MainFrame()->Commands().Execute(id)) << id;
        ASSERT_EQ(Ui().Messages().size(), 1u) << id;
        EXPECT_EQ(Ui().Messages().front(), "Failed to launch help.");
    }
    AppSettings().helpPath.clear();
}

TEST_F(AppCommandsTest, AboutShowsTheProgramsVersionAndAnimatesOnAClick) {
    EXPECT_EQ(CVersion(CVersion::ProgramFile()).GetProductVersion(), PENDRAL_VERSION);
    EXPECT_TRUE(CVersion(CVersion::ProgramFile()).GetString("NoSuchKey").empty());
    // A file without version data gives empty strings, the same as an unknown key does above.
    const CVersion other(PENDRAL_SOURCE_DIR "/data/example/plant.prj");
    EXPECT_TRUE(other.GetFileDescription().empty());
    EXPECT_TRUE(other.GetComments().empty());

    bool shown = false;
    // Captured by reference, since the runner is called inside Execute below while "shown" still
    // exists.
    app->SetDialogRunner([&](QDialog& dialog) {
        auto& about = dynamic_cast<CAboutDlg&>(dialog);
        // The checks in the runner say nothing if it is not called, so the flag proves afterwards
        // that it was.
        shown = true;
        auto* version = about.findChild<QLabel*>(QStringLiteral("ProductVersion"));
        EXPECT_NE(version->text().indexOf(QStringLiteral(PENDRAL_VERSION)), -1);
        about.show();
        QTest::mouseClick(about.Picture(), Qt::LeftButton);
        EXPECT_TRUE(about.IsAnimating());
        // The wait ends as soon as the animation does, and after 2000 turns of 20 ms, about 40
        // seconds, at the latest. An animation that does not end then fails the text check and
        // does not hang the test.
        for (int i = 0; i < 2000 && about.IsAnimating(); ++i)
            QTest::qWait(20);
        EXPECT_EQ(about.AnimatedText()->text(), CAboutDlg::AnimationText());
        about.grab().save(QStringLiteral("/tmp/h36/about.png"));
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(app->MainFrame()->Commands().Execute(ID_APP_ABOUT));
    EXPECT_TRUE(shown);
}

} // namespace

namespace {

TEST_F(AppCommandsTest, ChangeTemplateAsksAndChangesTheBaseTemplate) {
    const std::string prj = CopyExample();
    app->OpenDocumentFile(prj);
    ASSERT_NE(Project(), nullptr);
    // The machine is opened after its project, as the project brings the template that the test
    // switches to.
    auto* pump = dynamic_cast<CFsmDoc*>(app->OpenDocumentFile(Project()->GetProjectDir() + "pump.fsm"));
    ASSERT_NE(pump, nullptr);
    ASSERT_TRUE(pump->IsGeneric());
    ASSERT_NE(app->GetTemplateMap().Lookup("tank"), nullptr) << "the project's template is loaded";
    CView* table = OpenFirstStateTable(pump);
    ASSERT_NE(table, nullptr);
    auto* target = dynamic_cast<CCmdTarget*>(table);
    ASSERT_NE(target, nullptr);
    // The command goes to the state table itself and not through the main window, so it does not
    // depend on which window is active. Each call uses up the template choice queued before it,
    // and the answer if a question is asked.
    const auto run = [&] { EXPECT_TRUE(target->OnCmdMsg(33122, nullptr)); };
    // The same choice asks nothing; No changes nothing.
    (*docDialogs)->QueueTemplate("");
    Ui().Clear();
    run();
    EXPECT_TRUE(Ui().Messages().empty());
    (*docDialogs)->QueueTemplate("tank");
    Ui().QueueAnswer(IDNO);
    run();
    ASSERT_EQ(Ui().Messages().size(), 1u);
    // A search backwards from position 0 can match only at the start, so this checks how the
    // message begins and leaves the rest open.
    EXPECT_EQ(Ui().Messages().front().rfind("This changes the base template to \"tank\".", 0), 0u);
    EXPECT_TRUE(pump->IsGeneric());
    // After No, neither the template nor the modified flag may have changed.
    EXPECT_FALSE(pump->IsModified());
    (*docDialogs)->QueueTemplate("tank");
    Ui().QueueAnswer(IDYES);
    run();
    // The stored name is turned into its key first, the form in which templates are looked up in
    // the map.
    EXPECT_EQ(CTmplMap::MakeKey(pump->GetTemplateName()), "tank");
    EXPECT_TRUE(pump->IsModified());
    // And back: the question for a generic machine.
    (*docDialogs)->QueueTemplate("");
    // The messages so far are dropped, so the count of one below stands for the new question
    // alone.
    Ui().Clear();
    Ui().QueueAnswer(IDYES);
    run();
    ASSERT_EQ(Ui().Messages().size(), 1u);
    EXPECT_EQ(Ui().Messages().front().rfind("This changes this VFSM to Generic", 0), 0u);
    EXPECT_TRUE(pump->IsGeneric());
}

} // namespace

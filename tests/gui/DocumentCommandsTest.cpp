// The document commands reach the document of the active window: Save, Save As with a new prefix,
// Close and Save project, each through the main frame as the user gives them, and each failing save
// tells the user, leaves the old file as it was and keeps the document modified.

#include "GuiTestSupport.h"
#include "app/AppStrings.h"
#include "app/PrefixDlg.h"
#include "documents/DocDialogs.h"
#include "documents/DocStrings.h"
#include "documents/PrefixDoc.h"
#include "documents/PrjDoc.h"
#include "machineview/EditField.h"
#include "machineview/TableStrings.h"
#include "model/support/StringTable.h"
#include "model/table/Table.h"
#include "platform/core/Document.h"
#include "platform/core/File.h"
#include "platform/qt/MdiFrame.h"
#include "tableeditor/FsmTableView.h"

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The safe writer replaces a file by a new one: a new inode means the file was written.
ino_t Inode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

class CProjectView : public CQtView {
public:
    int GetViewKind() const override { return IDS_DOC_PROJECT; }
};

struct DocumentCommandsTest : RunningAppTest {
    void SetUp() override {
        RunningAppTest::SetUp();
        frame = app->MainFrame();
        fs::copy(PENDRAL_SOURCE_DIR "/data/example", Folder(), fs::copy_options::recursive);
    }
    void TearDown() override {
        CSafeFile::InjectWriteFailureAfter(-1);
        CSafeFile::InjectReplaceFailureFor({});
        for (CDocTemplate* pTemplate : app->AllTemplates())
            if (pTemplate != nullptr)
                for (CDocument* pDoc : pTemplate->GetDocuments())
                    pDoc->SetModifiedFlag(FALSE);
        RunningAppTest::TearDown();
    }
    std::string Folder() const { return dir.path().toStdString() + "/plant"; }
    std::string Path(const char* name) const { return Folder() + "/" + name; }
    CHeadlessUi& Ui() { return app->UiServices().Script(); }

    // The machine in its diagram window, active, as File Open leaves it.
    CFsmDoc* OpenMachine(const char* name) {
        auto* doc = dynamic_cast<CFsmDoc*>(app->OpenDocumentFile(Path(name)));
        QCoreApplication::processEvents();
        return doc;
    }
    // Ctrl+S as the user presses it: through the toolkit's shortcut map.
    void PressCtrlS() {
        QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : frame;
        QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    QString ActiveTitle() const {
        QMdiSubWindow* child = frame->MdiArea()->activeSubWindow();
        return child != nullptr ? child->windowTitle() : QString();
    }

    CMainFrame* frame = nullptr;
};

TEST_F(DocumentCommandsTest, CtrlSWritesTheActiveMachineAndAFailedWriteKeepsItModified) {
    const std::string path = Path("pump.fsm");
    CFsmDoc* doc = OpenMachine("pump.fsm");
    ASSERT_NE(doc, nullptr);
    const std::string before = ReadFile(path);

    // A failing disk: the message, the old file, still modified.
    doc->SetModifiedFlag(TRUE);
    const ino_t inode = Inode(path);
    CSafeFile::InjectWriteFailureAfter(0);
    Ui().Clear();
    PressCtrlS();
    CSafeFile::InjectWriteFailureAfter(-1);
    EXPECT_EQ(Ui().Messages().size(), 1u);
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(Inode(path), inode);
    EXPECT_TRUE(doc->IsModified());

    PressCtrlS();
    EXPECT_FALSE(doc->IsModified());
    EXPECT_NE(Inode(path), inode);
    EXPECT_TRUE(Ui().Messages().size() == 1u) << Ui().Messages().back();
}

TEST_F(DocumentCommandsTest, SaveAsWritesTheNewFileWithTheNewPrefixAndRenamesTheWindow) {
    CScopedHeadlessDocDialogs dialogs;
    CFsmDoc* doc = OpenMachine("pump.fsm");
    ASSERT_NE(doc, nullptr);
    const std::string oldPrefix = doc->GetPrefix();
    const std::string copy = Path("pump2.fsm");

    // The replace fails: a message, no new file, the old name and prefix kept.
    CSafeFile::InjectReplaceFailureFor(copy);
    Ui().QueuePath(copy);
    dialogs->QueuePrefix("PM2");
    doc->SetModifiedFlag(TRUE);
    Ui().Clear();
    EXPECT_TRUE(frame->Commands().Execute(ID_FILE_SAVE_AS));
    CSafeFile::InjectReplaceFailureFor({});
    EXPECT_EQ(Ui().Messages().size(), 1u);
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(doc->GetPathName(), Path("pump.fsm"));
    EXPECT_TRUE(doc->IsModified());

    Ui().QueuePath(copy);
    dialogs->QueuePrefix("PM2");
    EXPECT_TRUE(frame->Commands().Execute(ID_FILE_SAVE_AS));
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_EQ(doc->GetPathName(), copy);
    EXPECT_EQ(doc->GetPrefix(), "PM2");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(ActiveTitle().startsWith(QStringLiteral("pump2.fsm"))) << ActiveTitle().toStdString();
    CScopedHeadlessUi quiet;
    CFsmDoc reread;
    reread.m_bAutoDelete = FALSE;
    ASSERT_TRUE(reread.OnOpenDocument(copy));
    EXPECT_EQ(reread.GetPrefix(), "PM2");
    EXPECT_NE(oldPrefix, "PM2");
}

TEST_F(DocumentCommandsTest, CloseWithAMachineActiveClosesTheMachineAndKeepsTheProject) {
    app->OpenDocumentFile(Path("plant.prj"));
    ASSERT_NE(app->GetCurrentProjectDoc(), nullptr);
    CFsmDoc* doc = OpenMachine("pump.fsm");
    ASSERT_NE(doc, nullptr);
    const std::string path = Path("pump.fsm");
    const std::string before = ReadFile(path);

    // Yes to saving, but the save fails: the machine stays, modified, its file unchanged.
    doc->SetModifiedFlag(TRUE);
    CSafeFile::InjectWriteFailureAfter(0);
    Ui().Clear();
    Ui().QueueAnswer(IDYES);
    EXPECT_TRUE(frame->Commands().Execute(ID_FILE_CLOSE));
    CSafeFile::InjectWriteFailureAfter(-1);
    ASSERT_EQ(Ui().Messages().size(), 2u); // the question and the failure
    EXPECT_EQ(ReadFile(path), before);
    ASSERT_EQ(frame->MdiArea()->subWindowList().size(), 2); // the machine and the project
    EXPECT_TRUE(doc->IsModified());

    Ui().QueueAnswer(IDNO);
    EXPECT_TRUE(frame->Commands().Execute(ID_FILE_CLOSE));
    EXPECT_EQ(frame->MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_NE(app->GetCurrentProjectDoc(), nullptr);

    // With no window the main frame's Close closes the project.
    EXPECT_TRUE(frame->Commands().Execute(ID_FILE_CLOSE));
    EXPECT_EQ(app->GetCurrentProjectDoc(), nullptr);
}

// Closing the project window closes the project: the open member windows are asked about first
// (kept with No, closed with Yes, the close abandoned with Cancel), then the project's other windows go.
TEST_F(DocumentCommandsTest, ClosingTheProjectWindowAsksAboutTheMemberWindowsAndTakesTheOthers) {
    auto openProject = [&] {
        app->OpenDocumentFile(Path("plant.prj"));
        QCoreApplication::processEvents();
        return dynamic_cast<CPrjDoc*>(app->GetCurrentProjectDoc());
    };
    auto projectFrame = [](CPrjDoc* project) {
        CView* view = project->GetPrjView();
        return view != nullptr ? dynamic_cast<CMdiChildWnd*>(view->GetParentFrame()) : nullptr;
    };
    CPrjDoc* project = openProject();
    ASSERT_NE(project, nullptr);
    CMdiChildWnd* prjFrame = projectFrame(project);
    ASSERT_NE(prjFrame, nullptr);
    project->OnShowSmsDiagram();
    CFsmDoc* pump = OpenMachine("pump.fsm");
    ASSERT_NE(pump, nullptr);
    pump->SetModifiedFlag(TRUE);
    ASSERT_EQ(frame->MdiArea()->subWindowList().size(), 3);

    Ui().Clear();
    Ui().QueueAnswer(IDCANCEL);
    prjFrame->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(Ui().Messages(), std::vector<std::string>{"Close all document windows ?"});
    EXPECT_EQ(app->GetCurrentProjectDoc(), project);
    EXPECT_EQ(frame->MdiArea()->subWindowList().size(), 3);

    // No: the machine stays as it is; the diagram window goes with the project.
    Ui().QueueAnswer(IDNO);
    prjFrame->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(app->GetCurrentProjectDoc(), nullptr);
    ASSERT_EQ(frame->MdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(pump->IsModified());

    // Yes: the machine is asked about its changes (not saved here) and closed as well.
    project = openProject();
    ASSERT_NE(project, nullptr);
    const std::string before = ReadFile(Path("pump.fsm"));
    Ui().Clear();
    Ui().QueueAnswer(IDYES);
    Ui().QueueAnswer(IDNO);
    projectFrame(project)->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(Ui().Messages().size(), 2u);
    EXPECT_EQ(app->GetCurrentProjectDoc(), nullptr);
    EXPECT_TRUE(frame->MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(ReadFile(Path("pump.fsm")), before);
}

TEST_F(DocumentCommandsTest, SaveProjectWritesTheProjectFileOfTheActiveProjectWindow) {
    app->OpenDocumentFile(Path("plant.prj"));
    auto* project = dynamic_cast<CPrjDoc*>(app->GetCurrentProjectDoc());
    ASSERT_NE(project, nullptr);
    auto* view = new CProjectView;
    project->AddView(view);
    auto* child = new CMdiChildWnd(nullptr, view);
    frame->MdiArea()->addSubWindow(child);
    child->InitialUpdateFrame(project, true);
    frame->MdiArea()->setActiveSubWindow(child);
    QCoreApplication::processEvents();

    const std::string path = Path("plant.prj");
    const std::string before = ReadFile(path);
    const ino_t inode = Inode(path);
    project->SetModifiedFlag(TRUE);
    CSafeFile::InjectWriteFailureAfter(0);
    Ui().Clear();
    EXPECT_TRUE(frame->Commands().Execute(ID_PROJECT_SAVE));
    CSafeFile::InjectWriteFailureAfter(-1);
    EXPECT_EQ(Ui().Messages().size(), 1u);
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(Inode(path), inode);
    EXPECT_TRUE(project->IsModified());

    EXPECT_TRUE(frame->Commands().Execute(ID_PROJECT_SAVE));
    EXPECT_NE(Inode(path), inode);
    EXPECT_FALSE(project->IsModified());
    EXPECT_EQ(app->GetCurrentProjectDoc(), project);
}

} // namespace

namespace {

// The prefix dialog keeps itself open for a prefix that is not three characters without a blank,
// or that another file of the project uses.
TEST_F(DocumentCommandsTest, PrefixDialogRefusesBadAndUsedPrefixes) {
    app->OpenDocumentFile(Path("plant.prj"));
    auto* project = dynamic_cast<CPrjDoc*>(app->GetCurrentProjectDoc());
    ASSERT_NE(project, nullptr);
    const std::string used = project->FindMember(Path("valve.fsm"))->GetPrefix();
    ASSERT_EQ(used.size(), 3u);
    struct Case {
        std::string prefix;
        UINT message; // 0: accepted
    } cases[] = {{"AB", IDS_PREFIX_THREE_CHARACTERS}, {"ABCD", IDS_PREFIX_THREE_CHARACTERS},
                 {"A C", IDS_PREFIX_THREE_CHARACTERS}, {used, IDS_PREFIX_USED_ELSEWHERE},
                 {"QQZ", 0}};
    for (const Case& c : cases) {
        CPrefixDlg dialog(frame);
        dialog.SetFilePath(Path("pump.fsm"));
        dialog.SetPrefix(c.prefix);
        Ui().Clear();
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.message == 0) << c.prefix;
        EXPECT_EQ(Ui().Messages(), c.message == 0 ? std::vector<std::string>{}
                                                  : std::vector<std::string>{GetString(c.message)})
            << c.prefix;
    }
}

} // namespace

namespace {

// The cell editor keeps its editing keys and the views' accelerators, and passes the main window's
// shortcuts on: Ctrl+O asks for a file, Ctrl+S saves the machine with the cell's pending text.
TEST_F(DocumentCommandsTest, CellEditorPassesTheFrameShortcutsOn) {
    CFsmDoc* doc = OpenMachine("pump.fsm");
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<CFsmTableView*>(OpenFirstStateTable(doc));
    ASSERT_NE(view, nullptr);
    QWidget* editor = view->GetEditField();
    editor->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), editor);

    Ui().Clear();
    QTest::keyClick(editor, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(Ui().History().size(), 1u);
    EXPECT_EQ(Ui().History()[0].kind, "file"); // File Open asked, and was cancelled

    QTest::keyClick(editor, Qt::Key_F11); // an accelerator of the view: the debug form
    EXPECT_EQ(frame->Commands().Update(ID_DEBUG_VIEW).m_check, 1);
    QTest::keyClick(editor, Qt::Key_F11);
    EXPECT_EQ(frame->Commands().Update(ID_DEBUG_VIEW).m_check, 0);

    // A comment typed and not committed: Ctrl+S commits it and saves.
    QTest::keyClicks(editor, "kept");
    EXPECT_EQ(editor, QApplication::focusWidget());
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_NE(ReadFile(Path("pump.fsm")).find("kept"), std::string::npos);
}

} // namespace

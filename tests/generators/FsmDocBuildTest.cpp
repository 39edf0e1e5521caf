// The build of a machine document: the grammar check, the output base path, the save of an
// untitled document, and the companions of the build (output files, expanded conditions).

#include "BuildFixture.h"

#include "documents/DocDialogs.h"
#include "documents/FsmDoc.h"
#include "documents/FsmWindows.h"
#include "documents/ProjectFiles.h"
#include "model/types/DictTypes.h"
#include "model/dict/StateName.h"
#include "model/ModelStrings.h"
#include "platform/core/FrameWnd.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The view and the frame point at each other, so the frame is declared ahead. GetParentFrame can
// be defined only below CErrorFrame, because turning a CErrorFrame pointer into a CFrameWnd
// pointer needs the complete class.
class CErrorFrame;

class CErrorView : public CView, public CRecordingView {
public:
    CFrameWnd* GetParentFrame() const override;
    // Not owned: the test that creates both objects links them and keeps them alive.
    CErrorFrame* frame = nullptr;
};

class CErrorFrame : public CFrameWnd, public IFsmChildFrame {
public:
    void InitialUpdateFrame(CDocument*, bool) override {}
    void DestroyWindow() override {}
    CView* GetActiveView() const override { return view; }
    CView* GetFirstPaneView() const override { return view; }
    CRect GetWindowRect() const override { return {}; }
    void MoveWindowTo(const CRect&) override {}
    void SetWindowText(const std::string&) override {}
    void SendClose() override {}
    CErrorView* view = nullptr;
};

CFrameWnd* CErrorView::GetParentFrame() const {
    return frame;
}

// A project whose members' files go into its configuration directory.
class CMemberProject : public CHeadlessProject, public IProjectFiles {
public:
    // Held without a trailing slash; GetProjectDir and GetConfDir append their own separator.
    std::string dir;
    std::string member;
    // An exact string comparison: the path in member must be spelled just like the one the
    // document was saved under, or the document does not count as a member.
    BOOL IsMemberPath(const std::string& path) const override { return path == member; }
    std::string GetProjectDir() const override { return dir + "/"; }
    std::string GetConfDir(const std::string& path) const override {
        // Keeps just the file name, so a member at any depth lands directly in conf:
        // "a/b/motor.fsm" becomes dir/conf/motor.fsm. This merely forms the path and creates no
        // directory.
        return dir + "/conf/" + fs::path(path).filename().string();
    }
    std::string GetXmlDir(const std::string& path) const override { return path; }
};

class FsmDocBuild : public ::testing::Test {
protected:
    CTempDir m_dir;
    CScopedHeadlessApp m_app;
    CScopedHeadlessUi m_ui;
    CScopedHeadlessDocDialogs m_dialogs;
    CMemberProject m_project;
    // Declared last, so it is destroyed first, while the project, the dialogs and the application
    // it may use still exist.
    std::unique_ptr<CFsmDoc> m_doc;

    void SetUp() override {
        m_app->SetCurrentProject(&m_project);
        m_doc = std::make_unique<CFsmDoc>();
        // The unique_ptr owns the document, so the document must not delete itself.
        m_doc->m_bAutoDelete = FALSE;
        ASSERT_TRUE(m_doc->OnNewDocument());
        m_doc->SetPrefix("MOT");
        CAllDict& dicts = m_doc->GetAllDict();
        // AddOwned returns the id of the new object, and the names below use it to say which
        // object they belong to. That is why the object has to be added before its names.
        const WORD di = m_doc->GetIdDict()->AddOwned(std::make_unique<CIdName>("Keys", TYPE_DI, ""));
        dicts.GetInputDict().AddOwned(std::make_unique<CInputName>("Start", di, 1, FALSE, FALSE));
        dicts.GetInputDict().AddOwned(std::make_unique<CInputName>("Stop", di, 0, FALSE, FALSE));
        const WORD out = m_doc->GetIdDict()->AddOwned(std::make_unique<CIdName>("Motor", TYPE_DO, ""));
        dicts.GetOutputDict().AddOwned(std::make_unique<COutName>("On", out, 1));
        dicts.GetStateDict().AddOwned(std::make_unique<CStateName>("Run", short(-1)));
        // A new document already has two tables: index 0 is "Always" and index 1 is the one for
        // Init. The Run table inserted below becomes index 2, and the tests rely on these numbers.
        CTable* init = m_doc->GetTableAt(1);
        CTestMachine::TransRow(*init, 0, "Run", "Start");
        auto run = std::make_unique<CTable>(m_doc.get());
        const std::string name = "Run";
        run->Init(m_doc.get(), &name);
        CTestMachine::TransRow(*run, 0, "Init", "Stop");
        ASSERT_EQ(m_doc->InsertTableAfter(std::move(run), nullptr), 0);
    }

    // A failed ASSERT leaves this helper but not the calling test, which then runs on with an
    // unsaved document.
    void SaveAs(const std::string& name) { ASSERT_TRUE(m_doc->DoSave(m_dir.Path(name))); }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(m_dir.Dir()))
            if (entry.is_regular_file())
                names.push_back(fs::relative(entry.path(), m_dir.Dir()).string());
        // A directory iterator gives no fixed order, so the names are sorted to make them
        // comparable with a literal list.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> ProjectMessages() {
        std::vector<std::string> texts;
        for (int i = 0; i < m_project.GetMessages()->GetSize(); ++i)
            texts.push_back(m_project.GetMessages()->GetAt(i)->m_strText);
        return texts;
    }
};

TEST_F(FsmDocBuild, OutsideAProjectTheFilesGoBesideTheMachine) {
    SaveAs("motor.fsm");
    EXPECT_EQ(m_doc->Build(), 0);
    EXPECT_EQ(Files(),
              (std::vector<std::string>{"motor.fsm", "motor.h", "motor.iod", "motor.str", "motor_out.h"}));
    // In the first line, state 1 (Init) goes to state 2 (Run) on input 2 (Start); in the second,
    // Run goes back to Init on input 3 (Stop). Inputs count from 2 here because "always" holds
    // number 1.
    EXPECT_EQ(ReadText(m_dir.Path("motor.str")), Crlf("S1N2V2\nS2N1V3\nS\n"));
    EXPECT_EQ(ProjectMessages(), (std::vector<std::string>{"FSM motor", "   All states are ok"}));
    EXPECT_NE(ReadText(m_dir.Path("motor.h")).find("MOTS_Run"), std::string::npos);

    std::vector<std::string> files;
    m_doc->GetOutputFiles(files);
    // The two headers are written by the build as well but are not reported as output files.
    EXPECT_EQ(files, (std::vector<std::string>{m_dir.Path("motor.str"), m_dir.Path("motor.iod")}));
    // A second build appends its messages; the build leaves the document unmodified.
    EXPECT_EQ(m_doc->Build(), 0);
    // Two messages for each of the two builds. The build does not clear the project's list, so a
    // caller that wants fresh messages has to do that itself.
    EXPECT_EQ(ProjectMessages().size(), 4u);
    EXPECT_FALSE(m_doc->IsModified());
}

// One field holds 65,535 tokens, the build's expansion more: 11 OR-groups of two names (2,048
// products, 90,109 tokens) build, and the coded table holds every product.
TEST_F(FsmDocBuild, AConditionExpandingBeyondOneFieldBuilds) {
    CAllDict& dicts = m_doc->GetAllDict();
    const WORD di = m_doc->GetIdDict()->AddOwned(std::make_unique<CIdName>("More", TYPE_DI, ""));
    std::string condition;
    // Builds "(n0 | n1) & (n2 | n3) & ... & (n20 | n21)". Picking one name from each of the 11
    // groups gives 2^11 = 2,048 products.
    for (int i = 0; i < 11; ++i) {
        for (int k = 0; k < 2; ++k)
            dicts.GetInputDict().AddOwned(
                std::make_unique<CInputName>("n" + std::to_string(2 * i + k), di, WORD(2 * i + k), FALSE, FALSE));
        condition += std::string(i ? " & " : "") + "(n" + std::to_string(2 * i) + " | n" +
                     std::to_string(2 * i + 1) + ")";
    }
    // Replaces the "Start" condition that SetUp put into this row, so the whole expansion belongs
    // to the first transition of Init.
    CTestMachine::TransRow(*m_doc->GetTableAt(1), 0, "Run", condition);
    SaveAs("motor.fsm");
    EXPECT_EQ(m_doc->Build(), 0) << ::testing::PrintToString(m_ui->Messages());
    EXPECT_TRUE(m_ui->Messages().empty()) << ::testing::PrintToString(m_ui->Messages());
    const std::string table = ReadText(m_dir.Path("motor.str"));
    // Rows end with CR LF, so the text up to the first CR is the row of Init without the later
    // rows, whose own letters would spoil the count.
    const std::string first = table.substr(0, table.find('\r'));
    EXPECT_EQ(std::count(first.begin(), first.end(), 'V'), 2048); // the kind letter and 2,047 ORs
    std::string shown;
    m_doc->GetTableAt(1)->GetTransRow(0)->GetConditionList()->Format(shown);
    // The expansion is made for the output alone; ExpandExpressions, in contrast, changes the
    // cells themselves.
    EXPECT_EQ(shown, condition); // the cell keeps its text
}

TEST_F(FsmDocBuild, AMemberWritesIntoTheConfigurationDirectory) {
    SaveAs("motor.fsm");
    m_project.SetProjectPath(m_dir.Path("p.prj"));
    m_project.dir = m_dir.Dir().string();
    // Has to equal the path given to SaveAs, since membership decides between the configuration
    // directory and the machine's own directory.
    m_project.member = m_dir.Path("motor.fsm");
    EXPECT_EQ(m_doc->Build(), 0);
    // The test never creates conf, so the build has to make the directory. The machine file itself
    // stays where it was saved.
    EXPECT_EQ(Files(), (std::vector<std::string>{"conf/motor.h", "conf/motor.iod", "conf/motor.str",
                                                 "conf/motor_out.h", "motor.fsm"}));
}

TEST_F(FsmDocBuild, AnUntitledDocumentIsSavedFirst) {
    // An empty queued path stands for a cancelled dialog. The build then returns 1 before it has
    // written anything.
    m_ui->QueuePath(""); // the save dialog is cancelled
    EXPECT_EQ(m_doc->Build(), 1);
    EXPECT_TRUE(Files().empty());

    m_ui->QueuePath(m_dir.Path("fresh.fsm"));
    EXPECT_EQ(m_doc->Build(), 0);
    // The base name comes from the chosen path, not from the prefix "MOT" set in SetUp.
    EXPECT_EQ(Files(),
              (std::vector<std::string>{"fresh.fsm", "fresh.h", "fresh.iod", "fresh.str", "fresh_out.h"}));
}

TEST_F(FsmDocBuild, TheFirstFaultyCellStopsTheBuild) {
    SaveAs("motor.fsm");
    CErrorFrame frame;
    CErrorView view;
    frame.view = &view;
    view.frame = &frame;
    m_doc->AddView(&view);

    // The first list of the "Always" table: a condition that ends with an operator.
    CTable* always = m_doc->GetTableAt(0);
    CTestMachine::InputRow(*always, 0, "Start &", "On");
    // Starts at 9 because the expected position is 0 and 0: the checks would otherwise pass even
    // if CheckGrammar never stored a result.
    WORD table = 9, list = 9;
    const WORD code = m_doc->CheckGrammar(&table, &list);
    EXPECT_NE(code, 0);
    EXPECT_EQ(table, 0);
    EXPECT_EQ(list, 0);
    EXPECT_EQ(m_doc->Build(), 1);
    ASSERT_EQ(view.shown.size(), 1u);
    EXPECT_EQ(view.shown[0].a, 0);
    EXPECT_EQ(view.shown[0].b, 0);
    EXPECT_EQ(view.shown[0].c, 0);
    // The view receives the very code that CheckGrammar returned, so the build and the separate
    // check agree on the fault.
    EXPECT_EQ(view.shown[0].d, code);
    EXPECT_EQ(Files(), std::vector<std::string>{"motor.fsm"});
    // Not even the heading "FSM motor" is added: the grammar check comes before the first project
    // message.
    EXPECT_TRUE(ProjectMessages().empty());

    // The third list (the clear action) of the second state table: a name that is gone.
    CTestMachine::InputRow(*always, 0, "", "");
    // The faulty condition was emptied just above because the check stops at the first fault;
    // table 0 would otherwise be reported again and this list never reached.
    CTokenList* clear = m_doc->GetTableAt(2)->GetStateRow()->GetStateField().GetSubField(1).GetTokenList();
    // Put in directly as a token, past the parsing of cell text. No name has the id 999, so
    // looking it up fails.
    clear->Add(CToken(0, 999));
    EXPECT_EQ(m_doc->CheckGrammar(&table, &list), IDS_TOKEN_UNKNOWN_NAME);
    EXPECT_EQ(table, 2);
    EXPECT_EQ(list, 2);
    // The document belongs to the fixture and outlives the local view and frame, so it has to drop
    // its pointer to the view before they go out of scope.
    m_doc->RemoveView(&view);
}

TEST_F(FsmDocBuild, WithoutAViewTheFaultyCellIsNamed) {
    SaveAs("motor.fsm");
    // The target state is kept and the condition emptied, which makes the row incomplete rather
    // than unused.
    CTestMachine::TransRow(*m_doc->GetTableAt(2), 0, "Init", "");
    EXPECT_EQ(m_doc->Build(), 1);
    ASSERT_EQ(m_ui->Messages().size(), 1u);
    // With no view to show the cell, the position goes into the text. The table number counts from
    // 0 as in CheckGrammar: 2 is the Run table.
    EXPECT_EQ(m_ui->Messages()[0], "ERROR: Transition without a condition (table 2 \"Run\", list 7)");
    EXPECT_EQ(Files(), std::vector<std::string>{"motor.fsm"});
}

TEST_F(FsmDocBuild, ExpandExpressionsRewritesEveryCondition) {
    CTable* init = m_doc->GetTableAt(1);
    CTestMachine::TransRow(*init, 0, "Run", "(Start | Stop) & Start");
    m_doc->ExpandExpressions();
    std::string text;
    init->GetTransRow(0)->GetConditionList()->Format(text);
    // Multiplying out gives products joined by OR, which need no parentheses. The test asks for
    // that much and leaves the exact order of the products open.
    EXPECT_EQ(text.find('('), std::string::npos) << text;
    // The cells have changed but the flag is not set, so a caller cannot tell from IsModified that
    // the expansion took place.
    EXPECT_FALSE(m_doc->IsModified());
}

} // namespace

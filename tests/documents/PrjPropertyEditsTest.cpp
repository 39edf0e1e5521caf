// The project and the "Object properties" panel: committing pending edits, showing objects, closing,
// and the description editor.

#include "PrjFixture.h"

#include "documents/PropertyPanel.h"

using namespace prjtest;

namespace {

// A panel that applies or refuses as told and records what it was asked.
struct FakePanel : IObjectPropertyPanel {
    // The call is recorded before the refusal is decided, so refused calls appear in shownCalls
    // too. A refusal leaves the shown object and the modified flag alone, as a panel does that
    // could not apply its pending edits.
    BOOL ShowObject(CGenericElement* pElement) override {
        shownCalls.push_back(pElement);
        if (refuse)
            return FALSE;
        shown = pElement;
        modified = FALSE;
        return TRUE;
    }
    CGenericElement* GetShownObject() const override { return shown; }
    void ClearObject() override {
        shown = nullptr;
        ++clears;
    }
    BOOL IsModified() const override { return modified; }

    CGenericElement* shown = nullptr;
    BOOL modified = FALSE;
    bool refuse = false;
    int clears = 0;
    std::vector<CGenericElement*> shownCalls;
};

// The registration is global and holds a plain pointer. The scope ends with the test body, before
// the fixture destroys the panel and the project, so neither a later test nor the project's
// destructor meets a panel that is gone.
struct PanelScope {
    explicit PanelScope(IObjectPropertyPanel* panel) { SetObjectPropertyPanel(panel); }
    ~PanelScope() { SetObjectPropertyPanel(nullptr); }
};

struct PrjPropertyEditsTest : ::testing::Test {
    // A fatal failure here keeps the test body from running, so the tests can rely on a new
    // document being there for their objects.
    void SetUp() override { ASSERT_TRUE(project->OnNewDocument()); }
    CGenericElement* Add(const char* name) {
        CGenericElement* element = AddObject(*project, TYPE_DI, name);
        EXPECT_NE(element, nullptr) << name;
        return element;
    }
    CScopedHeadlessUi ui;
    std::unique_ptr<CPrjDoc> project = MakeProject();
    FakePanel panel;
};

} // namespace

TEST_F(PrjPropertyEditsTest, WithoutAPanelNothingIsPending) {
    // With no panel registered a commit succeeds, since nothing can be pending, while a request to
    // show an object reports failure.
    EXPECT_TRUE(project->CommitPropertyEdits());
    EXPECT_FALSE(project->ShowObjectProperties(Add("Start")));
}

TEST_F(PrjPropertyEditsTest, CommittingShowsTheSameObjectAgainAndTakesThePanelsModifiedState) {
    PanelScope scope(&panel);
    CGenericElement* start = Add("Start");
    // Cleared so that the flag checked below can only come from the commit.
    project->SetModifiedFlag(FALSE);
    ASSERT_TRUE(project->ShowObjectProperties(start));
    EXPECT_EQ(panel.shown, start);

    // The fake drops its modified flag inside ShowObject, so this passes only if the commit reads
    // the flag before it shows the object again.
    panel.modified = TRUE;
    EXPECT_TRUE(project->CommitPropertyEdits());
    EXPECT_TRUE(project->IsModified());
    EXPECT_EQ(panel.shownCalls.back(), start);

    // The panel was left unmodified by the repeated show, so a second commit succeeds without
    // marking the project.
    project->SetModifiedFlag(FALSE);
    EXPECT_TRUE(project->CommitPropertyEdits());
    EXPECT_FALSE(project->IsModified());
}

// Refused edits stop the save and the close instead of going on without them.
TEST_F(PrjPropertyEditsTest, RefusedEditsStopTheSaveAndTheClose) {
    CTestDir dir("prjedits");
    PanelScope scope(&panel);
    CGenericElement* start = Add("Start");
    ASSERT_TRUE(project->ShowObjectProperties(start));
    panel.refuse = true;
    EXPECT_FALSE(project->CommitPropertyEdits());
    EXPECT_FALSE(project->OnSaveDocument(dir.Path("plant.prj")));
    EXPECT_FALSE(project->SaveIfModified());
    project->OnCloseDocument();
    // No clear was counted: the refused close gave up before it released the panel, and the object
    // with its pending edits is still shown.
    EXPECT_EQ(panel.clears, 0);
    EXPECT_EQ(panel.shown, start);

    panel.refuse = false;
    project->OnCloseDocument(); // m_bAutoDelete is off: the document stays
    EXPECT_EQ(panel.clears, 1);
    EXPECT_EQ(panel.shown, nullptr);
}

TEST_F(PrjPropertyEditsTest, TheDescriptionEditorMarksTheProjectOnlyForAChangedText) {
    CScopedHeadlessDocDialogs dialogs;
    project->m_strDescription = "Line one\r\nLine two";
    project->SetModifiedFlag(FALSE);

    // No answer is queued yet, so the dialog counts as cancelled.
    project->EditDescription();                 // cancelled
    dialogs->QueueText("Line one\r\nLine two"); // the same text
    project->EditDescription();
    EXPECT_FALSE(project->IsModified());
    // Both runs opened the dialog, so the unmodified project is due to comparing the texts, not to
    // skipping the editor.
    ASSERT_EQ(dialogs->History().size(), 2U);
    EXPECT_EQ(dialogs->History()[0].dialog, "text-edit");
    EXPECT_EQ(dialogs->History()[0].filePath, "Project properties");
    EXPECT_EQ(dialogs->History()[0].proposal, "Line one\r\nLine two");
    EXPECT_EQ(dialogs->History()[0].answer, IDCANCEL);

    dialogs->QueueText("New text");
    project->EditDescription();
    EXPECT_TRUE(project->IsModified());
    EXPECT_EQ(project->m_strDescription, "New text");
}

// A deleted object, or one of a removed member's type, must not stay in the panel.
TEST_F(PrjPropertyEditsTest, TheObjectShownIsReleasedWhenItGoes) {
    PanelScope scope(&panel);
    CGenericElement* start = Add("Start");
    CGenericElement* stop = Add("Stop");
    ASSERT_TRUE(project->ShowObjectProperties(start));
    // Removing an object that is not shown must leave the panel as it is; the single clear counted
    // below belongs to the second removal.
    project->RemoveObject(stop);
    EXPECT_EQ(panel.shown, start);
    project->RemoveObject(start);
    EXPECT_EQ(panel.shown, nullptr);
    EXPECT_EQ(panel.clears, 1);

    // The panel is filled again first, because the removal above emptied it and DeleteContents
    // would otherwise have nothing to release.
    ASSERT_TRUE(project->ShowObjectProperties(stop));
    project->DeleteContents();
    EXPECT_EQ(panel.shown, nullptr);
}

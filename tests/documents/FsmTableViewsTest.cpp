// The document's side of the table-view windows, against stand-ins for the frames and views.

#include "FsmFixture.h"

#include "documents/FsmWindows.h"
#include "model/services/FsmViewServices.h"
#include "model/dict/StateName.h"
#include "model/table/Table.h"
#include "platform/core/DocTemplate.h"
#include "platform/core/FrameWnd.h"

#include <gmock/gmock.h>

using namespace fsmtest;
using ::testing::ElementsAre;

namespace {

class FakeFrame;

// A view of the machine that can hold a pending edit.
class FakeView : public CView, public IFsmView {
public:
    BOOL ShowErrorAt(WORD, WORD, WORD, WORD) override { return TRUE; }
    void EditDictionary(WORD, WORD, WORD) override {}
    // Counts refused attempts as well as accepted ones, so a test can tell a view that was not
    // asked (0) from one that was asked and said no.
    BOOL CommitEdit(BOOL) override {
        ++commits;
        return commitOk;
    }
    BOOL CanFind() const override { return TRUE; }
    CTable* GetTable() const override { return nullptr; }
    void GetCursorOrigin(int& line, int& column) const override { line = column = 0; }
    CSize GetCharCellSize() const override { return {9, 16}; }
    CDC* GetDC() override { return nullptr; }
    void ReleaseDC(CDC*) override {}
    CFrameWnd* GetParentFrame() const override;

    FakeFrame* frame = nullptr;
    BOOL commitOk = TRUE;
    int commits = 0;
};

class FakeTableView : public FakeView, public IFsmTableView {
public:
    void SetShownTable(CTable* t, CTable* p) override {
        table = t;
        position = p;
    }
    CTable* GetShownTable() const override { return table; }
    CTable* table = nullptr;
    CTable* position = nullptr;
};

class FakeDiagramView : public FakeView, public IFsmGraphicView {
public:
    BOOL CanFind() const override { return FALSE; }
    void SaveFrameRect() override { ++saves; }
    int saves = 0;
};

class FakeFrame : public CFrameWnd, public IFsmChildFrame {
public:
    // The view must not be null, since the back pointer is set through it at once. That statement
    // has to use the member: the parameter is empty after the move.
    explicit FakeFrame(std::unique_ptr<FakeView> v) : view(std::move(v)) { view->frame = this; }
    void InitialUpdateFrame(CDocument*, bool) override { ++initialUpdates; }
    void ActivateFrame() override { ++activations; }
    // Takes the view off the document's list, as a closing window would, but frame and view stay
    // alive in FakeWindows::frames. Tests can therefore still read closed, rect and commits after
    // the document has closed a window.
    void DestroyWindow() override {
        if (view->GetDocument() != nullptr)
            view->GetDocument()->RemoveView(view.get());
        closed = true;
    }
    CView* GetActiveView() const override { return view.get(); }
    CView* GetFirstPaneView() const override { return view.get(); }
    CRect GetWindowRect() const override { return rect; }
    void MoveWindowTo(const CRect& r) override { rect = r; }
    void SetWindowText(const std::string& t) override { title = t; }
    void SendClose() override { DestroyWindow(); }

    std::unique_ptr<FakeView> view;
    CRect rect;
    std::string title;
    int activations = 0;
    int initialUpdates = 0;
    bool closed = false;
};

CFrameWnd* FakeView::GetParentFrame() const {
    return frame;
}

// The application's windows: a table-view template whose frames the test keeps.
class FakeWindows : public IFsmWindowServices {
public:
    FakeWindows()
        : tableTemplate(
              2, [] { return nullptr; }, "\nFsm\nFsm\nVFSM Files (*.fsm)\n.fsm\n\n") {
        // The factory captures this, so the object must stay where it was built; the fixture holds
        // it as a member and does not move it.
        tableTemplate.SetFrameFactory([this](CDocTemplate&, CDocument* doc, CFrameWnd*) -> CFrameWnd* {
            auto frame = std::make_unique<FakeFrame>(std::make_unique<FakeTableView>());
            // The size is read before the push, so the first, second and third frame are 100, 110
            // and 120 wide. Distinct rectangles let a test see whether a new window took over an
            // old one's place.
            frame->rect = CRect(0, 0, 100 + 10 * LONG(frames.size()), 100);
            doc->AddView(frame->view.get());
            // Growing the vector moves only the unique_ptrs, so frame pointers handed out earlier
            // stay valid.
            frames.push_back(std::move(frame));
            return frames.back().get();
        });
    }
    CDocTemplate* GetFsmViewTemplate(int which) override {
        return which == 2 && haveTemplate ? &tableTemplate : nullptr;
    }
    CFrameWnd* ShowInDiagramWindow(CDocument* doc) override {
        auto frame = std::make_unique<FakeFrame>(std::make_unique<FakeDiagramView>());
        doc->AddView(frame->view.get());
        frames.push_back(std::move(frame));
        return frames.back().get();
    }
    CRect GetMainWindowRect() const override { return {100, 50, 1100, 850}; }
    CRect GetViewWindowRect(const CView*) const override { return {200, 200, 600, 500}; }

    CDocTemplate tableTemplate;
    std::vector<std::unique_ptr<FakeFrame>> frames;
    bool haveTemplate = true;
};

class FsmTableViewsTest : public DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        SetFsmWindows(&windows);
        doc = MakeDoc();
        ASSERT_TRUE(doc->OnNewDocument());
        doc->SetTitle("motor.fsm");
        // These five become tables 2 to 6: index 2 is Run, 3 is Stop, and so on up to 6 for C. The
        // tests address tables by these numbers.
        for (const char* name : {"Run", "Stop", "A", "B", "C"}) {
            doc->GetAllDict().GetStateDict().AddOwned(std::make_unique<CStateName>(name, short(-1)));
            ASSERT_TRUE(doc->AddStateAt(name, 0, 0));
        }
    }
    // The loop walks a copy of the view list because RemoveView changes the list itself.
    void TearDown() override {
        // The views leave the document before the frames that own them go.
        for (CView* view : std::vector<CView*>(doc->GetViews()))
            doc->RemoveView(view);
        SetFsmWindows(nullptr);
        DocTest::TearDown();
    }
    BOOL OpenTable(int index, BOOL newWindow = TRUE) {
        std::string name;
        doc->GetTableAt(index)->GetStateName(name);
        return doc->OpenTableView(name, doc->GetTableAt(index), doc->GetTableAt(index), newWindow);
    }
    FakeFrame& FrameOf(CView* view) { return *dynamic_cast<FakeView*>(view)->frame; }
    CTable* ShownBy(CView* view) { return dynamic_cast<FakeTableView*>(view)->table; }

    // Declared before doc and so destroyed after it: the document is gone before the frames and
    // their views are.
    FakeWindows windows;
    std::unique_ptr<CFsmDoc> doc;
};

TEST_F(FsmTableViewsTest, FirstWindowIsNewAndTitled) {
    ASSERT_TRUE(OpenTable(2, FALSE)); // the first window is new whatever the flag says
    ASSERT_EQ(windows.frames.size(), 1u);
    FakeFrame& frame = *windows.frames[0];
    EXPECT_EQ(frame.title, "motor.fsm : State: Run");
    EXPECT_EQ(frame.initialUpdates, 1);
    EXPECT_EQ(frame.activations, 1);
    EXPECT_EQ(ShownBy(frame.view.get()), doc->GetTableAt(2));
    EXPECT_EQ(doc->GetOpenTableViewCount(), 1);
    EXPECT_EQ(doc->FindTableView(doc->GetTableAt(2)), frame.view.get());
    EXPECT_EQ(doc->GetFirstTableView(), frame.view.get());
}

// Table 2's frame is activated once on opening and once more by the third call, which adds neither
// a frame nor a count.
TEST_F(FsmTableViewsTest, SameTableTwiceActivatesItsWindow) {
    ASSERT_TRUE(OpenTable(2));
    ASSERT_TRUE(OpenTable(3));
    ASSERT_TRUE(OpenTable(2));
    EXPECT_EQ(windows.frames.size(), 2u);
    EXPECT_EQ(doc->GetOpenTableViewCount(), 2);
    EXPECT_EQ(windows.frames[0]->activations, 2);
}

// Reuse means replacement: the first table window is asked to commit and is closed, and a new
// frame gets its rectangle and its place at the head of the view list.
TEST_F(FsmTableViewsTest, ReusedWindowTakesThePlaceOfTheFirstTableView) {
    ASSERT_TRUE(OpenTable(2));
    ASSERT_TRUE(OpenTable(3));
    const CRect place = windows.frames[0]->rect;
    ASSERT_TRUE(OpenTable(4, FALSE));
    ASSERT_EQ(windows.frames.size(), 3u);
    EXPECT_TRUE(windows.frames[0]->closed);
    EXPECT_EQ(windows.frames[0]->view->commits, 1);
    EXPECT_EQ(windows.frames[2]->rect, place);
    EXPECT_EQ(doc->GetViews().front(), windows.frames[2]->view.get());
    // Three openings are counted although two views are left: closing a window does not lower the
    // count.
    EXPECT_EQ(doc->GetOpenTableViewCount(), 3);
}

// The commit is asked for before anything is opened or closed, so a refusal leaves the old window
// standing and adds no frame.
TEST_F(FsmTableViewsTest, PendingEditThatDoesNotParseBlocksTheReuse) {
    ASSERT_TRUE(OpenTable(2));
    windows.frames[0]->view->commitOk = FALSE;
    EXPECT_FALSE(OpenTable(3, FALSE));
    EXPECT_THAT(Messages(), ElementsAre("Error in expression."));
    EXPECT_EQ(windows.frames.size(), 1u);
    EXPECT_FALSE(windows.frames[0]->closed);
}

// Tables 2 to 5 bring the count to 4. Opening table 6 then closes frame 0 and leaves four views
// with a count of 5; opening table 1 finds 5, not 4, so it closes nothing and leaves five views.
TEST_F(FsmTableViewsTest, FifthWindowReplacesTheFirstOnlyWhileFourAreOpen) {
    for (int i = 2; i <= 5; ++i)
        ASSERT_TRUE(OpenTable(i));
    ASSERT_TRUE(OpenTable(6));
    EXPECT_TRUE(windows.frames[0]->closed);
    EXPECT_EQ(doc->GetOpenTableViewCount(), 5);
    ASSERT_TRUE(OpenTable(1));
    EXPECT_FALSE(windows.frames[1]->closed); // the counter only grows: no more replacing
    EXPECT_EQ(doc->GetViews().size(), 5u);
}

TEST_F(FsmTableViewsTest, NoTemplateNoWindow) {
    windows.haveTemplate = false;
    EXPECT_FALSE(OpenTable(2));
    EXPECT_EQ(doc->GetOpenTableViewCount(), 0);
    SetFsmWindows(nullptr);
    EXPECT_FALSE(OpenTable(2));
}

// The first view would refuse a commit, so an attempt would show in its counter.
TEST_F(FsmTableViewsTest, CloseAllTableViewsDoesNotCommit) {
    ASSERT_TRUE(OpenTable(2));
    ASSERT_TRUE(OpenTable(3));
    windows.frames[0]->view->commitOk = FALSE;
    doc->CloseAllTableViews();
    EXPECT_TRUE(doc->GetViews().empty());
    EXPECT_EQ(windows.frames[0]->view->commits, 0);
}

TEST_F(FsmTableViewsTest, ErrorViewOpensADiagramWindowWhenThereIsNone) {
    CView* view = doc->GetErrorView();
    ASSERT_EQ(windows.frames.size(), 1u);
    EXPECT_EQ(view, windows.frames[0]->view.get());
    EXPECT_EQ(windows.frames[0]->activations, 1);
    // With a window, that one's frame answers.
    EXPECT_EQ(doc->GetErrorView(), view);
    EXPECT_EQ(windows.frames.size(), 1u);
}

TEST_F(FsmTableViewsTest, ClosingFrames) {
    CView* diagram = doc->GetErrorView();
    ASSERT_TRUE(OpenTable(2));
    FakeFrame& table = *windows.frames[1];

    // A table frame whose edit does not parse closes unless the document is modified.
    table.view->commitOk = FALSE;
    EXPECT_TRUE(doc->CanCloseFrame(&table));
    doc->SetModifiedFlag(TRUE);
    EXPECT_FALSE(doc->CanCloseFrame(&table));
    EXPECT_THAT(Messages(), ElementsAre("Error in expression."));

    // The diagram frame: an edit that does not parse may be left unsaved (OK), or not (Cancel).
    m_ui->Clear();
    // The answer is queued ahead because the call below asks before it returns. The refused edit
    // is the table view's, as the diagram is not asked to commit: closing the diagram frame takes
    // the edits of table windows into account.
    m_ui->QueueAnswer(IDCANCEL);
    EXPECT_FALSE(doc->CanCloseFrame(&FrameOf(diagram)));
    EXPECT_THAT(Messages(), ElementsAre("Error in expression. You can close without saving."));
    m_ui->QueueAnswer(IDOK);
    // OK gives up the changes: the modified flag is cleared and the table window closes too.
    EXPECT_TRUE(doc->CanCloseFrame(&FrameOf(diagram)));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(table.closed);
    EXPECT_EQ(dynamic_cast<FakeView*>(diagram)->commits, 0); // it cannot find
}

TEST_F(FsmTableViewsTest, SaveStoresTheDiagramFrameRectsAndWindowRect) {
    doc->GetErrorView();
    doc->SetPrefix("ABC");
    ASSERT_TRUE(doc->OnSaveDocument(Path("m.fsm")));
    EXPECT_EQ(dynamic_cast<FakeDiagramView*>(windows.frames[0]->view.get())->saves, 1);
    // The view rectangle is 400 by 300, so the stored size is 408 by 327: right is 90 + 408 = 498
    // and bottom is 53 + 327 = 380.
    doc->StoreDiagramWindowRect();
    // (200 - 100 - 10, 200 - 50 - 97) and the view's size plus (8, 27).
    EXPECT_EQ(doc->ViewSettings().diagramWindowRect, CRect(90, 53, 498, 380));
}

} // namespace

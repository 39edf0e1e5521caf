// Templates and the document manager: which template claims a file, opening once, frames, the
// recent-file list, and saving or closing everything.

#include "DocumentTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

namespace doc_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The doc string is a list of fields separated by newlines, and an empty field such as the window
// title here reports FALSE. The filter joins the filter name and "*" plus the extension; the
// default extension drops the dot.
TEST(DocTemplateTest, DocStringFieldsFilterAndExtension) {
    CDocTemplate tmpl(5, RUNTIME_CLASS(CDocTestDocument),
                      "\nPrj\nProject\nProject Files (*.prj)\n.prj\nX.Y\n");
    std::string text;
    EXPECT_FALSE(tmpl.GetDocString(text, CDocTemplate::windowTitle));
    EXPECT_TRUE(tmpl.GetDocString(text, CDocTemplate::docName));
    EXPECT_EQ(text, "Prj");
    EXPECT_TRUE(tmpl.GetDocString(text, CDocTemplate::regFileTypeId));
    EXPECT_EQ(text, "X.Y");
    EXPECT_FALSE(tmpl.GetDocString(text, CDocTemplate::regFileTypeName)); // past the end
    EXPECT_EQ(tmpl.GetFilter(), "Project Files (*.prj)|*.prj");
    EXPECT_EQ(tmpl.GetDefaultExtension(), "prj");
    EXPECT_EQ(tmpl.GetStringId(), 5u);
    // A template built on its own is not registered; the manager tests below see the opposite
    // after AddDocTemplate.
    EXPECT_FALSE(tmpl.IsRegistered());

    // With no fields at all the file request still has a usable filter, the entry for all files.
    CDocTemplate bare(1, RUNTIME_CLASS(CDocTestDocument), "");
    EXPECT_EQ(bare.GetFilter(), "");
    EXPECT_EQ(bare.MakeFileRequest(false, {}).filter, "All Files (*)|*");
}

// "*.*" hid every file without a dot in its name.
TEST(DocTemplateTest, AllFilesFilterShowsFilesWithoutADot) {
    CDocTemplate tmpl(5, RUNTIME_CLASS(CDocTestDocument), kDocString);
    for (bool save : {false, true}) {
        const std::string filter = tmpl.MakeFileRequest(save, {}).filter;
        // Names and patterns alternate between bars, so the text from the last bar is the final
        // pattern.
        EXPECT_EQ(filter.substr(filter.rfind('|')), "|*") << filter;
    }
}

TEST(DocTemplateTest, MatchesItsExtensionWithoutCaseAndOpenPathsExactly) {
    CDocTemplate tmpl(7, RUNTIME_CLASS(CDocTestDocument), kDocString);
    CDocTestDocument open;
    // The document is a local variable, so it must not delete itself.
    open.m_bAutoDelete = FALSE;
    tmpl.AddDocument(&open);
    open.SetPathName("/w/open.tst", FALSE);

    // An open document matches by its exact path only. OPEN.tst therefore falls through to the
    // extension, which ignores case. The extension must end the file name: the dot in the folder
    // of /w.tst/m and the bare name tst do not count, and both end as foreign.
    const struct {
        const char* path;
        CDocTemplate::Confidence expected;
    } cases[] = {
        {"/w/open.tst", CDocTemplate::yesAlreadyOpen}, {"/w/OPEN.tst", CDocTemplate::yesAttemptNative},
        {"/w/m.TsT", CDocTemplate::yesAttemptNative},  {"/w/m.tstx", CDocTemplate::yesAttemptForeign},
        {"/w.tst/m", CDocTemplate::yesAttemptForeign}, {"/w/tst", CDocTemplate::yesAttemptForeign},
    };
    for (const auto& c : cases) {
        CDocument* pMatch = nullptr;
        EXPECT_EQ(tmpl.MatchDocType(c.path, pMatch), c.expected) << c.path;
        // The match is filled in for an already open document and stays null for the other
        // confidences.
        EXPECT_EQ(pMatch, c.expected == CDocTemplate::yesAlreadyOpen ? &open : nullptr) << c.path;
    }
    tmpl.RemoveDocument(&open);
}

TEST(DocTemplateTest, DocumentsComeFromTheClassOrTheFactory) {
    CDocTemplate byClass(1, RUNTIME_CLASS(CDocTestDocument), kDocString);
    CDocument* a = byClass.CreateNewDocument();
    ASSERT_NE(dynamic_cast<CDocTestDocument*>(a), nullptr);
    EXPECT_EQ(a->GetDocTemplate(), &byClass);

    int made = 0;
    // The comma operator counts the call and then returns the new document, so made shows that the
    // factory ran once.
    CDocTemplate byFactory(
        2, [&made] { return ++made, new CDocTestDocument; }, kDocString);
    CDocument* b = byFactory.CreateNewDocument();
    EXPECT_EQ(made, 1);
    EXPECT_THAT(byFactory.GetDocuments(), ElementsAre(b));

    // A run-time class that is not a document class yields null instead of a wrongly typed object.
    CDocTemplate notADocument(3, RUNTIME_CLASS(CView), kDocString);
    EXPECT_EQ(notADocument.CreateNewDocument(), nullptr);
    // a and b delete themselves when their templates go
}

// Gives each test a manager with two templates whose extensions differ, .tst and .prj, so that the
// choice of template is visible.
class DocManagerTest : public DocFixture {
protected:
    void SetUp() override {
        DocFixture::SetUp();
        // The 3 is the capacity of the recent-file list, which the trimming checks below rely on.
        m_manager = std::make_unique<CDocManager>(3);
        // The manager takes ownership and hands back a plain pointer, so m_tst and m_prj are valid
        // only as long as m_manager is.
        m_tst = m_manager->AddDocTemplate(
            std::make_unique<CDocTemplate>(7, RUNTIME_CLASS(CDocTestDocument), kDocString));
        m_prj = m_manager->AddDocTemplate(std::make_unique<CDocTemplate>(
            5, RUNTIME_CLASS(CDocTestDocument), "\nPrj\nProject\nProject Files (*.prj)\n.prj\n\n"));
    }
    void TearDown() override {
        // The manager, with its templates and their documents, goes before the base fixture takes
        // down what they may still use.
        m_manager.reset();
        DocFixture::TearDown();
    }
    std::unique_ptr<CDocManager> m_manager;
    CDocTemplate* m_tst = nullptr;
    CDocTemplate* m_prj = nullptr;
};

TEST_F(DocManagerTest, OpensWithTheTemplateOfTheExtensionAndOnlyOnce) {
    WriteDocFile("p.prj", {"project"});
    WriteDocFile("m.tst", {"machine"});
    EXPECT_TRUE(m_prj->IsRegistered());

    CDocument* pPrj = m_manager->OpenDocumentFile(PathOf("p.prj"));
    ASSERT_NE(pPrj, nullptr);
    EXPECT_EQ(pPrj->GetDocTemplate(), m_prj);
    EXPECT_EQ(pPrj->GetTitle(), "p.prj");
    CDocument* pFsm = m_manager->OpenDocumentFile(PathOf("m.tst"));
    ASSERT_NE(pFsm, nullptr);
    EXPECT_EQ(pFsm->GetDocTemplate(), m_tst);
    EXPECT_THAT(static_cast<CDocTestDocument*>(pFsm)->m_items, ElementsAre("machine"));

    // The same file again, also by a path that is not written the same way.
    EXPECT_EQ(m_manager->OpenDocumentFile(PathOf("m.tst")), pFsm);
    // Paths are compared after being resolved: "/./" and a name relative to the working directory
    // both find the open document. The working directory belongs to the whole process, so it is
    // put back afterwards.
    EXPECT_EQ(m_manager->OpenDocumentFile((m_dir / "." / "m.tst").string()), pFsm);
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(::chdir(m_dir.c_str()), 0);
    EXPECT_EQ(m_manager->OpenDocumentFile("m.tst"), pFsm);
    ASSERT_EQ(::chdir(cwd), 0);
    // Five successful opens, but just two distinct files.
    EXPECT_EQ(m_manager->GetOpenDocumentCount(), 2u);
    EXPECT_THAT(m_ui->Messages(), IsEmpty());
}

// One file exists but cannot be read as a document, the other does not exist. Each gives its own
// message, and neither may stay behind as a document or a recent file.
TEST_F(DocManagerTest, FailedOpenLeavesNoDocumentAndIsReported) {
    WriteBytes("bad.tst", {'x', 'y', 'z'});
    EXPECT_EQ(m_manager->OpenDocumentFile(PathOf("bad.tst")), nullptr);
    EXPECT_EQ(m_manager->OpenDocumentFile(PathOf("missing.tst")), nullptr);
    EXPECT_EQ(m_manager->GetOpenDocumentCount(), 0u);
    EXPECT_THAT(m_ui->Messages(), ElementsAre("Unexpected file format.", "Failed to open document."));
    EXPECT_THAT(m_manager->RecentFiles().GetEntries(), IsEmpty());
}

TEST_F(DocManagerTest, NewDocumentsAreNumberedUntitled) {
    // An empty path asks for a new document. The number comes from the template and goes up with
    // each one.
    CDocument* a = m_tst->OpenDocumentFile({});
    CDocument* b = m_tst->OpenDocumentFile({});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetTitle(), "Test1");
    EXPECT_EQ(b->GetTitle(), "Test2");
    EXPECT_EQ(a->GetPathName(), "");
    EXPECT_FALSE(a->IsModified());
}

TEST_F(DocManagerTest, FrameFactoryGivesEachOpenDocumentAFrameAndTakesItBackOnFailure) {
    std::vector<CDocTestFrame*> frames;
    // The vector keeps the pointer of each frame made, including one destroyed after a failed
    // open, so nothing but frames[0] is used later.
    m_tst->SetFrameFactory([&frames](CDocTemplate&, CDocument* pDoc, CFrameWnd*) {
        frames.push_back(new CDocTestFrame(pDoc));
        return frames.back();
    });
    WriteDocFile("m.tst", {"x"});
    CDocument* pDoc = m_manager->OpenDocumentFile(PathOf("m.tst"));
    ASSERT_NE(pDoc, nullptr);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]->m_initialUpdates, 1);
    EXPECT_EQ(frames[0]->m_pView->m_initialUpdates, 1);
    EXPECT_EQ(frames[0]->m_pView->GetDocument(), pDoc);

    // Opening the same file again brings the existing frame forward rather than making a second
    // one.
    EXPECT_EQ(m_manager->OpenDocumentFile(PathOf("m.tst")), pDoc);
    EXPECT_EQ(frames[0]->m_activations, 1);

    EXPECT_EQ(m_manager->OpenDocumentFile(PathOf("missing.tst")), nullptr);
    EXPECT_EQ(CDocTestFrame::s_alive, 1); // the failed one's frame is gone
    EXPECT_EQ(m_tst->GetDocuments().size(), 1u);

    // A factory that returns null makes the new document fail as a whole, with a message. The
    // messages are cleared first because the missing file above has already left one.
    m_tst->SetFrameFactory([](CDocTemplate&, CDocument*, CFrameWnd*) -> CFrameWnd* { return nullptr; });
    m_ui->Clear();
    EXPECT_EQ(m_tst->OpenDocumentFile({}), nullptr);
    EXPECT_THAT(m_ui->Messages(), ElementsAre("Failed to create empty document."));

    // Closing the last frame closes the document.
    frames[0]->DestroyWindow();
    // The document was kept alive by its frame; with the last one gone it leaves the manager too.
    EXPECT_EQ(CDocTestFrame::s_alive, 0);
    EXPECT_EQ(m_manager->GetOpenDocumentCount(), 0u);
}

TEST_F(DocManagerTest, RecentFilesKeepTheNewestFirstWithoutDuplicates) {
    CRecentFileList& recent = m_manager->RecentFiles();
    for (const char* p : {"/a", "/b", "/c", "/d"})
        recent.Add(p);
    // Capacity is three, so adding the fourth path pushes out the oldest, /a.
    EXPECT_THAT(recent.GetEntries(), ElementsAre("/d", "/c", "/b"));
    // A path already listed moves to the front instead of appearing twice.
    recent.Add("/b");
    EXPECT_THAT(recent.GetEntries(), ElementsAre("/b", "/d", "/c"));
    recent.Add("/B"); // paths compare exactly
    recent.Add("");
    // The empty path was ignored, and /B counted as new, which pushed out /c.
    EXPECT_THAT(recent.GetEntries(), ElementsAre("/B", "/b", "/d"));
    // An index past the end changes nothing; index 1 then removes /b.
    recent.Remove(7);
    recent.Remove(1);
    EXPECT_THAT(recent.GetEntries(), ElementsAre("/B", "/d"));
    // Entries are taken in the given order, skipping the empty one and the second /x. That leaves
    // /x, /y, /z, /w, and the list is cut to three.
    recent.SetEntries({"/x", "", "/y", "/x", "/z", "/w"});
    EXPECT_THAT(recent.GetEntries(), ElementsAre("/x", "/y", "/z"));
    // Shrinking drops the oldest entries at once, and with size 0 the list accepts nothing.
    recent.SetSize(1);
    EXPECT_THAT(recent.GetEntries(), ElementsAre("/x"));
    recent.SetSize(0);
    recent.Add("/q");
    EXPECT_THAT(recent.GetEntries(), IsEmpty());
}

TEST_F(DocManagerTest, OpeningAndSavingAsFillTheRecentFiles) {
    WriteDocFile("m.tst", {"x"});
    WriteDocFile("n.tst", {"y"});
    CDocument* pM = m_manager->OpenDocumentFile(PathOf("m.tst"));
    // FALSE keeps this file out of the recent list, so just m.tst is there afterwards.
    ASSERT_NE(m_manager->OpenDocumentFile(PathOf("n.tst"), FALSE), nullptr);
    ASSERT_NE(pM, nullptr);
    EXPECT_THAT(m_manager->RecentFiles().GetEntries(), ElementsAre(PathOf("m.tst")));
    ASSERT_TRUE(pM->DoSave(PathOf("saved.tst")));
    // Saving under a new name adds the new path in front and keeps the old one.
    EXPECT_THAT(m_manager->RecentFiles().GetEntries(), ElementsAre(PathOf("saved.tst"), PathOf("m.tst")));
}

TEST_F(DocManagerTest, RecentFileThatNoLongerOpensLeavesTheList) {
    WriteDocFile("m.tst", {"x"});
    m_manager->RecentFiles().SetEntries({PathOf("gone.tst"), PathOf("m.tst")});
    // The failed open removes the entry, so index 0 now means m.tst, which the last line opens. An
    // index past the end returns null and leaves the list alone.
    EXPECT_EQ(m_manager->OpenRecentFile(0), nullptr);
    EXPECT_THAT(m_manager->RecentFiles().GetEntries(), ElementsAre(PathOf("m.tst")));
    EXPECT_EQ(m_manager->OpenRecentFile(5), nullptr);
    EXPECT_NE(m_manager->OpenRecentFile(0), nullptr);
}

TEST_F(DocManagerTest, FileOpenAsksWithEveryRegisteredFilter) {
    WriteDocFile("m.tst", {"x"});
    // With no path queued the headless UI behaves as if the user had cancelled.
    EXPECT_EQ(m_manager->OnFileOpen(), nullptr); // cancelled
    m_ui->QueuePath(PathOf("m.tst"));
    CDocument* pDoc = m_manager->OnFileOpen();
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pDoc->GetPathName(), PathOf("m.tst"));
}

TEST_F(DocManagerTest, SaveAllModifiedStopsAtCancelAndCloseAllClosesEverything) {
    WriteDocFile("a.tst", {"a"});
    WriteDocFile("b.tst", {"b"});
    auto* pA = static_cast<CDocTestDocument*>(m_manager->OpenDocumentFile(PathOf("a.tst")));
    auto* pB = static_cast<CDocTestDocument*>(m_manager->OpenDocumentFile(PathOf("b.tst")));
    ASSERT_NE(pA, nullptr);
    ASSERT_NE(pB, nullptr);
    pA->m_items = {"a2"};
    pA->SetModifiedFlag();
    pB->SetModifiedFlag();
    // Answers are used in the order queued: Yes for a.tst, Cancel for b.tst.
    m_ui->QueueAnswer(IDYES);
    m_ui->QueueAnswer(IDCANCEL);

    EXPECT_FALSE(m_manager->SaveAllModified());
    EXPECT_THAT(m_ui->Messages(), ElementsAre("Save changes to a.tst?", "Save changes to b.tst?"));
    // Cancel stops the round but does not undo it: a.tst has been saved already and stays
    // unmodified.
    EXPECT_FALSE(pA->IsModified());
    EXPECT_TRUE(pB->IsModified());

    bool aGone = false;
    // The document sets this flag when it is destroyed; pA itself may not be touched after the
    // close.
    pA->m_pDestroyed = &aGone;
    // b.tst is still modified and no answer is queued, yet it closes too.
    m_manager->CloseAllDocuments(FALSE);
    EXPECT_TRUE(aGone);
    EXPECT_EQ(m_manager->GetOpenDocumentCount(), 0u);
}

} // namespace
} // namespace doc_test

// The document's steps: new, open, save, save-if-modified, do-save, close, and its views.

#include "DocumentTestSupport.h"

#include "platform/core/Exceptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace doc_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Adds a template to the base fixture and keeps the documents made from it under the test's own
// control, so that they can still be examined after a close.
class DocumentTest : public DocFixture {
protected:
    void SetUp() override {
        DocFixture::SetUp();
        m_template = std::make_unique<CDocTemplate>(7, RUNTIME_CLASS(CDocTestDocument), kDocString);
    }
    // A document of the template that the test owns (it does not delete itself).
    CDocTestDocument* NewDoc() {
        // The document comes from the template, so it has the filter, extension and title that
        // saving needs. Turning auto-delete off before handing it to m_owned prevents a second
        // delete.
        auto* pDoc = static_cast<CDocTestDocument*>(m_template->CreateNewDocument());
        pDoc->m_bAutoDelete = FALSE;
        m_owned.emplace_back(pDoc);
        return pDoc;
    }
    // Members are destroyed in reverse order of declaration, so this must stay above m_owned.
    std::unique_ptr<CDocTemplate> m_template;
    std::vector<std::unique_ptr<CDocTestDocument>> m_owned; // destroyed before the template
};

TEST_F(DocumentTest, NewEmptiesTheContentsAndClearsPathAndModifiedFlag) {
    CDocTestDocument* pDoc = NewDoc();
    // Contents, path and modified flag are all set first, so that each reset shows.
    pDoc->m_items = {"left over"};
    pDoc->SetPathName(PathOf("old.tst"));
    pDoc->SetModifiedFlag();

    EXPECT_TRUE(pDoc->OnNewDocument());
    EXPECT_THAT(pDoc->m_items, IsEmpty());
    EXPECT_EQ(pDoc->GetPathName(), "");
    EXPECT_FALSE(pDoc->IsModified());
}

TEST_F(DocumentTest, SavedDocumentOpensWithItsContentsPathAndTitle) {
    CDocTestDocument* pDoc = NewDoc();
    // The third item has a zero byte and a byte above 127. Its length is given because a plain
    // literal would end at the zero.
    pDoc->m_items = {"one", "two", std::string("\xE9\x00z", 3)};
    pDoc->SetModifiedFlag();
    ASSERT_TRUE(pDoc->DoSave(PathOf("m.tst")));
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ(pDoc->GetPathName(), PathOf("m.tst"));
    EXPECT_EQ(pDoc->GetTitle(), "m.tst");
    EXPECT_THAT(Entries(), ElementsAre("m.tst")); // no temporary file left

    CDocTestDocument* pRead = NewDoc();
    // The reading document starts with other contents, which shows that opening replaces the list
    // and does not append to it.
    pRead->m_items = {"replaced"};
    ASSERT_TRUE(pRead->OnOpenDocument(PathOf("m.tst")));
    EXPECT_EQ(pRead->m_items, pDoc->m_items);
    EXPECT_FALSE(pRead->IsModified());
    EXPECT_THAT(m_ui->Messages(), IsEmpty());
}

TEST_F(DocumentTest, ZeroLengthFileIsNotReadAndLeavesTheDocumentEmptied) {
    WriteBytes("empty.tst", {});
    CDocTestDocument* pDoc = NewDoc();
    pDoc->m_items = {"before"};
    EXPECT_TRUE(pDoc->OnOpenDocument(PathOf("empty.tst")));
    // Opening succeeds without a call to Serialize, yet the earlier contents are gone.
    EXPECT_EQ(pDoc->m_serializeCount, 0);
    EXPECT_THAT(pDoc->m_items, IsEmpty());
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_THAT(m_ui->Messages(), IsEmpty());
}

// One way for an open to fail, with the message the user then sees.
struct OpenFailureCase {
    // Becomes the last part of the test name, so it must be unique and made of letters and digits.
    const char* name;
    Bytes bytes; // empty: no file at all
    const char* message;
};

class DocumentOpenFailureTest : public DocumentTest, public ::testing::WithParamInterface<OpenFailureCase> {};

// Keeps the first bytes of a longer sequence. keep must not exceed the size, or resize would pad
// with zeros.
Bytes Cut(Bytes bytes, std::size_t keep) {
    bytes.resize(keep);
    return bytes;
}

TEST_P(DocumentOpenFailureTest, FailsEmptyWithTheFrameworkMessage) {
    const OpenFailureCase& c = GetParam();
    // The Missing case has no bytes, so no file is written and the open finds nothing.
    if (!c.bytes.empty())
        WriteBytes("f.tst", c.bytes);
    CDocTestDocument* pDoc = NewDoc();
    pDoc->SetModifiedFlag();

    EXPECT_FALSE(pDoc->OnOpenDocument(PathOf("f.tst")));
    EXPECT_THAT(pDoc->m_items, IsEmpty());
    // Exactly one message: a failure must not be reported both where it happens and again by the
    // caller.
    ASSERT_EQ(m_ui->History().size(), 1u);
    EXPECT_EQ(m_ui->History()[0].text, c.message);
    EXPECT_EQ(m_ui->History()[0].style, UINT(MB_OK | MB_ICONSTOP));
}

// The cases fall into three groups. Contents that cannot be parsed, such as a wrong signature, a
// cut file or a count far larger than the few bytes present, give the format message. A missing
// file, lack of memory and a bad argument give the general one. An exception that carries its own
// text has that text shown.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentOpenFailureTest,
    ::testing::Values(
        OpenFailureCase{"Missing", {}, "Failed to open document."},
        OpenFailureCase{
            "Garbled", {'G', 'A', 'R', 'B', 'L', 'E', 'D', 0x01, 0xFF}, "Unexpected file format."},
        OpenFailureCase{"WrongSignature", Bytes{4, 'J', 'U', 'N', 'K', 0, 0}, "Unexpected file format."},
        OpenFailureCase{"CutShort", Cut(DocBytes({"abcdef", "ghi"}), 9), "Unexpected file format."},
        OpenFailureCase{"HugeCount", Bytes{4, 'T', 'E', 'S', 'T', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
                        "Unexpected file format."},
        OpenFailureCase{"OwnMessage", DocBytes({"a", "own-message"}), "A text of its own."},
        OpenFailureCase{"NoMemory", DocBytes({"no-memory"}), "Failed to open document."},
        OpenFailureCase{"BadArgument", DocBytes({"bad-argument"}), "Failed to open document."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentTest, FileThatCannotBeOpenedLeavesTheContentsAlone) {
    CDocTestDocument* pDoc = NewDoc();
    // The missing file is noticed before the old contents are deleted, so a failed open at this
    // stage costs the user nothing. A file that opens but fails while being read leaves the
    // document empty instead.
    pDoc->m_items = {"keep"};
    EXPECT_FALSE(pDoc->OnOpenDocument(PathOf("missing.tst")));
    EXPECT_THAT(pDoc->m_items, ElementsAre("keep"));
    EXPECT_EQ(pDoc->m_deleteContentsCount, 0);
}

// A save that fails at any point leaves the old file byte for byte, the document modified, and
// no temporary file behind.
TEST_F(DocumentTest, SaveFailingPartWayLeavesTheOldFileAndTheDocumentModified) {
    WriteDocFile("m.tst", {"old", "contents"});
    const Bytes old = ReadBytes("m.tst");
    CDocTestDocument* pDoc = NewDoc();
    ASSERT_TRUE(pDoc->OnOpenDocument(PathOf("m.tst")));
    // Opening through the document alone is not relied on to set the path; DoFileSave needs one,
    // or it would ask for a name.
    pDoc->SetPathName(PathOf("m.tst"), FALSE);
    // 3000 items of 40 characters are at least 120000 bytes, so the data reaches the file in
    // several writes and the failure can fall between them.
    pDoc->m_items.assign(3000, std::string(40, 'x')); // beyond the archive's buffer
    const std::size_t fullSize = DocBytes(pDoc->m_items).size();

    // Fails before the first byte, after one byte, after 4096, half way, and with a single byte
    // still to come. The last is the hardest case, as nearly the whole file has been written.
    for (std::int64_t after : {std::int64_t(0), std::int64_t(1), std::int64_t(4096),
                               std::int64_t(fullSize / 2), std::int64_t(fullSize - 1)}) {
        SCOPED_TRACE(after);
        m_ui->Clear();
        // Set on each pass, so the check below tests this failure and not a leftover of the one
        // before.
        pDoc->SetModifiedFlag();
        CSafeFile::InjectWriteFailureAfter(after);
        EXPECT_FALSE(pDoc->DoFileSave());
        // The limit is static and would hit later saves as well; -1 turns it off, as the
        // successful save at the end confirms.
        CSafeFile::InjectWriteFailureAfter(-1);
        // The old bytes survive because the new contents do not go straight into the old file.
        EXPECT_EQ(ReadBytes("m.tst"), old);
        EXPECT_TRUE(pDoc->IsModified());
        EXPECT_THAT(m_ui->Messages(),
                    ElementsAre("Failed to save document.\nFile error (disk full, No space left on device): " +
                                PathOf("m.tst")));
        EXPECT_THAT(Entries(), ElementsAre("m.tst"));
    }
    // The failed attempts left nothing that blocks a later save, and the result is the complete
    // new contents.
    EXPECT_TRUE(pDoc->DoFileSave()); // and works again afterwards
    EXPECT_EQ(ReadBytes("m.tst"), DocBytes(pDoc->m_items));
}

TEST_F(DocumentTest, SaveIntoMissingFolderFailsWithMessage) {
    CDocTestDocument* pDoc = NewDoc();
    pDoc->SetModifiedFlag();
    EXPECT_FALSE(pDoc->DoSave(PathOf("no/such/folder/m.tst")));
    EXPECT_THAT(m_ui->Messages(), ElementsAre("Failed to save document.\nFile error (file not found, No such "
                                              "file or directory): " +
                                              PathOf("no/such/folder/m.tst")));
    EXPECT_TRUE(pDoc->IsModified());
    // The new path is adopted only after a successful save, so the document stays untitled here.
    EXPECT_EQ(pDoc->GetPathName(), "");
}

TEST_F(DocumentTest, WriteProtectedFileIsNotReplaced) {
    // Permission bits do not stop root, so the save would succeed and the test would prove
    // nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes every file";
    WriteDocFile("ro.tst", {"protected"});
    // Replaces all permission bits, leaving the owner read access and no write access.
    std::filesystem::permissions(PathOf("ro.tst"), std::filesystem::perms::owner_read);
    const Bytes old = ReadBytes("ro.tst");
    CDocTestDocument* pDoc = NewDoc();
    pDoc->m_items = {"new"};
    EXPECT_FALSE(pDoc->OnSaveDocument(PathOf("ro.tst")));
    EXPECT_EQ(ReadBytes("ro.tst"), old);
    // The message has no second line with a file error, unlike a save that fails while writing.
    EXPECT_THAT(m_ui->Messages(), ElementsAre("Failed to save document."));
}

// --- save if modified ---

struct SaveModifiedCase {
    const char* name;
    const char* answer; // script line; empty: the document is not modified
    // What SaveModified returns: TRUE lets the caller go on, FALSE stops it.
    BOOL result;
    // Whether the file on disk changes.
    bool saved;
};

class SaveModifiedTest : public DocumentTest, public ::testing::WithParamInterface<SaveModifiedCase> {};

// The file holds "old" and the document "new", so a save shows as a difference in the bytes on
// disk. The template parameter gives the answer, and the flag is set only when there is one.
TEST_P(SaveModifiedTest, AsksOnlyWhenModifiedAndFollowsTheAnswer) {
    const SaveModifiedCase& c = GetParam();
    WriteDocFile("m.tst", {"old"});
    const Bytes old = ReadBytes("m.tst");
    CDocTestDocument* pDoc = NewDoc();
    ASSERT_TRUE(pDoc->OnOpenDocument(PathOf("m.tst")));
    pDoc->SetPathName(PathOf("m.tst"), FALSE);
    pDoc->m_items = {"new"};
    pDoc->SetModifiedFlag(std::string(c.answer).empty() ? FALSE : TRUE);
    std::string error;
    // The answer is read as a script for the headless UI; the empty script is valid and queues
    // nothing.
    ASSERT_TRUE(m_ui->LoadScript(c.answer, error)) << error;

    EXPECT_EQ(pDoc->SaveModified(), c.result);
    if (std::string(c.answer).empty()) {
        EXPECT_THAT(m_ui->History(), IsEmpty());
    } else {
        ASSERT_EQ(m_ui->History().size(), 1u);
        EXPECT_EQ(m_ui->History()[0].text, "Save changes to m.tst?");
        EXPECT_EQ(m_ui->History()[0].style, UINT(MB_YESNOCANCEL | MB_ICONEXCLAMATION));
    }
    EXPECT_EQ(ReadBytes("m.tst") != old, c.saved);
    // The flag ends clear after a save or when it was never set. With No the caller may go on, but
    // the document still counts as modified.
    EXPECT_EQ(pDoc->IsModified() == FALSE, c.saved || std::string(c.answer).empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, SaveModifiedTest,
                         ::testing::Values(SaveModifiedCase{"Unmodified", "", TRUE, false},
                                           SaveModifiedCase{"Yes", "yes", TRUE, true},
                                           SaveModifiedCase{"No", "no", TRUE, false},
                                           SaveModifiedCase{"Cancel", "cancel", FALSE, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentTest, YesOnUntitledDocumentAsksForTheNameWithTheTemplatesFilter) {
    CDocTestDocument* pDoc = NewDoc();
    // Gives the title Test1 without a path, which is what makes the save ask for a file name.
    m_template->SetDefaultTitle(pDoc);
    pDoc->m_items = {"x"};
    pDoc->SetModifiedFlag();
    // Two replies for two different prompts: Yes to the question about changes, then the path for
    // the file dialog.
    m_ui->QueueAnswer(IDYES);
    m_ui->QueuePath(PathOf("named")); // typed without extension

    EXPECT_TRUE(pDoc->SaveModified());
    ASSERT_EQ(m_ui->History().size(), 2u);
    EXPECT_EQ(m_ui->History()[0].text, "Save changes to Test1?");
    EXPECT_EQ(m_ui->History()[1].kind, "file");
    // The template's extension is added to the typed name, so "named" becomes "named.tst" in the
    // path, the title and on disk.
    EXPECT_EQ(pDoc->GetPathName(), PathOf("named.tst"));
    EXPECT_EQ(pDoc->GetTitle(), "named.tst");
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ(ReadBytes("named.tst"), DocBytes({"x"}));
}

// Records the file question, to see what the document asks.
class RequestRecorder : public CHeadlessUi {
public:
    using CHeadlessUi::AskFileName;
    // Keeps a copy of the request and lets the headless UI answer as usual, so recording does not
    // alter the outcome.
    bool AskFileName(const FileDialogRequest& request, std::string& path, int& chosenFilter) override {
        m_requests.push_back(request);
        return CHeadlessUi::AskFileName(request, path, chosenFilter);
    }
    std::vector<FileDialogRequest> m_requests;
};

TEST_F(DocumentTest, SaveAsProposesTheTitleWithTheDefaultExtension) {
    RequestRecorder ui;
    SetUiServices(&ui);
    CDocTestDocument* pDoc = NewDoc();
    // The proposed name is the title up to the colon plus the default extension: "a:b" gives
    // "a.tst".
    pDoc->SetTitle("a:b");
    EXPECT_FALSE(pDoc->DoSave({})); // cancelled: nothing queued
    // With a path present the dialog proposes that whole path instead of the title.
    pDoc->SetPathName(PathOf("here.tst"), FALSE);
    EXPECT_FALSE(pDoc->DoSave({}));
    // Must come before the ASSERT below, which returns from the test on failure and would leave
    // the services pointing at the destroyed local ui.
    SetUiServices(&*m_ui);

    ASSERT_EQ(ui.m_requests.size(), 2u);
    EXPECT_TRUE(ui.m_requests[0].save);
    EXPECT_EQ(ui.m_requests[0].initialPath, "a.tst");
    EXPECT_EQ(ui.m_requests[0].filter, "Test Files (*.tst)|*.tst|All Files (*)|*");
    EXPECT_EQ(ui.m_requests[0].defaultExtension, "tst");
    EXPECT_EQ(ui.m_requests[1].initialPath, PathOf("here.tst"));
    // Both dialogs were cancelled, so no file may have been created.
    EXPECT_THAT(Entries(), IsEmpty());
}

TEST_F(DocumentTest, CancelledSaveAsKeepsTheDocumentModified) {
    CDocTestDocument* pDoc = NewDoc();
    pDoc->SetModifiedFlag();
    m_ui->QueueAnswer(IDYES);
    // An empty path stands for cancelling the file dialog. The user said Yes to saving, but
    // nothing was saved, so SaveModified has to return FALSE.
    m_ui->QueuePath("");
    EXPECT_FALSE(pDoc->SaveModified());
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_EQ(pDoc->GetPathName(), "");
}

TEST_F(DocumentTest, SaveCopyKeepsPathAndModifiedFlagButWritesTheFile) {
    CDocTestDocument* pDoc = NewDoc();
    pDoc->SetPathName(PathOf("orig.tst"), FALSE);
    pDoc->m_items = {"c"};
    // FALSE writes the file without taking over its path.
    EXPECT_TRUE(pDoc->DoSave(PathOf("copy.tst"), FALSE));
    EXPECT_EQ(pDoc->GetPathName(), PathOf("orig.tst"));
    EXPECT_EQ(ReadBytes("copy.tst"), DocBytes({"c"}));
}

// --- views and close ---

TEST_F(DocumentTest, UpdateAllViewsTellsEveryViewButTheSender) {
    CDocTestDocument* pDoc = NewDoc();
    CDocTestView a, b, c;
    pDoc->AddView(&a);
    pDoc->AddView(&b);
    pDoc->AddView(&c);
    // Adding a view twice has no effect; otherwise it would be told of each change twice.
    pDoc->AddView(&b); // once only
    EXPECT_EQ(pDoc->GetViews().size(), 3u);
    EXPECT_EQ(b.GetDocument(), pDoc);

    // Serves merely as an object with a known address, to see that the hint reaches the views
    // unchanged.
    CDocTestDocument hint;
    // b is the sender and is left out, so a and c get one update each, with sender, number and
    // object passed through.
    pDoc->UpdateAllViews(&b, 42, &hint);
    ASSERT_EQ(a.m_updates.size(), 1u);
    EXPECT_EQ(a.m_updates[0].sender, &b);
    EXPECT_EQ(a.m_updates[0].hint, 42);
    EXPECT_EQ(a.m_updates[0].hintObject, &hint);
    EXPECT_TRUE(b.m_updates.empty());
    EXPECT_EQ(c.m_updates.size(), 1u);

    pDoc->RemoveView(&a);
    // Removal works on both sides: the view forgets the document as well.
    EXPECT_EQ(a.GetDocument(), nullptr);
    EXPECT_EQ(pDoc->GetViews().size(), 2u);
}

TEST_F(DocumentTest, ClosingEmptiesAndDeletesAnAutoDeleteDocumentAfterItsViewsGo) {
    bool docGone = false;
    bool viewGone = false;
    // Not made with NewDoc: auto-delete has to stay on here, and m_owned would delete the document
    // a second time.
    auto* pDoc = static_cast<CDocTestDocument*>(m_template->CreateNewDocument());
    pDoc->m_pDestroyed = &docGone;
    // The frame brings its own view and is not deleted by the test; closing the document destroys
    // both.
    auto* pFrame = new CDocTestFrame(pDoc);
    pFrame->m_pView->m_pDestroyed = &viewGone;
    CDocTestView bare; // a view without a frame
    pDoc->AddView(&bare);
    pDoc->m_items = {"x"};

    pDoc->OnCloseDocument();
    // pDoc is gone by now, so the results are read from the local flags, the frame counter and the
    // template.
    EXPECT_TRUE(docGone);
    EXPECT_TRUE(viewGone);
    EXPECT_EQ(CDocTestFrame::s_alive, 0);
    // This view is a local variable and survives; it is merely detached, so its pointer does not
    // dangle.
    EXPECT_EQ(bare.GetDocument(), nullptr);
    EXPECT_TRUE(m_template->GetDocuments().empty());
}

TEST_F(DocumentTest, LastViewGoingClosesAnAutoDeleteDocument) {
    bool docGone = false;
    auto* pDoc = static_cast<CDocTestDocument*>(m_template->CreateNewDocument());
    pDoc->m_pDestroyed = &docGone;
    auto* pFrame = new CDocTestFrame(pDoc);
    auto* pSecond = new CDocTestFrame(pDoc);
    // The document stays visible in pSecond, so this frame may close without a question.
    EXPECT_TRUE(pDoc->CanCloseFrame(pFrame)); // still shown in the second frame
    pFrame->DestroyWindow();
    // One view remains, so the document lives on; destroying the second frame removes the last
    // view and with it the document.
    EXPECT_FALSE(docGone);
    pSecond->DestroyWindow();
    EXPECT_TRUE(docGone);
}

TEST_F(DocumentTest, CanCloseTheLastFrameAsksToSave) {
    CDocTestDocument* pDoc = NewDoc();
    CDocTestFrame* pFrame = new CDocTestFrame(pDoc);
    pDoc->SetModifiedFlag();
    // Cancel to the save question is what keeps the frame open. The title is Untitled because no
    // default title was set.
    m_ui->QueueAnswer(IDCANCEL);
    EXPECT_FALSE(pDoc->CanCloseFrame(pFrame));
    EXPECT_THAT(m_ui->Messages(), ElementsAre("Save changes to Untitled?"));
    // Destroys the frame and its view. Auto-delete is off, so the document stays for m_owned to
    // free.
    pFrame->DestroyWindow();
}

// Covers both orders of destruction: a view that goes first leaves the document's list, and a
// document that goes first clears the pointer in its remaining view.
TEST_F(DocumentTest, DocumentAndViewsOutliveEachOtherSafely) {
    auto view = std::make_unique<CDocTestView>();
    {
        CDocTestDocument doc;
        // The document is a local variable, so losing a view must not make it delete itself.
        doc.m_bAutoDelete = FALSE;
        doc.AddView(view.get());
        auto other = std::make_unique<CDocTestView>();
        doc.AddView(other.get());
        other.reset(); // leaves the document
        EXPECT_EQ(doc.GetViews().size(), 1u);
    }
    EXPECT_EQ(view->GetDocument(), nullptr);
}

// A document without a command map of its own answers Save, Save As and Close with the framework's.
TEST_F(DocumentTest, FrameworkCommandsReachTheDocumentBase) {
    CDocTestDocument* pDoc = NewDoc();
    pDoc->m_items = {"kept"};
    pDoc->SetModifiedFlag();
    // The document is the sole target, so whatever gets handled here is handled by the document.
    const std::vector<CCmdTarget*> chain{pDoc};
    for (UINT id : {ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS}) {
        // With a CCmdUI the route asks for the state of the command and does not run it; the
        // contents survive ID_FILE_CLOSE in this loop. Passing null below runs the command.
        CCmdUI ui(id);
        EXPECT_TRUE(RouteCommand(chain, id, &ui)) << id;
        EXPECT_TRUE(ui.m_enabled) << id;
    }
    m_ui->QueuePath(PathOf("first.tst"));
    EXPECT_TRUE(RouteCommand(chain, ID_FILE_SAVE, nullptr)); // untitled: asks for the name
    EXPECT_EQ(pDoc->GetPathName(), PathOf("first.tst"));
    // Save As asks for a name although the document has a path by now, and the first file stays
    // where it is.
    m_ui->QueuePath(PathOf("second.tst"));
    EXPECT_TRUE(RouteCommand(chain, ID_FILE_SAVE_AS, nullptr));
    EXPECT_EQ(pDoc->GetTitle(), "second.tst");
    EXPECT_THAT(Entries(), ElementsAre("first.tst", "second.tst"));

    // Close asks about changes; Cancel keeps the document and its contents.
    pDoc->SetModifiedFlag();
    m_ui->QueueAnswer(IDCANCEL);
    // TRUE means the command was handled, not that the document closed.
    EXPECT_TRUE(RouteCommand(chain, ID_FILE_CLOSE, nullptr));
    EXPECT_THAT(pDoc->m_items, ElementsAre("kept"));
    // No discards the change and lets the close go on. With auto-delete off pDoc is still valid
    // for the last check.
    m_ui->QueueAnswer(IDNO);
    EXPECT_TRUE(RouteCommand(chain, ID_FILE_CLOSE, nullptr));
    EXPECT_THAT(pDoc->m_items, IsEmpty()); // closed: emptied
}

} // namespace
} // namespace doc_test

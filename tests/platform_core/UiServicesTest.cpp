// The headless UI: default answers, the script and its format, the record, and installing it.

#include "platform/core/UiServices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct DefaultCase {
    UINT style;
    int answer;
};

// The icon flags share the style word with the button set, so two cases add one to show that it
// does not change the answer.
TEST(HeadlessUiTest, UnscriptedBoxGivesItsFirstButton) {
    const DefaultCase cases[] = {
        {MB_OK | MB_ICONSTOP, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_ABORTRETRYIGNORE, IDABORT},
        {MB_YESNOCANCEL | MB_ICONQUESTION, IDYES},
        {MB_YESNO, IDYES},
        {MB_RETRYCANCEL, IDRETRY},
    };
    // One instance serves all the cases, because an answer given by default uses nothing up.
    CHeadlessUi ui;
    for (const DefaultCase& c : cases)
        EXPECT_EQ(ui.MessageBox("q", c.style, {}), c.answer) << c.style;
}

// One queued answer is meant for each box, and an answer that the box has no button for is
// replaced by the box's default.
TEST(HeadlessUiTest, QueuedAnswersAreTakenInOrderAndMustFitTheButtons) {
    CHeadlessUi ui;
    ui.QueueAnswer(IDNO);
    ui.QueueAnswer(IDCANCEL);
    ui.QueueAnswer(IDNO); // a box with OK only cannot say No
    ui.QueueAnswer(IDRETRY);
    EXPECT_EQ(ui.MessageBox("1", MB_YESNOCANCEL, {}), IDNO);
    EXPECT_EQ(ui.MessageBox("2", MB_YESNOCANCEL, {}), IDCANCEL);
    EXPECT_EQ(ui.MessageBox("3", MB_OK, {}), IDOK);
    EXPECT_EQ(ui.MessageBox("4", MB_RETRYCANCEL, {}), IDRETRY);
    // The IDNO that did not fit box 3 has not waited for a later one: this box has a No button and
    // would have taken it, but gets its default Yes.
    EXPECT_EQ(ui.MessageBox("5", MB_YESNO, {}), IDYES); // queue used up
    EXPECT_THAT(ui.Messages(), ElementsAre("1", "2", "3", "4", "5"));
    // The record holds the answer the box really gave, not the IDNO that was queued for it.
    EXPECT_EQ(ui.History()[2].answer, IDOK);
}

TEST(HeadlessUiTest, ScriptFormat) {
    CHeadlessUi ui;
    std::string error;
    // One script shows the tolerated forms: both line ends, blank lines, leading spaces, a capital
    // letter, a comment after an answer and a last line without an end. After "path " the rest of
    // the line is the name, so inner spaces and the # belong to it and only the spaces at the end
    // are dropped.
    ASSERT_TRUE(ui.LoadScript("# answers for the test\r\n"
                              "\n"
                              "  Yes   # save it\r\n"
                              "no\n"
                              "path /tmp/with space/and#hash.fsm  \n"
                              "cancel-path\n"
                              "path /tmp/second\n"
                              "cancel",
                              error))
        << error;
    // Answers and paths wait in separate queues. The three answers come out in order although path
    // lines stand between them in the script.
    EXPECT_EQ(ui.MessageBox("a", MB_YESNOCANCEL, {}), IDYES);
    EXPECT_EQ(ui.MessageBox("b", MB_YESNOCANCEL, {}), IDNO);
    EXPECT_EQ(ui.MessageBox("c", MB_YESNOCANCEL, {}), IDCANCEL);

    std::string path;
    EXPECT_TRUE(ui.AskFileName({}, path));
    EXPECT_EQ(path, "/tmp/with space/and#hash.fsm");
    // File and folder questions draw on the same queue of paths. The cancel-path entry cancels
    // just this one question, and the same question asked again gets the next path.
    EXPECT_FALSE(ui.AskFolder("where", path));
    EXPECT_TRUE(ui.AskFolder("where", path));
    EXPECT_EQ(path, "/tmp/second");
    EXPECT_FALSE(ui.AskFileName({}, path)); // nothing left: cancelled
}

// A queued path may name the filter chosen; without one the dialog's preselected filter is reported.
TEST(HeadlessUiTest, FileAnswerReportsTheChosenFilter) {
    CHeadlessUi ui;
    ui.QueuePath("/tmp/a.fsm", 2);
    ui.QueuePath("/tmp/b.fsm");
    // An empty path is queued as a cancelled dialog. It counts as an entry until a question uses
    // it up, which is why one path is still queued after two answers.
    ui.QueuePath({}, 3);
    FileDialogRequest request;
    request.filterIndex = 3;
    std::string path;
    int chosen = 0;
    ASSERT_TRUE(ui.AskFileName(request, path, chosen));
    EXPECT_EQ(chosen, 2);
    // The variable still holds 2 from the question before, so the 3 expected below shows that the
    // request's filterIndex is written when the queued path names no filter.
    ASSERT_TRUE(ui.AskFileName(request, path, chosen));
    EXPECT_EQ(path, "/tmp/b.fsm");
    EXPECT_EQ(chosen, 3);
    EXPECT_EQ(ui.QueuedPaths(), 1u);
    EXPECT_FALSE(ui.AskFileName(request, path, chosen)); // cancelled
    EXPECT_EQ(ui.QueuedPaths(), 0u);
}

TEST(HeadlessUiTest, BadScriptLineIsRefusedAndNothingIsQueued) {
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"yes\nmaybe\n", "line 2: unknown answer \"maybe\""},
        {"path\n", "line 1: \"path\" needs a file or folder name"},
        {"no\n\nyes please\n", "line 3: unexpected text after \"yes\""},
        {"cancel-path now", "line 1: unexpected text after \"cancel-path\""},
        {"also-path /b.fsm\n", "line 1: \"also-path\" follows no path"},
        {"cancel-path\nalso-path /b.fsm\n", "line 2: \"also-path\" follows no path"},
    };
    for (const auto& c : cases) {
        // Each script gets a new instance, so nothing left by one case can answer the box of the
        // next.
        CHeadlessUi ui;
        std::string error;
        EXPECT_FALSE(ui.LoadScript(c.script, error)) << c.script;
        EXPECT_EQ(error, c.error);
        // The third script is the one that can fail here. Its valid first line is "no", which, if
        // queued, would turn the default Yes into No; a leaked "yes" would look just like the
        // default.
        EXPECT_EQ(ui.MessageBox("q", MB_YESNO, {}), IDYES) << "answers of a refused script were queued";
    }
}

// A file question with several files, an extra button and a check that keeps the dialog open.
TEST(HeadlessUiTest, AskFilesTakesSeveralFilesTheExtraButtonAndRetriesWhatTheCheckRefuses) {
    CHeadlessUi ui;
    std::string error;
    // also-path adds its file to the entry of the path line before it, and extra-path starts an
    // entry that also presses the extra button. The four lines therefore make three entries: two
    // files, /c.fsm with the button, and /d.fsm.
    ASSERT_TRUE(ui.LoadScript("path /a.fsm\nalso-path /b fsm.unt\nextra-path /c.fsm\npath /d.fsm\n", error))
        << error;
    FileDialogRequest request;
    request.multiple = true;
    FileDialogAnswer answer;
    ASSERT_TRUE(ui.AskFiles(request, answer));
    EXPECT_THAT(answer.paths, ElementsAre("/a.fsm", "/b fsm.unt"));
    EXPECT_FALSE(answer.extraButton);

    // The extra button counts only where the request has one; a refused file is asked again.
    request.multiple = false;
    request.extraButton = "Apply To All";
    std::vector<std::string> checked;
    // The check gets the file and whether the extra button was pressed. Returning false stands for
    // a dialog that stays open, so the same AskFiles call goes on to the next queued entry.
    request.check = [&](const std::string& path, bool extra) {
        checked.push_back(path + (extra ? "+" : ""));
        return path != "/c.fsm";
    };
    ASSERT_TRUE(ui.AskFiles(request, answer));
    // The "+" marks the extra button: /c.fsm comes with it and is refused, then /d.fsm comes
    // without it and is accepted.
    EXPECT_THAT(checked, ElementsAre("/c.fsm+", "/d.fsm"));
    EXPECT_THAT(answer.paths, ElementsAre("/d.fsm"));
    // The flag describes the accepted entry only, so the button pressed with the refused file
    // leaves no trace in the answer.
    EXPECT_FALSE(answer.extraButton);
    // Entry 0 is the question with two files. The refused attempt gets an entry of its own, with
    // the button's caption in brackets after the file.
    EXPECT_EQ(ui.History()[1].text, "/c.fsm [Apply To All]");
    EXPECT_FALSE(ui.AskFiles(request, answer)) << "nothing left: cancelled";

    // A single-file question takes the first of several.
    ui.QueueFiles({"/e.fsm", "/f.fsm"});
    std::string path;
    ASSERT_TRUE(ui.AskFileName({}, path));
    EXPECT_EQ(path, "/e.fsm");
    // The second file goes with its entry and is not kept back for the next question.
    EXPECT_EQ(ui.QueuedPaths(), 0u);
}

// Services that answer only AskFileName still answer AskFiles, one file at a time.
TEST(HeadlessUiTest, AskFilesGoesThroughAskFileNameByDefault) {
    // The override names the base class in its call, which runs the inherited default instead of
    // the headless version and does not call itself again. That default can use only what
    // AskFileName returns: one path and a filter.
    struct COneFileUi : CHeadlessUi {
        bool AskFiles(const FileDialogRequest& request, FileDialogAnswer& answer) override {
            return IUiServices::AskFiles(request, answer);
        }
    } ui;
    // Of this entry only /a.fsm can get through, since AskFileName returns a single path and has
    // no means to report the extra button.
    ui.QueueFiles({"/a.fsm", "/b.fsm"}, true);
    ui.QueuePath("/c.fsm", 2);
    FileDialogRequest request;
    request.multiple = true;
    request.extraButton = "More";
    int checks = 0;
    request.check = [&](const std::string&, bool extra) {
        EXPECT_FALSE(extra);
        // The first call gives 1 > 1, false, and refuses /a.fsm; the second gives 2 > 1 and
        // accepts /c.fsm. The refusal is thus repeated by the default version too, and the filter
        // 2 comes from the accepted entry.
        return ++checks > 1;
    };
    FileDialogAnswer answer;
    ASSERT_TRUE(ui.AskFiles(request, answer));
    EXPECT_THAT(answer.paths, ElementsAre("/c.fsm"));
    EXPECT_EQ(answer.chosenFilter, 2);
    EXPECT_FALSE(ui.AskFiles(request, answer));
}

// Only a save dialog completes the name. An extension already given is kept even if it is another
// one, and a dot in a folder name does not count: "/w.d/motor" becomes "/w.d/motor.fsm".
TEST(HeadlessUiTest, SaveDialogAddsTheDefaultExtensionToANameWithoutOne) {
    const struct {
        bool save;
        const char* given;
        const char* expected;
    } cases[] = {
        {true, "/w/motor", "/w/motor.fsm"},     {true, "/w/motor.fsm", "/w/motor.fsm"},
        {true, "/w/motor.txt", "/w/motor.txt"}, {true, "/w.d/motor", "/w.d/motor.fsm"},
        {false, "/w/motor", "/w/motor"},
    };
    for (const auto& c : cases) {
        CHeadlessUi ui;
        ui.QueuePath(c.given);
        FileDialogRequest request;
        request.save = c.save;
        // The extension is given without its dot, which is put in when the name is completed.
        request.defaultExtension = "fsm";
        std::string path;
        ASSERT_TRUE(ui.AskFileName(request, path));
        EXPECT_EQ(path, c.expected) << c.given;
    }
}

// The answer reports the filter chosen: the queued one, else the one the request shows first.
std::vector<std::string> g_seen;
// The callback receives nothing but the shown item, so it collects into a global. A test has to
// clear g_seen before it installs the callback, or it sees the items of the test before.
void Collect(const CHeadlessUi::Shown& s) {
    g_seen.push_back(s.kind + ":" + s.text);
}

TEST(HeadlessUiTest, RecordsEverythingShownAndReportsItAsItHappens) {
    CHeadlessUi ui;
    g_seen.clear();
    ui.m_onShown = &Collect;
    ui.QueuePath("/a.fsm");
    ui.MessageBox("Unexpected file format.", MB_OK | MB_ICONSTOP, {});
    ui.Beep(MB_ICONEXCLAMATION);
    ui.SetStatusText("File(s) built succesfully !");
    std::string path;
    ui.AskFileName({}, path);
    // The file question used up the single queued path, so this one is cancelled: its text is
    // empty and its recorded answer is IDCANCEL.
    ui.AskFolder("x", path);
    // The status text comes before the file, although it is held back at first: showing the next
    // item reports it.
    EXPECT_THAT(g_seen, ElementsAre("message:Unexpected file format.",
                                    "beep:", "status:File(s) built succesfully !", "file:/a.fsm", "folder:"));
    EXPECT_EQ(ui.History()[0].style, UINT(MB_OK | MB_ICONSTOP));
    // For a beep the style field holds the kind of beep.
    EXPECT_EQ(ui.History()[1].style, UINT(MB_ICONEXCLAMATION));
    EXPECT_EQ(ui.History()[4].answer, IDCANCEL);
    EXPECT_EQ(ui.StatusText(), "File(s) built succesfully !");

    ui.QueueAnswer(IDNO);
    ui.Clear(); // the record goes, the queued answer stays
    EXPECT_TRUE(ui.History().empty());
    EXPECT_EQ(ui.StatusText(), "");
    // The default here would be Yes, so No can only come from the answer queued before Clear.
    EXPECT_EQ(ui.MessageBox("q", MB_YESNO, {}), IDNO);
}

// Status texts that follow each other share one entry, which each new text overwrites. The
// callback gets that entry when something else is shown or ReportPendingStatus is called.
TEST(HeadlessUiTest, ARunOfStatusTextsIsRecordedAndReportedOnceAsItsLatest) {
    CHeadlessUi ui;
    g_seen.clear();
    ui.m_onShown = &Collect;
    ui.SetStatusText("cell 1");
    ui.SetStatusText("cell 2");
    EXPECT_THAT(g_seen, IsEmpty()); // the run may go on
    // The beep ends the run, so "cell 2" is reported first and "cell 1" never is.
    ui.Beep(MB_OK);
    ui.SetStatusText("a");
    ui.SetStatusText("b");
    // Reporting also closes the run: "c" below starts a new entry instead of overwriting "b".
    ui.ReportPendingStatus();
    ui.ReportPendingStatus(); // nothing new
    ui.SetStatusText("c");
    EXPECT_THAT(g_seen, ElementsAre("status:cell 2", "beep:", "status:b"));
    // The entries are "cell 2", the beep, "b" and "c". The last is already in the record although
    // the callback has not received it yet.
    ASSERT_EQ(ui.History().size(), 4u);
    EXPECT_EQ(ui.History()[3].text, "c");
    EXPECT_EQ(ui.StatusText(), "c");
    ui.Clear();
    ui.ReportPendingStatus(); // the cleared record is not reported
    EXPECT_EQ(g_seen.size(), 3u);
}

// Each scope restores the services it found, so nested scopes must end in reverse order, as the
// blocks here make them do.
TEST(HeadlessUiTest, ScopedUiIsInstalledAndThePreviousOneComesBack) {
    IUiServices* outer = &Ui();
    {
        CScopedHeadlessUi first;
        // The scope object only wraps the headless UI; dereferencing it gives the instance that
        // Ui() must return.
        EXPECT_EQ(&Ui(), &*first);
        {
            CScopedHeadlessUi second;
            Ui().SetStatusText("inner");
            EXPECT_EQ(second->StatusText(), "inner");
        }
        EXPECT_EQ(&Ui(), &*first);
        // The text set in the inner scope went to the second instance alone.
        EXPECT_EQ(first->StatusText(), "");
    }
    EXPECT_EQ(&Ui(), outer);
    // Null does not leave the program without services: Ui() must still return a usable object,
    // and that is a headless one.
    SetUiServices(nullptr);
    EXPECT_NE(dynamic_cast<CHeadlessUi*>(&Ui()), nullptr); // the default one
}

} // namespace

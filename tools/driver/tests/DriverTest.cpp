// The frame: argument parsing, exit status, the answers file, and the printing of what is shown.

#include "Driver.h"
#include "Command.h"
#include "DriverFixture.h"

#include "platform/core/UiServices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace driver {
namespace {

// A command that shows one of everything and fails when the user cancels.
int RunShowAll(Invocation& inv) {
    // The answer is kept because it decides the exit status at the end. The line break in the text
    // is there to test how the printer escapes it.
    int answer = Ui().MessageBox("Save changes to m.fsm?\r\nreally", MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    Ui().Beep();
    Ui().SetStatusText("File(s) built succesfully !");
    // Starts empty and is passed to both questions; what they put in it is not printed, as the
    // tests look only at the lines on err.
    std::string path;
    Ui().AskFileName({}, path);
    Ui().AskFolder("where", path);
    inv.out << "files:";
    for (const std::string& f : inv.files)
        inv.out << " " << f;
    // Shows both ways to read an option: a value with a fallback for when it is absent, and a flag
    // that is only present or not.
    inv.out << " level=" << inv.Get("--level", "none") << (inv.Has("--quiet") ? " quiet" : "") << "\n";
    if (answer == IDCANCEL) {
        Ui().MessageBox("Failed to save document.", MB_OK | MB_ICONSTOP);
        return kFailure;
    }
    return kSuccess;
}

// Goes into the same registry as the real commands, so parsing and help treat it like them. Its
// jsonShape is what the help test looks for.
const CommandRegistrar showAll({
    .name = "test-show-all",
    .arguments = "FILE [FILE]",
    .summary = "Shows one of everything (tests only).",
    .help = {},
    .options = {{"--level", "N", "a value"}, {"--quiet", "", "a flag"}},
    .minFiles = 1,
    .maxFiles = 2,
    .jsonShape = "{ \"files\": [string] }",
    .run = RunShowAll,
});

int RunThrow(Invocation&) {
    throw std::runtime_error("boom");
}
// The fields are given by position here: the two zeros are minFiles and maxFiles, so no file
// arguments are accepted.
const CommandRegistrar thrower({"test-throw", {}, "Throws (tests only).", {}, {}, 0, 0, {}, RunThrow});

int RunStatuses(Invocation& inv) {
    // Two texts directly after each other, then a line of the command's own, then a last text:
    // together they show when a status text is printed and when it is replaced.
    for (const char* text : {"cell 1", "cell 2"})
        Ui().SetStatusText(text);
    inv.err << "own line\n";
    Ui().SetStatusText("done");
    return kSuccess;
}
const CommandRegistrar
    statuses({"test-statuses", {}, "Sets status texts (tests only).", {}, {}, 0, 0, {}, RunStatuses});

struct Result {
    int status;
    std::string out;
    std::string err;
};

// Like the fixture's Run, but hands everything back as a value, so that one test can hold two runs
// side by side.
Result RunArgs(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int status = RunDriver(args, out, err);
    return {status, out.str(), err.str()};
}

class DriverTest : public DriverFixture {
protected:
    // Each call overwrites the same file, so only the latest answers exist. The temporary stream
    // is closed at the end of its statement, before the path is used.
    std::string Answers(const std::string& text) {
        std::string path = (m_dir / "answers.txt").string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

TEST_F(DriverTest, PrintsEverythingShownOneLineEachAndFollowsTheAnswers) {
    // The answers are used up in order: "cancel" goes to the message box and "path" to the file
    // question. None is left for the folder question, which therefore counts as cancelled.
    Result r =
        RunArgs({"test-show-all", "--answers", Answers("cancel\npath /w/m.fsm\n"), "a.fsm", "--level=3"});
    EXPECT_EQ(r.status, kFailure);
    // The line break inside the message is printed as visible escapes, which keeps each message on
    // one line.
    EXPECT_EQ(r.err, "message: Save changes to m.fsm?\\r\\nreally\n"
                     "beep\n"
                     "status: File(s) built succesfully !\n"
                     "file: /w/m.fsm\n"
                     "folder cancelled\n"
                     "message: Failed to save document.\n");
    EXPECT_EQ(r.out, "files: a.fsm level=3\n");

    // The common option --answers may stand before the command name. After "--" nothing is read as
    // an option, so --odd-name is a file. The only answer goes to the message box, so the file
    // question is cancelled.
    r = RunArgs({"--answers", Answers("yes\n"), "test-show-all", "--quiet", "--", "--odd-name", "b"});
    EXPECT_EQ(r.status, kSuccess);
    EXPECT_EQ(r.out, "files: --odd-name b level=none quiet\n");
    EXPECT_NE(r.err.find("file cancelled\n"), std::string::npos);
}

TEST_F(DriverTest, ARunOfStatusTextsIsPrintedOnceInItsPlace) {
    Result r = RunArgs({"test-statuses"});
    EXPECT_EQ(r.status, kSuccess);
    // "cell 1" is missing because "cell 2" replaced it before anything else was printed. The
    // command's own line brings out the waiting text first, which keeps the order right.
    EXPECT_EQ(r.err, "status: cell 2\nown line\nstatus: done\n");
}

TEST_F(DriverTest, UsageErrorsExitWithTwoAndNameTheProblem) {
    const struct {
        std::vector<std::string> args;
        const char* text;
    } cases[] = {
        {{}, "pendral-driver: no command given\n"},
        {{"nope"}, "pendral-driver: unknown command 'nope'\n"},
        {{"test-show-all"}, "pendral-driver: missing argument\n"},
        {{"test-show-all", "a", "b", "c"}, "pendral-driver: too many arguments\n"},
        {{"test-show-all", "--bogus", "a"}, "pendral-driver: unknown option '--bogus'\n"},
        {{"test-show-all", "a", "--level"}, "pendral-driver: option '--level' needs N\n"},
        {{"test-show-all", "a", "--quiet=1"}, "pendral-driver: option '--quiet' takes no value\n"},
        {{"--level", "1", "test-show-all", "a"}, "pendral-driver: unknown option '--level'\n"}, // not common
        {{"test-show-all", "--answers", "/no/such/answers", "a"},
         "pendral-driver: cannot read the answers file '/no/such/answers'\n"},
    };
    for (const auto& c : cases) {
        Result r = RunArgs(c.args);
        EXPECT_EQ(r.status, kUsage) << c.text;
        // Only the first line is compared, so more text may follow it. With no line feed at all,
        // npos + 1 wraps to 0 and the empty string fails the comparison.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), c.text);
        EXPECT_EQ(r.out, "");
    }
    Result bad = RunArgs({"test-show-all", "--answers", Answers("yes\nsure\n"), "a"});
    EXPECT_EQ(bad.status, kUsage);
    EXPECT_NE(bad.err.find("answers.txt: line 2: unknown answer \"sure\""), std::string::npos);
}

TEST_F(DriverTest, HelpListsEveryCommandWithItsOptionsAndJsonShape) {
    Result general = RunArgs({"--help"});
    EXPECT_EQ(general.status, kSuccess);
    // Walks the registry itself, so a newly registered command is covered without a change here.
    for (const auto& [name, command] : CommandRegistry::Instance().All())
        EXPECT_NE(general.out.find("  " + name), std::string::npos) << name;
    EXPECT_NE(general.out.find("--level N"), std::string::npos);
    EXPECT_NE(general.out.find("{ \"files\": [string] }"), std::string::npos);
    // test-show-all declares a JSON shape, so the notice for having none must not appear.
    EXPECT_EQ(general.out.find("no command writes JSON yet"), std::string::npos);

    // Asking for help does not excuse the rest of the line: the options are still checked.
    Result one = RunArgs({"test-show-all", "--help", "--bogus-ignored-no"});
    EXPECT_EQ(one.status, kUsage); // an unknown option is still an error
    one = RunArgs({"test-show-all", "-h"});
    EXPECT_EQ(one.status, kSuccess);
    // Searching backwards from position 0 can match only at the very start, so this tests how the
    // text begins.
    EXPECT_EQ(one.out.rfind("Usage: pendral-driver test-show-all [OPTIONS] FILE [FILE]\n", 0), 0u);
    EXPECT_EQ(RunArgs({"help", "test-show-all"}).out, one.out);
    EXPECT_EQ(RunArgs({"help"}).out, general.out);
    EXPECT_EQ(RunArgs({"help", "nope"}).status, kUsage);
}

TEST_F(DriverTest, AnExceptionFromACommandIsAFailureNotACrash) {
    Result r = RunArgs({"test-throw"});
    EXPECT_EQ(r.status, kFailure);
    // The frame catches the exception and puts the command's name before its text.
    EXPECT_EQ(r.err, "pendral-driver: test-throw: boom\n");
}

} // namespace
} // namespace driver

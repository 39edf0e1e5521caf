/*
 * Checks small text helpers and the packing of file times into DOS form, with tables of inputs and
 * expected results. Helpers that change their string in place get a copy of the table entry, so
 * that a failure can still show the input where it is printed. The last test sets the time of a
 * real file and compares it with the packed form of the same moment.
 */
#include "model/support/TextHelpers.h"
#include "TestDir.h"
#include "model/support/FileDosTime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <utime.h>

namespace {

// A star is a wildcard only at the start or the end: *ab means ends with ab, ab* means begins with
// it, and ab without a star means contains it. In the middle it is an ordinary character, so a*b
// matches itself but not axb. An empty pattern matches.
TEST(MatchPatternTest, Cases) {
    struct Case {
        const char* pattern;
        const char* text;
        bool caseSensitive;
        bool match;
    };
    const Case cases[] = {
        {"", "anything", true, true}, {"*", "anything", true, true}, {"*", "", true, true},
        {"*ab", "abab", true, true},  {"*ab", "abx", true, false},   {"*ab", "b", true, false},
        {"ab*", "abx", true, true},   {"ab*", "xab", true, false},   {"ab", "xaby", true, true},
        {"ab", "xAby", true, false},  {"AB", "xaby", false, true},   {"*AB", "xab", false, true},
        {"a*b", "a*b", true, true},   {"a*b", "axb", true, false},   {"**", "x*", true, true},
        {"ab", "", true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchPattern(c.pattern, c.text, c.caseSensitive), c.match)
            << c.pattern << " / " << c.text << " / " << c.caseSensitive;
}

TEST(LineEndTest, EscapeUnescapeRestore) {
    struct Case {
        std::string in;
        std::string escaped;
    };
    const Case cases[] = {
        {"a\r\nb", "a\\nb"},    {"\r\n\r\n", "\\n\\n"},
        {"a\nb\rc", "a\nb\rc"}, // lone LF and CR stay
        {"\r\r\n", "\r\\n"},    {"", ""},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        EscapeNewlines(text);
        EXPECT_EQ(text, c.escaped);
        // A backslash and an n take the place of CR and LF, two characters for two, so the length
        // must not change.
        EXPECT_EQ(text.size(), c.in.size());
    }
    std::string text = "a\\nb\\\\nc\\";
    UnescapeNewlines(text);
    // A doubled backslash has no special meaning. The second one still forms a line end with the n
    // after it, the first one stays, and so does the single one at the end.
    EXPECT_EQ(text, "a\r\nb\\\r\nc\\");

    // What an XML parser makes of CR LF written in text mode (CR CR LF) is LF LF.
    const std::pair<std::string, std::string> restore[] = {
        {"a\n\nb", "a\r\nb"},
        {"\n\n\n\n", "\r\n\r\n"},
        {"\n\n\n", "\r\n\n"},
        {"a\nb", "a\nb"},
    };
    // Pairs of LF are taken from the left, so three of them become CR LF and a single LF, and one
    // alone is left as it is.
    for (const auto& [in, out] : restore) {
        std::string t = in;
        RestoreLineEnds(t);
        EXPECT_EQ(t, out);
    }
}

TEST(SetFileExtensionTest, OnlyTheLastPathElement) {
    // Only the last extension is replaced, so m.tar.gz becomes m.tar.h, and a name without one
    // gets it appended. Both kinds of slash end a directory name.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"C:\\dir\\m.fsm", "str", "C:\\dir\\m.str"},
        {"/home/u/m.fsm", "str", "/home/u/m.str"},
        {"/home/u/m", "str", "/home/u/m.str"},
        {"m.tar.gz", "h", "m.tar.h"},
        {"m.", "h", "m.h"},
        {"", "h", ".h"},
        // A dot in a directory name is no extension.
        {"C:\\d.x\\m", "str", "C:\\d.x\\m.str"},
        {"/d.x/m", "str", "/d.x/m.str"},
        {"/d.x/", "str", "/d.x/.str"},
    };
    for (const auto& [path, ext, expected] : cases) {
        std::string p = path;
        SetFileExtension(p, ext);
        EXPECT_EQ(p, expected) << path;
    }
}

TEST(ComposeCommandNameTest, Cases) {
    // The second name loses everything up to and including its cmd, but only if something follows:
    // MyCmdRun gives Motor_Run, while mycmd stays whole. If the end of the first name repeats the
    // start of the second, they are joined there without an underscore: MotorSt and start share st
    // and give MotorStart. The single e shared by Valve and ending is not enough.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Motor", "cmdStart", "Motor_Start"},
        {"Motor", "Cmd_Go", "Motor_Go"},
        {"Motor", "cmd", "Motor_cmd"},
        {"Motor", "MyCmdRun", "Motor_Run"},
        {"Motor", "mycmd", "Motor_mycmd"},
        {"Motor", "MyCmRun", "Motor_Run"},
        {"MotorSt", "start", "MotorStart"},
        {"Motor", "Start", "Motor_Start"},
        {"Valve", "ending", "Valve_ending"},
        {"ab", "ab", "ab"},
        {"", "x", "_x"},
        {"x", "", "x_"},
    };
    for (const auto& [first, second, expected] : cases)
        EXPECT_EQ(ComposeCommandName(first, second), expected) << first << " + " << second;
}

TEST(FileDosTimeTest, PackingAndFiles) {
    WORD date = 0, time = 0;
    // 2001-02-03 04:05:06 UTC.
    ASSERT_TRUE(TimeToDosDateTime(981173106, &date, &time));
    // The date holds the years since 1980 from bit 9, the month from bit 5 and the day below. The
    // time holds hours from bit 11, minutes from bit 5 and seconds in steps of two, so 6 seconds
    // are stored as 3.
    EXPECT_EQ(date, ((2001 - 1980) << 9) | (2 << 5) | 3);
    EXPECT_EQ(time, (4 << 11) | (5 << 5) | 3);
    EXPECT_FALSE(TimeToDosDateTime(0, &date, &time)); // 1970 has no DOS form

    namespace fs = std::filesystem;
    const CTestDir temp("dostime");
    const fs::path file = temp.Dir() / "file";
    std::ofstream(file) << "x";
    // The same moment as above, so the file must give exactly the date and time already packed.
    utimbuf times{981173106, 981173106};
    ASSERT_EQ(utime(file.c_str(), &times), 0);
    WORD fileDate = 0, fileTime = 0;
    EXPECT_TRUE(GetFileDosTime(file.string(), &fileDate, &fileTime));
    EXPECT_EQ(fileDate, date);
    EXPECT_EQ(fileTime, time);
    fs::remove(file);
    EXPECT_FALSE(GetFileDosTime(file.string(), &fileDate, &fileTime));
    EXPECT_FALSE(GetFileDosTime("", &fileDate, &fileTime));
}

} // namespace

// The string-resource compiler: what it reads, the table with its check sum, the header, and its
// failures and duplicate names.

#include "generators/StringResCompiler.h"
#include "model/messages/ArrayForPrjMessages.h"
#include "platform/core/File.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Each test compiles inside its own folder, and the failures of all its compilations gather in one
// message list. The folder name joins the process id and the test name, so test processes running
// side by side do not touch each other's files.
class StringResCompilerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("pendral-strres-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed leaves its folder behind, and process ids come round again, so old
        // content is removed before the folder is made.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    void WriteText(const std::string& name, const std::string& text) {
        // Binary mode keeps the line ends exactly as the test spells them. The stream is a
        // temporary, so the file is flushed and closed before the compiler opens it.
        std::ofstream(Path(name), std::ios::binary) << text;
    }
    std::string ReadText(const std::string& name) {
        const std::vector<std::uint8_t> bytes = ReadWholeFile(Path(name));
        return {bytes.begin(), bytes.end()};
    }
    // Messages are not cleared here. A test that compiles again and then looks at the errors has
    // to empty m_messages first, or it also sees those of the earlier run.
    int Compile(const std::string& input) {
        WriteText("StringRes.txt", input);
        return CompileStringResources(Path("StringRes.txt"), Path("StringRes.src"), Path("resource.h"),
                                      &m_messages, &m_entries);
    }
    std::string HeaderStart() const {
        // The header repeats the paths as they were passed in, so the expected text has to be put
        // together at run time from the test's folder.
        return "/*  File name: " + Path("resource.h") + "\r\n\r\n    Created from: " + Path("StringRes.txt") +
               "\r\n\r\n    Out file name: " + Path("StringRes.src") + "\r\n*/\r\n\r\n";
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (int i = 0; i < m_messages.GetSize(); ++i)
            out.push_back(m_messages.GetAt(i)->m_strText);
        return out;
    }

    std::filesystem::path m_dir;
    CArrayForPrjMessages m_messages;
    std::vector<CResString> m_entries;
};

// The first run of blanks ends the name, and blanks after the text belong to the text. An unknown
// escape loses its backslash but keeps its letter, and a lone backslash at the end is dropped. A
// name without text makes no entry.
TEST_F(StringResCompilerTest, ReadsNamesTextsAndEscapes) {
    const struct {
        const char* line;
        const char* name; // null: skipped
        const char* text;
    } cases[] = {
        {"IDS_A\t\tHello", "IDS_A", "Hello"},
        {"  IDS_B  trailing  ", "IDS_B", "trailing  "},
        {"1ABC text", "1ABC", "text"},
        {"IDS_N a\\nb", "IDS_N", "a\nb"},
        {"IDS_S a\\\\b", "IDS_S", "a\\b"},
        {"IDS_T a\\tb", "IDS_T", "a\tb"},
        {"IDS_X a\\x", "IDS_X", "ax"},
        {"IDS_E a\\", "IDS_E", "a"},
        {"# comment", nullptr, nullptr},
        {"  ; comment", nullptr, nullptr},
        {"", nullptr, nullptr},
        {"IDS_ALONE", nullptr, nullptr},
        {"IDS_BLANKS \t ", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // The line end is added to each case, so a carriage return that slipped into the text
        // would fail the comparison.
        const std::vector<CResString> entries = ParseStringResources(std::string(c.line) + "\r\n");
        if (c.name == nullptr) {
            EXPECT_TRUE(entries.empty()) << c.line;
            continue;
        }
        ASSERT_EQ(entries.size(), 1u) << c.line;
        EXPECT_EQ(entries[0].m_strName, c.name);
        EXPECT_EQ(entries[0].m_strText, c.text);
    }
}

TEST_F(StringResCompilerTest, TableAndHeaderOfTwoEntries) {
    ASSERT_EQ(Compile("IDS_A ab\r\nIDS_B\tc"), STRRES_OK);
    // Offsets 10 and 13; the sum 10 + 13 + 'a' + 'b' + 'c' = 317.
    const std::vector<std::uint8_t> table = ReadWholeFile(Path("StringRes.src"));
    // Two offsets of four bytes and a sum of two bytes put the first text at 2 * 4 + 2 = 10; "ab"
    // and its zero take three bytes, so the second starts at 13. The sum 317 is 0x13D, stored low
    // byte first as 3D 01.
    EXPECT_EQ(table, (std::vector<std::uint8_t>{10, 0, 0, 0, 13, 0, 0, 0, 0x3D, 0x01, 'a', 'b', 0, 'c', 0}));
    // An id holds the check sum in its upper 16 bits and the entry's index in the lower: 317 *
    // 65536 = 20774912, and one more for the second entry.
    EXPECT_EQ(ReadText("resource.h"),
              HeaderStart() + "#define IDS_A\t20774912\r\n#define IDS_B\t20774913\r\n\r\n");
    EXPECT_THAT(m_entries, ::testing::SizeIs(2));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(StringResCompilerTest, CheckSumTakesBytesAsSignedAndWraps) {
    // 6 + (-1) = 5.
    ASSERT_EQ(Compile("IDS_A \xFF\n"), STRRES_OK);
    // One entry puts its text at 4 + 2 = 6. The byte FF counts as -1 in the sum but is stored
    // unchanged.
    EXPECT_EQ(ReadWholeFile(Path("StringRes.src")), (std::vector<std::uint8_t>{6, 0, 0, 0, 5, 0, 0xFF, 0}));
    EXPECT_THAT(ReadText("resource.h"), HasSubstr("#define IDS_A\t327680\r\n"));
    // A lone high byte: 6 - 128 = -122, kept modulo 65536.
    ASSERT_EQ(Compile("IDS_A \x80\n"), STRRES_OK);
    // -122 modulo 65536 is 65414. The product is larger than a signed 32-bit int can hold, hence
    // the unsigned factors.
    EXPECT_THAT(ReadText("resource.h"),
                HasSubstr("#define IDS_A\t" + std::to_string(65414u * 65536u) + "\r\n"));
}

TEST_F(StringResCompilerTest, NoEntriesGiveATwoByteTableAndOnlyTheComment) {
    ASSERT_EQ(Compile("# nothing\n\n"), STRRES_OK);
    // Without entries there are no offsets, and the two bytes are the sum, zero.
    EXPECT_EQ(ReadWholeFile(Path("StringRes.src")), (std::vector<std::uint8_t>{0, 0}));
    EXPECT_EQ(ReadText("resource.h"), HeaderStart() + "\r\n");
}

TEST_F(StringResCompilerTest, DuplicateNamesAreOneErrorEachAndCompileAll) {
    // Names are compared with case, so "ids_a" is no duplicate. The third "IDS_A" adds no second
    // error, and duplicates do not change the result code.
    ASSERT_EQ(Compile("IDS_A one\nIDS_A two\nIDS_A three\nids_a four\nIDS_B five\nIDS_B six\n"), STRRES_OK);
    EXPECT_THAT(Errors(), ElementsAre(HasSubstr("\"IDS_A\" is defined more than once"),
                                      HasSubstr("\"IDS_B\" is defined more than once")));
    EXPECT_THAT(ReadText("resource.h"), HasSubstr("#define IDS_A\t"));
    EXPECT_EQ(m_entries.size(), 6u);
}

TEST_F(StringResCompilerTest, FailuresAreErrorsAndReplaceNoFile) {
    EXPECT_EQ(CompileStringResources(Path("none.txt"), Path("StringRes.src"), Path("resource.h"), &m_messages,
                                     &m_entries),
              STRRES_NO_INPUT);
    EXPECT_THAT(Errors(), ElementsAre(HasSubstr("none.txt")));
    EXPECT_FALSE(std::filesystem::exists(Path("resource.h")));

    // The old header shows whether a failure of the table touches it: it must keep its content, or
    // it would hold ids for a table that was not written.
    WriteText("resource.h", "old header");
    WriteText("StringRes.txt", "IDS_A a\n");
    m_messages.RemoveAll();
    EXPECT_EQ(CompileStringResources(Path("StringRes.txt"), Path("no/dir/StringRes.src"), Path("resource.h"),
                                     &m_messages),
              STRRES_TABLE_FAILED);
    EXPECT_EQ(ReadText("resource.h"), "old header");
    EXPECT_THAT(Errors(), ElementsAre(HasSubstr("no/dir/StringRes.src")));

    m_messages.RemoveAll();
    EXPECT_EQ(CompileStringResources(Path("StringRes.txt"), Path("StringRes.src"), Path("no/dir/resource.h"),
                                     &m_messages),
              STRRES_HEADER_FAILED);
    // The table's own folder can be written, yet no table may remain when its header fails, as the
    // two belong together through the check sum.
    EXPECT_FALSE(std::filesystem::exists(Path("StringRes.src")));
    EXPECT_THAT(Errors(), ElementsAre(HasSubstr("no/dir/resource.h")));
}

// The header fails only when it is to replace its old copy, after the table has replaced its own:
// the table must not stay replaced, whether it had an old copy or none.
TEST_F(StringResCompilerTest, AHeaderThatFailsAfterTheTableLeavesTheOldTable) {
    for (const bool hadTable : {true, false}) {
        SCOPED_TRACE(hadTable);
        // The first pass ends with the old table back in place, so it is removed for the second
        // pass to start without one.
        std::filesystem::remove(Path("StringRes.src"));
        if (hadTable)
            WriteText("StringRes.src", "old table");
        WriteText("resource.h", "old header");
        m_messages.RemoveAll();
        // The failure is set on the class and not on one file object, so it would reach later
        // files too. It is taken back right after the compilation, before the results are checked.
        CSafeFile::InjectReplaceFailureFor(Path("resource.h"));
        const int result = Compile("IDS_A a\n");
        CSafeFile::InjectReplaceFailureFor("");
        EXPECT_EQ(result, STRRES_HEADER_FAILED);
        EXPECT_THAT(Errors(), ElementsAre(HasSubstr(Path("resource.h"))));
        if (hadTable)
            EXPECT_EQ(ReadText("StringRes.src"), "old table");
        else
            EXPECT_FALSE(std::filesystem::exists(Path("StringRes.src")));
        EXPECT_EQ(ReadText("resource.h"), "old header");
    }
}

TEST_F(StringResCompilerTest, MoreThan65536EntriesFail) {
    std::string text;
    // The loop includes 65536 and so makes 65537 entries, one more than the lower 16 bits of an id
    // can number.
    for (int i = 0; i <= 65536; ++i)
        text += "S" + std::to_string(i) + " t\n";
    EXPECT_EQ(Compile(text), STRRES_TOO_MANY);
    EXPECT_FALSE(std::filesystem::exists(Path("StringRes.src")));
    EXPECT_THAT(Errors(), ElementsAre(HasSubstr("more than 65536")));
    // The last line is the one that starts with "S65536". Cutting from there leaves S0 to S65535,
    // exactly the 65536 entries that still fit.
    text.erase(text.rfind("S65536"));
    m_messages.RemoveAll();
    EXPECT_EQ(Compile(text), STRRES_OK);
    EXPECT_THAT(ReadText("resource.h"), HasSubstr("#define S65535\t"));
}

} // namespace

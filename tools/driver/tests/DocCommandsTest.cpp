// new, save and dump of machine files through the driver's frame.

#include "Command.h"
#include "Driver.h"
#include "DriverFixture.h"

#include "platform/core/File.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace driver {
namespace {

using DocCommandsTest = DriverFixture;

// Compares whole files, so a field that is lost or altered in loading shows up even if dump does
// not print it.
TEST_F(DocCommandsTest, NewMachineSavedLoadedAndSavedAgainIsTheSameFile) {
    ASSERT_EQ(Run({"new", "fsm", P("m.fsm"), "--prefix", "ABC"}), kSuccess) << m_err;
    ASSERT_EQ(Run({"save", P("m.fsm"), P("again.fsm")}), kSuccess) << m_err;
    EXPECT_EQ(ReadWholeFile(P("m.fsm")), ReadWholeFile(P("again.fsm")));
    const std::vector<std::uint8_t> bytes = ReadWholeFile(P("m.fsm"));
    // Byte 0 is the length of the format tag and is skipped. The next 11 bytes are the 8 of
    // "VFSM1.01" and the 3 of the prefix.
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 12), "VFSM1.01ABC");
}

TEST_F(DocCommandsTest, NewWithoutPrefixFailsWithTheProgramsMessage) {
    EXPECT_EQ(Run({"new", "fsm", P("m.fsm")}), kFailure);
    EXPECT_NE(m_err.find("message: No prefix accepted for file " + P("m.fsm")), std::string::npos) << m_err;
    EXPECT_FALSE(std::filesystem::exists(P("m.fsm")));
    EXPECT_EQ(Run({"new", "fsm", P("m.fsm"), "--prefix", "AB"}), kFailure);
    EXPECT_NE(m_err.find("message: Prefix must have only 3 characters"), std::string::npos) << m_err;
    // An unknown kind is a mistake in the command line, so it gives the usage status where a
    // refused prefix gives kFailure.
    EXPECT_EQ(Run({"new", "doc", P("m.doc")}), kUsage);
}

TEST_F(DocCommandsTest, DumpShowsDictionariesTablesAndDiagram) {
    ASSERT_EQ(Run({"new", "fsm", P("m.fsm"), "--prefix", "ABC"}), kSuccess) << m_err;
    ASSERT_EQ(Run({"dump", P("m.fsm")}), kSuccess) << m_err;
    // Everything looked for comes with a new machine; nothing was added to it. The two array parts
    // stop at the line break after the bracket, so no coordinates are fixed here.
    for (const char* part :
         {"\"prefix\": \"ABC\"", "\"version\": \"1.01\"", "\"name\": \"MyCmd\"", "\"name\": \"always\"",
          "\"kind\": \"always\"", "\"name\": \"Init\"", "\"initial\": true", "\"text\": \"Always\"",
          "\"centre\": [\n", "\"refPoint\": [\n", "\"printerZoom\": 3"})
        EXPECT_NE(m_out.find(part), std::string::npos) << part << "\n" << m_out;
}

TEST_F(DocCommandsTest, FilesThatDoNotOpenFail) {
    // A unit's header under a machine's extension. The \x08 is the tag's length byte; the escape
    // ends there only because U is not a hexadecimal digit.
    std::ofstream(P("bad.fsm"), std::ios::binary) << "\x08UNIT1.01ABC";
    EXPECT_EQ(Run({"dump", P("bad.fsm")}), kFailure);
    EXPECT_NE(m_err.find("message: Unexpected file format."), std::string::npos) << m_err;
    EXPECT_EQ(Run({"save", P("bad.fsm"), P("out.fsm")}), kFailure);
    // The input is opened before the output is written, so a bad input leaves no output file.
    EXPECT_FALSE(std::filesystem::exists(P("out.fsm")));
    EXPECT_EQ(Run({"dump", P("none.fsm")}), kFailure);
    EXPECT_EQ(Run({"dump", P("file.txt")}), kFailure);
}

} // namespace
} // namespace driver

// The project commands of the driver: new, add-member, remove-member, dump, save and
// build-config.

#include "Command.h"
#include "Driver.h"
#include "DriverFixture.h"

#include "platform/core/File.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace driver {
namespace {

using ProjectCommandsTest = DriverFixture;
namespace fs = std::filesystem;

// Takes one project through create, add, dump, save and remove. The steps build on the files the
// earlier ones wrote, so their order matters.
TEST_F(ProjectCommandsTest, MembersAreAddedDumpedAndRemoved) {
    ASSERT_EQ(Run({"new", "prj", P("p.prj")}), kSuccess) << m_err;
    ASSERT_EQ(Run({"new", "fsm", P("pump.fsm"), "--prefix", "PMP"}), kSuccess) << m_err;
    ASSERT_EQ(Run({"new", "unt", P("PUMP.unt"), "--prefix", "PMU"}), kSuccess) << m_err;
    ASSERT_EQ(Run({"add-member", P("p.prj"), P("pump.fsm")}), kSuccess) << m_err;
    // The unit would write the machine's files.
    EXPECT_EQ(Run({"add-member", P("p.prj"), P("PUMP.unt")}), kFailure);
    EXPECT_NE(m_err.find("message: "), std::string::npos) << m_err;
    // The same file a second time is refused too. One remove-member further down leaves an empty
    // list, which shows that the refused calls added nothing.
    EXPECT_EQ(Run({"add-member", P("p.prj"), P("pump.fsm")}), kFailure);

    ASSERT_EQ(Run({"dump", P("p.prj")}), kSuccess) << m_err;
    for (const char* part : {"\"kind\": \"prj\"", "\"version\": \"0.15\"", "\"prefix\": \"PMP\"",
                             "\"type\": \"pump\"", "\"conf\": \"Conf\"", "\"boxes\": []"})
        EXPECT_NE(m_out.find(part), std::string::npos) << part << "\n" << m_out;
    EXPECT_NE(m_out.find(P("pump.fsm")), std::string::npos);

    ASSERT_EQ(Run({"save", P("p.prj"), P("q.prj")}), kSuccess) << m_err;
    // q.prj is saved over itself once before its bytes are taken, so the comparison is between two
    // files that were both read from q.prj and written back to it.
    ASSERT_EQ(Run({"save", P("q.prj"), P("q.prj")}), kSuccess) << m_err;
    const std::vector<std::uint8_t> once = ReadWholeFile(P("q.prj"));
    ASSERT_EQ(Run({"save", P("q.prj"), P("q.prj")}), kSuccess) << m_err;
    EXPECT_EQ(ReadWholeFile(P("q.prj")), once);

    ASSERT_EQ(Run({"remove-member", P("p.prj"), P("pump.fsm")}), kSuccess) << m_err;
    // Removing a member that is gone is a failure, not a silent success.
    EXPECT_EQ(Run({"remove-member", P("p.prj"), P("pump.fsm")}), kFailure);
    ASSERT_EQ(Run({"dump", P("p.prj")}), kSuccess) << m_err;
    EXPECT_NE(m_out.find("\"members\": []"), std::string::npos) << m_out;
}

// Opening the project enters its folder; a relative second path still means the start directory.
TEST_F(ProjectCommandsTest, RelativePathsResolveAgainstTheStartDirectory) {
    fs::create_directory(P("p"));
    // An earlier open may have left the current directory in a folder that is gone.
    std::error_code ec;
    fs::path previous = fs::current_path(ec);
    if (ec)
        previous = fs::temp_directory_path();
    // The relative paths in the runs below are meant from this folder.
    fs::current_path(m_dir);
    ASSERT_EQ(Run({"new", "prj", "p/plant.prj"}), kSuccess) << m_err;
    ASSERT_EQ(Run({"new", "fsm", "other.fsm", "--prefix", "OTH"}), kSuccess) << m_err;
    // The three outcomes are kept in variables and checked after the previous directory is back.
    const int saved = Run({"save", "p/plant.prj", "copy.prj"});
    // The save has entered the project's folder; without going back, "p/plant.prj" would be looked
    // for below p.
    fs::current_path(m_dir);
    const int added = Run({"add-member", "p/plant.prj", "other.fsm"});
    fs::current_path(m_dir);
    const int dumped = Run({"dump", "p/plant.prj"});
    fs::current_path(previous);

    EXPECT_EQ(saved, kSuccess) << m_err;
    EXPECT_TRUE(fs::exists(P("copy.prj")));
    EXPECT_FALSE(fs::exists(P("p/copy.prj")));
    EXPECT_EQ(added, kSuccess) << m_err;
    EXPECT_EQ(dumped, kSuccess) << m_err;
    EXPECT_NE(m_out.find(P("other.fsm")), std::string::npos) << m_out;
    // Had the second path been taken from the project's folder, the member would show up as
    // p/other.fsm.
    EXPECT_EQ(m_out.find(P("p/other.fsm")), std::string::npos) << m_out;
}

TEST_F(ProjectCommandsTest, BuildConfigPrintsTheMessagesAndExitsWithTheOutcome) {
    // A copy, because the build writes beside the project and the test deletes files from it.
    fs::copy(fs::path(PENDRAL_SOURCE_DIR) / "data/example", P("plant"), fs::copy_options::recursive);
    ASSERT_EQ(Run({"build-config", P("plant/plant.prj")}), kSuccess) << m_out << m_err;
    // The whole output is compared, so a build that succeeds prints this line and no further
    // message.
    EXPECT_EQ(m_out, "Configuration: " + P("plant/Conf/plant.krd") + "\n");
    EXPECT_TRUE(fs::exists(P("plant/Xml/plant.prj.xml")));
    EXPECT_TRUE(fs::exists(P("plant/Xml/vfsmml.dtd")));

    // Without its string resources the build says so and fails.
    fs::remove(P("plant/StringRes.txt"));
    EXPECT_EQ(Run({"build-config", P("plant/plant.prj")}), kFailure);
    EXPECT_NE(m_out.find("Warning: Resource string file not found!\n"), std::string::npos) << m_out;

    // A missing member ends the open unless the answers say otherwise.
    fs::remove(P("plant/valve.fsm"));
    EXPECT_EQ(Run({"build-config", P("plant/plant.prj")}), kFailure);
    // The failed open reports to m_err, while the string resource warning above came from the
    // build itself and is in m_out.
    EXPECT_NE(m_err.find("does not exist."), std::string::npos) << m_err;
}

} // namespace
} // namespace driver

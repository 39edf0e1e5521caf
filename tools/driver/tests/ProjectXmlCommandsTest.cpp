// build-all, and export-xml and import-xml of a project, as the driver runs them.

#include "DriverFixture.h"

#include "platform/core/File.h"

#include <cstdint>
#include <fstream>

namespace driver {
namespace {

// Makes a small project with driver commands, builds it, takes it to XML and back, and then
// imports XML whose names point outside the target folder. MakeProject comes first in the round
// trip, since the later commands read the files it leaves in the test folder. The outcome is read
// from the exit status (0 for success, 1 for failure), from m_out and m_err, and from the files on
// disk.
class ProjectXmlCommandsTest : public DriverFixture {
protected:
    // A project of one machine and one unit, made with the driver's own commands.
    void MakeProject() {
        ASSERT_EQ(Run({"new", "--prefix", "LMP", "fsm", P("lamp.fsm")}), 0) << m_err;
        ASSERT_EQ(Run({"new", "--prefix", "PMP", "unt", P("pump.unt")}), 0) << m_err;
        ASSERT_EQ(Run({"new", "prj", P("plant.prj")}), 0) << m_err;
        ASSERT_EQ(Run({"add-member", P("plant.prj"), P("lamp.fsm")}), 0) << m_err;
        ASSERT_EQ(Run({"add-member", P("plant.prj"), P("pump.unt")}), 0) << m_err;
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the next command runs. Binary mode keeps the line end as written.
        std::ofstream(P("StringRes.txt"), std::ios::binary) << "IDS_HELLO\t\tHello\r\n";
    }
};

TEST_F(ProjectXmlCommandsTest, BuildAllThenExportImportAndExportAgain) {
    MakeProject();
    EXPECT_EQ(Run({"build-all", P("plant.prj")}), 0) << m_out << m_err;
    EXPECT_NE(m_out.find("File(s) built succesfully !"), std::string::npos) << m_out;
    for (const char* file :
         {"Conf/plant.krd", "Conf/lamp.str", "Conf/pump.iod", "Conf/spec.cpp", "Xml/plant.prj.xml"})
        EXPECT_TRUE(std::filesystem::exists(P(file))) << file;

    ASSERT_EQ(Run({"export-xml", P("plant.prj")}), 0) << m_err;
    EXPECT_EQ(m_out, P("Xml/plant.prj.xml") + "\n");
    ASSERT_EQ(Run({"import-xml", P("Xml/plant.prj.xml"), P("copy")}), 0) << m_err;
    EXPECT_EQ(m_out, P("copy/plant.prj") + "\n");
    ASSERT_EQ(Run({"export-xml", P("copy/plant.prj")}), 0) << m_err;
    // Equal bytes after export, import and a second export mean that the import lost nothing the
    // export writes.
    EXPECT_EQ(ReadWholeFile(P("copy/Xml/plant.prj.xml")), ReadWholeFile(P("Xml/plant.prj.xml")));

    // Into the same folder again: without a yes to each overwrite question nothing changes.
    const std::vector<std::uint8_t> before = ReadWholeFile(P("copy/plant.prj"));
    std::ofstream(P("yes.txt")) << "yes\n";
    // The first round gives no answers, the second a single yes, which is still too few.
    for (const std::vector<std::string>& answers :
         {std::vector<std::string>{}, std::vector<std::string>{"--answers", P("yes.txt")}}) {
        std::vector<std::string> args{"import-xml"};
        args.insert(args.end(), answers.begin(), answers.end());
        args.insert(args.end(), {P("Xml/plant.prj.xml"), P("copy")});
        EXPECT_EQ(Run(args), 1);
        EXPECT_NE(m_err.find("already exists. Overwrite ?"), std::string::npos) << m_err;
        EXPECT_EQ(ReadWholeFile(P("copy/plant.prj")), before);
    }
}

// A bad project name fails the import, while a bad machine type does not: the project is written
// without that machine's file.
TEST_F(ProjectXmlCommandsTest, CraftedNamesAreRefused) {
    const struct {
        const char* xml;
        int status;
    } cases[] = {
        {"<vfsmml project=\"true\"><Name>../evil</Name></vfsmml>", 1},
        {"<vfsmml project=\"true\"><Name>/tmp/evil</Name></vfsmml>", 1},
        {"<vfsmml project=\"true\"><Name>plant</Name><VFSM type=\"vfsm\"><Type>../m</Type>"
         "<State id=\"1\"><Name>Init</Name></State></VFSM></vfsmml>",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        // Starting without the folder makes the listing below show what this case wrote.
        std::filesystem::remove_all(P("out"));
        std::ofstream(P("crafted.xml")) << c.xml;
        EXPECT_EQ(Run({"import-xml", P("crafted.xml"), P("out")}), c.status) << m_err;
        // The whole test folder is listed, not just out, because "../evil" would land beside out.
        // Sorting is needed as directory iteration has no fixed order.
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir))
            if (entry.is_regular_file())
                files.push_back(std::filesystem::relative(entry.path(), m_dir).generic_string());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, c.status == 0 ? (std::vector<std::string>{"crafted.xml", "out/plant.prj"})
                                       : std::vector<std::string>{"crafted.xml"});
        // This path lies outside the listed folder and needs its own check.
        EXPECT_FALSE(std::filesystem::exists("/tmp/evil.prj"));
    }
}

} // namespace
} // namespace driver

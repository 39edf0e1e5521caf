/*
 * Runs CFsmBuild::WriteFiles on a small example machine and checks which files appear, what is in
 * them and what is left after a failure. The files are written in a fixed order, .str, .iod,
 * _out.h and .h, and the first failure ends the chain, so earlier files are new and later ones
 * untouched. Command object names are checked before the first file is opened. A failure returns 1
 * and is shown in the scripted user interface, while the state checks go to the machine's own
 * message list.
 */
#include "ExampleMachine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> FilesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no defined order, so the names are sorted to be comparable with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

void WriteOld(const std::string& path) {
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // build starts.
    std::ofstream(path) << "old";
}

TEST(WriteFiles, OwnCommandObjectOnlyWritesFourFiles) {
    CTempDir dir;
    CExampleMachine m;
    EXPECT_EQ(CFsmBuild(m.Data()).WriteFiles(dir.Path("motor")), 0);
    EXPECT_EQ(FilesIn(dir.Dir()),
              (std::vector<std::string>{"motor.h", "motor.iod", "motor.str", "motor_out.h"}));
    EXPECT_EQ(ReadText(dir.Path("motor.str")), Crlf("S1E2v5A3v4A1N2V4\nS2X1v5A3N1V5\nS\n"));
    // The first line is "H ", the path and a line end, which makes four characters more than the
    // path.
    EXPECT_EQ(ReadText(dir.Path("motor.iod")).substr(0, dir.Path("motor.iod").size() + 4),
              "H " + dir.Path("motor.iod") + "\r\n");
}

TEST(WriteFiles, FurtherCommandObjectsGetAListAndAHeader) {
    CTempDir dir;
    CExampleMachine m;
    // The returned id ties the inputs below to this object.
    const WORD keys = m.Object("Keys", TYPE_CMD_IN);
    m.Object("Quiet", TYPE_CMD_IN); // no input names: empty enumeration
    m.Input("Up", keys, 3);
    m.Input("Down", keys, 4);
    ASSERT_EQ(CFsmBuild(m.Data()).WriteFiles(dir.Path("motor")), 0);
    // Each further object adds two files, named by the machine name followed directly by the
    // object's name.
    EXPECT_EQ(FilesIn(dir.Dir()),
              (std::vector<std::string>{"motor.h", "motor.iod", "motor.str", "motorKeys.h", "motorKeys.iod",
                                        "motorQuiet.h", "motorQuiet.iod", "motor_out.h"}));
    // Names are listed in alphabetical order and not as they were added, so Down with value 4
    // comes before Up with 3. The list puts a prefix before the names; the header has them bare.
    EXPECT_EQ(ReadText(dir.Path("motorKeys.iod")),
              Crlf("H " + dir.Path("motorKeys.iod") + "\n\nC  #\tName    - Cmd List -      \t  Value\n" +
                   "   1\tABCC_Down                     \t    4\n"
                   "   2\tABCC_Up                       \t    3\n"));
    EXPECT_EQ(ReadText(dir.Path("motorKeys.h")),
              Crlf("/*  " + dir.Path("motorKeys.h") +
                   "  */\n\ntypedef enum\n{\n  Down = 4,\n  Up = 3\n} CMD_NAMES_ABC_Keys;\n"));
    // Unlike a template without states, an object without names still gets its header, with an
    // empty line between the braces.
    EXPECT_EQ(
        ReadText(dir.Path("motorQuiet.h")),
        Crlf("/*  " + dir.Path("motorQuiet.h") + "  */\n\ntypedef enum\n{\n\n} CMD_NAMES_ABC_Quiet;\n"));
}

// An object's name becomes part of a file name. "_out" would give motor_out.h, which is the
// machine's own output header, and a slash or backslash would lead to another folder.
TEST(WriteFiles, CommandObjectNamesThatCannotNameAFileFailBeforeWriting) {
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"_out", "would replace"},
        {"../x", "cannot be part of a file name"},
        {"a/b", "cannot be part of a file name"},
        {"a\\b", "cannot be part of a file name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTempDir dir;
        CExampleMachine m;
        m.Object(c.name, TYPE_CMD_IN);
        EXPECT_EQ(CFsmBuild(m.Data()).WriteFiles(dir.Path("motor")), 1);
        // An empty folder shows that the name was refused before even the .str file was begun.
        EXPECT_TRUE(FilesIn(dir.Dir()).empty());
        ASSERT_EQ(m.ui->Messages().size(), 1u);
        EXPECT_NE(m.ui->Messages()[0].find(c.expected), std::string::npos) << m.ui->Messages()[0];
        EXPECT_NE(m.ui->Messages()[0].find(c.name), std::string::npos);
    }
}

TEST(WriteFiles, AFileThatCannotBeOpenedEndsTheChain) {
    CTempDir dir;
    CExampleMachine m;
    fs::create_directory(dir.Path("motor.iod")); // a directory where the file should go
    EXPECT_EQ(CFsmBuild(m.Data()).WriteFiles(dir.Path("motor")), 1);
    // The .str file comes before the .iod in the chain and is there; the two headers come after it
    // and are not begun.
    EXPECT_TRUE(fs::is_regular_file(dir.Path("motor.str")));
    EXPECT_FALSE(fs::exists(dir.Path("motor_out.h")));
    EXPECT_FALSE(fs::exists(dir.Path("motor.h")));
    ASSERT_EQ(m.ui->Messages().size(), 1u);
    EXPECT_NE(m.ui->Messages()[0].find("motor.iod"), std::string::npos) << m.ui->Messages()[0];
    // The state checks of the coded table stay in the list.
    EXPECT_EQ(m.Messages().front(), "FSM motor");
}

TEST(WriteFiles, AFailingWriterLeavesItsOldFileAndTheEarlierOnesAreNew) {
    CTempDir dir;
    CExampleMachine m;
    // With this output the coded table can still be written, but the writer of the .iod fails.
    m.Output("Bad", m.Object("ToTank", TYPE_CMD_OUT, "TANK"), 1);
    for (const char* f : {"motor.str", "motor.iod", "motor_out.h", "motor.h"})
        WriteOld(dir.Path(f));
    EXPECT_EQ(CFsmBuild(m.Data()).WriteFiles(dir.Path("motor")), 1);
    EXPECT_EQ(ReadText(dir.Path("motor.str")).substr(0, 3), "S1E");
    // A writer that fails part way does not replace the old file, so its content survives whole.
    EXPECT_EQ(ReadText(dir.Path("motor.iod")), "old");
    EXPECT_EQ(ReadText(dir.Path("motor_out.h")), "old");
    EXPECT_EQ(ReadText(dir.Path("motor.h")), "old");
    // No temporary file is left behind.
    EXPECT_EQ(FilesIn(dir.Dir()).size(), 4u);
}

TEST(WriteFiles, AWriteErrorFailsTheBuildWithTheFileMessage) {
    CTempDir dir;
    CExampleMachine m;
    WriteOld(dir.Path("motor.str"));
    // The failure is set for the whole class, so it is ended before the results are checked and
    // cannot reach the files of a later test.
    CSafeFile::InjectWriteFailureAfter(5);
    const int result = CFsmBuild(m.Data()).WriteFiles(dir.Path("motor"));
    CSafeFile::InjectWriteFailureAfter(-1);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(ReadText(dir.Path("motor.str")), "old");
    // Neither a half-written file nor one from later in the chain may be here.
    EXPECT_EQ(FilesIn(dir.Dir()), std::vector<std::string>{"motor.str"});
    ASSERT_EQ(m.ui->Messages().size(), 1u);
    EXPECT_NE(m.ui->Messages()[0].find("Build failed: "), std::string::npos);
    EXPECT_NE(m.ui->Messages()[0].find("motor.str"), std::string::npos) << m.ui->Messages()[0];
}

TEST(WriteFiles, TheOutputDirectoryIsMade) {
    CTempDir dir;
    CExampleMachine m;
    EXPECT_EQ(CFsmBuild(m.Data()).WriteFiles(dir.Path("conf/deep/motor")), 0);
    EXPECT_TRUE(fs::is_regular_file(dir.Path("conf/deep/motor.h")));

    WriteOld(dir.Path("file"));
    // "file" is a regular file, so no folder of that name can be made for the output. An empty
    // base path fails as well.
    EXPECT_EQ(CFsmBuild(m.Data()).WriteFiles(dir.Path("file/motor")), 1);
    EXPECT_EQ(CFsmBuild(m.Data()).WriteFiles(""), 1);
}

TEST(WriteFiles, MachineNameIsTheLastPathElement) {
    EXPECT_EQ(CFsmBuild::GetMachineName("/a/b/motor"), "motor");
    EXPECT_EQ(CFsmBuild::GetMachineName("motor"), "motor");
    // A path that ends in a slash has no last element, which gives an empty name and not the
    // folder's.
    EXPECT_EQ(CFsmBuild::GetMachineName("/a/conf/"), "");
}

} // namespace

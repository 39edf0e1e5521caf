/*
 * Checks the path helpers, first on plain text and then on a real directory. The text tests run
 * tables of paths through the functions and expect forward slashes in the results, with a Windows
 * drive path turned into an absolute one such as /C:/old. The disk tests share the fixture
 * PathOpsDiskTest and check that missing directories are created and that a blocked or locked
 * place is reported as a failure.
 */
#include "model/support/PathOps.h"
#include "TestDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct PlaceCase {
    const char* path;
    const char* setting;
    const char* expected;
};

// PlaceFileInDir changes its argument in place, so each case works on a copy and the table text
// stays available for the message.
void ExpectPlaced(std::initializer_list<PlaceCase> cases) {
    for (const PlaceCase& c : cases) {
        std::string path = c.path;
        PlaceFileInDir(path, c.setting);
        EXPECT_EQ(path, c.expected) << c.path << " with " << c.setting;
    }
}

TEST(PathOpsTest, PlaceFileInDir) {
    // An empty setting keeps the file where it is, a relative one goes below the file's own
    // directory, and an absolute one replaces that directory. The result is not simplified: ../c
    // stays in the path as written.
    ExpectPlaced({
        {"/prj/plant.prj", "Conf", "/prj/Conf/plant.prj"},
        {"/prj/plant.prj", "Conf/", "/prj/Conf/plant.prj"},
        {"/prj/plant.prj", "/out", "/out/plant.prj"},
        {"/prj/plant.prj", "\\out\\xml", "/out/xml/plant.prj"}, // a setting stored on Windows
        {"/prj/plant.prj", "", "/prj/plant.prj"},
        {"\\prj\\plant.prj", "", "/prj/plant.prj"},
        {"plant.prj", "Conf", "Conf/plant.prj"},
        {"plant.prj", "/out", "/out/plant.prj"},
        {"a/b/plant.prj", "../c", "a/b/../c/plant.prj"},
    });
}

// A drive prefix read from a file must not turn into a relative directory named "C:".
TEST(PathOpsTest, DrivePathsAreNeverJoinedAsRelative) {
    // The slash put before the drive letter makes the path absolute. A path that already has it is
    // unchanged, so converting twice does no harm.
    const std::pair<const char*, const char*> native[] = {
        {"C:\\old\\units\\", "/C:/old/units/"},
        {"d:/out", "/d:/out"},
        {"C:", "/C:"},
        {"/C:/old", "/C:/old"}, // already native
        {"units\\a.unt", "units/a.unt"},
        {"1:\\x", "1:/x"}, // no drive letter
    };
    for (const auto& [path, expected] : native)
        EXPECT_EQ(ToNativePath(path), expected) << path;

    ExpectPlaced({
        {"/prj/plant.prj", "D:\\out", "/D:/out/plant.prj"},
        {"C:\\prj\\plant.prj", "Conf", "/C:/prj/Conf/plant.prj"},
    });

    // A member that lay beside the project on Windows is looked for beside the project here.
    std::string dir = ToNativePath("C:\\old\\units\\");
    // Only the last element of the old directory is kept and set beside the last element of the
    // base: units next to /new/proj/ gives /new/units/.
    RelocateDirectory("/new/proj/", dir);
    EXPECT_EQ(dir, "/new/units/");
}

// A root or a bare drive has no last element to carry over, so the parent of the base is the whole
// result, and a plain join would end in two slashes. A base of / has no parent and stands for
// itself, while proj/ gives ./ because its parent is the working directory.
TEST(PathOpsTest, RelocatedRootGivesNoDoubleSlash) {
    const struct {
        const char* base;
        const char* directory;
        const char* expected;
    } cases[] = {
        {"/new/proj/", "/", "/new/"}, {"/new/proj/", "/C:/", "/new/"}, {"/new/proj/", "C:/", "/new/"},
        {"/proj/", "/", "/"},         {"/", "/old/units/", "/units/"}, {"/", "/", "/"},
        {"proj/", "/", "./"},
    };
    for (const auto& c : cases) {
        std::string dir = c.directory;
        RelocateDirectory(c.base, dir);
        EXPECT_EQ(dir, c.expected) << c.base << " " << c.directory;
    }
}

TEST(PathOpsTest, SplitNameAndDirectory) {
    std::string dir, file, base;
    // The directory keeps its final slash, so joining both parts gives the path again.
    SplitPath("/work/motor.fsm", dir, file);
    EXPECT_EQ(dir, "/work/");
    EXPECT_EQ(file, "motor.fsm");
    SplitPath("motor.fsm", dir, file);
    // The string still held /work/ from the call before, so it has to be cleared and not just left
    // alone.
    EXPECT_EQ(dir, "");
    EXPECT_EQ(file, "motor.fsm");

    // Only the last dot of the last path element starts the extension: a.b.fsm gives a.b, and the
    // dot in /my.dir/ is ignored.
    const std::pair<const char*, const char*> bases[] = {
        {"/work/motor.fsm", "motor"}, {"/my.dir/motor", "motor"},
        {"/w/a.b.fsm", "a.b"},        {"/w/.fsm", ""},
        {"motor", "motor"},           {"/w/", ""},
    };
    for (const auto& [path, expected] : bases) {
        GetFileBaseName(path, base);
        EXPECT_EQ(base, expected) << path;
    }

    // Here the final slash is dropped, unlike in SplitPath, except for the root, which would
    // otherwise become empty.
    EXPECT_EQ(GetDirectoryOf("/dir/file.str"), "/dir");
    EXPECT_EQ(GetDirectoryOf("/file.str"), "/");
    EXPECT_EQ(GetDirectoryOf("file.str"), "");
    EXPECT_EQ(GetDirectoryOf("a/b/"), "a/b");
}

TEST(PathOpsTest, RelocateDirectory) {
    std::string dir = "/old/units/";
    EXPECT_TRUE(RelocateDirectory("/new/proj/", dir));
    EXPECT_EQ(dir, "/new/units/");
    dir = "/old/units/";
    RelocateDirectory("/proj/", dir);
    EXPECT_EQ(dir, "/units/");
    dir = "units/";
    RelocateDirectory("proj/", dir);
    EXPECT_EQ(dir, "units/");
}

// Each test gets a new fixture and with it its own CTestDir. m_root must stay below m_temp, as
// members are initialized in the order of their declaration and m_root reads m_temp.
class PathOpsDiskTest : public ::testing::Test {
protected:
    std::string P(const std::string& rest) const { return m_temp.Path(rest); }
    CTestDir m_temp{"pathops"};
    const fs::path m_root = m_temp.Dir();
};

TEST_F(PathOpsDiskTest, EnsureFileDirectoryCreatesEveryMissingParent) {
    EXPECT_TRUE(EnsureFileDirectory(P("a/b/c/file.str")));
    EXPECT_TRUE(fs::is_directory(P("a/b/c")));
    EXPECT_FALSE(fs::exists(P("a/b/c/file.str")));
    // Already there, a file in the root, and a bare file name need nothing.
    EXPECT_TRUE(EnsureFileDirectory(P("a/b/c/other.str")));
    // The root already exists and a bare name has no directory part, so nothing is created and no
    // write permission is needed.
    EXPECT_TRUE(EnsureFileDirectory("/file.str"));
    EXPECT_TRUE(EnsureFileDirectory("file.str"));
}

TEST_F(PathOpsDiskTest, CreateDirectoryPath) {
    // Double and final slashes are accepted and add no empty element.
    EXPECT_TRUE(CreateDirectoryPath(P("x//y/z/")));
    EXPECT_TRUE(fs::is_directory(P("x/y/z")));
    EXPECT_TRUE(CreateDirectoryPath(P("x/y")));
}

TEST_F(PathOpsDiskTest, AFileInTheWayIsAFailure) {
    // A plain file stands where a directory is needed, once as the direct parent and then further
    // up the path.
    std::ofstream(P("blocker")) << "x";
    EXPECT_FALSE(EnsureFileDirectory(P("blocker/out.h")));
    EXPECT_FALSE(EnsureFileDirectory(P("blocker/deeper/out.h")));
    EXPECT_FALSE(CreateDirectoryPath(P("blocker/deeper")));
}

TEST_F(PathOpsDiskTest, AnUnwritableParentIsAFailure) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes everywhere";
    fs::create_directories(P("locked"));
    fs::permissions(P("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(EnsureFileDirectory(P("locked/sub/out.h")));
    // Lifts the restriction again, so that it does not outlast the test.
    fs::permissions(P("locked"), fs::perms::owner_all);
}

} // namespace

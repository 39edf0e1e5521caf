// Model paths (windows-1250) against the file system's UTF-8 names.

#include "platform/core/File.h"
#include "platform/core/FileSystem.h"
#include "tests/TestDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

namespace fs = std::filesystem;

// "Čerpadla ž" and "čerpadlo ž.fsm" in both forms.
const std::string kFolder1250 = "\xC8" "erpadla \x9E";
const std::string kFolderUtf8 = "\xC4\x8C" "erpadla \xC5\xBE";
const std::string kFile1250 = "\xE8" "erpadlo \x9E.fsm";
const std::string kFileUtf8 = "\xC4\x8D" "erpadlo \xC5\xBE.fsm";

std::set<std::string> NamesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir))
        names.insert(fs::relative(entry.path(), dir).string());
    return names;
}

TEST(FileSystemTest, ThePairConverts) {
    EXPECT_EQ(SystemPath("/tmp/" + kFolder1250), "/tmp/" + kFolderUtf8);
    EXPECT_EQ(ModelPath("/tmp/" + kFolderUtf8), "/tmp/" + kFolder1250);
    EXPECT_EQ(SystemPath("/plain/a b.fsm"), "/plain/a b.fsm");
    bool lost = false;
    EXPECT_EQ(ModelPath("\xD0\x96.fsm", &lost), "?.fsm");
    EXPECT_TRUE(lost);
    EXPECT_TRUE(IsValidUtf8(kFolderUtf8));
    EXPECT_FALSE(IsValidUtf8(kFolder1250));
    EXPECT_FALSE(IsValidUtf8("\xC4"));       // cut short
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF")); // an overlong form
}

// Every call of the file layer on a model path reaches the UTF-8 name and makes no second file
// under the raw windows-1250 bytes.
TEST(FileSystemTest, EveryCallUsesTheSystemName) {
    CTestDir temp("filesystem");
    const std::string root = temp.Dir().string() + "/";
    const std::string folder = root + kFolder1250;
    const std::string file = folder + "/" + kFile1250;
    ASSERT_EQ(MakeDirectory(folder), 0);
    EXPECT_EQ(MakeDirectory(folder), 0);
    EXPECT_TRUE(IsDirectoryPath(folder));

    WriteWholeFile(file, "abc", 3);
    EXPECT_EQ(ReadWholeFile(file), (std::vector<std::uint8_t>{'a', 'b', 'c'}));
    EXPECT_EQ(ReadWholeFile(SystemPath(file), PathForm::System).size(), 3u);
    EXPECT_TRUE(PathExists(file));
    EXPECT_TRUE(IsRegularFilePath(file));
    EXPECT_TRUE(IsWritablePath(file));
    std::uintmax_t size = 0;
    EXPECT_TRUE(GetFileSize(file, size));
    EXPECT_EQ(size, 3u);
    std::time_t written = 0;
    EXPECT_TRUE(GetFileWriteTime(file, written));
    {
        CFilesAside aside;
        aside.Keep(file);
        WriteWholeFile(file, "x", 1);
        aside.Restore();
    }
    EXPECT_EQ(ReadWholeFile(file).size(), 3u);
    {
        CTextOutput out(file + ".txt");
        out << "line\n";
        out.Close();
    }

    // A relative path is taken against the current directory, itself read as model text.
    const fs::path previous = fs::current_path();
    ASSERT_TRUE(SetCurrentDirectoryPath(folder));
    EXPECT_EQ(GetCurrentDirectoryPath(), FullPath(folder));
    EXPECT_EQ(FullPath(kFile1250), FullPath(file));
    CDiskFile relative(kFile1250);
    EXPECT_EQ(relative.GetFilePath(), FullPath(file));
    fs::current_path(previous);

    EXPECT_TRUE(RemoveFilePath(file + ".txt"));
    EXPECT_EQ(NamesIn(temp.Dir()), (std::set<std::string>{kFolderUtf8, kFolderUtf8 + "/" + kFileUtf8}));
}

// A path that an earlier build stored in UTF-8 is read as such when only that name exists.
TEST(FileSystemTest, StoredUtf8PathsAreFound) {
    CTestDir temp("stored");
    const std::string root = temp.Dir().string() + "/";
    fs::create_directory(root + kFolderUtf8);
    WriteWholeFile(root + kFolder1250 + "/" + kFile1250, "", 0);
    WriteWholeFile(root + kFolder1250 + "/b.fsm", "", 0);
    fs::create_directory(root + "\xE8"); // "č" in windows-1250: also the start of a UTF-8 character
    struct Case {
        std::string stored;
        std::string read;
    } cases[] = {
        // only the UTF-8 name exists: its windows-1250 form
        {root + kFolderUtf8 + "/" + kFileUtf8, root + kFolder1250 + "/" + kFile1250},
        {root + kFolderUtf8 + "/b.fsm", root + kFolder1250 + "/b.fsm"},
        // the windows-1250 reading exists, or neither does, or the text is no UTF-8: as it stands
        {root + kFolder1250 + "/" + kFile1250, root + kFolder1250 + "/" + kFile1250},
        {root + kFolderUtf8 + "/none.fsm", root + kFolderUtf8 + "/none.fsm"},
        {root + "\xE8", root + "\xE8"},
        // UTF-8 of a character that windows-1250 lacks
        {root + "\xD0\x96", root + "\xD0\x96"},
        {"", ""},
    };
    fs::create_directory(root + "\xD0\x96");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(ResolveStoredPath(c.stored), c.read);
    }
}

} // namespace

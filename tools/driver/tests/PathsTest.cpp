// A plant in a folder whose name holds Czech letters, through the driver: the names on disk are the
// file system's UTF-8, the texts inside windows-1250.

#include "Command.h"
#include "Driver.h"
#include "DriverFixture.h"

#include "platform/core/File.h"
#include "platform/core/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace driver {
namespace {

namespace fs = std::filesystem;
using PathsTest = DriverFixture;

// "Čerpadla ž" and "čerpadlo ž" as the terminal spells them, and the type in windows-1250.
const std::string kFolder = "\xC4\x8C" "erpadla \xC5\xBE";
const std::string kMachine = "\xC4\x8D" "erpadlo \xC5\xBE";
const std::string kType1250 = "\xE8" "erpadlo \x9E";

std::string Text(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadWholeFile(path, PathForm::System);
    return std::string(bytes.begin(), bytes.end());
}

// Every path stored in the project that begins with the root, rewritten in UTF-8, as earlier
// builds stored them.
void StoreAsUtf8(const std::string& prj, const std::string& root) {
    std::string bytes = Text(prj);
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i + 1 + root.size() <= bytes.size() && bytes.compare(i + 1, root.size(), root) == 0) {
            const std::size_t length = static_cast<unsigned char>(bytes[i]);
            const std::string utf8 = SystemPath(bytes.substr(i + 1, length));
            ASSERT_LT(utf8.size(), 255u);
            out += static_cast<char>(utf8.size());
            out += utf8;
            i += length;
            continue;
        }
        out += bytes[i];
    }
    ASSERT_NE(out, bytes);
    WriteWholeFile(ModelPath(prj), out.data(), out.size());
}

TEST_F(PathsTest, APlantInAFolderWithCzechLetters) {
    const std::string folder = P(kFolder);
    const std::string machine = folder + "/" + kMachine + ".fsm";
    const std::string project = folder + "/plant.prj";
    fs::create_directory(folder);
    fs::copy_file(fs::path(PENDRAL_SOURCE_DIR) / "data/example/StringRes.txt", folder + "/StringRes.txt");
    ASSERT_EQ(Run({"new", "fsm", machine, "--prefix", "CRP"}), kSuccess) << m_err;
    ASSERT_EQ(Run({"build", machine}), kSuccess) << m_err;
    EXPECT_EQ(m_out.substr(0, 4 + kMachine.size() + 1), "FSM " + kMachine + "\n");
    ASSERT_EQ(Run({"new", "prj", project}), kSuccess) << m_err;
    ASSERT_EQ(Run({"add-member", project, machine}), kSuccess) << m_err;
    ASSERT_EQ(Run({"build-config", project}), kSuccess) << m_out << m_err;
    EXPECT_TRUE(fs::is_directory(folder + "/Conf"));
    EXPECT_TRUE(fs::is_directory(folder + "/Xml"));
    EXPECT_TRUE(fs::exists(folder + "/Xml/plant.prj.xml"));
    EXPECT_TRUE(fs::exists(folder + "/" + kMachine + ".str"));

    // The dump keeps its form: the model's bytes.
    ASSERT_EQ(Run({"dump", project}), kSuccess) << m_err;
    EXPECT_NE(m_out.find("\\u00e8erpadlo \\u009e.fsm"), std::string::npos) << m_out;

    // The machine's XML names its type in the code page it declares.
    const std::string xml = Text(folder + "/" + kMachine + ".xml");
    EXPECT_NE(xml.find("encoding=\"windows-1250\""), std::string::npos);
    EXPECT_NE(xml.find("<Type>" + kType1250 + "</Type>"), std::string::npos) << xml.substr(0, 400);

    // Every name below the folder is the file system's UTF-8: no file beside it under the raw bytes.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_dir)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(IsValidUtf8(name)) << name;
        EXPECT_EQ(name.find("\xE8"), std::string::npos) << name;
    }
    for (const char* built : {".fsm", ".str", ".iod", ".h", "_out.h", ".xml"})
        EXPECT_TRUE(fs::is_regular_file(folder + "/" + kMachine + built)) << built;
}

// A project that an earlier build saved with UTF-8 paths keeps its members; the next save writes
// windows-1250.
TEST_F(PathsTest, AProjectWithUtf8MemberPathsOpensWithItsMembers) {
    const std::string folder = P(kFolder);
    const std::string machine = folder + "/" + kMachine + ".fsm";
    const std::string project = folder + "/plant.prj";
    fs::create_directory(folder);
    ASSERT_EQ(Run({"new", "fsm", machine, "--prefix", "CRP"}), kSuccess) << m_err;
    ASSERT_EQ(Run({"new", "prj", project}), kSuccess) << m_err;
    ASSERT_EQ(Run({"add-member", project, machine}), kSuccess) << m_err;
    const std::string model = Text(project);
    EXPECT_NE(model.find(kType1250 + ".fsm"), std::string::npos);
    StoreAsUtf8(project, m_dir.string());
    EXPECT_EQ(Text(project).find(kType1250 + ".fsm"), std::string::npos);

    ASSERT_EQ(Run({"dump", project}), kSuccess) << m_err;
    EXPECT_EQ(m_err.find("does not exist"), std::string::npos) << m_err;
    EXPECT_NE(m_out.find("\\u00e8erpadlo \\u009e.fsm"), std::string::npos) << m_out;
    ASSERT_EQ(Run({"save", project, project}), kSuccess) << m_err;
    EXPECT_NE(Text(project).find(ModelPath(machine)), std::string::npos);
}

// A relative path is refused when the current directory holds what windows-1250 cannot.
TEST_F(PathsTest, ARelativePathBelowACyrillicFolderIsRefused) {
    const std::string folder = P("\xD0\xA8");
    fs::create_directory(folder);
    std::error_code ec;
    fs::path previous = fs::current_path(ec);
    if (ec)
        previous = fs::temp_directory_path();
    fs::current_path(folder);
    const int status = Run({"new", "fsm", "m.fsm", "--prefix", "MMM"});
    fs::current_path(previous);
    EXPECT_EQ(status, kFailure);
    EXPECT_NE(m_err.find("message: \"" + folder.substr(0, folder.size() - 2) + "<U+0428>/"), std::string::npos)
        << m_err;
    EXPECT_NE(m_err.find("\" cannot be used"), std::string::npos)
        << m_err;
    EXPECT_FALSE(fs::exists(folder + "/m.fsm"));
}

} // namespace
} // namespace driver

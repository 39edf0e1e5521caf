// "Build configuration" of a project: where its files go, the configuration file's frame, the
// string resources, the messages, and what an untitled project asks first.

#include "documents/PrjFixture.h"

#include "model/messages/PrjMessage.h"
#include "model/support/PathOps.h"

#include <gmock/gmock.h>

#include <filesystem>

using namespace prjtest;
using ::testing::HasSubstr;

namespace {

// Goes through the raw bytes, so line ends arrive as stored and the tests can compare CR LF
// exactly.
std::string ReadText(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

void WriteText(const std::string& path, const std::string& text) {
    WriteBytes(path, {text.begin(), text.end()});
}

class PrjConfigTest : public PrjTest {
protected:
    void SetUp() override {
        // The project starts untitled. Tests that need a directory for the output call SavePlant
        // first; the others use this state to check the file dialog.
        m_doc = MakeProject();
        ASSERT_TRUE(m_doc->OnNewDocument());
    }
    // The project saved as plant.prj in the test's directory.
    std::string SavePlant() {
        const std::string path = Path("plant.prj");
        EXPECT_TRUE(m_doc->OnSaveDocument(path));
        // Saving writes the file, and this call gives the document its path, from which the build
        // takes the output directories and the base name "plant".
        m_doc->SetPathName(path, FALSE);
        return path;
    }
    std::vector<std::string> MessageTexts() {
        std::vector<std::string> texts;
        const CArrayForPrjMessages* messages = m_doc->GetMessages();
        for (int i = 0; i < messages->GetSize(); ++i)
            texts.push_back(messages->GetAt(i)->m_strText);
        return texts;
    }
    // Defined further down, next to the two tests that use it.
    void OpenClashingPlant();
    std::unique_ptr<CPrjDoc> m_doc;
};

TEST_F(PrjConfigTest, TheDefaultDirectoriesGetEveryFile) {
    SavePlant();
    // One entry separates name and text with a blank and the other with a tab; both forms have to
    // be read.
    WriteText(Path("StringRes.txt"), "IDS_A ab\r\nIDS_B\tc\r\n");
    const std::string krd = m_doc->BuildConfiguration();
    EXPECT_EQ(krd, Path("Conf/plant.krd"));
    // A project without objects still gets the complete frame: the heading with the file's own
    // path, empty lines and END.
    EXPECT_EQ(ReadText(krd), "H KORBANET " + krd + "\r\n\r\n\r\nEND\r\n");
    // The compiled resources of two entries, "ab" and "c".
    EXPECT_EQ(ReadBytes(Path("Conf/StringRes.src")),
              (std::vector<std::uint8_t>{10, 0, 0, 0, 13, 0, 0, 0, 0x3D, 0x01, 'a', 'b', 0, 'c', 0}));
    // The ids are handed out in file order and are consecutive, so IDS_B is one above IDS_A.
    EXPECT_THAT(ReadText(Path("Conf/resource.h")),
                HasSubstr("#define IDS_A\t20774912\r\n#define IDS_B\t20774913\r\n\r\n"));
    EXPECT_TRUE(m_doc->GetStringResourcesCompiled());
    EXPECT_TRUE(m_doc->IsStringResourceId("IDS_A"));
    EXPECT_TRUE(std::filesystem::exists(Path("Xml/plant.prj.xml")));
    EXPECT_THAT(ReadText(Path("Xml/plant.prj.xml")), HasSubstr("project=\"true\""));
    EXPECT_THAT(ReadText(Path("Xml/plant.prj.xml")), HasSubstr("image=\"Graphics/System plant.jpg\""));
    ASSERT_EQ(m_app->CallsOf("CopyXmlSupportFiles").size(), 1u);
    EXPECT_EQ(m_app->CallsOf("CopyXmlSupportFiles")[0].text, Path("Xml"));
    // The list is empty because StringRes.txt exists; without that file the build adds a warning.
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(PrjConfigTest, DirectorySettingsPlaceTheFiles) {
    // Outside the project's directory, so an absolute setting that was wrongly appended to the
    // project path would show up as a different result.
    CTestDir elsewhere("prjconf");
    WriteText(Path("StringRes.txt"), "IDS_A a\r\n");
    struct Case {
        std::string setting;
        std::string krd;
    };
    const Case cases[] = {
        {"", Path("plant.krd")},
        {"\\/out\\cfg", Path("out/cfg/plant.krd")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        // An empty setting means the project's own directory. In the second case the leading
        // separators are dropped and the backslash becomes a path separator, giving out/cfg below
        // the project.
        m_doc->SetDirectories("Xml", c.setting, "Xml\\Graphics");
        SavePlant();
        EXPECT_EQ(m_doc->BuildConfiguration(), c.krd);
        EXPECT_TRUE(std::filesystem::exists(GetDirectoryOf(c.krd) + "/resource.h"));
    }
    // An absolute setting, as a file stores it (a drive on Windows), is used unchanged.
    m_doc->m_strConfDir = elsewhere.Dir().string();
    // The member was assigned directly, past the clean-up in SetDirectories, just as a value read
    // from a file would arrive.
    EXPECT_EQ(m_doc->BuildConfiguration(), elsewhere.Path("plant.krd"));
    EXPECT_TRUE(std::filesystem::exists(elsewhere.Path("resource.h")));
    // So is one that the options set: a leading "/" is an absolute directory.
    CTestDir absolute("prjconfabs");
    m_doc->SetDirectories("Xml", absolute.Dir().string(), "Xml\\Graphics");
    EXPECT_EQ(m_doc->m_strConfDir, absolute.Dir().string());
    EXPECT_EQ(m_doc->BuildConfiguration(), absolute.Path("plant.krd"));

    // The options dialog: separators stripped, the graphics directory made, the line breaks of the
    // description as the dialog edits them.
    m_doc->ApplyProjectOptions(2, "//", "Conf", "\\Pics", "one\\ntwo", "http://x");
    // The setting "//" consists of separators alone, so nothing remains of it, and it is not taken
    // as an absolute directory.
    EXPECT_EQ(m_doc->m_strXmlDir, "");
    EXPECT_EQ(m_doc->m_strGraphicsDir, "Pics");
    EXPECT_EQ(m_doc->GetGraphicsDir(), Path("Pics/"));
    EXPECT_TRUE(std::filesystem::is_directory(Path("Pics")));
    // The dialog passes a backslash and the letter n as two characters. They are stored as a real
    // CR LF, and GetEscapedDescription turns them back for editing.
    EXPECT_EQ(m_doc->m_strDescription, "one\r\ntwo");
    EXPECT_EQ(m_doc->GetEscapedDescription(), "one\\ntwo");
    EXPECT_EQ(m_doc->GetWarningLevel(), 2);
}

TEST_F(PrjConfigTest, ObjectChecksAndAMissingResourceFileAreMessagesOfEachBuild) {
    SavePlant();
    AddObject(*m_doc, TYPE_DI, "Key");
    AddObject(*m_doc, TYPE_PAR, "Speed");
    const std::string krd = m_doc->BuildConfiguration();
    ASSERT_FALSE(krd.empty());
    const std::string text = ReadText(krd);
    EXPECT_THAT(text, HasSubstr("Key"));
    EXPECT_THAT(text, HasSubstr("Speed"));
    // Nine characters: two line ends, END and a last line end. The objects stand between the
    // heading and this unchanged ending.
    EXPECT_EQ(text.substr(text.size() - 9), "\r\n\r\nEND\r\n");
    const std::vector<std::string> first = MessageTexts();
    EXPECT_THAT(first, ::testing::Contains("Warning: Resource string file not found!"));
    EXPECT_GT(first.size(), 1u) << "the objects' checks";
    // The lookup ignores case. The TYPE_PAR object counts as a value object and the TYPE_DI object
    // does not.
    EXPECT_TRUE(m_doc->IsValueObjectName("SPEED"));
    EXPECT_FALSE(m_doc->IsValueObjectName("KEY"));
    m_doc->BuildConfiguration();
    // Equal, not doubled: the project's build starts with an empty message list, whereas a
    // machine's build appends to it.
    EXPECT_EQ(MessageTexts(), first);
}

TEST_F(PrjConfigTest, DuplicateAndFailedResourcesAreErrors) {
    SavePlant();
    // The same name twice with different texts. It is reported with severity 1, but the build
    // still returns the configuration file's path.
    WriteText(Path("StringRes.txt"), "IDS_A a\r\nIDS_A b\r\n");
    EXPECT_FALSE(m_doc->BuildConfiguration().empty()) << "the build goes on";
    EXPECT_EQ(m_doc->GetMessages()->GetSize(), 1);
    EXPECT_EQ(m_doc->GetMessages()->GetAt(0)->m_nSeverity, 1);

    // The table cannot be written where a directory stands.
    std::filesystem::remove(Path("Conf/StringRes.src"));
    // The earlier build left a file at this path, which had to be removed first because a
    // directory cannot be created over it. A directory in the way makes the write fail whatever
    // rights the test runs with.
    std::filesystem::create_directories(Path("Conf/StringRes.src"));
    EXPECT_FALSE(m_doc->BuildConfiguration().empty());
    EXPECT_FALSE(m_doc->GetStringResourcesCompiled());
    // Asks for at least one message, because the duplicate name is still in the text file and may
    // be reported beside the failed write.
    ASSERT_GE(m_doc->GetMessages()->GetSize(), 1);
    EXPECT_EQ(m_doc->GetMessages()->GetAt(0)->m_nSeverity, 1);
}

TEST_F(PrjConfigTest, AConfigurationFileThatCannotBeWrittenIsAnError) {
    SavePlant();
    std::filesystem::create_directories(Path("Conf/plant.krd"));
    // The empty string is how the caller learns of the failure; the reason is in the message list.
    EXPECT_EQ(m_doc->BuildConfiguration(), "");
    EXPECT_THAT(MessageTexts(), ::testing::Contains("ERROR! Configuration export failed"));
}

TEST_F(PrjConfigTest, AnUntitledProjectIsNamedFirstAndCancelledWritesNothing) {
    // No path is queued, which acts as a cancelled dialog. The build returns an empty string and
    // leaves the directory empty.
    EXPECT_EQ(m_doc->BuildConfiguration(), "");
    EXPECT_TRUE(std::filesystem::is_empty(m_temp.Dir()));

    m_ui->QueuePath(Path("named.prj"));
    // One call saves the project under the chosen path and then builds, so both the directory and
    // the base name come from the new path.
    EXPECT_EQ(m_doc->BuildConfiguration(), Path("Conf/named.krd"));
    EXPECT_TRUE(std::filesystem::exists(Path("named.prj")));
}

// plant.prj holding pump.fsm and PUMP.unt, which write the same generated files, opened.
void PrjConfigTest::OpenClashingPlant() {
    // The two names differ in case and extension, so both files can exist on any file system.
    // Their outputs, such as pump.iod and PUMP.iod, differ in case alone and count as the same
    // files.
    MakeMachine(Path("pump.fsm"), "PMP", {});
    MakeUnit(Path("PUMP.unt"), "PMU", {});
    CVfsmFile machine(Path("pump.fsm"), 0, 0);
    CVfsmFile unit(Path("PUMP.unt"), 0, 0);
    // Reads from disk, so both members have to be created before this point.
    machine.ReadFileHeader();
    unit.ReadFileHeader();
    PrjFileWriter w(15);
    w.Tables({}, Path("plant.prj"), {machine, unit})
        .U16(1)
        .Str("")
        .Str("")
        .Str("G")
        .Zeros(16)
        .View({0, 0}, 100, 100);
    w.Write(Path("plant.prj"));
    // Replaces the untitled project from SetUp.
    m_doc = OpenProject(Path("plant.prj"));
    // A failure here ends just this helper, so the tests wrap the call in ASSERT_NO_FATAL_FAILURE
    // to stop as well.
    ASSERT_NE(m_doc, nullptr) << ::testing::PrintToString(Messages());
    EXPECT_EQ(m_doc->GetMemberCount(), 2);
}

TEST_F(PrjConfigTest, MembersSharingOutputFilesAreAnErrorOfTheBuild) {
    ASSERT_NO_FATAL_FAILURE(OpenClashingPlant());
    m_doc->SetModifiedFlag(FALSE);
    m_doc->BuildConfiguration();
    ASSERT_GE(m_doc->GetMessages()->GetSize(), 1);
    // The clash has to be the first message. Others may follow, for example the warning about the
    // string file that this project lacks.
    EXPECT_EQ(m_doc->GetMessages()->GetAt(0)->m_nSeverity, 1);
    EXPECT_THAT(MessageTexts()[0], HasSubstr("PUMP.unt"));
}

// A member's own build would overwrite the other member's files: it is refused with the error.
TEST_F(PrjConfigTest, AClashingMemberRefusesItsOwnBuild) {
    ASSERT_NO_FATAL_FAILURE(OpenClashingPlant());
    // A member's build finds its project through the application, so the project has to be current
    // before Build is called.
    m_app->SetCurrentProject(m_doc.get());
    CFsmDoc machine;
    machine.m_bAutoDelete = FALSE;
    ASSERT_TRUE(machine.OnOpenDocument(Path("pump.fsm")));
    // The path ties the document to its entry in the project; the same is done for the unit below.
    machine.SetPathName(Path("pump.fsm"), FALSE);
    CUnitDoc unit;
    unit.m_bAutoDelete = FALSE;
    ASSERT_TRUE(unit.OnOpenDocument(Path("PUMP.unt")));
    unit.SetPathName(Path("PUMP.unt"), FALSE);

    EXPECT_NE(machine.Build(), 0);
    EXPECT_EQ(unit.Build(), CUnitDoc::BUILD_FAILED);
    // Undone before the test ends, so the application keeps no pointer to a project that is about
    // to be destroyed.
    m_app->SetCurrentProject(nullptr);
    // Each refusal names the other member: the machine's points to PUMP.unt and the unit's to
    // pump.fsm. These are messages shown to the user, not entries of the project's list.
    EXPECT_THAT(Messages(), ::testing::ElementsAre(HasSubstr("PUMP.unt"), HasSubstr("pump.fsm")));
    EXPECT_FALSE(std::filesystem::exists(Path("Conf/pump.iod")));
    EXPECT_FALSE(std::filesystem::exists(Path("Conf/PUMP.iod")));
}

TEST_F(PrjConfigTest, NextErrorVisitsTheMessagesWithinTheLevel) {
    CArrayForPrjMessages* messages = m_doc->GetMessages();
    const CGenericElement* key = AddObject(*m_doc, TYPE_DI, "Key");
    // The list becomes: 0 an error, 1 a warning of level 1, 2 a warning of level 2, 3 an error.
    messages->AddError("e0");
    messages->AddNotSetWarning(*key, "Text", 1);
    messages->AddNotSetWarning(*key, "Text", 2);
    messages->AddError("e3");
    messages->SetCurrent(0);
    std::vector<int> visited;
    for (int i = 0; i < 3; ++i) {
        m_doc->OnNextError();
        visited.push_back(messages->GetCurrent());
    }
    // At the initial warning level both warnings are skipped, so the steps go from 0 to 3, wrap
    // around to 0 and reach 3 again.
    EXPECT_EQ(visited, (std::vector<int>{3, 0, 3}));
    m_doc->OnPrevError();
    // Going back from 3 skips the warnings at 2 and 1 in the same way.
    EXPECT_EQ(messages->GetCurrent(), 0);
    m_doc->SetWarningLevel(2);
    m_doc->OnNextError();
    // Level 2 also admits the level 1 warning, so the next step from 0 stops at 1 instead of
    // jumping to 3.
    EXPECT_EQ(messages->GetCurrent(), 1);
}

} // namespace

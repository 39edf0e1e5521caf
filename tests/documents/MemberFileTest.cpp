// The checks of a file that is to become a member of the project, over temporary member files.

#include "PrjFixture.h"
#include "TestDir.h"

#include "documents/VfsmFile.h"
#include "model/types/DictTypes.h"
#include "platform/core/UiServices.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace prjtest;

// Runs MakeMemberFile over a directory of small machine and unit files and checks for each
// candidate the result code, whether a file object came back and which warning was shown. The list
// it is compared with holds only pump.fsm, so the candidates differ just in how they collide with
// that one member. The last checks pass the member itself as the one being relocated and then ask
// for the other form of the prefix warning.
TEST(MemberFileTest, EachRefusalHasItsResultAndItsWarning) {
    CScopedHeadlessUi ui;
    CTestDir dir("memberfile");
    std::filesystem::create_directories(dir.Path("other"));
    MakeMachine(dir.Path("pump.fsm"), "PMP", {{"Run", TYPE_DO, ""}});
    MakeMachine(dir.Path("valve.fsm"), "VLV", {{"Open", TYPE_DO, ""}});
    MakeMachine(dir.Path("other/pump.fsm"), "XYZ", {{"Run", TYPE_DO, ""}});
    // Differs from pump.fsm in letter case and extension and has its own prefix, so the SAME_NAME
    // result shows that names are compared without either.
    MakeUnit(dir.Path("PUMP.unt"), "UNT", {{"Pin", TYPE_DI, ""}});
    // The name is new and the prefix differs from PMP only in case, so SAME_PREFIX can come only
    // from a comparison that ignores case.
    MakeMachine(dir.Path("mixer.fsm"), "pmp", {{"Mix", TYPE_DO, ""}});
    MakeMachine(dir.Path("Pump2.fsm"), "P2P", {{"Run", TYPE_DO, ""}});
    WriteBytes(dir.Path("junk.fsm"), {1, 2, 3});

    CVfsmFileList members;
    std::unique_ptr<CVfsmFile> first;
    ASSERT_EQ(MakeMemberFile(dir.Path("pump.fsm"), members, first, nullptr, true), MEMBER_FILE_OK);
    // Taken before the move below: the list owns the object afterwards, and this pointer names the
    // member to leave out of the comparison in the relocation check.
    const CVfsmFile* pump = first.get();
    members.AddSorted(std::move(first));

    struct Case {
        std::string path;
        int result;
        std::string warning; // empty: none
    };
    const Case cases[] = {
        {dir.Path("valve.fsm"), MEMBER_FILE_OK, ""},
        {dir.Path("none.fsm"), MEMBER_FILE_MISSING, "File \"" + dir.Path("none.fsm") + "\" \nnot exist"},
        {dir.Path("junk.fsm"), MEMBER_FILE_UNREADABLE, ""},
        {dir.Path("pump.fsm"), MEMBER_FILE_ALREADY_MEMBER, "File \"" + dir.Path("pump.fsm") + "\"\nis already in project"},
        {dir.Path("other/pump.fsm"), MEMBER_FILE_SAME_NAME, "File with name \"pump\"\nis already in project"},
        {dir.Path("PUMP.unt"), MEMBER_FILE_SAME_NAME, "File with name \"PUMP\"\nis already in project"},
        {dir.Path("mixer.fsm"), MEMBER_FILE_SAME_PREFIX,
         "File with prefix \"pmp (" + dir.Path("mixer.fsm") + ") \"\nis already in project"},
        {dir.Path("Pump2.fsm"), MEMBER_FILE_OK, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ui->Clear();
        // A fresh pointer for each case, so that a file made for an earlier case cannot pass for
        // the result of this one.
        std::unique_ptr<CVfsmFile> made;
        EXPECT_EQ(MakeMemberFile(c.path, members, made, nullptr, true), c.result);
        EXPECT_EQ(made != nullptr, c.result == MEMBER_FILE_OK);
        if (c.warning.empty())
            EXPECT_TRUE(ui->Messages().empty());
        else
            EXPECT_EQ(ui->Messages(), std::vector<std::string>{c.warning});
    }
    // The member being relocated is not compared with itself; the new-location warning names the
    // prefix alone.
    std::unique_ptr<CVfsmFile> made;
    EXPECT_EQ(MakeMemberFile(dir.Path("pump.fsm"), members, made, pump, false), MEMBER_FILE_OK);
    CVfsmFileList withValve;
    ASSERT_EQ(MakeMemberFile(dir.Path("valve.fsm"), withValve, made, nullptr, false), MEMBER_FILE_OK);
    withValve.AddSorted(std::move(made));
    MakeMachine(dir.Path("gate.fsm"), "vlv", {{"Run", TYPE_DO, ""}});
    ui->Clear();
    EXPECT_EQ(MakeMemberFile(dir.Path("gate.fsm"), withValve, made, nullptr, false), MEMBER_FILE_SAME_PREFIX);
    EXPECT_EQ(ui->Messages(), std::vector<std::string>{"File with prefix \"vlv\"\nis already in project"});
}

} // namespace

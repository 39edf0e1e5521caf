/*
 * Checks the services that model code reaches through free functions: warnings and status text,
 * the string table, settings, the current project, copying of support files and the template map.
 * A test opens a CScopedHeadlessUi or CScopedHeadlessApp where it needs one; functions such as
 * WarningBox and App() then act on that scoped object, and the test reads the effects back from
 * its history, status text or call list. The string entries are registered once for the whole
 * program and shared by the tests. The template tests take their data from MakePump, so their
 * expected numbers depend on its slots and values.
 */
#include "model/services/AppServices.h"
#include "TestDir.h"
#include "model/messages/Warning.h"
#include "model/services/CurrentProject.h"
#include "model/services/SettingsKeys.h"
#include "model/services/TemplateData.h"
#include "model/support/StringTable.h"
#include "platform/core/UiServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

// The id 64999 must stay out of this table, because the tests below use it as the id that has no
// text.
const CStringEntry kTestStrings[] = {
    {64001, "Cannot open %1"},
    {64002, "Status %1 and %1"},
};
// Runs during static initialization, so the texts are in place before the first test starts. The
// result is kept so that a test can assert it.
const bool s_registered = RegisterStrings(kTestStrings);

TEST(WarningTest, WarningBoxFormatsTheStringTableText) {
    ASSERT_TRUE(s_registered);
    CScopedHeadlessUi ui;
    WarningBox(64001, "a.fsm");
    // No argument is given here, so both %1 inserts stay in the text as written.
    WarningBox(64002);
    WarningBox(64999, "x"); // a missing text still shows which one
    ASSERT_EQ(ui->History().size(), 3u);
    EXPECT_EQ(ui->History()[0].kind, "message");
    EXPECT_EQ(ui->History()[0].text, "Cannot open a.fsm");
    EXPECT_EQ(ui->History()[0].style, UINT(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_EQ(ui->History()[1].text, "Status %1 and %1");
    EXPECT_EQ(ui->History()[2].text, "Message 64999");
}

TEST(WarningTest, ShowWarningBeepsShowsAndSetsTheStatus) {
    CScopedHeadlessUi ui;
    ShowWarning("Template PUMP not found");
    // The order matters: first the beep, then the box, and the status text last.
    const auto& h = ui->History();
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0].kind, "beep");
    EXPECT_EQ(h[1].kind, "message");
    EXPECT_EQ(h[1].text, "Template PUMP not found");
    EXPECT_EQ(h[1].style, UINT(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_EQ(h[2].kind, "status");
    EXPECT_EQ(ui->StatusText(), "Template PUMP not found");
}

TEST(StatusTextTest, ByTextAndById) {
    CScopedHeadlessUi ui;
    SetStatusString("Ready");
    EXPECT_EQ(ui->StatusText(), "Ready");
    // The text is set without formatting, so its %1 stays visible.
    SetStatusText(64001);
    EXPECT_EQ(ui->StatusText(), "Cannot open %1");
    SetStatusText(64999); // no such text: nothing happens
    EXPECT_EQ(ui->StatusText(), "Cannot open %1");
    SetStatusString("");
    EXPECT_EQ(ui->StatusText(), "");
}

TEST(StringTableTest, FormatString1ReplacesEveryInsert) {
    // Only a percent sign followed by 1 is an insert. The last one in this text has nothing after
    // it and is kept, which gives x-x%.
    EXPECT_EQ(FormatString1("%1-%1%", "x"), "x-x%");
    EXPECT_EQ(FormatString1("%2 %", "x"), "%2 %");
    // A failed load leaves the caller's string alone, so a default put there beforehand survives.
    // GetString has no such default and gives an empty text for the same id.
    std::string text = "kept";
    EXPECT_FALSE(LoadString(64999, text));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(GetString(64999), "");
}

TEST(HeadlessAppTest, SettingsWithDefaults) {
    CScopedHeadlessApp app;
    EXPECT_EQ(ReadSetting(SettingsKeys::ComplexExpression), 0);
    std::string error;
    // The # line is skipped, the slash parts section from key, and the spaces around the equals
    // sign do not become part of the key.
    ASSERT_TRUE(app->LoadSettings("# test\nSettings/ComplexExpression = 1\nFont/Name=Courier\n", error))
        << error;
    EXPECT_EQ(App().GetProfileInt("Settings", "ComplexExpression", 0), 1);
    EXPECT_EQ(App().GetProfileString("Font", "Name", ""), "Courier");
    EXPECT_EQ(App().GetProfileInt("Font", "Name", 7), 7); // not a number: the default
    EXPECT_TRUE(App().WriteProfileInt("Settings", "AutoSaveTime", 9));
    EXPECT_EQ(App().GetProfileInt("Settings", "AutoSaveTime", 5), 9);
    EXPECT_FALSE(app->LoadSettings("no equals sign", error));
    // The error text names the bad line by its number, counted from 1.
    EXPECT_NE(error.find("line 1"), std::string::npos);
}

TEST(HeadlessAppTest, RecordsCallsAndRestoresThePreviousServices) {
    // Taken before the scope opens, to prove after the block that closing it puts the same
    // services back.
    IAppServices* before = &App();
    {
        CScopedHeadlessApp app;
        EXPECT_EQ(&App(), &*app);
        App().RefreshNameLists(1);
        App().ResetNameLists();
        App().RenameWindowRect("/a.fsm", "/b.fsm");
        EXPECT_EQ(App().OpenDocumentFile("/x.unt"), nullptr);
        App().SetSavingFlag(TRUE);
        EXPECT_TRUE(App().GetSavingFlag());
        // Six service calls were made above but four entries are expected, so not every call adds
        // to the record.
        ASSERT_EQ(app->Calls().size(), 4u);
        EXPECT_EQ(app->CallsOf("RefreshNameLists").at(0).value, 1);
        // The two paths of the call are joined with a bar into one recorded text.
        EXPECT_EQ(app->CallsOf("RenameWindowRect").at(0).text, "/a.fsm|/b.fsm");
        EXPECT_EQ(app->CallsOf("OpenDocumentFile").at(0).text, "/x.unt");
    }
    EXPECT_EQ(&App(), before);
}

TEST(HeadlessAppTest, CurrentProjectIsWhatTheTestSets) {
    CScopedHeadlessApp app;
    EXPECT_EQ(GetCurrentProject(), nullptr);
    CHeadlessProject project;
    project.SetProjectPath("/p/demo.prj");
    app->SetCurrentProject(&project);
    ASSERT_EQ(GetCurrentProject(), &project);
    EXPECT_EQ(GetCurrentProject()->GetProjectPath(), "/p/demo.prj");
    // The stand-in project keeps a message list of its own.
    EXPECT_EQ(GetCurrentProject()->GetMessages(), &project.OwnMessages());
}

TEST(HeadlessAppTest, CopyXmlSupportFiles) {
    namespace fs = std::filesystem;
    const CTestDir temp("support");
    const fs::path& root = temp.Dir();
    fs::create_directories(root / "src");
    fs::create_directories(root / "dst");
    std::ofstream(root / "src" / "vfsmml.dtd") << "dtd";
    std::ofstream(root / "src" / "vfsmml.xsl") << "xsl";
    // One call has to cover both cases: the dtd exists with other content and must be overwritten,
    // the xsl does not exist and must be created.
    std::ofstream(root / "dst" / "vfsmml.dtd") << "old";
    CScopedHeadlessApp app;
    app->SetSupportDirectory((root / "src").string());
    EXPECT_TRUE(App().CopyXmlSupportFiles((root / "dst").string()));
    std::ifstream in(root / "dst" / "vfsmml.dtd");
    std::string content;
    in >> content;
    EXPECT_EQ(content, "dtd");
    EXPECT_TRUE(fs::exists(root / "dst" / "vfsmml.xsl"));
    // A copy that already holds the same bytes is left as it is (not even rewritten).
    const auto written = fs::last_write_time(root / "dst" / "vfsmml.xsl");
    // Sets the copy's time back by an hour so that a rewrite would show: writing the file again
    // would give it a time near the present.
    fs::last_write_time(root / "dst" / "vfsmml.xsl", written - std::chrono::hours(1));
    EXPECT_TRUE(App().CopyXmlSupportFiles((root / "dst").string()));
    EXPECT_EQ(fs::last_write_time(root / "dst" / "vfsmml.xsl"), written - std::chrono::hours(1));
    // A target directory that does not exist makes the call fail.
    EXPECT_FALSE(App().CopyXmlSupportFiles((root / "missing").string()));
}

// Builds the template that the tests below share. States take slots in the order they are added,
// while a command's slot is its first argument and its value the last one; AddCommand returns 1
// when it accepts the command. Go and Again both have the value 5, so that a lookup by value has
// to choose between them. The templateFile flag is what IsTmlTemplate reports later.
std::unique_ptr<CTemplateData> MakePump(BOOL templateFile = TRUE) {
    auto pump = std::make_unique<CTemplateData>(templateFile);
    pump->AddState("Init");
    pump->AddState("Run");
    pump->AddState("Idle");
    EXPECT_EQ(pump->AddCommand(4, "Go", 5), 1);
    EXPECT_EQ(pump->AddCommand(1, "Halt", 7), 1);
    EXPECT_EQ(pump->AddCommand(2, "Again", 5), 1);
    return pump;
}

TEST(TemplateMapTest, NamesMatchWhateverTheirCase) {
    CScopedHeadlessApp app;
    // The raw pointer is kept for the comparisons. The next line wraps it again, and from then on
    // the map owns it.
    ITemplate* pump = MakePump().release();
    app->GetTemplateMap().SetAt("Pump", std::unique_ptr<ITemplate>(pump));
    for (const char* name : {"Pump", "PUMP", "pump"}) {
        EXPECT_EQ(FindTemplateByName(name), pump) << name;
        ITemplate* out = nullptr;
        EXPECT_TRUE(app->GetTemplateMap().Lookup(name, out));
        EXPECT_EQ(out, pump);
    }
    EXPECT_EQ(FindTemplateByName("Valve"), nullptr);
    // The key was given as Pump and is stored in lower case, which lets one entry answer every
    // spelling.
    EXPECT_EQ(app->GetTemplateMap().Templates().begin()->first, "pump");
}

TEST(TemplateMapTest, TemplateFilesAndReplacement) {
    CTmplMap map;
    map.SetAt("Pump", MakePump(TRUE));
    map.SetAt("Fan", MakePump(FALSE));
    EXPECT_TRUE(map.IsTmlTemplate("PUMP"));
    EXPECT_FALSE(map.IsTmlTemplate("fan"));   // made from a machine
    EXPECT_FALSE(map.IsTmlTemplate("valve")); // not registered
    map.SetAt("PUMP", MakePump(FALSE));       // replaces (and deletes) the old one
    EXPECT_EQ(map.GetCount(), 2);
    EXPECT_FALSE(map.IsTmlTemplate("pump"));
    // The map still owns this pointer when the next line wraps it a second time. SetAt must
    // therefore notice that it is given the template it already holds; deleting the old one first
    // would leave a dangling pointer in the map.
    ITemplate* same = map.Lookup("pump");
    map.SetAt("pump", std::unique_ptr<ITemplate>(same)); // registering it again keeps it alive
    EXPECT_EQ(map.Lookup("pump"), same);
    map.SetAt("pump", nullptr);
    EXPECT_EQ(map.Lookup("pump"), nullptr);
    map.RemoveAllTemplates();
    EXPECT_EQ(map.GetCount(), 0);
}

// Two numberings are in play: an id is the slot an item was stored in, an index is its place in
// name order. Idle, for example, has id 2 and index 0. FindStateByName, FindStateById and the
// matching command functions return an index, whereas the functions with GetStateId or
// GetCommandId in their name and FindCommandByValue return a slot. 0xFFFF means not found.
TEST(TemplateTest, LookupsOfStatesAndCommands) {
    auto pump = MakePump();
    // States sort by name: Idle, Init, Run; slots 0 Init, 1 Run, 2 Idle.
    EXPECT_EQ(pump->GetStateName(1), "Run");
    EXPECT_EQ(pump->GetStateName(9), "");
    EXPECT_EQ(pump->FindStateByName("Init"), 1);
    // State names must match in case, unlike the template names above.
    EXPECT_EQ(pump->FindStateByName("init"), 0xFFFF);
    EXPECT_EQ(pump->FindStateById(2), 0);
    EXPECT_EQ(pump->FindStateById(7), 0xFFFF);
    EXPECT_EQ(pump->GetStateIdAt(2), 1);
    EXPECT_EQ(pump->GetStateIdAt(3), 0xFFFF);
    EXPECT_EQ(pump->GetStateIdByName("Idle"), 2);
    // Commands keep their slots: Again (2), Go (4), Halt (1).
    EXPECT_EQ(pump->GetCommandName(4), "Go");
    // Slot 3 lies between used slots but was never filled, so it has an empty name and, further
    // down, the value 0xFFFF.
    EXPECT_EQ(pump->GetCommandName(3), "");
    EXPECT_EQ(pump->GetCommandIdAt(0), 2);
    EXPECT_EQ(pump->FindCommandById(1), 2);
    EXPECT_EQ(pump->GetCommandIdByName("Halt"), 1);
    EXPECT_EQ(pump->FindCommandByName("Go"), 1);
    EXPECT_EQ(pump->GetCommandValue(1), 7);
    EXPECT_EQ(pump->GetCommandValue(3), 0xFFFF);
    // By value, first in sorted order, skipping the excepted slot.
    EXPECT_EQ(pump->FindCommandByValue(5, 0xFFFF), 2);
    // Again in slot 2 is excepted, so the search goes on to Go, which has the same value in slot
    // 4.
    EXPECT_EQ(pump->FindCommandByValue(5, 2), 4);
    EXPECT_EQ(pump->FindCommandByValue(7, 1), 0xFFFF); // only the excepted command has it
    EXPECT_EQ(pump->AddCommand(4, "Other", 9), 0);     // slot taken
    EXPECT_EQ(pump->AddCommand(6, "Go", 9), 0);        // name taken
}

} // namespace

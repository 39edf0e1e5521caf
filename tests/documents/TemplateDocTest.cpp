/*
 * Checks template documents from their bytes on disk up to their use by state machines. Expected
 * files are built byte by byte and compared with what a document saves, so loading and saving are
 * tested against a layout written out here and not only against each other. Further tests cover
 * the map that owns templates by name, the command dictionary, and renumbering. The machine test
 * joins these parts: a machine fills a template, the map registers it, and a second machine picks
 * it by name and has its output resolved to a command slot. Slots, sorted positions and command
 * numbers are three different things throughout.
 */
#include "FsmFileBytes.h"
#include "TestDir.h"

#include "documents/DocDialogs.h"
#include "documents/FsmDoc.h"
#include "documents/TemplateDoc.h"
#include "model/dict/IdName.h"
#include "model/dict/InputDict.h"
#include "model/dict/InputName.h"
#include "model/dict/OutName.h"
#include "model/dict/StateName.h"
#include "model/dict/TmplCmdName.h"
#include "model/services/AppServices.h"
#include "model/services/ListBox.h"
#include "model/types/DictTypes.h"
#include "platform/core/File.h"
#include "platform/core/UiServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

using fsmfile::Bytes;

class TemplateDocTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return m_temp.Path(name); }

    // The unique_ptr is the owner, so auto-delete is turned off; otherwise closing the document
    // could free it a second time. No OnNewDocument is called here, so the result has no states,
    // not even Init.
    static std::unique_ptr<CTemplateDoc> MakeDoc() {
        auto doc = std::make_unique<CTemplateDoc>();
        doc->m_bAutoDelete = FALSE;
        return doc;
    }
    // Goes through a real file, always t.tml, so a later call overwrites the earlier one. A
    // refused file gives nullptr, which lets tests check for refusal without handling a
    // half-loaded document.
    std::unique_ptr<CTemplateDoc> Open(const std::vector<std::uint8_t>& bytes) {
        WriteWholeFile(Path("t.tml"), bytes.data(), bytes.size());
        auto doc = MakeDoc();
        if (!doc->OnOpenDocument(Path("t.tml")))
            return nullptr;
        return doc;
    }

    // These members outlive the documents a test holds in local variables, since the fixture is
    // destroyed after the test body has ended.
    CScopedHeadlessApp m_app;
    CScopedHeadlessUi m_ui;
    CScopedHeadlessDocDialogs m_dialogs;
    CTestDir m_temp{"tml"};
};

// The file of a template with the prefix, its states (slot, name; the first is the fixed init state)
// and commands (slot, name, number) in sorted order, written from the published layout.
Bytes TemplateFile(const std::string& prefix, const std::vector<std::pair<int, std::string>>& states,
                   const std::vector<std::tuple<int, std::string, int>>& commands, int commandNextFree,
                   const std::string& signature = "TMPL1.01") {
    Bytes b;
    b.Str(signature).Raw(prefix);
    // The next free state slot is the highest slot plus one, whatever the order of the list: slots
    // 0, 2, 1 give 3. For commands the caller passes this number.
    int stateNextFree = 0;
    for (const auto& s : states)
        stateNextFree = std::max(stateNextFree, s.first + 1);
    b.U16(1).U16(static_cast<std::uint16_t>(stateNextFree)).U16(static_cast<std::uint16_t>(states.size()));
    for (const auto& [slot, name] : states) {
        b.U16(static_cast<std::uint16_t>(slot));
        b.NewObject("CStateName");
        b.U16(0xFFFF).Str(name);
    }
    b.U16(static_cast<std::uint16_t>(commandNextFree)).U16(static_cast<std::uint16_t>(commands.size()));
    // Items are written in the order given; nothing is sorted here, so a caller that expects a
    // byte-equal save has to list them in the document's own sorted order.
    for (const auto& [slot, name, number] : commands) {
        b.U16(static_cast<std::uint16_t>(slot));
        b.NewObject("CTmplCmdName");
        b.Str(name).U16(static_cast<std::uint16_t>(number));
    }
    return b;
}

TEST_F(TemplateDocTest, NewTemplateSavesAsItsLayoutSays) {
    auto doc = MakeDoc();
    ASSERT_TRUE(doc->OnNewDocument());
    EXPECT_EQ(doc->GetStates().GetCount(), 1);
    EXPECT_EQ(*doc->GetStates().GetNameAtSorted(0), "Init");
    EXPECT_EQ(doc->GetCommands().GetCount(), 0);
    EXPECT_EQ(doc->GetPrefix(), "");
    EXPECT_EQ(doc->GetDocKind(), 2);
    EXPECT_TRUE(doc->IsTemplateFile());

    // The new template has an empty prefix, and saving takes one from the dialog. The answer must
    // be queued before the save.
    m_dialogs->QueuePrefix("TPL");
    ASSERT_TRUE(doc->OnSaveDocument(Path("new.tml")));
    EXPECT_EQ(ReadWholeFile(Path("new.tml")), TemplateFile("TPL", {{0, "Init"}}, {}, 0).Data());
}

TEST_F(TemplateDocTest, CommandSlotsSurviveSavingAndLoading) {
    // Slots deliberately disagree with sorted order, and command slots have gaps, so code that
    // mixed up slot and position or closed the gaps would fail.
    const Bytes file = TemplateFile("PMP", {{0, "Init"}, {2, "Busy"}, {1, "Idle"}},
                                    {{2, "Go", 5}, {0, "Halt", 1}, {7, "Reset", 9}}, 8);
    auto doc = Open(file.Data());
    ASSERT_NE(doc, nullptr) << (m_ui->Messages().empty() ? "" : m_ui->Messages()[0]);
    EXPECT_EQ(doc->GetPrefix(), "PMP");
    EXPECT_EQ(doc->GetCommandName(7), "Reset");
    // The gaps count too: three commands with 7 as the highest slot give 8.
    EXPECT_EQ(doc->GetCommandDict().GetSlotCount(), 8);
    EXPECT_EQ(doc->GetCommandIdByName("Go"), 2);
    EXPECT_EQ(doc->GetCommandValue(0), 1);
    // The two results of 2 differ in meaning. Idle is at sorted position 2 but in slot 1, so
    // FindStateByName returns a position; sorted position 1 is Busy, whose slot is 2, so
    // GetStateIdAt returns a slot.
    EXPECT_EQ(doc->FindStateByName("Idle"), 2);
    EXPECT_EQ(doc->GetStateIdAt(1), 2);
    ASSERT_TRUE(doc->OnSaveDocument(Path("again.tml")));
    EXPECT_EQ(ReadWholeFile(Path("again.tml")), file.Data());
}

TEST_F(TemplateDocTest, OtherKindsAndVersionsAreRefused) {
    for (const char* signature : {"VFSM1.01", "TMPL1.02", "TMPL0.94"}) {
        SCOPED_TRACE(signature);
        // Messages pile up across rounds, so without this the comparison with a single message
        // would fail from the second signature on.
        m_ui->Clear();
        EXPECT_EQ(Open(TemplateFile("PMP", {{0, "Init"}}, {}, 0, signature).Data()), nullptr);
        EXPECT_EQ(m_ui->Messages(), std::vector<std::string>{"Unexpected file format."});
    }
    // A file cut short in the command dictionary.
    Bytes cut = TemplateFile("PMP", {{0, "Init"}}, {{0, "Go", 1}}, 1);
    std::vector<std::uint8_t> bytes = cut.Data();
    // Three bytes take away the two-byte command number and the last byte before it, so reading
    // ends inside the last command.
    bytes.resize(bytes.size() - 3);
    EXPECT_EQ(Open(bytes), nullptr);
}

TEST_F(TemplateDocTest, ClearingEmptiesAndMarksAsTemplateFile) {
    auto doc = MakeDoc();
    ASSERT_TRUE(doc->OnNewDocument());
    doc->MarkMadeFromMachine();
    EXPECT_FALSE(doc->IsTemplateFile());
    // Starting anew drops the made-from-machine mark, and the state count stays at one because
    // Init is not added to the old states.
    ASSERT_TRUE(doc->OnNewDocument());
    EXPECT_TRUE(doc->IsTemplateFile());
    EXPECT_EQ(doc->GetStates().GetCount(), 1);
}

TEST(TemplateMap, LooksUpByAnyCaseAndKnowsTemplateFiles) {
    CTmplMap map;
    auto file = std::make_unique<CTemplateDoc>();
    file->m_bAutoDelete = FALSE;
    // The raw pointer is taken before the move, as the map owns the document afterwards. It stays
    // usable for comparing until the templates are removed.
    CTemplateDoc* pump = file.get();
    map.SetAt("Pump", std::move(file));
    for (const char* name : {"Pump", "PUMP", "pump"})
        EXPECT_EQ(map.Lookup(name), pump) << name;
    EXPECT_TRUE(map.IsTmlTemplate("PUMP"));

    auto fromMachine = std::make_unique<CTemplateDoc>();
    fromMachine->m_bAutoDelete = FALSE;
    fromMachine->MarkMadeFromMachine();
    map.SetAt("Motor", std::move(fromMachine));
    // The answer is false both for a template made from a machine and for a name that is not in
    // the map, so false alone does not tell them apart.
    EXPECT_FALSE(map.IsTmlTemplate("motor"));
    EXPECT_FALSE(map.IsTmlTemplate("tank"));
    EXPECT_EQ(map.Lookup("tank"), nullptr);
    map.RemoveAllTemplates();
    EXPECT_EQ(map.GetCount(), 0);
}

TEST(TmplCmdDict, FindByValueBuildFromInputsAndCopy) {
    CTmplCmdDict commands;
    ASSERT_EQ(commands.SetAtSlot(3, new CTmplCmdName("Go", 5)), 1);
    ASSERT_EQ(commands.SetAtSlot(1, new CTmplCmdName("Stop", 6)), 1);
    // The second argument is a slot to leave out of the search, and kNoSlot leaves out none. The
    // result is a slot, here 3, and not the number 5.
    EXPECT_EQ(commands.FindByValue(5, kNoSlot), 3);
    EXPECT_EQ(commands.FindByValue(5, 3), kNoSlot); // only the excepted command has it
    EXPECT_EQ(commands.FindByValue(7, kNoSlot), kNoSlot);

    CTmplCmdDict copy;
    ASSERT_EQ(copy.CopyFrom(commands), 1);
    EXPECT_EQ(copy.GetName(3), "Go");
    EXPECT_EQ(copy.GetSlotCount(), commands.GetSlotCount());
    EXPECT_TRUE(copy.KeepsSlots());

    CInputDict inputs;
    inputs.AddOwned(std::make_unique<CInputName>("always", 0xFFFF, 0, TRUE, FALSE));
    const WORD up = inputs.AddOwned(std::make_unique<CInputName>("Up", 0, 3, FALSE, FALSE));
    inputs.AddOwned(std::make_unique<CInputName>("Other", 4, 3, FALSE, FALSE));
    // Up and Other share the number 3, so what selects Up is its second constructor argument, 0,
    // matching the one passed here; the others have 0xFFFF and 4. Go and Stop are replaced, and Up
    // keeps its input slot as its command slot.
    EXPECT_EQ(commands.BuildFromInputs(inputs, 0), 1);
    ASSERT_EQ(commands.GetCount(), 1);
    EXPECT_EQ(commands.GetName(up), "Up");
    EXPECT_EQ(dynamic_cast<CTmplCmdName*>(commands.GetAt(up))->GetValue(), 3);
}

TEST_F(TemplateDocTest, ListsCopiesAndOutputFiles) {
    auto doc = Open(TemplateFile("PMP", {{0, "Init"}, {1, "Run"}}, {{0, "Go", 5}}, 1).Data());
    ASSERT_NE(doc, nullptr);
    doc->SetPathName(Path("t.tml"), FALSE);
    CListModel box;
    EXPECT_EQ(doc->FillStateList(&box), 2);
    EXPECT_EQ(box.Texts(), (std::vector<std::string>{"Init", "Run"}));
    EXPECT_EQ(doc->FillCommandList(&box), 1);
    EXPECT_EQ(box.Texts(), std::vector<std::string>{"Go"});

    auto other = MakeDoc();
    other->MarkMadeFromMachine();
    // The source was never started as a new document, so copying it leaves no states. The
    // made-from-machine mark is copied, while the path set above remains and still yields t.iod.
    ASSERT_EQ(doc->CopyFrom(*other), 1);
    EXPECT_FALSE(doc->IsTemplateFile());
    EXPECT_EQ(doc->GetStates().GetCount(), 0);

    std::vector<std::string> files;
    doc->GetOutputFiles(files);
    EXPECT_EQ(files, std::vector<std::string>{Path("t.iod")});
}

} // namespace

namespace {

// Uses EXPECT because ASSERT macros cannot be used in a function that returns a value.
// OnNewDocument takes a queued template choice, so a caller that wants a template must queue it
// first.
std::unique_ptr<CFsmDoc> NewMachine() {
    auto doc = std::make_unique<CFsmDoc>();
    doc->m_bAutoDelete = FALSE;
    EXPECT_TRUE(doc->OnNewDocument());
    return doc;
}

TEST_F(TemplateDocTest, MachinesUseRealTemplates) {
    // A machine turned into template data: its states, and its own commands in their slots.
    auto pumpMachine = NewMachine();
    pumpMachine->SetPrefix("PMP");
    CAllDict& dicts = pumpMachine->GetAllDict();
    dicts.GetStateDict().AddOwned(std::make_unique<CStateName>("Busy", short(-1)));
    // Go has number 5 and whatever slot AddOwned returns; the template must keep both, since the
    // output is later matched by number and rewritten to the slot.
    const WORD go = dicts.GetInputDict().AddOwned(std::make_unique<CInputName>("Go", 0, 5, FALSE, FALSE));
    auto tmpl = MakeDoc();
    ASSERT_EQ(pumpMachine->FillTemplate(tmpl.get()), 1);
    EXPECT_FALSE(tmpl->IsTemplateFile());
    EXPECT_EQ(tmpl->GetPrefix(), "PMP");
    EXPECT_EQ(tmpl->GetStates().GetCount(), 2);
    EXPECT_EQ(tmpl->GetCommandName(go), "Go");
    EXPECT_EQ(tmpl->GetCommandValue(go), 5);
    CTemplateDoc* registered = tmpl.get();
    m_app->GetTemplateMap().SetAt("pump", std::move(tmpl));

    // A new machine based on it takes its states and names its own command object after it.
    m_dialogs->QueueTemplate("PUMP");
    auto user = NewMachine();
    // The machine keeps the name as chosen, PUMP, though the map key is pump; the command object's
    // name is put into mixed case, PumpCmd.
    EXPECT_EQ(user->GetTemplateName(), "PUMP");
    EXPECT_EQ(user->GetTemplateDoc(), registered);
    EXPECT_EQ(user->GetIdDict()->GetName(0), "PumpCmd");
    EXPECT_EQ(user->GetAllDict().GetStateDict().GetCount(), 2);

    // An output name that commands the pump by number is resolved to the command's slot.
    const WORD toPump =
        user->GetIdDict()->AddOwned(std::make_unique<CIdName>("ToPump", TYPE_CMD_OUT, "Pump"));
    const WORD out =
        user->GetAllDict().GetOutputDict().AddOwned(std::make_unique<COutName>("PumpGo", toPump, 5));
    // The output's value starts as 5, the number of Go. Its object names the template Pump, found
    // in any case, and resolving replaces the 5 with Go's slot.
    ASSERT_EQ(user->ResolveTemplateCommands(), 1);
    EXPECT_EQ(dynamic_cast<COutName*>(user->GetAllDict().GetOutputDict().GetAt(out))->GetValue(), go);
}

} // namespace

namespace {

TEST(TemplateRenumber, StatesAndCommandsTakeSlotsInOrderAndKeepTheirValues) {
    CTemplateDoc doc;
    doc.m_bAutoDelete = FALSE;
    ASSERT_TRUE(doc.OnNewDocument());
    CStateDict& states = doc.GetStateDict();
    for (const char* name : {"Gone", "Run", "Fill"})
        states.AddOwned(std::make_unique<CStateName>(name, short(-1)));
    // Removing Gone leaves a hole among the state slots for the renumbering to close.
    states.RemoveAt(states.Find("Gone"));
    CTmplCmdDict& commands = doc.GetCommandDict();
    ASSERT_EQ(commands.SetAtSlot(7, new CTmplCmdName("Stop", 7)), 1);
    ASSERT_EQ(commands.SetAtSlot(3, new CTmplCmdName("Go", 40)), 1);
    // States are numbered by sorted order with Init kept first, although Fill comes before it
    // alphabetically. Commands move from slots 7 and 3 to 0 and 1, but their numbers 7 and 40
    // stay, so a search for 40 now gives slot 1.
    doc.RenumberNames();
    std::vector<std::pair<WORD, std::string>> stateSlots;
    for (WORD slot : states.SortedSlots())
        stateSlots.emplace_back(slot, states.GetName(slot));
    EXPECT_EQ(stateSlots, (std::vector<std::pair<WORD, std::string>>{{0, "Init"}, {1, "Fill"}, {2, "Run"}}));
    EXPECT_EQ(states.GetInitStateName(), "Init");
    // Placed at their slots, the commands stand in the order they were placed: Stop, then Go.
    ASSERT_EQ(commands.SortedSlots(), (std::vector<WORD>{0, 1}));
    EXPECT_EQ(doc.GetCommandName(0), "Stop");
    EXPECT_EQ(doc.GetCommandValue(0), 7);
    EXPECT_EQ(doc.GetCommandName(1), "Go");
    EXPECT_EQ(doc.GetCommandValue(1), 40);
    EXPECT_EQ(commands.FindByValue(40, kNoSlot), 1);
    EXPECT_EQ(commands.GetSlotCount(), 2);
}

} // namespace

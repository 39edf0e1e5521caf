// The machine file: every version from 0.95 to 1.01, the conversions, the refused files, and the
// diagram part's defaults when the file ends early.

#include "FsmFixture.h"

#include "documents/DocStrings.h"
#include "model/diagram/FsmGraphicObject.h"
#include "model/dict/IdName.h"
#include "model/dict/StateName.h"
#include "model/support/FileVersion.h"
#include "model/support/StringTable.h"
#include "model/table/AlwaysTable.h"
#include "model/table/Table.h"
#include "model/types/DictTypes.h"

#include <gmock/gmock.h>

using namespace fsmtest;
using ::testing::ElementsAre;

namespace {

// Builds machine files in memory, opens them through a real CFsmDoc and checks what was loaded,
// what was reported and what is written back. Most tests start from SampleMachine, changed by
// signature, by where it ends or by a few bytes, while MachineHead gives a shorter file whose
// tables the test appends itself. Open goes through a file in the scratch directory and drops the
// document on failure, so tests that inspect a failed document call MakeDoc and OnOpenDocument
// directly. The message list belongs to the fixture and gathers over a whole test, so loops over
// cases clear it before each open.
std::string StateNameOf(const CTable* table) {
    std::string name;
    table->GetStateName(name);
    return name;
}

// The index counts tables, not state slots: table 0 is the "Always" table, so in the sample Init,
// Run and Stop are 1, 2 and 3. The result is null when the table's graphic object is not a
// state's, and the index itself must be in range because the table is dereferenced at once.
CFsmGraphicObjectState* NodeAt(const CFsmDoc& doc, int index) {
    return DynamicDowncast<CFsmGraphicObjectState>(doc.GetTableAt(index)->GetGraphicObject());
}

// A machine file up to its table count: the objects and states given, the "always" input and no
// outputs.
FsmFile MachineHead(const std::string& signature, const std::vector<Id>& ids, int fixedStates,
                    const std::vector<StateName>& states, std::uint16_t tables) {
    FsmFile f;
    f.Header(signature);
    f.IdDict(static_cast<int>(ids.size()), ids);
    f.StateDict(fixedStates, static_cast<int>(states.size()), states);
    f.InputDict(0, 1, {{0, "always", 0xFFFF, 0, 1}});
    f.OutputDict(0, {});
    // Only the count is written here. The caller must append that many tables afterwards, since
    // the loader takes the count as a promise of what follows.
    f.U8('S').U16(tables);
    return f;
}

// The table of the state in slot 0, with no rows of its own.
StateTable InitTable() {
    // The name is a reference to slot 0 of the state dictionary, not a text, so the table shows
    // whatever name that slot holds after loading.
    StateTable init;
    init.name = {Name(2, 0)};
    return init;
}

class FsmFileTest : public DocTest {};

// The checks on single parts come first so that a failure names the part. The comparison of the
// bytes at the end then covers the fields that were not looked at one by one.
TEST_F(FsmFileTest, CurrentFileLoadsWithEveryPartAndSavesBackByteForByte) {
    const FsmFile file = SampleMachine();
    auto doc = Open(file.Data());
    ASSERT_NE(doc, nullptr) << ::testing::PrintToString(Messages());

    EXPECT_EQ(doc->GetPrefix(), "ABC");
    EXPECT_EQ(doc->GetEmMode(), 'S');
    ASSERT_EQ(doc->GetTableCount(), 4);
    EXPECT_NE(dynamic_cast<CAlwaysTable*>(doc->GetTableAt(0)), nullptr);
    EXPECT_EQ(doc->GetTableAt(0)->GetComment()->GetText(), "Lamp machine");
    EXPECT_EQ(StateNameOf(doc->GetTableAt(1)), "Init");
    EXPECT_TRUE(doc->GetTableAt(1)->IsInitial());
    EXPECT_FALSE(doc->GetTableAt(2)->IsInitial());
    EXPECT_EQ(doc->GetCurrentPos(), doc->GetTableAt(0));
    EXPECT_EQ(doc->GetTopPos(), doc->GetTableAt(0));
    EXPECT_EQ(doc->GetNextStateNumber(), 4);
    EXPECT_FALSE(doc->IsDiagramGenerated());
    EXPECT_FALSE(doc->IsModified());

    // The diagram: the arrows are shared between their two lists and linked to their rows.
    CFsmGraphicObjectState* init = NodeAt(*doc, 1);
    CFsmGraphicObjectState* run = NodeAt(*doc, 2);
    CFsmGraphicObjectState* stop = NodeAt(*doc, 3);
    // The downcasts give null for a missing or different object, so this stops the test before the
    // pointers are used.
    ASSERT_TRUE(init && run && stop);
    EXPECT_EQ(init->m_entryText, "lamp_on\n\r");
    EXPECT_EQ(init->m_inputText, "go / lamp_on");
    ASSERT_EQ(init->GetOutgoing().size(), 1u);
    ASSERT_EQ(run->GetOutgoing().size(), 2u);
    ASSERT_EQ(stop->GetOutgoing().size(), 1u);
    // The outgoing lists own the arrows and the incoming lists hold plain pointers to them.
    // Comparing addresses shows that an arrow met twice in the file became one object. The order
    // is the one in Run's record: the arrow from Init first, then the self loop.
    EXPECT_THAT(run->GetIncoming(), ElementsAre(init->GetOutgoing()[0].get(), run->GetOutgoing()[1].get()));
    // This arrow is read in full from Init's incoming list before Stop's record is reached, so it
    // has to wait for Stop to take ownership of the same object.
    EXPECT_THAT(init->GetIncoming(), ElementsAre(stop->GetOutgoing()[0].get()));
    const CFsmGraphicObjectTrans* runStop = run->GetOutgoing()[0].get();
    EXPECT_EQ(runStop->m_label, "halt");
    // The record holds 0x41. The 0x40 bit only says that a list of extra points follows, and it is
    // taken off on loading, which leaves shape 1.
    EXPECT_EQ(runStop->m_shape, 1);
    EXPECT_EQ(runStop->m_extraPoints.size(), 2u);
    // The link comes from the text "halt@0": the label stands before the sign and the row of the
    // source's table after it. The self loop's "@1" likewise has an empty label and means row 1.
    EXPECT_EQ(runStop->m_row, doc->GetTableAt(2)->GetTransRow(0));
    EXPECT_EQ(runStop->GetTargetNode(), stop);
    EXPECT_TRUE(run->GetOutgoing()[1]->m_selfLoop);
    EXPECT_EQ(run->GetOutgoing()[1]->m_row, doc->GetTableAt(2)->GetTransRow(1));

    const CFsmViewSettings& v = doc->ViewSettings();
    // The sample's values run upwards from 1000, one number per field, so two fields read in the
    // wrong order show up as exchanged numbers.
    EXPECT_EQ(v.viewportExtent, CSize(1000, 1001));
    EXPECT_EQ(v.windowExtent, CSize(1002, 1003));
    EXPECT_EQ(v.viewportOrigin, CPoint(1004, 1005));
    EXPECT_EQ(v.zoomMode, 1006);
    EXPECT_EQ(v.altViewportExtent, CSize(1007, 1008));
    EXPECT_EQ(v.vScrollMin, 1009);
    EXPECT_EQ(v.hScrollPos, 1014);
    EXPECT_EQ(v.printPageLines, 1015);
    EXPECT_EQ(v.printerZoom, 1016); // between the two page flags
    EXPECT_EQ(v.printOnePage, 1017);
    EXPECT_EQ(v.printStateIndex, 1020);
    EXPECT_EQ(v.diagramWindowRect, CRect(1021, 1022, 1023, 1024));
    EXPECT_EQ(doc->GetRefPoint(), CPoint(20, 40));
    EXPECT_EQ(doc->GetDiagramFrameRect(), CRect(100, 110, 700, 610));

    // For equal bytes the shared arrows must also be written in full at the same place as before
    // and referred to elsewhere, not just hold the same values.
    EXPECT_EQ(Save(*doc), file.Data());
}

TEST_F(FsmFileTest, NewMachineSavedLoadedAndSavedAgainIsTheSameFile) {
    auto doc = MakeDoc();
    ASSERT_TRUE(doc->OnNewDocument());
    doc->SetPrefix("ABC");
    const std::vector<std::uint8_t> first = Save(*doc, "new.fsm");
    // Save gives an empty vector on failure, so this keeps a failed save from being taken for a
    // file to read back.
    ASSERT_FALSE(first.empty());
    auto again = Open(first, "again.fsm");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Save(*again, "again-out.fsm"), first);
}

struct VersionCase {
    const char* signature;
    bool opens;
};

TEST_F(FsmFileTest, VersionsFrom095To101OpenOthersAreRefused) {
    // Besides the versions just outside the range, the refused ones cover other four-letter
    // prefixes, a version one digit short, a letter in place of a digit and an empty signature.
    const VersionCase cases[] = {
        {"VFSM0.94", false}, {"VFSM0.95", true},  {"VFSM0.96", true},  {"VFSM0.97", true},
        {"VFSM0.98", true},  {"VFSM0.99", true},  {"VFSM1.00", true},  {"VFSM1.01", true},
        {"VFSM1.02", false}, {"VFSM2.00", false}, {"UNIT1.01", false}, {"TMPL1.01", false},
        {"VFSM1.0", false},  {"VFSMx.01", false}, {"", false},
    };
    for (const VersionCase& c : cases) {
        m_ui->Clear();
        // SampleTables compares the signature as text and writes the "Always" table only from
        // "VFSM1.01" on, so the older cases carry three tables instead of four.
        auto doc = Open(SampleMachine(c.signature).Data());
        EXPECT_EQ(doc != nullptr, c.opens) << c.signature;
        if (!c.opens) {
            EXPECT_THAT(Messages(), ElementsAre("Unexpected file format.")) << c.signature;
        }
        // Whatever it was read from, a file is written in the current format.
        if (doc != nullptr) {
            const std::vector<std::uint8_t> saved = Save(*doc);
            // Byte 0 is the length of the signature and bytes 1 to 8 are its text, so the range
            // below needs at least nine bytes.
            ASSERT_GT(saved.size(), 9u);
            EXPECT_EQ(std::string(saved.begin() + 1, saved.begin() + 9), "VFSM1.01") << c.signature;
        }
    }
}

// Records archived outside a document (clipboard, copies) read the context after any load.
TEST_F(FsmFileTest, FileVersionContextIsRestoredWhenALoadEnds) {
    // Taken without the diagram part, so that cutting five bytes off the end lands in the last
    // table. A cut in the diagram part would not make the open fail.
    const std::vector<std::uint8_t> tables = SampleMachine("VFSM0.96", SampleEnd::AfterTables).Data();
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool opens;
    } cases[] = {
        {"an old file", SampleMachine("VFSM0.96").Data(), true},
        {"an old file cut in its tables", {tables.begin(), tables.end() - 5}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The document is a temporary and is gone at the end of this statement, so the check below
        // sees the version left behind after both the load and the document's destruction.
        EXPECT_EQ(Open(c.bytes) != nullptr, c.opens);
        EXPECT_EQ(g_FileVersion, (CFileVersion{kProgramVersionMajor, kProgramVersionMinor}));
    }
}

TEST_F(FsmFileTest, FileBefore101GetsAnEmptyAlwaysTableAndIsWrittenWithIt) {
    auto doc = Open(SampleMachine("VFSM1.00").Data());
    ASSERT_NE(doc, nullptr);
    // The file holds three tables. The "Always" table is put in front of them, which moves Init
    // from index 0 to 1 while it stays the initial state.
    ASSERT_EQ(doc->GetTableCount(), 4);
    const CTable* always = doc->GetTableAt(0);
    // Even without content the added table has one input row.
    EXPECT_EQ(always->GetInputRowCount(), 1);
    EXPECT_EQ(always->GetComment()->GetText(), "");
    EXPECT_EQ(StateNameOf(doc->GetTableAt(1)), "Init");
    EXPECT_TRUE(doc->GetTableAt(1)->IsInitial());

    auto reread = Open(Save(*doc), "reread.fsm");
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->GetTableCount(), 4);
    // The document read from the saved copy reports 1.01, so the added table now comes from the
    // file and is not added a second time: the count stays 4.
    EXPECT_EQ(reread->CompareVersion(1, 1), 0);
}

TEST_F(FsmFileTest, ConversionsOf095To099) {
    struct Case {
        const char* signature;
        std::vector<Id> ids;
        std::string ownName, ownDescription;
        int cmdType;
        // What is expected of "Valve" in slot 1, which has an empty description in the file.
        // "Pump" in slot 2 comes with a description and must keep it in all the cases.
        std::string cmdDescription;
    };
    const std::vector<Id> withMotor = {{0, "MOTOR", 2, ""}, {1, "Valve", 2, ""}, {2, "Pump", 2, "PUMP"}};
    // Slot 0 is "MOTOR" with an empty description in each case. In 0.95 the name turns into
    // "MotorCmd" and "Motor" moves to the description. In 0.96 the empty description leads to the
    // name "MyCmd". From 0.99 on the name stays. Up to 0.99 "Valve" also becomes TYPE_CMD_OUT with
    // the description "TEMPLATE", which 1.00 no longer does.
    const Case cases[] = {
        // 0.95: the slot-0 object becomes the own command object after its name.
        {"VFSM0.95", withMotor, "MotorCmd", "Motor", TYPE_CMD_OUT, "TEMPLATE"},
        // 0.96: the own command object is made from the slot-0 description.
        {"VFSM0.96", withMotor, "MyCmd", "", TYPE_CMD_OUT, "TEMPLATE"},
        {"VFSM0.99", withMotor, "MOTOR", "", TYPE_CMD_OUT, "TEMPLATE"},
        {"VFSM1.00", withMotor, "MOTOR", "", TYPE_CMD, ""},
    };
    for (const Case& c : cases) {
        m_ui->Clear();
        // One table is enough although there are two states: a machine needs at least one state
        // table, and a state may be without one.
        FsmFile f = MachineHead(c.signature, c.ids, 1, {{0, -1, "Init"}, {1, -1, "Run"}}, 1);
        f.Table(InitTable());
        auto doc = Open(f.Data());
        ASSERT_NE(doc, nullptr) << c.signature << ::testing::PrintToString(Messages());
        CIdDict* ids = doc->GetIdDict();
        const CIdName* own = ids->GetIdAt(0);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->GetName(), c.ownName) << c.signature;
        EXPECT_EQ(own->GetDescription(), c.ownDescription) << c.signature;
        EXPECT_EQ(ids->GetIdAt(1)->GetType(), c.cmdType) << c.signature;
        EXPECT_EQ(ids->GetIdAt(1)->GetDescription(), c.cmdDescription) << c.signature;
        EXPECT_EQ(ids->GetIdAt(2)->GetDescription(), "PUMP") << c.signature;
        // The own command object stays first in the order whatever the types became.
        EXPECT_EQ(ids->GetSlotAt(0), 0) << c.signature;
    }
}

TEST_F(FsmFileTest, OldInitStateIsRenamedAndANewOneAdded) {
    // The count of fixed states is 0 here, where the other heads in these tests pass 1. So "Init"
    // is an ordinary state of the file and gives up its name to the new fixed one.
    FsmFile f = MachineHead("VFSM0.96", {{0, "MyCmd", 20, ""}}, 0, {{0, -1, "Init"}}, 1);
    f.Table(InitTable());
    auto doc = Open(f.Data());
    ASSERT_NE(doc, nullptr);
    // Only the number of messages is checked, not their texts. The open succeeds all the same.
    EXPECT_EQ(Messages().size(), 2u);
    const CStateDict& states = doc->GetAllDict().GetStateDict();
    EXPECT_EQ(*states.GetNameAtSorted(0), "Init");
    EXPECT_NE(states.Find("Init-Old"), kNoSlot);
    // The table still names the state it named: the renamed one.
    EXPECT_EQ(StateNameOf(doc->GetTableAt(1)), "Init-Old");
}

TEST_F(FsmFileTest, FileEndingAfterTheTablesGetsTheDefaultDiagram) {
    auto doc = Open(SampleMachine("VFSM1.01", SampleEnd::AfterTables).Data());
    ASSERT_NE(doc, nullptr);
    // The flag has to be checked, since the sample's own diagram puts the three states at the very
    // positions the generated one does. Positions alone would not tell the two apart.
    EXPECT_TRUE(doc->IsDiagramGenerated());
    const auto* box = DynamicDowncast<CFsmGraphicObjectAlways>(doc->GetTableAt(0)->GetGraphicObject());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_box, CRect(20, 40, 110, 70));
    // The initial state stands below the "Always" box on its vertical centre line: (20 + 110) / 2
    // = 65.
    EXPECT_EQ(NodeAt(*doc, 1)->m_position, CPoint(65, 150));
    EXPECT_EQ(NodeAt(*doc, 1)->m_kindTag, 1);
    // Two further states: a grid of two columns.
    EXPECT_EQ(NodeAt(*doc, 2)->m_position, CPoint(250, 60));
    // The columns are 250 apart, and both states fit in the first line of the grid.
    EXPECT_EQ(NodeAt(*doc, 3)->m_position, CPoint(500, 60));
    EXPECT_EQ(NodeAt(*doc, 2)->m_kindTag, 2);
    // The arrows follow the rows.
    EXPECT_EQ(NodeAt(*doc, 1)->GetOutgoing().size(), 1u);
    EXPECT_EQ(NodeAt(*doc, 2)->GetOutgoing().size(), 2u);
    EXPECT_EQ(NodeAt(*doc, 3)->GetOutgoing().size(), 1u);
    const CFsmViewSettings defaults;
    EXPECT_EQ(doc->ViewSettings().viewportOrigin, defaults.viewportOrigin);
    EXPECT_EQ(doc->ViewSettings().printerZoom, 3);
    // With no stored point the reference point is the top left corner of the "Always" box, (20,
    // 40) for the box checked above.
    EXPECT_EQ(doc->GetRefPoint(), CPoint(20, 40));
    EXPECT_EQ(doc->GetDiagramFrameRect(), CRect());
    EXPECT_EQ(doc->GetDiagramTable(), nullptr);
    // Ending right after the tables is a permitted form of the file, so the user is told nothing.
    EXPECT_TRUE(Messages().empty());
}

TEST_F(FsmFileTest, FileEndingAfterTheViewSettingsKeepsItsDiagram) {
    auto doc = Open(SampleMachine("VFSM1.01", SampleEnd::AfterViewSettings).Data());
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(doc->IsDiagramGenerated());
    EXPECT_EQ(NodeAt(*doc, 3)->m_position, CPoint(500, 60));
    EXPECT_EQ(doc->ViewSettings().zoomMode, 1006);
    EXPECT_EQ(doc->GetRefPoint(), CPoint(20, 40)); // the "Always" box's corner
    EXPECT_EQ(doc->GetDiagramFrameRect(), CRect());

    // Here the file ends one step later, with the reference point present and only the frame
    // missing. The frame is then left empty and the open still succeeds.
    auto withRef = Open(SampleMachine("VFSM1.01", SampleEnd::AfterRefPoint).Data(), "ref.fsm");
    ASSERT_NE(withRef, nullptr);
    EXPECT_EQ(withRef->GetDiagramFrameRect(), CRect());
}

TEST_F(FsmFileTest, DamagedDiagramRecordGivesTheDefaultPointAndFrame) {
    FsmFile f;
    SampleTables(f);
    f.Marker();
    // This box differs from the default on purpose: a reference point of (20, 40) later on proves
    // that the box read here was replaced by the generated one.
    f.AlwaysRecord(30, 50, 120, 80);
    // The first state's outgoing list refers to an object that was never written.
    f.StateRecord("Init", 65, 150, {{nullptr, 0x7000}});
    // What follows would read as a point and a rectangle.
    f.Point(7, 8);
    f.Rect(1, 2, 3, 4);
    auto doc = Open(f.Data());
    // Damage in the diagram part costs only the diagram. The machine itself has been read by then
    // and the document opens.
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->IsDiagramGenerated());
    EXPECT_EQ(doc->GetRefPoint(), CPoint(20, 40)); // the generated "Always" box's corner
    EXPECT_EQ(doc->GetDiagramFrameRect(), CRect());
}

TEST_F(FsmFileTest, MarkerIsNotCompared) {
    FsmFile f = SampleMachine();
    std::vector<std::uint8_t> bytes = f.Data();
    const std::string marker = "--[GraphicPart]--";
    // The search gives the position of the marker's first character. Changing it in place keeps
    // the length, so all that follows stays where the loader expects it.
    auto at = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
    ASSERT_NE(at, bytes.end());
    *at = 'X';
    auto doc = Open(bytes);
    ASSERT_NE(doc, nullptr);
    // The flag shows that the diagram was read from the file and not merely replaced by a
    // generated one.
    EXPECT_FALSE(doc->IsDiagramGenerated());
}

TEST_F(FsmFileTest, FilesWithoutAMachineAreRefused) {
    auto header = [](const char* signature, int count) {
        FsmFile f = MachineHead(signature, {{0, "MyCmd", 20, ""}}, 1, {{0, -1, "Init"}},
                                static_cast<std::uint16_t>(count));
        // Only a 1.01 file stores the "Always" table itself, and it does not count as a state.
        // That makes a 1.01 file with one table as empty a machine as a 1.00 file with none.
        if (count > 0 && std::string(signature) == "VFSM1.01")
            f.AlwaysTable({{}});
        return f;
    };
    const std::vector<std::vector<std::uint8_t>> files = {
        {}, // zero length
        header("VFSM1.01", 0).Data(),
        header("VFSM1.01", 1).Data(),
        header("VFSM1.00", 0).Data(),
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        m_ui->Clear();
        // The document is kept here, unlike in Open, because its state after the failure is what
        // the test looks at.
        auto doc = MakeDoc();
        WriteBytes(Path("none.fsm"), files[i]);
        EXPECT_FALSE(doc->OnOpenDocument(Path("none.fsm"))) << i;
        EXPECT_THAT(Messages(), ElementsAre("Unexpected file format.")) << i;
        EXPECT_EQ(doc->GetTableCount(), 0) << i;
        EXPECT_FALSE(doc->IsValid()) << i;
    }
}

TEST_F(FsmFileTest, FileCutBeforeTheDiagramPartFailsAndLeavesTheDocumentEmpty) {
    const std::vector<std::uint8_t> full = SampleMachine("VFSM1.01", SampleEnd::AfterTables).Data();
    // Every cut inside the tables and dictionaries; the header's own cuts too.
    for (std::size_t cut = 1; cut < full.size(); cut += 7) {
        m_ui->Clear();
        std::vector<std::uint8_t> bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
        auto doc = MakeDoc();
        WriteBytes(Path("cut.fsm"), bytes);
        EXPECT_FALSE(doc->OnOpenDocument(Path("cut.fsm"))) << cut;
        EXPECT_THAT(Messages(), ElementsAre("Unexpected file format.")) << cut;
        EXPECT_EQ(doc->GetTableCount(), 0) << cut;
        // A late cut fails after the dictionaries have been filled, so the failed open must empty
        // them again and not only drop the tables.
        EXPECT_EQ(doc->GetIdDict()->GetCount(), 0) << cut;
        EXPECT_EQ(doc->GetAllDict().GetStateDict().GetCount(), 0) << cut;
        EXPECT_EQ(doc->GetAllDict().GetInputDict().GetCount(), 0) << cut;
        // A document whose open failed is never written.
        EXPECT_FALSE(doc->OnSaveDocument(Path("never.fsm")));
        EXPECT_FALSE(std::filesystem::exists(Path("never.fsm")));
    }
}

TEST_F(FsmFileTest, UnknownObjectTypeIsRefusedWithTheFileName) {
    FsmFile f;
    f.Header("VFSM1.01");
    // Nothing follows this dictionary, so the type has to be refused while the objects are read.
    // Going on to the missing states would give the message about the file format instead.
    f.IdDict(2, {{0, "MyCmd", 20, ""}, {1, "Odd", 99, ""}});
    auto doc = MakeDoc();
    WriteBytes(Path("odd.fsm"), f.Data());
    EXPECT_FALSE(doc->OnOpenDocument(Path("odd.fsm")));
    EXPECT_THAT(Messages(),
                ElementsAre("File \"" + Path("odd.fsm") + "\" contains objects not allowed in this version"));
}

TEST_F(FsmFileTest, EmModeAndViewSettingsSurviveAnyValue) {
    FsmFile f = SampleMachine();
    std::vector<std::uint8_t> bytes = f.Data();
    auto doc = Open(bytes);
    ASSERT_NE(doc, nullptr);
    // Neither value is one the sample holds. Loading and saving must pass them through as they
    // are, without putting them into a range.
    doc->SetEmMode('Q');
    doc->ViewSettings().printerZoom = -7;
    auto reread = Open(Save(*doc), "q.fsm");
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->GetEmMode(), 'Q');
    EXPECT_EQ(reread->ViewSettings().printerZoom, -7);
    // The command sets its mode whatever was there before, so an unknown value does not get stuck.
    reread->OnEmMultiple();
    EXPECT_EQ(reread->GetEmMode(), 'M');
}

} // namespace

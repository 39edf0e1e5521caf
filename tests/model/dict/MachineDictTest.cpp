// The machine dictionaries: their sort orders, the own command object, the fixed states and the
// template, old-file conversions, copies, and the record of all three name dictionaries.

#include "model/ArchiveBytes.h"
#include "model/ArchiveHelpers.h"
#include "model/MachineFixture.h"

#include "model/dict/DictPrintPos.h"
#include "model/types/DictTypes.h"
#include "model/support/FileVersion.h"
#include "model/services/ListBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Names = std::vector<std::string>;
using Slots = std::vector<WORD>;

// The name of the own command object is built from the template name. "motor" gives the object
// name MotorCmd, the description Motor and the upper-case key MOTOR, and "PUMP" gives PumpCmd and
// Pump in the same way. An empty template name gives MyCmd with an empty description and key.
TEST(MachineDictTest, NewMachineHasInitStateAndOwnCommandObject) {
    struct Case {
        const char* templateName;
        const char* name;
        const char* description;
        const char* templateKey;
    } cases[] = {
        {"", "MyCmd", "", ""}, {"PUMP", "PumpCmd", "Pump", "PUMP"}, {"motor", "MotorCmd", "Motor", "MOTOR"}};
    for (const Case& c : cases) {
        Machine m;
        m.MakeNew(c.templateName);
        EXPECT_EQ(m.states().GetName(0), "Init");
        // A template name alone fixes no further states here: Init is the one fixed state until
        // the template's own states are brought in with InitFromTemplate.
        EXPECT_EQ(m.states().GetFixedCount(), 1);
        EXPECT_EQ(m.ids.GetIdAt(0)->GetName(), c.name);
        EXPECT_EQ(m.ids.GetIdAt(0)->GetType(), TYPE_CMD_IN);
        EXPECT_EQ(m.ids.GetIdAt(0)->GetDescription(), c.description);
        EXPECT_EQ(m.ids.GetTemplateName(), c.templateKey);
    }
}

TEST(MachineDictTest, OwnCommandObjectKeepsSlot0AndTheNextFreeSlot) {
    Machine m;
    m.Object("a", TYPE_DI);
    m.Object("b", TYPE_DO);
    // Removing a leaves a hole in slot 0 while b stays in slot 1. The own command object fills
    // that hole, so the slot count stays 2 instead of growing to 3.
    m.ids.RemoveAt(0);
    ASSERT_EQ(m.ids.SetOwnCommandObject("valve"), 1);
    EXPECT_EQ(m.ids.GetSlotAt(0), 0);
    EXPECT_EQ(m.ids.GetSlotCount(), 2);
    // A template change renames the object in place.
    CIdName* pOwn = m.ids.GetIdAt(0);
    ASSERT_EQ(m.ids.SetOwnCommandObject("pump"), 1);
    EXPECT_EQ(m.ids.GetIdAt(0), pOwn);
    EXPECT_EQ(pOwn->GetName(), "PumpCmd");
    // A name that another object has is not taken, but the template is.
    m.Object("MotorCmd", TYPE_CMD);
    // The result 0 reports the refused rename only. It does not mean that nothing changed, because
    // the template name is MOTOR afterwards.
    EXPECT_EQ(m.ids.SetOwnCommandObject("MOTOR"), 0);
    EXPECT_EQ(pOwn->GetName(), "PumpCmd");
    EXPECT_EQ(m.ids.GetTemplateName(), "MOTOR");
}

TEST(MachineDictTest, StatesAfterTheFixedOnesSortByName) {
    Machine m;
    m.MakeNew();
    ASSERT_NE(m.states().InsertAt(1, new CStateName("Zeta", 0)), kNoSlot);
    // With a fixed count of 2, Init and Zeta form a prefix that is not sorted by name. Zeta
    // therefore stays ahead of A, and the states added below sort by name behind it.
    m.states().SetFixedCount(2);
    m.states().AddOwned(std::make_unique<CStateName>("Alpha", -1));
    m.states().AddOwned(std::make_unique<CStateName>("A", -1));
    m.states().AddOwned(std::make_unique<CStateName>("Beta", -1));
    EXPECT_EQ(SortedNamesOf(m.states()), (Names{"Init", "Zeta", "A", "Alpha", "Beta"}));
    // Names are unique across fixed and other states: a second Zeta is refused with kNoSlot, even
    // though the first one is in the fixed part.
    EXPECT_EQ(m.states().AddOwned(std::make_unique<CStateName>("Zeta", -1)), kNoSlot);
}

TEST(MachineDictTest, OutputNamesGroupByObjectThenName) {
    Machine m;
    m.MakeNew();
    WORD y = m.Object("Y", TYPE_DO);
    WORD x = m.Object("X", TYPE_DO);
    // Y was added first and has the lower slot, yet X sorts before it. This makes the next check
    // meaningful: outputs follow the sorted position of their object, not its slot, so a1 and b1
    // of X precede a2 of Y.
    ASSERT_LT(m.ids.GetSortedPos(x), m.ids.GetSortedPos(y));
    m.Output("b1", x, 1);
    m.Output("a2", y, 1);
    m.Output("a1", x, 0);
    EXPECT_EQ(SortedNamesOf(m.outputs()), (Names{"a1", "b1", "a2"}));
    EXPECT_TRUE(m.outputs().IsIdUsed(x));
    EXPECT_FALSE(m.outputs().IsIdUsed(0));
    EXPECT_EQ(m.outputs().CountIdUses(x), 2);
    EXPECT_EQ(m.outputs().FindSameAssignment(x, 1, kNoSlot, FALSE), m.outputs().Find("b1"));
    // The third argument names a slot to leave out, so an entry can be compared with the others
    // without finding itself. Without b1 no output gives x the value 1, as a1 has the value 0.
    EXPECT_EQ(m.outputs().FindSameAssignment(x, 1, m.outputs().Find("b1"), FALSE), kNoSlot);
    EXPECT_EQ(m.outputs().FindSameAssignment(x, 1, kNoSlot, TRUE), kNoSlot) << "outputs are never negated";
}

TEST(MachineDictTest, ObjectsSortByTypeOrderWithTheOwnCommandObjectFirst) {
    Machine m;
    m.ids.SetOwnCommandObject("");
    // One object per type, added backwards, plus an unknown type code.
    for (int type = 21; type >= 0; --type)
        m.Object("t" + std::to_string(100 + type), static_cast<WORD>(type));
    // The name follows the pattern 100 + type code, so that the expected list below can be read as
    // type codes.
    m.Object("t199", 99);
    // The number in a name is 100 plus the type code. The three types outside the type order,
    // t102, t116 and t199, land between t100 and t101, and type 13 comes last as t113. As the
    // objects were added from 21 down to 0, the order of adding cannot produce this list.
    Names expected = {"MyCmd", "t100", "t102", "t116", "t199", "t101", "t120", "t121",
                      "t103",  "t104", "t105", "t106", "t107", "t108", "t109", "t110",
                      "t111",  "t112", "t114", "t115", "t117", "t118", "t119", "t113"};
    EXPECT_EQ(SortedNamesOf(m.ids), expected);
    // The order is consistent both ways for types outside the type order (CMD, FUT, unknown).
    const CDictItem* cmd = m.ids.GetAt(m.ids.Find("t102"));
    const CDictItem* fut = m.ids.GetAt(m.ids.Find("t116"));
    // Swapping the arguments has to swap the sign, otherwise the sorted place of an object would
    // depend on which of the two was passed first.
    EXPECT_EQ(m.ids.Compare(cmd, fut), -1);
    EXPECT_EQ(m.ids.Compare(fut, cmd), 1);
    // Objects of one type by name.
    m.Object("a-di", TYPE_DI);
    // t105 is the DI object from the loop. The new one has the same type and a smaller name, so it
    // lands directly before it.
    EXPECT_EQ(m.ids.FindSortedPos("a-di") + 1, m.ids.FindSortedPos("t105"));
}

TEST(MachineDictTest, InputAndOutputCapableObjectsCountInSortedOrder) {
    Machine m;
    m.MakeNew();
    WORD di = m.Object("di", TYPE_DI);
    // The odd spelling is needed because "do" is a C++ keyword.
    WORD dO = m.Object("do", TYPE_DO);
    WORD al = m.Object("al", TYPE_AL);
    WORD cmd = m.Object("cmd", TYPE_CMD);
    // Inputs: own command object (CMD-IN), di. Outputs: own command object, al, do, cmd first by type.
    EXPECT_EQ(m.ids.GetInputObjectSlot(0), 0);
    EXPECT_EQ(m.ids.GetInputObjectSlot(1), di);
    EXPECT_EQ(m.ids.GetInputObjectSlot(2), kNoSlot);
    EXPECT_EQ(m.ids.GetInputObjectIndex(dO), kNoSlot);
    // The index counts output-capable objects only, in sorted order: MyCmd is 0, cmd 1, al 2 and
    // do 3. The input di takes no number.
    EXPECT_EQ(m.ids.GetOutputObjectIndex(dO), 3);
    EXPECT_EQ(m.ids.GetOutputObjectSlot(1), cmd);
    EXPECT_EQ(m.ids.GetOutputObjectAt(2)->GetName(), "al");
    // An index past the last match gives a null pointer here and kNoSlot in the slot variant
    // above, so callers have to check before using the result.
    EXPECT_EQ(m.ids.GetInputObjectAt(5), nullptr);
    (void)al;

    CListModel box;
    // The return value is the size of the whole dictionary, 5 with di, and not the 4 rows that end
    // up in the box.
    EXPECT_EQ(m.ids.FillOutputObjectList(&box), m.ids.GetCount());
    EXPECT_EQ(box.Texts(), (Names{"MyCmd", "cmd", "al", "do"}));
    // The item data differs by row: the own command object carries a pointer to its clear values,
    // while the plain output do carries 0.
    EXPECT_EQ(box.GetItemData(0), reinterpret_cast<DWORD_PTR>(g_DictTypes.GetCmdClearValues()));
    EXPECT_EQ(box.GetItemData(3), 0u);
    // The same box is used again without being emptied, so each fill has to replace the rows of
    // the one before.
    m.ids.FillInputObjectList(&box);
    EXPECT_EQ(box.Texts(), (Names{"MyCmd", "di"}));
    m.ids.FillCommandObjectList(&box);
    EXPECT_EQ(box.Texts(), (Names{"cmd"}));
    // In the command list the item data is the address of the object itself, so a row is usable
    // only as long as that object exists. The own command object has the type CMD_IN and is not
    // listed.
    EXPECT_EQ(box.GetItemData(0), reinterpret_cast<DWORD_PTR>(m.ids.GetIdAt(cmd)));
}

TEST(MachineDictTest, DictionariesByKind) {
    Machine m;
    EXPECT_EQ(m.dicts.GetDict(0), &m.inputs());
    EXPECT_EQ(m.dicts.GetDict(1), &m.outputs());
    EXPECT_EQ(m.dicts.GetDict(2), &m.states());
    EXPECT_EQ(m.dicts.GetDict(3), &m.ids);
    // Kinds run from 0 to 3, and a number outside on either side gives a null pointer instead of
    // an out-of-range access.
    EXPECT_EQ(m.dicts.GetDict(4), nullptr);
    EXPECT_EQ(m.dicts.GetDict(-1), nullptr);
    for (CDict* pDict : {m.dicts.GetDict(0), m.dicts.GetDict(1), m.dicts.GetDict(2), m.dicts.GetDict(3)})
        EXPECT_TRUE(pDict->KeepsSlots());
    CDictPrintPos pos;
    EXPECT_EQ(m.dicts.PrintDictionaries(nullptr, &pos), 0);
    // The print position ends at 4, one past the last kind, even though the call was given a null
    // first argument and returned 0.
    EXPECT_EQ(pos.m_nDict, 4);
}

// One file version with the sorted state names and the messages expected after the conversion;
// hasInit tells whether the old file already had a state named Init.
struct InitConversionCase {
    const char* what;
    BYTE minor;
    bool hasInit;
    Names states;
    std::vector<std::string> messages;
};

class InitConversionTest : public testing::TestWithParam<InitConversionCase> {};

TEST_P(InitConversionTest, OldFilesGetTheInitState) {
    const InitConversionCase& c = GetParam();
    Machine m;
    m.states().AddOwned(std::make_unique<CStateName>("Run", -1));
    if (c.hasInit)
        m.states().AddOwned(std::make_unique<CStateName>("Init", 4));
    // ConvertOldInitState takes no version argument and works with the file version in force, so
    // the scope has to be open before the call.
    CFileVersionScope version(0, c.minor);
    EXPECT_EQ(m.states().ConvertOldInitState(), 1);
    EXPECT_EQ(SortedNamesOf(m.states()), c.states) << c.what;
    EXPECT_EQ(m.ui->Messages(), c.messages) << c.what;
    if (c.hasInit) {
        // Run took slot 0, so Init with the value 4 went into slot 1. After a conversion from
        // before 0.97 the state in that slot has the value -1; from 0.97 on the 4 is left alone.
        EXPECT_EQ(m.states().GetStateAt(1)->GetValue(), c.minor < 97 ? -1 : 4);
    }
}

const std::string kRenamed = "State Name \"Init\" changed to \"Init-Old\" \n during conversion!";
const std::string kAdded =
    "State Name \"Init\" automatically added during conversion\n you must use this name for the Init state\"";

// The order of the messages counts: the old Init is renamed before the new one is added, because a
// dictionary refuses a name it already holds. From 0.97 on nothing is changed or reported.
INSTANTIATE_TEST_SUITE_P(Versions, InitConversionTest,
                         testing::Values(
                             InitConversionCase{
                                 "0.96 with Init", 96, true, {"Init", "Init-Old", "Run"}, {kRenamed, kAdded}},
                             InitConversionCase{"0.96 without", 96, false, {"Init", "Run"}, {kAdded}},
                             InitConversionCase{"0.97", 97, true, {"Init", "Run"}, {}}));

TEST(MachineDictTest, TemplateStatesBecomeTheFixedStates) {
    Machine m;
    m.MakeNew("pump");
    CTemplateData& pump = m.Template("PUMP");
    pump.States().SetAtSlot(0, new CStateName("Init", -1));
    // The gaps between slots 0, 3 and 5 are deliberate: each fixed state stores its template slot
    // as its value, which would look the same as its position if the slots were dense.
    pump.States().SetAtSlot(3, new CStateName("Fill", -1));
    pump.States().SetAtSlot(5, new CStateName("Drain", -1));
    m.states().InitFromTemplate(pump.GetStates());
    EXPECT_EQ(SortedNamesOf(m.states()), (Names{"Init", "Fill", "Drain"}));
    EXPECT_EQ(m.states().GetFixedCount(), 3);
    EXPECT_EQ(m.states().GetStateAt(m.states().Find("Drain"))->GetValue(), 5);
    m.states().AddOwned(std::make_unique<CStateName>("Alpha", -1));
    EXPECT_EQ(SortedNamesOf(m.states()), (Names{"Init", "Fill", "Drain", "Alpha"}));

    // The template renames Fill, drops Drain and gains Wait.
    pump.States().GetAt(3)->SetName("Filling");
    pump.States().RemoveAt(5);
    pump.States().InsertAt(1, new CStateName("Wait", -1));
    WORD waitSlot = pump.States().Find("Wait");
    // A value ties a machine state to a template slot. Slot 3 is still filled, now under the name
    // Filling; slot 5 is empty, so Drain loses its tie; the slot of Wait is new. Three template
    // states remain, hence the fixed count of 3.
    EXPECT_EQ(m.states().SyncWithTemplate(), 1);
    EXPECT_EQ(m.states().GetFixedCount(), 3);
    Names names = SortedNamesOf(m.states());
    EXPECT_EQ(Names(names.begin(), names.begin() + 3), (Names{"Init", "Wait", "Filling"}));
    WORD drain = m.states().Find("Drain");
    ASSERT_NE(drain, kNoSlot) << "a state the template lost stays, no longer fixed";
    EXPECT_EQ(m.states().GetStateAt(drain)->GetValue(), -1);
    EXPECT_GE(m.states().GetSortedPos(drain), 3);
    // State values are signed, with -1 for a state that has no template slot, so the slot is cast
    // before the comparison.
    EXPECT_EQ(m.states().GetStateAt(m.states().Find("Wait"))->GetValue(), static_cast<short>(waitSlot));
    EXPECT_EQ(m.states().GetStateAt(m.states().Find("Filling"))->GetValue(), 3);

    m.states().DetachTemplate();
    // Detaching leaves Init as the only fixed state. Wait stays in the dictionary, but its value
    // goes back to -1.
    EXPECT_EQ(m.states().GetFixedCount(), 1);
    EXPECT_EQ(m.states().GetStateAt(m.states().Find("Wait"))->GetValue(), -1);
}

TEST(MachineDictTest, SyncWithTemplateWithoutTheTemplate) {
    Machine m;
    m.MakeNew();
    EXPECT_EQ(m.states().SyncWithTemplate(), 0) << "no template";
    m.ids.SetOwnCommandObject("absent");
    // The results tell the cases apart: 0 without a template name, 2 when the named template is
    // not loaded, and 1 for the successful run in the test above. Neither of the two cases here
    // touches the states.
    EXPECT_EQ(m.states().SyncWithTemplate(), 2) << "template not loaded";
    EXPECT_EQ(SortedNamesOf(m.states()), Names{"Init"});
}

struct OldValueCase {
    BYTE minor;
    // Expected values after the conversion. Before it they are 2 for the DI input, 1 for the DO
    // output, 5 and 6 for the counter outputs and 5 for the counter input.
    WORD diInput, doOutput, cntOutput5, cntOutput6, cntInput5;
};

class OldValueTest : public testing::TestWithParam<OldValueCase> {};

TEST_P(OldValueTest, ValuesOfOldFilesAreConverted) {
    const OldValueCase& c = GetParam();
    Machine m;
    m.MakeNew();
    WORD di = m.Object("di", TYPE_DI);
    WORD dO = m.Object("do", TYPE_DO);
    WORD cnt = m.Object("cnt", TYPE_ECNT);
    WORD i1 = m.Input("d", di, 2);
    // Zero is the lower limit: it stays 0 even at 0.90, where the DI value 2 drops to 1.
    WORD i0 = m.Input("d0", di, 0);
    WORD ic = m.Input("c", cnt, 5);
    WORD o1 = m.Output("o", dO, 1);
    WORD o5 = m.Output("c5", cnt, 5);
    WORD o6 = m.Output("c6", cnt, 6);
    // Slot 40 holds no object. The conversion depends on the type of the object, so without one
    // the value 5 has to stay, although a counter output would go to 6.
    WORD ghost = m.Output("ghost", 40, 5);
    CFileVersionScope version(0, c.minor);
    m.inputs().ConvertOldValues();
    m.outputs().ConvertOldValues();
    EXPECT_EQ(m.inputs().GetInputAt(i1)->GetValue(), c.diInput);
    EXPECT_EQ(m.inputs().GetInputAt(i0)->GetValue(), 0);
    EXPECT_EQ(m.inputs().GetInputAt(ic)->GetValue(), c.cntInput5);
    auto out = [&](WORD slot) { return static_cast<COutName*>(m.outputs().GetAt(slot))->GetValue(); };
    EXPECT_EQ(out(o1), c.doOutput);
    EXPECT_EQ(out(o5), c.cntOutput5);
    EXPECT_EQ(out(o6), c.cntOutput6);
    EXPECT_EQ(out(ghost), 5) << "names without their object stay";
}

// Two limits are checked from both sides. Below 0.91 the DI and DO values drop by one, 2 to 1 and
// 1 to 0. Below 0.92 the counter outputs rise by one, 5 to 6 and 6 to 7, while the counter input
// keeps its 5.
INSTANTIATE_TEST_SUITE_P(Versions, OldValueTest,
                         testing::Values(OldValueCase{90, 1, 0, 6, 7, 5}, OldValueCase{91, 2, 1, 6, 7, 5},
                                         OldValueCase{92, 2, 1, 5, 6, 5}));

TEST(MachineDictTest, CopiesKeepSlotsOrderAndClasses) {
    Machine m;
    m.MakeNew("pump");
    WORD x = m.Object("x", TYPE_DO);
    WORD y = m.Object("y", TYPE_VFSM, "PUMP");
    // The hole left by x makes slots and positions differ. A copy that closed the hole would move
    // y, and the outputs that refer to y by slot would point to the wrong object.
    m.ids.RemoveAt(x);
    m.Output("o1", y, 0);
    m.Output("o2", y, 0);
    m.outputs().RemoveAt(0);
    m.inputs().AddOwned(std::make_unique<CFsmName>("busy", y, 2, FALSE, FALSE));
    m.states().AddOwned(std::make_unique<CStateName>("Run", -1));

    CIdDict ids;
    ASSERT_EQ(ids.CopyFrom(m.ids), 1);
    EXPECT_EQ(ids.SortedSlots(), m.ids.SortedSlots());
    EXPECT_EQ(ids.GetSlotCount(), m.ids.GetSlotCount());
    // The copy has objects of its own, so changing or destroying one dictionary does not affect
    // the items of the other.
    EXPECT_NE(ids.GetAt(y), m.ids.GetAt(y));
    EXPECT_EQ(ids.GetIdAt(y)->GetDescription(), "PUMP");

    CIODict outputs;
    ASSERT_EQ(outputs.CopyFrom(m.outputs()), 1);
    EXPECT_EQ(outputs.SortedSlots(), m.outputs().SortedSlots());
    EXPECT_EQ(outputs.GetSlotCount(), 2);
    // The copied outputs still refer to the object dictionary of the source machine, not to the
    // ids copied above.
    EXPECT_EQ(outputs.GetIdDict(), &m.ids);

    CInputDict inputs;
    m.inputs().SetTmplCmdCount(0);
    ASSERT_EQ(inputs.CopyFrom(m.inputs()), 1);
    // The entry was added as a CFsmName, and the copy has to keep that derived class instead of
    // reducing it to a plain input name.
    EXPECT_NE(dynamic_cast<CFsmName*>(inputs.GetAt(inputs.Find("busy"))), nullptr);
    EXPECT_EQ(inputs.SortedSlots(), m.inputs().SortedSlots());

    CStateDict states;
    ASSERT_EQ(states.CopyFrom(m.states()), 1);
    EXPECT_EQ(states.GetFixedCount(), 1);
    EXPECT_EQ(SortedNamesOf(states), (Names{"Init", "Run"}));
}

TEST(MachineDictTest, ResortAndRefreshTellsTheNameListsOfItsKind) {
    Machine m;
    m.MakeNew();
    m.outputs().ResortAndRefresh();
    m.inputs().ResortAndRefresh();
    auto calls = m.app->CallsOf("RefreshNameLists");
    ASSERT_EQ(calls.size(), 2u);
    // The value passed on is the dictionary kind, with the same numbers as GetDict: 1 for outputs
    // and 0 for inputs.
    EXPECT_EQ(calls[0].value, 1);
    EXPECT_EQ(calls[1].value, 0);
}

TEST(MachineDictTest, CurrentIdDictNeverOutlivesItsDictionary) {
    auto outer = std::make_unique<CIdDict>();
    SetCurrentIdDict(outer.get());
    {
        CIdDict inner;
        // The scope is declared after inner and so ends first, while inner still exists. It
        // remembers outer as the dictionary to go back to.
        CCurrentIdDictScope scope(&inner);
        EXPECT_EQ(GetCurrentIdDict(), &inner);
        outer.reset(); // the dictionary the scope would restore goes away
    }
    // Going back to the remembered pointer would leave a dangling one, so the current dictionary
    // has to be null here.
    EXPECT_EQ(GetCurrentIdDict(), nullptr);
    {
        auto gone = std::make_unique<CIdDict>();
        SetCurrentIdDict(gone.get());
    }
    // Without any scope, the end of the dictionary itself has to clear the current pointer.
    EXPECT_EQ(GetCurrentIdDict(), nullptr);
}

TEST(MachineDictTest, AllDictRecordRoundTripsAndOldFilesCarryTheObjectIds) {
    Machine m;
    m.MakeNew();
    WORD di = m.Object("di", TYPE_DI);
    m.Input("k", di, 1, TRUE);
    m.Output("o", 0, 0);
    m.states().AddOwned(std::make_unique<CStateName>("Run", -1));
    auto bytes = StoreBytes([&](CArchive& ar) { m.dicts.Serialize(ar); });

    Machine loaded;
    // The current record leaves out the object ids, and inputs and outputs refer to objects by
    // slot, so the ids are put in place before loading.
    loaded.ids.CopyFrom(m.ids);
    LoadBytes(bytes, [&](CArchive& ar) { loaded.dicts.Serialize(ar); });
    EXPECT_EQ(SortedNamesOf(loaded.inputs()), SortedNamesOf(m.inputs()));
    EXPECT_EQ(loaded.inputs().SortedSlots(), m.inputs().SortedSlots());
    EXPECT_EQ(SortedNamesOf(loaded.outputs()), Names{"o"});
    EXPECT_EQ(SortedNamesOf(loaded.states()), (Names{"Init", "Run"}));
    EXPECT_EQ(loaded.states().GetFixedCount(), 1);
    EXPECT_TRUE(loaded.inputs().GetInputAt(loaded.inputs().Find("k"))->GetNegated());
    // Storing the loaded dictionaries again and comparing bytes also catches stored fields that
    // the checks above do not look at.
    auto again = StoreBytes([&](CArchive& ar) { loaded.dicts.Serialize(ar); });
    EXPECT_EQ(again, bytes);

    // Before 0.94 the object ids follow the three name records (a 0.93 file: no fixed count, no
    // template-command count).
    ArchiveBytes oldFile;
    // A record starts with two counts, followed for each entry by its slot, its class and its
    // fields. The 7 is the stored value of Init.
    oldFile.U16(1).U16(1).U16(0).NewClass("CStateName").U16(7).Str("Init"); // states
    oldFile.U16(0).U16(0);                                                  // inputs
    oldFile.U16(0).U16(0);                                                  // outputs
    oldFile.U16(2).U16(2).U16(0).NewClass("CIdName").Str("MyCmd").U16(TYPE_CMD_IN).Str("");
    // Class references count classes and objects together: CStateName is 1, its object 2 and
    // CIdName 3. Another state or name ahead of this point would shift the number.
    oldFile.U16(1).OldClass(3).Str("di").U16(TYPE_DI).Str("");
    Machine old;
    {
        CFileVersionScope version(0, 93);
        LoadBytes(oldFile.Bytes(), [&](CArchive& ar) { old.dicts.Serialize(ar); });
    }
    EXPECT_EQ(SortedNamesOf(old.ids), (Names{"MyCmd", "di"}));
    // The 7 from the file does not survive loading, and the fixed count below is 0 because a 0.93
    // file has none to read.
    EXPECT_EQ(old.states().GetStateAt(0)->GetValue(), -1);
    EXPECT_EQ(old.states().GetFixedCount(), 0);
}

// The input dictionary: its sort order, adding, replacing and deleting names and pairs, the commands
// taken over from the template, and its record.

#include "model/ArchiveBytes.h"
#include "model/ArchiveHelpers.h"
#include "model/MachineFixture.h"

#include "model/dict/CmdFromTmpl.h"
#include "model/dict/TmplCmdName.h"
#include "model/support/FileVersion.h"
#include "model/types/DictTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Names = std::vector<std::string>;
using Pairs = std::vector<DWORD>;

namespace {

// A machine with a DI object, a machine object M and the own command object.
struct InputMachine : Machine {
    // Slots in the object dictionary. MakeNew fills slot 0 with the own command object, so Key, M
    // and N get 1, 2 and 3. The parameter table further down writes 2 for M, so the order of
    // creation must stay.
    WORD di = 0;
    WORD mach = 0;
    WORD other = 0;
    InputMachine() {
        MakeNew();
        di = Object("Key", TYPE_DI);
        mach = Object("M", TYPE_VFSM);
        other = Object("N", TYPE_VFSM);
    }
    // Gives null for an empty slot and for a name that has no pairs, so it also serves to test
    // which kind of item a slot holds.
    CFsmName* Fsm(WORD slot) { return dynamic_cast<CFsmName*>(inputs().GetAt(slot)); }
    // Returns -1 on refusal. Otherwise the low word is the slot, and the high word is the index of
    // the pair, or 0xFFFF for a name without pairs.
    LONG Add(const std::string& name, WORD object, WORD value, BOOL negated = FALSE) {
        return inputs().AddInputName(CInputName(name, object, value, FALSE, negated));
    }
};

// Complex expressions on, the name "Run" with two pairs on the machine object and "K" on the key.
struct PairMachine : InputMachine {
    WORD run = 0;
    WORD key = 0;
    PairMachine() {
        // Has to come before the second "Run", which would otherwise be refused and leave one
        // pair.
        SetComplexExpression(1);
        // The slot is taken from the first call; the second adds a pair to the same item.
        run = ResultLow(Add("Run", mach, 2));
        Add("Run", mach, 4);
        key = ResultLow(Add("K", di, 1));
    }
};

} // namespace

TEST(InputDictTest, AlwaysThenTemplateCommandsThenNamesByObject) {
    InputMachine m;
    m.Input("A", m.di, 0);
    m.inputs().AddOwned(std::make_unique<CCmdFromTmpl>(CTmplCmdName("AAA", 1), 0));
    m.inputs().AddOwned(std::make_unique<CCmdFromTmpl>(CTmplCmdName("ZZZ", 2), 1));
    m.Input("B", 0, 3);
    // The group counts before the name: "ZZZ" from the template stands ahead of "B". "B" on the
    // own command object precedes "A" on the key, although it sorts later by name.
    EXPECT_EQ(SortedNamesOf(m.inputs()), (Names{"always", "AAA", "ZZZ", "B", "A"}));
}

struct ComplexCase {
    // Passed to SetComplexExpression: 0 refuses a second pair, 1 allows it.
    int setting;
    WORD secondState;
    LONG expected; // -1, or the pair index in the high word with the existing slot
    // The pairs the name must hold afterwards, in ascending order.
    Pairs pairs;
};

class ComplexExpressionTest : public testing::TestWithParam<ComplexCase> {};

TEST_P(ComplexExpressionTest, SecondPairOnAName) {
    const ComplexCase& c = GetParam();
    InputMachine m;
    m.SetComplexExpression(c.setting);
    LONG first = m.Add("Running", m.mach, 3);
    ASSERT_EQ(ResultHigh(first), 0);
    WORD slot = ResultLow(first);
    LONG second = m.Add("Running", m.mach, c.secondState);
    // The pair index is the place in the sorted list. Adding state 1 to a name with state 3 gives
    // index 0, and the earlier pair moves to 1, so pair indexes kept from before are no longer
    // right.
    EXPECT_EQ(second, c.expected == -1 ? -1 : MakeInputResult(static_cast<WORD>(c.expected), slot));
    EXPECT_EQ(m.Fsm(slot)->GetPairs(), c.pairs);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ComplexExpressionTest,
    testing::Values(ComplexCase{0, 5, -1, {CFsmName::MakePair(2, 3)}},
                    ComplexCase{1, 5, 1, {CFsmName::MakePair(2, 3), CFsmName::MakePair(2, 5)}},
                    ComplexCase{1, 1, 0, {CFsmName::MakePair(2, 1), CFsmName::MakePair(2, 3)}},
                    ComplexCase{1, 3, -1, {CFsmName::MakePair(2, 3)}} /* the pair exists */));

TEST(InputDictTest, AddingNames) {
    InputMachine m;
    m.SetComplexExpression(1);
    LONG key = m.Add("High", m.di, 1, TRUE);
    // A name on a DI object has no pairs, hence 0xFFFF in the high word.
    ASSERT_EQ(ResultHigh(key), 0xFFFF);
    EXPECT_EQ(m.inputs().GetAt(ResultLow(key))->GetRuntimeClass(), RUNTIME_CLASS(CInputName));
    EXPECT_TRUE(m.inputs().GetInputAt(ResultLow(key))->GetNegated());
    EXPECT_EQ(m.Add("High", m.di, 0), -1) << "the name exists on a DI object";
    EXPECT_EQ(m.Add("High", m.mach, 0), -1) << "the existing name is not on a machine object";
    // A pair on another machine object joins the name.
    LONG run = m.Add("Run", m.mach, 2);
    // Pairs are ordered by object first: state 0 of N comes after state 2 of M, so the index is 1.
    EXPECT_EQ(m.Add("Run", m.other, 0), MakeInputResult(1, ResultLow(run)));
}

TEST(InputDictTest, ReplacingNamesAndPairs) {
    PairMachine m;
    const WORD run = m.run;
    const WORD key = m.key;

    // Pair 0 to a pair the name has: status 1, nothing changes.
    CFsmName* before = m.Fsm(run);
    // The first argument packs the pair index into the high word and the slot into the low word.
    // In the result, 0xFFFF in the low word means that nothing was replaced.
    EXPECT_EQ(m.inputs().ReplaceInputName(DWORD(0) << 16 | run, CInputName("Run", m.mach, 4, FALSE, FALSE)),
              MakeInputResult(1, 0xFFFF));
    // The same pointer shows that the item was not rebuilt even though the name was looked up and
    // compared.
    EXPECT_EQ(m.Fsm(run), before);
    EXPECT_EQ(before->GetPairCount(), 2);

    // Pair 0 to a new state: the new pair index, same slot, a new item.
    LONG changed = m.inputs().ReplaceInputName(run, CInputName("Running", m.mach, 9, TRUE, TRUE));
    // The pairs had states 2 and 4. State 2 goes and 9 comes in behind 4, so the edited pair moves
    // from index 0 to 1. The pointer taken earlier must not be used from here on.
    EXPECT_EQ(changed, MakeInputResult(1, run));
    ASSERT_NE(m.Fsm(run), nullptr);
    EXPECT_EQ(m.Fsm(run)->GetName(), "Running");
    EXPECT_EQ(m.Fsm(run)->GetPairs(), (Pairs{CFsmName::MakePair(m.mach, 4), CFsmName::MakePair(m.mach, 9)}));
    EXPECT_TRUE(m.Fsm(run)->GetInit());

    // A pair replaced by a name on another kind of object asks first.
    m.ui->QueueAnswer(IDCANCEL);
    // The answer is queued before the call because the question is asked inside it. Status 2
    // stands for the cancelled question, and the name stays.
    EXPECT_EQ(m.inputs().ReplaceInputName(DWORD(1) << 16 | run, CInputName("Lo", m.di, 0, FALSE, FALSE)),
              MakeInputResult(2, 0xFFFF));
    EXPECT_EQ(m.ui->Messages(), Names{"Do You want change name of VFSM ObjectID to another ObjectID?"});
    EXPECT_EQ(m.inputs().GetName(run), "Running");
    m.ui->QueueAnswer(IDOK);
    // After OK the whole name is replaced, not just pair 1: the item becomes a plain name in the
    // same slot, and the other pair is gone too.
    EXPECT_EQ(m.inputs().ReplaceInputName(DWORD(1) << 16 | run, CInputName("Lo", m.di, 0, FALSE, FALSE)),
              MakeInputResult(0xFFFF, run));
    EXPECT_EQ(m.inputs().GetAt(run)->GetRuntimeClass(), RUNTIME_CLASS(CInputName));

    // The whole name: refused when another name has the new name.
    EXPECT_EQ(m.inputs().ReplaceInputName(0xFFFF0000u | key, CInputName("Lo", m.di, 1, FALSE, FALSE)),
              MakeInputResult(0, 0xFFFF));
    // 0xFFFF as pair index means the whole name. The other direction works as well: the plain name
    // turns into one with pairs, and its first pair has index 0.
    EXPECT_EQ(m.inputs().ReplaceInputName(0xFFFF0000u | key, CInputName("Up", m.mach, 1, FALSE, FALSE)),
              MakeInputResult(0, key));
    EXPECT_NE(m.Fsm(key), nullptr);
    // Slot 77 is empty, which gives the same answer as a name already in use.
    EXPECT_EQ(m.inputs().ReplaceInputName(0xFFFF0000u | 77, CInputName("X", m.di, 1, FALSE, FALSE)),
              MakeInputResult(0, 0xFFFF));
}

TEST(InputDictTest, DeletingNamesAndPairs) {
    PairMachine m;
    const WORD run = m.run;
    const WORD key = m.key;
    // The steps run in order on one machine, each starting from what the one before left behind.
    struct Step {
        WORD slot, pair;
        BOOL pairOnly;
        // -2 for an empty slot, -1 when the last pair may not go, 1 when the whole name was
        // deleted, 2 when one pair was.
        int expected;
        // Pairs left on "Run", compared only while that name exists; the last two steps skip the
        // comparison.
        WORD pairsLeft;
    } steps[] = {
        {77, 0, FALSE, -2, 2}, // empty slot
        {run, 1, TRUE, 2, 1},  // one of two pairs
        {run, 0, TRUE, -1, 1}, // the last pair stays with the pair-only flag
        {run, 0, FALSE, 1, 0}, // the whole name
        {key, 0xFFFF, FALSE, 1, 0},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(m.inputs().DeleteNameOrPair(s.slot, s.pair, s.pairOnly), s.expected) << s.slot;
        if (m.Fsm(run) != nullptr) {
            EXPECT_EQ(m.Fsm(run)->GetPairCount(), s.pairsLeft);
        }
    }
    EXPECT_EQ(m.inputs().GetAt(run), nullptr);
    EXPECT_EQ(SortedNamesOf(m.inputs()), Names{"always"});
}

TEST(InputDictTest, ListRowsCountPairsAfterAlways) {
    InputMachine m;
    m.SetComplexExpression(1);
    // Object 0 is the own command object, and its names come first after "always".
    WORD a = ResultLow(m.Add("A", 0, 1));
    WORD run = ResultLow(m.Add("Run", m.mach, 2));
    m.Add("Run", m.mach, 4);
    WORD key = ResultLow(m.Add("K", m.di, 1));
    // Rows: A (own command object), Run pair 0, Run pair 1 (VFSM before DI in the type order), K.
    EXPECT_EQ(m.inputs().GetListRow(a, 0xFFFF), 0);
    EXPECT_EQ(m.inputs().GetListRow(run, 0), 1);
    // Each pair takes a row of its own, so "Run" fills rows 1 and 2 and "K" follows at 3.
    EXPECT_EQ(m.inputs().GetListRow(run, 1), 2);
    EXPECT_EQ(m.inputs().GetListRow(key, 0xFFFF), 3);
    // "Run" has pairs 0 and 1 only; a pair that does not exist has no row, and neither has
    // "always".
    EXPECT_EQ(m.inputs().GetListRow(run, 2), kNoSlot);
    EXPECT_EQ(m.inputs().GetListRow(m.inputs().Find("always"), 0xFFFF), kNoSlot);
}

namespace {
// A machine based on template PUMP with commands Start (slot 0, 4) and Stop (slot 2, 5) taken over.
struct CommandMachine : Machine {
    CTemplateData* pump = nullptr;
    // Slots in the input dictionary, not to be confused with the template slots 0 and 2 of the
    // same commands.
    WORD start = 0, stop = 0;
    CommandMachine() {
        MakeNew("pump");
        pump = &Template("Pump");
        pump->AddCommand(0, "Start", 4);
        // Slot 1 of the template stays empty, so a mix-up of slot and running index would show.
        pump->AddCommand(2, "Stop", 5);
        // The last argument is the command's slot in the template, which has to match the slot it
        // is copied from; the update finds the command again through it.
        start = inputs().AddOwned(std::make_unique<CCmdFromTmpl>(
            *static_cast<const CTmplCmdName*>(pump->GetCommands().GetAt(0)), 0));
        stop = inputs().AddOwned(std::make_unique<CCmdFromTmpl>(
            *static_cast<const CTmplCmdName*>(pump->GetCommands().GetAt(2)), 2));
        // Set by hand to match the two commands added above; the tests on updating and deleting
        // start from this count.
        inputs().SetTmplCmdCount(2);
    }
};
} // namespace

TEST(InputDictTest, TemplateCommandsFollowTheTemplate) {
    CommandMachine m;
    EXPECT_EQ(m.inputs().UpdateCommandsFromTemplate(), 0);

    static_cast<CTmplCmdName*>(m.pump->Commands().GetAt(0))->SetValue(8);
    EXPECT_EQ(m.inputs().UpdateCommandsFromTemplate(), 0) << "a changed value alone is no change";
    // The new number is copied although the result was 0, so 0 does not mean that nothing was
    // written.
    EXPECT_EQ(m.inputs().GetInputAt(m.start)->GetValue(), 8);

    m.pump->Commands().GetAt(0)->SetName("Go");
    // The renamed command is recognised by its template slot, so the item keeps its place and
    // takes the new name.
    EXPECT_EQ(m.inputs().UpdateCommandsFromTemplate(), 1);
    EXPECT_EQ(m.inputs().GetName(m.start), "Go");
    EXPECT_NE(dynamic_cast<CCmdFromTmpl*>(m.inputs().GetAt(m.start)), nullptr);
    EXPECT_EQ(SortedNamesOf(m.inputs()), (Names{"always", "Go", "Stop"}));

    // The template lost Stop: it becomes a plain name in the same slot.
    m.pump->Commands().RemoveAt(2);
    EXPECT_EQ(m.inputs().UpdateCommandsFromTemplate(), 1);
    EXPECT_EQ(m.inputs().GetTmplCmdCount(), 1);
    ASSERT_NE(m.inputs().GetAt(m.stop), nullptr);
    EXPECT_EQ(m.inputs().GetAt(m.stop)->GetRuntimeClass(), RUNTIME_CLASS(CInputName));
    // The name keeps its last value, so expressions that refer to this slot still have a command
    // behind them.
    EXPECT_EQ(m.inputs().GetInputAt(m.stop)->GetValue(), 5);

    m.ids.SetOwnCommandObject("absent");
    // 2 is the answer when the template set for the own command object has not been loaded.
    EXPECT_EQ(m.inputs().UpdateCommandsFromTemplate(), 2);

    // Detaching needs no template: it works here although "absent" cannot be found.
    m.inputs().DetachTemplateCommands();
    EXPECT_EQ(m.inputs().GetTmplCmdCount(), 0);
    EXPECT_EQ(m.inputs().GetAt(m.start)->GetRuntimeClass(), RUNTIME_CLASS(CInputName));
    EXPECT_EQ(m.inputs().GetName(m.start), "Go");
}

TEST(InputDictTest, CommandValuesMustBeUnique) {
    CommandMachine m;
    WORD a = 0, b = 0;
    EXPECT_EQ(m.inputs().FindCommandValueConflict(a, b), 0);
    // Value 5 is also that of Stop. Result 2 reports two names of the dictionary, the template
    // command in a and the own one in b.
    WORD own = m.Input("Own", 0, 5);
    EXPECT_EQ(m.inputs().FindCommandValueConflict(a, b), 2);
    EXPECT_EQ(a, m.stop);
    EXPECT_EQ(b, own);
    m.inputs().GetInputAt(own)->SetValue(4);
    // The dictionary now holds 7, 5 and 4, with no value twice. The template itself still gives
    // Start the number 4, which "Own" has as well, and that makes result 3.
    m.inputs().GetInputAt(m.start)->SetValue(7);
    EXPECT_EQ(m.inputs().FindCommandValueConflict(a, b), 3) << "an own command with a template number";
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, own);
    m.ids.SetOwnCommandObject("absent");
    EXPECT_EQ(m.inputs().FindCommandValueConflict(a, b), 1);
}

TEST(InputDictTest, DeletingATakenOverCommandLowersTheCount) {
    CommandMachine m;
    EXPECT_EQ(m.inputs().DeleteNameOrPair(m.start, 0xFFFF, FALSE), 1);
    EXPECT_EQ(m.inputs().GetTmplCmdCount(), 1);
    // The deleted command is neither brought back nor counted as a change at the next update.
    EXPECT_EQ(m.inputs().UpdateCommandsFromTemplate(), 0);
}

TEST(InputDictTest, OldPlainNamesOnMachineObjectsKeepTheirSlots) {
    InputMachine m;
    WORD before = m.Input("Busy", m.mach, 3);
    WORD after = m.Input("Idle", m.mach, 1);
    // "Idle" had the highest slot, so the slot count stays at after + 1 while the slot itself is
    // empty.
    m.inputs().RemoveAt(after); // a gap, so that re-adding would give a new slot
    m.inputs().ConvertOldValues();
    auto* pFsm = m.Fsm(before);
    ASSERT_NE(pFsm, nullptr);
    EXPECT_EQ(pFsm->GetName(), "Busy");
    EXPECT_EQ(pFsm->GetPairs(), Pairs{CFsmName::MakePair(m.mach, 3)});
    // An unchanged slot count shows that the item was exchanged in place and no new slot was
    // handed out.
    EXPECT_EQ(m.inputs().GetSlotCount(), after + 1);
}

struct CountVersionCase {
    BYTE minor;
    // Whether the record starts with a word for the number of template commands.
    bool stored;
    WORD expected;
};

class InputRecordTest : public testing::TestWithParam<CountVersionCase> {};

TEST_P(InputRecordTest, TemplateCommandCountByVersion) {
    const CountVersionCase& c = GetParam();
    ArchiveBytes b;
    // The word is 3 in each record that has it, so an expected 0 for version 97 means it was read
    // and then dropped.
    if (c.stored)
        b.U16(3);
    b.U16(1).U16(1).U16(0).NewClass("CInputName").Str("always").U16(0xFFFF).U16(0).U8(1);
    Machine m;
    // Loading looks at the current file version, so this scope must be open around it.
    CFileVersionScope version(0, c.minor);
    LoadBytes(b.Bytes(), [&](CArchive& ar) { m.inputs().Serialize(ar); });
    EXPECT_EQ(m.inputs().GetTmplCmdCount(), c.expected);
    // Finding the name also proves that the reading kept in step: a count word skipped or read
    // wrongly would shift the rest of the record by two bytes.
    EXPECT_EQ(m.inputs().Find("always"), 0);
}

// The cases lie on both sides of two limits: version 94 has no count word, 97 has one that is
// ignored, and from 98 on it is used.
INSTANTIATE_TEST_SUITE_P(Versions, InputRecordTest,
                         testing::Values(CountVersionCase{94, false, 0}, CountVersionCase{97, true, 0},
                                         CountVersionCase{98, true, 3}, CountVersionCase{99, true, 3}));

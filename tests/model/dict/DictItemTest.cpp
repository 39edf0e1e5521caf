// The dictionary items: their archive records per class and version, Assign, and the pair list of
// names on machine objects.

#include "model/ArchiveBytes.h"
#include "model/ArchiveHelpers.h"

#include "model/dict/CmdFromTmpl.h"
#include "model/support/FileVersion.h"
#include "model/dict/FsmName.h"
#include "model/dict/IdName.h"
#include "model/dict/InputName.h"
#include "model/dict/OutName.h"
#include "model/dict/StateName.h"
#include "model/dict/TmplCmdName.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Pairs = std::vector<DWORD>;

// Checks the records of the item classes, and how items are built, assigned and given pairs. Store
// and LoadAs go through SerializeUntagged, so a record holds an item's own fields without a class
// tag, and LoadAs has to be told the class. The parameterised test compares a stored item with
// bytes written by hand, loads these and stores the result again. The other tests feed in records
// that a current item wouldn't write, or work on items in memory.
struct RecordCase {
    const char* what;
    std::function<std::unique_ptr<CDictItem>()> make;
    Bytes record;
};

Bytes Store(CDictItem& item) {
    return StoreBytes([&](CArchive& ar) { ar.SerializeUntagged(item); });
}

// pClass must be CDictItem or derived from it, since the cast isn't checked. The pointer owns the
// object before loading starts, so a load that throws doesn't leak it.
std::unique_ptr<CDictItem> LoadAs(const CRuntimeClass* pClass, const Bytes& bytes) {
    std::unique_ptr<CDictItem> item(static_cast<CDictItem*>(pClass->CreateObject()));
    LoadBytes(bytes, [&](CArchive& ar) { ar.SerializeUntagged(*item); });
    return item;
}

class ItemRecordTest : public testing::TestWithParam<RecordCase> {};

} // namespace

TEST_P(ItemRecordTest, RecordIsByteExactAndReadsBack) {
    const RecordCase& c = GetParam();
    // Made here and not in the parameter, because test parameters must be copyable and a
    // unique_ptr isn't.
    auto item = c.make();
    EXPECT_EQ(Store(*item), c.record) << c.what;
    auto loaded = LoadAs(item->GetRuntimeClass(), c.record);
    // Storing the loaded item again compares all the recorded fields without a getter for each
    // class.
    EXPECT_EQ(Store(*loaded), c.record) << c.what;
    EXPECT_EQ(loaded->GetName(), item->GetName());
}

// In the flag byte init counts 1 and negated 2, so both together give 3. The state value -1 is
// written as the 16-bit 0xFFFF.
INSTANTIATE_TEST_SUITE_P(
    Classes, ItemRecordTest,
    testing::Values(
        RecordCase{"CDictItem", [] { return std::make_unique<CDictItem>("Go"); },
                   ArchiveBytes().Str("Go").Bytes()},
        RecordCase{"CStateName: value before name",
                   [] { return std::make_unique<CStateName>("Run", short(-1)); },
                   ArchiveBytes().U16(0xFFFF).Str("Run").Bytes()},
        RecordCase{"COutName", [] { return std::make_unique<COutName>("Lamp", 3, 0x0102); },
                   ArchiveBytes().Str("Lamp").U16(3).U16(0x0102).Bytes()},
        RecordCase{"CInputName init and negated: byte 3",
                   [] { return std::make_unique<CInputName>("Key", 4, 1, TRUE, TRUE); },
                   ArchiveBytes().Str("Key").U16(4).U16(1).U8(3).Bytes()},
        RecordCase{"CInputName init only: byte 1",
                   [] { return std::make_unique<CInputName>("Key", 4, 1, TRUE, FALSE); },
                   ArchiveBytes().Str("Key").U16(4).U16(1).U8(1).Bytes()},
        RecordCase{"CCmdFromTmpl",
                   [] {
                       // Name and value 5 come from the template command; the id slot is 0. Its
                       // own number 9 comes last, after the flag byte.
                       auto c = std::make_unique<CCmdFromTmpl>(CTmplCmdName("Start", 5), 9);
                       c->SetNegated(TRUE);
                       return c;
                   },
                   ArchiveBytes().Str("Start").U16(0).U16(5).U8(2).U16(9).Bytes()},
        RecordCase{
            "CFsmName with pairs",
            [] {
                // The constructor's 3 and 7 are written twice: as the inherited fields and as a
                // pair. After the flag byte come the pair count 2 and the pairs in sorted order,
                // so the added (2, 9) precedes (3, 7).
                auto f = std::make_unique<CFsmName>("Running", 3, 7, FALSE, FALSE);
                f->AddPair(2, 9);
                return f;
            },
            ArchiveBytes().Str("Running").U16(3).U16(7).U8(0).U16(2).U16(2).U16(9).U16(3).U16(7).Bytes()},
        RecordCase{"CIdName", [] { return std::make_unique<CIdName>("Pump", 1, "PUMP"); },
                   ArchiveBytes().Str("Pump").U16(1).Str("PUMP").Bytes()},
        RecordCase{"CTmplCmdName", [] { return std::make_unique<CTmplCmdName>("Stop", 6); },
                   ArchiveBytes().Str("Stop").U16(6).Bytes()}));

TEST(DictItemTest, FlagByteAndOldStateValuesLoadAsTheVersionSays) {
    // Byte 2 is negated without init, which the record cases above leave out.
    auto input = LoadAs(RUNTIME_CLASS(CInputName), ArchiveBytes().Str("K").U16(1).U16(1).U8(2).Bytes());
    EXPECT_TRUE(static_cast<CInputName&>(*input).GetNegated());
    EXPECT_FALSE(static_cast<CInputName&>(*input).GetInit());

    const Bytes state = ArchiveBytes().U16(4).Str("Run").Bytes();
    struct {
        BYTE major, minor;
        // Up to 0.98 the stored 4 is dropped for -1; from 0.99 it counts. In 1.1 the minor number
        // is below 99, so the major one must be compared first.
        short expected;
    } versions[] = {{0, 98, -1}, {0, 99, 4}, {1, 1, 4}};
    for (const auto& v : versions) {
        // Made anew in each round, so that one version ends before the next begins.
        CFileVersionScope scope(v.major, v.minor);
        auto loaded = LoadAs(RUNTIME_CLASS(CStateName), state);
        EXPECT_EQ(static_cast<CStateName&>(*loaded).GetValue(), v.expected) << int(v.minor);
    }
}

TEST(DictItemTest, FsmNamePairsLoadSortedWithoutRepeats) {
    // The fields give (3, 8) and the list of four gives (3, 8), (2, 9), (3, 8) and (3, 1). Three
    // different pairs remain, ordered by object and then by value.
    auto loaded = LoadAs(RUNTIME_CLASS(CFsmName), ArchiveBytes()
                                                      .Str("M")
                                                      .U16(3)
                                                      .U16(8)
                                                      .U8(0)
                                                      .U16(4)
                                                      .U16(3)
                                                      .U16(8)
                                                      .U16(2)
                                                      .U16(9)
                                                      .U16(3)
                                                      .U16(8)
                                                      .U16(3)
                                                      .U16(1)
                                                      .Bytes());
    auto& fsm = static_cast<CFsmName&>(*loaded);
    EXPECT_EQ(fsm.GetPairs(),
              (Pairs{CFsmName::MakePair(2, 9), CFsmName::MakePair(3, 1), CFsmName::MakePair(3, 8)}));
}

TEST(DictItemTest, DefaultsOfTheConstructors) {
    EXPECT_EQ(CStateName().GetValue(), -1);
    EXPECT_EQ(CTmplCmdName().GetValue(), 0xFFFF);
    EXPECT_EQ(CCmdFromTmpl().GetTmplId(), 0xFFFF);
    CCmdFromTmpl command(CTmplCmdName("Go", 12), 4);
    EXPECT_EQ(command.GetName(), "Go");
    EXPECT_EQ(command.GetIdSlot(), 0);
    EXPECT_EQ(command.GetValue(), 12);
    EXPECT_EQ(command.GetTmplId(), 4);
    // Building from a plain input name turns its id slot 6 and value 2 into the only pair and
    // takes over both flags.
    CFsmName fromPlain(CInputName("Busy", 6, 2, TRUE, TRUE));
    EXPECT_EQ(fromPlain.GetPairs(), Pairs{CFsmName::MakePair(6, 2)});
    EXPECT_TRUE(fromPlain.GetInit());
    EXPECT_TRUE(fromPlain.GetNegated());
}

TEST(DictItemTest, AssignCopiesWhatEachClassKnows) {
    COutName out("o", 1, 1);
    // The source is of another class; name, id slot and value are common to both.
    out.Assign(CInputName("i", 5, 6, TRUE, TRUE));
    EXPECT_EQ(out.GetName(), "i");
    EXPECT_EQ(out.GetIdSlot(), 5);
    EXPECT_EQ(out.GetValue(), 6);

    CCmdFromTmpl command(CTmplCmdName("a", 1), 7);
    command.Assign(CCmdFromTmpl(CTmplCmdName("b", 2), 99));
    EXPECT_EQ(command.GetName(), "b");
    EXPECT_EQ(command.GetValue(), 2);
    EXPECT_EQ(command.GetTmplId(), 7) << "the template command id is not copied";

    CFsmName fsm("f", 3, 1, FALSE, FALSE);
    // Unlike the constructor, Assign doesn't turn a plain input name into a pair: the whole object
    // stays as it was.
    fsm.Assign(CInputName("plain", 9, 9, TRUE, TRUE));
    EXPECT_EQ(fsm.GetName(), "f") << "nothing is copied from a plain name";
    EXPECT_EQ(fsm.GetPairs(), Pairs{CFsmName::MakePair(3, 1)});
    CFsmName other("g", 4, 2, TRUE, FALSE);
    other.AddPair(5, 1);
    // The source's pairs replace the old list and aren't merged into it: (3, 1) is gone
    // afterwards.
    fsm.Assign(other);
    EXPECT_EQ(fsm.GetName(), "g");
    EXPECT_EQ(fsm.GetPairs(), other.GetPairs());
    EXPECT_TRUE(fsm.GetInit());

    CIdName id("x", 5, "");
    id.Assign(CIdName("y", 1, "PUMP"));
    EXPECT_EQ(id.GetType(), 1);
    EXPECT_EQ(id.GetDescription(), "PUMP");

    CStateName state("s", -1);
    state.Assign(CStateName("t", 3));
    EXPECT_EQ(state.GetValue(), 3);
}

TEST(FsmNamePairTest, PairsStaySortedAndUnique) {
    CFsmName fsm("M", 2, 9, FALSE, FALSE);
    fsm.AddPair(3, 1);
    fsm.AddPair(3, 8);
    // The list is (2, 9), (3, 1), (3, 8) by now, so (3, 7) goes in at index 2. Adding it again
    // gives 0xFFFF and the count stays at 4.
    EXPECT_EQ(fsm.AddPair(3, 7), 2);
    EXPECT_EQ(fsm.AddPair(3, 7), 0xFFFF);
    EXPECT_EQ(fsm.GetPairCount(), 4);
    EXPECT_TRUE(fsm.IsFirstPairOfObject(0));
    EXPECT_TRUE(fsm.IsFirstPairOfObject(1));
    // Index 2 holds (3, 7), which follows (3, 1) of the same object.
    EXPECT_FALSE(fsm.IsFirstPairOfObject(2));
    EXPECT_TRUE(fsm.IsLastPair(3));
    // Index 0xFFFF is answered with 2 and 9, unlike index 9, which is merely past the end and
    // gives 0xFFFF.
    EXPECT_EQ(fsm.GetPairObject(0xFFFF), 2);
    EXPECT_EQ(fsm.GetPairValue(0xFFFF), 9);
    EXPECT_EQ(fsm.GetPairValue(9), 0xFFFF);
    EXPECT_TRUE(fsm.RefersToId(3));
    EXPECT_FALSE(fsm.RefersToId(4));
    EXPECT_EQ(fsm.GetIdSlot(), 2) << "the inherited assignment stays";

    const Pairs before = fsm.GetPairs();
    // The old pair may not be taken out before the new one is known to be free, or a refused
    // change would lose (2, 9).
    EXPECT_EQ(fsm.ChangePair(0, 3, 8), -1) << "the new pair exists";
    EXPECT_EQ(fsm.GetPairs(), before);
    EXPECT_EQ(fsm.ChangePair(7, 1, 1), -1) << "no pair at the index";
    // Returns the new index: (4, 0) sorts behind the three pairs of object 3, so it moves from 0
    // to 3.
    EXPECT_EQ(fsm.ChangePair(0, 4, 0), 3);

    // Index 9 is past the four pairs and gives 2. Removing the only pair gives 1 and leaves an
    // empty list, where even index 0 reads as 0xFFFF.
    EXPECT_EQ(fsm.RemovePair(9), 2);
    CFsmName single("S", 1, 1, FALSE, FALSE);
    EXPECT_EQ(single.RemovePair(0), 1);
    EXPECT_EQ(single.GetPairCount(), 0);
    EXPECT_EQ(single.GetPairObject(0), 0xFFFF);
}

// The archive record of the name dictionary: with and without slot numbers, old versions, refusals.

#include "model/ArchiveBytes.h"
#include "model/ArchiveHelpers.h"

#include "model/dict/Dict.h"
#include "model/support/FileVersion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Checks how a dictionary writes itself to an archive and reads itself back, byte by byte. The
// expected records are put together by hand in SlotRecord and PlainRecord, so a change made to
// writer and reader alike still shows up. A dictionary that keeps slots writes its next free slot
// first and a slot number before each item; one that doesn't writes just a count and the items.
// The parameterised tests load such records under several file versions, or with damage, and look
// at what the dictionary then holds.
class SlotKeepingDict : public CDict {
public:
    SlotKeepingDict() { SetKeepSlots(true); }
};

using Bytes = std::vector<std::uint8_t>;
using Names = std::vector<std::string>;
using Slots = std::vector<WORD>;

// Walks sorted positions, not slots, so freed slots leave no gaps in the result.
Names SortedNames(const CDict& dict) {
    Names names;
    for (WORD p = 0; p < dict.GetCount(); ++p)
        names.push_back(*dict.GetNameAtSorted(p));
    return names;
}

// Slots 0, 2 and 7 hold a, c and h; next free slot 8.
void FillSparse(CDict& dict) {
    // Needs an empty dictionary: the eight adds then take slots 0 to 7 in this order.
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h"})
        dict.AddOwned(std::make_unique<CDictItem>(name));
    // Removing an entry doesn't renumber the others, so the slots can be listed as they were given
    // out.
    for (WORD slot : {1, 3, 4, 5, 6})
        dict.RemoveAt(slot);
}

// The record of a slot-keeping dictionary, with its entries in the given order.
Bytes SlotRecord(WORD nextFree, const std::vector<std::pair<WORD, std::string>>& entries) {
    ArchiveBytes b;
    b.U16(nextFree).U16(static_cast<WORD>(entries.size()));
    bool first = true;
    for (const auto& [slot, name] : entries) {
        b.U16(slot);
        // The archive writes a class name once, with its first object. That class has index 1 in
        // the archive's map, and later items refer back to it.
        if (first)
            b.NewClass("CDictItem");
        else
            b.OldClass(1);
        first = false;
        b.Str(name);
    }
    return b.Bytes();
}

// n must not exceed the record's size, or the unsigned subtraction wraps round.
Bytes CutShort(Bytes bytes, std::size_t n) {
    bytes.resize(bytes.size() - n);
    return bytes;
}

Bytes PlainRecord(const Names& names) {
    ArchiveBytes b;
    b.U16(static_cast<WORD>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i == 0)
            b.NewClass("CDictItem");
        else
            b.OldClass(1);
        b.Str(names[i]);
    }
    return b.Bytes();
}

} // namespace

TEST(DictArchiveTest, SlotKeepingRecordIsByteExactAndKeepsSlots) {
    SlotKeepingDict dict;
    FillSparse(dict);
    Bytes stored = StoreBytes([&](CArchive& ar) { dict.Serialize(ar); });
    // Freed slots aren't written; they show only as gaps in the numbers. The leading 8 can't be
    // worked out from the count of 3.
    EXPECT_EQ(stored, SlotRecord(8, {{0, "a"}, {2, "c"}, {7, "h"}}));

    SlotKeepingDict loaded;
    LoadBytes(stored, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.SortedSlots(), (Slots{0, 2, 7}));
    EXPECT_EQ(SortedNames(loaded), (Names{"a", "c", "h"}));
    EXPECT_EQ(loaded.GetSlotCount(), 8);
    EXPECT_EQ(loaded.GetAt(1), nullptr);
    EXPECT_EQ(loaded.Find("h"), 7);
    // The new item gets 8 from the record, not the free slot 1.
    EXPECT_EQ(loaded.AddOwned(std::make_unique<CDictItem>("z")), 8);
}

TEST(DictArchiveTest, RecordWithoutSlotsNumbersAfresh) {
    CDict dict;
    FillSparse(dict);
    Bytes stored = StoreBytes([&](CArchive& ar) { dict.Serialize(ar); });
    EXPECT_EQ(stored, PlainRecord({"a", "c", "h"}));

    CDict loaded;
    LoadBytes(stored, [&](CArchive& ar) { loaded.Serialize(ar); });
    // Without stored numbers c moves from slot 2 to 1 and h from 7 to 2.
    EXPECT_EQ(loaded.SortedSlots(), (Slots{0, 1, 2}));
    EXPECT_EQ(SortedNames(loaded), (Names{"a", "c", "h"}));
    EXPECT_EQ(loaded.GetSlotCount(), 3);
    EXPECT_FALSE(loaded.KeepsSlots());
}

TEST(DictArchiveTest, StoredOrderIsUsedAsItStands) {
    SlotKeepingDict loaded;
    // The entries are deliberately out of alphabetical order: the reader must take the order over,
    // not sort again.
    LoadBytes(SlotRecord(8, {{7, "h"}, {0, "a"}, {2, "c"}}), [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.SortedSlots(), (Slots{7, 0, 2}));
    EXPECT_EQ(loaded.FindSortedPos("a"), 1);
}

struct VersionCase {
    BYTE major;
    BYTE minor;
    bool slotsRead;
};

class DictVersionTest : public testing::TestWithParam<VersionCase> {};

TEST_P(DictVersionTest, SlotNumbersAreReadFromVersion093On) {
    const VersionCase& c = GetParam();
    // Has to be alive during the load, as the reader picks the record form by this version.
    CFileVersionScope version(c.major, c.minor);
    SlotKeepingDict loaded;
    if (c.slotsRead) {
        LoadBytes(SlotRecord(8, {{7, "h"}, {0, "a"}}), [&](CArchive& ar) { loaded.Serialize(ar); });
        EXPECT_EQ(loaded.SortedSlots(), (Slots{7, 0}));
        EXPECT_EQ(loaded.GetSlotCount(), 8);
    } else {
        // No next free slot, no slot numbers: new slots in file order, sorted afresh.
        LoadBytes(PlainRecord({"h", "a"}), [&](CArchive& ar) { loaded.Serialize(ar); });
        EXPECT_EQ(loaded.Find("h"), 0);
        EXPECT_EQ(loaded.Find("a"), 1);
        EXPECT_EQ(SortedNames(loaded), (Names{"a", "h"}));
        EXPECT_EQ(loaded.GetSlotCount(), 2);
    }
    EXPECT_TRUE(loaded.KeepsSlots());
}

// 0.92 and 0.93 stand on either side of the change. 1.0 and 1.1 have minor numbers below 93, so
// comparing the minor number alone would fail them.
INSTANTIATE_TEST_SUITE_P(Versions, DictVersionTest,
                         testing::Values(VersionCase{0, 92, false}, VersionCase{0, 93, true},
                                         VersionCase{0, 99, true}, VersionCase{1, 1, true},
                                         VersionCase{1, 0, true}));

// keepSlots must match the form of bytes, as it picks the dictionary that reads them.
struct BadRecordCase {
    const char* what;
    bool keepSlots;
    Bytes bytes;
    int cause;
};

class DictBadRecordTest : public testing::TestWithParam<BadRecordCase> {};

TEST_P(DictBadRecordTest, IsRefusedWithoutTouchingTheDictionary) {
    const BadRecordCase& c = GetParam();
    SlotKeepingDict keeping;
    CDict plain;
    CDict& dict = c.keepSlots ? static_cast<CDict&>(keeping) : plain;
    EXPECT_EQ(LoadCause(c.bytes, [&](CArchive& ar) { dict.Serialize(ar); }), c.cause) << c.what;
    // Entries read before the bad one must not stay either, such as "a" in the duplicate slot
    // case.
    EXPECT_EQ(dict.GetCount(), 0) << c.what;
}

// A slot must be below the next free one, so with 3 only 0 to 2 will do. "More items than slots"
// ends right after its two counts: it must be refused on these alone, or the cause would be
// endOfFile. In "null item" the last zero is the object tag, standing for no object.
INSTANTIATE_TEST_SUITE_P(
    Records, DictBadRecordTest,
    testing::Values(
        BadRecordCase{"duplicate slot", true, SlotRecord(8, {{2, "a"}, {2, "b"}}),
                      CArchiveException::badIndex},
        BadRecordCase{"slot at next free", true, SlotRecord(3, {{3, "a"}}), CArchiveException::badIndex},
        BadRecordCase{"slot beyond next free", true, SlotRecord(3, {{0, "a"}, {9, "b"}}),
                      CArchiveException::badIndex},
        BadRecordCase{"more items than slots", true, ArchiveBytes().U16(1).U16(2).Bytes(),
                      CArchiveException::badIndex},
        BadRecordCase{"duplicate names with slots", true, SlotRecord(4, {{0, "a"}, {3, "a"}}),
                      CArchiveException::badIndex},
        BadRecordCase{"duplicate names without slots", false, PlainRecord({"a", "b", "a"}),
                      CArchiveException::badIndex},
        BadRecordCase{"null item", true, ArchiveBytes().U16(1).U16(1).U16(0).U16(0).Bytes(),
                      CArchiveException::badIndex},
        BadRecordCase{"item of a class that is no item", false,
                      ArchiveBytes().U16(1).NewClass("CDict").U16(0).Bytes(), CArchiveException::badClass},
        BadRecordCase{"cut short", true, CutShort(SlotRecord(8, {{0, "a"}, {2, "c"}}), 2),
                      CArchiveException::endOfFile}));

TEST(DictArchiveTest, FailedLoadKeepsWhatTheDictionaryHeld) {
    SlotKeepingDict dict;
    FillSparse(dict);
    // "x" reads well and only "y" fails, so the old entries may be given up only once the whole
    // record has passed.
    EXPECT_EQ(LoadCause(SlotRecord(2, {{1, "x"}, {1, "y"}}), [&](CArchive& ar) { dict.Serialize(ar); }),
              CArchiveException::badIndex);
    EXPECT_EQ(dict.SortedSlots(), (Slots{0, 2, 7}));
}

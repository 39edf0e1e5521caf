// The name dictionary: stable slots, the sorted order, refusals, and look-ups that agree with walks.

#include "model/dict/Dict.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The base dictionary sorted backwards, so that look-ups cannot lean on the order being by name.
class ReverseDict : public CDict {
public:
    // Negating the base result gives descending names: a, b, c come out as c, b, a. A look-up that
    // did a binary search by ascending name would fail on this class.
    int Compare(const CDictItem* a, const CDictItem* b) const override { return -CDict::Compare(a, b); }
};

// Positions below GetCount() have an item, which is why the name pointer can be dereferenced
// without a check.
std::vector<std::string> SortedNames(const CDict& dict) {
    std::vector<std::string> names;
    for (WORD p = 0; p < dict.GetCount(); ++p)
        names.push_back(*dict.GetNameAtSorted(p));
    return names;
}

std::vector<WORD> SortedSlots(const CDict& dict) {
    return dict.SortedSlots();
}

// A fresh dictionary hands out slots 0, 1, 2 in the order of the names given, and the tests count
// on those numbers. A failing ASSERT leaves only this helper, not the test that called it.
void AddNames(CDict& dict, const std::vector<std::string>& names) {
    for (const auto& name : names)
        ASSERT_NE(dict.AddOwned(std::make_unique<CDictItem>(name)), kNoSlot) << name;
}

using Names = std::vector<std::string>;
using Slots = std::vector<WORD>;

} // namespace

// A slot is an item's lasting number, while the sorted position changes with each insertion. Names
// refer to their object by slot, so a reused slot would silently point them at a different object.
TEST(DictTest, RemovedSlotsStayEmptyAndAreNotHandedOutAgain) {
    CDict dict;
    AddNames(dict, {"a", "b", "c", "d", "e"});
    auto removed = dict.RemoveAt(3);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->GetName(), "d");
    // Ownership has passed to the caller, so the item must no longer refer to the dictionary.
    EXPECT_EQ(removed->GetOwner(), nullptr);
    // The new item gets slot 5 although slot 3 is free.
    EXPECT_EQ(dict.AddOwned(std::make_unique<CDictItem>("f")), 5);
    EXPECT_EQ(dict.GetAt(3), nullptr);
    // The slot count includes the gap: six slots for five items.
    EXPECT_EQ(dict.GetSlotCount(), 6);
    EXPECT_EQ(dict.GetCount(), 5);
    EXPECT_EQ(dict.Find("d"), kNoSlot);
    EXPECT_EQ(SortedNames(dict), (Names{"a", "b", "c", "e", "f"}));
    EXPECT_EQ(dict.RemoveAt(3), nullptr) << "an empty slot gives nothing back";
    EXPECT_EQ(dict.RemoveAt(40), nullptr);
}

// Each refusal is tried with an item that can be refused for one known reason, first the name,
// then the slot, and the whole state is compared afterwards.
TEST(DictTest, RefusalsLeaveTheDictionaryUnchanged) {
    CDict dict;
    AddNames(dict, {"A", "B", "C"});
    // Slot count and sorted slots are compared as well as the names, since a refused call that
    // used up a slot or moved an item would not show in the names alone.
    auto unchanged = [&] {
        EXPECT_EQ(dict.GetCount(), 3);
        EXPECT_EQ(dict.GetSlotCount(), 3);
        EXPECT_EQ(SortedNames(dict), (Names{"A", "B", "C"}));
        EXPECT_EQ(SortedSlots(dict), (Slots{0, 1, 2}));
    };
    // The unique_ptr keeps the item through the refused calls, which get the bare pointer. A call
    // that took ownership in spite of refusing would lead to a double delete.
    auto dup = std::make_unique<CDictItem>("B");
    EXPECT_EQ(dict.Add(dup.get()), kNoSlot);
    EXPECT_EQ(dict.InsertAt(0, dup.get()), kNoSlot);
    // SetAtSlot, ModifyAt and Modify answer with 0 or 1, unlike Add and InsertAt, which return a
    // slot or kNoSlot.
    EXPECT_EQ(dict.SetAtSlot(9, dup.get()), 0);
    EXPECT_EQ(dict.ReplaceAt(0, dup.get()), nullptr) << "another slot holds the new name";
    EXPECT_EQ(dict.ModifyAt(0, *dup), 0);
    EXPECT_EQ(dict.Modify(0, *dup), 0);
    unchanged();
    // "Q" is not in use, so the slot is the one possible reason for the next refusals.
    auto fresh = std::make_unique<CDictItem>("Q");
    EXPECT_EQ(dict.SetAtSlot(1, fresh.get()), 0) << "occupied slot";
    EXPECT_EQ(dict.ReplaceAt(7, fresh.get()), nullptr) << "empty slot";
    EXPECT_EQ(dict.ModifyAt(7, *fresh), 0);
    EXPECT_EQ(dict.MoveTo(7, 0), kNoSlot);
    EXPECT_EQ(dict.Add(dict.GetAt(1)), kNoSlot) << "an item already held";
    unchanged();
    // A refused item must not keep a link to the dictionary, because it is destroyed on its own.
    EXPECT_EQ(dup->GetOwner(), nullptr);
    // The case matters: "b" is another name.
    EXPECT_EQ(dict.AddOwned(std::make_unique<CDictItem>("b")), 3);
}

// The 65535 items take slots 0 to 65534. Removing them does not free their numbers for Add or
// InsertAt; RemoveAll does.
TEST(DictTest, SlotsRunOutAfter65535UntilCleared) {
    CDict dict;
    for (int i = 0; i < 65535; ++i) {
        char name[16];
        // The zero padding makes name order equal to insertion order, so each item is appended at
        // the end of the sorted order.
        std::snprintf(name, sizeof name, "n%05d", i);
        ASSERT_EQ(dict.AddOwned(std::make_unique<CDictItem>(name)), i);
    }
    EXPECT_EQ(dict.GetSlotCount(), 0xFFFF);
    // The comparison runs before the decrement, so the body sees 65534 down to 0. A test for slot
    // >= 0 would never end with an unsigned type.
    for (WORD slot = 0xFFFF; slot-- > 0;)
        dict.RemoveAt(slot);
    EXPECT_EQ(dict.GetCount(), 0);
    auto item = std::make_unique<CDictItem>("late");
    EXPECT_EQ(dict.Add(item.get()), kNoSlot);
    EXPECT_EQ(dict.InsertAt(0, item.get()), kNoSlot);
    EXPECT_EQ(dict.SetAtSlot(0xFFFF, item.get()), 0) << "0xFFFF is never a slot";
    EXPECT_EQ(dict.SetAtSlot(12, item.get()), 1) << "an emptied slot can be refilled on purpose";
    // The dictionary owns the item since SetAtSlot succeeded; without the release it would be
    // deleted twice.
    item.release();
    dict.RemoveAll();
    EXPECT_EQ(dict.GetSlotCount(), 0);
    EXPECT_EQ(dict.AddOwned(std::make_unique<CDictItem>("again")), 0);
}

TEST(DictTest, RenamingKeepsSlotsAndReordersOnlyThroughModifyAt) {
    CDict dict;
    AddNames(dict, {"A", "B", "C"});
    CDictItem* b = dict.GetAt(1);
    // ModifyAt copies the contents of the temporary into the item already in the slot, so pointers
    // to that item stay valid after a rename.
    EXPECT_EQ(dict.ModifyAt(1, CDictItem("Z")), 1);
    EXPECT_EQ(dict.GetAt(1), b) << "the slot keeps its item object";
    EXPECT_EQ(SortedNames(dict), (Names{"A", "C", "Z"}));
    // Slot 1 now carries "Z" and moves to the end of the order, while its number stays.
    EXPECT_EQ(SortedSlots(dict), (Slots{0, 2, 1}));
    EXPECT_EQ(dict.Find("Z"), 1);
    EXPECT_EQ(dict.Find("B"), kNoSlot);
    // Slot 0 holds "A", so the rename is refused and both name and order remain.
    EXPECT_EQ(dict.ModifyAt(1, CDictItem("A")), 0);
    EXPECT_EQ(SortedSlots(dict), (Slots{0, 2, 1}));
    EXPECT_EQ(dict.GetName(1), "Z");

    // Modify copies without re-sorting; Resort puts it right.
    EXPECT_EQ(dict.Modify(0, CDictItem("Y")), 1);
    // "Y" still stands at position 0, where "A" was, so the order is not by name until Resort
    // runs.
    EXPECT_EQ(SortedNames(dict), (Names{"Y", "C", "Z"}));
    // Look-ups give the real position even while the order is out of step with the names.
    EXPECT_EQ(dict.FindSortedPos("Y"), 0);
    dict.Resort();
    EXPECT_EQ(SortedNames(dict), (Names{"C", "Y", "Z"}));
    EXPECT_EQ(SortedSlots(dict), (Slots{2, 0, 1}));
    EXPECT_EQ(dict.GetSortedPos(0), 1);
}

TEST(DictTest, ReplaceAtKeepsTheSlotAndHandsTheOldItemBack) {
    CDict dict;
    AddNames(dict, {"A", "B", "C"});
    auto replacement = std::make_unique<CDictItem>("D");
    auto old = dict.ReplaceAt(0, replacement.get());
    ASSERT_NE(old, nullptr);
    // Released only after the check that the replacement was accepted; before that, the test still
    // owns the item.
    replacement.release();
    EXPECT_EQ(old->GetName(), "A");
    EXPECT_EQ(dict.Find("D"), 0);
    // "D" sorts behind "B" and "C", so slot 0 goes to the last position.
    EXPECT_EQ(SortedSlots(dict), (Slots{1, 2, 0}));
    // Its own name again is fine.
    auto same = std::make_unique<CDictItem>("D");
    // The old item comes back as a temporary unique_ptr and is destroyed at the end of this
    // statement.
    EXPECT_NE(dict.ReplaceAt(0, same.get()), nullptr);
    same.release();
}

struct PositionCase {
    const char* what;
    // Items in each dictionary before the new one is added, named "a", "b" and so on in slots 0
    // and up.
    int items;
    WORD position;
    // The position after clamping; it has to hold for inserting and for moving alike.
    WORD expected;
};

class DictPositionTest : public testing::TestWithParam<PositionCase> {};

// A position past the end is taken as the end. With 3 items, inserting at 99 gives 3; moving
// within 4 items also ends at 3, the last position.
TEST_P(DictPositionTest, InsertAtAndMoveToClamp) {
    const PositionCase& c = GetParam();
    CDict insertDict;
    CDict moveDict;
    for (int i = 0; i < c.items; ++i) {
        std::string name(1, static_cast<char>('a' + i));
        insertDict.AddOwned(std::make_unique<CDictItem>(name));
        moveDict.AddOwned(std::make_unique<CDictItem>(name));
    }
    // This name sorts behind the others, so a result of 0 or 2 can only come from the position
    // passed in.
    auto item = std::make_unique<CDictItem>("zz-new");
    WORD slot = insertDict.InsertAt(c.position, item.get());
    // The slot is the next free number whatever the position: with 3 items it is 3, even when
    // inserting at the front.
    ASSERT_EQ(slot, c.items);
    item.release();
    EXPECT_EQ(insertDict.GetSortedPos(slot), c.expected);
    EXPECT_EQ(insertDict.GetSlotAt(c.expected), slot);
    // MoveTo the same position on a dictionary of items+1, moving its first slot.
    moveDict.AddOwned(std::make_unique<CDictItem>("zz-last"));
    // The position counts in the finished order. Moving slot 0 to 2 in a, b, c, zz-last gives b,
    // c, a, zz-last.
    EXPECT_EQ(moveDict.MoveTo(0, c.position), c.expected);
    EXPECT_EQ(moveDict.GetSlotAt(c.expected), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DictPositionTest,
                         testing::Values(PositionCase{"beyond 3 items", 3, 99, 3},
                                         PositionCase{"front", 3, 0, 0}, PositionCase{"middle", 3, 2, 2},
                                         PositionCase{"empty dictionary", 0, 5, 0}));

TEST(DictTest, LookupsAtTheEdges) {
    CDict dict;
    // "b" is in slot 0 and "a" in slot 1, so slot and sorted position differ for both items.
    AddNames(dict, {"b", "a"});
    EXPECT_EQ(dict.GetNameAtSorted(2), nullptr);
    EXPECT_EQ(*dict.GetNameAtSorted(0), "a");
    EXPECT_EQ(dict.GetAtSorted(2), nullptr);
    EXPECT_EQ(dict.GetSlotAt(2), kNoSlot);
    EXPECT_EQ(dict.GetSortedPos(2), kNoSlot);
    EXPECT_EQ(dict.GetAt(0xFFFF), nullptr);
    // An absent slot gives an empty text, so callers need GetAt to tell it from an item without a
    // name.
    EXPECT_EQ(dict.GetName(9), "");
    EXPECT_EQ(dict.FindSlotOf(dict.GetAt(1)), 1);
    // FindSlotOf goes by the object, not by its name: another item called "a" is not found.
    CDictItem stranger("a");
    EXPECT_EQ(dict.FindSlotOf(&stranger), kNoSlot);
    EXPECT_EQ(dict.FindSlotOf(nullptr), kNoSlot);
}

TEST(DictTest, RenamingAnItemFromOutsideKeepsLookupsRight) {
    CDict dict;
    AddNames(dict, {"a", "b", "c"});
    // SetName on a held item goes round ModifyAt and its check for duplicates, yet the next
    // look-up must already know the new name.
    dict.GetAt(0)->SetName("x");
    EXPECT_EQ(dict.Find("x"), 0);
    EXPECT_EQ(dict.Find("a"), kNoSlot);
    // A rename onto a name in use: look-ups fall back to the walk of the sorted order.
    dict.GetAt(2)->SetName("b");
    // Slots 1 and 2 both carry "b" now, and the first in sorted order wins.
    EXPECT_EQ(dict.Find("b"), 1);
    EXPECT_EQ(dict.AddOwned(std::make_unique<CDictItem>("b")), kNoSlot);
    // Once the collision is gone, the item is found under its name again.
    dict.GetAt(2)->SetName("c");
    EXPECT_EQ(dict.Find("c"), 2);
    // "a" became free when slot 0 was renamed to "x", so it can be added and takes the next slot.
    EXPECT_EQ(dict.AddOwned(std::make_unique<CDictItem>("a")), 3);
}

// The indexes must answer exactly as the walks of the sorted order do, whatever happened before.
TEST(DictTest, IndexedLookupsAgreeWithWalksAfterRandomEdits) {
    // The fixed seed repeats the same edits on each run, so the step number in a failure message
    // leads back to the same state.
    std::mt19937 rng(1234);
    ReverseDict dict;
    // With only 97 names, duplicates and refusals come up often in 3000 steps.
    auto nameOf = [](unsigned n) { return "n" + std::to_string(n % 97); };
    for (int step = 0; step < 3000; ++step) {
        unsigned op = rng() % 8;
        // The extra one lets the slot just past the end be tried, and keeps the modulus from being
        // zero while there are no slots.
        WORD slot = static_cast<WORD>(rng() % (dict.GetSlotCount() + 1));
        std::string name = nameOf(rng());
        switch (op) {
        case 0:
        case 1:
            dict.AddOwned(std::make_unique<CDictItem>(name));
            break;
        case 2:
            dict.RemoveAt(slot);
            break;
        case 3:
            dict.ModifyAt(slot, CDictItem(name));
            break;
        case 4: {
            auto item = std::make_unique<CDictItem>(name);
            // A null result means a refusal, and the item then stays with the unique_ptr. On
            // success the old item is destroyed as a temporary and the new one belongs to the
            // dictionary.
            if (dict.ReplaceAt(slot, item.get()) != nullptr)
                item.release();
            break;
        }
        case 5:
            // Positions up to 49 may lie beyond the items present, which brings in the clamping.
            dict.MoveTo(slot, static_cast<WORD>(rng() % 50));
            break;
        case 6: {
            auto item = std::make_unique<CDictItem>(name);
            if (dict.InsertAt(static_cast<WORD>(rng() % 50), item.get()) != kNoSlot)
                item.release();
            break;
        }
        case 7:
            if (dict.GetAt(slot) != nullptr && rng() % 4 == 0)
                dict.GetAt(slot)->SetName(name); // may collide on purpose
            else
                dict.Resort();
            break;
        }
        for (unsigned n = 0; n < 97; n += 7) {
            std::string probe = nameOf(n);
            // The walk stops at the first match, which settles the expected answer when two items
            // share a name.
            WORD walked = kNoSlot;
            WORD walkedPos = kNoSlot;
            for (WORD p = 0; p < dict.GetCount(); ++p)
                if (dict.GetAtSorted(p)->GetName() == probe) {
                    walked = dict.GetSlotAt(p);
                    walkedPos = p;
                    break;
                }
            ASSERT_EQ(dict.Find(probe), walked) << "step " << step;
            ASSERT_EQ(dict.FindSortedPos(probe), walkedPos) << "step " << step;
        }
        // Turns the sorted order round into a table from slot to position; slots that the walk
        // does not meet keep kNoSlot and must be empty.
        std::vector<WORD> positions(dict.GetSlotCount(), kNoSlot);
        for (WORD p = 0; p < dict.GetCount(); ++p)
            positions[dict.GetSlotAt(p)] = p;
        for (WORD s = 0; s < dict.GetSlotCount(); ++s) {
            WORD expected = positions[s];
            ASSERT_EQ(dict.GetSortedPos(s), expected) << "step " << step;
            ASSERT_EQ(dict.GetAt(s) != nullptr, expected != kNoSlot) << "step " << step;
        }
    }
}

TEST(DictTest, RenumberSlotsGivesConsecutiveSlotsInSortedOrder) {
    ReverseDict dict;
    AddNames(dict, {"a", "b", "c", "d", "e"});
    dict.RemoveAt(1);
    dict.RemoveAt(3);
    // Descending order puts "e" (slot 4) first, then "c" (2) and "a" (0).
    EXPECT_EQ(SortedSlots(dict), (Slots{4, 2, 0}));
    // Slots 4, 2 and 0 become 0, 1 and 2. Slot numbers kept elsewhere from before this call no
    // longer fit.
    dict.RenumberSlots();
    EXPECT_EQ(SortedSlots(dict), (Slots{0, 1, 2}));
    EXPECT_EQ(SortedNames(dict), (Names{"e", "c", "a"}));
    EXPECT_EQ(dict.GetSlotCount(), 3);
    // Look-ups and the items' own slots follow the new numbers.
    for (const auto& [name, slot] : {std::pair<std::string, WORD>{"e", 0}, {"c", 1}, {"a", 2}}) {
        EXPECT_EQ(dict.Find(name), slot) << name;
        EXPECT_EQ(dict.GetAt(slot)->GetName(), name);
        EXPECT_EQ(dict.FindSlotOf(dict.GetAt(slot)), slot) << name;
        EXPECT_EQ(dict.GetSortedPos(slot), slot) << name;
    }
    // The next item takes the next slot; an empty dictionary stays empty.
    EXPECT_EQ(dict.AddOwned(std::make_unique<CDictItem>("b")), 3);
    // The name index must have survived the renumbering, or this second "a" would be accepted.
    EXPECT_EQ(dict.AddOwned(std::make_unique<CDictItem>("a")), kNoSlot);
    CDict empty;
    empty.RenumberSlots();
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_EQ(empty.AddOwned(std::make_unique<CDictItem>("x")), 0);
}

// The flat key table of the machine diagram against an ordered map doing the same: finds, inserts
// and erases (long probe runs that wrap around the end of the array among them), and the entries in
// the order of their keys.

#include "documents/ConnKeyTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace {

TEST(ConnKeyTableTest, AgreesWithAnOrderedMapThroughInsertsAndErases) {
    // A small set of keys used over and over keeps the table crowded, so that erasing has probe
    // runs to close up; the keys differ in a few bytes only, as a project's references do.
    std::mt19937 random(7);
    std::vector<int> values(64);
    std::vector<std::uint64_t> universe;
    for (DWORD from = 0; from < 40; ++from)
        for (DWORD to = 0; to < 40; ++to)
            universe.push_back(PackConnDesc({0x03e80000u + from * 3, 0x03e80000u + to}));
    CFlatKeyTable<int> table;
    std::map<std::uint64_t, int*> expected;
    for (int step = 0; step < 60000; ++step) {
        const std::uint64_t key = universe[random() % universe.size()];
        // Mostly inserts while small, mostly erases while large: the size goes up and down.
        const bool insert = random() % 1600 >= expected.size();
        if (insert) {
            int* value = &values[random() % values.size()];
            table.Insert(key, value);
            expected[key] = value;
        } else {
            table.Erase(key);
            expected.erase(key);
        }
        if (step % 997 == 0) {
            for (std::uint64_t k : universe) {
                auto it = expected.find(k);
                ASSERT_EQ(table.Find(k), it != expected.end() ? it->second : nullptr) << "step " << step;
            }
        }
        ASSERT_EQ(table.Size(), expected.size());
    }
    const auto sorted = table.SortedEntries();
    ASSERT_EQ(sorted.size(), expected.size());
    auto it = expected.begin();
    for (const auto& entry : sorted) {
        EXPECT_EQ(entry.key, it->first);
        EXPECT_EQ(entry.value, it->second);
        ++it;
    }
    table.Clear();
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_EQ(table.Find(universe.front()), nullptr);
}

TEST(ConnKeyTableTest, KeysSortAsTheirConnectionsDo) {
    // Source first, then target; an external input's source is 0; a pair's key is either way round.
    int a = 0;
    int b = 0;
    int c = 0;
    std::vector<CFlatKeyTable<int>::Entry> entries = {{PackConnDesc({7, 1}), &a},
                                                      {PackConnDesc({0, 0xffffffffu}), &b},
                                                      {PackConnDesc({6, 0xffffffffu}), &c}};
    CFlatKeyTable<int>::SortByKey(entries);
    EXPECT_EQ(entries[0].value, &b);
    EXPECT_EQ(entries[1].value, &c);
    EXPECT_EQ(entries[2].value, &a);
    const CConnDesc key(0x80000001u, 5);
    EXPECT_EQ(UnpackConnDesc(PackConnDesc(key)), key);
    EXPECT_EQ(CEitherWay::Norm(PackConnDesc(key)), CEitherWay::Norm(PackConnDesc(key.Reversed())));
    EXPECT_EQ(CEitherWay::Norm(PackConnDesc(key)), PackConnDesc(key.Reversed()));
}

} // namespace

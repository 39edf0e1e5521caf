// A name dictionary of 60,000 names added in random order, then every name looked up by name and by
// slot (the item and its sorted position).

#include "model/dict/Dict.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Slots and sorted positions are WORD values, so this must stay below 65,536.
constexpr int kNames = 60000;

std::vector<std::string> ShuffledNames() {
    std::vector<std::string> names;
    names.reserve(kNames);
    for (int i = 0; i < kNames; ++i) {
        char name[24];
        // The zeros in front make the alphabetical order the same as the numerical one, and no
        // name occurs twice.
        std::snprintf(name, sizeof name, "Name_%06d", i);
        names.emplace_back(name);
    }
    // A fixed seed, so that repeated runs add the names in the same order.
    std::mt19937 rng(20240601);
    std::shuffle(names.begin(), names.end(), rng);
    return names;
}

void BM_AddAndLookUp60000(benchmark::State& state) {
    const std::vector<std::string> names = ShuffledNames();
    for (auto _ : state) {
        CDict dict;
        // slots[i] is the slot that names[i] was given, which the look-ups are checked against.
        std::vector<WORD> slots;
        slots.reserve(names.size());
        for (const std::string& name : names)
            slots.push_back(dict.AddOwned(std::make_unique<CDictItem>(name)));
        std::size_t found = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            WORD slot = dict.Find(names[i]);
            found += slot == slots[i];
            const CDictItem* pItem = dict.GetAt(slots[i]);
            // Goes from the slot to the sorted position and back, which must lead to the same
            // item.
            WORD position = dict.GetSortedPos(slots[i]);
            found += pItem != nullptr && dict.GetAtSorted(position) == pItem;
        }
        // Two checks for each name, so 120,000 must have held.
        if (found != 2 * names.size())
            state.SkipWithError("look-ups disagree");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_AddAndLookUp60000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

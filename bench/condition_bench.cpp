// Parsing, checking and expanding conditions as the build does it for every cell.

#include "model/tokens/CondExpander.h"
#include "model/dict/Dict.h"
#include "model/dict/DictItem.h"
#include "model/services/MachineContext.h"
#include "model/tokens/TokenList.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Offers three dictionaries, for the kinds 0 to 2, and a null pointer for any other kind. Kind 0
// holds Always and in0 to in199, kind 2 the two state names; kind 1 stays empty.
class BenchMachine : public IMachineContext {
public:
    BenchMachine() {
        m_dicts[0]->AddOwned(std::make_unique<CDictItem>("Always"));
        for (int i = 0; i < 200; ++i)
            m_dicts[0]->AddOwned(std::make_unique<CDictItem>("in" + std::to_string(i)));
        for (const char* s : {"Init", "Running"})
            m_dicts[2]->AddOwned(std::make_unique<CDictItem>(s));
    }
    CDict* GetDict(int kind) const override { return kind >= 0 && kind < 3 ? m_dicts[kind].get() : nullptr; }
    std::vector<const CTokenList*> GetStateNameLists() const override { return {}; }

private:
    std::unique_ptr<CDict> m_dicts[3] = {std::make_unique<CDict>(), std::make_unique<CDict>(),
                                         std::make_unique<CDict>()};
};

// A condition over the given names with depth levels of brackets: the names are split into two or
// three groups, each a bracketed condition one level less deep.
std::string MakeCondition(std::mt19937& rng, const std::vector<std::string>& names, int depth) {
    auto op = [&] { return std::uniform_int_distribution<int>(0, 1)(rng) ? " & " : " | "; };
    std::string text;
    // The recursion ends here, at depth 0 or when fewer than two names are left to split; the
    // names are then joined without brackets.
    if (depth == 0 || names.size() < 2) {
        for (std::size_t i = 0; i < names.size(); ++i)
            text += (i ? op() : "") + names[i];
        return text;
    }
    // Never more groups than names, so that no group is empty.
    std::size_t groups =
        std::min<std::size_t>(names.size(), 2 + std::uniform_int_distribution<int>(0, 1)(rng));
    std::size_t begin = 0;
    for (std::size_t g = 0; g < groups; ++g) {
        // Each group takes an equal share of what is left, at least one name, and the last takes
        // the rest: seven names in three groups are split into 2, 2 and 3.
        std::size_t end = g + 1 == groups
                              ? names.size()
                              : begin + std::max<std::size_t>(1, (names.size() - begin) / (groups - g));
        std::vector<std::string> part(names.begin() + static_cast<long>(begin),
                                      names.begin() + static_cast<long>(end));
        text += (g ? op() : "") + ("(" + MakeCondition(rng, part, depth - 1) + ")");
        begin = end;
    }
    return text;
}

std::vector<std::string> MakeConditions(std::size_t count) {
    // The fixed seed gives repeated runs of the same program the same conditions, so that their
    // times can be compared.
    std::mt19937 rng(4711);
    std::vector<std::string> texts;
    texts.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // A condition has 5 to 12 names, drawn independently, so one name can occur twice in it;
        // the brackets are two or three levels deep.
        int n = std::uniform_int_distribution<int>(5, 12)(rng);
        std::vector<std::string> names;
        for (int k = 0; k < n; ++k)
            names.push_back("in" + std::to_string(std::uniform_int_distribution<int>(0, 199)(rng)));
        texts.push_back(MakeCondition(rng, names, std::uniform_int_distribution<int>(2, 3)(rng)));
    }
    return texts;
}

void BM_ParseCheckExpand100k(benchmark::State& state) {
    BenchMachine machine;
    const std::vector<std::string> texts = MakeConditions(100000);
    // Check is given this next state along with the condition. It is the same for all conditions,
    // so it is parsed once, outside the timing.
    CTokenList nextState(&machine, FIELD_NEXT_STATE);
    nextState.Parse("Running", FALSE, FALSE);
    std::size_t failures = 0;
    for (auto _ : state) {
        for (const std::string& text : texts) {
            // The expansion changes the list in place, so every text gets a new one.
            CTokenList list(&machine, FIELD_TRANS_CONDITION);
            // Each comparison adds 0 or 1. The sum is looked at after the loop, which keeps the
            // error handling out of the timing.
            failures += list.Parse(text, FALSE, FALSE) != 0;
            failures += list.Check(&nextState) != 0;
            failures += ExpandCondition(list) != 0;
            benchmark::DoNotOptimize(list.GetData().data());
        }
    }
    if (failures != 0)
        state.SkipWithError("a generated condition failed");
    state.SetItemsProcessed(static_cast<long>(state.iterations() * texts.size()));
}
BENCHMARK(BM_ParseCheckExpand100k)->Unit(benchmark::kMillisecond);

void BM_ExpandTenPairs(benchmark::State& state) {
    BenchMachine machine;
    std::string text;
    // Builds (in0 | in1) & (in2 | in3) and so on up to (in18 | in19).
    for (int i = 0; i < 10; ++i)
        text += std::string(i ? " & " : "") + "(in" + std::to_string(2 * i) + " | in" +
                std::to_string(2 * i + 1) + ")";
    CTokenList source(&machine, FIELD_TRANS_CONDITION);
    source.Parse(text, FALSE, FALSE);
    for (auto _ : state) {
        // The source stays as parsed and a copy is expanded in each round; the copying is part of
        // the measured time.
        CTokenList list(source);
        // Choosing one name from each of ten pairs gives 2^10 = 1024 alternatives of ten names,
        // 10,240 names in all. The size expected for them is 4 * 10,240 - 3 = 40,957 tokens.
        if (ExpandCondition(list) != 0 || list.GetSize() != 4 * 10 * 1024 - 3)
            state.SkipWithError("expansion failed");
        benchmark::DoNotOptimize(list.GetData().data());
    }
}
BENCHMARK(BM_ExpandTenPairs)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// The four name dictionaries of a machine with 2,000 names as Rich Text tables.
// Goal: under 10 ms.

#include "model/ModelStrings.h"
#include "model/dict/AllDict.h"
#include "model/dict/FsmName.h"
#include "model/dict/IdDictOwner.h"
#include "model/dict/IdName.h"
#include "model/dict/InputName.h"
#include "model/dict/OutName.h"
#include "model/dict/StateName.h"
#include "model/types/DictTypes.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Times the writing of four name dictionaries into one Rich Text string. COwner hands the id
// dictionary to CAllDict through the IIdDictOwner interface, without owning it. The dictionaries
// are filled once before the timed loop; each pass then appends the ids, inputs, outputs and
// states, in that order, to a new string. The size and name counts are reported as counters.
class COwner : public IIdDictOwner {
public:
    explicit COwner(CIdDict* ids) : m_ids(ids) {}
    CIdDict* GetIdDict() override { return m_ids; }

private:
    CIdDict* m_ids;
};

std::string Numbered(const char* stem, int i) {
    // The number is padded to four digits, so ("In", 7) gives "In_0007"; snprintf cuts a name that
    // would pass 31 characters.
    char name[32];
    std::snprintf(name, sizeof name, "%s_%04d", stem, i);
    return name;
}

void BM_DictionariesAsRtf(benchmark::State& state) {
    RegisterModelStrings();
    // The owner and the dictionaries keep pointers to ids, so ids is declared first and destroyed
    // last.
    CIdDict ids;
    COwner owner(&ids);
    CAllDict dicts(&owner, &ids);
    ids.SetOwnCommandObject({});
    // 2,000 names: 100 objects, 1,000 inputs, 500 outputs and 400 states.
    for (int i = 0; i < 100; ++i)
        ids.AddOwned(std::make_unique<CIdName>(Numbered("Object", i), i % 2 ? TYPE_DI : TYPE_DO,
                                               "A {braced} description"));
    // The id argument runs through the even numbers 2 to 100: i = 0 gives 2, i = 49 gives 100, i =
    // 50 gives 2 again.
    for (int i = 0; i < 1000; ++i)
        dicts.GetInputDict().AddOwned(
            std::make_unique<CInputName>(Numbered("In", i), WORD(1 + 2 * (i % 50) + 1), WORD(i % 2), i % 3 == 0, FALSE));
    for (int i = 0; i < 500; ++i)
        dicts.GetOutputDict().AddOwned(std::make_unique<COutName>(Numbered("Out", i), WORD(2 + 2 * (i % 50)), 1));
    for (int i = 0; i < 400; ++i)
        dicts.GetStateDict().AddOwned(std::make_unique<CStateName>(Numbered("State", i), short(-1)));
    std::size_t size = 0;
    for (auto _ : state) {
        // A new string in each pass keeps the cost of growing it inside the measured time.
        std::string rtf;
        ids.AppendRtf(rtf);
        dicts.GetInputDict().AppendRtf(rtf);
        dicts.GetOutputDict().AppendRtf(rtf);
        dicts.GetStateDict().AppendRtf(rtf);
        size = rtf.size();
        benchmark::DoNotOptimize(rtf.data());
    }
    state.counters["bytes"] = double(size);
    state.counters["names"] = double(ids.GetCount() + dicts.GetInputDict().GetCount() +
                                     dicts.GetOutputDict().GetCount() + dicts.GetStateDict().GetCount());
}
BENCHMARK(BM_DictionariesAsRtf)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

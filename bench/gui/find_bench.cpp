// Find in a machine of 20,000 states: the search for a name that stands only in the last state's
// table, from the "Always" table on, through every cell in field order (goal: under 100 ms).

#include "documents/FsmDoc.h"
#include "machineview/FindStr.h"
#include "model/dict/IdName.h"
#include "model/dict/InputName.h"
#include "model/dict/StateName.h"
#include "model/services/AppServices.h"
#include "model/table/Table.h"
#include "model/table/Trans.h"
#include "model/types/DictTypes.h"
#include "platform/core/UiServices.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kStates = 20000;

std::unique_ptr<CFsmDoc> MakeMachine() {
    auto doc = std::make_unique<CFsmDoc>();
    doc->m_bAutoDelete = FALSE;
    doc->OnNewDocument();
    CAllDict& dicts = doc->GetAllDict();
    const WORD di = doc->GetIdDict()->AddOwned(std::make_unique<CIdName>("Keys", TYPE_DI, ""));
    dicts.GetInputDict().AddOwned(std::make_unique<CInputName>("Start", di, 1, FALSE, FALSE));
    for (int i = 1; i < kStates; ++i)
        dicts.GetStateDict().AddOwned(std::make_unique<CStateName>("S" + std::to_string(i), short(-1)));
    CTable* after = doc->GetTableAt(1);
    for (int i = 1; i < kStates; ++i) {
        auto table = std::make_unique<CTable>(doc.get());
        const std::string name = "S" + std::to_string(i);
        table->Init(doc.get(), &name);
        // Every state goes back to Init on Start: the cells hold text to search through.
        table->GetTransRow(0)->GetNextStateList()->Parse("Init", FALSE, FALSE);
        table->GetTransRow(0)->GetConditionList()->Parse("Start", FALSE, FALSE);
        CTable* made = table.get();
        doc->InsertTableAfter(std::move(table), after);
        after = made;
    }
    return doc;
}

void BM_FindNameInLastState(benchmark::State& state) {
    CScopedHeadlessApp app;
    CScopedHeadlessUi ui;
    static std::unique_ptr<CFsmDoc> doc = MakeMachine();
    const std::string wanted = "S" + std::to_string(kStates - 1);
    for (auto _ : state) {
        CFindPosition pos;
        int hit = -1;
        const bool found = FindInTables(*doc, pos, wanted, false, false, 0, 0, doc->GetTableCount() - 1, hit);
        if (!found || pos.table != kStates)
            state.SkipWithError("the last state's name was not found there");
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_FindNameInLastState)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

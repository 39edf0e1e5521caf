// The object-id dictionary dialog opened on a machine of 2,000 object ids: built, filled with its
// rows, its backup made, shown and painted once (goal: under 30 ms).

#include "BenchApp.h"
#include "dictionaries/IdDictDlg.h"
#include "documents/FsmDoc.h"
#include "model/dict/IdName.h"
#include "model/types/DictTypes.h"
#include "platform/core/UiServices.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>

#include <memory>
#include <string>

namespace {

void BM_OpenIdDictDialog2000(benchmark::State& state) {
    BenchApp();
    CScopedHeadlessUi ui;
    CFsmDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.OnNewDocument();
    const WORD types[] = {TYPE_DI, TYPE_DO, TYPE_TI, TYPE_AL, TYPE_NI, TYPE_NO, TYPE_PAR, TYPE_CMD_IN};
    for (int i = 0; i < 2000; ++i)
        doc.GetIdDict()->AddOwned(
            std::make_unique<CIdName>("Object" + std::to_string(i), types[i % 8], i % 3 ? "" : "described"));
    for (auto _ : state) {
        auto dialog = std::make_unique<CIdDictDlg>(&doc, nullptr);
        if (!dialog->Open())
            state.SkipWithError("the dialog did not open");
        dialog->show();
        benchmark::DoNotOptimize(dialog->grab());
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenIdDictDialog2000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

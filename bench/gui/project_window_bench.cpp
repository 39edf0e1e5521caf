// The project window filled with 5,000 objects, the list refilled when ">" is pressed with a filter
// text, and the message window filled with 10,000 messages.

#include "BenchApp.h"
#include "documents/PrjDoc.h"
#include "model/objects/GenericDict.h"
#include "model/services/AppServices.h"
#include "model/types/DictTypes.h"
#include "platform/core/UiServices.h"
#include "project/PrjOutput.h"
#include "project/PrjView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QToolButton>

#include <string>

namespace {

// 5,000 objects over five types, "All Types" selected.
struct Plant : CBenchProject {
    // The project comes from the base class and is ready before this body and before the view. The
    // view is attached first and then given its initial update.
    Plant() {
        const WORD types[] = {TYPE_DI, TYPE_DO, TYPE_NI, TYPE_PAR, TYPE_TI};
        // The types take turns, 1,000 objects of each: Object7 gets types[2].
        for (int i = 0; i < 5000; ++i)
            project.AddObject(project.GetPrjTypesDict()->GetDict(types[i % 5]), "Object" + std::to_string(i),
                              nullptr);
        project.AddView(&view);
        view.resize(900, 600);
        view.show();
        view.OnInitialUpdate();
        QTreeWidgetItem* all = view.Tree()->CategoryItem(PRJ_CAT_ALL);
        all->setSelected(true);
    }
    // Detaches the view while both still exist; after this body the view is destroyed first, then
    // the project in the base.
    ~Plant() { project.RemoveView(&view); }
    CPrjView view;
};

void BM_FillProjectWindow5000(benchmark::State& state) {
    // Qt needs the application object before any widget, and Plant contains one.
    BenchApp();
    Plant plant;
    if (plant.view.List()->count() != 5000)
        state.SkipWithError("not 5000 objects listed");
    for (auto _ : state) {
        plant.view.FillObjectList();
        benchmark::DoNotOptimize(plant.view.List()->count());
    }
}
BENCHMARK(BM_FillProjectWindow5000)->Unit(benchmark::kMillisecond);

void BM_FilterPressed5000(benchmark::State& state) {
    BenchApp();
    Plant plant;
    // As a part of the name, "ject1" stands in Object1, 10 to 19, 100 to 199 and 1000 to 1999:
    // 1,111 of the 5,000.
    plant.view.FilterCombo()->setEditText(QStringLiteral("ject1"));
    for (auto _ : state) {
        plant.view.FilterButton()->setChecked(true); // refills with the filter
        state.PauseTiming();
        // The button is released with the clock stopped, because setChecked(true) signals only a
        // change of state. The text is then set again, so that each press starts with the same
        // filter.
        plant.view.FilterButton()->setChecked(false);
        plant.view.FilterCombo()->setEditText(QStringLiteral("ject1"));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FilterPressed5000)->Unit(benchmark::kMillisecond);

void BM_FillMessageWindow10000(benchmark::State& state) {
    BenchApp();
    CBenchProject plant;
    CPrjDoc& project = plant.project;
    for (int i = 0; i < 10000; ++i)
        project.GetMessages()->AddError("Error " + std::to_string(i) + ": object has no value");
    CPrjOutputView output(&project);
    output.resize(700, 300);
    output.show();
    for (auto _ : state) {
        output.Fill();
        benchmark::DoNotOptimize(output.List()->count());
    }
    // Checked after all passes, so lines piling up from one Fill() to the next would show too: two
    // passes would give 20,000.
    if (output.List()->count() != 10000)
        state.SkipWithError("not 10000 lines");
}
BENCHMARK(BM_FillMessageWindow10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// The "Object properties" panel's grid: showing a unit object of 60 rows (filled, laid out and
// painted into a picture of the whole grid), and switching between two such objects as a click
// in the project window does.

#include "BenchApp.h"
#include "documents/PrjDoc.h"
#include "model/dict/IdDict.h"
#include "model/dict/IdName.h"
#include "model/objects/UnitDict.h"
#include "model/services/AppServices.h"
#include "model/types/DictTypes.h"
#include "platform/core/UiServices.h"
#include "properties/ObjProp.h"
#include "properties/PropGrid.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <string>

namespace {

// A project with 30 digital inputs and a unit type of 53 object ids (its command object and 52
// inputs): its objects have 5 rows of their own, 2 of a unit and 53 attribute rows, the inputs'
// with the 30 inputs as choices.
struct Plant : CBenchProject {
    Plant() {
        CGenericDict* inputs = project.GetPrjTypesDict()->GetDict(TYPE_DI);
        for (int i = 0; i < 30; ++i)
            project.AddObject(inputs, "Input" + std::to_string(i), nullptr);
        CIdDict ids;
        ids.Add(new CIdName("Io", TYPE_CMD_IN, ""));
        for (int i = 1; i <= 52; ++i)
            ids.Add(new CIdName("Pin" + std::to_string(i), TYPE_DI, ""));
        auto type = std::make_unique<CUnitDict>();
        CUnitDict* raw = type.get();
        project.GetUnitTypesDict()->AddDict(std::move(type));
        raw->SyncWithDoc(ids, "/plant/io.unt");
        project.AddObject(raw, "Io1", &first);
        project.AddObject(raw, "Io2", &second);
    }
    CGenericElement* first = nullptr;
    CGenericElement* second = nullptr;
};

struct Panel {
    Panel() {
        dialog.resize(320, 1400); // every row on the screen
        dialog.show();
    }
    void Show(CGenericElement* element) {
        dialog.ShowObject(element);
        dialog.Grid().viewport()->grab();
    }
    CObjProp dialog;
};

void BM_ShowObjectOf60Rows(benchmark::State& state) {
    BenchApp();
    Plant plant;
    Panel panel;
    panel.Show(plant.first);
    if (panel.dialog.Grid().GetCount() != 60)
        state.SkipWithError(
            ("the object has " + std::to_string(panel.dialog.Grid().GetCount()) + " rows").c_str());
    for (auto _ : state) {
        panel.dialog.ClearObject();
        panel.Show(plant.first);
    }
}
BENCHMARK(BM_ShowObjectOf60Rows)->Unit(benchmark::kMillisecond);

void BM_SwitchBetweenTwoObjects(benchmark::State& state) {
    BenchApp();
    Plant plant;
    Panel panel;
    bool toFirst = false;
    for (auto _ : state) {
        panel.Show(toFirst ? plant.first : plant.second);
        toFirst = !toFirst;
    }
}
BENCHMARK(BM_SwitchBetweenTwoObjects)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

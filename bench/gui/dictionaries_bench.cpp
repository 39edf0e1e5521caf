// The object-id dictionary dialog opened on a machine of 2,000 object ids, and the input name
// dialog on 2,000 names with 5,000 (object, value) pairs: built, filled with their rows, the backup
// made, shown and painted once; the "Name lists" panel refilled for a cursor moved into another
// machine's table and painted (goals: each under 30 ms).

#include "BenchApp.h"
#include "dictionaries/IdDictDlg.h"
#include "dictionaries/InputNameDlg.h"
#include "dictionaries/NameListPanel.h"
#include "documents/FsmDoc.h"
#include "model/dict/AllDict.h"
#include "model/dict/FsmName.h"
#include "model/dict/IdName.h"
#include "model/dict/InputDict.h"
#include "model/dict/OutName.h"
#include "model/dict/StateName.h"
#include "model/services/AppServices.h"
#include "model/services/TemplateData.h"
#include "model/tokens/TokenList.h"
#include "model/types/DictTypes.h"
#include "platform/core/UiServices.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>

#include <memory>
#include <string>

namespace {

// Times the opening and painting of two dictionary dialogs and the refilling of the name list
// panel. The documents are filled before the timed loops. A dialog is built anew in each pass and
// destroyed with the clock stopped, while the panel lives through the whole run and is switched
// between two documents. FillNames supplies the names for the input dialog and the panel, and both
// of those benchmarks check the number of rows they get.
void BM_OpenIdDictDialog2000(benchmark::State& state) {
    BenchApp();
    CScopedHeadlessUi ui;
    CFsmDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.OnNewDocument();
    // The objects go round these eight types, 250 of each: Object9 gets types[1]. Every third one,
    // from Object0 on, has a description.
    const WORD types[] = {TYPE_DI, TYPE_DO, TYPE_TI, TYPE_AL, TYPE_NI, TYPE_NO, TYPE_PAR, TYPE_CMD_IN};
    for (int i = 0; i < 2000; ++i)
        doc.GetIdDict()->AddOwned(
            std::make_unique<CIdName>("Object" + std::to_string(i), types[i % 8], i % 3 ? "" : "described"));
    for (auto _ : state) {
        auto dialog = std::make_unique<CIdDictDlg>(&doc, nullptr);
        if (!dialog->Open())
            state.SkipWithError("the dialog did not open");
        dialog->show();
        // grab() renders the widget into a pixmap, so the painting happens here without waiting
        // for the event loop.
        benchmark::DoNotOptimize(dialog->grab());
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenIdDictDialog2000)->Unit(benchmark::kMillisecond);

// 2,000 input names: 1,000 on machine objects with 4 states each, 1,000 on digital inputs (5,000
// pairs); 2,000 output names; 200 states.
void FillNames(CFsmDoc& doc, CHeadlessApp& app) {
    // The states are added before the template is moved into the map, because pump is null after
    // the move. Their ids are kept for the pairs below.
    auto pump = std::make_unique<CTemplateData>();
    std::vector<WORD> states;
    for (int s = 0; s < 8; ++s)
        states.push_back(pump->AddState("State" + std::to_string(s)));
    // The M objects below carry this same key, "pump".
    app.GetTemplateMap().SetAt("pump", std::move(pump));
    CIdDict& ids = *doc.GetIdDict();
    std::vector<WORD> machines;
    std::vector<WORD> inputs;
    std::vector<WORD> outputs;
    for (int i = 0; i < 10; ++i) {
        machines.push_back(ids.AddOwned(std::make_unique<CIdName>("M" + std::to_string(i), TYPE_VFSM, "pump")));
        inputs.push_back(ids.AddOwned(std::make_unique<CIdName>("DI" + std::to_string(i), TYPE_DI, "")));
        outputs.push_back(ids.AddOwned(std::make_unique<CIdName>("DO" + std::to_string(i), TYPE_DO, "")));
    }
    CAllDict& dicts = doc.GetAllDict();
    for (int i = 0; i < 2000; ++i) {
        const std::string name = "Name" + std::to_string(i);
        if (i < 1000) {
            // The constructor gives the first pair and the loop three more. For i = 12 these are
            // machine 2 with state 0, then machines 3, 4 and 5 with states 1, 2 and 3. With one
            // pair for each of the other 1,000 names this makes 4,000 + 1,000 = 5,000 rows.
            auto fsm = std::make_unique<CFsmName>(name, machines[i % 10], states[0], FALSE, FALSE);
            for (int p = 1; p < 4; ++p)
                fsm->AddPair(machines[(i + p) % 10], states[std::size_t(p)]);
            dicts.GetInputDict().AddOwned(std::move(fsm));
        } else {
            dicts.GetInputDict().AddOwned(std::make_unique<CInputName>(name, inputs[i % 10], 1, FALSE, FALSE));
        }
        dicts.GetOutputDict().AddOwned(std::make_unique<COutName>("Out" + std::to_string(i), outputs[i % 10], 1));
    }
    for (int i = 0; i < 200; ++i)
        dicts.GetStateDict().AddOwned(std::make_unique<CStateName>("S" + std::to_string(i), short(-1)));
}

void BM_OpenInputDictDialog2000Names5000Pairs(benchmark::State& state) {
    App();
    CScopedHeadlessUi ui;
    CHeadlessApp app;
    // Registered before the document is made. The inner block destroys the document before the
    // services are taken away again.
    SetAppServices(&app);
    {
        CFsmDoc doc;
        doc.m_bAutoDelete = FALSE;
        doc.OnNewDocument();
        FillNames(doc, app);
        for (auto _ : state) {
            auto dialog = std::make_unique<CInputNameDlg>(&doc, nullptr);
            // The list has a row for each pair, not for each name, hence 5000 from 2,000 names.
            if (!dialog->Open() || dialog->List()->count() != 5000)
                state.SkipWithError("the dialog did not open with its rows");
            dialog->show();
            benchmark::DoNotOptimize(dialog->grab());
            state.PauseTiming();
            dialog.reset();
            state.ResumeTiming();
        }
    }
    // The global pointer must not outlive app, which is a local of this function.
    SetAppServices(nullptr);
}
BENCHMARK(BM_OpenInputDictDialog2000Names5000Pairs)->Unit(benchmark::kMillisecond);

// Stands in for a table view: it tells the panel which document and which kind of field the cursor
// is in. It accepts inserted text and drops it. The document pointer is set by the benchmark and
// not owned.
struct BenchView : INameListView {
    CFsmDoc* doc = nullptr;
    int kind = FIELD_TRANS_CONDITION;
    CFsmDoc* NameListDocument() const override { return doc; }
    BOOL CanInsertName() const override { return TRUE; }
    int GetCursorKind() const override { return kind; }
    BOOL InsertText(const std::string&, int) override { return TRUE; }
};

// The cursor goes from one machine's table into another's: all three pages are filled again.
void BM_NameListPanelRefill(benchmark::State& state) {
    App();
    CScopedHeadlessUi ui;
    CHeadlessApp app;
    SetAppServices(&app);
    {
        CFsmDoc first;
        CFsmDoc second;
        for (CFsmDoc* doc : {&first, &second}) {
            doc->m_bAutoDelete = FALSE;
            doc->OnNewDocument();
            FillNames(*doc, app);
        }
        // The views differ in document and in cursor kind, so each switch changes both.
        BenchView views[2];
        views[0].doc = &first;
        views[1].doc = &second;
        views[1].kind = FIELD_ENTRY_ACTION;
        int active = 0;
        CPropertyPanel panel;
        // The lambda refers to views and active, so changing active is enough to make it return
        // the other view. The panel is declared after them and is destroyed first.
        panel.SetViewSource([&]() -> INameListView* { return &views[active]; });
        panel.resize(220, 500);
        panel.show();
        // The first fill is done outside the loop, so that the first timed pass is already a
        // switch, from view 0 to view 1.
        panel.FollowCursor();
        for (auto _ : state) {
            // Alternates 1, 0, 1 and so on; the document is a different one in each pass.
            active = 1 - active;
            panel.FollowCursor();
            // This page lists each name once: 1,000 machine names and 1,000 digital inputs,
            // whatever their number of pairs.
            if (panel.Page(0)->List()->count() != 2000)
                state.SkipWithError("the input page is not filled");
            benchmark::DoNotOptimize(panel.grab());
        }
    }
    SetAppServices(nullptr);
}
BENCHMARK(BM_NameListPanelRefill)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// The machine's windows on the QPainter back end: painting a table of 500 input and 500
// transition rows into a window-sized image, a keystroke in one of its cells (edit, re-layout,
// repaint of the editor), also in a cell holding one long word, the diagram of a 400-state machine, and a diagram hit test that hits
// nothing while curved arrows and loops are there.

#include "diagrams/FsmGraphicView.h"
#include "documents/FsmDoc.h"
#include "model/dict/IdName.h"
#include "model/dict/InputName.h"
#include "model/dict/StateName.h"
#include "model/services/AppServices.h"
#include "model/table/Input.h"
#include "model/table/Table.h"
#include "model/table/Trans.h"
#include "model/types/DictTypes.h"
#include "platform/core/UiServices.h"
#include "platform/qt/QtDC.h"
#include "tableeditor/EditField.h"
#include "tableeditor/FsmTableView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <memory>
#include <string>

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_tables";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

void Parse(CTokenList* list, const std::string& text) {
    list->Parse(text, FALSE, FALSE);
}

// A machine with the inputs Start and Stop and the given states S0.. (S0 the initial one).
std::unique_ptr<CFsmDoc> MakeMachine(int states) {
    auto doc = std::make_unique<CFsmDoc>();
    doc->m_bAutoDelete = FALSE;
    doc->OnNewDocument();
    CAllDict& dicts = doc->GetAllDict();
    const WORD di = doc->GetIdDict()->AddOwned(std::make_unique<CIdName>("Keys", TYPE_DI, ""));
    dicts.GetInputDict().AddOwned(std::make_unique<CInputName>("Start", di, 1, FALSE, FALSE));
    dicts.GetInputDict().AddOwned(std::make_unique<CInputName>("Stop", di, 0, FALSE, FALSE));
    for (int i = 1; i < states; ++i)
        dicts.GetStateDict().AddOwned(std::make_unique<CStateName>("S" + std::to_string(i), short(-1)));
    return doc;
}

void BM_PaintLargeTable(benchmark::State& state) {
    App();
    CScopedHeadlessApp app;
    CScopedHeadlessUi ui;
    std::unique_ptr<CFsmDoc> doc = MakeMachine(1);
    CTable* table = doc->GetTableAt(1);
    for (int i = 0; i < 499; ++i) {
        table->AppendInputRow(std::make_unique<CInput>(doc.get()), nullptr);
        table->AppendTransRow(std::make_unique<CTrans>(doc.get()), nullptr);
    }
    for (int i = 0; i < 500; ++i) {
        Parse(table->GetInputRow(i)->GetConditionList(), i % 3 ? "Start & Stop" : "Start | Stop & Start");
        Parse(table->GetTransRow(i)->GetConditionList(), "Stop");
    }
    CFsmTableView view;
    doc->AddView(&view);
    view.SetShownTable(table, table);
    view.resize(800, 600);
    view.OnInitialUpdate();
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    if (state.range(0) == 0) {
        view.ScrollLines(1000); // the middle of the table
        for (auto _ : state) {
            CQtDC dc(&image);
            view.OnDraw(&dc);
        }
    } else {
        // A keystroke in a cell: the edit, its re-layout and the editor's repaint.
        CEditField* edit = view.GetEditField();
        for (int i = 0; i < 4; ++i)
            view.NextField();
        const char typed = state.range(0) == 2 ? 'w' : 'a';
        if (state.range(0) == 2)
            for (int i = 0; i < 2000; ++i)
                edit->TypeChar(typed);
        QImage editor(edit->size(), QImage::Format_ARGB32_Premultiplied);
        int n = 0;
        for (auto _ : state) {
            edit->TypeChar((n++ % 2) ? '\b' : typed);
            edit->render(&editor);
        }
    }
    doc->RemoveView(&view);
}
// keystroke 2: at the end of a cell holding one word of 2,000 characters, which every key wraps
// again.
BENCHMARK(BM_PaintLargeTable)->Arg(0)->Arg(1)->Arg(2)->ArgName("keystroke")->Unit(benchmark::kMicrosecond);

// 400 states on a grid, each with an arrow to the next; every third arrow bent, every fifth state
// with a self loop.
std::unique_ptr<CFsmDoc> MakeLargeDiagram() {
    std::unique_ptr<CFsmDoc> doc = MakeMachine(400);
    for (int i = 1; i < 400; ++i)
        doc->AddStateAt("S" + std::to_string(i), 150 + (i % 20) * 150, 150 + (i / 20) * 150);
    for (int i = 1; i < doc->GetTableCount(); ++i) {
        CTable* t = doc->GetTableAt(i);
        const int next = i % 399 + 1;
        Parse(t->GetTransRow(0)->GetNextStateList(), "S" + std::to_string(next));
        Parse(t->GetTransRow(0)->GetConditionList(), "Start");
        if (i % 5 == 0) {
            t->AppendTransRow(std::make_unique<CTrans>(doc.get()), nullptr);
            std::string self;
            t->GetStateName(self);
            Parse(t->GetTransRow(1)->GetNextStateList(), self);
            Parse(t->GetTransRow(1)->GetConditionList(), "Stop");
        }
    }
    doc->UpdateStateGraphics(nullptr);
    for (int i = 1; i < doc->GetTableCount(); i += 3)
        if (auto* node = dynamic_cast<CFsmGraphicObjectState*>(doc->GetTableAt(i)->GetGraphicObject()))
            for (const auto& trans : node->GetOutgoing())
                if (!trans->m_selfLoop) {
                    trans->m_middle.y += 40;
                    trans->RecalcShape();
                }
    return doc;
}

void BM_PaintLargeDiagram(benchmark::State& state) {
    App();
    CScopedHeadlessApp app;
    CScopedHeadlessUi ui;
    std::unique_ptr<CFsmDoc> doc = MakeLargeDiagram();
    QImage image(1000, 750, QImage::Format_ARGB32_Premultiplied);
    CFont font;
    font.CreateFont(16, 0, 0, 0, 700, 0, 0, 0, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS,
                    PROOF_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Saint Serif");
    CDiagramDrawOptions options;
    options.font = &font;
    for (auto _ : state) {
        CQtDC dc(&image);
        PrepareDiagramMapping(&dc, *doc);
        DrawDiagram(&dc, *doc, options);
    }
}
BENCHMARK(BM_PaintLargeDiagram)->Unit(benchmark::kMillisecond);

void BM_DiagramHitTestMiss(benchmark::State& state) {
    App();
    CScopedHeadlessApp app;
    CScopedHeadlessUi ui;
    std::unique_ptr<CFsmDoc> doc = MakeLargeDiagram();
    for (auto _ : state)
        benchmark::DoNotOptimize(DiagramTableAt(*doc, CPoint(-5000, -5000), nullptr));
}
BENCHMARK(BM_DiagramHitTestMiss)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

// The machine's windows on the QPainter back end: painting a table of 500 input and 500
// transition rows into a window-sized image, a keystroke in one of its cells (edit, re-layout,
// repaint of the editor), also in a cell holding one long word, the diagram of a 400-state machine, a diagram hit test that hits
// nothing while curved arrows and loops are there, one step of dragging a node of that diagram (the
// move event and the repaint of its outline over the press image), "Zoom to all states", a
// crowded diagram of 20,000 states whose arrows all cross the view (its first paint and the repaint
// of one node's area). The pictures: the metafile of the large table measured on a screen-like
// device (goal: under 20 ms), and the JPEG file of the 400-state diagram at screen size, drawn into
// the bitmap and encoded (goal: under 200 ms).

#include "diagrams/FsmGraphicView.h"
#include "documents/FsmDoc.h"
#include "export/DIBitmap.h"
#include "export/JPGEncoder.h"
#include "machineview/EditField.h"
#include "model/dict/IdName.h"
#include "model/dict/InputName.h"
#include "model/dict/StateName.h"
#include "model/services/AppServices.h"
#include "model/table/Input.h"
#include "model/table/Table.h"
#include "model/table/Trans.h"
#include "model/types/DictTypes.h"
#include "platform/core/UiServices.h"
#include "platform/gdi/EmfDC.h"
#include "platform/qt/QtDC.h"
#include "tableeditor/FsmTableView.h"

#include "BenchMachine.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// The machine's Init table with 500 input and 500 transition rows.
CTable* MakeLargeTable(CFsmDoc& doc) {
    CTable* table = doc.GetTableAt(1);
    for (int i = 0; i < 499; ++i) {
        table->AppendInputRow(std::make_unique<CInput>(&doc), nullptr);
        table->AppendTransRow(std::make_unique<CTrans>(&doc), nullptr);
    }
    for (int i = 0; i < 500; ++i) {
        Parse(table->GetInputRow(i)->GetConditionList(), i % 3 ? "Start & Stop" : "Start | Stop & Start");
        Parse(table->GetTransRow(i)->GetConditionList(), "Stop");
    }
    return table;
}

void BM_PaintLargeTable(benchmark::State& state) {
    BenchApp();
    CScopedHeadlessApp app;
    CScopedHeadlessUi ui;
    std::unique_ptr<CFsmDoc> doc = MakeMachine(1);
    CTable* table = MakeLargeTable(*doc);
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

CFont DiagramFont() {
    CFont font;
    font.CreateFont(16, 0, 0, 0, 700, 0, 0, 0, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS,
                    PROOF_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Saint Serif");
    return font;
}

void BM_PaintLargeDiagram(benchmark::State& state) {
    BenchApp();
    CScopedHeadlessApp app;
    CScopedHeadlessUi ui;
    std::unique_ptr<CFsmDoc> doc = MakeLargeDiagram();
    QImage image(1000, 750, QImage::Format_ARGB32_Premultiplied);
    const CFont font = DiagramFont();
    CDiagramDrawOptions options;
    options.font = &font;
    for (auto _ : state) {
        CQtDC dc(&image);
        PrepareDiagramMapping(&dc, *doc);
        DrawDiagram(&dc, *doc, options);
    }
}
BENCHMARK(BM_PaintLargeDiagram)->Unit(benchmark::kMillisecond);

void BM_MetafileOfLargeTable(benchmark::State& state) {
    BenchApp();
    CScopedHeadlessApp app;
    CScopedHeadlessUi ui;
    std::unique_ptr<CFsmDoc> doc = MakeMachine(1);
    CTable* table = MakeLargeTable(*doc);
    QImage screen(16, 16, QImage::Format_RGB32);
    CQtDC reference(&screen);
    CFont font;
    font.CreatePointFont(100, "Courier New", &reference);
    std::size_t bytes = 0;
    for (auto _ : state) {
        CEmfDC emf(reference, nullptr, std::string_view("Dornik\0", 7));
        emf.SelectStockObject(HOLLOW_BRUSH);
        emf.SelectObject(font);
        TEXTMETRIC tm;
        emf.GetTextMetrics(&tm);
        const CSize cell(tm.tmAveCharWidth + 1, tm.tmHeight);
        CDummyField::InitFillBrush();
        table->CalcHeight(&emf, &cell, 0);
        CPoint origin(0, 0);
        table->Draw(&emf, origin, &cell, 0);
        bytes = emf.Close().size();
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_MetafileOfLargeTable)->Unit(benchmark::kMillisecond);

void BM_JpegOfLargeDiagram(benchmark::State& state) {
    BenchApp();
    CScopedHeadlessApp app;
    CScopedHeadlessUi ui;
    std::unique_ptr<CFsmDoc> doc = MakeLargeDiagram();
    const CFont font = DiagramFont();
    CDiagramDrawOptions options;
    options.font = &font;
    options.picture = true;
    const std::string path = (std::filesystem::temp_directory_path() / "pendral_bench_diagram.jpg").string();
    for (auto _ : state) {
        CDIBitmap bitmap;
        bitmap.Create(1920, 1080, 24, TRUE);
        {
            CQtDC dc(&bitmap.Image());
            dc.Rectangle(-1, -1, 1921, 1081);
            PrepareDiagramMapping(&dc, *doc);
            DrawDiagram(&dc, *doc, options);
        }
        CJPGEncoder encoder;
        if (!encoder.Encode(&bitmap, path, 90))
            state.SkipWithError("the picture was not written");
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_JpegOfLargeDiagram)->Unit(benchmark::kMillisecond);

void BM_DiagramHitTestMiss(benchmark::State& state) {
    BenchApp();
    CScopedHeadlessApp app;
    CScopedHeadlessUi ui;
    std::unique_ptr<CFsmDoc> doc = MakeLargeDiagram();
    for (auto _ : state)
        benchmark::DoNotOptimize(DiagramTableAt(*doc, CPoint(-5000, -5000), nullptr));
}
BENCHMARK(BM_DiagramHitTestMiss)->Unit(benchmark::kMicrosecond);

// Counts the paint events of a widget, so that a benchmark shows that its repaints happened.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    long paints = 0;
};

// The large diagram in a view of its own, shown, as a diagram window shows it.
struct DiagramWindow {
    DiagramWindow() : doc(MakeLargeDiagram()), view(std::make_unique<CFsmGraphicView>()) {
        doc->AddView(view.get());
        view->resize(1000, 750);
        view->show();
        view->OnInitialUpdate();
        QCoreApplication::processEvents();
    }
    ~DiagramWindow() { doc->RemoveView(view.get()); }
    void Send(QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), view->mapToGlobal(QPointF(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &event);
    }
    std::unique_ptr<CFsmDoc> doc;
    std::unique_ptr<CFsmGraphicView> view;
};

void BM_DiagramDragStep(benchmark::State& state) {
    BenchApp();
    CScopedHeadlessApp app;
    CScopedHeadlessUi ui;
    DiagramWindow window;
    // S21 stands at (300, 300); the press takes the image of the whole diagram once.
    const CPoint centre = DiagramNodeOf(window.doc->GetTableAt(22))->m_position;
    const QPoint press(centre.x + 40, centre.y + 20);
    window.Send(QEvent::MouseButtonPress, press, Qt::LeftButton);
    QCoreApplication::processEvents();
    PaintCounter counter;
    window.view->installEventFilter(&counter);
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 8;
        window.Send(QEvent::MouseMove, press + QPoint(10 + 6 * step, 6 * step), Qt::LeftButton);
        QCoreApplication::processEvents(); // the repaint the move asked for
    }
    window.view->removeEventFilter(&counter);
    state.counters["paints_per_step"] = double(counter.paints) / double(state.iterations());
    window.Send(QEvent::MouseButtonRelease, press, Qt::NoButton);
}
BENCHMARK(BM_DiagramDragStep)->Unit(benchmark::kMillisecond);

void BM_ZoomToAllStates(benchmark::State& state) {
    BenchApp();
    CScopedHeadlessApp app;
    CScopedHeadlessUi ui;
    DiagramWindow window;
    for (auto _ : state)
        window.view->ZoomToAll();
}
BENCHMARK(BM_ZoomToAllStates)->Unit(benchmark::kMillisecond);

// 20,000 states on a wide ring around the middle of a 1000 x 750 view, each with a straight arrow
// to the state opposite: every arrow and its label cross the view, no node is in it.
// The states are Init (the initial one) and S1 to S19999.
std::unique_ptr<CFsmDoc> MakeCrowdedDiagram() {
    constexpr int kStates = 20000;
    constexpr double kRing = 400000;
    const CPoint middle(460, 355); // the view's middle at the default origin
    std::unique_ptr<CFsmDoc> doc = MakeMachine(kStates);
    for (int i = 1; i < kStates; ++i) {
        const double angle = 2 * 3.14159265358979 * i / kStates;
        doc->AddStateAt("S" + std::to_string(i), middle.x + int(kRing * std::cos(angle)),
                        middle.y + int(kRing * std::sin(angle)));
    }
    // Init (the initial state) stands where the ring starts.
    DiagramNodeOf(doc->GetTableAt(1))->m_position = CPoint(middle.x + int(kRing), middle.y);
    for (int i = 1; i < doc->GetTableCount(); ++i) {
        std::string name;
        doc->GetTableAt(i)->GetStateName(name);
        const int number = name == "Init" ? 0 : std::atoi(name.c_str() + 1);
        const int opposite = (number + kStates / 2) % kStates;
        CTable* t = doc->GetTableAt(i);
        Parse(t->GetTransRow(0)->GetNextStateList(), opposite == 0 ? "Init" : "S" + std::to_string(opposite));
        Parse(t->GetTransRow(0)->GetConditionList(), "Start&Stop");
    }
    doc->UpdateStateGraphics(nullptr);
    return doc;
}

// The crowded diagram in a shown view. Argument 0 repaints the whole view (a first paint); 1 the
// area of one node of the ring scrolled into the view (as selecting it repaints); 2 a node-sized
// area amid the crossing arrows.
void BM_PaintCrowdedDiagram(benchmark::State& state) {
    BenchApp();
    CScopedHeadlessApp app;
    CScopedHeadlessUi ui;
    // Made once for the three cases (it takes long) and left to the end of the process.
    static CFsmDoc* const doc = MakeCrowdedDiagram().release();
    const CFsmViewSettings settings = doc->ViewSettings();
    CFsmGraphicView view;
    doc->AddView(&view);
    view.resize(1000, 750);
    view.show();
    view.OnInitialUpdate();
    QCoreApplication::processEvents();
    QRect area = view.rect();
    if (state.range(0) == 1) {
        const CPoint centre = DiagramNodeOf(doc->GetTableAt(2))->m_position;
        doc->ViewSettings().viewportOrigin = CPoint(centre.x - 500, centre.y - 375);
        area = QRect(500 - 60, 375 - 60, 120, 120);
    } else if (state.range(0) == 2) {
        area = QRect(200, 150, 120, 120);
    }
    PaintCounter counter;
    view.installEventFilter(&counter);
    for (auto _ : state)
        view.repaint(area);
    view.removeEventFilter(&counter);
    state.counters["paints"] = double(counter.paints) / double(state.iterations());
    doc->RemoveView(&view);
    doc->ViewSettings() = settings;
}
BENCHMARK(BM_PaintCrowdedDiagram)->Arg(0)->Arg(1)->Arg(2)->ArgName("area")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

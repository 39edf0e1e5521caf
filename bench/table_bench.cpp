// Laying out and drawing a large state table on the recording device context.
// Goal: a table of 500 input and 500 transition rows in under 5 ms.

#include "model/dict/Dict.h"
#include "model/dict/DictItem.h"
#include "model/services/MachineContext.h"
#include "model/table/Table.h"
#include "platform/gdi/RecordingDC.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Serves as the machine for the benchmark tables, with fixed names in its three dictionaries.
// Tables are built with a raw pointer to it, so each benchmark declares the machine before the
// table and it is destroyed after it.
class CBenchMachine : public IMachineContext {
public:
    // The default member initializer creates the three dictionaries before this body runs, so
    // indexing them here is valid. The index a group of names is added under is the kind that
    // GetDict answers to.
    CBenchMachine() {
        for (const char* name : {"Always", "door_open", "door_closed", "start", "stop", "alarm"})
            m_dicts[0]->AddOwned(std::make_unique<CDictItem>(name));
        for (const char* name : {"motor_on", "motor_off", "lamp"})
            m_dicts[1]->AddOwned(std::make_unique<CDictItem>(name));
        for (const char* name : {"Idle", "Running", "Fault"})
            m_dicts[2]->AddOwned(std::make_unique<CDictItem>(name));
    }
    // Returns a pointer that the machine still owns. Kinds outside 0 to 2 give null: 2 yields the
    // dictionary holding "Idle", 3 yields nullptr.
    CDict* GetDict(int kind) const override { return kind >= 0 && kind < 3 ? m_dicts[kind].get() : nullptr; }
    std::vector<const CTokenList*> GetStateNameLists() const override { return {}; }

private:
    std::unique_ptr<CDict> m_dicts[3] = {std::make_unique<CDict>(), std::make_unique<CDict>(),
                                         std::make_unique<CDict>()};
};

// A device context that draws nothing and measures with the recording back end's fixed metrics:
// what laying out and drawing cost in the model itself.
class CNullDC : public CDC {
public:
    CNullDC() : CDC(CDeviceCaps(), false) {}

protected:
    void DoLineTo(CPoint, CPoint) override {}
    void DoRectangle(const CRect&) override {}
    void DoRoundRect(const CRect&, CSize) override {}
    void DoEllipse(const CRect&) override {}
    void DoPolygon(const std::vector<CPoint>&) override {}
    void DoPolyline(const std::vector<CPoint>&) override {}
    void DoPolyBezier(const std::vector<CPoint>&) override {}
    void DoFillRect(const CRect&, const CBrush&) override {}
    void DoFrameRect(const CRect&, const CBrush&) override {}
    void DoInvertRect(const CRect&) override {}
    void DoDrawFocusRect(const CRect&) override {}
    void DoTextOut(CPoint, UINT, UINT, const CRect*, std::string_view, const int*) override {}
    // Width is 8 per byte of text whatever the font: "alarm" measures 40 by 16. It has to agree
    // with the 8 and 16 in DoGetTextMetrics.
    CSize DoGetTextExtent(std::string_view text) const override { return CSize(8 * LONG(text.size()), 16); }
    // Ascent and descent add up to the height, 13 + 3 = 16. Fields not set here keep what the
    // caller put in them.
    void DoGetTextMetrics(TEXTMETRIC& tm) const override {
        tm.tmHeight = 16;
        tm.tmAscent = 13;
        tm.tmDescent = 3;
        tm.tmAveCharWidth = 8;
        tm.tmMaxCharWidth = 8;
    }
};

std::unique_ptr<CTable> MakeLargeTable(IMachineContext* machine, int inputs, int transitions) {
    auto table = std::make_unique<CTable>(machine);
    const std::string name = "Idle";
    table->Init(machine, &name);
    table->GetComment()->SetText("Waits until the door is closed and start is pressed.");
    // Both append loops start at 1 because Init is relied on for the first row of each kind. With
    // 500 inputs this adds 499, and the filling loops below then index rows 0 to 499.
    for (int i = 1; i < inputs; ++i)
        table->AppendInputRow(std::make_unique<CInput>(machine), nullptr);
    for (int i = 1; i < transitions; ++i)
        table->AppendTransRow(std::make_unique<CTrans>(machine), nullptr);
    for (int i = 0; i < inputs; ++i) {
        table->GetInputRow(i)->GetConditionField().SetText("door_closed & (start | alarm)", 0);
        table->GetInputRow(i)->GetActionField().SetText("motor_on lamp", 0);
    }
    for (int i = 0; i < transitions; ++i) {
        // Even rows go to "Fault" and odd rows to "Running", so 500 transitions split into 250
        // each. Both names are in the machine's third dictionary.
        table->GetTransRow(i)->GetNextStateField().SetText(i % 2 ? "Running" : "Fault", 0);
        table->GetTransRow(i)->GetConditionField().SetText("door_open | stop", 0);
    }
    return table;
}

void BM_LayoutAndDrawTable(benchmark::State& state) {
    CBenchMachine machine;
    // Building the table stays outside the timed loop, so only layout and drawing are measured.
    auto table = MakeLargeTable(&machine, 500, 500);
    CRecordingDC dc;
    const CSize cell(9, 16);
    std::size_t records = 0;
    for (auto _ : state) {
        // Without this the records of every pass would pile up, and both the memory use and the
        // count below would grow with the number of iterations.
        dc.Clear();
        CDummyField::InitFillBrush();
        const int lines = table->CalcHeight(&dc, &cell, 0);
        CPoint origin(0, 0);
        table->Draw(&dc, origin, &cell, 0);
        records = dc.Records().size();
        benchmark::DoNotOptimize(lines);
    }
    // The count comes from the last pass alone, so it is the number of records for one drawing of
    // the table and not a sum over iterations.
    state.counters["records"] = double(records);
}
BENCHMARK(BM_LayoutAndDrawTable)->Unit(benchmark::kMillisecond);

// Makes the same calls on the same table as BM_LayoutAndDrawTable, so the difference between the
// two times is roughly what the recording itself costs. Keep the two loops in step when changing
// either.
void BM_LayoutAndDrawTableModelOnly(benchmark::State& state) {
    CBenchMachine machine;
    auto table = MakeLargeTable(&machine, 500, 500);
    CNullDC dc;
    const CSize cell(9, 16);
    for (auto _ : state) {
        CDummyField::InitFillBrush();
        const int lines = table->CalcHeight(&dc, &cell, 0);
        CPoint origin(0, 0);
        table->Draw(&dc, origin, &cell, 0);
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_LayoutAndDrawTableModelOnly)->Unit(benchmark::kMillisecond);

// Only what a window shows is painted: the same table in a window of 60 lines.
void BM_DrawVisiblePart(benchmark::State& state) {
    CBenchMachine machine;
    auto table = MakeLargeTable(&machine, 500, 500);
    CRecordingDC dc;
    dc.SetVisibleArea(CRect(0, 0, 800, 60 * 16));
    const CSize cell(9, 16);
    // The layout is done once before the loop, so the timing covers Clear and Draw but no height
    // calculation.
    table->CalcHeight(&dc, &cell, 0);
    for (auto _ : state) {
        dc.Clear();
        CPoint origin(0, 0);
        table->Draw(&dc, origin, &cell, 0);
    }
}
BENCHMARK(BM_DrawVisiblePart)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// Loading and saving a large machine file: 2,000 states with 20 transitions each, every transition
// with its arrow in the diagram part.
// Goal: a load and a save each under 50 ms.

#include "documents/DocDialogs.h"
#include "documents/FsmDoc.h"
#include "model/dict/InputName.h"
#include "model/dict/StateName.h"
#include "model/services/AppServices.h"
#include "model/table/Table.h"
#include "model/table/Trans.h"
#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "platform/core/UiServices.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Times the reading and writing of one large machine document. LargeMachine builds the document in
// code, saves it to a temporary file and keeps both, and the three benchmarks share it. The load
// benchmark opens that file into a new document each time, while the other two write the kept
// document, to a second file or to memory.
constexpr int kStates = 2000;
constexpr int kTransitions = 20;

std::string StateName(int i) {
    return "S" + std::to_string(i);
}

// The machine, made once and kept as a file for the whole program.
class LargeMachine {
public:
    // The machine is built on the first call, which each benchmark makes before its timed loop, so
    // the building is not measured.
    static LargeMachine& Get() {
        static LargeMachine machine;
        return machine;
    }
    const std::string& Path() const { return m_path; }
    CFsmDoc& Doc() { return *m_doc; }
    std::size_t FileSize() const { return std::filesystem::file_size(m_path); }

private:
    LargeMachine() {
        // The process id in the name keeps two runs at the same time from writing to one file.
        m_path = (std::filesystem::temp_directory_path() /
                  ("pendral-fsm-bench-" + std::to_string(::getpid()) + ".fsm"))
                     .string();
        m_doc = std::make_unique<CFsmDoc>();
        m_doc->m_bAutoDelete = FALSE;
        m_doc->OnNewDocument();
        m_doc->SetPrefix("BIG");
        CAllDict& dicts = m_doc->GetAllDict();
        // These names, in0 to in19, are the ones the condition cells use below.
        for (int k = 0; k < kTransitions; ++k)
            dicts.GetInputDict().AddOwned(
                std::make_unique<CInputName>("in" + std::to_string(k), 0, 1, FALSE, FALSE));
        for (int i = 0; i < kStates; ++i) {
            dicts.GetStateDict().AddOwned(std::make_unique<CStateName>(StateName(i), short(-1)));
            // The states stand in a grid of 45 columns: i = 46 is column 1, row 1, at x = 250 +
            // 250 = 500 and y = 60 + 200 = 260.
            m_doc->AddStateAt(StateName(i), 250 + (i % 45) * 250, 60 + (i / 45) * 200);
        }
        for (int i = 0; i < kStates; ++i) {
            // Two tables stand before those of the states, so state 0 has table 2; the load check
            // counts on the same two.
            CTable* table = m_doc->GetTableAt(i + 2);
            // Counting the rows instead of adding a fixed number gives 20, whether or not a new
            // table starts with some.
            while (table->GetTransRowCount() < kTransitions)
                table->AppendTransRow(std::make_unique<CTrans>(m_doc.get()), nullptr);
            for (int k = 0; k < kTransitions; ++k) {
                CTrans* row = table->GetTransRow(k);
                // The targets are the next 20 states, wrapping at the end: i = 1990 with k = 15
                // gives 2006 % 2000, so S6. No state leads to itself, as k + 1 stays below 2,000.
                row->GetNextStateField().SetText(StateName((i + k + 1) % kStates), 0);
                row->GetConditionField().SetText("in" + std::to_string(k), 0);
            }
        }
        // Runs once the rows have their targets and before the save, so that the saved diagram
        // part goes with the tables.
        m_doc->UpdateStateGraphics(nullptr);
        m_doc->OnSaveDocument(m_path);
    }
    ~LargeMachine() { std::filesystem::remove(m_path); }

    // Members are made in this order before the constructor body runs and destroyed in reverse, so
    // the headless services are there before the document and outlive it.
    CScopedHeadlessApp m_app;
    CScopedHeadlessUi m_ui;
    CScopedHeadlessDocDialogs m_dialogs;
    std::string m_path;
    std::unique_ptr<CFsmDoc> m_doc;
};

void BM_LoadMachineFile(benchmark::State& state) {
    LargeMachine& machine = LargeMachine::Get();
    for (auto _ : state) {
        auto doc = std::make_unique<CFsmDoc>();
        doc->m_bAutoDelete = FALSE;
        // The table count is read only after a successful open.
        if (!doc->OnOpenDocument(machine.Path()) || doc->GetTableCount() != kStates + 2)
            state.SkipWithError("the machine file did not load");
        benchmark::DoNotOptimize(doc.get());
        state.PauseTiming(); // destroying the document is not loading it
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(machine.FileSize());
}
BENCHMARK(BM_LoadMachineFile)->Unit(benchmark::kMillisecond);

// The whole save: archive, safe file, flush to disk and rename.
void BM_SaveMachineFile(benchmark::State& state) {
    LargeMachine& machine = LargeMachine::Get();
    // Saving beside the original leaves the file that the load benchmark reads untouched.
    const std::string out = machine.Path() + ".out";
    for (auto _ : state)
        if (!machine.Doc().OnSaveDocument(out))
            state.SkipWithError("the machine file was not saved");
    std::filesystem::remove(out);
}
BENCHMARK(BM_SaveMachineFile)->Unit(benchmark::kMillisecond);

// The archive alone, without the disk.
void BM_StoreMachineToMemory(benchmark::State& state) {
    LargeMachine& machine = LargeMachine::Get();
    for (auto _ : state) {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        machine.Doc().Serialize(ar);
        // Closed before the length is read, since an archive may hold back bytes until then.
        ar.Close();
        benchmark::DoNotOptimize(file.GetLength());
    }
}
BENCHMARK(BM_StoreMachineToMemory)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

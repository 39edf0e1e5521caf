// Opening a project and building its configuration: 50 machines of 500 states (three transitions
// and twenty object ids each, none changed since the last save) and 5,000 objects.
// Goals: the open under 300 ms; "Build configuration" without the project XML under 200 ms.

#include "documents/DocDialogs.h"
#include "documents/FsmDoc.h"
#include "documents/PrjDoc.h"
#include "model/dict/IdName.h"
#include "model/dict/InputName.h"
#include "model/dict/StateName.h"
#include "model/objects/FsmDict.h"
#include "model/objects/FsmElement.h"
#include "model/objects/GenericDict.h"
#include "model/services/AppServices.h"
#include "model/table/Table.h"
#include "model/table/Trans.h"
#include "model/types/DictTypes.h"
#include "platform/core/File.h"
#include "platform/core/UiServices.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// A generated machine is saved under 50 prefixes, the files become members of a project with I/O
// and machine objects, and the project is saved. Only its path is kept; each benchmark opens the
// saved file in a document of its own. The open benchmark does so in every iteration, while the
// build benchmark opens once before its loop and times repeated builds. The project is made on
// first use and its folder is removed at exit.
constexpr int kMachines = 50;
constexpr int kStates = 500;
constexpr int kTransitions = 3;
constexpr int kObjects = 5000;
constexpr int kMachineObjects = 2; // VFSM objects per machine type
// The types of the twenty object ids of every machine, and the dictionaries of the I/O objects.
constexpr WORD kIdTypes[20] = {TYPE_DI, TYPE_DI, TYPE_DI,  TYPE_DO,     TYPE_DO,      TYPE_DO,  TYPE_NI,
                               TYPE_NI, TYPE_NO, TYPE_NO,  TYPE_PAR,    TYPE_PAR,     TYPE_DAT, TYPE_DAT,
                               TYPE_AL, TYPE_TI, TYPE_CNT, TYPE_CMD_IN, TYPE_CMD_OUT, TYPE_UDC};
constexpr WORD kObjectTypes[] = {TYPE_DI, TYPE_DO, TYPE_NI,  TYPE_NO,  TYPE_PAR, TYPE_DAT,
                                 TYPE_AL, TYPE_TI, TYPE_CNT, TYPE_CMD, TYPE_UDC};

std::string StateName(int i) {
    return "S" + std::to_string(i);
}

// The machine every member is a copy of, under its own prefix.
void MakeMachine(const std::string& dir) {
    auto doc = std::make_unique<CFsmDoc>();
    doc->m_bAutoDelete = FALSE;
    doc->OnNewDocument();
    CAllDict& dicts = doc->GetAllDict();
    // Each id gets the type at its own position in kIdTypes, so the loop's 20 must match the
    // array's length.
    for (int k = 0; k < 20; ++k)
        doc->GetIdDict()->AddOwned(std::make_unique<CIdName>("id" + std::to_string(k), kIdTypes[k], ""));
    for (int k = 0; k < kTransitions; ++k)
        dicts.GetInputDict().AddOwned(
            std::make_unique<CInputName>("in" + std::to_string(k), 0, 1, FALSE, FALSE));
    for (int i = 0; i < kStates; ++i) {
        dicts.GetStateDict().AddOwned(std::make_unique<CStateName>(StateName(i), short(-1)));
        // The states stand in rows of 25: S27 is in column 2 of row 1, at (750, 260).
        doc->AddStateAt(StateName(i), 250 + (i % 25) * 250, 60 + (i / 25) * 200);
    }
    for (int i = 0; i < kStates; ++i) {
        // S0's table has index 2, since indexes 0 and 1 are taken before the first state is added.
        CTable* table = doc->GetTableAt(i + 2);
        // The rows are topped up rather than simply added, so a table that already has some still
        // ends with three.
        while (table->GetTransRowCount() < kTransitions)
            table->AppendTransRow(std::make_unique<CTrans>(doc.get()), nullptr);
        for (int k = 0; k < kTransitions; ++k) {
            CTrans* row = table->GetTransRow(k);
            // The targets wrap at the end: S499 goes to S0, S1 and S2. All states are added before
            // this loop, so each name written here belongs to an existing state.
            row->GetNextStateField().SetText(StateName((i + k + 1) % kStates), 0);
            row->GetConditionField().SetText("in" + std::to_string(k), 0);
        }
    }
    doc->UpdateStateGraphics(nullptr);
    for (int m = 0; m < kMachines; ++m) {
        char prefix[4];
        // The buffer holds three characters and the terminator, enough for M00 to M49. From 100
        // machines on, the prefix would be cut and repeat: M100 would become M10.
        std::snprintf(prefix, sizeof prefix, "M%02d", m);
        doc->SetPrefix(prefix);
        // The name is appended directly, so dir has to end with a slash.
        doc->OnSaveDocument(dir + "m" + std::to_string(m) + ".fsm");
    }
}

// The project, made once and kept as files for the whole program.
class LargeProject {
public:
    static LargeProject& Get() {
        static LargeProject project;
        return project;
    }
    const std::string& Path() const { return m_path; }

private:
    LargeProject() {
        m_dir = (std::filesystem::temp_directory_path() / ("pendral-prj-bench-" + std::to_string(::getpid())))
                    .string() +
                "/";
        std::filesystem::create_directories(m_dir);
        MakeMachine(m_dir);
        m_path = m_dir + "plant.prj";
        CPrjDoc doc;
        doc.m_bAutoDelete = FALSE;
        doc.OnNewDocument();
        for (int m = 0; m < kMachines; ++m)
            doc.AddMemberFile(m_dir + "m" + std::to_string(m) + ".fsm");
        const int ioObjects = kObjects - kMachines * kMachineObjects;
        // 5,000 objects less 100 machine objects leave 4,900, which is 445 for each of the 11
        // types with 5 over.
        const int perType = ioObjects / static_cast<int>(std::size(kObjectTypes));
        std::vector<std::vector<CGenericElement*>> byType(std::size(kObjectTypes));
        int made = 0;
        // The second half of the condition lets the last type run on until all 4,900 are made, so
        // it gets 450. made counts across the types and keeps the names unique.
        for (std::size_t t = 0; t < std::size(kObjectTypes); ++t)
            for (int i = 0; i < perType || (t + 1 == std::size(kObjectTypes) && made < ioObjects);
                 ++i, ++made) {
                CGenericElement* element = nullptr;
                doc.AddObject(doc.GetPrjTypesDict()->GetDict(kObjectTypes[t]), "o" + std::to_string(made),
                              &element);
                byType[t].push_back(element);
            }
        // Every machine object binds its ids to objects of their types, so the diagram connects
        // through commands and shared objects.
        int n = 0;
        for (int m = 0; m < kMachines; ++m) {
            // Types are taken by position, one for each member file added above.
            CFsmDict* type = doc.GetFsmTypesDict()->GetAt(static_cast<WORD>(m));
            for (int k = 0; k < kMachineObjects; ++k, ++n) {
                CGenericElement* element = nullptr;
                doc.AddObject(type, "vfsm" + std::to_string(n), &element);
                auto* machine = static_cast<CFsmElement*>(element);
                for (int a = 0; a < type->GetAttribCount(); ++a) {
                    // The attribute's index, not its position a, is what the type query and
                    // SetValueAt expect.
                    const WORD index = type->GetAttribIndex(static_cast<WORD>(a));
                    const WORD attribType = type->GetAttribTypeId(index);
                    // byType runs parallel to kObjectTypes, so a match at t gives the list to pick
                    // from. The pick moves by 7 with each machine object and wraps: n = 70, a = 2
                    // gives 492, which is object 47 of a list of 445. An attribute whose type is
                    // not in kObjectTypes gets no value here.
                    for (std::size_t t = 0; t < std::size(kObjectTypes); ++t)
                        if (kObjectTypes[t] == attribType && !byType[t].empty())
                            machine->SetValueAt(index, byType[t][(n * 7 + a) % byType[t].size()]->GetRef());
                }
            }
        }
        // The diagram is built before the save; made later, it would be missing from the file the
        // benchmarks open.
        doc.BuildSmsDiagram(FALSE);
        doc.OnSaveDocument(m_path);
    }
    ~LargeProject() { std::filesystem::remove_all(m_dir); }

    // These scopes come before the constructor's work and last until the static project is
    // destroyed at exit.
    CScopedHeadlessApp m_app;
    CScopedHeadlessUi m_ui;
    CScopedHeadlessDocDialogs m_dialogs;
    std::string m_dir;
    std::string m_path;
};

void BM_OpenProject(benchmark::State& state) {
    // The project comes first because its constructor sets up scopes that last to the end of the
    // process; the local ones below then nest inside them and end before them.
    LargeProject& project = LargeProject::Get();
    CScopedHeadlessApp app;
    CScopedHeadlessUi ui;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CPrjDoc>();
        doc->m_bAutoDelete = FALSE;
        state.ResumeTiming();
        // A project that opens but counts as modified is an error too, since the goal is for an
        // unchanged one.
        if (!doc->OnOpenDocument(project.Path()) || doc->IsModified())
            state.SkipWithError("the project did not open unchanged");
        // Counting the diagram's items belongs to the timed part and uses the opened document.
        benchmark::DoNotOptimize(doc->CountDiagramItems(0));
        state.PauseTiming(); // closing is not the open
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond)->Iterations(10);

// The configuration file and the string resources; the project's XML is written by the same
// build and not measured here.
void BM_BuildConfiguration(benchmark::State& state) {
    LargeProject& project = LargeProject::Get();
    CScopedHeadlessApp app;
    CScopedHeadlessUi ui;
    CPrjDoc doc;
    doc.m_bAutoDelete = FALSE;
    // The open is done once outside the loop, so only the builds are timed.
    doc.OnOpenDocument(project.Path());
    doc.SetPathName(project.Path(), FALSE);
    std::string written;
    for (auto _ : state) {
        // The result is the path of the written file, or empty on failure. The last one is kept
        // for the size counter, which is left out if it is empty.
        written = doc.BuildConfiguration(FALSE);
        if (written.empty())
            state.SkipWithError("no configuration file");
    }
    if (!written.empty())
        state.counters["krdBytes"] = static_cast<double>(std::filesystem::file_size(written));
}
BENCHMARK(BM_BuildConfiguration)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();

// Projects whose machines all share three objects, so that every box is connected with every other
// (a connection each way and a label for every pair): the open, and the import of the project's
// XML, for 100 to 400 machines.
// Goals: the open of 300 machines under 150 ms; 400 machines within 21 times the time of 100 (the
// connections times their logarithm); the import within 1.5 times the open.

#include "documents/DocDialogs.h"
#include "documents/PrjDoc.h"
#include "documents/PrjXmlImport.h"
#include "documents/XmlImport.h"
#include "documents/XmlSupport.h"
#include "model/objects/FsmDict.h"
#include "model/objects/FsmElement.h"
#include "model/objects/GenericDict.h"
#include "model/services/AppServices.h"
#include "model/types/DictTypes.h"
#include "platform/core/File.h"

#include "QuietUi.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The machine type: two timers and a counter, none of them a signal, so machines connect through
// them.
const char* const kMachineXml = "<?xml version=\"1.0\" encoding=\"windows-1250\" ?>\n<vfsmml>\n"
                                "<VFSM type=\"vfsm\"><Type>m</Type><Prefix>MCH</Prefix>\n"
                                "<IOid id=\"1\"><Name>T1</Name><Type>TI</Type></IOid>\n"
                                "<IOid id=\"2\"><Name>T2</Name><Type>TI</Type></IOid>\n"
                                "<IOid id=\"3\"><Name>C1</Name><Type>CNT</Type></IOid>\n"
                                "<State id=\"1\"><Name>Init</Name></State>\n</VFSM>\n</vfsmml>\n";

// Makes a project on disk in its constructor and then only tells where it is. The constructor
// returns early when a step fails, which leaves m_ok false, so Ok() must be asked before the paths
// are used.
class ConnectedProject {
public:
    explicit ConnectedProject(int machines) {
        // The process id and the number of machines keep runs at the same time, and projects of
        // different sizes, out of each other's folders.
        m_dir = fs::temp_directory_path() /
                ("pendral-connected-bench-" + std::to_string(::getpid()) + "-" + std::to_string(machines));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        const std::string source = (m_dir / "m.xml").string();
        WriteWholeFile(source, kMachineXml, std::char_traits<char>::length(kMachineXml));
        // The machine type goes from XML to a saved m.fsm, because the project takes its members
        // as files.
        std::unique_ptr<CIdDoc> machine = ImportXmlDocument(source);
        if (machine == nullptr || !machine->OnSaveDocument((m_dir / "m.fsm").string()))
            return;
        machine.reset();
        m_app->SetSupportDirectory(GetXmlSupportDirectory());
        CPrjDoc doc;
        // The document is a local variable, so it must not delete itself when it is closed.
        doc.m_bAutoDelete = FALSE;
        m_app->SetCurrentProject(&doc);
        doc.OnNewDocument();
        m_path = (m_dir / "plant.prj").string();
        doc.OnSaveDocument(m_path);
        doc.SetPathName(m_path, FALSE);
        if (!doc.AddMemberFile((m_dir / "m.fsm").string()))
            return;
        // Holds one element per type, a timer and a counter. The attributes T1 and T2 of a machine
        // therefore both refer to the same timer, and C1 refers to the counter.
        std::map<WORD, CGenericElement*> shared;
        for (WORD type : {TYPE_TI, TYPE_CNT}) {
            CGenericElement* element = nullptr;
            doc.AddObject(doc.GetPrjTypesDict()->GetDict(type), "shared" + std::to_string(type), &element);
            shared[type] = element;
        }
        // The type comes from the member file added above. The three attributes are the two timers
        // and the counter of kMachineXml; with another number the connections would not be the
        // intended ones.
        CFsmDict* type = doc.GetFsmTypesDict()->FindByName("m");
        if (type == nullptr || type->GetAttribCount() != 3)
            return;
        for (int m = 0; m < machines; ++m) {
            CGenericElement* element = nullptr;
            doc.AddObject(type, "m" + std::to_string(m), &element);
            auto* fsm = static_cast<CFsmElement*>(element);
            for (int a = 0; a < type->GetAttribCount(); ++a) {
                // The position a only counts the attributes; the type and the value are reached by
                // the attribute's index, which need not be the same number.
                const WORD index = type->GetAttribIndex(static_cast<WORD>(a));
                // at() throws for a type without a shared element, so a new object type in
                // kMachineXml also needs an entry in the loop that fills the map.
                fsm->SetValueAt(index, shared.at(type->GetAttribTypeId(index))->GetRef());
            }
        }
        doc.BuildSmsDiagram(FALSE);
        // Taken from the diagram just built, this count is what both benchmarks compare their own
        // result with.
        m_connections = doc.GetConnections().size();
        doc.SetModifiedFlag(TRUE);
        // The steps run in this order and stop at the first failure; the last one makes sure that
        // the export is where XmlPath() looks for it.
        m_ok = doc.OnSaveDocument(m_path) && doc.ExportXml() && fs::exists(XmlPath());
        m_app->SetCurrentProject(nullptr);
    }
    ~ConnectedProject() {
        std::error_code ec;
        // With an error code the removal reports a failure instead of throwing, which a destructor
        // must not do.
        fs::remove_all(m_dir, ec);
    }
    const std::string& Path() const { return m_path; }
    std::string XmlPath() const { return (m_dir / "Xml" / "plant.prj.xml").string(); }
    const fs::path& Dir() const { return m_dir; }
    bool Ok() const { return m_ok; }
    std::size_t Connections() const { return m_connections; }

private:
    CScopedHeadlessApp m_app;
    CScopedHeadlessDocDialogs m_dialogs;
    fs::path m_dir;
    std::string m_path;
    std::size_t m_connections = 0;
    bool m_ok = false;
};

// Its constructor registers it as the user interface before main runs. The projects are made
// later, so they are destroyed while it still exists.
CQuietUi g_ui;

// A project is made on the first request for its size and kept until the program ends, so the open
// and the import of the same size share one.
ConnectedProject& ProjectOf(int machines) {
    static std::map<int, std::unique_ptr<ConnectedProject>> projects;
    auto& project = projects[machines];
    if (!project)
        project = std::make_unique<ConnectedProject>(machines);
    return *project;
}

void BM_OpenConnectedProject(benchmark::State& state) {
    // Making the project can take long; it happens here, before the timed loop.
    ConnectedProject& project = ProjectOf(static_cast<int>(state.range(0)));
    if (!project.Ok()) {
        state.SkipWithError("the project could not be made");
        return;
    }
    CScopedHeadlessApp app;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CPrjDoc>();
        doc->m_bAutoDelete = FALSE;
        state.ResumeTiming();
        // Opening without an error is not enough: a project that lost connections would be faster
        // and spoil the comparison.
        if (!doc->OnOpenDocument(project.Path()) || doc->GetConnections().size() != project.Connections())
            state.SkipWithError("the project did not open with its connections");
        state.PauseTiming(); // closing is not the open
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["connections"] = static_cast<double>(project.Connections());
}
BENCHMARK(BM_OpenConnectedProject)->Arg(100)->Arg(200)->Arg(300)->Arg(400)->Unit(benchmark::kMillisecond);

// The whole import into an empty folder: the project and its member file written.
void BM_ImportConnectedProjectXml(benchmark::State& state) {
    ConnectedProject& project = ProjectOf(static_cast<int>(state.range(0)));
    if (!project.Ok()) {
        state.SkipWithError("the project could not be made");
        return;
    }
    CScopedHeadlessApp app;
    app->SetSupportDirectory(GetXmlSupportDirectory());
    // Lies inside the project's folder, so it is removed along with it.
    const fs::path folder = project.Dir() / "imported";
    for (auto _ : state) {
        state.PauseTiming();
        // Clears away the files of the round before, so that each import starts with an empty
        // folder; this is not timed.
        fs::remove_all(folder);
        fs::create_directories(folder);
        state.ResumeTiming();
        std::unique_ptr<CPrjDoc> doc = ImportXmlProject(project.XmlPath(), folder.string());
        if (doc == nullptr || doc->GetConnections().size() != project.Connections())
            state.SkipWithError("the import failed");
        state.PauseTiming(); // dropping the project is not part of the import
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportConnectedProjectXml)->Arg(100)->Arg(300)->Arg(400)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

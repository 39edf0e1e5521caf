// A project of 50 machines of 500 states (three transitions and twenty objects each): "Build all"
// of it, and its project XML export and import against libxml2 merely parsing the same file.
// Goals: Build all under 1 s; export and import each at no less than a third of the parse's speed.

#include "documents/DocDialogs.h"
#include "documents/FsmDoc.h"
#include "documents/PrjDoc.h"
#include "documents/PrjXmlImport.h"
#include "documents/XmlImport.h"
#include "documents/XmlSupport.h"
#include "generators/BuildAll.h"
#include "model/services/AppServices.h"
#include "platform/core/File.h"
#include "platform/core/UiServices.h"

#include "QuietUi.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The benchmarks share one project on disk, made on first use: generated XML is imported as a
// machine, saved, copied for each member, and the finished project is exported once. That first
// export matters, because the import and the plain parse read its file even when the export
// benchmark is filtered out. Each benchmark asks Ok() before it touches the project, since a
// failed set-up leaves no document behind. All files live in one temporary folder that goes with
// the project at exit.
constexpr int kMachines = 50;
constexpr int kStates = 500;
constexpr int kTransitionsPerState = 3;
constexpr int kInputObjects = 19; // and the own command object: twenty
constexpr int kInputsPerObject = 5;

std::string StateName(int s) {
    return s == 0 ? std::string("Init") : "S" + std::to_string(s);
}
std::string InputName(int i) {
    return "in" + std::to_string(i);
}
std::string Ci(const std::string& name) {
    return "<ci>" + name + "</ci>";
}

// One machine's XML, written here rather than by the code under test.
std::string MachineXml() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"windows-1250\" ?>\n<vfsmml>\n<VFSM type=\"vfsm\">\n"
                      "<Type>m</Type>\n<Prefix>MCH</Prefix>\n"
                      "<IOid id=\"1\"><Name>MyCmd</Name><Type>CMD-IN</Type></IOid>\n";
    for (int o = 0; o < kInputObjects; ++o) {
        // Id 1 is taken by MyCmd, so In0 gets id 2 and In18 gets id 20.
        xml += "<IOid id=\"" + std::to_string(o + 2) + "\"><Name>In" + std::to_string(o) +
               "</Name><Type>DI</Type>";
        // Input names are numbered through all objects: object 2, value 3 is in13, and the last
        // one is in94. The values alternate, starting with LOW.
        for (int v = 0; v < kInputsPerObject; ++v)
            xml += "<Input><Name>" + InputName(o * kInputsPerObject + v) + "</Name><Value>" +
                   (v % 2 ? "HIGH" : "LOW") + "</Value></Input>";
        xml += "</IOid>\n";
    }
    const int inputs = kInputObjects * kInputsPerObject;
    for (int s = 0; s < kStates; ++s) {
        xml += "<State id=\"" + std::to_string(s + 1) + "\"><Name>" + StateName(s) + "</Name>";
        // The targets are the next three states, wrapping at the end: state 499 goes to Init, S1
        // and S2. The two inputs of a condition lie 11 apart modulo 95 and so always differ; state
        // 90 with t = 2 tests in92 and in8.
        for (int t = 0; t < kTransitionsPerState; ++t)
            xml += "<Transition><Priority>" + std::to_string(t + 1) + "</Priority><Condition><apply><and/>" +
                   Ci(InputName((s + t) % inputs)) + Ci(InputName((s + t + 11) % inputs)) +
                   "</apply></Condition><StateName>" + StateName((s + t + 1) % kStates) +
                   "</StateName></Transition>";
        xml += "</State>\n";
    }
    return xml + "</VFSM>\n</vfsmml>\n";
}

// The project, made once for the whole program: the machine file is made by the import and copied
// 50 times, each copy a member with one object of its type.
class LargeProject {
public:
    static LargeProject& Get() {
        static LargeProject project;
        return project;
    }
    ~LargeProject() {
        // The document is dropped while its folder still exists. The error_code overload keeps a
        // failed removal from throwing out of the destructor.
        m_doc.reset();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    CPrjDoc& Doc() { return *m_doc; }
    const fs::path& Dir() const { return m_dir; }
    // This must name the file that ExportXml writes for plant.prj, because the size counter, the
    // import and the parse all use it.
    std::string XmlPath() const { return (m_dir / "Xml" / "plant.prj.xml").string(); }
    bool Ok() const { return m_ok; }

private:
    LargeProject() {
        // The process id keeps two runs at the same time out of each other's folder.
        m_dir = fs::temp_directory_path() / ("pendral-prj-xml-bench-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        const std::string source = (m_dir / "m.xml").string();
        const std::string xml = MachineXml();
        WriteWholeFile(source, xml.data(), xml.size());
        std::unique_ptr<CIdDoc> machine = ImportXmlDocument(source);
        // Leaving here keeps m_ok false and m_doc null, so Doc() may be called only after Ok() has
        // returned true.
        if (machine == nullptr || !machine->OnSaveDocument((m_dir / "m.fsm").string()))
            return;
        machine.reset();
        m_app->SetSupportDirectory(GetXmlSupportDirectory());
        m_doc = std::make_unique<CPrjDoc>();
        // The unique_ptr owns the document, so it must not delete itself as well.
        m_doc->m_bAutoDelete = FALSE;
        m_app->SetCurrentProject(m_doc.get());
        m_doc->OnNewDocument();
        const std::string projectPath = (m_dir / "plant.prj").string();
        m_doc->OnSaveDocument(projectPath);
        m_doc->SetPathName(projectPath, FALSE);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the project goes on. Binary mode writes the line end just as given.
        std::ofstream(m_dir / "StringRes.txt", std::ios::binary) << "IDS_HELLO\t\tHello\r\n";
        for (int i = 0; i < kMachines; ++i) {
            const std::string name = "m" + std::to_string(i);
            fs::copy_file(m_dir / "m.fsm", m_dir / (name + ".fsm"));
            m_doc->AddMemberFile((m_dir / (name + ".fsm")).string());
            CGenericElement* element = nullptr;
            // The type is looked up by the stem of the member file: m7.fsm gives type m7 and its
            // object m7_1.
            m_doc->AddObject(m_doc->GetFsmTypesDict()->FindByName(name), name + "_1", &element);
        }
        m_doc->OnSaveDocument(projectPath);
        // A refused member shows up only here, as a count below 50. The export comes second and is
        // skipped if the count is wrong.
        m_ok = m_doc->GetMemberCount() == kMachines && m_doc->ExportXml();
    }

    // The two scopes are declared before the document, so they are set up before it and outlive
    // it.
    CScopedHeadlessApp m_app;
    CScopedHeadlessDocDialogs m_dialogs;
    fs::path m_dir;
    std::unique_ptr<CPrjDoc> m_doc;
    bool m_ok = false;
};

// Being a namespace-scope object, it exists before main() and is destroyed after the project,
// which is made later inside a benchmark.
CQuietUi g_ui;

void BM_BuildAll(benchmark::State& state) {
    LargeProject& project = LargeProject::Get();
    if (!project.Ok()) {
        state.SkipWithError("the project could not be made");
        return;
    }
    for (auto _ : state)
        if (!BuildAll(project.Doc()))
            state.SkipWithError("Build all failed");
}
BENCHMARK(BM_BuildAll)->Unit(benchmark::kMillisecond);

void BM_ExportProjectXml(benchmark::State& state) {
    LargeProject& project = LargeProject::Get();
    if (!project.Ok()) {
        state.SkipWithError("the project could not be made");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(project.Doc().ExportXml());
    // The size is read once, after the timed loop, from the file the last export left.
    state.counters["bytes"] = static_cast<double>(fs::file_size(project.XmlPath()));
}
BENCHMARK(BM_ExportProjectXml)->Unit(benchmark::kMillisecond);

// The whole import into an empty folder: the project and its 50 member files written.
void BM_ImportProjectXml(benchmark::State& state) {
    LargeProject& project = LargeProject::Get();
    if (!project.Ok()) {
        state.SkipWithError("the project could not be made");
        return;
    }
    const fs::path folder = project.Dir() / "imported";
    for (auto _ : state) {
        // Emptying the folder is not timed, and without it every import after the first would meet
        // the files of the one before. The last import stays until the project's folder is
        // removed.
        state.PauseTiming();
        fs::remove_all(folder);
        fs::create_directories(folder);
        state.ResumeTiming();
        std::unique_ptr<CPrjDoc> doc = ImportXmlProject(project.XmlPath(), folder.string());
        if (doc == nullptr)
            state.SkipWithError("the import failed");
        state.PauseTiming(); // dropping the project is not part of the import
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportProjectXml)->Unit(benchmark::kMillisecond);

// What "xmllint --noout" does with the same file.
void BM_Libxml2ParseOnly(benchmark::State& state) {
    LargeProject& project = LargeProject::Get();
    if (!project.Ok()) {
        state.SkipWithError("the project could not be made");
        return;
    }
    const std::string path = project.XmlPath();
    for (auto _ : state) {
        // The whole tree is built and freed inside the timed loop, so the yardstick includes both.
        // A null result from a failed parse is accepted by xmlFreeDoc.
        xmlDocPtr doc = xmlReadFile(path.c_str(), nullptr, 0);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
}
BENCHMARK(BM_Libxml2ParseOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// The XML export and import of a machine with 2,000 states, against libxml2 merely parsing the same
// file (what "xmllint --noout" does). Goal: export and import each at no less than a third of the
// speed of the parse.

#include "documents/DocDialogs.h"
#include "documents/FsmDoc.h"
#include "documents/XmlImport.h"
#include "model/services/AppServices.h"
#include "platform/core/File.h"
#include "platform/core/UiServices.h"

#include "QuietUi.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// These sizes give 2000 * 3 = 6000 transitions and 20 * 10 = 200 inputs. Names are picked modulo
// the totals, so the sizes can be changed without leaving a reference to an undefined name.
constexpr int kStates = 2000;
constexpr int kTransitionsPerState = 3;
constexpr int kInputObjects = 20;
constexpr int kInputsPerObject = 10;
constexpr int kOutputs = 100;
const char* const kNiValues[] = {"UNDEF", "DEF", "CHANGED"};

// Used both where a state is defined and where a transition names its target, so the two spellings
// can't drift apart. State 0 is "Init" and state 5 is "S5".
std::string StateName(int s) {
    if (s == 0)
        return "Init";
    std::string name = "S";
    name += std::to_string(s);
    return name;
}
std::string InputName(int i) {
    return "in" + std::to_string(i);
}
std::string OutputName(int i) {
    return "out" + std::to_string(i);
}
// The name goes in without XML escaping, which holds because the generated names consist of
// letters and digits only.
std::string Ci(const std::string& name) {
    return "<ci>" + name + "</ci>";
}

// The machine's XML, written here rather than by the code under test.
std::string MachineXml() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"iso-8859-2\" ?>\n<vfsmml>\n<VFSM type=\"vfsm\" "
                      "RefPoint=\"20;40\">\n<Type>big</Type>\n<Prefix>BIG</Prefix>\n"
                      "<IOid id=\"1\"><Name>MyCmd</Name><Type>CMD-IN</Type></IOid>\n";
    // Id 1 is taken by MyCmd above. The 20 input objects take 2 to 21, which leaves 22 for the
    // output object.
    int id = 2;
    for (int o = 0; o < kInputObjects; ++o) {
        xml += "<IOid id=\"" + std::to_string(id++) + "\"><Name>In" + std::to_string(o) +
               "</Name><Type>NI</Type>";
        // Inputs are numbered through all objects: object 3, value 4 is "in34". The values cycle
        // through the three entries of kNiValues, so v = 3 is "UNDEF" again.
        for (int v = 0; v < kInputsPerObject; ++v)
            xml += "<Input><Name>" + InputName(o * kInputsPerObject + v) + "</Name><Value>" +
                   kNiValues[v % 3] + "</Value></Input>";
        xml += "</IOid>\n";
    }
    xml += "<IOid id=\"" + std::to_string(id) + "\"><Name>Out</Name><Type>DO</Type>";
    for (int i = 0; i < kOutputs; ++i)
        xml += "<Output><Name>" + OutputName(i) + "</Name><Value>" + (i % 2 ? "High" : "Low") +
               "</Value></Output>";
    xml += "</IOid>\n<State always=\"true\" Pos=\"20;40\"><InputAction><Condition>" + Ci(InputName(0)) +
           "</Condition><Action>" + OutputName(0) + "</Action></InputAction></State>\n";
    const int inputs = kInputObjects * kInputsPerObject;
    for (int s = 0; s < kStates; ++s) {
        // States are laid out 40 to a row, 250 apart across and 200 apart down. State 85 is in
        // column 5 of row 2, at 1350;460, and has id 86.
        xml += "<State id=\"" + std::to_string(s + 1) + "\" Pos=\"" + std::to_string(100 + s % 40 * 250) +
               ";" + std::to_string(60 + s / 40 * 200) + "\"><Name>" + StateName(s) + "</Name><EntryAction>" +
               OutputName(s % kOutputs) + "</EntryAction><ExitAction>" + OutputName((s + 7) % kOutputs) +
               "</ExitAction><InputAction><Condition><apply><or/>" + Ci(InputName(s % inputs)) +
               Ci(InputName((s + 3) % inputs)) + "</apply></Condition><Action>" +
               OutputName((s + 1) % kOutputs) + "</Action></InputAction>";
        for (int t = 0; t < kTransitionsPerState; ++t) {
            // Targets are the next three states, wrapping at the end: state 1999 with t = 0 leads
            // to "Init". Most targets are therefore named before their own State element appears.
            // Inputs wrap likewise: s = 199, t = 0 pairs "in199" with "in10".
            xml += "<Transition Pos=\"0;0\"><Priority>" + std::to_string(t + 1) +
                   "</Priority><Condition><apply><and/>" + Ci(InputName((s + t) % inputs)) +
                   Ci(InputName((s + t + 11) % inputs)) + "</apply></Condition><StateName>" +
                   StateName((s + t + 1) % kStates) + "</StateName></Transition>";
        }
        xml += "</State>\n";
    }
    return xml + "</VFSM>\n</vfsmml>\n";
}

class XmlBench : public benchmark::Fixture {
public:
    // Prepares the source file outside any timed loop. The process id in the directory name keeps
    // benchmark processes running at the same time from overwriting each other's files.
    void SetUp(const benchmark::State&) override {
        m_dir = std::filesystem::temp_directory_path() / ("pendral-xml-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        m_source = (m_dir / "source.xml").string();
        const std::string xml = MachineXml();
        WriteWholeFile(m_source, xml.data(), xml.size());
    }
    void TearDown(const benchmark::State&) override { std::filesystem::remove_all(m_dir); }

protected:
    std::unique_ptr<CFsmDoc> Import(const std::string& path) {
        std::unique_ptr<CIdDoc> doc = ImportXmlDocument(path);
        return std::unique_ptr<CFsmDoc>(dynamic_cast<CFsmDoc*>(doc.release()));
    }
    // The machine's own export, the file that the parse and the import read.
    std::string Exported(CFsmDoc& doc) {
        // The export takes its place and name from the document's path: with big.fsm set, the file
        // is expected as big.xml in the same directory. The path must therefore be set before
        // ExportXml.
        doc.SetPathName((m_dir / "big.fsm").string(), FALSE);
        doc.ExportXml();
        return (m_dir / "big.xml").string();
    }

    CScopedHeadlessApp m_app;
    CQuietUi m_ui;
    CScopedHeadlessDocDialogs m_dialogs;
    std::filesystem::path m_dir;
    std::string m_source;
};

BENCHMARK_F(XmlBench, ExportMachine2000States)(benchmark::State& state) {
    auto doc = Import(m_source);
    if (doc == nullptr) {
        state.SkipWithError("the machine could not be imported");
        return;
    }
    // Set once before the loop, so each iteration writes big.xml anew in the same place, and the
    // size read afterwards is that of one export.
    doc->SetPathName((m_dir / "big.fsm").string(), FALSE);
    for (auto _ : state)
        benchmark::DoNotOptimize(doc->ExportXml());
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(m_dir / "big.xml"));
}

BENCHMARK_F(XmlBench, ImportMachine2000States)(benchmark::State& state) {
    auto first = Import(m_source);
    if (first == nullptr) {
        state.SkipWithError("the machine could not be imported");
        return;
    }
    // The import reads the exported file and not the generated source, so that it works on the
    // same input as Libxml2ParseOnly and the two times can be compared.
    const std::string path = Exported(*first);
    // Frees the first machine before timing starts, so the loop doesn't run with a second large
    // document in memory.
    first.reset();
    for (auto _ : state) {
        auto doc = Import(path);
        benchmark::DoNotOptimize(doc.get());
        state.PauseTiming(); // dropping the document is not part of the import
        doc.reset();
        state.ResumeTiming();
    }
}

// What "xmllint --noout" does with the same file: parse it into a tree and free it.
BENCHMARK_F(XmlBench, Libxml2ParseOnly)(benchmark::State& state) {
    // Goes through the same import and export as the import benchmark just to obtain the same
    // file; none of it is timed.
    auto first = Import(m_source);
    if (first == nullptr) {
        state.SkipWithError("the machine could not be imported");
        return;
    }
    const std::string path = Exported(*first);
    first.reset();
    for (auto _ : state) {
        // The null encoding makes libxml2 take it from the XML declaration. Freeing the tree stays
        // within the timing here, whereas the import benchmark pauses the clock before dropping
        // its document.
        xmlDocPtr doc = xmlReadFile(path.c_str(), nullptr, 0);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
}

} // namespace

BENCHMARK_MAIN();

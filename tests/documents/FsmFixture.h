#pragma once
// Machine documents for the tests: a headless application, UI and dialogs, a scratch directory,
// opening and saving files, and a sample machine file written by the test-side writer.

#include "FsmFileBytes.h"
#include "TestDir.h"

#include "documents/DocDialogs.h"
#include "documents/FsmDoc.h"
#include "model/services/AppServices.h"
#include "platform/core/File.h"
#include "platform/core/UiServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fsmtest {

using namespace fsmfile;

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    return ReadWholeFile(path);
}

// Plain writes: the program's own safe writer waits for the disk, which thousands of test files
// need not.
inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A document that the test owns (it does not delete itself).
inline std::unique_ptr<CFsmDoc> MakeDoc() {
    auto doc = std::make_unique<CFsmDoc>();
    doc->m_bAutoDelete = FALSE;
    return doc;
}

class DocTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return m_temp.Path(name); }

    // Opens the bytes as a machine file; the document is null when the open failed.
    std::unique_ptr<CFsmDoc> Open(const std::vector<std::uint8_t>& bytes, const std::string& name = "m.fsm") {
        WriteBytes(Path(name), bytes);
        auto doc = MakeDoc();
        if (!doc->OnOpenDocument(Path(name)))
            return nullptr;
        doc->SetPathName(Path(name), FALSE);
        return doc;
    }
    // Saves the document and gives the file's bytes (empty when the save failed).
    std::vector<std::uint8_t> Save(CDocument& doc, const std::string& name = "out.fsm") {
        if (!doc.OnSaveDocument(Path(name)))
            return {};
        return ReadBytes(Path(name));
    }
    std::vector<std::string> Messages() { return m_ui->Messages(); }

    CScopedHeadlessApp m_app;
    CScopedHeadlessUi m_ui;
    CScopedHeadlessDocDialogs m_dialogs;
    CTestDir m_temp{"fsmdoc"};
    const std::filesystem::path m_dir = m_temp.Dir();
};

// Where the sample file ends.
enum class SampleEnd { Full, AfterTables, AfterViewSettings, AfterRefPoint };

// The machine part of the sample: states Init, Run and Stop, inputs go and halt on a sensor, the
// output lamp_on; transition rows Init -> Run (go), Run -> Stop (halt), Run -> Run, Stop -> Init.
inline void SampleTables(FsmFile& f, const std::string& signature = "VFSM1.01") {
    f.Header(signature);
    f.IdDict(3, {{0, "MyCmd", 20, ""}, {1, "Sensor", 5, ""}, {2, "Lamp", 6, ""}});
    f.StateDict(1, 3, {{0, -1, "Init"}, {1, -1, "Run"}, {2, -1, "Stop"}});
    f.InputDict(0, 3, {{0, "always", 0xFFFF, 0, 1}, {1, "go", 1, 1, 0}, {2, "halt", 1, 0, 0}});
    f.OutputDict(1, {{0, "lamp_on", 2, 1}});
    f.U8('S');
    const bool withAlways = signature >= "VFSM1.01";
    f.U16(withAlways ? 4 : 3);
    if (withAlways)
        f.AlwaysTable({{{Name(0, 0)}, {Name(1, 0)}}}, "Lamp machine");
    StateTable init;
    init.name = {Name(2, 0)};
    init.entry = {Name(1, 0)};
    init.inputs = {{{Name(0, 1)}, {Name(1, 0)}}};
    init.transitions = {{{Name(2, 1)}, {Name(0, 1)}}};
    f.Table(init);
    StateTable run;
    run.name = {Name(2, 1)};
    run.transitions = {{{Name(2, 2)}, {Name(0, 2)}}, {{Name(2, 1)}, {}}};
    f.Table(run);
    StateTable stop;
    stop.name = {Name(2, 2)};
    stop.transitions = {{{Name(2, 0)}, {}}};
    f.Table(stop);
}

// A transition record from source to target table with the label text.
inline TransRecord Arrow(int source, int target, const std::string& labelAndRow) {
    TransRecord r;
    r.source = source;
    r.target = target;
    r.labelAndRow = labelAndRow;
    return r;
}

// The sample with its diagram: the arrows Init -> Run, Run -> Stop, Run -> Run and Stop -> Init.
// The arrow Stop -> Init is written in full in the incoming list of Init, before its source Stop
// claims it; the self loop is written in full once and then referred to.
inline FsmFile SampleMachine(const std::string& signature = "VFSM1.01", SampleEnd end = SampleEnd::Full) {
    FsmFile f;
    SampleTables(f, signature);
    if (end == SampleEnd::AfterTables)
        return f;

    TransRecord initRun;
    initRun.source = 1, initRun.target = 2, initRun.labelAndRow = "go@0";
    initRun.sourceCentre[0] = 65, initRun.sourceCentre[1] = 150;
    initRun.targetCentre[0] = 250, initRun.targetCentre[1] = 60;
    initRun.middle[0] = 157, initRun.middle[1] = 105;
    TransRecord runStop;
    runStop.source = 2, runStop.target = 3, runStop.labelAndRow = "halt@0";
    runStop.shape = 0x41;
    runStop.extra = {{300, 70}, {310, 80}};
    TransRecord runRun;
    runRun.source = 2, runRun.target = 2, runRun.labelAndRow = "@1";
    TransRecord stopInit;
    stopInit.source = 3, stopInit.target = 1, stopInit.labelAndRow = "@0";

    f.Marker();
    f.AlwaysRecord();
    const std::vector<int> initMade =
        f.StateRecord("Init", 65, 150, {{&initRun}}, {{&stopInit}}, 1, "lamp_on\n\r", "go / lamp_on", "");
    const std::vector<int> runMade =
        f.StateRecord("Run", 250, 60, {{&runStop}, {&runRun}}, {{nullptr, initMade[0]}, {nullptr, 0, 1}});
    f.StateRecord("Stop", 500, 60, {{nullptr, initMade[1]}}, {{nullptr, runMade[0]}});
    f.ViewSettings(SampleViewSettings());
    if (end == SampleEnd::AfterViewSettings)
        return f;
    f.Point(20, 40);
    if (end == SampleEnd::AfterRefPoint)
        return f;
    f.Rect(100, 110, 700, 610);
    return f;
}

} // namespace fsmtest

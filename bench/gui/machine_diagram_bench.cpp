// The machine diagram window of a project of 50 machines in a chain, each sharing a timer with the
// next: the whole diagram painted, one step of dragging a box (the move and the paint of its
// outline over the image taken at the press), and the diagram's metafile written to a file.
// Goals: the paint under 10 ms; one drag step under 2 ms; the metafile under 20 ms.

#include "BenchApp.h"
#include "diagrams/VfsmDiagram.h"
#include "documents/DocDialogs.h"
#include "documents/PrjDoc.h"
#include "documents/XmlImport.h"
#include "documents/XmlSupport.h"
#include "model/objects/FsmDict.h"
#include "model/objects/FsmElement.h"
#include "model/objects/GenericDict.h"
#include "model/services/AppServices.h"
#include "model/types/DictTypes.h"
#include "platform/core/File.h"
#include "../QuietUi.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Times painting, dragging and metafile output in the diagram window of a generated project. Plant
// imports this XML as a machine type, saves it, adds it to a new project, makes the objects with
// their timers and opens the window. ThePlant() does this once, on first use, and the three
// benchmarks work on the same window. When a step of the setup fails, view stays null; each
// benchmark tests that and the number of boxes before it measures.
const char* const kMachineXml = "<?xml version=\"1.0\" encoding=\"windows-1250\" ?>\n<vfsmml>\n"
                                "<VFSM type=\"vfsm\"><Type>m</Type><Prefix>MCH</Prefix>\n"
                                "<IOid id=\"1\"><Name>T1</Name><Type>TI</Type></IOid>\n"
                                "<IOid id=\"2\"><Name>T2</Name><Type>TI</Type></IOid>\n"
                                "<State id=\"1\"><Name>Init</Name></State>\n</VFSM>\n</vfsmml>\n";

// The members are ready before the constructor body runs, and the window is declared after the
// project, so it is destroyed before it.
struct Plant {
    Plant() {
        dir = fs::temp_directory_path() / ("pendral-diagram-bench-" + std::to_string(::getpid()));
        // Removes what an earlier process with the same id may have left.
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string source = (dir / "m.xml").string();
        WriteWholeFile(source, kMachineXml, std::char_traits<char>::length(kMachineXml));
        std::unique_ptr<CIdDoc> machine = ImportXmlDocument(source);
        // The null test comes first, so a failed import is not saved.
        if (machine == nullptr || !machine->OnSaveDocument((dir / "m.fsm").string()))
            return;
        machine.reset();
        project.m_bAutoDelete = FALSE;
        project.OnNewDocument();
        const std::string path = (dir / "plant.prj").string();
        project.OnSaveDocument(path);
        project.SetPathName(path, FALSE);
        if (!project.AddMemberFile((dir / "m.fsm").string()))
            return;
        std::vector<CGenericElement*> timers;
        // One timer more than machines, t0 to t50, because machine m uses timers m and m + 1 and
        // the last, m49, needs t50.
        for (int i = 0; i <= kMachines; ++i) {
            CGenericElement* timer = nullptr;
            project.AddObject(project.GetPrjTypesDict()->GetDict(TYPE_TI), "t" + std::to_string(i), &timer);
            timers.push_back(timer);
        }
        CFsmDict* type = project.GetFsmTypesDict()->FindByName("m");
        // The two attributes come from the ids T1 and T2 in the XML; the loop below sets exactly
        // two values.
        if (type == nullptr || type->GetAttribCount() != 2)
            return;
        for (int m = 0; m < kMachines; ++m) {
            CGenericElement* element = nullptr;
            project.AddObject(type, "m" + std::to_string(m), &element);
            auto* fsm = static_cast<CFsmElement*>(element);
            // Machine 3 gets t3 and t4, machine 4 gets t4 and t5, so t4 joins them. In this way
            // the 50 machines share 49 timers.
            for (int a = 0; a < 2; ++a)
                fsm->SetValueAt(type->GetAttribIndex(static_cast<WORD>(a)), timers[m + a]->GetRef());
        }
        // Built only now, when the machines have their timers.
        project.BuildSmsDiagram(TRUE);
        window.resize(1400, 1000);
        area = new QMdiArea(&window);
        window.setCentralWidget(area);
        window.show();
        // The window services get the area in which the diagram window is opened, so they are made
        // before the diagram is shown.
        services = std::make_unique<CPrjWindowServices>(area);
        project.OnShowSmsDiagram();
        // The cast gives null if the view found is of another class, and the benchmarks then
        // report an error.
        view = dynamic_cast<CVfsmDiagram*>(project.FindSmsDiagramView());
        if (view != nullptr)
            view->parentWidget()->resize(1300, 900);
        // Handles the waiting show and resize events here, so that they do not fall into the first
        // measurement.
        QApplication::processEvents();
    }
    ~Plant() {
        // The diagram windows go while the project still exists. subWindowList() returns a copy,
        // so deleting windows does not disturb the loop.
        for (QMdiSubWindow* w : area->subWindowList())
            delete w;
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static constexpr int kMachines = 50;
    QApplication& qapp = BenchApp(); // before any widget
    CQuietUi ui;
    CScopedHeadlessApp app;
    CScopedHeadlessDocDialogs dialogs;
    fs::path dir;
    CPrjDoc project;
    QMainWindow window;
    QMdiArea* area = nullptr;
    std::unique_ptr<CPrjWindowServices> services;
    CVfsmDiagram* view = nullptr;
};

Plant& ThePlant() {
    static Plant plant;
    return plant;
}

void BM_PaintMachineDiagram(benchmark::State& state) {
    Plant& plant = ThePlant();
    if (plant.view == nullptr || plant.project.CountDiagramItems(0) != Plant::kMachines) {
        state.SkipWithError("the diagram could not be made");
        return;
    }
    // repaint() paints before it returns, whereas update() would only ask for a paint later.
    for (auto _ : state)
        plant.view->repaint();
    state.counters["connections"] = double(plant.project.GetConnections().size());
}
BENCHMARK(BM_PaintMachineDiagram)->Unit(benchmark::kMillisecond);

void BM_DragStep(benchmark::State& state) {
    Plant& plant = ThePlant();
    if (plant.view == nullptr || plant.project.CountDiagramItems(0) != Plant::kMachines) {
        state.SkipWithError("the diagram could not be made");
        return;
    }
    CVfsmDiagram& view = *plant.view;
    CGraphVfsm* box = plant.project.GetDiagramItems().front();
    // The mouse handlers take device coordinates, so the centre of the box is converted first.
    const QPoint from = view.ToDevice(box->m_rect.CenterPoint());
    // The press and the first move stay outside the loop, which then measures only steps of a drag
    // already going on.
    view.OnLButtonDown(0, from);
    view.OnMouseMove(0, from + QPoint(5, 5)); // the drag starts: image and copies
    QApplication::processEvents();
    // The offsets run from 5 to 44 across and 5 to 34 down: step 40 gives (5, 15). Two steps in a
    // row never give the same point.
    int step = 0;
    for (auto _ : state) {
        ++step;
        // The move asks to paint where the ghosts were and are; the paint follows at once.
        view.OnMouseMove(0, from + QPoint(5 + step % 40, 5 + step % 30));
        QApplication::processEvents();
    }
    // Ends the drag through the loss of the mouse capture, with no button release, before other
    // benchmarks use the plant.
    view.OnCaptureChanged();
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);

void BM_WriteDiagramMetafile(benchmark::State& state) {
    Plant& plant = ThePlant();
    if (plant.view == nullptr || plant.project.CountDiagramItems(0) != Plant::kMachines) {
        state.SkipWithError("the diagram could not be made");
        return;
    }
    // Lies in the plant's own directory and is removed with it.
    const std::string file = (plant.dir / "system.wmf").string();
    for (auto _ : state)
        if (!plant.view->CreateDiagramMetafile(file, nullptr)) {
            state.SkipWithError("the metafile was not written");
            return;
        }
    std::error_code ec;
    state.counters["bytes"] = double(fs::file_size(file, ec));
}
BENCHMARK(BM_WriteDiagramMetafile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// Printing to PDF files: the tables of a machine whose Init table has 150 input and 150 transition
// rows (goal: under 300 ms, preparing the job included), and the diagram of 400 states fitted to one
// page (goal: under 200 ms).

#include "diagrams/FsmGraphicView.h"
#include "diagrams/FsmPrintPageView.h"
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
#include "print/PrintDialogs.h"
#include "tableeditor/FsmTableView.h"

#include "BenchMachine.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPrinter>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// Times two print jobs that go to PDF files in the temporary directory: a long table and a large
// diagram. Each benchmark makes its machine with MakeMachine, attaches a view to it and prints
// through that view, with a new printer on the same path in each pass. Afterwards the view is
// detached and the file removed.
std::string TempPdf(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

// The output format and file name are set before printing starts, so the job goes to the file and
// not to a real printer.
std::unique_ptr<QPrinter> PdfPrinter(const std::string& path) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(path));
    return printer;
}

void BM_PrintTableOf300Rows(benchmark::State& state) {
    BenchApp();
    CScopedHeadlessApp app;
    CScopedHeadlessUi ui;
    // With a count of 1 no state is added to the initial one, whose table has index 1.
    std::unique_ptr<CFsmDoc> doc = MakeMachine(1);
    CTable* table = doc->GetTableAt(1);
    // The table starts with one row of each kind, so 149 more make the 150 that the next loop
    // fills.
    for (int i = 0; i < 149; ++i) {
        table->AppendInputRow(std::make_unique<CInput>(doc.get()), nullptr);
        table->AppendTransRow(std::make_unique<CTrans>(doc.get()), nullptr);
    }
    for (int i = 0; i < 150; ++i) {
        // Rows 0, 3, 6 and so on get the longer condition: 50 rows of 150.
        Parse(table->GetInputRow(i)->GetConditionList(), i % 3 ? "Start & Stop" : "Start | Stop & Start");
        Parse(table->GetTransRow(i)->GetConditionList(), "Stop");
    }
    CFsmTableView view;
    doc->AddView(&view);
    view.SetShownTable(table, table);
    view.OnInitialUpdate();
    // Answers the print dialog without a user, who would otherwise be waited for in each pass.
    SetPrintDialogRunner(AnswerPrintDialogByDefault);
    TablePrintSettings().dictionaries = false;
    const std::string path = TempPdf("pendral_bench_table.pdf");
    int pages = 0;
    for (auto _ : state) {
        std::unique_ptr<QPrinter> printer = PdfPrinter(path);
        // Each pass is a full job: prepare, print, end. The pages are counted by the print call.
        if (!view.OnPreparePrinting())
            state.SkipWithError("the job was not prepared");
        pages = view.PrintPreparedJob(*printer);
        view.OnEndPrinting();
    }
    state.counters["pages"] = pages;
    // The runner and the table settings are shared beyond this function, so both are put back for
    // whatever runs next.
    SetPrintDialogRunner({});
    TablePrintSettings() = CTablePrintSettings();
    doc->RemoveView(&view);
    std::filesystem::remove(path);
}
BENCHMARK(BM_PrintTableOf300Rows)->Unit(benchmark::kMillisecond);

void BM_PrintDiagramOf400StatesFitted(benchmark::State& state) {
    BenchApp();
    CScopedHeadlessApp app;
    CScopedHeadlessUi ui;
    std::unique_ptr<CFsmDoc> doc = MakeMachine(400);
    // A grid of 20 columns: S45 stands in column 5, row 2, at x = 900 and y = 450.
    for (int i = 1; i < 400; ++i)
        doc->AddStateAt("S" + std::to_string(i), 150 + (i % 20) * 150, 150 + (i / 20) * 150);
    // The remainder keeps the targets within S1 to S399: table 1 leads to S2, table 398 to S399
    // and table 399 back to S1.
    for (int i = 1; i < doc->GetTableCount(); ++i) {
        Parse(doc->GetTableAt(i)->GetTransRow(0)->GetNextStateList(), "S" + std::to_string(i % 399 + 1));
        Parse(doc->GetTableAt(i)->GetTransRow(0)->GetConditionList(), "Start");
    }
    // Follows the filling of the rows, from which the transitions are known.
    doc->UpdateStateGraphics(nullptr);
    CFsmGraphicView view;
    doc->AddView(&view);
    view.OnInitialUpdate();
    CFsmPrintPageView pageView(&view, view.PrintSettings(), nullptr);
    // Fitting puts the whole diagram on one page; the loop checks for exactly one.
    pageView.m_fit = true;
    const std::string path = TempPdf("pendral_bench_diagram.pdf");
    for (auto _ : state) {
        std::unique_ptr<QPrinter> printer = PdfPrinter(path);
        if (pageView.PrintDiagram(*printer) != 1)
            state.SkipWithError("not one page");
    }
    doc->RemoveView(&view);
    std::filesystem::remove(path);
}
BENCHMARK(BM_PrintDiagramOf400StatesFitted)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

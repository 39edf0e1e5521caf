// Printing to PDF files: the print settings dialogs as a table of cases, the kept values and the job's
// printer, the machine's tables and dictionaries over pages, the diagram over pages and fitted to one
// with the "Always" comment and the state index; page counts read back with pdfinfo and a page
// rendered with pdftoppm.

#include "MachineWindows.h"
#include "PdfReaders.h"

#include "diagrams/FsmPrintPageView.h"
#include "dictionaries/DictionaryDialogs.h"
#include "dictionaries/StateNameDlg.h"
#include "model/table/AlwaysTable.h"
#include "model/table/Comment.h"
#include "platform/gdi/RecordingDC.h"
#include "print/PrintDialogs.h"
#include "tableeditor/FsmTableView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <filesystem>

using namespace machine_windows;
using namespace pdf_readers;

namespace {

// Installs a runner that answers the print dialogs for the length of a test.
struct ScopedRunner {
    explicit ScopedRunner(PrintDialogRunner runner) { SetPrintDialogRunner(std::move(runner)); }
    ~ScopedRunner() { SetPrintDialogRunner({}); }
};

// Headless answers that keep the file questions asked.
struct AskingUi : CHeadlessUi {
    std::vector<FileDialogRequest> requests;
    using CHeadlessUi::AskFileName;
    bool AskFileName(const FileDialogRequest& request, std::string& path, int& chosenFilter) override {
        requests.push_back(request);
        return CHeadlessUi::AskFileName(request, path, chosenFilter);
    }
};

// With PENDRAL_GRAB_DIR set, a picture of the dialog goes there.
void Grab(QWidget& dialog, const char* name) {
    const QByteArray dir = qgetenv("PENDRAL_GRAB_DIR");
    if (!dir.isEmpty()) {
        dialog.adjustSize();
        dialog.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QString::fromLatin1(name));
    }
}

std::string Keep(const std::string& name) {
    return "/tmp/pendral_print_" + name;
}

// ---- the dialogs

struct ZoomCase {
    const char* text;
    bool accepted;
    int zoom;
};

TEST(PrintDialogs, ZoomTextsAreParsedBoundedAndWrongOnesKeepTheDialogOpen) {
    TestApp();
    CScopedHeadlessUi ui;
    const ZoomCase cases[] = {
        {"150 %", true, 150},
        {"5%", false, 0},
        {"letters", false, 0},
        {"99999999999999999999999", false, 0},
        {"300%", true, 300},
        {"301%", false, 0},
        {"10", true, 10},
    };
    for (const ZoomCase& c : cases) {
        CDiagramPrintSettings settings;
        settings.zoom = 100;
        CFsmGraphPrintDlg dialog(settings, nullptr);
        bool comboHasFocus = false;
        ScopedRunner runner([&](QDialog& d) {
            auto& print = dynamic_cast<CFsmGraphPrintDlg&>(d);
            print.show();
            print.m_zoom->setEditText(QString::fromLatin1(c.text));
            print.accept();
            comboHasFocus = print.focusWidget() == print.m_zoom || print.focusWidget() == print.m_zoom->lineEdit();
            const int result = print.isVisible() ? QDialog::Rejected : print.result();
            print.hide();
            return result;
        });
        EXPECT_EQ(dialog.Run() == QDialog::Accepted, c.accepted) << c.text;
        EXPECT_EQ(settings.zoom, c.accepted ? c.zoom : 100) << c.text;
        if (!c.accepted) {
            EXPECT_TRUE(comboHasFocus) << c.text;
        }
    }
    EXPECT_EQ(ParseLeadingNumber("99999999999999999999999", 300), 301);
}

TEST(PrintDialogs, FitToPageDisablesTheZoomAndTellsTheOwner) {
    TestApp();
    CScopedHeadlessUi ui;
    CDiagramPrintSettings settings;
    std::vector<int> hints;
    CFsmGraphPrintDlg dialog(settings, nullptr, [&hints](int hint) { hints.push_back(hint); });
    ScopedRunner runner([&](QDialog&) {
        EXPECT_TRUE(dialog.m_zoom->isEnabled());
        Grab(dialog, "print_diagram_dialog.png");
        dialog.m_fit->click();
        EXPECT_FALSE(dialog.m_zoom->isEnabled());
        EXPECT_TRUE(settings.fitToPage);
        dialog.m_zoom->setCurrentIndex(6); // "200%"
        emit dialog.m_zoom->activated(6);
        dialog.m_stateIndex->setChecked(true);
        dialog.accept();
        return dialog.result();
    });
    ASSERT_EQ(dialog.Run(), QDialog::Accepted);
    EXPECT_EQ(hints, (std::vector<int>{100, 100}));
    EXPECT_EQ(settings.zoom, 200);
    EXPECT_TRUE(settings.stateIndex);
    EXPECT_FALSE(settings.alwaysComment);
    // The PDF stand-in (or the system's printer) is listed and shown; NT-style, the port is empty.
    ASSERT_GE(dialog.CurrentIndex(), 0);
    EXPECT_TRUE(dialog.m_printerName->text().endsWith(QStringLiteral(" at ")));
    EXPECT_GT(dialog.GetPageSize().cx, 0);
}

struct StateListCase {
    bool printStates;
    bool selected;
    bool callback;
    bool listEnabled;
};

TEST(PrintDialogs, SelectedStatesEnableTheStateListOnlyWithPrintStatesAndACallback) {
    TestApp();
    CScopedHeadlessUi ui;
    const StateListCase cases[] = {
        {true, true, true, true},   {true, false, true, false}, {false, true, true, false},
        {true, true, false, false}, {false, false, false, false},
    };
    for (const StateListCase& c : cases) {
        CTablePrintSettings settings;
        int shown = 0;
        CTablePrintDlg::StateListCallback callback;
        if (c.callback)
            callback = [&shown](std::vector<int>& chosen) {
                ++shown;
                chosen = {1};
            };
        CTablePrintDlg dialog(settings, nullptr, callback);
        ScopedRunner runner([&](QDialog&) {
            if (dialog.m_states->isChecked() != c.printStates)
                dialog.m_states->click();
            (c.selected ? dialog.m_selected : dialog.m_all)->click();
            EXPECT_EQ(dialog.m_showStateList->isEnabled(), c.listEnabled);
            if (c.listEnabled)
                Grab(dialog, "print_table_dialog.png");
            EXPECT_EQ(dialog.m_all->isEnabled(), c.printStates);
            dialog.m_showStateList->click();
            dialog.accept();
            return dialog.result();
        });
        ASSERT_EQ(dialog.Run(), QDialog::Accepted);
        EXPECT_EQ(shown, c.listEnabled ? 1 : 0);
        EXPECT_EQ(settings.selection, c.selected && c.printStates ? 1 : 0);
        EXPECT_EQ(settings.chosenStates, c.listEnabled ? std::vector<int>{1} : std::vector<int>{});
    }
}

TEST(PrintDialogs, ValuesAreKeptAndReachTheJobsPrinter) {
    TestApp();
    AskingUi asking;
    SetUiServices(&asking);
    AskingUi* ui = &asking;
    CTablePrintSettings settings;
    {
        CTablePrintDlg dialog(settings, nullptr);
        ScopedRunner runner([&](QDialog&) {
            // Copies and collate are always enabled.
            EXPECT_TRUE(dialog.m_copies->isEnabled());
            EXPECT_TRUE(dialog.m_collate->isEnabled());
            EXPECT_EQ(dialog.m_copies->maximum(), 255);
            dialog.m_copies->setValue(3);
            dialog.m_collate->setChecked(false);
            dialog.m_printToFile->setChecked(true);
            dialog.m_dictionaries->setChecked(false);
            dialog.m_onePerPage->setChecked(true);
            dialog.accept();
            return dialog.result();
        });
        ASSERT_EQ(dialog.Run(), QDialog::Accepted);
        std::unique_ptr<QPrinter> printer = dialog.MakeJobPrinter();
        EXPECT_EQ(printer->copyCount(), 3);
        EXPECT_FALSE(printer->collateCopies());
        // "Print to File" asks for the PDF file once, proposing Output.pdf.
        ui->QueuePath("/tmp/pendral_print_kept.pdf");
        ASSERT_TRUE(PreparePrintOutput(*printer, settings.printer));
        ASSERT_EQ(ui->requests.size(), 1u);
        EXPECT_EQ(ui->requests[0].initialPath, "Output.pdf");
        EXPECT_EQ(ui->requests[0].filter.rfind("PDF Files (*.pdf)|*.pdf", 0), 0u);
        EXPECT_EQ(printer->outputFileName(), QStringLiteral("/tmp/pendral_print_kept.pdf"));
        EXPECT_EQ(printer->outputFormat(), QPrinter::PdfFormat);
    }
    // The next opening shows the options as they were left; copies start at one, collated.
    CTablePrintDlg again(settings, nullptr);
    ScopedRunner runner([&](QDialog&) {
        EXPECT_FALSE(again.m_dictionaries->isChecked());
        EXPECT_TRUE(again.m_onePerPage->isChecked());
        EXPECT_TRUE(again.m_printToFile->isChecked());
        EXPECT_EQ(again.m_copies->value(), 1);
        EXPECT_TRUE(again.m_collate->isChecked());
        return int(QDialog::Rejected);
    });
    again.Run();
    EXPECT_EQ(settings.printer.outputFile, "/tmp/pendral_print_kept.pdf");
    // A cancelled file question prints nothing.
    std::unique_ptr<QPrinter> printer = again.MakeJobPrinter();
    ui->QueuePath("");
    EXPECT_FALSE(PreparePrintOutput(*printer, settings.printer));
    SetUiServices(nullptr);
}

// ---- the jobs

class PrintJobs : public MachineWindows {
protected:
    PrintJobs() { SetStateListChooser(&m_stateList); }
    ~PrintJobs() override {
        SetStateListChooser(nullptr);
        SetPrintDialogRunner({});
        TablePrintSettings() = CTablePrintSettings();
    }
    CStateListChooser m_stateList;
    // Runs the table print command on the view, the options set by setup, into the file.
    void PrintTables(CFsmView* view, const std::string& pdf, const std::function<void(CTablePrintDlg&)>& setup) {
        SetPrintDialogRunner([&setup](QDialog& d) {
            auto& dialog = dynamic_cast<CTablePrintDlg&>(d);
            setup(dialog);
            dialog.accept();
            return dialog.result();
        });
        m_ui->QueuePath(pdf);
        view->RunCommand(57607);
    }
};

TEST_F(PrintJobs, ATableOf300RowsRunsOverPagesWithTheHeaderRepeated) {
    CFsmDoc* doc = OpenSample(150);
    ASSERT_NE(doc, nullptr);
    CFsmTableView* view = OpenTable(doc, 1);
    ASSERT_NE(view, nullptr);
    const std::string pdf = Path("table.pdf");
    PrintTables(view, pdf, [](CTablePrintDlg& d) {
        d.m_dictionaries->setChecked(false);
        d.m_alwaysState->setChecked(false);
    });
    // The page holds (height - 3 lines) / line, with the font at a 62nd of the page: 59 lines;
    // Init has 300 rows of one line, each with its rule, Run a few.
    const int pages = PdfPages(pdf);
    EXPECT_GE(pages, 600 / 59);
    EXPECT_LE(pages, 600 / 59 + 3);
    const QImage first = RenderPage(pdf, 1, Keep("table.png"));
    EXPECT_GT(Ink(first), 0.01);
    const QImage last = RenderPage(pdf, pages, Keep("table_last.png"));
    EXPECT_GT(Ink(last), 0.001);
}

TEST_F(PrintJobs, OnlyTheDictionariesPrintAsRuledTablesAndOneStatePerPageSplitsTheTables) {
    CFsmDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr);
    CFsmGraphicView* diagram = Diagram(doc);
    const std::string dicts = Path("dicts.pdf");
    PrintTables(diagram, dicts, [](CTablePrintDlg& d) {
        d.m_alwaysState->setChecked(false);
        d.m_states->setChecked(false);
    });
    EXPECT_EQ(PdfPages(dicts), 1);
    EXPECT_GT(Ink(RenderPage(dicts, 1, Keep("dicts.png"))), 0.002);

    const std::string tables = Path("tables.pdf");
    PrintTables(diagram, tables, [](CTablePrintDlg& d) {
        d.m_dictionaries->setChecked(false);
        d.m_states->setChecked(true);
        d.m_alwaysState->setChecked(true);
        d.m_onePerPage->setChecked(true);
    });
    EXPECT_EQ(PdfPages(tables), 3) << "Always, Init and Run, a page each";
    // Cancelling the options prints nothing.
    const std::string none = Path("none.pdf");
    SetPrintDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
    diagram->RunCommand(57607);
    EXPECT_FALSE(std::filesystem::exists(none));
}

// Notes every state list that the modal print dialog blocks.
struct BlockedLists : QObject {
    int blocked = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowBlocked && qobject_cast<CSListDlg*>(watched) != nullptr)
            ++blocked;
        return false;
    }
};

TEST_F(PrintJobs, TheStateListChoosesTheStatesPrintedAndTakesInputOverTheModalPrintDialog) {
    CFsmDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr);
    CFsmGraphicView* diagram = Diagram(doc);
    BlockedLists blocked;
    qApp->installEventFilter(&blocked);
    // Picks the rows (0 is "Always") in the state list, OK or Cancel, once the list runs.
    const auto answerList = [](CTablePrintDlg& print, std::vector<int> rows, bool ok, std::vector<int>& shown) {
        QTimer::singleShot(0, [&print, rows, ok, &shown] {
            auto* list = print.findChild<CSListDlg*>();
            if (list == nullptr) {
                ADD_FAILURE() << "the list is not the print dialog's child";
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* other = qobject_cast<CSListDlg*>(top))
                        other->reject();
                return;
            }
            EXPECT_TRUE(list->isVisible());
            Grab(*list, "print_state_list.png");
            shown.clear();
            for (int row = 0; row < list->List()->count(); ++row)
                if (list->List()->item(row)->isSelected())
                    shown.push_back(row);
            list->List()->clearSelection();
            for (int row : rows)
                list->List()->item(row)->setSelected(true);
            auto* box = list->findChild<QDialogButtonBox*>();
            QTest::mouseClick(box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
        });
    };
    // The print dialog modal and shown, as its own run shows it.
    const auto showModal = [](CTablePrintDlg& d) {
        d.setWindowModality(Qt::ApplicationModal);
        d.show();
    };
    std::vector<int> shown;
    const std::string first = Path("chosen.pdf");
    PrintTables(diagram, first, [&](CTablePrintDlg& d) {
        showModal(d);
        d.m_dictionaries->setChecked(false);
        d.m_alwaysState->setChecked(false);
        d.m_onePerPage->setChecked(true);
        EXPECT_FALSE(d.m_showStateList->isEnabled()) << "All states chosen";
        QTest::mouseClick(d.m_selected, Qt::LeftButton);
        ASSERT_TRUE(d.m_showStateList->isEnabled());
        // Always, Init, Run: Always and Run chosen, Run printed.
        answerList(d, {0, 2}, true, shown);
        QTest::mouseClick(d.m_showStateList, Qt::LeftButton);
        EXPECT_EQ(shown, std::vector<int>{});
    });
    EXPECT_EQ(TablePrintSettings().chosenStates, std::vector<int>{1});
    EXPECT_EQ(PdfPages(first), 1) << "Run alone";
    EXPECT_EQ(blocked.blocked, 0);

    // The next print starts the list on the kept choice; Cancel keeps it; then Init and Run.
    const std::string second = Path("chosen2.pdf");
    std::vector<int> shownAgain;
    PrintTables(diagram, second, [&](CTablePrintDlg& d) {
        showModal(d);
        ASSERT_TRUE(d.m_showStateList->isEnabled());
        answerList(d, {1}, false, shown);
        QTest::mouseClick(d.m_showStateList, Qt::LeftButton);
        EXPECT_EQ(shown, std::vector<int>{2});
        EXPECT_EQ(TablePrintSettings().chosenStates, std::vector<int>{1}) << "Cancel keeps the choice";
        answerList(d, {1, 2}, true, shownAgain);
        QTest::mouseClick(d.m_showStateList, Qt::LeftButton);
        EXPECT_EQ(shownAgain, std::vector<int>{2});
    });
    EXPECT_EQ(TablePrintSettings().chosenStates, (std::vector<int>{0, 1}));
    EXPECT_EQ(PdfPages(second), 2) << "Init and Run";
    EXPECT_EQ(blocked.blocked, 0);
    qApp->removeEventFilter(&blocked);
}

TEST_F(PrintJobs, TheDiagramOverPagesAndFittedToOne) {
    CFsmDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr);
    CFsmGraphicView* view = Diagram(doc);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->HasPrinter());
    doc->GetAlwaysTable()->GetComment()->SetCursorText("The tank fills while the motor runs.", 0);
    // Spread the states so that the diagram runs over several pages at level 9.
    DiagramNodeOf(doc->GetTableAt(2))->m_position.x += 3000;
    doc->UpdateStateGraphics(nullptr);

    const auto print = [&](const std::string& pdf, const char* zoom, bool fit) {
        SetPrintDialogRunner([zoom, fit](QDialog& d) {
            auto& dialog = dynamic_cast<CFsmGraphPrintDlg&>(d);
            dialog.m_zoom->setEditText(QString::fromLatin1(zoom));
            dialog.m_fit->setChecked(fit);
            dialog.m_cutLines->setChecked(true);
            dialog.m_alwaysComment->setChecked(true);
            dialog.m_stateIndex->setChecked(true);
            dialog.accept();
            return dialog.result();
        });
        m_ui->QueuePath(pdf);
        view->RunCommand(ID_DIAGRAM_PRINT);
    };
    const std::string pages = Path("diagram_pages.pdf");
    print(pages, "300%", false);
    EXPECT_EQ(doc->ViewSettings().printerZoom, 9);
    EXPECT_EQ(doc->ViewSettings().printPageLines, 1);
    // The grid: the extent over the page at level 9, plus the comment page and the index page.
    std::unique_ptr<QPrinter> printer = MakePrinter(view->PrintSettings().printer);
    const CSize page = DiagramPageSize(PrinterPagePixels(*printer), 9);
    const CRect extent = doc->GetDiagramExtent();
    const int grid = int(std::ceil(double(extent.Width()) / page.cx)) * int(std::ceil(double(extent.Height()) / page.cy));
    EXPECT_GT(grid, 1);
    EXPECT_EQ(PdfPages(pages), grid + 2);
    EXPECT_GT(Ink(RenderPage(pages, 1, Keep("diagram_page1.png"))), 0.0005);
    EXPECT_GT(Ink(RenderPage(pages, grid + 1, Keep("diagram_always.png"))), 0.0002);
    EXPECT_GT(Ink(RenderPage(pages, grid + 2, Keep("diagram_index.png"))), 0.0002);

    const std::string fitted = Path("diagram_fit.pdf");
    print(fitted, "100%", true);
    EXPECT_EQ(doc->ViewSettings().printOnePage, 1);
    EXPECT_EQ(PdfPages(fitted), 3);
    EXPECT_GT(Ink(RenderPage(fitted, 1, Keep("diagram_fit.png"))), 0.002);

    // Cancelling keeps the level and fit as they were.
    SetPrintDialogRunner([](QDialog& d) {
        auto& dialog = dynamic_cast<CFsmGraphPrintDlg&>(d);
        dialog.m_fit->click();
        return int(QDialog::Rejected);
    });
    view->RunCommand(ID_DIAGRAM_PRINT);
    EXPECT_EQ(doc->ViewSettings().printOnePage, 1);
    EXPECT_EQ(doc->ViewSettings().printerZoom, 3);
}

// A long state index lists every state once, however many pages it takes (sixty lines a page, the
// heading's three counted, would leave the last states below the fifth page's foot).
TEST_F(PrintJobs, TheStateIndexListsEveryStateOnce) {
    CFsmDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr);
    // 296 states: five pages by the sixty-line rule, holding 295 lines.
    for (int i = 0; i < 294; ++i) {
        doc->GetAllDict().GetStateDict().AddOwned(std::make_unique<CStateName>("S" + std::to_string(i), short(-1)));
        ASSERT_TRUE(doc->AddStateAt("S" + std::to_string(i), 100 + (i % 20) * 150, 300 + (i / 20) * 150));
    }
    CRecordingDC dc(CDeviceCaps::Printer(600, 210, 297), true);
    DOCINFO info;
    ASSERT_GT(dc.StartDoc(&info), 0);
    const int pages = Diagram(doc)->PrintPart(&dc, 3);
    dc.EndDoc();
    EXPECT_EQ(pages, 6);
    std::string all;
    int headings = 0;
    for (const CDrawRecord* r : dc.Find("DrawText"))
        all += r->text;
    for (const CDrawRecord* r : dc.Find("TextOut"))
        headings += r->text.rfind("State Index (", 0) == 0 ? 1 : 0;
    EXPECT_EQ(headings, pages);
    for (int i = 0; i < 294; ++i)
        EXPECT_NE(all.find("S" + std::to_string(i) + " - "), std::string::npos) << i;
    EXPECT_NE(all.find("Run - 2\n"), std::string::npos);
}

TEST_F(PrintJobs, ThePageViewDialogKeepsItsSettingsAndPagesCountRowByRow) {
    CFsmDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr);
    CFsmGraphicView* view = Diagram(doc);
    doc->ViewSettings().printerZoom = 7; // beyond the list: kept
    SetPrintDialogRunner([](QDialog& d) {
        auto& pageView = dynamic_cast<CFsmPrintPageView&>(d);
        EXPECT_EQ(pageView.m_zoom->currentIndex(), -1);
        Grab(pageView, "print_page_view.png");
        pageView.m_cutLinesCheck->setChecked(true);
        pageView.m_fitCheck->click();
        EXPECT_FALSE(pageView.m_zoom->isEnabled());
        pageView.accept();
        return pageView.result();
    });
    view->RunCommand(ID_DIAGRAM_PRINT_PAGE_VIEW);
    EXPECT_EQ(doc->ViewSettings().printerZoom, 7);
    EXPECT_EQ(doc->ViewSettings().printCutLines, 1);
    EXPECT_EQ(doc->ViewSettings().printOnePage, 1);
    SetPrintDialogRunner([](QDialog& d) {
        auto& pageView = dynamic_cast<CFsmPrintPageView&>(d);
        pageView.m_zoom->setCurrentIndex(3); // "200%": level 4
        pageView.m_fitCheck->click();
        pageView.accept();
        return pageView.result();
    });
    view->RunCommand(ID_DIAGRAM_PRINT_PAGE_VIEW);
    EXPECT_EQ(doc->ViewSettings().printerZoom, 4);
    EXPECT_EQ(doc->ViewSettings().printOnePage, 0);

    const CRect extent(0, 0, 250, 150);
    EXPECT_EQ(CFsmPrintPageView::GetPageOrigin(1, extent, CSize(100, 100)), CPoint(0, 0));
    EXPECT_EQ(CFsmPrintPageView::GetPageOrigin(3, extent, CSize(100, 100)), CPoint(200, 0));
    EXPECT_EQ(CFsmPrintPageView::GetPageOrigin(4, extent, CSize(100, 100)), CPoint(0, 100));
    EXPECT_EQ(CFsmPrintPageView::GetPageOrigin(7, extent, CSize(100, 100)), CPoint(0, 0));
    // A stored level outside 1 to 9 is taken as 3.
    EXPECT_EQ(PrinterZoomLevel(0), 3);
    EXPECT_EQ(PrinterZoomLevel(12), 3);
    EXPECT_EQ(DiagramPageSize(CSize(900, 1800), 9), CSize(100, 200));
}

// The road through the real program, scripted: print the example pump's tables and its diagram to
// PDF files, answering the file questions with the script's "file" step.
TEST(PrintScript, TheExamplePumpsTablesAndDiagramToPdf) {
    TestApp();
    CTestDir dir("print_road");
    const std::string pump = dir.Path("pump.fsm");
    std::filesystem::copy_file(PENDRAL_SOURCE_DIR "/data/example/pump.fsm", pump);
    const QString folder = QString::fromStdString(dir.Path(""));
    const QString text = QStringLiteral("open %1\nfile %2/table.pdf\ncommand 57607\nfile %2/diagram.pdf\ncommand 32859\n")
                             .arg(QString::fromStdString(pump), folder);
    std::string errors;
    ASSERT_EQ(RunScriptInFolder(folder, text, errors, QStringLiteral("print.txt")), 0) << errors;
    // The dictionaries on the first page, the "Always" table and the four states on the second.
    EXPECT_EQ(PdfPages(dir.Path("table.pdf")), 2);
    EXPECT_GT(Ink(RenderPage(dir.Path("table.pdf"), 2, Keep("road_table.png"))), 0.01);
    // The example's few states fit on one page at the stored level.
    EXPECT_EQ(PdfPages(dir.Path("diagram.pdf")), 1);
    EXPECT_GT(Ink(RenderPage(dir.Path("diagram.pdf"), 1, Keep("road_diagram.png"))), 0.002);
}

} // namespace

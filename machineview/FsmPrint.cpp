// Printing a machine's tables and dictionaries: the table print options, copies of the tables in
// the order of the state names, the dictionaries as ruled tables first, then the tables page after
// page, a table taller than a page continued at a row boundary.

#include "machineview/FsmView.h"
#include "machineview/TablePrintJob.h"

#include "machineview/DictionaryAccess.h"
#include "documents/FsmDoc.h"
#include "model/dict/AllDict.h"
#include "model/dict/StateDict.h"
#include "model/table/AlwaysTable.h"
#include "model/table/Field.h"
#include "model/table/TextDrawing.h"
#include "platform/core/CmdTarget.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/TextLayout.h"
#include "platform/qt/QtDC.h"
#include "print/PrintDialogs.h"
#include "print/TablePrintPage.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>
#include <cstdio>

void CFsmView::RegisterPrintCommands() {
    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
}

// Builds m_printJob, which OnPrint then works through and OnEndPrinting frees. A cancelled dialog
// drops the job again and returns FALSE.
BOOL CFsmView::OnPreparePrinting() {
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return FALSE;
    m_printJob = std::make_unique<CTablePrintJob>();
    CTablePrintJob& job = *m_printJob;
    // Copies: printing measures the tables with its own font, the views keep theirs.
    std::vector<std::unique_ptr<CTable>> copies;
    CStateTableIter iter(doc);
    while (CTable* table = iter.Next()) {
        auto copy = std::make_unique<CTable>(table->GetOwner());
        *copy = *table;
        copy->CopyStateNameFrom(table);
        copies.push_back(std::move(copy));
    }
    CTablePrintSettings& settings = TablePrintSettings();
    // The lambda holds this pointer by reference: it is null while the dialog is constructed and
    // names the dialog by the time Run can ask for the state list.
    CTablePrintDlg* printDlg = nullptr;
    auto showStateList = [doc, &printDlg](std::vector<int>& chosen) {
        if (IStateListChooser* chooser = GetStateListChooser())
            chooser->ChooseStates(*doc, printDlg, chosen);
    };
    CTablePrintDlg dialog(settings, this, showStateList);
    printDlg = &dialog;
    if (dialog.Run() != QDialog::Accepted) {
        m_printJob.reset();
        return FALSE;
    }
    job.dictionariesPending = settings.dictionaries;
    job.onePerPage = settings.onePerPage;
    // With states switched on, selection 0 keeps every copy, another selection only those whose
    // index in iterator order is in chosenStates. With states off nothing is kept, whatever this
    // value is.
    const bool all = !settings.states || settings.selection == 0;
    std::vector<std::unique_ptr<CTable>> kept;
    for (size_t i = 0; i < copies.size(); ++i) {
        const bool chosen = std::find(settings.chosenStates.begin(), settings.chosenStates.end(), int(i)) !=
                            settings.chosenStates.end();
        if (settings.states && (all || chosen))
            kept.push_back(std::move(copies[i]));
    }
    if (settings.alwaysState && doc->GetAlwaysTable() != nullptr) {
        auto always = std::make_unique<CAlwaysTable>(doc->GetAlwaysTable()->GetOwner());
        *always = *doc->GetAlwaysTable();
        job.tables.push_back(std::move(always));
    }
    // In the order of the state names; a copy whose name is not there is left out.
    const CStateDict& names = doc->GetAllDict().GetStateDict();
    // Each name takes the first copy that bears it. Moving the copy out leaves a null entry in
    // kept, which the null test skips for the names that follow.
    for (WORD p = 0; p < names.GetCount(); ++p) {
        const std::string* name = names.GetNameAtSorted(p);
        for (auto& copy : kept) {
            std::string stateName;
            if (copy != nullptr && name != nullptr && (copy->GetStateName(stateName), stateName == *name)) {
                job.tables.push_back(std::move(copy));
                break;
            }
        }
    }
    return TRUE;
}

// Prints one page and returns whether another is needed. Dictionaries and tables never share a
// page: the tables begin on the page after the last dictionary page.
BOOL CFsmView::OnPrint(CDC* pDC, const CRect& rect) {
    CFsmDoc* doc = GetFsmDoc();
    if (m_printJob == nullptr || doc == nullptr)
        return FALSE;
    CTablePrintJob& job = *m_printJob;
    const CTablePrintPage page(pDC, rect, m_logFont, doc->GetTitle(), job.page);
    const int w = page.CharWidth(), h = page.LineHeight();
    // Three lines at the top are kept free of tables: a height of 1000 with lines of 20 leaves
    // (1000 - 60) / 20 = 47 lines.
    const int linesPerPage = std::max(1, (rect.Height() - 3 * h) / std::max(1, h));

    if (job.dictionariesPending) {
        job.dictPos->SetPageRect(CRect(rect.left + 4 * w, rect.top + 3 * h, rect.right - 4 * w, rect.bottom));
        if (doc->GetAllDict().PrintDictionaries(pDC, job.dictPos.get()) == 0) {
            job.dictionariesPending = false;
            job.dictPos.reset();
        }
    } else {
        const CSize cell(w, h);
        const UINT flags = UINT(m_viewMode) + DRAW_NO_CURSOR_MARK;
        const int x = rect.left + (rect.Width() - 80 * w) / 2;
        int used = 0, onPage = 0;
        while (job.next < job.tables.size()) {
            if (job.onePerPage && onPage > 0)
                break;
            CTable* table = job.tables[job.next].get();
            const int total = table->CalcHeight(pDC, &cell, flags);
            const int first = job.continuedLines;
            const int rest = total - first;
            const int room = linesPerPage - used;
            // Example: with 47 lines and 30 used, a table of 20 does not fit in the remaining 17
            // and moves on whole. At the top of a page used is 0, so a table of 60 is begun there
            // and split.
            if (first == 0 && rest > room && used > 0)
                break; // to the next page
            int end = total;
            if (rest > room) {
                // The page ends before the row that would cross it; a row taller than a page is cut.
                end = table->GetItemFirstLine(first + room);
                if (end <= first)
                    end = first + room;
            }
            const int top = rect.top + 3 * h + used * h;
            // The whole table is drawn, shifted up by the lines already printed, and the clip
            // shows only first to end. Restoring the DC removes the clip, which would otherwise
            // hide the next table.
            pDC->SaveDC();
            pDC->IntersectClipRect(CRect(rect.left, top, rect.right, top + (end - first) * h));
            CPoint origin(x, top - first * h);
            table->Draw(pDC, origin, &cell, flags);
            pDC->RestoreDC(-1);
            used += end - first;
            ++onPage;
            // Only a finished table advances next; a split one stays current and continues at line
            // end on a new page.
            if (end < total) {
                job.continuedLines = end;
                break;
            }
            job.continuedLines = 0;
            ++job.next;
            ++job.tablesPrinted;
        }
    }
    ++job.page;
    return job.dictionariesPending || job.next < job.tables.size();
}

// Returns the number of pages, or -1 when the document cannot be started. The page limit ends a
// job whose OnPrint would go on asking for more.
int CFsmView::PrintPreparedJob(QPrinter& printer) {
    CQtDC dc(&printer);
    CFsmDoc* doc = GetFsmDoc();
    DOCINFO info;
    info.lpszDocName = doc != nullptr ? doc->GetTitle() : std::string();
    if (dc.StartDoc(&info) <= 0)
        return -1;
    const CRect rect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    int pages = 0;
    BOOL more = TRUE;
    // A job that prints nothing still gives one page with its header.
    while (more && pages < 100000) {
        if (dc.StartPage() <= 0)
            break;
        more = OnPrint(&dc, rect);
        dc.EndPage();
        ++pages;
    }
    dc.EndDoc();
    return pages;
}

void CFsmView::OnEndPrinting() {
    m_printJob.reset();
}

void CFsmView::OnFilePrint() {
    // The open cell edit is committed before the tables are copied. If that fails, no job is
    // prepared.
    if (!CommitEdit(FALSE) || !OnPreparePrinting())
        return;
    CTablePrintSettings& settings = TablePrintSettings();
    std::unique_ptr<QPrinter> printer = MakePrinter(settings.printer);
    // When no output is prepared nothing is printed, but the job is still freed below.
    if (PreparePrintOutput(*printer, settings.printer))
        PrintPreparedJob(*printer);
    OnEndPrinting();
}

void CFsmView::OnFilePrintPreview() {
    if (!CommitEdit(FALSE) || !OnPreparePrinting())
        return;
    std::unique_ptr<QPrinter> printer = MakePrinter(TablePrintSettings().printer);
    QPrintPreviewDialog preview(printer.get(), this);
    // The preview may paint more than once: each time from a fresh copy of the prepared job.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
        CTablePrintJob saved;
        // OnPrint clears this flag once the dictionaries are done, so it is put back after each
        // painting; otherwise a second one would leave them out. The tables need no such care,
        // since printing only reads them through the job.
        saved.dictionariesPending = m_printJob->dictionariesPending;
        saved.onePerPage = m_printJob->onePerPage;
        m_printJob->next = 0;
        m_printJob->page = 1;
        m_printJob->continuedLines = 0;
        // OnPrint frees the dictionary position after the last dictionary page, so each painting
        // needs a new one.
        m_printJob->dictPos = std::make_unique<CDictPrintPos>();
        PrintPreparedJob(*target);
        m_printJob->dictionariesPending = saved.dictionariesPending;
    });
    // The paint handler uses m_printJob, so the job may be freed only after the preview has
    // closed.
    RunPrintDialog(preview);
    OnEndPrinting();
}

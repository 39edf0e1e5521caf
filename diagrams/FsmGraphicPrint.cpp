// Printing the state diagram: the print dialog and the page-view dialog with the document's print
// settings carried in and out, the print job over the pages, and the parts it prints (the diagram,
// the "Always" comment, the state index).

#include "diagrams/FsmGraphicView.h"
#include "diagrams/FsmPrintPageView.h"

#include "documents/FsmDoc.h"
#include "model/support/StringTable.h"
#include "model/table/AlwaysTable.h"
#include "model/table/Comment.h"
#include "model/table/Table.h"
#include "platform/core/CmdTarget.h"
#include "platform/gdi/Mapping.h"
#include "platform/gdi/TextLayout.h"
#include "platform/qt/QtDC.h"

#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

int LevelOfZoom(int percent) {
    return PrinterZoomLevel(int(std::ceil(percent * 3.0 / 100.0)));
}

// The document's print settings into the page-view dialog.
void FillPageView(CFsmPrintPageView& pageView, const CFsmViewSettings& vs) {
    // The dialog's index counts from zero and the stored level from one; StoreFromPageView adds
    // the one back.
    pageView.m_zoomIndex = PrinterZoomLevel(vs.printerZoom) - 1;
    pageView.m_pageLines = vs.printPageLines != 0;
    pageView.m_fit = vs.printOnePage != 0;
    pageView.m_cutLines = vs.printCutLines != 0;
    pageView.m_alwaysComment = vs.printAlwaysComment != 0;
    pageView.m_stateIndex = vs.printStateIndex != 0;
}

} // namespace

void CFsmGraphicView::RegisterPrintCommands() {
    // The flag is set in OnInitialUpdate from the default printer's page, so the three commands
    // stay disabled when none was found then.
    const auto hasPrinter = [this](CCmdUI& ui) { ui.Enable(m_hasPrinter); };
    OnCommand(ID_DIAGRAM_PRINT, [this] { OnPrintDiagram(); });
    OnUpdateCommand(ID_DIAGRAM_PRINT, hasPrinter);
    OnCommand(ID_DIAGRAM_PRINT_SETUP, [this] { OnPrintSetup(); });
    OnUpdateCommand(ID_DIAGRAM_PRINT_SETUP, hasPrinter);
    OnCommand(ID_DIAGRAM_PRINT_PAGE_VIEW, [this] { OnPrintPageView(); });
    OnUpdateCommand(ID_DIAGRAM_PRINT_PAGE_VIEW, hasPrinter);
}

// Reached through OnUpdate while the print dialog is open, so the page lines in the window follow
// the dialog before it is accepted.
void CFsmGraphicView::OnPrintSettingsHint(LPARAM hint) {
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return;
    CFsmViewSettings& vs = doc->ViewSettings();
    const int level = PrinterZoomLevel(vs.printerZoom);
    // A new zoom converts the page size from the old level to the new one. The other hint takes
    // the page of the chosen printer at the present level; a width of zero means there is no page
    // to take, and the old size stays.
    if (hint == HINT_PRINT_ZOOM) {
        const int newLevel = LevelOfZoom(m_printSettings.zoom);
        RescalePageSize(level, newLevel);
        vs.printerZoom = newLevel;
        vs.printOnePage = m_printSettings.fitToPage ? 1 : 0;
        doc->SetModifiedFlag();
    } else if (m_printSettings.pageSize.cx != 0) {
        m_pageSize = DiagramPageSize(m_printSettings.pageSize, level);
    }
    update();
}

void CFsmGraphicView::OnPrintDiagram() {
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return;
    CFsmViewSettings& vs = doc->ViewSettings();
    // The dialog's hints write the zoom and the fit into the document while it runs, so both are
    // kept here for a cancel to put back.
    const int keptLevel = vs.printerZoom;
    const int keptFit = vs.printOnePage;
    m_printSettings.fitToPage = vs.printOnePage != 0;
    m_printSettings.alwaysComment = vs.printAlwaysComment != 0;
    m_printSettings.cutLines = vs.printCutLines != 0;
    m_printSettings.stateIndex = vs.printStateIndex != 0;
    m_printSettings.zoom = PrinterZoomLevel(vs.printerZoom) * 100 / 3;
    CFsmGraphPrintDlg dialog(m_printSettings, this, [doc](int hint) { doc->UpdateAllViews(nullptr, hint); });
    // An accepted dialog without a page size is handled like a cancel, since no page could be laid
    // out from it.
    if (dialog.Run() != QDialog::Accepted || m_printSettings.pageSize.cx == 0) {
        vs.printerZoom = keptLevel;
        vs.printOnePage = keptFit;
        update();
        return;
    }
    vs.printOnePage = m_printSettings.fitToPage ? 1 : 0;
    vs.printAlwaysComment = m_printSettings.alwaysComment ? 1 : 0;
    vs.printCutLines = m_printSettings.cutLines ? 1 : 0;
    vs.printStateIndex = m_printSettings.stateIndex ? 1 : 0;
    vs.printerZoom = LevelOfZoom(m_printSettings.zoom);
    // Page lines are switched on with each accepted print, so the window shows how the diagram was
    // divided. This has to come before FillPageView, which copies the setting.
    vs.printPageLines = 1;

    CFsmPrintPageView pageView(this, m_printSettings, this);
    FillPageView(pageView, vs);
    pageView.m_setupDone = m_pageViewSetupDone;
    m_orientation = pageView.m_orientation;
    // Uses the level stored just above, so the page size agrees with the zoom the job prints at.
    m_pageSize = DiagramPageSize(m_printSettings.pageSize, vs.printerZoom);
    std::unique_ptr<QPrinter> printer = dialog.MakeJobPrinter();
    if (PreparePrintOutput(*printer, m_printSettings.printer))
        pageView.PrintDiagram(*printer);
    update();
}

void CFsmGraphicView::OnPrintSetup() {
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return;
    CFsmViewSettings& vs = doc->ViewSettings();
    CFsmPrintPageView pageView(this, m_printSettings, this);
    FillPageView(pageView, vs);
    pageView.m_setupDone = m_pageViewSetupDone;
    pageView.m_pageSize = m_pageSize;
    // The setup runs without the page-view dialog, and its results are stored without a test for
    // acceptance.
    pageView.SetupAndCalcPage();
    StoreFromPageView(pageView);
    // With no page lines, or with everything on one page, the window goes back to the diagram's
    // origin.
    if (!pageView.m_pageLines || pageView.m_fit)
        vs.viewportOrigin = CPoint(0, 0);
    update();
}

// The reverse of FillPageView, with the page size, orientation and setup flag kept in the view. It
// uses the document without a test, so callers have to make sure there is one.
void CFsmGraphicView::StoreFromPageView(const CFsmPrintPageView& pageView) {
    CFsmViewSettings& vs = GetFsmDoc()->ViewSettings();
    vs.printOnePage = pageView.m_fit ? 1 : 0;
    vs.printPageLines = pageView.m_pageLines ? 1 : 0;
    vs.printerZoom = pageView.m_zoomIndex + 1;
    vs.printCutLines = pageView.m_cutLines ? 1 : 0;
    vs.printAlwaysComment = pageView.m_alwaysComment ? 1 : 0;
    vs.printStateIndex = pageView.m_stateIndex ? 1 : 0;
    m_pageViewSetupDone = pageView.m_setupDone;
    m_orientation = pageView.m_orientation;
    m_pageSize = pageView.m_pageSize;
}

void CFsmGraphicView::OnPrintPageView() {
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return;
    CFsmViewSettings& vs = doc->ViewSettings();
    CFsmPrintPageView pageView(this, m_printSettings, this);
    FillPageView(pageView, vs);
    pageView.m_setupDone = m_pageViewSetupDone;
    pageView.m_pageSize = m_pageSize;
    // The dialog works on its own copies, so a cancel leaves the document's settings as they were.
    if (pageView.Run() == QDialog::Accepted) {
        StoreFromPageView(pageView);
        doc->SetModifiedFlag();
    }
    update();
}

// Part 1 is the diagram, part 2 the comment and any other number the index. The result counts the
// pages started here: the first two draw on a page the caller has begun and return 0, while the
// index starts and ends its own pages.
int CFsmGraphicView::PrintPart(CDC* pDC, int part) {
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return 0;
    if (part == 1) {
        // The job has set the page's mapping: greyed nodes, no "Always" box, no page lines.
        m_printing = true;
        CDiagramDrawOptions options;
        options.pageSize = m_pageSize;
        options.printing = true;
        options.font = &m_diagramFont;
        DrawDiagram(pDC, *doc, options);
        m_printing = false;
        return 0;
    }
    const int width = pDC->GetDeviceCaps(HORZRES), height = pDC->GetDeviceCaps(VERTRES);
    // The comment and the index are written in device pixels: their font is the size a printer's
    // own font has (ten points), not sixteen pixels of a page of thousands.
    CFont pageFont;
    // A negative height asks for the character height without the leading. At 600 dots per inch,
    // 600 * 10 / 72 gives 83 pixels; the floor of 8 keeps text visible on a coarse device.
    pageFont.CreateFont(-std::max(8, pDC->GetDeviceCaps(LOGPIXELSY) * 10 / 72), 0, 0, 0, 400, 0, 0, 0,
                        DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                        DEFAULT_PITCH | FF_DONTCARE, "");
    const CFont entryFont = pDC->SelectObject(pageFont);
    // Puts the old font back on each way out. It is declared after pageFont and so destroyed
    // before it, which means the font is no longer selected when it goes.
    struct Restore {
        CDC* dc;
        const CFont& font;
        ~Restore() { dc->SelectObject(font); }
    } restore{pDC, entryFont};
    if (part == 2) {
        std::string text;
        if (CAlwaysTable* always = doc->GetAlwaysTable(); always != nullptr && always->GetComment() != nullptr)
            always->GetComment()->GetCursorText(text, 0);
        pDC->SetMapMode(MM_TEXT);
        pDC->SetWindowOrg(0, 0);
        CRect rect(0, 80, width, height - 3);
        pDC->DrawText(text, &rect, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
        return 0;
    }
    // The state index: one line per state, about sixty lines a page below the heading.
    std::vector<std::string> lines;
    size_t longest = 0;
    {
        const CFont oldFont = pDC->SelectObject(m_diagramFont);
        CStateTableIter iter(doc);
        while (CTable* table = iter.Next()) {
            std::string name;
            table->GetStateName(name);
            char line[400];
            // A long name is cut to fit the buffer, so a line has at most 399 characters and may
            // lose its number.
            std::snprintf(line, sizeof line, "%s - %d", name.c_str(), table->GetStateId());
            lines.emplace_back(line);
            longest = std::max(longest, lines.back().size());
        }
        pDC->SelectObject(oldFont);
    }
    pDC->SetMapMode(MM_TEXT);
    pDC->SetWindowOrg(0, 0);
    // Measured only now, with the page font selected and the mapping in device pixels, because the
    // index is laid out in those units.
    const CSize a = pDC->GetTextExtent("A");
    // A page per 60 lines counting the three of the heading; never fewer than every state needs
    // at the 59 lines a page holds below it.
    const int count = 3 + int(lines.size());
    constexpr size_t kRoom = 59;
    const int pages = std::max(count / 60 + 1, int((lines.size() + kRoom - 1) / kRoom));
    // Lines are spread evenly rather than filling the first pages. With 57 states the count is 60,
    // which gives 2 pages of up to (57 + 1) / 2 = 29 lines: 29 on the first and 28 on the second.
    // With no states there is still one page, with just the heading.
    const size_t kLinesPerPage = std::min(kRoom, (lines.size() + pages - 1) / size_t(pages));
    int printed = 0;
    for (int p = 1; p <= pages; ++p) {
        // A page that cannot be started ends the index, and the result counts only those begun
        // before it.
        if (pDC->StartPage() <= 0)
            break;
        ++printed;
        char heading[120];
        // The resource text is a printf format and has to hold two integer fields, the page first
        // and the total second.
        std::snprintf(heading, sizeof heading, GetString(IDS_STATE_INDEX_HEADING).c_str(), p, pages);
        pDC->TextOut(20, 10, heading);
        pDC->TextOut(0, 2 * a.cx, "------------------");
        std::string text;
        for (size_t i = size_t(p - 1) * kLinesPerPage; i < lines.size() && i < size_t(p) * kLinesPerPage; ++i)
            text += lines[i] + "\n";
        // From 3.5 to 63 line heights leaves 59.5 lines, room for the 59 a page may hold. The
        // width is an estimate: the longest line's characters times the width of an "A".
        CRect rect(10, int(a.cy * 3.5), int(longest) * a.cx + 10, a.cy * 63);
        pDC->DrawText(text, &rect, DT_LEFT | DT_NOPREFIX);
        pDC->EndPage();
    }
    return printed;
}

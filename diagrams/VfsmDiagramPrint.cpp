// Printing the machine diagram over as many pages as it needs: the print dialog with the project's
// printer zoom and fit to page carried in and out, each page's mapping, and the page's title, cut
// lines or frame.

#include "diagrams/VfsmDiagram.h"

#include "documents/PrjDoc.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Pen.h"
#include "platform/qt/QtDC.h"
#include "print/PrintDialogs.h"

#include <QPrinter>

#include <algorithm>
#include <cstdio>

// One set of choices for the whole run: OnFilePrint fills it and hands it to the dialog, and
// PrintPages reads the cut lines choice from it.
CDiagramPrintSettings& SmsDiagramPrintSettings() {
    static CDiagramPrintSettings settings;
    return settings;
}

int CVfsmDiagram::OnFilePrint() {
    CPrjDoc* doc = GetPrjDoc();
    if (doc == nullptr)
        return 0;
    CDiagramPrintSettings& settings = SmsDiagramPrintSettings();
    // The dialog's callback writes zoom and fit straight into the document, so the old values are
    // needed to undo that on cancel.
    const int keptZoom = doc->m_nPrinterZoom;
    const int keptFit = doc->m_nFitToPage;
    // Only the dialog's value is clamped: a document zoom of 5 is offered as 10, one of 500 as
    // 300.
    settings.zoom = std::clamp(doc->m_nPrinterZoom, 10, 300);
    settings.fitToPage = doc->m_nFitToPage != 0;
    // While the dialog is open the diagram shows its choices.
    CSVPrint dialog(settings, 2, this, [this, doc, &settings](int hint) {
        if (hint == HINT_PRINT_ZOOM) {
            doc->m_nPrinterZoom = settings.zoom;
            doc->m_nFitToPage = settings.fitToPage ? 1 : 0;
        } else {
            m_printerPage = settings.pageSize;
        }
        update();
    });
    const bool accepted = dialog.Run() == QDialog::Accepted;
    // The page size is kept even after a cancel; only zoom and fit go back.
    m_printerPage = settings.pageSize;
    if (!accepted) {
        doc->m_nPrinterZoom = keptZoom;
        doc->m_nFitToPage = keptFit;
        update();
        return 0;
    }
    doc->m_nPrinterZoom = settings.zoom;
    doc->m_nFitToPage = settings.fitToPage ? 1 : 0;
    doc->SetModifiedFlag();
    update();
    int columns = 0;
    int rows = 0;
    // Counted only now, because the accepted zoom, fit and page size have to be in place first.
    int pages = GetPageCount(&columns, &rows);
    if (pages == 0)
        return 0;
    if (doc->m_nFitToPage != 0)
        pages = 1;
    std::unique_ptr<QPrinter> printer = dialog.MakeJobPrinter();
    if (!PreparePrintOutput(*printer, settings.printer))
        return 0;
    return PrintPages(*printer, columns, rows, pages);
}

// Pages count from 1, row by row; the result is in the order top, right, bottom, left. With 3
// columns and 2 rows, page 3 has its top and right edges outside, page 4 its bottom and left.
std::array<bool, 4> CVfsmDiagram::OuterPageEdges(int p, int columns, int rows) {
    return {p <= columns, p % columns == 0, columns * rows - p < columns, (p - 1) % columns == 0};
}

// Returns how many pages were started; a page that cannot be started ends the job early, and the
// pages before it still count.
int CVfsmDiagram::PrintPages(QPrinter& printer, int columns, int rows, int pages) {
    CPrjDoc* doc = GetPrjDoc();
    if (doc == nullptr || columns < 1 || rows < 1)
        return 0;
    CQtDC dc(&printer);
    if (dc.StartDoc(doc->GetTitle().c_str()) <= 0)
        return 0;
    const int horzSize = dc.GetDeviceCaps(HORZSIZE), vertSize = dc.GetDeviceCaps(VERTSIZE);
    const int horzRes = dc.GetDeviceCaps(HORZRES), vertRes = dc.GetDeviceCaps(VERTRES);
    const int z = GetFitZoom();
    // The page at the zoom used, in diagram units.
    const LONG pw = LONG(m_printerPage.cx * 100LL / z);
    const LONG ph = LONG(m_printerPage.cy * 100LL / z);
    // A smaller zoom makes the window larger over the same pixels: at z = 50 a width of 200 mm
    // holds 4000 units instead of 2000, so everything prints at half size. The viewport origin is
    // in device pixels.
    const auto pageMapping = [&](CPoint viewportOrg) {
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(int(horzSize * 10LL * 100 / z), int(vertSize * 10LL * 100 / z));
        dc.SetViewportExt(horzRes, vertRes);
        dc.SetWindowOrg(0, 0);
        dc.SetViewportOrg(viewportOrg);
    };
    CPen solid(PS_SOLID, 1, RGB(0, 0, 0));
    CPen inner(PS_DASHDOTDOT, 0, RGB(80, 80, 80));
    const std::string& title = doc->GetTitle();
    int printed = 0;
    for (int p = 1; p <= pages; ++p) {
        if (dc.StartPage() <= 0)
            break;
        ++printed;
        // With the viewport at zero, LPtoDP turns the document origin into pixels free of any page
        // shift.
        pageMapping(CPoint(0, 0));
        CPoint origin = doc->m_origin;
        dc.LPtoDP(&origin);
        // Moves the wanted page under the paper: with 3 columns, page 5 has column 1 and row 1, so
        // the drawing shifts one page left and one up.
        pageMapping(CPoint(-horzRes * ((p - 1) % columns) - origin.x, -vertRes * ((p - 1) / columns) - origin.y));
        DrawWithoutSelection(&dc, DrawMode::kPrinting);

        // Back to the page's own corner, since title and border are placed on the paper and not in
        // the diagram.
        pageMapping(CPoint(0, 0));
        CFont font;
        font.CreatePointFont(120, "Arial", &dc);
        const CFont oldFont = dc.SelectObject(font);
        char text[600];
        std::snprintf(text, sizeof text, "%s (%d)", title.c_str(), p);
        dc.SetBkMode(TRANSPARENT);
        // Dividing by the zoom keeps the title 3 mm from the corner: 30 units at 100, 60 units at
        // 50.
        dc.TextOut(3000 / z, 3000 / z, text);
        dc.SelectObject(oldFont);
        const CPen oldPen = dc.SelectObject(solid);
        if (pages > 1 && SmsDiagramPrintSettings().cutLines) {
            // The edges of the whole printout solid, where pages meet dash-dot-dot.
            const CPoint corners[] = {{0, 0}, {pw - 1, 0}, {pw - 1, ph - 1}, {0, ph - 1}};
            const std::array<bool, 4> outer = OuterPageEdges(p, columns, rows);
            for (int edge = 0; edge < 4; ++edge) {
                dc.SelectObject(outer[edge] ? solid : inner);
                dc.MoveTo(corners[edge]);
                dc.LineTo(corners[(edge + 1) % 4]);
            }
        } else {
            // Without the null brush the rectangle would be filled and cover the diagram already
            // drawn.
            const CGdiObject oldBrush = dc.SelectObject(GetStockObject(NULL_BRUSH));
            dc.Rectangle(0, 0, pw, ph);
            dc.SelectObject(oldBrush);
        }
        dc.SelectObject(oldPen);
        dc.EndPage();
    }
    dc.EndDoc();
    return printed;
}

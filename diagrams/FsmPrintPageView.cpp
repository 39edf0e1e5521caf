/*
 * Lets the user choose how a state diagram is spread over printer pages and prints it that way.
 * Run() copies the settings into the controls and accept() copies them back, then works out the
 * page size again, because that size depends on the zoom level and the fit setting. PrintDiagram()
 * uses the same settings but takes its page size from the printer it is given. Diagram units
 * become printer pixels through a window of 100 by 100 and a viewport of 100 times the level, so a
 * unit is as many pixels wide as the level.
 */
#include "diagrams/FsmPrintPageView.h"

#include "diagrams/FsmGraphicView.h"
#include "documents/FsmDoc.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Pen.h"
#include "platform/qt/QtDC.h"
#include "print/PrintDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

namespace {

// Pages across and down over the extent; at least one each way.
CSize PageCounts(const CRect& extent, CSize page) {
    // Without a usable page size there is nothing to divide by, so the answer is a single page.
    if (page.cx <= 0 || page.cy <= 0)
        return {1, 1};
    // A partly filled page counts as a whole one: a width of 2500 over pages of 1000 gives 2.5 and
    // so 3 pages.
    const int nx = std::max(1, int(std::ceil(double(extent.Width()) / double(page.cx))));
    const int ny = std::max(1, int(std::ceil(double(extent.Height()) / double(page.cy))));
    return {nx, ny};
}

// One diagram unit covers extent / 100 device pixels, so an extent of 300 makes a unit 3 pixels.
void SetLevelMapping(CDC* dc, int extent) {
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(100, 100);
    dc->SetViewportExt(extent, extent);
}

// The fit-to-page scale: the resolution over the extent, the smaller of the two.
double FitScale(CDC* dc, const CRect& extent) {
    // An empty extent counts as 1 unit, which keeps the division defined.
    const double sx = double(dc->GetDeviceCaps(HORZRES)) / double(std::max(1, extent.Width()));
    const double sy = double(dc->GetDeviceCaps(VERTRES)) / double(std::max(1, extent.Height()));
    return sy <= sx ? sy : sx;
}

} // namespace

// Builds the controls without values; Run() fills them each time the dialog opens.
CFsmPrintPageView::CFsmPrintPageView(CFsmGraphicView* view, CDiagramPrintSettings& printer, QWidget* parent)
    : QDialog(parent), m_view(view), m_printer(printer) {
    setWindowTitle(QStringLiteral("Print-Page-View-Properties"));
    auto* layout = new QVBoxLayout(this);
    auto* preview = new QGroupBox(QStringLiteral("Printer-Preview"), this);
    auto* previewLayout = new QGridLayout(preview);
    m_pageLinesCheck = new QCheckBox(QStringLiteral("Show Print-Page-Lines:"), preview);
    m_fitCheck = new QCheckBox(QStringLiteral("All States on one Page"), preview);
    previewLayout->addWidget(m_pageLinesCheck, 0, 0, 1, 2);
    previewLayout->addWidget(m_fitCheck, 1, 0, 1, 2);
    previewLayout->addWidget(new QLabel(QStringLiteral("Printer Zoom :"), preview), 2, 0);
    m_zoom = new QComboBox(preview);
    // Only the position of an entry counts, since Level() is the index plus one; reordering the
    // list would change the meaning of m_zoomIndex.
    for (const char* entry : {"50%", "75%", "100%", "200%", "300%"})
        m_zoom->addItem(QString::fromLatin1(entry));
    previewLayout->addWidget(m_zoom, 2, 1);
    layout->addWidget(preview);
    auto* printing = new QGroupBox(QStringLiteral("Printing"), this);
    auto* printingLayout = new QVBoxLayout(printing);
    m_cutLinesCheck = new QCheckBox(QStringLiteral("Page Cut-Lines"), printing);
    m_alwaysCheck = new QCheckBox(QStringLiteral("\"ALWAYS\" Comment"), printing);
    m_indexCheck = new QCheckBox(QStringLiteral("State Index"), printing);
    printingLayout->addWidget(m_cutLinesCheck);
    printingLayout->addWidget(m_alwaysCheck);
    printingLayout->addWidget(m_indexCheck);
    layout->addWidget(printing);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* setup = buttons->addButton(QStringLiteral("Setup"), QDialogButtonBox::ActionRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CFsmPrintPageView::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CFsmPrintPageView::reject);
    connect(setup, &QPushButton::clicked, this, &CFsmPrintPageView::RunPrinterSetup);
    // The zoom has no say in the scale of a fitted page. clicked comes from the user and not from
    // setChecked(), so Run() sets the enabled state itself.
    connect(m_fitCheck, &QCheckBox::clicked, this, [this](bool on) { m_zoom->setEnabled(!on); });
}

int CFsmPrintPageView::Run() {
    m_pageLinesCheck->setChecked(m_pageLines);
    m_fitCheck->setChecked(m_fit);
    // Levels beyond the list (up to 9) stay as they are unless another entry is chosen.
    m_zoom->setCurrentIndex(m_zoomIndex < m_zoom->count() ? m_zoomIndex : -1);
    m_zoom->setEnabled(!m_fit);
    m_cutLinesCheck->setChecked(m_cutLines);
    m_alwaysCheck->setChecked(m_alwaysComment);
    m_indexCheck->setChecked(m_stateIndex);
    return RunPrintDialog(*this);
}

void CFsmPrintPageView::accept() {
    m_pageLines = m_pageLinesCheck->isChecked();
    m_fit = m_fitCheck->isChecked();
    // The index is -1 while a level outside the list is in force, and then the stored level is
    // kept.
    if (m_zoom->currentIndex() >= 0)
        m_zoomIndex = m_zoom->currentIndex();
    m_cutLines = m_cutLinesCheck->isChecked();
    m_alwaysComment = m_alwaysCheck->isChecked();
    m_stateIndex = m_indexCheck->isChecked();
    // Must follow the assignments, because CalcPageSize() reads m_fit and the level from the
    // members.
    CalcPage();
    QDialog::accept();
}

// The printer made here serves only to be asked for its page size; no print job is started.
void CFsmPrintPageView::CalcPage() {
    std::unique_ptr<QPrinter> printer = MakePrinter(m_printer.printer);
    CQtDC dc(printer.get());
    CalcPageSize(&dc);
}

// The page is read in pixels first and converted once the mapping stands: 6000 pixels at level 3
// become 2000 diagram units.
void CFsmPrintPageView::CalcPageSize(CDC* dc) {
    m_pageSize = CSize(dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
    if (m_fit && m_view != nullptr && m_view->GetFsmDoc() != nullptr) {
        const double s = FitScale(dc, m_view->GetFsmDoc()->GetDiagramExtent());
        // Cutting off the decimals rounds the scale down, so the diagram still fits: 2.347 gives
        // an extent of 234. The minimum of 1 keeps the extent from becoming zero.
        SetLevelMapping(dc, std::max(1, int(s * 100)));
    } else {
        m_orientation = m_printer.printer.landscape ? 2 : 1;
        SetLevelMapping(dc, Level() * 100);
    }
    dc->DPtoLP(&m_pageSize);
}

void CFsmPrintPageView::RunPrinterSetup() {
    std::unique_ptr<QPrinter> printer = MakePrinter(m_printer.printer);
    QPrintDialog setup(printer.get(), this);
    // The dialog works on a printer of its own, so Cancel leaves m_printer as it was.
    if (RunPrintDialog(setup) != QDialog::Accepted)
        return;
    m_setupDone = true;
    m_printer.printer.landscape = printer->pageLayout().orientation() == QPageLayout::Landscape;
    m_printer.pageSize = PrinterPageSize(*printer, 1);
}

// The page is computed even when the setup is cancelled, then with the settings that were in force
// before.
void CFsmPrintPageView::SetupAndCalcPage() {
    RunPrinterSetup();
    CalcPage();
}

// Pages count from 1, left to right and then down. Over an extent of 2500 by 1800 with pages of
// 1000 by 1000 a row has three pages, so page 4 starts one page down at the left edge.
CPoint CFsmPrintPageView::GetPageOrigin(int page, const CRect& extent, CSize pageSize) {
    // A step of zero would keep the loops below from ending.
    if (pageSize.cx <= 0 || pageSize.cy <= 0)
        return {0, 0};
    int n = 0;
    for (int y = extent.top; y < extent.bottom; y += pageSize.cy)
        for (int x = extent.left; x < extent.right; x += pageSize.cx)
            if (++n == page)
                return {x, y};
    return {0, 0};
}

// Prints the diagram pages first, then the comment page, then the state index, all within one
// print job. The result counts pages that were started.
int CFsmPrintPageView::PrintDiagram(QPrinter& printer) {
    CFsmDoc* doc = m_view != nullptr ? m_view->GetFsmDoc() : nullptr;
    if (doc == nullptr)
        return -1;
    const int L = Level();
    const CRect E = doc->GetDiagramExtent();
    CQtDC dc(&printer);
    // The page in diagram units at the level.
    CSize page(dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    // The mapping has to be set before DPtoLP(), which converts with whatever mapping is in force.
    SetLevelMapping(&dc, L * 100);
    dc.DPtoLP(&page);
    const CSize counts = PageCounts(E, page);
    const int last = m_fit ? 1 : counts.cx * counts.cy;

    DOCINFO info;
    info.lpszDocName = "DORNIK-GraphicPrintJob-";
    if (dc.StartDoc(&info) <= 0)
        return -1;
    const std::string& title = doc->GetTitle();
    CPoint origin;
    int pages = 0;
    for (int p = 1; p <= last; ++p) {
        // A page that can't be started ends the diagram pages, but the job is still closed by
        // EndDoc() below.
        if (dc.StartPage() <= 0)
            break;
        ++pages;
        if (!m_fit) {
            // The drawing is a touch smaller than the page grid: level 4 gives 397 instead of 400,
            // level 1 stays at 100.
            SetLevelMapping(&dc, L * 100 - (L - 1));
            origin = GetPageOrigin(p, E, page);
            // Puts the page's corner of the diagram at the top left of the paper.
            dc.SetWindowOrg(origin);
            m_view->PrintPart(&dc, 1);
            // With the empty brush the rectangles below are outlines only and don't cover the
            // drawing.
            const CGdiObject oldBrush = dc.SelectObject(GetStockObject(NULL_BRUSH));
            if (m_cutLines) {
                // The cut lines need the exact level, the one with which page was computed.
                SetLevelMapping(&dc, L * 100);
                dc.SetWindowOrg(origin);
                CPen cut(PS_DASHDOTDOT, 0, RGB(80, 80, 80));
                const CPen oldPen = dc.SelectObject(cut);
                dc.Rectangle(origin.x, origin.y, origin.x + page.cx, origin.y + page.cy);
                dc.SelectObject(oldPen);
            }
            dc.Rectangle(E.left, E.top, E.left + page.cx * counts.cx, E.top + page.cy * counts.cy);
            dc.SelectObject(oldBrush);
        } else {
            const double s = FitScale(&dc, E);
            SetLevelMapping(&dc, std::max(1, int(s * 100)));
            origin = CPoint(E.left, E.top);
            dc.SetWindowOrg(origin);
            m_view->PrintPart(&dc, 1);
            // Measured with the fitted mapping, so the frame below goes round the whole sheet, its
            // right side 2 units further in.
            CSize whole(dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
            dc.DPtoLP(&whole);
            const CGdiObject oldBrush = dc.SelectObject(GetStockObject(NULL_BRUSH));
            dc.Rectangle(E.left, E.top, E.left - 2 + whole.cx, E.top + whole.cy);
            dc.SelectObject(oldBrush);
        }
        // A longer title is cut to 599 characters plus the terminating zero by snprintf.
        char text[600];
        if (last < 2)
            std::snprintf(text, sizeof text, "%s", title.c_str());
        else
            std::snprintf(text, sizeof text, "%s (%d)", title.c_str(), p);
        // origin is also the window origin, so the text stands at the same place on each sheet.
        dc.TextOut(origin.x + 10, origin.y + 10, text);
        dc.EndPage();
    }
    if (m_alwaysComment && dc.StartPage() > 0) {
        ++pages;
        m_view->PrintPart(&dc, 2);
        dc.TextOut(origin.x + 10, origin.y + 10, title);
        dc.EndPage();
    }
    // No StartPage() or EndPage() surrounds this call; the value it returns is added to the page
    // count.
    if (m_stateIndex)
        pages += m_view->PrintPart(&dc, 3);
    dc.EndDoc();
    return pages;
}

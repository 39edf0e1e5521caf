/*
 * Picks the printer and turns its page into the step of the diagram's page lines. The values pass
 * from PrinterPagePixels through DiagramPageSize to PageGridFor.
 */
#include "diagrams/DiagramPrinter.h"

#include "platform/gdi/DeviceCaps.h"
#include "platform/qt/QtDC.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

std::unique_ptr<QPrinter> MakeDefaultPrinter() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull())
        return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageSize(QPageSize(QPageSize::A4));
    return printer;
}

CSize PrinterPagePixels(QPrinter& printer) {
    const CDeviceCaps caps = DeviceCapsOf(printer, DT_RASPRINTER);
    return {caps.Get(HORZRES), caps.Get(VERTRES)};
}

CSize DiagramPageSize(CSize pixels, int printerZoom) {
    const int z = std::clamp(printerZoom, 1, 5);
    // The division drops fractions: 4801 pixels at zoom 2 give 2400 units.
    return {pixels.cx * 100 / (z * 100), pixels.cy * 100 / (z * 100)};
}

CPageGrid PageGridFor(CSize page, const CRect& extent, bool fitToPage) {
    CPageGrid grid{double(page.cx), double(page.cy)};
    if (fitToPage && page.cx != 0 && extent.Width() > 0 && extent.Height() > 0) {
        double s = double(page.cx) / double(extent.Width());
        // The smaller of the two scales wins, so that the extent fits both ways. A 1000 by 500
        // page and a 2000 by 2000 extent give 0.25 and steps of 4000 by 2000.
        if (double(page.cy) < double(extent.Height()) * s)
            s = double(page.cy) / double(extent.Height());
        grid.stepX = double(page.cx) / s;
        grid.stepY = double(page.cy) / s;
    }
    grid.stepX = std::max(grid.stepX, 1.0);
    grid.stepY = std::max(grid.stepY, 1.0);
    return grid;
}

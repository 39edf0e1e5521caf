#pragma once
// The printer the diagram reads its page size from: the system's default printer, or, when there is
// none, a PDF printer with the default page size (A4) standing in, so that the page size is known,
// page lines are drawn and print jobs write PDF files.

#include "platform/core/Types.h"

#include <memory>

class QPrinter;

// The default printer, or the PDF stand-in (never null).
std::unique_ptr<QPrinter> MakeDefaultPrinter();
// The printable page in device pixels (the printer's horizontal and vertical resolution values).
CSize PrinterPagePixels(QPrinter& printer);
// The page in diagram units at the printer zoom level (1 to 5): pixels * 100 / (zoom * 100).
CSize DiagramPageSize(CSize pixels, int printerZoom);

// The page-line grid over a diagram extent: the step per page (at least 1 unit each way, computed in
// floating point) and the rectangles numbered from 1 row by row.
struct CPageGrid {
    double stepX = 1;
    double stepY = 1;
};
// With fit-to-page the whole extent makes one page of the page's proportions.
CPageGrid PageGridFor(CSize page, const CRect& extent, bool fitToPage);

#pragma once
// The printers: the system's printers and the PDF printer that stands in where there is none (A4),
// the chosen printer and its settings as the print dialogs keep them, the page size the diagrams and
// tables read, and the output file of a job that goes to a PDF file.

#include "platform/core/Types.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class QPrinter;

// The name the PDF printer is listed under.
extern const char* const kPdfPrinterName;

// The default printer, or the PDF stand-in (never null).
std::unique_ptr<QPrinter> MakeDefaultPrinter();
// The printable page in device pixels (the printer's horizontal and vertical resolution values).
CSize PrinterPagePixels(QPrinter& printer);
// The printer zoom level of a stored value: 1 to 9 as stored, anything else 3.
int PrinterZoomLevel(int stored);
// The page in diagram units at the printer zoom level: pixels * 100 / (level * 100).
CSize DiagramPageSize(CSize pixels, int printerZoom);

// The page-line grid over a diagram extent: the step per page (at least 1 unit each way, computed in
// floating point) and the rectangles numbered from 1 row by row.
struct CPageGrid {
    double stepX = 1;
    double stepY = 1;
};
// With fit-to-page the whole extent makes one page of the page's proportions.
CPageGrid PageGridFor(CSize page, const CRect& extent, bool fitToPage);

// The number the text starts with (its leading digits), at most limit + 1 however long the digits
// run, so that an overlong number is out of range rather than wrapped; 0 without leading digits.
long ParseLeadingNumber(const std::string& text, long limit = 1000000);

// The system's printers, each with an empty port name, then the PDF printer.
std::vector<std::pair<std::string, std::string>> PrinterList();

// The chosen printer as a print dialog keeps it: the printer's name (the device names) and its
// settings (the device mode), the copies, collation and "Print to File".
struct CPrinterChoice {
    std::string printerName; // empty until a printer is known
    int copies = 1;
    bool collate = true;
    bool printToFile = false;
    bool landscape = false;
    std::string outputFile; // the last PDF file written
    bool IsKnown() const { return !printerName.empty(); }
    bool IsPdfPrinter() const { return printerName == kPdfPrinterName; }
};

// The choice of the default printer (the PDF printer when the system has none).
CPrinterChoice DefaultPrinterChoice();
// A printer made from the choice (the PDF printer for a name the system does not know).
std::unique_ptr<QPrinter> MakePrinter(const CPrinterChoice& choice);
// The page size of a printer: kind 2 tenths of a millimetre, otherwise device pixels.
CSize PrinterPageSize(QPrinter& printer, int kind);

// Prepares a print job's output: "Print to File" and the PDF printer write a PDF file whose name is
// asked (proposing "Output.pdf"); false when the user cancels. The name goes into the choice.
bool PreparePrintOutput(QPrinter& printer, CPrinterChoice& choice);

/*
 * Creates the printers a job can use, measures their pages and works out how a diagram is divided
 * over them. An A4 PDF printer stands in for a system printer that cannot be found, so the
 * functions that make a printer return one in either case. A job runs MakePrinter on the stored
 * choice, then PreparePrintOutput before painting begins, since that step may switch the output
 * format and set the file name.
 */
#include "print/PrinterCore.h"

#include "platform/core/UiServices.h"
#include "platform/gdi/DeviceCaps.h"
#include "platform/qt/QtDC.h"
#include "platform/qt/TextCodec.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cctype>

const char* const kPdfPrinterName = "PDF";

namespace {

std::unique_ptr<QPrinter> MakePdfPrinter() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageSize(QPageSize(QPageSize::A4));
    return printer;
}

} // namespace

std::unique_ptr<QPrinter> MakeDefaultPrinter() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull())
        return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    return MakePdfPrinter();
}

CSize PrinterPagePixels(QPrinter& printer) {
    const CDeviceCaps caps = DeviceCapsOf(printer, DT_RASPRINTER);
    return {caps.Get(HORZRES), caps.Get(VERTRES)};
}

int PrinterZoomLevel(int stored) {
    // A stored 0 or 12 is out of range and gives 3.
    return stored >= 1 && stored <= 9 ? stored : 3;
}

CSize DiagramPageSize(CSize pixels, int printerZoom) {
    const int z = PrinterZoomLevel(printerZoom);
    // At level 3 a page 6000 pixels wide becomes 6000 * 100 / 300 = 2000 units. The level is at
    // least 1, so the divisor cannot be 0.
    return {pixels.cx * 100 / (z * 100), pixels.cy * 100 / (z * 100)};
}

CPageGrid PageGridFor(CSize page, const CRect& extent, bool fitToPage) {
    CPageGrid grid{double(page.cx), double(page.cy)};
    // The smaller of the two scales wins, so that the extent fits both ways. A page of 1000 x 500
    // over an extent of 4000 x 1000 gives s = 0.25 and steps of 4000 x 2000. An empty extent keeps
    // the page size as the step.
    if (fitToPage && page.cx != 0 && extent.Width() > 0 && extent.Height() > 0) {
        double s = double(page.cx) / double(extent.Width());
        if (double(page.cy) < double(extent.Height()) * s)
            s = double(page.cy) / double(extent.Height());
        grid.stepX = double(page.cx) / s;
        grid.stepY = double(page.cy) / s;
    }
    grid.stepX = std::max(grid.stepX, 1.0);
    grid.stepY = std::max(grid.stepY, 1.0);
    return grid;
}

long ParseLeadingNumber(const std::string& text, long limit) {
    long value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        value = value * 10 + (c - '0');
        // Stopping at the first value past the limit keeps the multiplication from running on:
        // with limit 300, "3000" returns 301.
        if (value > limit)
            return limit + 1;
    }
    return value;
}

std::vector<std::pair<std::string, std::string>> PrinterList() {
    std::vector<std::pair<std::string, std::string>> list;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        list.emplace_back(FromQt(name), std::string());
    list.emplace_back(kPdfPrinterName, std::string());
    return list;
}

CPrinterChoice DefaultPrinterChoice() {
    CPrinterChoice choice;
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    choice.printerName = info.isNull() ? kPdfPrinterName : FromQt(info.printerName());
    return choice;
}

std::unique_ptr<QPrinter> MakePrinter(const CPrinterChoice& choice) {
    std::unique_ptr<QPrinter> printer;
    if (!choice.IsPdfPrinter()) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(ToQt(choice.printerName));
        // A name the system no longer knows leaves the pointer null and falls through to the PDF
        // printer.
        if (!info.isNull())
            printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    if (printer == nullptr)
        printer = MakePdfPrinter();
    // A count of 0 becomes 1, and 300 becomes 255.
    printer->setCopyCount(std::clamp(choice.copies, 1, 255));
    printer->setCollateCopies(choice.collate);
    printer->setPageOrientation(choice.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    return printer;
}

CSize PrinterPageSize(QPrinter& printer, int kind) {
    const CDeviceCaps caps = DeviceCapsOf(printer, DT_RASPRINTER);
    // The capabilities are whole millimetres, so 190 mm gives 1900.
    if (kind == 2)
        return {caps.Get(HORZSIZE) * 10, caps.Get(VERTSIZE) * 10};
    return {caps.Get(HORZRES), caps.Get(VERTRES)};
}

bool PreparePrintOutput(QPrinter& printer, CPrinterChoice& choice) {
    // The test reads the printer's format and not the chosen name, so a PDF printer that replaced
    // an unknown one also asks for a file.
    if (!choice.printToFile && printer.outputFormat() != QPrinter::PdfFormat)
        return true;
    FileDialogRequest request;
    request.save = true;
    request.title = "Print to File";
    request.initialPath = choice.outputFile.empty() ? std::string("Output.pdf") : choice.outputFile;
    request.filter = "PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*||";
    request.defaultExtension = "pdf";
    std::string path;
    if (!Ui().AskFileName(request, path) || path.empty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(ToQt(path));
    choice.outputFile = path;
    return true;
}

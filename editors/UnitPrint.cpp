// Printing a unit: its objects as the ruled table of the object ids, page after page, under the
// header of the table print.

#include "editors/UnitView.h"

#include "documents/UnitDoc.h"
#include "model/dict/DictPrintPos.h"
#include "model/dict/IdDict.h"
#include "platform/qt/QtDC.h"
#include "print/PrintDialogs.h"
#include "print/TablePrintPage.h"

#include <QPrinter>

void CUnitView::OnFilePrint() {
    CTablePrintSettings& settings = TablePrintSettings();
    CTablePrintDlg dialog(settings, this);
    if (dialog.Run() != QDialog::Accepted)
        return;
    // The dialog works on the same settings object by reference, so the printer is made from what
    // the user has just accepted.
    std::unique_ptr<QPrinter> printer = MakePrinter(settings.printer);
    if (PreparePrintOutput(*printer, settings.printer))
        PrintDictionary(*printer);
}

int CUnitView::PrintDictionary(QPrinter& printer) {
    CUnitDoc* doc = GetUnitDoc();
    if (doc == nullptr || m_pIdDict == nullptr)
        return -1;
    CQtDC dc(&printer);
    DOCINFO info;
    info.lpszDocName = doc->GetTitle();
    // A job that did not start gives -1, which differs from 0, a started job whose first page
    // could not be opened.
    if (dc.StartDoc(&info) <= 0)
        return -1;
    const CRect rect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    const LOGFONT tableFont = MakeLogFont(font(), 1.0);
    CDictPrintPos pos;
    int pages = 0;
    BOOL more = TRUE;
    // The same pos goes to each PrintPage call, which tells whether another page is due. As more
    // starts TRUE, one page is attempted even for an empty dictionary.
    while (more && dc.StartPage() > 0) {
        ++pages;
        const CTablePrintPage page(&dc, rect, tableFont, doc->GetTitle(), pages);
        const int w = page.CharWidth(), h = page.LineHeight();
        // With rect 0 to 900 and w = 10 the left edge is -20 + 940 / 9 = 84; three line heights
        // stay free at the top.
        pos.SetPageRect(CRect(rect.left - 2 * w + (rect.right + 4 * w - rect.left) / 9, rect.top + 3 * h,
                              rect.right - w, rect.bottom));
        more = m_pIdDict->PrintPage(&dc, &pos);
        dc.EndPage();
    }
    dc.EndDoc();
    return pages;
}

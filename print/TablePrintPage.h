#pragma once
// A printed page of tables or dictionaries: the print font (a 62nd of the page high, the device's
// own font where 80 character cells do not fit across), the header band with the document's title
// and the page number, and the character cell measured with the font. The font the page found is
// selected again when the object goes.

#include "platform/gdi/Font.h"

#include <string>

class CDC;

class CTablePrintPage {
public:
    CTablePrintPage(CDC* pDC, const CRect& rect, const LOGFONT& tableFont, const std::string& title, int page);
    ~CTablePrintPage();
    CTablePrintPage(const CTablePrintPage&) = delete;
    CTablePrintPage& operator=(const CTablePrintPage&) = delete;

    int CharWidth() const { return m_w; }
    int LineHeight() const { return m_h; }

private:
    CDC* m_dc;
    CFont m_font;
    CFont m_fallback;
    CFont m_oldFont;
    int m_w = 0;
    int m_h = 0;
};

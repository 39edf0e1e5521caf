/*
 * Sets up one printed page: the constructor selects a font scaled to the page, draws the header
 * and measures the character cell, and the destructor selects the earlier font again, so the
 * object must live while the page is drawn and go before the device context does.
 */
#include "print/TablePrintPage.h"

#include "model/table/TextDrawing.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/TextLayout.h"

#include <cstdio>

CTablePrintPage::CTablePrintPage(CDC* pDC, const CRect& rect, const LOGFONT& tableFont, const std::string& title,
                                 int page)
    : m_dc(pDC) {
    LOGFONT logFont = tableFont;
    // A page 6200 units high gives a font height of 100.
    logFont.lfHeight = rect.Height() / 62;
    logFont.lfWidth = 0;
    m_font.CreateFontIndirect(&logFont);
    m_oldFont = pDC->SelectObject(m_font);
    m_w = GetCharCellWidth(pDC);
    m_h = GetTextHeight(pDC);

    CRect header(rect.left + 2 * m_w, rect.top, rect.right - 2 * m_w, rect.top + 2 * m_h);
    pDC->DrawText(title, &header, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    char number[32];
    std::snprintf(number, sizeof number, "%s (%i)", "", page);
    CRect numberRect(header.right - 5 * m_w, rect.top, rect.right, rect.top + m_h);
    pDC->DrawText(number, &numberRect, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    pDC->MoveTo(rect.left + m_w, rect.top + 2 * m_h - m_h / 6);
    pDC->LineTo(header.right, rect.top + 2 * m_h - m_h / 6);

    // The test follows the header, which therefore keeps the table font. The cell is measured
    // again so that CharWidth and LineHeight match the font now selected.
    if (80 * m_w > rect.Width()) {
        LOGFONT plain{};
        m_fallback.CreateFontIndirect(&plain);
        pDC->SelectObject(m_fallback);
        m_w = GetCharCellWidth(pDC);
        m_h = GetTextHeight(pDC);
    }
}

CTablePrintPage::~CTablePrintPage() {
    m_dc->SelectObject(m_oldFont);
}

/*
 * Measures, draws and stores a block of plain text as wide as the table. CalcHeight wraps the text
 * and turns the pixel height into lines; that count then sets the cursor rectangle and how far
 * Draw moves the origin down. Draw and CalcHeight choose the wrapping routine by the same flag, so
 * the counted lines match the drawn ones.
 */
#include "model/table/Comment.h"

#include "model/table/TextDrawing.h"
#include "platform/core/Archive.h"
#include "platform/gdi/DC.h"

#include <algorithm>

IMPLEMENT_RUNTIME_CLASS(CComment, CTableItem)

namespace {

// The lines a measured height in pixels needs, at least 1.
int LinesFor(int heightPx, int lineHeight) {
    if (lineHeight <= 0)
        return 1;
    // Rounds up: 33 pixels at 16 per line gives 2, and since 32 is less than 33 the result becomes
    // 3.
    int lines = heightPx / lineHeight;
    if (lines * lineHeight < heightPx)
        ++lines;
    return std::max(lines, 1);
}

} // namespace

CComment& CComment::operator=(const CComment& other) {
    if (this != &other) {
        m_text = other.m_text;
        m_textHeight = other.m_textHeight;
        m_height = other.m_height;
        m_selected = FALSE;
    }
    return *this;
}

void CComment::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<WORD>(m_textHeight);
        ar << m_text;
    } else {
        WORD h = 0;
        ar >> h;
        ar >> m_text;
        m_textHeight = h;
        // The row height has no value of its own in the archive; it is rebuilt from the text
        // height.
        m_height = h;
    }
}

void CComment::Draw(CDC* pDC, CPoint& origin, const CSize* cell, UINT flags) {
    // Under the cursor in the plain display the in-place editor shows the text.
    if (!(m_selected && flags == 0)) {
        CPoint at = origin;
        CRect rect;
        GetCursorRect(at, cell, &rect);
        rect.left += 1;
        rect.right -= 1;
        if (flags & DRAW_NO_VISIBILITY_TEST)
            DrawWrappedText(pDC, m_text, &rect, kCellTextFormat);
        else
            pDC->DrawText(m_text, &rect, kCellTextFormat);
    }
    origin.y += m_textHeight * cell->cy + cell->cy / 2;
}

void CComment::GetCursorRect(CPoint& origin, const CSize* cell, CRect* out) {
    out->SetRect(origin.x, origin.y, origin.x + kTableColumns * cell->cx,
                 origin.y + (m_textHeight + 1) * cell->cy);
}

int CComment::SetCursorText(const std::string& text, UINT) {
    m_text = text;
    // Plain text has no syntax to check, so there is no error position to report.
    return 0;
}

int CComment::SetCursorFieldHeight(int lines) {
    m_textHeight = lines;
    return m_textHeight;
}

int CComment::CalcHeight(CDC* pDC, const CSize* cell, UINT flags) {
    // Two pixels narrower than the cursor rectangle, matching the one-pixel inset on each side in
    // Draw.
    CRect rect(0, 0, kTableColumns * cell->cx - 2, 0);
    const int h = (flags & DRAW_NO_VISIBILITY_TEST) ? DrawWrappedText(pDC, m_text, &rect, kCellMeasureFormat)
                                                    : pDC->DrawText(m_text, &rect, kCellMeasureFormat);
    m_textHeight = LinesFor(h, cell->cy);
    m_height = m_textHeight;
    return m_textHeight;
}

// The printed pages of the four name dictionaries: ruled tables, a title at the start of each, the
// column heads on every page, continued from the print position on the next page where they do not
// fit. The row texts are the Rich Text tables' own (DictRtf.cpp).

#include "model/ModelStrings.h"
#include "model/dict/DictPrintPos.h"
#include "model/dict/DictRtf.h"
#include "model/dict/IdDict.h"
#include "model/dict/IdName.h"
#include "model/dict/InputDict.h"
#include "model/dict/StateDict.h"
#include "model/support/StringTable.h"
#include "model/table/TextDrawing.h"
#include "model/types/DictTypes.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/TextLayout.h"

#include <string>
#include <vector>

namespace {

constexpr UINT kCellFormat = DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

// One page of one dictionary's table: the measures of the device context's font, the column
// borders and the two pens (the thin one is the pen the device context came with).
class CDictPage {
public:
    CDictPage(CDC* pDC, CDictPrintPos* pPos, std::vector<int> borders)
        : m_dc(pDC), m_pos(pPos), m_borders(std::move(borders)), m_thin(pDC->GetCurrentPen()),
          m_thick(PS_SOLID, 4, RGB(0, 0, 0)) {
        m_w = GetCharCellWidth(pDC);
        m_h = GetTextHeight(pDC);
        m_r = m_h * 3 / 2;
    }

    CRect& Area() { return m_pos->m_rcPage; }
    // No room for a title, a head and one row.
    bool IsFull() { return Area().top > Area().bottom - 4 * m_r; }
    // Room for one more row.
    bool HasRoom() { return Area().top + m_r < Area().bottom - m_h; }

    void Title(UINT titleId) {
        CRect rect(Area().left, Area().top, Area().right, Area().top + m_r);
        m_dc->DrawText(GetString(titleId), &rect, kCellFormat);
        Area().top += m_r;
    }

    void Head(const std::vector<UINT>& heads) {
        m_dc->SelectObject(m_thick);
        LineAcross();
        for (int x : m_borders) {
            m_dc->MoveTo(x, Area().top);
            m_dc->LineTo(x, Area().top + m_r);
        }
        for (size_t k = 0; k < heads.size() && k + 1 < m_borders.size(); ++k)
            Cell(k, GetString(heads[k]));
        Area().top += m_r;
        LineAcross();
    }

    // The verticals of one row: the outer ones thick (every one when allThick), the inner thin.
    void RowRules(bool allThick) {
        for (size_t k = 0; k < m_borders.size(); ++k) {
            const bool outer = k == 0 || k + 1 == m_borders.size();
            m_dc->SelectObject(outer || allThick ? m_thick : m_thin);
            m_dc->MoveTo(m_borders[k], Area().top);
            m_dc->LineTo(m_borders[k], Area().top + m_r);
        }
    }

    void Cell(size_t column, const std::string& text) {
        if (text.empty() || column + 1 >= m_borders.size())
            return;
        CRect rect(m_borders[column] + m_w, Area().top, m_borders[column + 1] - m_w, Area().top + m_r);
        m_dc->DrawText(text, &rect, kCellFormat);
    }

    // Moves down past the row; its line below in the thin pen unless the row's block goes on.
    void EndRow(bool lineBelow) {
        Area().top += m_r;
        if (lineBelow) {
            m_dc->SelectObject(m_thin);
            LineAcross();
        }
    }

    // The closing line (thin when the table continues on the next page); TRUE when it does.
    int Close(bool more) {
        m_dc->SelectObject(more ? m_thin : m_thick);
        LineAcross();
        Area().top += 2 * m_r;
        m_dc->SelectObject(m_thin);
        return more ? TRUE : FALSE;
    }

private:
    CDC* m_dc;
    CDictPrintPos* m_pos;
    std::vector<int> m_borders;
    CPen m_thin;
    CPen m_thick;
    int m_w = 0;
    int m_h = 0;
    int m_r = 0;

    void LineAcross() {
        m_dc->MoveTo(m_borders.front(), Area().top);
        m_dc->LineTo(m_borders.back(), Area().top);
    }
};

std::string Numbered(WORD position, const std::string& name) {
    return FormatRowNumber(WORD(position + 1)) + " " + name;
}

int Width(const CDictPrintPos* pPos) {
    return pPos->m_rcPage.right - pPos->m_rcPage.left;
}

} // namespace

// The object ids start the dictionaries: they print even at the foot of a page.
int CIdDict::PrintPage(CDC* pDC, CDictPrintPos* pPos) {
    const CRect& r = pPos->m_rcPage;
    const int middle = r.left + Width(pPos) / 2;
    CDictPage page(pDC, pPos, {r.left, middle, middle + (r.right - middle) / 2, r.right});
    if (pPos->m_nItem == 0)
        page.Title(IDS_PRINT_ID_TITLE);
    page.Head({IDS_RTF_ID_NAME, IDS_RTF_ID_TYPE, IDS_RTF_ID_DESCRIPTION});
    WORD item = pPos->m_nItem;
    for (; item < GetCount() && page.HasRoom(); ++item) {
        page.RowRules(false);
        // An empty position prints only its rules.
        if (const auto* object = dynamic_cast<const CIdName*>(GetAtSorted(item))) {
            page.Cell(0, Numbered(item, object->GetName()));
            page.Cell(1, g_DictTypes.GetType(object->GetType())->GetTypeName());
            page.Cell(2, object->GetDescription());
        }
        page.EndRow(true);
    }
    pPos->m_nItem = item;
    return page.Close(item < GetCount());
}

int CInputDict::PrintPage(CDC* pDC, CDictPrintPos* pPos) {
    const CRect& r = pPos->m_rcPage;
    const int w = Width(pPos), b1 = r.left + w / 2, b2 = b1 + 3 * (w / 12), b3 = b2 + 2 * (w / 12);
    CDictPage page(pDC, pPos, {r.left, b1, b2, b3, r.right});
    if (page.IsFull())
        return TRUE;
    if (pPos->m_nItem == 0 && pPos->m_nLine == 0)
        page.Title(IDS_RTF_IN_TITLE);
    page.Head({IDS_RTF_IN_NAME, IDS_RTF_IN_OBJECT, IDS_RTF_IN_VALUE, IDS_RTF_IN_INIT});
    WORD item = pPos->m_nItem, line = pPos->m_nLine;
    std::string texts[4];
    while (item < GetCount() && page.HasRoom()) {
        if (GetAtSorted(item) == nullptr) {
            ++item;
            line = 0;
            continue;
        }
        const BOOL last = GetRowTexts(texts, item, line);
        page.RowRules(false);
        if (line == 0)
            page.Cell(0, Numbered(item, texts[0]));
        for (size_t k = 1; k < 4; ++k)
            page.Cell(k, texts[k]);
        // The pairs of one name stay inside one ruled block.
        page.EndRow(last != FALSE);
        if (last) {
            ++item;
            line = 0;
        } else {
            ++line;
        }
    }
    pPos->m_nItem = item;
    pPos->m_nLine = line;
    return page.Close(item < GetCount());
}

int CIODict::PrintPage(CDC* pDC, CDictPrintPos* pPos) {
    const CRect& r = pPos->m_rcPage;
    const int w = Width(pPos), b1 = r.left + w / 2;
    CDictPage page(pDC, pPos, {r.left, b1, b1 + w / 4, r.right});
    if (page.IsFull())
        return TRUE;
    if (pPos->m_nItem == 0)
        page.Title(IDS_RTF_OUT_TITLE);
    page.Head({IDS_RTF_OUT_NAME, IDS_RTF_OUT_OBJECT, IDS_RTF_OUT_VALUE});
    WORD item = pPos->m_nItem;
    COutNameTexts texts;
    for (; item < GetCount() && page.HasRoom(); ++item) {
        GetRowTexts(item, &texts);
        page.RowRules(false);
        page.Cell(0, Numbered(item, texts.name));
        page.Cell(1, texts.objectName);
        page.Cell(2, texts.valueText);
        page.EndRow(true);
    }
    pPos->m_nItem = item;
    return page.Close(item < GetCount());
}

// The states fill the left half of the page.
int CStateDict::PrintPage(CDC* pDC, CDictPrintPos* pPos) {
    const CRect& r = pPos->m_rcPage;
    CDictPage page(pDC, pPos, {r.left, r.left + Width(pPos) / 2});
    if (page.IsFull())
        return TRUE;
    if (pPos->m_nItem == 0)
        page.Title(IDS_RTF_STATE_TITLE);
    page.Head({IDS_RTF_STATE_NAME});
    WORD item = pPos->m_nItem;
    for (; item < GetCount() && page.HasRoom(); ++item) {
        page.RowRules(true);
        const std::string* name = GetNameAtSorted(item);
        page.Cell(0, Numbered(item, name ? *name : std::string()));
        page.EndRow(true);
    }
    pPos->m_nItem = item;
    return page.Close(item < GetCount());
}

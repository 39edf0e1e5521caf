#include "model/table/TextDrawing.h"

#include "model/services/FsmViewServices.h"
#include "model/table/Table.h"
#include "platform/gdi/DC.h"

#include <algorithm>

namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';

bool IsWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

class CWrapper {
public:
    CWrapper(CDC* dc, std::string_view text, const CRect& rect, bool measureOnly, int lineHeight,
             std::vector<WrappedLine>* lines = nullptr)
        : m_dc(dc), m_text(text), m_rect(rect), m_measureOnly(measureOnly), m_lineHeight(lineHeight),
          m_ranges(lines) {
        TEXTMETRIC tm;
        m_dc->GetTextMetrics(&tm);
        m_averageWidth = std::max<LONG>(tm.tmAveCharWidth, 1);
        // Generous: narrow letters are a third of the average width or so.
        m_probeChars = static_cast<int>(std::min<LONG>(2 * rect.Width() / m_averageWidth + 8, 1 << 20));
        m_probeChars = std::max(m_probeChars, 1);
    }

    int Run() {
        const int length = static_cast<int>(m_text.size());
        const LONG width = m_rect.Width();
        int i = 0;
        int s = 0;
        while (i < length) {
            // The rest fits on this line as it is: the word-by-word walk would end the same way.
            if (i == s && m_text.find(kCR, static_cast<std::size_t>(s)) == std::string_view::npos &&
                Fits(s, length, width)) {
                Output(s, length);
                break;
            }
            while (i < length && m_text[i] != kCR && !IsWordChar(m_text[i]))
                ++i;
            const int word = i;
            if (m_wordBegin <= i && i < m_wordEnd) // within the long word met on an earlier line
                i = m_wordEnd;
            while (i < length && m_text[i] != kCR && IsWordChar(m_text[i]))
                ++i;
            if (i - word > m_probeChars && !(m_wordBegin <= word && i <= m_wordEnd)) {
                m_wordExtents = m_dc->GetPartialExtents(m_text.substr(word, i - word));
                m_wordBegin = word;
                m_wordEnd = i;
            }
            if (Fits(s, i, width)) {
                if (i == length) {
                    Output(s, i);
                    s = ++i;
                } else if (m_text[i] == kCR) {
                    Output(s, i);
                    ++i;
                    // CR LF is the line break; a lone CR drops nothing after it.
                    if (i < length && m_text[i] == kLF)
                        ++i;
                    s = i;
                }
                continue;
            }
            // Too wide: break after the last word that fits, or cut a single word.
            const int e = i;
            --i;
            while (i >= s && IsWordChar(m_text[i]))
                --i;
            if (i < s) {
                // One word wider than the line: cut it after as many characters as fit.
                i = s + FitCount(s, e, width) - 1;
            } else if (Width(s, i + 1) > width) {
                while (i >= s && !IsWordChar(m_text[i]) && Width(s, i + 1) > width)
                    --i;
            }
            // At least one character a line, so that a rectangle narrower than one character
            // still ends the text.
            if (i < s)
                i = s;
            Output(s, i + 1);
            s = ++i;
        }
        return m_lines * m_lineHeight;
    }

private:
    CDC* m_dc;
    std::string_view m_text;
    CRect m_rect;
    bool m_measureOnly;
    int m_lineHeight;
    std::vector<WrappedLine>* m_ranges;
    int m_lines = 0;
    int m_probeChars = 0;
    // A word longer than a line is measured once, its prefixes all at a time.
    int m_wordBegin = 0;
    int m_wordEnd = 0;
    std::vector<LONG> m_wordExtents;
    LONG m_averageWidth = 1;
    mutable int m_lastFrom = 0;
    mutable int m_lastTo = 0;
    mutable LONG m_lastWidth = 0;

    LONG Width(int from, int to) const {
        if (to <= from)
            return 0;
        if (m_wordBegin <= from && to <= m_wordEnd)
            return m_wordExtents[to - 1 - m_wordBegin] -
                   (from > m_wordBegin ? m_wordExtents[from - 1 - m_wordBegin] : 0);
        // The steps of one line often ask for the same span twice.
        if (from != m_lastFrom || to != m_lastTo) {
            m_lastFrom = from;
            m_lastTo = to;
            m_lastWidth = m_dc->GetTextExtent(m_text.substr(from, to - from)).cx;
        }
        return m_lastWidth;
    }
    // How many characters of [from, to) fit into the width. The guesses follow the measured
    // widths, so that a few probes no longer than a line find it: a long word costs time in
    // proportion to its length, not to its square per line.
    int FitCount(int from, int to, LONG width) const {
        int fits = 0;                // Width(from, from + fits) <= width
        int tooWide = to - from + 1; // past the span: none known to be too wide
        int guess = std::clamp(static_cast<int>(width / m_averageWidth), 1, to - from);
        for (int round = 0; round < 4 && tooWide - fits > 1; ++round) {
            const LONG w = Width(from, from + guess);
            if (w <= width)
                fits = guess;
            else
                tooWide = guess;
            if (tooWide - fits <= 1)
                break;
            // Where the width per character measured says the line ends.
            const long long next = w > 0 ? static_cast<long long>(guess) * width / w : 2LL * guess;
            guess = static_cast<int>(std::clamp<long long>(next + (w <= width ? 1 : 0), fits + 1, tooWide - 1));
        }
        while (tooWide - fits > 1) {
            const int middle = fits + (tooWide - fits) / 2;
            if (Width(from, from + middle) <= width)
                fits = middle;
            else
                tooWide = middle;
        }
        return std::min(fits, to - from);
    }
    // Whether [from, to) fits into the width. A span much longer than a line can hold is first
    // tried by a prefix a line's length or so: most often that is too wide already.
    bool Fits(int from, int to, LONG width) const {
        if (to - from > m_probeChars && Width(from, from + m_probeChars) > width)
            return false;
        return Width(from, to) <= width;
    }
    void Output(int from, int to) {
        if (m_ranges != nullptr)
            m_ranges->push_back({from, to});
        if (!m_measureOnly && to > from)
            m_dc->TextOut(m_rect.left, m_rect.top + m_lines * m_lineHeight, m_text.substr(from, to - from));
        ++m_lines;
    }
};

} // namespace

int GetTextHeight(CDC* pDC) {
    TEXTMETRIC tm;
    pDC->GetTextMetrics(&tm);
    return tm.tmHeight;
}

int CharCellWidthFromMetrics(int a, int m) {
    if (a <= 0) // no average width: no sensible ratio either
        return std::max(m, 1);
    if (m * 10 / a < 25)
        return a == m ? a + 1 : a;
    return a / 5 == 0 ? a + 1 : a + a / 5;
}

int GetCharCellWidth(CDC* pDC) {
    TEXTMETRIC tm;
    pDC->GetTextMetrics(&tm);
    return CharCellWidthFromMetrics(tm.tmAveCharWidth, tm.tmMaxCharWidth);
}

int DrawWrappedText(CDC* pDC, std::string_view text, int length, CRect* rect, UINT flags) {
    if (pDC == nullptr || rect == nullptr)
        return 0;
    const bool measureOnly = (flags & kWrapMeasureOnly) != 0;
    length = std::clamp(length, 0, static_cast<int>(text.size()));
    if (length == 0) {
        if (measureOnly)
            rect->bottom = 0;
        return 0;
    }
    // Left and top alignment for the call; most callers have it already.
    const UINT oldAlign = pDC->GetTextAlign();
    if (oldAlign != 0)
        pDC->SetTextAlign(0);
    CWrapper wrapper(pDC, text.substr(0, static_cast<std::size_t>(length)), *rect, measureOnly,
                     GetTextHeight(pDC));
    const int height = wrapper.Run();
    if (oldAlign != 0)
        pDC->SetTextAlign(oldAlign);
    if (measureOnly)
        rect->bottom = height;
    return height;
}

std::vector<WrappedLine> WrapTextLines(CDC* pDC, std::string_view text, LONG width) {
    std::vector<WrappedLine> lines;
    if (pDC != nullptr && !text.empty())
        CWrapper(pDC, text, CRect(0, 0, width, 0), true, GetTextHeight(pDC), &lines).Run();
    return lines;
}

void DrawCursorFrame(IFsmView* view, CTable* table, COLORREF color) {
    if (view == nullptr || table == nullptr || table->GetCursorRowKind() == CTable::ROW_COMMENT)
        return;
    CDC* dc = view->GetDC();
    if (dc == nullptr)
        return;
    const CSize cell = view->GetCharCellSize();
    const CPen pen(PS_SOLID, 0, color);
    const CPen oldPen = dc->SelectObject(pen);
    const CGdiObject oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);

    int line = 0;
    int column = 0;
    view->GetCursorOrigin(line, column);
    CRect rect;
    table->GetCursorRect(&rect, line, column, &cell);
    // The frame keeps to whole lines below the comment, where the cell's own rectangle does not.
    rect.OffsetRect(0, cell.cy - cell.cy / 2);
    rect.bottom += 1;
    const int m = std::max(cell.cx / 2, 4);
    rect.left -= m - 3;
    rect.right += m - 3;
    rect.top -= cell.cy / 2 - 2;

    const int* heightPtr = table->GetCursorHeightPtr();
    const int h = heightPtr != nullptr ? *heightPtr : 1;
    if (table->IsCursorOnStateName()) {
        const CState* state = table->GetStateRow();
        const int span = state != nullptr ? state->GetSpan() : 0;
        rect.bottom = rect.top - 5 + (h + 1) * cell.cy + span * cell.cy;
    } else if (table->IsCursorInStateField()) {
        rect.bottom -= cell.cy / 2 + 3;
    } else {
        rect.bottom = rect.top - 5 + (h + 1) * cell.cy;
    }
    dc->Rectangle(rect);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
    view->ReleaseDC(dc);
}

void ShowCursorFrame(IFsmView* view, CTable* table) {
    DrawCursorFrame(view, table, RGB(0, 0, 0));
}

void EraseCursorFrame(IFsmView* view, CTable* table) {
    DrawCursorFrame(view, table, GetSysColor(COLOR_WINDOW));
}

void SetClipRect(CDC* pDC, const CRect* rect) {
    if (pDC == nullptr)
        return;
    if (rect == nullptr) {
        pDC->SelectClipRgn(nullptr);
        return;
    }
    CRgn region;
    region.CreateRectRgnIndirect(rect);
    pDC->SelectClipRgn(&region);
}

void PadConditionOperators(std::string& out, std::string_view text) {
    std::string result;
    result.reserve(text.size() +
                   2 * static_cast<std::size_t>(std::count_if(text.begin(), text.end(),
                                                              [](char c) { return c == '&' || c == '|'; })));
    for (char c : text) {
        if (c == '&' || c == '|') {
            result += ' ';
            result += c;
            result += ' ';
        } else {
            result += c;
        }
    }
    out = std::move(result);
}

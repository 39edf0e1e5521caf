/*
 * Turns a text into positioned lines in stages: prefix marks are removed, the text is split into
 * paragraphs, these are wrapped if asked, and each resulting line is then shortened, aligned and
 * placed. Widths come only from the caller's measure function, and the vertical step only from
 * lineStep. Positions are computed in long long and brought into LONG range when stored.
 */
#include "platform/gdi/TextLayout.h"

#include <algorithm>
#include <cstdint>

namespace {

using Measure = std::function<LONG(std::string_view)>;

LONG Saturate(long long v) {
    return LONG(std::clamp(v, (long long)INT32_MIN, (long long)INT32_MAX));
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Paragraphs end at CR LF, CR or LF; a break at the very end opens no further paragraph.
std::vector<std::string_view> SplitParagraphs(std::string_view text) {
    std::vector<std::string_view> paragraphs;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        paragraphs.push_back(text.substr(start, i - start));
        // CR LF is consumed as one break, while two separate breaks leave an empty paragraph
        // between them. The pieces are views into text, which must outlive them.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        paragraphs.push_back(text.substr(start));
    return paragraphs;
}

// Fills lines greedily, measuring from the line's start so that the blanks between words count.
// With 8 units per character and a width of 40, "ab cd ef" gives "ab cd" (40) and "ef", as all
// three words would need 64.
void Wrap(std::string_view p, long long width, bool breakWords, const Measure& measure,
          std::vector<std::string>& out) {
    const std::size_t n = p.size();
    if (n == 0) {
        // An empty paragraph still yields a line, so that blank lines take up height.
        out.emplace_back();
        return;
    }
    std::size_t pos = 0;
    while (pos < n) {
        const std::size_t lineStart = pos;
        std::size_t fitEnd = std::string_view::npos; // end of the last word that stays on this line
        std::size_t i = pos;
        for (;;) {
            std::size_t j = i;
            while (j < n && IsBlank(p[j]))
                ++j;
            if (j == n) { // only blanks remain: they end the line
                // Trailing blanks are dropped after a word, but a rest made of blanks alone is
                // kept as a line.
                const std::size_t end = fitEnd == std::string_view::npos ? n : fitEnd;
                out.emplace_back(p.substr(lineStart, end - lineStart));
                pos = n;
                break;
            }
            std::size_t k = j;
            while (k < n && !IsBlank(p[k]))
                ++k;
            const bool fits = measure(p.substr(lineStart, k - lineStart)) <= width;
            if (fits || fitEnd == std::string_view::npos) {
                if (!fits && breakWords) {
                    // Cut the word after the last character that fits, keeping at least one.
                    std::size_t m = j + 1;
                    // At 8 units per character and a width of 40, "abcdefgh" is cut into "abcde"
                    // and "fgh". Starting at j + 1 guarantees progress even when a single
                    // character is too wide.
                    while (m < k && measure(p.substr(lineStart, m + 1 - lineStart)) <= width)
                        ++m;
                    out.emplace_back(p.substr(lineStart, m - lineStart));
                    pos = m;
                    break;
                }
                // A word wider than the line stands alone on it.
                fitEnd = k;
                i = k;
                if (k == n) {
                    out.emplace_back(p.substr(lineStart, k - lineStart));
                    pos = n;
                    break;
                }
                continue;
            }
            out.emplace_back(p.substr(lineStart, fitEnd - lineStart));
            pos = fitEnd;
            // The blanks at a wrap belong to neither line; those at the start of a paragraph stay.
            while (pos < n && IsBlank(p[pos]))
                ++pos;
            break;
        }
    }
}

std::string WithEllipsis(const std::string& line, long long width, const Measure& measure) {
    // Gives up characters from the end until the rest fits with the dots: eight characters of 8
    // units in a width of 40 keep two. When not even the dots fit, they are returned alone.
    std::size_t keep = line.size();
    while (keep > 0 && measure(line.substr(0, keep) + "...") > width)
        --keep;
    return line.substr(0, keep) + "...";
}

} // namespace

std::string StripPrefixes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            // The character after a mark is copied without being looked at, which is how "&&"
            // yields one "&". A mark at the very end has nothing to copy and vanishes.
            if (i + 1 < text.size())
                out += text[++i];
        } else {
            out += text[i];
        }
    }
    return out;
}

CTextLayout LayoutText(std::string_view text, const CRect& rect, UINT format, LONG lineStep,
                       const Measure& measure) {
    // Marks go before anything is measured, so they affect neither wrapping nor alignment.
    const std::string visible = (format & DT_NOPREFIX) ? std::string(text) : StripPrefixes(text);
    const long long width = (long long)rect.right - rect.left;
    const bool single = (format & DT_SINGLELINE) != 0;

    std::vector<std::string> texts;
    if (single) {
        // Line breaks stay in the text as ordinary characters here. An empty text gives no line
        // and height 0 in both modes.
        if (!visible.empty())
            texts.push_back(visible);
    } else {
        const bool wrap = (format & DT_WORDBREAK) != 0;
        const bool breakWords = (format & DT_EDITCONTROL) != 0;
        for (std::string_view paragraph : SplitParagraphs(visible)) {
            if (wrap)
                Wrap(paragraph, width, breakWords, measure, texts);
            else
                texts.emplace_back(paragraph);
        }
    }

    CTextLayout layout;
    const long long step = lineStep;
    const long long total = step * (long long)texts.size();
    long long y = rect.top;
    // For a rectangle from 0 to 40 and a step of 16, y becomes 12. A negative step makes total
    // negative too, so the same formulas work with y growing upward.
    if (single && (format & DT_VCENTER))
        y = rect.top + ((long long)rect.bottom - rect.top - total) / 2;
    else if (single && (format & DT_BOTTOM))
        y = rect.bottom - total;

    long long widest = 0;
    const bool ellipsis = (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) != 0;
    for (std::string& lineText : texts) {
        long long w = measure(lineText);
        if (ellipsis && w > width) {
            lineText = WithEllipsis(lineText, width, measure);
            // The shortened text has a new width, which both the alignment and the widest line
            // depend on.
            w = measure(lineText);
        }
        long long x = rect.left;
        if (format & DT_CENTER)
            x = rect.left + (width - w) / 2;
        else if (format & DT_RIGHT)
            x = rect.right - w;
        layout.lines.push_back({std::move(lineText), CPoint(Saturate(x), Saturate(y)), Saturate(w)});
        widest = std::max(widest, w);
        y += step;
    }
    // Includes the offset from vertical alignment: in the example of 12 and 16 the height is 28,
    // while calcRect is only 16 high.
    layout.height = texts.empty() ? 0 : Saturate(y - rect.top);
    layout.calcRect = CRect(rect.left, rect.top, Saturate(rect.left + widest), Saturate(rect.top + total));
    return layout;
}

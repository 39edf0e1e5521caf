// Text metrics, text output and the layout of DrawText on the recording back end, whose default font
// has every character 8 wide and lines 16 high with an ascent of 13.

#include "platform/gdi/RecordingDC.h"

#include <gtest/gtest.h>

namespace {

// Reduces laid-out lines to their wording, so a whole layout can be compared with a list of
// strings while the origins are checked separately.
std::vector<std::string> LineTexts(const std::vector<CTextLine>& lines) {
    std::vector<std::string> texts;
    for (const CTextLine& line : lines)
        texts.push_back(line.text);
    return texts;
}

} // namespace

TEST(DCText, ExtentAndMetricsComeFromTheFixedMetrics) {
    CRecordingDC dc;
    EXPECT_EQ(dc.GetTextExtent("Entry action"), CSize(96, 16));
    EXPECT_EQ(dc.GetTextExtent("abc", 2), CSize(16, 16));
    // Empty text has no width but still the height of a line.
    EXPECT_EQ(dc.GetTextExtent(""), CSize(0, 16));
    TEXTMETRIC tm;
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmAscent, 13);
    EXPECT_EQ(tm.tmDescent, 3);
    EXPECT_EQ(tm.tmAveCharWidth, 8);
    EXPECT_EQ(tm.tmMaxCharWidth, 8);
    EXPECT_EQ(tm.tmExternalLeading, 0);

    // A proportional font: wide W, and a maximum width of its own.
    CFixedFontMetrics m;
    m.charWidth = 7;
    m.charWidths = {{'W', 14}, {'i', 3}};
    m.height = 15;
    m.ascent = 12;
    m.externalLeading = 2;
    dc.SetFontMetrics(m);
    // 14 for the W and 3 for each i make 20; characters missing from the table take charWidth.
    EXPECT_EQ(dc.GetTextExtent("Wii"), CSize(20, 15));
    dc.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmAveCharWidth, 7);
    EXPECT_EQ(tm.tmMaxCharWidth, 14);
    EXPECT_EQ(tm.tmExternalLeading, 2);
}

TEST(DCText, MetricsCanFollowTheSelectedFont) {
    CRecordingDC dc;
    // The metrics are worked out from the selected font. A negative lfHeight gives the character
    // height, so -21 yields a height of 21 and an ascent of 21 * 3 / 4 = 15 in whole numbers.
    dc.SetFontMetrics([](const LOGFONT& lf) {
        CFixedFontMetrics m;
        m.height = lf.lfHeight < 0 ? -lf.lfHeight : 16;
        m.ascent = m.height * 3 / 4;
        return m;
    });
    LOGFONT lf;
    lf.lfHeight = -21;
    CFont font;
    font.CreateFontIndirect(&lf);
    dc.SelectObject(font);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmHeight, 21);
    EXPECT_EQ(tm.tmAscent, 15);

    // Nonsense values are brought into range instead of breaking the callers' arithmetic.
    CFixedFontMetrics bad;
    bad.height = 0;
    bad.ascent = 40;
    bad.charWidth = -3;
    // Fixed metrics replace the function set above. The height rises to 1, the ascent is cut to
    // that height, and the negative width becomes 0.
    dc.SetFontMetrics(bad);
    dc.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmHeight, 1);
    EXPECT_EQ(tm.tmAscent, 1);
    EXPECT_EQ(dc.GetTextExtent("abc").cx, 0);
}

TEST(DCText, TextOutIsPlacedByTheTextAlignment) {
    CRecordingDC dc;
    dc.TextOut(100, 50, "Idle");
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    dc.TextOut(100, 50, "Idle");
    dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    dc.TextOut(100, 50, "Idle");
    dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
    dc.TextOut(100, 50, "Idle");
    const auto texts = dc.Find("TextOut");
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0]->line, "TextOut 100,50 \"Idle\"");
    // The line holds the point as passed, while the rectangle holds the place after alignment.
    // "Idle" is 32 by 16, so centring moves it left by 16, the baseline moves it up by the ascent
    // of 13, and right with bottom moves it by the full 32 and 16.
    EXPECT_EQ(texts[0]->rect, CRect(100, 50, 132, 66));
    EXPECT_EQ(texts[1]->rect, CRect(84, 50, 116, 66));
    EXPECT_EQ(texts[2]->rect, CRect(84, 37, 116, 53));
    EXPECT_EQ(texts[3]->rect, CRect(68, 34, 100, 50));
    EXPECT_EQ(texts[3]->flags, TA_RIGHT | TA_BOTTOM);
    EXPECT_EQ(dc.Lines("SetTextAlign")[1], "SetTextAlign TA_CENTER|TA_BASELINE");
}

TEST(DCText, UpdateCpDrawsAtAndMovesTheCurrentPosition) {
    CRecordingDC dc;
    dc.MoveTo(10, 10);
    dc.SetTextAlign(TA_UPDATECP);
    // With TA_UPDATECP the passed point is ignored. "ab" starts at x = 10 and advances by 16 to
    // 26, then "c" advances by 8 to 34.
    dc.TextOut(500, 500, "ab");
    dc.TextOut(500, 500, "c");
    EXPECT_EQ(dc.Lines("TextOut"), (std::vector<std::string>{"TextOut 10,10 \"ab\"", "TextOut 26,10 \"c\""}));
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(34, 10));
}

TEST(DCText, ExtTextOutRecordsItsOptionsAndRectangle) {
    CRecordingDC dc;
    const CRect r(0, 0, 20, 16);
    // Quotes and line breaks are escaped in the log, so a record stays on one line whatever its
    // text holds.
    dc.ExtTextOut(2, 0, ETO_CLIPPED | ETO_OPAQUE, &r, "a\"b\r\n");
    dc.ExtTextOut(2, 0, ETO_CLIPPED, nullptr, "x"); // clipping without a rectangle means nothing
    EXPECT_EQ(dc.Lines(),
              (std::vector<std::string>{"ExtTextOut 2,0 ETO_OPAQUE|ETO_CLIPPED 0,0,20,16 \"a\\\"b\\r\\n\"",
                                        "TextOut 2,0 \"x\""}));
    EXPECT_EQ(dc.Records()[0].clipRect, r);
    EXPECT_FALSE(dc.TextOut(0, 0, nullptr, 3));
}

// One row of the wrapping table, used both to measure and to draw. The width counts from left 10,
// and calcRight is 10 plus 8 for each character of the widest line: "alpha" gives 10 + 40 = 50.
struct WrapCase {
    const char* name;
    std::string text;
    LONG width;
    UINT format;
    std::vector<std::string> lines;
    LONG calcRight; // right of the DT_CALCRECT rectangle from left 10
};

TEST(DCDrawText, WrapsAndMeasuresLikeTheSystem) {
    const UINT wrap = DT_WORDBREAK | DT_NOPREFIX | DT_NOCLIP;
    // At 8 per character a width of 60 holds seven, so the ten of "alpha beta" must break and
    // "abcd..." just fits. A width of 40 holds five, which cuts "verylongword" into 5, 5 and 2
    // when DT_EDITCONTROL is set. A line takes at least one character even when the width is only
    // 3, so the layout still advances.
    const WrapCase cases[] = {
        {"fits on one line", "alpha beta", 200, wrap, {"alpha beta"}, 90},
        {"breaks between words", "alpha beta", 60, wrap, {"alpha", "beta"}, 50},
        {"blanks at a break go", "alpha   beta  gamma", 60, wrap, {"alpha", "beta", "gamma"}, 50},
        {"a too wide word stands alone", "ab verylongword cd", 40, wrap, {"ab", "verylongword", "cd"}, 106},
        {"the edit-control form cuts it",
         "verylongword",
         40,
         wrap | DT_EDITCONTROL,
         {"veryl", "ongwo", "rd"},
         50},
        {"narrower than a character", "abc", 3, wrap | DT_EDITCONTROL, {"a", "b", "c"}, 18},
        {"zero width", "ab cd", 0, wrap, {"ab", "cd"}, 26},
        {"CR LF, CR and LF break", "x\r\ny\rz\n\nw", 200, wrap, {"x", "y", "z", "", "w"}, 18},
        {"a final break adds no line", "x\r\n", 200, wrap, {"x"}, 18},
        {"without word break lines stay whole",
         "alpha beta\r\ngamma",
         20,
         DT_NOPREFIX,
         {"alpha beta", "gamma"},
         90},
        {"single line keeps line breaks", "a\r\nb", 200, DT_SINGLELINE | DT_NOPREFIX, {"a\r\nb"}, 42},
        {"prefixes are removed", "&File && more", 200, DT_SINGLELINE, {"File & more"}, 98},
        {"ellipsis shortens a line", "abcdefghij", 60, DT_SINGLELINE | DT_END_ELLIPSIS, {"abcd..."}, 66},
        {"empty text", "", 200, wrap, {}, 10},
    };
    for (const WrapCase& c : cases) {
        // Adds the name of the row to a failure message, since the rows share the same assertions.
        SCOPED_TRACE(c.name);
        CRecordingDC dc;
        // The bottom starts equal to the top, so the height found afterwards can come only from
        // the measuring.
        CRect measure(10, 20, 10 + c.width, 20);
        const int height = dc.DrawText(c.text, &measure, c.format | DT_CALCRECT);
        EXPECT_EQ(height, 16 * int(c.lines.size()));
        // Measuring may narrow or widen the rectangle: the word too wide for 40 pushes the right
        // edge to 10 + 96 = 106. Left and top stay put.
        EXPECT_EQ(measure, CRect(10, 20, c.calcRight, 20 + height));
        EXPECT_TRUE(dc.Records().empty()); // measuring draws nothing

        // A fresh rectangle is needed because measuring changed the other one; wrapping to its new
        // width would be a different case.
        CRect draw(10, 20, 10 + c.width, 500);
        EXPECT_EQ(dc.DrawText(c.text, &draw, c.format), height);
        const auto records = dc.Find("DrawText");
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(LineTexts(records[0]->lines), c.lines);
        for (std::size_t i = 0; i < records[0]->lines.size(); ++i)
            EXPECT_EQ(records[0]->lines[i].origin, CPoint(10, 20 + 16 * LONG(i)));
    }
}

TEST(DCDrawText, AlignsLinesInTheRectangle) {
    CRecordingDC dc;
    CRect r(0, 0, 100, 40);
    dc.DrawText("Always", &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.DrawText("ab\r\nabcd", &r, DT_RIGHT);
    dc.DrawText("ab", &r, DT_SINGLELINE | DT_BOTTOM);
    const auto records = dc.Find("DrawText");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->line, "DrawText 0,0,100,40 0x25 \"Always\"");
    // "Always" is 48 wide, so it starts at (100 - 48) / 2 = 26, and one line of 16 in a height of
    // 40 starts at 12.
    EXPECT_EQ(records[0]->lines[0].origin, CPoint(26, 12));
    EXPECT_EQ(records[1]->lines[0].origin, CPoint(84, 0));
    // Each line is aligned by its own width: 100 - 16 = 84 for "ab" and 100 - 32 = 68 for "abcd".
    EXPECT_EQ(records[1]->lines[1].origin, CPoint(68, 16));
    EXPECT_EQ(records[2]->lines[0].origin, CPoint(0, 24));
    EXPECT_EQ(r, CRect(0, 0, 100, 40)); // drawing leaves the rectangle alone
}

TEST(DCDrawText, MeasuringWithTheCellFormatsOfTheTables) {
    // Cells draw with 0x910 (word break, no clip, no prefix) and measure with 0xD10.
    CRecordingDC dc;
    CRect r(0, 0, 100, 0);
    // 0xD10 is 0x910 with DT_CALCRECT added. All 22 characters would need 176, so the text breaks
    // after "Input action", which is 96 wide, and takes two lines.
    EXPECT_EQ(dc.DrawText("Input action condition", &r, 0xD10), 32);
    EXPECT_EQ(r, CRect(0, 0, 96, 32)); // the right edge follows the widest line
    EXPECT_EQ(dc.DrawText("a&b", &r, 0x910), 16);
    EXPECT_EQ(dc.Records().back().lines[0].text, "a&b");
    // Without a rectangle there is nothing to lay out in, and the height returned is 0.
    EXPECT_EQ(dc.DrawText("x", nullptr, 0x910), 0);
}

TEST(DCDrawText, ExternalLeadingCountsOnlyWhenAsked) {
    CRecordingDC dc;
    CFixedFontMetrics m;
    m.externalLeading = 4;
    dc.SetFontMetrics(m);
    CRect r(0, 0, 100, 0);
    EXPECT_EQ(dc.DrawText("a\nb", &r, DT_CALCRECT), 32);
    // The leading of 4 is added to both lines, the last included: 2 * (16 + 4) = 40.
    EXPECT_EQ(dc.DrawText("a\nb", &r, DT_CALCRECT | DT_EXTERNALLEADING), 40);
}

TEST(DCDrawText, TheDefaultOutputDrawsEachLineClipped) {
    // A back end that keeps the default DrawText output; the recording one is used for its log.
    struct LineDC : CRecordingDC {
        void DoDrawText(const CRect& rect, UINT format, std::string_view text,
                        const std::vector<CTextLine>& lines) override {
            // The qualified call bypasses the recording override, so the lines are drawn through
            // ExtTextOut or TextOut and show up in the log as such.
            CDC::DoDrawText(rect, format, text, lines);
        }
    } dc;
    dc.SetTextAlign(TA_CENTER | TA_BASELINE); // DrawText does not use it
    CRect r(0, 0, 40, 100);
    // "one two" needs 56 of the 40 available, so it becomes two lines, each drawn with the whole
    // rectangle as its clip.
    dc.DrawText("one two", &r, DT_WORDBREAK);
    dc.DrawText("x", &r, DT_NOCLIP);
    EXPECT_EQ(dc.Lines("ExtTextOut"),
              (std::vector<std::string>{"ExtTextOut 0,0 ETO_CLIPPED 0,0,40,100 \"one\"",
                                        "ExtTextOut 0,16 ETO_CLIPPED 0,0,40,100 \"two\""}));
    EXPECT_EQ(dc.Lines("TextOut"), (std::vector<std::string>{"TextOut 0,0 \"x\""}));
    // The lines are drawn with top-left alignment although centre and baseline were set before;
    // otherwise their origins would be shifted.
    EXPECT_EQ(dc.Find("TextOut")[0]->flags, TA_LEFT | TA_TOP);
}

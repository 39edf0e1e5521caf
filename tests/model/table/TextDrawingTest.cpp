/*
 * Checks the table's text drawing against a recording device context: cell widths, wrapped text,
 * blanks around condition operators, clipping and the cursor frame. Drawing calls are kept as
 * records, and the tests read positions, flags, pens and brushes back from them instead of pixels.
 * Each wrapping case runs once drawing and once measuring, and both must report the same height.
 * The cursor tests put a fake view around a table, move the table's cursor and compare the one
 * rectangle drawn.
 */
#include "model/table/TextDrawing.h"
#include "model/TableFixture.h"
#include "model/services/FsmViewServices.h"

#include <gtest/gtest.h>

namespace {

struct CellWidthCase {
    int average;
    int max;
    int expected;
};

// The ratio of maximum to average width picks the rule, and the fifth is an integer division: 6
// and 15 give 6 + 6 / 5 = 7, 10 and 30 give 10 + 10 / 5 = 12.
TEST(CharCellWidth, FromAverageAndMaximumWidth) {
    const CellWidthCase cases[] = {
        {7, 7, 8},               // fixed pitch: one more
        {7, 14, 7},              // ratio 2: the average
        {6, 15, 7},              // ratio 2.5: a fifth more
        {4, 12, 5},              // a fifth of 4 is 0: one more
        {10, 30, 12}, {0, 0, 1}, // a font without widths still gives a cell
    };
    for (const auto& c : cases)
        EXPECT_EQ(CharCellWidthFromMetrics(c.average, c.max), c.expected) << c.average << "/" << c.max;
}

TEST(CharCellWidth, AndTextHeightComeFromTheSelectedFont) {
    auto dc = MakeRecordingDC();
    EXPECT_EQ(GetCharCellWidth(dc.get()), 9);
    EXPECT_EQ(GetTextHeight(dc.get()), 16);
    CFixedFontMetrics proportional;
    proportional.charWidth = 6;
    proportional.maxCharWidth = 15;
    proportional.height = 13;
    // The next calls must see the new metrics and not a width or height kept from the first font.
    dc->SetFontMetrics(proportional);
    EXPECT_EQ(GetCharCellWidth(dc.get()), 7);
    EXPECT_EQ(GetTextHeight(dc.get()), 13);
}

struct WrapCase {
    const char* name;
    std::string text;
    int width;
    std::vector<std::string> lines;
};

class WrappedText : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrappedText, BreaksLinesAndReportsTheHeight) {
    const WrapCase& c = GetParam();
    auto dc = MakeRecordingDC();
    // The rectangle starts away from the origin and ends far below the text, so a lost offset or a
    // changed bottom would show.
    CRect rect(10, 20, 10 + c.width, 500);
    const int height = DrawWrappedText(dc.get(), c.text, &rect, kCellTextFormat);

    std::vector<std::string> drawn;
    for (const CDrawRecord* r : dc->Find("TextOut")) {
        drawn.push_back(r->text);
        EXPECT_EQ(r->points[0].x, 10);
        // TA_LEFT and TA_TOP are both 0, so zero flags mean that the point is the top left corner
        // of the line.
        EXPECT_EQ(r->flags, 0u) << "drawn left and top aligned";
    }
    // Lines that are empty count without being drawn.
    std::vector<std::string> expectedDrawn;
    for (const auto& line : c.lines)
        if (!line.empty())
            expectedDrawn.push_back(line);
    EXPECT_EQ(drawn, expectedDrawn);
    EXPECT_EQ(height, 16 * static_cast<int>(c.lines.size()));
    EXPECT_EQ(rect.bottom, 500) << "drawing leaves the rectangle alone";

    // Measuring gives the same height, draws nothing and sets the bottom to the height.
    auto measuring = MakeRecordingDC();
    CRect measured(10, 20, 10 + c.width, 500);
    EXPECT_EQ(DrawWrappedText(measuring.get(), c.text, &measured, kCellMeasureFormat), height);
    // The bottom becomes the bare height although the top is 20: one line gives 16, not 36.
    EXPECT_EQ(measured.bottom, height);
    EXPECT_TRUE(measuring->Find("TextOut").empty());
}

// At 8 pixels a character, 48 holds exactly "alpha ", so the blank counts towards the width. 40
// would hold "ab a_", yet the break goes back to the blank because the underscore joins the word.
// 32 holds four characters of "ab   cd", so the third blank opens the next line. A width below one
// character still takes one a line, or the wrapping would never advance.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrappedText,
    ::testing::Values(WrapCase{"fits", "alpha", 100, {"alpha"}},
                      WrapCase{"breaks_after_blank", "alpha beta", 48, {"alpha ", "beta"}},
                      WrapCase{"three_words", "one two three", 72, {"one two ", "three"}},
                      WrapCase{"cuts_long_word", "abcdefgh", 24, {"abc", "def", "gh"}},
                      WrapCase{"underscore_joins", "ab a_b", 40, {"ab ", "a_b"}},
                      WrapCase{"trims_blanks_to_fit", "ab   cd", 32, {"ab  ", " cd"}},
                      WrapCase{"crlf", "x\r\ny", 100, {"x", "y"}},
                      WrapCase{"empty_line", "x\r\n\r\ny", 100, {"x", "", "y"}},
                      WrapCase{"lone_cr_keeps_next", "x\ry", 100, {"x", "y"}},
                      WrapCase{"narrower_than_a_char", "abc", 3, {"a", "b", "c"}},
                      WrapCase{"zero_width_blanks", "a b", 0, {"a", " ", "b"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WrappedText, EmptyTextAndLengthLimit) {
    auto dc = MakeRecordingDC();
    CRect rect(0, 0, 100, 77);
    // Empty text has no lines at all, so the height is 0 and the bottom of 77 is overwritten with
    // 0.
    EXPECT_EQ(DrawWrappedText(dc.get(), "", &rect, kWrapMeasureOnly), 0);
    EXPECT_EQ(rect.bottom, 0);
    EXPECT_TRUE(dc->Records().empty());

    CRect limited(0, 0, 100, 0);
    // The length ends before the line break, so no second line is counted: 16, not 32.
    EXPECT_EQ(DrawWrappedText(dc.get(), "abc\r\ndef", 3, &limited, 0), 16);
    ASSERT_EQ(dc->Find("TextOut").size(), 1u);
    EXPECT_EQ(dc->Find("TextOut")[0]->text, "abc");
    EXPECT_EQ(DrawWrappedText(dc.get(), "abc", 99, &limited, kWrapMeasureOnly), 16) << "length past the end";
}

TEST(WrappedText, PutsTheTextAlignmentBack) {
    auto dc = MakeRecordingDC();
    // This alignment would shift the text if it stayed in force while drawing; the second line at
    // (0, 16) is placed by its top left corner.
    dc->SetTextAlign(TA_BASELINE | TA_CENTER);
    CRect rect(0, 0, 100, 0);
    DrawWrappedText(dc.get(), "a\r\nb", &rect, 0);
    EXPECT_EQ(dc->GetTextAlign(), UINT(TA_BASELINE | TA_CENTER));
    const auto texts = dc->Find("TextOut");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1]->points[0], CPoint(0, 16));
}

// Counts the characters measured, the work of the wrapping.
class CMeasureCountingDC : public CRecordingDC {
public:
    mutable long long measured = 0;

protected:
    CSize DoGetTextExtent(std::string_view text) const override {
        // Adds the full length of each string measured, so overlapping prefixes count again.
        measured += static_cast<long long>(text.size());
        return CRecordingDC::DoGetTextExtent(text);
    }
};

// Every key in a cell re-wraps it; a long word measured prefix by prefix took seconds a key.
TEST(WrappedText, LongWordWrapsInTimeGrowingWithItsLength) {
    for (const int length : {400, 2000}) {
        CMeasureCountingDC dc;
        dc.SetFontMetrics(CFixedFontMetrics{});
        const std::string text = "x " + std::string(static_cast<std::size_t>(length), 'w') + " y";
        const auto lines = WrapTextLines(&dc, text, 80); // ten characters a line
        // The word fills length / 10 lines, with "x " before it and " y" after it: 400 gives 42
        // lines.
        ASSERT_EQ(lines.size(), std::size_t(length / 10 + 2)) << length;
        EXPECT_EQ(lines[0].begin, 0);
        EXPECT_EQ(lines[0].end, 2);
        EXPECT_EQ(lines[1].end - lines[1].begin, 10);
        EXPECT_EQ(lines.back().end, static_cast<int>(text.size()));
        // The bound is linear, 16,000 characters for a length of 400. Measuring every prefix of
        // that word just once would already take 400 * 401 / 2 = 80,200.
        EXPECT_LT(dc.measured, 40LL * length) << length;
    }
}

TEST(PadConditionOperators, PutsBlanksAroundOperators) {
    const std::pair<std::string, std::string> cases[] = {
        {"a&b|c", "a & b | c"},
        {"", ""},
        {"(a)", "(a)"},
        {"&&||", " &  &  |  | "}, // more than twice the text's length
    };
    for (const auto& [text, padded] : cases) {
        // Old content shows that the result replaces the string and is not appended to it.
        std::string out = "old";
        PadConditionOperators(out, text);
        EXPECT_EQ(out, padded);
    }
}

TEST(SetClipRect, ClipsAndUnclips) {
    auto dc = MakeRecordingDC();
    const CRect clip(0, 0, 50, 50);
    SetClipRect(dc.get(), &clip);
    EXPECT_TRUE(dc->RectVisible(CRect(10, 10, 20, 20)));
    EXPECT_FALSE(dc->RectVisible(CRect(60, 60, 70, 70)));
    SetClipRect(dc.get(), nullptr);
    EXPECT_TRUE(dc->RectVisible(CRect(60, 60, 70, 70)));
}

// A table view for the cursor frame: its device context, origin and cell.
class CFakeView : public IFsmView {
public:
    explicit CFakeView(CTable* table) : m_table(table), m_dc(MakeRecordingDC()) {}
    BOOL ShowErrorAt(WORD, WORD, WORD, WORD) override { return FALSE; }
    void EditDictionary(WORD, WORD, WORD) override {}
    BOOL CommitEdit(BOOL) override { return TRUE; }
    BOOL CanFind() const override { return TRUE; }
    CTable* GetTable() const override { return m_table; }
    void GetCursorOrigin(int& line, int& column) const override {
        line = m_line;
        column = m_column;
    }
    CSize GetCharCellSize() const override { return kCell; }
    CDC* GetDC() override {
        ++m_taken;
        return m_dc.get();
    }
    void ReleaseDC(CDC* dc) override {
        EXPECT_EQ(dc, m_dc.get());
        --m_taken;
    }

    CTable* m_table;
    std::unique_ptr<CRecordingDC> m_dc;
    int m_line = 0;
    int m_column = 0;
    // Contexts taken and not yet given back.
    int m_taken = 0;
};

class CursorFrame : public ::testing::Test {
protected:
    // The order matters: the table is made with the machine and the view takes the table, so each
    // is built after what it needs and destroyed before it.
    CTableMachine machine;
    std::unique_ptr<CTable> table = MakeTable(&machine);
    CFakeView view{table.get()};

    // The frame of the state name reaches down over its rows, so the spans are set before a cursor
    // is placed.
    void SetUp() override { table->UpdateStateRowSpan(); }

    // Clears earlier records so that only this draw is judged. Returns an empty rectangle unless
    // exactly one was drawn, so a missing or doubled frame fails the comparison.
    CRect FrameAfter(void (*draw)(IFsmView*, CTable*)) {
        view.m_dc->Clear();
        draw(&view, table.get());
        EXPECT_EQ(view.m_taken, 0) << "the device context is given back";
        const auto rects = view.m_dc->Find("Rectangle");
        return rects.size() == 1 ? rects[0]->rect : CRect();
    }
};

TEST_F(CursorFrame, NothingOnTheComment) {
    table->SetCursor(CURSOR_FIRST, TRUE);
    FrameAfter(ShowCursorFrame);
    EXPECT_TRUE(view.m_dc->Records().empty());
}

TEST_F(CursorFrame, AroundTheCursorCell) {
    struct Case {
        int moves; // horizontal steps from the comment
        CRect frame;
    };
    const Case cases[] = {
        {1, {5, 26, 188, 117}},   // state name, down beside the input row by the span
        {2, {471, 26, 717, 53}},  // entry action: the cursor rectangle less half a line
        {4, {193, 90, 466, 117}}, // first input row's condition
    };
    for (const auto& c : cases) {
        // Each case starts again at the comment, so its moves do not add to those of the case
        // before.
        table->SetCursor(CURSOR_FIRST, TRUE);
        for (int i = 0; i < c.moves; ++i)
            table->MoveCursorHorizontal(+1);
        EXPECT_EQ(FrameAfter(ShowCursorFrame), c.frame) << c.moves;
    }
}

TEST_F(CursorFrame, ShownInBlackErasedInTheWindowColourWithAHollowBrush) {
    table->SetCursor(CURSOR_FIRST, TRUE);
    table->MoveCursorHorizontal(+1);
    const CPen before = view.m_dc->GetCurrentPen();
    FrameAfter(ShowCursorFrame);
    // This record belongs to the current draw, so it is read before the next FrameAfter clears the
    // records.
    const CDrawRecord* shown = view.m_dc->Find("Rectangle")[0];
    EXPECT_EQ(shown->pen.GetColor(), RGB(0, 0, 0));
    EXPECT_EQ(shown->pen.GetWidth(), 0);
    // A hollow brush draws the outline only and leaves the cell's text visible.
    EXPECT_TRUE(shown->brush.IsNull());
    EXPECT_EQ(view.m_dc->GetCurrentPen(), before) << "the pen is put back";

    FrameAfter(EraseCursorFrame);
    EXPECT_EQ(view.m_dc->Find("Rectangle")[0]->pen.GetColor(), GetSysColor(COLOR_WINDOW));
}

} // namespace

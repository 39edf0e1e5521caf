// The dictionaries' printed pages: titles at the start, heads on every page, the page break with
// the position kept (inside an input name's pairs too), the closing line thin or thick.

#include "model/MachineFixture.h"
#include "model/dict/DictPrintPos.h"
#include "model/dict/DictRtf.h"
#include "model/types/DictTypes.h"
#include "platform/gdi/RecordingDC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Fixed metrics: char width 8, text height 16, so a row is 24 units high.
constexpr int kRow = 24;

std::vector<std::string> Texts(const CRecordingDC& dc) {
    std::vector<std::string> texts;
    for (const CDrawRecord* r : dc.Find("DrawText"))
        texts.push_back(r->text);
    return texts;
}

// The widths of the pens of the horizontal lines, top to bottom.
std::vector<int> LinePens(const CRecordingDC& dc) {
    std::vector<int> widths;
    for (const CDrawRecord* r : dc.Find("LineTo"))
        if (r->points.size() == 2 && r->points[0].y == r->points[1].y)
            if (LOGPEN pen{}; r->pen.GetLogPen(&pen) != 0)
                widths.push_back(pen.lopnWidth.x);
    return widths;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

struct DictPrintTest : testing::Test {
    Machine m;
    CRecordingDC dc;
    CDictPrintPos pos;
    void Page(int top, int bottom) {
        dc.Clear();
        pos.SetPageRect(CRect(0, top, 800, bottom));
    }
};

TEST_F(DictPrintTest, StatesFitTheLeftHalfAndCloseThick) {
    m.MakeNew();
    m.states().AddOwned(std::make_unique<CStateName>("Run", -1));
    Page(0, 1000);
    EXPECT_EQ(m.states().PrintPage(&dc, &pos), FALSE);
    const auto texts = Texts(dc);
    EXPECT_EQ(texts, (std::vector<std::string>{"State name dictionary", "Name", "1 Init", "2 Run"}));
    for (const CDrawRecord* r : dc.Find("LineTo"))
        EXPECT_LE(std::max(r->points[0].x, r->points[1].x), 400);
    EXPECT_EQ(LinePens(dc).back(), 4);
    // Title, head and two rows, then two rows of space.
    EXPECT_EQ(pos.m_rcPage.top, 4 * kRow + 2 * kRow);
}

TEST_F(DictPrintTest, OutputsContinueOnTheNextPageWithTheHeadAgain) {
    m.MakeNew();
    const WORD d = m.Object("lamp", TYPE_DO);
    for (int i = 0; i < 6; ++i)
        m.Output("out" + std::to_string(i), d, 1);
    // Title, head and rows while top + row < bottom - height: rows at 48, 72 and 96 fit in 140.
    Page(0, 140);
    EXPECT_EQ(m.outputs().PrintPage(&dc, &pos), TRUE);
    auto texts = Texts(dc);
    EXPECT_TRUE(Has(texts, "Output name dictionary"));
    EXPECT_TRUE(Has(texts, "1 out0"));
    EXPECT_FALSE(Has(texts, "4 out3"));
    EXPECT_NE(LinePens(dc).back(), 4) << "continued: the closing line is thin";
    const WORD next = pos.m_nItem;
    EXPECT_GT(next, 0);

    Page(0, 1000);
    EXPECT_EQ(m.outputs().PrintPage(&dc, &pos), FALSE);
    texts = Texts(dc);
    EXPECT_FALSE(Has(texts, "Output name dictionary"));
    EXPECT_TRUE(Has(texts, "Name"));
    EXPECT_EQ(texts[3], FormatRowNumber(WORD(next + 1)) + " out" + std::to_string(next));
    EXPECT_TRUE(Has(texts, "lamp"));
}

TEST_F(DictPrintTest, AnInputNameSplitsBetweenItsPairs) {
    m.MakeNew();
    const WORD a = m.Object("a", TYPE_DI), b = m.Object("b", TYPE_DI), c = m.Object("c", TYPE_DI);
    auto name = std::make_unique<CFsmName>("both", a, 1, FALSE, FALSE);
    name->AddPair(b, 1);
    name->AddPair(c, 0);
    m.inputs().AddOwned(std::move(name));
    // "always" takes one row; the page holds title, head and two rows.
    Page(0, 4 * kRow + 17);
    EXPECT_EQ(m.inputs().PrintPage(&dc, &pos), TRUE);
    EXPECT_TRUE(Has(Texts(dc), "2 both"));
    EXPECT_EQ(pos.m_nItem, 1);
    EXPECT_EQ(pos.m_nLine, 1);

    Page(0, 1000);
    EXPECT_EQ(m.inputs().PrintPage(&dc, &pos), FALSE);
    const auto texts = Texts(dc);
    EXPECT_FALSE(Has(texts, "2 both")) << "the number and name are not repeated";
    EXPECT_FALSE(Has(texts, "Input name dictionary"));
    EXPECT_TRUE(Has(texts, "b"));
    EXPECT_TRUE(Has(texts, "c"));
}

TEST_F(DictPrintTest, NoRoomPrintsNothingExceptTheObjectIds) {
    m.MakeNew();
    m.Object("lamp", TYPE_DO);
    // 950 > 1000 - 4 rows: no room for a title, a head and a row.
    for (CDict* dict : {static_cast<CDict*>(&m.inputs()), static_cast<CDict*>(&m.outputs()),
                        static_cast<CDict*>(&m.states())}) {
        Page(950, 1000);
        EXPECT_EQ(dict->PrintPage(&dc, &pos), TRUE);
        EXPECT_TRUE(dc.Records().empty());
        EXPECT_EQ(pos.m_rcPage.top, 950);
    }
    Page(950, 1000);
    m.ids.PrintPage(&dc, &pos);
    EXPECT_TRUE(Has(Texts(dc), "I/O Objects"));
}

TEST_F(DictPrintTest, AllDictionariesRunPageAfterPage) {
    m.MakeNew();
    const WORD d = m.Object("lamp", TYPE_DO);
    for (int i = 0; i < 40; ++i) {
        m.Output("o" + std::to_string(i), d, 1);
        m.states().AddOwned(std::make_unique<CStateName>("S" + std::to_string(i), -1));
    }
    int pages = 0;
    std::vector<std::string> all;
    do {
        Page(0, 600);
        ++pages;
        const int more = m.dicts.PrintDictionaries(&dc, &pos);
        const auto texts = Texts(dc);
        all.insert(all.end(), texts.begin(), texts.end());
        if (more == 0)
            break;
    } while (pages < 20);
    EXPECT_EQ(pos.m_nDict, 4);
    EXPECT_GE(pages, 4);
    EXPECT_LT(pages, 20);
    // Every name once, numbered by its sorted position.
    const auto count = [&all](const std::string& name) {
        return std::count_if(all.begin(), all.end(), [&name](const std::string& text) {
            return text.size() > name.size() && text.compare(text.size() - name.size(), name.size(), name) == 0 &&
                   text[text.size() - name.size() - 1] == ' ';
        });
    };
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(count("o" + std::to_string(i)), 1) << i;
        EXPECT_EQ(count("S" + std::to_string(i)), 1) << i;
    }
}

} // namespace

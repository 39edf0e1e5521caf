#include "model/TableFixture.h"

#include <gtest/gtest.h>

namespace {

class Layout : public ::testing::Test {
protected:
    CTableMachine machine;
    std::unique_ptr<CTable> table = MakeTable(&machine);
    std::unique_ptr<CRecordingDC> dc = MakeRecordingDC();
};

TEST_F(Layout, LineModelOfANewTable) {
    // Comment 1 + 1, state row 3 + 1, input 1 + 1, transition 1 + 1, closing line.
    EXPECT_EQ(table->GetRowLine(nullptr), 11);
    EXPECT_EQ(table->GetRowLine(table->GetStateRow()), 2);
    EXPECT_EQ(table->GetRowLine(table->GetInputRow(0)), 6);
    EXPECT_EQ(table->GetRowLine(table->GetTransRow(0)), 8);
    EXPECT_EQ(table->CalcHeight(dc.get(), &kCell, 0), 11);
    EXPECT_EQ(table->GetInputRowsHeight(), 2);
    EXPECT_EQ(table->GetStateRow()->GetSpan(), 2) << "measuring updates the span";
    EXPECT_EQ(table->GetCursorLine(), 0) << "on the comment";
    table->SetCursor(CURSOR_LAST, TRUE);
    EXPECT_EQ(table->GetCursorLine(), 8);
}

TEST_F(Layout, MeasuringFollowsTheTexts) {
    table->GetComment()->SetText("one\r\ntwo\r\nthree");
    machine.AddNames(0, {"a234567890123456789012345", "b234567890123456789012345"});
    ASSERT_EQ(table->GetInputRow(0)->GetConditionField().SetText(
                  "a234567890123456789012345 | b234567890123456789012345", 0),
              0);
    // Comment 3 + 1, state row 3 + 1, input 2 + 1, transition 1 + 1, closing line.
    EXPECT_EQ(table->CalcHeight(dc.get(), &kCell, 0), 14);
    EXPECT_EQ(table->GetRowLine(nullptr), 14);
    EXPECT_EQ(table->GetRowLine(table->GetTransRow(0)), 4 + 4 + 3);
    EXPECT_EQ(table->GetStateRow()->GetSpan(), 3);

    CAlwaysTable always(&machine);
    always.Init(&machine);
    EXPECT_EQ(always.CalcHeight(dc.get(), &kCell, 0), 2 + 2 + 1);
    EXPECT_EQ(always.GetInputRowsHeight(), 2);
    EXPECT_EQ(always.UpdateStateRowSpan(), 2);
}

TEST_F(Layout, FirstLineOfEachItem) {
    // Lines 0-1 comment; 2-3 entry part and 4-5 exit part of the state row (a break before the
    // state row keeps the line above it); 6-7 input; 8-9 transition; 10 closing line, kept with the
    // last row; 11 and on past the table.
    const int expected[] = {0, 1, 1, 1, 4, 4, 6, 6, 8, 8, 8, 11, 11, 11};
    for (int line = 0; line < int(std::size(expected)); ++line)
        EXPECT_EQ(table->GetItemFirstLine(line), expected[line]) << "line " << line;
    EXPECT_EQ(table->GetItemFirstLine(1000), 11);

    // Every row's first line is an item's first line: page breaks never cut a row.
    auto tall = MakeTable(&machine, 3, 2);
    tall->GetStateRow()->SetCursor(CURSOR_LAST, FALSE);
    tall->GetStateRow()->SetCursorFieldHeight(2);
    tall->GetStateRow()->SetCursor(CURSOR_FIRST, FALSE);
    tall->GetStateRow()->SetCursorFieldHeight(6); // a name taller than the state field
    for (const auto& row : tall->GetRowList()) {
        const int first = tall->GetRowLine(row.get());
        for (int line = first; line <= first + row->GetHeight(); ++line) {
            const int item = tall->GetItemFirstLine(line);
            EXPECT_LE(item, line);
            EXPECT_GE(item, first - 1) << "line " << line << " belongs to the row at " << first;
        }
    }

    CAlwaysTable always(&machine);
    always.Init(&machine);
    const int alwaysExpected[] = {0, 1, 2, 2, 2, 5, 5};
    for (int line = 0; line < int(std::size(alwaysExpected)); ++line)
        EXPECT_EQ(always.GetItemFirstLine(line), alwaysExpected[line]) << "always line " << line;
}

TEST_F(Layout, HitTestOfANewTable) {
    table->UpdateStateRowSpan();
    struct Case {
        int column;
        int line;
        int kind;
    };
    const Case cases[] = {
        {10, 0, FIELD_COMMENT},
        {79, 0, FIELD_COMMENT},
        {85, 0, FIELD_NONE},
        {10, 2, FIELD_STATE_NAME},
        {10, 6, FIELD_STATE_NAME}, // beside the input row
        {30, 2, FIELD_NONE},
        {30, 4, FIELD_NONE}, // the label column
        {60, 2, FIELD_ENTRY_ACTION},
        {60, 3, FIELD_ENTRY_ACTION},
        {60, 4, FIELD_EXIT_ACTION},
        {60, 5, FIELD_EXIT_ACTION},
        {30, 6, FIELD_INPUT_CONDITION},
        {60, 6, FIELD_INPUT_ACTION},
        {5, 8, FIELD_NEXT_STATE},
        {30, 8, FIELD_TRANS_CONDITION},
        {60, 8, FIELD_NONE}, // the dummy cell
        {10, 10, FIELD_NONE},
        {30, 12, FIELD_NONE},
    };
    for (const auto& c : cases) {
        const CPoint point(c.column * kCell.cx + 4, c.line * kCell.cy + 4);
        EXPECT_EQ(table->HitTestField(point, 0, 0, &kCell), c.kind) << c.column << "," << c.line;
        // The same with the table further down and to the right.
        const CPoint moved(point.x + 3 * kCell.cx, point.y + 20 * kCell.cy);
        EXPECT_EQ(table->HitTestField(moved, 20, 3, &kCell), c.kind) << c.column << "," << c.line << " moved";
    }

    CAlwaysTable always(&machine);
    always.Init(&machine);
    EXPECT_EQ(always.HitTestField(CPoint(30 * 9, 2 * 16 + 8), 0, 0, &kCell), FIELD_INPUT_CONDITION);
    EXPECT_EQ(always.HitTestField(CPoint(60 * 9, 2 * 16 + 8), 0, 0, &kCell), FIELD_INPUT_ACTION);
    EXPECT_EQ(always.HitTestField(CPoint(10 * 9, 2 * 16 + 8), 0, 0, &kCell), FIELD_NONE) << "the Always cell";
    EXPECT_EQ(always.HitTestField(CPoint(30 * 9, 4 * 16 + 8), 0, 0, &kCell), FIELD_NONE);
}

TEST_F(Layout, RowsBelowATallNameFollowTheStateRow) {
    // A name taller than the state field: the label column below the exit stays no target.
    table->GetStateRow()->SetCursor(CURSOR_FIRST, FALSE);
    table->GetStateRow()->SetCursorFieldHeight(5);
    table->UpdateStateRowSpan();
    ASSERT_EQ(table->GetRowLine(table->GetInputRow(0)), 8);
    EXPECT_EQ(table->HitTestField(CPoint(30 * 9, 6 * 16 + 8), 0, 0, &kCell), FIELD_NONE);
    EXPECT_EQ(table->HitTestField(CPoint(60 * 9, 6 * 16 + 8), 0, 0, &kCell), FIELD_EXIT_ACTION);
    EXPECT_EQ(table->HitTestField(CPoint(30 * 9, 8 * 16 + 8), 0, 0, &kCell), FIELD_INPUT_CONDITION);
}

TEST_F(Layout, DrawingANewTable) {
    CPoint origin(0, 0);
    table->Draw(dc.get(), origin, &kCell, 0);
    EXPECT_EQ(origin, CPoint(0, 11 * 16)) << "the next table begins the table's height below";
    EXPECT_EQ(dc->Lines("Rectangle"), (std::vector<std::string>{
                                          "Rectangle 0,23,189,120",   // state name, down beside the input row
                                          "Rectangle 188,23,718,88",  // state field
                                          "Rectangle 188,23,467,56",  // "Entry action" label
                                          "Rectangle 466,23,718,56",  // entry
                                          "Rectangle 188,55,467,88",  // "eXit action" label
                                          "Rectangle 466,55,718,88",  // exit
                                          "Rectangle 188,87,467,120", // input condition
                                          "Rectangle 466,87,718,120", // input action
                                          "Rectangle 0,119,189,152",  // next state
                                          "Rectangle 188,119,467,152", // transition condition
                                          "Rectangle 466,119,718,152", // dummy cell
                                      }));
    EXPECT_EQ(dc->Lines("TextOut"),
              (std::vector<std::string>{"TextOut 5,32 \"S1\"", "TextOut 192,32 \"Entry action\"",
                                        "TextOut 192,64 \"eXit action\""}));
    EXPECT_EQ(dc->Lines("LineTo"), (std::vector<std::string>{"LineTo 0,120", "LineTo 718,155"}));
    const auto moves = dc->Find("MoveTo");
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0]->points[0], CPoint(0, 87)) << "the input row's blank first cell";
    EXPECT_EQ(moves[1]->points[0], CPoint(0, 155)) << "the closing line";
    const auto comment = dc->Find("DrawText");
    ASSERT_EQ(comment.size(), 1u);
    EXPECT_EQ(comment[0]->rect, CRect(1, 0, 719, 32));

    const auto rects = dc->Find("Rectangle");
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(rects[2]->brush.GetColor(), face);
    EXPECT_EQ(rects[2]->bkMode, TRANSPARENT);
    EXPECT_EQ(rects[4]->brush.GetColor(), face);
    EXPECT_TRUE(rects[6]->brush.IsNull()) << "hollow after the blank first cell";
    EXPECT_EQ(rects[10]->brush.GetColor(), face);
    EXPECT_TRUE(dc->GetCurrentBrush().IsNull());
}

TEST_F(Layout, TheNameCellRunsDownBesideAllInputRows) {
    auto longer = MakeTable(&machine, 2, 1);
    CPoint origin(0, 0);
    longer->Draw(dc.get(), origin, &kCell, 0);
    const auto rects = dc->Find("Rectangle");
    EXPECT_EQ(longer->GetStateRow()->GetSpan(), 4);
    EXPECT_EQ(rects[0]->rect.bottom, 24 + 4 * 16 + 4 * 16);
    // The condition of the second input row ends where the name cell does.
    EXPECT_EQ(rects[8]->rect.bottom, rects[0]->rect.bottom);
}

TEST_F(Layout, MarksTheCursorCellAndLeavesItsTextToTheEditor) {
    table->SetCursor(CURSOR_FIRST, TRUE);
    table->MoveCursorHorizontal(+1); // the state name
    CPoint origin(0, 0);
    table->Draw(dc.get(), origin, &kCell, 0);
    EXPECT_EQ(dc->Lines("Rectangle")[1], "Rectangle 3,26,186,117");
    EXPECT_EQ(dc->Lines("TextOut").size(), 2u) << "the name is left to the in-place editor";

    dc->Clear();
    origin = CPoint(0, 0);
    table->Draw(dc.get(), origin, &kCell, DRAW_NO_CURSOR_MARK | DRAW_NO_VISIBILITY_TEST);
    EXPECT_EQ(dc->Lines("Rectangle")[1], "Rectangle 188,23,718,88") << "no inner frame for a picture";
    EXPECT_EQ(dc->Lines("TextOut").size(), 3u);
}

TEST_F(Layout, CursorRectangle) {
    CRect rect;
    table->SetCursor(CURSOR_FIRST, TRUE);
    table->GetCursorRect(&rect, 3, 2, &kCell);
    // The editor lay half a line below its cell and covered the next row's top line.
    EXPECT_EQ(rect, CRect(2 - 18, 48, 2 - 18 + 720, 48 + 24 - 1)) << "the comment, above the first row's line";

    table->UpdateStateRowSpan();
    // Each from where its row is drawn (the frames of Draw: top line at 23) to above the next line.
    const CRect expected[] = {
        {6, 24, 187, 87},    // name: its text and the span beside the input row
        {472, 24, 716, 55},  // entry
        {472, 56, 716, 87},  // exit: down to the row's bottom
        {194, 88, 465, 119}, // input condition
        {472, 88, 716, 119}, // input action
    };
    for (const CRect& r : expected) {
        table->MoveCursorHorizontal(+1);
        table->GetCursorRect(&rect, 0, 0, &kCell);
        EXPECT_EQ(rect, r) << table->GetCursorKind();
    }
    CRect hit(10, 0, 20, 5);
    InflateHitRect(&hit, &kCell);
    EXPECT_EQ(hit, CRect(6, 0, 24, 5));
}

} // namespace

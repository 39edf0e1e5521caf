/*
 * Moves the cursor of a table through its cells and checks where it lands. Most tests hand a list
 * of expected steps to one helper, which starts at the first cell, so a walk does not depend on
 * where the last one ended. A position is compared as cell kind, row number and running cell
 * index, together with the number of selected cells. Other tests read reports from the cursor and
 * edit text and height through it, and the last one uses a table without a state row.
 */
#include "model/TableFixture.h"

#include <gtest/gtest.h>

namespace {

// One step of a walk and where the cursor is after it.
struct Step {
    char key; // 'l' 'r' 'u' 'd' for the moves, 'c' for a click at (column, line) of a character
    BOOL moved;
    int kind;
    int rowNumber;
    // Running number over the cells of the table. With two inputs and two transitions the comment
    // is 0, the state row 1 to 4, the input rows 5 to 8 and the transition rows 9 to 12.
    int cellIndex;
    int column = 0;
    int line = 0;
};

void Walk(CTable& table, const std::vector<Step>& steps, const char* name) {
    // A walk that ended with a refused move has left nothing selected, so the selection must be
    // set again here.
    table.SetCursor(CURSOR_FIRST, TRUE);
    int n = 0;
    for (const Step& s : steps) {
        BOOL moved = FALSE;
        switch (s.key) {
        case 'l':
            moved = table.MoveCursorHorizontal(-1);
            break;
        case 'r':
            moved = table.MoveCursorHorizontal(+1);
            break;
        case 'u':
            moved = table.MoveCursorVertical(-1);
            break;
        case 'd':
            moved = table.MoveCursorVertical(+1);
            break;
        case 'c':
            // As the view does: unselect the old cell, then place the cursor at the point.
            table.SetCursor(CURSOR_KEEP, FALSE);
            moved =
                table.SetCursorAtPoint(CPoint(s.column * kCell.cx + 4, s.line * kCell.cy + 8), 0, 0, &kCell);
            // A click that hits no cell leaves the cursor in place, but its cell was unselected
            // above. Without this the count of one selected cell below would fail.
            if (!moved)
                table.SetCursor(CURSOR_KEEP, TRUE);
            break;
        }
        SCOPED_TRACE(std::string(name) + " step " + std::to_string(n++) + " '" + s.key + "'");
        EXPECT_EQ(moved, s.moved);
        // A refused click goes on to the position checks, so its step must repeat the cell the
        // cursor was on. A refused move skips them, and the zeros in its step are not compared.
        if (!s.moved && s.key != 'c') {
            EXPECT_EQ(CountSelected(table), 0) << "a move out of the table leaves nothing selected";
            continue;
        }
        EXPECT_EQ(table.GetCursorKind(), s.kind);
        EXPECT_EQ(table.GetCursorRowNumber(), s.rowNumber);
        EXPECT_EQ(table.GetCursorCellIndex(), s.cellIndex);
        EXPECT_EQ(CountSelected(table), 1) << "exactly the cursor cell is selected";
    }
}

class Cursor : public ::testing::Test {
protected:
    // Declared before the table, which is built with its address, so that it is destroyed after
    // it.
    CTableMachine machine;
    std::unique_ptr<CTable> table = MakeTable(&machine, 2, 2); // n = 2, m = 2
};

TEST_F(Cursor, HorizontalWalkInReadingOrder) {
    Walk(*table,
         {{'r', TRUE, FIELD_STATE_NAME, 0, 1},
          {'r', TRUE, FIELD_ENTRY_ACTION, 0, 2},
          {'r', TRUE, FIELD_EXIT_ACTION, 0, 4},
          {'r', TRUE, FIELD_INPUT_CONDITION, 1, 5},
          {'r', TRUE, FIELD_INPUT_ACTION, 1, 6},
          {'r', TRUE, FIELD_INPUT_CONDITION, 2, 7},
          {'r', TRUE, FIELD_INPUT_ACTION, 2, 8},
          {'r', TRUE, FIELD_NEXT_STATE, 3, 9},
          {'r', TRUE, FIELD_TRANS_CONDITION, 3, 10},
          {'r', TRUE, FIELD_NEXT_STATE, 4, 11},
          {'r', TRUE, FIELD_TRANS_CONDITION, 4, 12},
          {'r', FALSE, 0, 0, 0}},
         "forwards");
    Walk(*table,
         {{'r', TRUE, FIELD_STATE_NAME, 0, 1}, {'l', TRUE, FIELD_COMMENT, -1, 0}, {'l', FALSE, 0, 0, 0}},
         "back to the comment");
    // The walk helper begins at the first cell, so the way back from the last one, cell 12, is
    // checked by hand.
    table->SetCursor(CURSOR_LAST, TRUE);
    EXPECT_EQ(table->GetCursorRowNumber(), 4);
    EXPECT_EQ(table->GetCursorKind(), FIELD_TRANS_CONDITION);
    // Kind, row number and cell index after each step left. Cell 3, the clear action, is passed
    // over: from 4 the cursor goes to 2.
    const int backwards[][3] = {
        {FIELD_NEXT_STATE, 4, 11},     {FIELD_TRANS_CONDITION, 3, 10}, {FIELD_NEXT_STATE, 3, 9},
        {FIELD_INPUT_ACTION, 2, 8},    {FIELD_INPUT_CONDITION, 2, 7},  {FIELD_INPUT_ACTION, 1, 6},
        {FIELD_INPUT_CONDITION, 1, 5}, {FIELD_EXIT_ACTION, 0, 4},      {FIELD_ENTRY_ACTION, 0, 2},
        {FIELD_STATE_NAME, 0, 1},      {FIELD_COMMENT, -1, 0}};
    for (const auto& b : backwards) {
        // Stops at the first refused move, since the later entries would be compared out of step.
        ASSERT_TRUE(table->MoveCursorHorizontal(-1));
        EXPECT_EQ(table->GetCursorKind(), b[0]);
        EXPECT_EQ(table->GetCursorRowNumber(), b[1]);
        EXPECT_EQ(table->GetCursorCellIndex(), b[2]);
    }
}

TEST_F(Cursor, VerticalWalkKeepsTheColumn) {
    Walk(*table,
         {{'d', TRUE, FIELD_STATE_NAME, 0, 1},
          {'d', TRUE, FIELD_INPUT_CONDITION, 1, 5},
          {'d', TRUE, FIELD_INPUT_CONDITION, 2, 7},
          {'d', TRUE, FIELD_TRANS_CONDITION, 3, 10},
          {'d', TRUE, FIELD_TRANS_CONDITION, 4, 12},
          {'d', FALSE, 0, 0, 0}},
         "down the condition column");
    // Up is not the reverse of down at the border of inputs and transitions: down from input
    // action 8 reaches transition condition 10, while up from next state 9 reaches input condition
    // 7.
    Walk(*table,
         {{'r', TRUE, FIELD_STATE_NAME, 0, 1},
          {'r', TRUE, FIELD_ENTRY_ACTION, 0, 2},
          {'d', TRUE, FIELD_EXIT_ACTION, 0, 4},  // stays in the state row
          {'d', TRUE, FIELD_INPUT_ACTION, 1, 6}, // the exit leads to the action
          {'d', TRUE, FIELD_INPUT_ACTION, 2, 8},
          {'d', TRUE, FIELD_TRANS_CONDITION, 3, 10},
          {'l', TRUE, FIELD_NEXT_STATE, 3, 9},
          {'u', TRUE, FIELD_INPUT_CONDITION, 2, 7},
          {'u', TRUE, FIELD_INPUT_CONDITION, 1, 5},
          {'u', TRUE, FIELD_EXIT_ACTION, 0, 4}, // not the clear action
          {'u', TRUE, FIELD_ENTRY_ACTION, 0, 2},
          {'u', TRUE, FIELD_COMMENT, -1, 0},
          {'u', FALSE, 0, 0, 0}},
         "through the state field");
    Walk(*table,
         {{'r', TRUE, FIELD_STATE_NAME, 0, 1},
          {'d', TRUE, FIELD_INPUT_CONDITION, 1, 5},
          {'d', TRUE, FIELD_INPUT_CONDITION, 2, 7},
          {'r', TRUE, FIELD_INPUT_ACTION, 2, 8},
          {'r', TRUE, FIELD_NEXT_STATE, 3, 9}}, // from the last input action: right is the next state
         "last input row");
}

TEST_F(Cursor, ClicksPlaceTheCursor) {
    // Line model: comment lines 0-1, state row 2-5 (height 3), inputs 6-7 and 8-9, transitions 10-11 and
    // 12-13.
    table->UpdateStateRowSpan();
    Walk(*table,
         {{'c', TRUE, FIELD_INPUT_CONDITION, 1, 5, 30, 6},
          {'c', TRUE, FIELD_STATE_NAME, 0, 1, 10, 8},
          {'c', TRUE, FIELD_EXIT_ACTION, 0, 4, 60, 4},
          {'c', TRUE, FIELD_ENTRY_ACTION, 0, 2, 60, 2},
          {'c', FALSE, FIELD_ENTRY_ACTION, 0, 2, 30, 3}, // the label column is no target
          {'c', TRUE, FIELD_INPUT_ACTION, 2, 8, 60, 8},
          {'c', TRUE, FIELD_NEXT_STATE, 4, 11, 5, 12},
          {'c', TRUE, FIELD_TRANS_CONDITION, 3, 10, 30, 10},
          {'c', FALSE, FIELD_TRANS_CONDITION, 3, 10, 60, 10},
          {'c', TRUE, FIELD_COMMENT, -1, 0, 70, 0},
          {'c', FALSE, FIELD_COMMENT, -1, 0, 10, 14},
          {'d', TRUE, FIELD_STATE_NAME, 0, 1}},
         "clicks");
}

TEST_F(Cursor, EdgeCodesAndReports) {
    table->SetCursor(CURSOR_LAST, TRUE);
    EXPECT_EQ(table->GetCursorRowKind(), CTable::ROW_TRANS);
    EXPECT_TRUE(table->IsCursorOnInputOrTransRow());
    EXPECT_FALSE(table->IsCursorOnStateRow());
    table->SetCursor(CURSOR_KEEP, FALSE);
    EXPECT_EQ(CountSelected(*table), 0) << "a table that is not current shows no cursor";
    EXPECT_EQ(table->GetCursorKind(), FIELD_TRANS_CONDITION) << "the cursor stays where it was";

    table->SetCursor(CURSOR_FIRST, TRUE);
    EXPECT_EQ(table->GetCursorRowKind(), CTable::ROW_COMMENT);
    EXPECT_FALSE(table->IsCursorOnInputOrTransRow());
    table->MoveCursorHorizontal(+1);
    EXPECT_TRUE(table->IsCursorOnStateRow());
    EXPECT_TRUE(table->IsCursorOnStateName());
    EXPECT_FALSE(table->IsCursorInStateField());
    EXPECT_EQ(table->GetCursorLineInRow(), 0);
    table->MoveCursorHorizontal(+1);
    EXPECT_TRUE(table->IsCursorInStateField());
    // The entry reports -1, so the result can't be used as a line number unchecked.
    EXPECT_EQ(table->GetCursorLineInRow(), -1);
    table->MoveCursorHorizontal(+1);
    EXPECT_EQ(table->GetCursorLineInRow(), 2) << "exit: entry height + 1";

    // The first transition's next state has the row's cell number.
    while (table->GetCursorKind() != FIELD_NEXT_STATE)
        ASSERT_TRUE(table->MoveCursorHorizontal(+1));
    EXPECT_EQ(table->GetCursorCellIndex(), table->GetTransRowCellIndex(table->GetTransRow(0)));
    // Five cells for the comment and the state row, then two for each of the two input rows: 2 * 2
    // + 5 = 9.
    EXPECT_EQ(table->GetCursorCellIndex(), 2 * 2 + 5);
}

TEST_F(Cursor, TextAndHeightOfTheCursorCell) {
    table->SetCursor(CURSOR_FIRST, TRUE);
    EXPECT_EQ(table->SetCursorText("door", TEXT_CHECK_ONLY), 0);
    EXPECT_EQ(table->GetComment()->GetText(), "") << "trying a text stores nothing";
    EXPECT_EQ(table->SetCursorText("door", 0), 0);
    EXPECT_EQ(CursorText(*table), "door");
    EXPECT_EQ(table->SetCursorFieldHeight(0), 1) << "a height of 0 is stored as 1";
    EXPECT_EQ(*table->GetCursorHeightPtr(), 1);

    table->MoveCursorHorizontal(+1); // the state name
    // A nonzero result means refusal, and the cell keeps its former text. The condition further
    // down differs from the name: it accepts empty text.
    EXPECT_EQ(table->SetCursorText("", 0), 1);
    EXPECT_EQ(CursorText(*table), "S1") << "an empty name is refused";
    EXPECT_EQ(table->SetCursorText("S2", 0), 0);
    EXPECT_EQ(CursorText(*table), "S2");

    while (table->GetCursorKind() != FIELD_INPUT_CONDITION)
        table->MoveCursorHorizontal(+1);
    ASSERT_EQ(table->SetCursorText("a & b", 0), 0);
    // One unknown name refuses the whole text, and no part of it is stored.
    EXPECT_GT(table->SetCursorText("a & nosuch", 0), 0);
    EXPECT_EQ(CursorText(*table), "a & b");
    EXPECT_EQ(table->SetCursorText("", 0), 0);
    EXPECT_EQ(CursorText(*table), "") << "an empty condition empties the cell";

    EXPECT_EQ(table->SetCursorFieldHeight(3), 3);
    EXPECT_EQ(table->GetCursorFieldHeight(), 3);
    EXPECT_EQ(*table->GetCursorHeightPtr(), 3) << "the row follows its cell";
}

// Without a state row, both rows and cells of the inputs count from 0. The comment has cell index
// 0 too, so the index alone can't tell it from the first condition; the kind or the row number -1
// does.
TEST(AlwaysCursor, RowsNumberedFromZero) {
    CTableMachine machine;
    CAlwaysTable always(&machine);
    always.Init(&machine);
    // Init already leaves one input row, so this one becomes row 1 with cells 2 and 3.
    always.AppendInputRow(std::make_unique<CAlwaysInput>(&machine), nullptr);
    Walk(always,
         {{'d', TRUE, FIELD_INPUT_CONDITION, 0, 0},
          {'r', TRUE, FIELD_INPUT_ACTION, 0, 1},
          {'d', TRUE, FIELD_INPUT_ACTION, 1, 3},
          {'l', TRUE, FIELD_INPUT_CONDITION, 1, 2},
          {'u', TRUE, FIELD_INPUT_CONDITION, 0, 0},
          {'u', TRUE, FIELD_COMMENT, -1, 0},
          {'r', TRUE, FIELD_INPUT_CONDITION, 0, 0}},
         "always");
    EXPECT_EQ(always.GetCursorRowKind(), CTable::ROW_INPUT);
    EXPECT_FALSE(always.IsCursorOnStateRow());
    EXPECT_FALSE(always.IsCursorOnStateName());
    always.SetCursor(CURSOR_LAST, TRUE);
    EXPECT_EQ(always.GetCursorRowNumber(), 1);
    EXPECT_EQ(always.GetCursorKind(), FIELD_INPUT_ACTION);
    EXPECT_EQ(always.GetCursorCellIndex(), 3);
}

} // namespace

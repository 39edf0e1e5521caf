/*
 * Checks the cells of the state table: their widths and heights, drawing, checking of text, cursor
 * moves within a state field, the stored record and the brush that dummy cells share. Drawing goes
 * to a recording device context, from which the tests read back the rectangles, lines and texts.
 * The expected coordinates follow from characters 9 pixels wide. Draw moves the origin it is given
 * to the right, and in this way the cells of a row line up.
 */
#include "model/table/Field.h"
#include "model/ArchiveBytes.h"
#include "model/ArchiveHelpers.h"
#include "model/TableFixture.h"
#include "model/table/Input.h"
#include "model/table/State.h"
#include "model/table/Trans.h"

#include <gtest/gtest.h>

namespace {

// The field pointer refers to a cell inside a local object of the test, so the table must not
// outlive those objects.
struct WidthCase {
    const char* cell;
    const CField* field;
    int kind;
    int width;
};

// The rows of the table are made of these cells, so a changed width would break the sum of 80
// columns. The empty, static and dummy cells report kind 0.
TEST(TableCells, KindsAndWidthsMakeEightyColumnRows) {
    CTableMachine machine;
    CState state(&machine);
    CInput input(&machine);
    CAlwaysInput always(&machine);
    CTrans trans(&machine);
    const WidthCase cases[] = {
        {"state name", &state.GetNameField(), FIELD_STATE_NAME, 20},
        {"state field", &state.GetStateField(), FIELD_STATE_FIELD, 55},
        {"entry", &state.GetStateField().GetEntry(), FIELD_ENTRY_ACTION, 27},
        {"clear", &state.GetStateField().GetClear(), FIELD_CLEAR_ACTION, 27},
        {"exit", &state.GetStateField().GetExit(), FIELD_EXIT_ACTION, 27},
        {"input first", &input.GetFirstField(), 0, 20},
        {"input condition", &input.GetConditionField(), FIELD_INPUT_CONDITION, 30},
        {"input action", &input.GetActionField(), FIELD_INPUT_ACTION, 27},
        {"always first", &always.GetFirstField(), 0, 20},
        {"next state", &trans.GetNextStateField(), FIELD_NEXT_STATE, 20},
        {"transition condition", &trans.GetConditionField(), FIELD_TRANS_CONDITION, 30},
        {"dummy", &trans.GetDummyField(), 0, 27},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.field->GetKind(), c.kind) << c.cell;
        EXPECT_EQ(c.field->GetWidth(), c.width) << c.cell;
    }
    EXPECT_TRUE(input.GetFirstField().IsKindOf(RUNTIME_CLASS(CEmptyField)));
    ASSERT_TRUE(always.GetFirstField().IsKindOf(RUNTIME_CLASS(CStaticField)));
    EXPECT_EQ(static_cast<const CStaticField&>(always.GetFirstField()).GetStaticText(), "Always");
    EXPECT_TRUE(trans.GetDummyField().IsKindOf(RUNTIME_CLASS(CDummyField)));
    // Occupied widths: 21 + 31 + 28 and 21 + 59 (the state field is drawn 4 wider than its width).
    EXPECT_EQ((20 + 1) + (30 + 1) + (27 + 1), 80);
    EXPECT_EQ((20 + 1) + (55 + 4), 80);
    EXPECT_EQ(state.GetStateField().GetClear().GetHeight(), 0) << "the clear action is hidden";
    // One line each for entry and exit and one more line; the hidden clear action adds nothing.
    EXPECT_EQ(state.GetStateField().GetHeight(), 3);
    EXPECT_EQ(state.GetHeight(), 3);
}

// Gives each test its own machine and an empty recording, so that no drawing of an earlier test is
// counted.
class Cells : public ::testing::Test {
protected:
    CTableMachine machine{};
    std::unique_ptr<CRecordingDC> dc = MakeRecordingDC();

    void SetUp() override {
        // SetText refuses names the machine does not know, so the long names have to be added
        // before a test can use them.
        machine.AddNames(
            0, {"a234567890123456789012345", "b234567890123456789012345", "c234567890123456789012345"});
    }
};

TEST_F(Cells, MeasureTheLinesOfTheirText) {
    CField field(&machine, FIELD_INPUT_CONDITION, 30);
    EXPECT_EQ(field.CalcHeight(dc.get(), &kCell, 0), 1) << "an empty cell is one line";
    ASSERT_EQ(field.SetText("a", 0), 0);
    EXPECT_EQ(field.CalcHeight(dc.get(), &kCell, 0), 1);
    // Each 25-character name with its " | " fills one line of the 33 that fit.
    ASSERT_EQ(
        field.SetText("a234567890123456789012345 | b234567890123456789012345 | c234567890123456789012345", 0),
        0);
    // A name and its separator take 25 + 3 = 28 characters. A second name would need 53, more than
    // the 33 that fit, so each name gets a line of its own.
    EXPECT_EQ(field.CalcHeight(dc.get(), &kCell, 0), 3);
    EXPECT_EQ(field.GetHeight(), 1) << "measuring does not store";
}

TEST_F(Cells, SelectedCellShowsItsInnerFrameOrItsText) {
    CField field(&machine, FIELD_INPUT_ACTION, 27);
    ASSERT_EQ(field.SetText("x", 0), 0);
    field.SetSelected(TRUE);
    CPoint origin(10, 40);
    // Without flags the selected cell gets a second frame, 3 pixels inside the first, and no text.
    // DRAW_NO_CURSOR_MARK below reverses both.
    field.Draw(dc.get(), origin, &kCell, 32, 0);
    EXPECT_EQ(dc->Lines("Rectangle"),
              (std::vector<std::string>{"Rectangle 10,39,262,72", "Rectangle 13,42,259,69"}));
    EXPECT_TRUE(dc->Find("TextOut").empty()) << "the in-place editor shows the text";
    // The cell takes 27 + 1 columns of 9 pixels. One pixel is taken off so that the next cell
    // starts on this one's right border, at 10 + 252 - 1 = 261.
    EXPECT_EQ(origin, CPoint(10 + 28 * 9 - 1, 40));

    dc->Clear();
    origin = CPoint(10, 40);
    field.Draw(dc.get(), origin, &kCell, 32, DRAW_NO_CURSOR_MARK);
    EXPECT_EQ(dc->Lines("Rectangle"), (std::vector<std::string>{"Rectangle 10,39,262,72"}));
    // The text area: margin 4 and one more pixel, half a line and one pixel down.
    EXPECT_EQ(dc->Lines("TextOut"), (std::vector<std::string>{"TextOut 15,48 \"x\""}));
}

TEST_F(Cells, SkipsWhatIsNotVisibleUnlessAskedToDrawAll) {
    CField field(&machine, FIELD_INPUT_ACTION, 27);
    dc->SetVisibleArea(CRect(0, 0, 100, 100));
    CPoint origin(0, 500);
    field.Draw(dc.get(), origin, &kCell, 32, 0);
    EXPECT_TRUE(dc->Find("Rectangle").empty());
    // Cells further right take their position from the origin, so a skipped cell has to move it
    // just as a drawn one does.
    EXPECT_EQ(origin.x, 28 * 9 - 1) << "the origin still moves on";
    origin = CPoint(0, 500);
    field.Draw(dc.get(), origin, &kCell, 32, DRAW_NO_VISIBILITY_TEST);
    EXPECT_EQ(dc->Find("Rectangle").size(), 1u);
}

TEST_F(Cells, SetTextFlags) {
    CField field(&machine, FIELD_INPUT_CONDITION, 30);
    ASSERT_EQ(field.SetText("a & b", 0), 0);
    // A result of 0 means the text was accepted, a positive one that it has an error. Neither
    // DRAW_DEBUG_TEXT nor TEXT_CHECK_ONLY touches the stored content, even when the text is good.
    EXPECT_EQ(field.SetText("c", DRAW_DEBUG_TEXT), 0);
    EXPECT_EQ(TextOf(field), "a & b") << "nothing is stored in the debugging form";
    EXPECT_GT(field.SetText("a & nosuchname", TEXT_CHECK_ONLY), 0);
    EXPECT_EQ(TextOf(field), "a & b");
    EXPECT_EQ(field.SetText("c", TEXT_CHECK_ONLY), 0);
    EXPECT_EQ(TextOf(field), "a & b") << "checking does not store";
    EXPECT_EQ(field.SetText("c", 0), 0);
    EXPECT_EQ(TextOf(field), "c");
}

TEST_F(Cells, NeighboursShareOneBorderColumn) {
    CTrans row(&machine);
    CPoint origin(0, 16);
    row.Draw(dc.get(), origin, &kCell, 0);
    const auto rects = dc->Find("Rectangle");
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0]->rect.left, 0);
    EXPECT_EQ(rects[1]->rect.left, 21 * 9 - 1);
    // The right side of a rectangle is one past its last pixel, so right - 1 is the column both
    // cells use.
    EXPECT_EQ(rects[1]->rect.left, rects[0]->rect.right - 1);
    // The second cell starts at 189 - 1 = 188 and the third at 188 + 279 - 1 = 466.
    EXPECT_EQ(rects[2]->rect.left, 21 * 9 - 1 + 31 * 9 - 1);
}

TEST_F(Cells, CopyingTakesContentAndSizeButNotTheSelection) {
    CField source(&machine, FIELD_INPUT_CONDITION, 30);
    source.SetText("a", 0);
    source.SetHeight(4);
    source.SetSelected(TRUE);
    CField copy(&machine, FIELD_INPUT_CONDITION, 30);
    copy = source;
    EXPECT_EQ(TextOf(copy), "a");
    EXPECT_EQ(copy.GetHeight(), 4);
    EXPECT_FALSE(copy.IsSelected());
}

// The cursor visits entry and exit only. MoveCursor reports the sub-field it left through its
// second argument and returns TRUE while the cursor stays inside. When it returns FALSE the cursor
// has left the field, so no sub-field may remain selected.
TEST(StateField, CursorSkipsTheClearActionAndLeavesAtBothEnds) {
    CTableMachine machine;
    CStateField field(&machine);
    field.SetCursor(CURSOR_FIRST, TRUE);
    int old = -1;
    EXPECT_TRUE(field.MoveCursor(+1, &old));
    EXPECT_EQ(old, CStateField::ENTRY);
    EXPECT_EQ(field.GetCurrentIndex(), CStateField::EXIT);
    EXPECT_TRUE(field.GetExit().IsSelected());
    EXPECT_FALSE(field.GetEntry().IsSelected());

    EXPECT_FALSE(field.MoveCursor(+1, &old));
    EXPECT_EQ(old, CStateField::EXIT);
    EXPECT_FALSE(field.GetExit().IsSelected());
    EXPECT_FALSE(field.GetClear().IsSelected());
    EXPECT_EQ(field.GetCurrentIndex(), CStateField::ENTRY);

    // The cursor left the field above, so it has to be set again before the step back from entry
    // can be tested.
    field.SetCursor(CURSOR_FIRST, TRUE);
    EXPECT_FALSE(field.MoveCursorBy(-1));
    EXPECT_FALSE(field.GetEntry().IsSelected());

    field.SetCursor(7, TRUE); // names no sub-field: the current one is kept
    EXPECT_EQ(field.GetCurrentIndex(), CStateField::ENTRY);
}

TEST(StateField, HeightsAndSubFieldLines) {
    CTableMachine machine;
    CStateField field(&machine);
    field.SetCursor(CURSOR_LAST, FALSE);
    // The height goes to the current sub-field, which is exit after CURSOR_LAST. The field's total
    // and its own height must both follow.
    field.SetSubFieldHeight(4);
    EXPECT_EQ(field.GetTotalHeight(), 1 + 4 + 1);
    EXPECT_EQ(field.GetHeight(), 6);
    EXPECT_EQ(field.GetSubFieldLine(), 2) << "exit: entry height + 1";
    field.SetCursor(CURSOR_FIRST, FALSE);
    EXPECT_EQ(field.GetSubFieldLine(), -1);
    auto dc = MakeRecordingDC();
    EXPECT_EQ(field.CalcSubFieldHeights(dc.get(), &kCell, 0), 3) << "empty entry and exit";
    // Measuring covers both sub-fields but must leave the current one as it was.
    EXPECT_EQ(field.GetCurrentIndex(), CStateField::ENTRY);
}

TEST(StateField, RecordHoldsTheHiddenClearAction) {
    CTableMachine machine;
    CStateField field(&machine);
    ASSERT_EQ(field.GetEntry().SetText("x", 0), 0);
    field.GetClear().SetHeight(2);
    // The token is put straight into the list, without parsing a text, so that the hidden cell has
    // content to store.
    field.GetClear().GetTokenList()->Add(CToken(1, 1));

    ArchiveBytes golden;
    // The total stays 3 although the clear action has height 2, because the hidden cell is not
    // counted. After the two heights come entry, clear and exit, each with its height, kind,
    // number of tokens and then the tokens.
    golden.U16(3).U16(3);                                         // total height, cell height
    golden.U16(1).U16(FIELD_ENTRY_ACTION).U16(1).U32(0x00000101); // entry: "x" is output slot 0
    golden.U16(2).U16(FIELD_CLEAR_ACTION).U16(1).U32(0x00010101);
    golden.U16(1).U16(FIELD_EXIT_ACTION).U16(0);
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { field.Serialize(ar); }), golden.Bytes());

    CStateField loaded(&machine);
    LoadBytes(golden.Bytes(), [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.GetClear().GetHeight(), 2) << "the clear action keeps its height from the file";
    EXPECT_EQ(TextOf(loaded.GetEntry()), "x");
    // Storing the loaded field again must give the same bytes, which also covers the parts not
    // compared one by one.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { loaded.Serialize(ar); }), golden.Bytes());
}

TEST(DummyCells, ShareOneBrushWhileAnyLives) {
    // The count and the brush belong to the class and not to one cell, so a cell left over from
    // elsewhere would keep the brush alive and upset the checks below.
    ASSERT_EQ(CDummyField::GetLiveCount(), 0) << "another test left dummy cells alive";
    auto dc = MakeRecordingDC();
    {
        auto first = std::make_unique<CDummyField>(27);
        CDummyField::InitFillBrush();
        EXPECT_TRUE(CDummyField::HasFillBrush());
        {
            CDummyField second(27);
            EXPECT_EQ(CDummyField::GetLiveCount(), 2);
        }
        EXPECT_TRUE(CDummyField::HasFillBrush()) << "one cell is left";
        first.reset();
        EXPECT_FALSE(CDummyField::HasFillBrush()) << "the last one takes the brush";

        CDummyField third(27);
        CPoint origin;
        third.Draw(dc.get(), origin, &kCell, 32, 0); // a drawing pass that did not init the brush
        const auto rects = dc->Find("Rectangle");
        ASSERT_EQ(rects.size(), 1u);
        // Drawing makes up for the missing init: the cell is still filled with the button face
        // colour.
        EXPECT_EQ(rects[0]->brush.GetColor(), GetSysColor(COLOR_BTNFACE));
        EXPECT_TRUE(dc->GetCurrentBrush().IsNull()) << "later frames are hollow";
    }
    // The third cell was the only one left, so the brush made while drawing it goes with it.
    EXPECT_FALSE(CDummyField::HasFillBrush());
}

TEST(EmptyCells, DrawOnlyTheirLeftBorder) {
    auto dc = MakeRecordingDC();
    CEmptyField field(20);
    CPoint origin(5, 40);
    field.Draw(dc.get(), origin, &kCell, 32, 0);
    // The line runs from one pixel above the origin, 39, to 40 + 32 = 72, the same height as the
    // frames of other cells.
    EXPECT_EQ(dc->Lines("LineTo"), (std::vector<std::string>{"LineTo 5,72"}));
    EXPECT_EQ(dc->Find("MoveTo")[0]->points[0], CPoint(5, 39));
    EXPECT_TRUE(dc->Find("Rectangle").empty());
    // The origin moves on by 20 + 1 columns less the shared pixel, as for a framed cell, so an
    // empty cell keeps the row aligned.
    EXPECT_EQ(origin.x, 5 + 21 * 9 - 1);
}

} // namespace

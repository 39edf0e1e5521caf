/*
 * Builds state tables and Always tables in memory, edits them through the table's own calls, and
 * checks the rows, counts, cursor and stored bytes that result. The fixture's machine supplies the
 * names that cell texts resolve to, so the texts set here have to use names it holds. Row tests
 * keep raw pointers to rows the table owns, which tells a row that moved from one that was
 * replaced. Record tests compose the expected bytes by hand with small helpers, compare them with
 * what the table stores, then load them into another table and store again.
 */
#include "model/ArchiveBytes.h"
#include "model/ArchiveHelpers.h"
#include "model/TableFixture.h"
#include "model/diagram/FsmGraphicObject.h"
#include "model/table/TableFieldIter.h"

#include <gtest/gtest.h>

namespace {

// Packs a name reference into the stored 32-bit form: bit 0 set, the dictionary from bit 8, the
// slot from bit 16. Name(2, 1) is 1 | 0x200 | 0x10000 = 0x10201, which stands for S2. Slots count
// from 0, whereas state ids count from 1.
constexpr DWORD Name(int dict, int slot) {
    return 1u | (DWORD(dict) << 8) | (DWORD(slot) << 16);
}

// Appends one field as height, kind and token count in 16 bits, followed by 32 bits a token. An
// empty field therefore still takes its three words, with a count of 0. The same builder comes
// back so that calls can be chained.
ArchiveBytes& Cell(ArchiveBytes& bytes, int height, int kind, std::vector<DWORD> tokens = {}) {
    bytes.U16(WORD(height)).U16(WORD(kind)).U16(WORD(tokens.size()));
    for (DWORD t : tokens)
        bytes.U32(t);
    return bytes;
}

// The state row's name cell comes first and its three action cells after two further words. The
// clear action has height 0 but is still part of the record, so leaving it out would shift
// everything behind it.
ArchiveBytes& EmptyStateRow(ArchiveBytes& bytes, std::vector<DWORD> name = {}) {
    bytes.U16(3);
    Cell(bytes, 1, FIELD_STATE_NAME, std::move(name));
    bytes.U16(3).U16(3);
    Cell(bytes, 1, FIELD_ENTRY_ACTION);
    Cell(bytes, 0, FIELD_CLEAR_ACTION);
    return Cell(bytes, 1, FIELD_EXIT_ACTION);
}

// Used for state tables and for the Always table alike, since the bytes of an input row do not
// tell which class of row wrote them.
ArchiveBytes& InputRow(ArchiveBytes& bytes, std::vector<DWORD> condition = {},
                       std::vector<DWORD> action = {}) {
    bytes.U16(1);
    Cell(bytes, 1, FIELD_INPUT_CONDITION, std::move(condition));
    return Cell(bytes, 1, FIELD_INPUT_ACTION, std::move(action));
}

// Two cells make up the record of a transition row. The dummy cell drawn in its third column has
// no bytes here.
ArchiveBytes& TransRow(ArchiveBytes& bytes, std::vector<DWORD> next = {}, std::vector<DWORD> condition = {}) {
    bytes.U16(1);
    Cell(bytes, 1, FIELD_NEXT_STATE, std::move(next));
    return Cell(bytes, 1, FIELD_TRANS_CONDITION, std::move(condition));
}

class Tables : public ::testing::Test {
protected:
    CTableMachine machine;

    // Lists the runtime class names from the head down, so one comparison covers the number of
    // rows, their order and their exact classes, derived ones included.
    static std::vector<std::string> RowClasses(const CTable& table) {
        std::vector<std::string> classes;
        for (const auto& row : table.GetRowList())
            classes.push_back(row->GetRuntimeClass()->m_lpszClassName);
        return classes;
    }
};

TEST_F(Tables, NewTableShape) {
    auto table = MakeTable(&machine);
    EXPECT_EQ(RowClasses(*table), (std::vector<std::string>{"CState", "CInput", "CTrans"}));
    EXPECT_EQ(table->GetInputRowCount(), 1);
    EXPECT_EQ(table->GetTransRowCount(), 1);
    // The comment is not a row. With the cursor on it the number is -1 while the row pointer is
    // the head, so the number is what tells the comment from the state row, which is row 0.
    EXPECT_EQ(table->GetCursorRowNumber(), -1);
    EXPECT_EQ(table->GetCursorRow(), table->GetHead());
    EXPECT_FALSE(table->GetComment()->IsSelected());
    EXPECT_EQ(table->GetStateKind(), 0);
    EXPECT_EQ(table->GetGraphicObject(), nullptr);
    std::string name;
    table->GetStateName(name);
    EXPECT_EQ(name, "S1");

    CAlwaysTable always(&machine);
    always.Init(&machine);
    EXPECT_EQ(RowClasses(always), (std::vector<std::string>{"CAlwaysInput"}));
    always.GetStateName(name);
    EXPECT_EQ(name, "Always");
    // The Always table has a fixed name but no state behind it: the id is -1 and there is no state
    // row to ask for. Code that handles both table types has to expect a null state row.
    EXPECT_EQ(always.GetStateId(), -1);
    EXPECT_EQ(always.GetStateKind(), 2);
    EXPECT_EQ(always.GetStateRow(), nullptr);
}

TEST_F(Tables, InitWithANameThatDoesNotParseLeavesItEmpty) {
    auto table = MakeTable(&machine, 1, 1, "no such state");
    // Filled beforehand, so the test sees that GetStateName clears the string when there is no
    // name instead of leaving it as it was.
    std::string name = "x";
    table->GetStateName(name);
    EXPECT_EQ(name, "");
    EXPECT_EQ(table->GetStateId(), -1);
    EXPECT_EQ(MakeTable(&machine, 1, 1, "S2")->GetStateId(), 2) << "1-based in the sorted names";
}

TEST_F(Tables, InsertAppendAndDeleteRowsKeepCountsAndCursor) {
    auto table = MakeTable(&machine, 2, 2);
    // Cursor on the second input row's condition: row number 2.
    table->SetCursor(CURSOR_FIRST, TRUE);
    // From the comment the six steps are name, entry, exit, condition and action of the first
    // input row, then the condition of the second.
    for (int i = 0; i < 6; ++i)
        table->MoveCursorHorizontal(+1);
    ASSERT_EQ(table->GetCursorRowNumber(), 2);
    CTableItem* cursorRow = table->GetCursorRow();

    // The editor inserts before the cursor row and then offsets the cursor.
    ASSERT_EQ(table->InsertInputRow(std::make_unique<CInput>(&machine), cursorRow), 0);
    // Inserting leaves the cursor number at 2 although the cursor row has moved to index 3. The
    // caller has to add the offset, or the number would point at the new row.
    table->OffsetCursorRowIndex(+1);
    EXPECT_EQ(table->GetInputRowCount(), 3);
    EXPECT_EQ(table->GetCursorRowNumber(), 3);
    EXPECT_EQ(table->GetRowList()[3].get(), cursorRow);

    auto first = std::make_unique<CTrans>(&machine);
    // Taken before the move, because afterwards the unique_ptr is empty and the table owns the
    // row.
    CTrans* firstPtr = first.get();
    ASSERT_EQ(table->InsertTransRow(std::move(first), table->GetTransRow(0)), 0);
    EXPECT_EQ(table->GetTransRow(0), firstPtr) << "inserted before the first transition it becomes the first";
    EXPECT_EQ(table->GetTransRowCount(), 3);
    // With a null anchor the row goes behind the last input row and not to the end of the table,
    // so the transitions stay together below it: 2 + 1 + 1 input rows, then 2 + 1 transitions.
    ASSERT_EQ(table->AppendInputRow(std::make_unique<CInput>(&machine), nullptr), 0);
    EXPECT_EQ(RowClasses(*table), (std::vector<std::string>{"CState", "CInput", "CInput", "CInput", "CInput",
                                                            "CTrans", "CTrans", "CTrans"}));

    // Deleting an input row above the cursor row keeps the number on the cursor row.
    ASSERT_TRUE(table->DeleteInputRow(table->GetInputRow(0)));
    EXPECT_EQ(table->GetInputRowCount(), 3);
    // Unlike insertion, deletion corrects the number itself: the cursor row moves from index 3 to
    // 2 and the number goes with it, without a call to OffsetCursorRowIndex.
    EXPECT_EQ(table->GetCursorRowNumber(), 2);
    EXPECT_EQ(table->GetRowList()[2].get(), cursorRow);
    // And deleting one below it leaves the number alone.
    ASSERT_TRUE(table->DeleteInputRow(table->GetInputRow(2)));
    EXPECT_EQ(table->GetCursorRowNumber(), 2);
    EXPECT_EQ(table->GetCursorRow(), cursorRow);
}

TEST_F(Tables, RowsGoOnlyWhereTheirKindIs) {
    auto table = MakeTable(&machine, 2, 3);
    // Taken before the refused calls. A call that answers -1 or FALSE must leave the row list and
    // both counts as they were.
    const std::size_t rows = table->GetRowList().size();
    EXPECT_EQ(table->InsertInputRow(std::make_unique<CInput>(&machine), table->GetTransRow(1)), -1);
    EXPECT_EQ(table->InsertInputRow(std::make_unique<CInput>(&machine), table->GetHead()), -1);
    EXPECT_EQ(table->InsertTransRow(std::make_unique<CTrans>(&machine), table->GetInputRow(0)), -1);
    EXPECT_EQ(table->AppendTransRow(std::make_unique<CTrans>(&machine), table->GetInputRow(0)), -1);
    EXPECT_EQ(table->AppendInputRow(std::make_unique<CInput>(&machine), table->GetTransRow(0)), -1);
    EXPECT_FALSE(table->DeleteInputRow(table->GetTransRow(0)));
    EXPECT_FALSE(table->DeleteTransRow(table->GetInputRow(0)));
    EXPECT_FALSE(table->DeleteInputRow(nullptr));
    EXPECT_EQ(table->GetRowList().size(), rows);
    EXPECT_EQ(table->GetInputRowCount(), 2);
    EXPECT_EQ(table->GetTransRowCount(), 3);

    // After the last input row a transition row becomes the first one.
    auto row = std::make_unique<CTrans>(&machine);
    CTrans* rowPtr = row.get();
    // The last input row is a valid anchor for appending a transition, although it is of the other
    // kind, because the new row still lands at the top of the transitions. The first input row was
    // refused above, as a transition there would split the input rows.
    ASSERT_EQ(table->AppendTransRow(std::move(row), table->GetInputRow(1)), 0);
    EXPECT_EQ(table->GetTransRow(0), rowPtr);
    // After the state row an input row becomes the first one.
    auto input = std::make_unique<CInput>(&machine);
    CInput* inputPtr = input.get();
    ASSERT_EQ(table->AppendInputRow(std::move(input), table->GetHead()), 0);
    EXPECT_EQ(table->GetInputRow(0), inputPtr);
}

TEST_F(Tables, LastRowOfAKindIsEmptiedInsteadOfDeleted) {
    auto table = MakeTable(&machine);
    CInput* input = table->GetInputRow(0);
    ASSERT_EQ(input->GetConditionField().SetText("a", 0), 0);
    input->SetCursor(CURSOR_FIRST, FALSE);
    // The height applies to the field the row's cursor is on, which is why the cursor is put on
    // the condition first. Emptying the row has to bring this 4 back to 1 as well as clear the
    // text.
    input->SetCursorFieldHeight(4);
    EXPECT_TRUE(table->DeleteInputRow(input));
    EXPECT_EQ(table->GetInputRowCount(), 1);
    // The same object stays in the table, so pointers to the last row of a kind remain valid after
    // the call.
    EXPECT_EQ(table->GetInputRow(0), input);
    EXPECT_EQ(TextOf(input->GetConditionField()), "");
    EXPECT_EQ(input->GetConditionField().GetHeight(), 1);
    EXPECT_EQ(input->GetHeight(), 1);

    CTrans* trans = table->GetTransRow(0);
    ASSERT_EQ(trans->GetNextStateField().SetText("S2", 0), 0);
    // For the last transition the answer is FALSE although its texts are cleared, while the last
    // input row gives TRUE. FALSE here does not mean that nothing changed.
    EXPECT_FALSE(table->DeleteTransRow(trans));
    EXPECT_EQ(table->GetTransRowCount(), 1);
    EXPECT_EQ(TextOf(trans->GetNextStateField()), "");
}

TEST_F(Tables, DeletingTheFirstOfTwoTransitions) {
    auto table = MakeTable(&machine, 1, 2);
    CTrans* second = table->GetTransRow(1);
    // The cursor on the first transition row: deleting it moves the cursor up first.
    table->SetCursor(CURSOR_LAST, TRUE);
    table->MoveCursorVertical(-1);
    // The state row is 0, the input row 1 and the transitions 2 and 3, so one step up from the
    // last row gives 2.
    ASSERT_EQ(table->GetCursorRowNumber(), 2);
    EXPECT_TRUE(table->DeleteTransRow(table->GetTransRow(0)));
    EXPECT_EQ(table->GetTransRow(0), second);
    EXPECT_EQ(table->GetTransRowCount(), 1);
    EXPECT_EQ(table->GetCursorRowNumber(), 1);
    EXPECT_EQ(table->GetCursorRow(), table->GetInputRow(0));
    EXPECT_EQ(table->GetCursorKind(), FIELD_INPUT_CONDITION);
}

TEST_F(Tables, DeletingTheCursorRowItselfLeavesTheCursorOnARow) {
    auto table = MakeTable(&machine, 3, 1);
    table->SetCursor(CURSOR_FIRST, TRUE);
    for (int i = 0; i < 6; ++i) // comment, name, entry, exit, row 1 condition, action, row 2 condition
        table->MoveCursorHorizontal(+1);
    ASSERT_EQ(table->GetCursorRowNumber(), 2);
    // Fetched before the deletion, since afterwards two input rows are left and index 2 no longer
    // exists.
    CTableItem* next = table->GetInputRow(2);
    EXPECT_TRUE(table->DeleteInputRow(table->GetCursorRow()));
    EXPECT_EQ(table->GetCursorRow(), next);
    // The following row moves up into the place of the deleted one, so the number stays 2 while
    // the row it stands for changes. The pointer and the number have to be updated together, with
    // exactly one cell left selected.
    EXPECT_EQ(table->GetCursorRowNumber(), 2);
    EXPECT_EQ(CountSelected(*table), 1);
}

TEST_F(Tables, DeletingAnAlwaysRowKeepsTheCursorNumberOnTheCursorRow) {
    CAlwaysTable always(&machine);
    always.Init(&machine);
    always.AppendInputRow(std::make_unique<CAlwaysInput>(&machine), nullptr);
    always.AppendInputRow(std::make_unique<CAlwaysInput>(&machine), nullptr);
    // The editor moves the cursor one row down off the row it deletes.
    always.SetCursor(CURSOR_FIRST, TRUE);
    always.MoveCursorVertical(+1); // row 0
    always.MoveCursorVertical(+1); // row 1
    // Without a state row the first input row is row 0, one less than in a state table. Two steps
    // down from the comment therefore end on row 1.
    ASSERT_EQ(always.GetCursorRowNumber(), 1);
    CTableItem* cursorRow = always.GetCursorRow();
    EXPECT_TRUE(always.DeleteInputRow(always.GetInputRow(0)));
    EXPECT_EQ(always.GetInputRowCount(), 2);
    EXPECT_EQ(always.GetCursorRow(), cursorRow);
    EXPECT_EQ(always.GetCursorRowNumber(), 0);
    // Two cells a row, counted from the first row: the condition of row 0 has index 0 once the row
    // above it is gone.
    EXPECT_EQ(always.GetCursorCellIndex(), 0 * 2);
    always.MoveCursorVertical(+1);
    EXPECT_EQ(always.GetCursorRowNumber(), 1);
    EXPECT_EQ(always.GetCursorRow(), always.GetInputRow(1));

    // With the cursor on the comment the head row can go too.
    always.SetCursor(CURSOR_KEEP, FALSE);
    always.SetCursor(CURSOR_FIRST, TRUE);
    // Two rows are left at this point, so the head is really removed and not just emptied. The
    // cursor row must then become the new head, or it would point to a deleted row while the
    // comment has the cursor.
    EXPECT_TRUE(always.DeleteInputRow(always.GetInputRow(0)));
    EXPECT_EQ(always.GetCursorRow(), always.GetHead());
    EXPECT_EQ(always.GetCursorRowNumber(), -1);
    EXPECT_EQ(always.GetCursorKind(), FIELD_COMMENT);
}

TEST_F(Tables, MovingRowsTakesTheCursorAlong) {
    auto table = MakeTable(&machine, 2, 2);
    table->SetCursor(CURSOR_FIRST, TRUE);
    for (int i = 0; i < 6; ++i)
        table->MoveCursorHorizontal(+1);
    ASSERT_EQ(table->GetCursorRowNumber(), 2);
    CTableItem* moved = table->GetCursorRow();

    EXPECT_TRUE(table->CanMoveCursorRowUp());
    // Rows change places within their own kind. A transition follows the last input row, but
    // swapping with it would mix the two groups, so the move down is refused.
    EXPECT_FALSE(table->CanMoveCursorRowDown()) << "the last input row";
    EXPECT_FALSE(table->MoveCursorRowDown());
    EXPECT_TRUE(table->MoveCursorRowUp());
    EXPECT_EQ(table->GetInputRow(0), moved);
    // The cursor number follows the row it was on, from 2 to 1, and the row stays the cursor row.
    // Moving it down again restores 2.
    EXPECT_EQ(table->GetCursorRowNumber(), 1);
    EXPECT_EQ(table->GetCursorRow(), moved);
    EXPECT_FALSE(table->MoveCursorRowUp()) << "the first input row";
    EXPECT_TRUE(table->MoveInputRowDown());
    EXPECT_EQ(table->GetInputRow(1), moved);

    // On the first transition row: up is refused, down changes places.
    table->MoveCursorVertical(+1);
    ASSERT_EQ(table->GetCursorRowKind(), CTable::ROW_TRANS);
    CTableItem* trans = table->GetCursorRow();
    EXPECT_FALSE(table->CanMoveCursorRowUp());
    EXPECT_FALSE(table->MoveTransRowUp());
    EXPECT_FALSE(table->MoveInputRowUp()) << "not an input row";
    EXPECT_TRUE(table->MoveTransRowDown());
    EXPECT_EQ(table->GetTransRow(1), trans);
    // State row 0, input rows 1 and 2, transitions 3 and 4: the swap takes the cursor from 3 to 4.
    EXPECT_EQ(table->GetCursorRowNumber(), 4);
    EXPECT_FALSE(table->MoveTransRowDown()) << "the table's last row";

    table->SetCursor(CURSOR_FIRST, TRUE);
    EXPECT_FALSE(table->CanMoveCursorRowUp()) << "the comment";
    EXPECT_FALSE(table->MoveCursorRowDown());
}

TEST_F(Tables, CopyHasTheRowsButNoNameNoBoxAndTheCursorOnTheComment) {
    auto source = MakeTable(&machine, 2, 1);
    source->GetComment()->SetText("note");
    ASSERT_EQ(source->GetInputRow(1)->GetActionField().SetText("x", 0), 0);
    ASSERT_EQ(source->GetTransRow(0)->GetNextStateField().SetText("S2", 0), 0);
    source->SetInitial(TRUE);
    // The table takes over the diagram object. The copy below has none of its own, so the two
    // tables do not share one.
    source->SetGraphicObject(std::make_unique<CFsmGraphicObjectState>("S1", 1, 1, CPoint(65, 150)));

    CTable copy;
    // The target is made without a machine and receives the owner from the source. Assignment
    // carries rows, comment and state kind across, leaves out the name and the diagram object, and
    // selects the comment.
    copy = *source;
    EXPECT_EQ(RowClasses(copy), RowClasses(*source));
    std::string name = "x";
    copy.GetStateName(name);
    EXPECT_EQ(name, "");
    EXPECT_EQ(copy.GetGraphicObject(), nullptr);
    EXPECT_EQ(copy.GetComment()->GetText(), "note");
    EXPECT_TRUE(copy.GetComment()->IsSelected());
    EXPECT_EQ(copy.GetCursorRowNumber(), -1);
    EXPECT_EQ(copy.GetStateKind(), 1);
    EXPECT_EQ(TextOf(copy.GetInputRow(1)->GetActionField()), "x");
    EXPECT_EQ(TextOf(copy.GetTransRow(0)->GetNextStateField()), "S2");
    EXPECT_EQ(copy.GetOwner(), &machine);

    // The name is a separate step after the assignment, for callers that want the copy to stand
    // for the same state.
    copy.CopyStateNameFrom(source.get());
    copy.GetStateName(name);
    EXPECT_EQ(name, "S1");

    CAlwaysTable always(&machine);
    always.Init(&machine);
    always.AppendInputRow(std::make_unique<CAlwaysInput>(&machine), nullptr);
    ASSERT_EQ(always.GetInputRow(1)->GetConditionField().SetText("b", 0), 0);
    CAlwaysTable alwaysCopy;
    alwaysCopy = always;
    EXPECT_EQ(RowClasses(alwaysCopy), (std::vector<std::string>{"CAlwaysInput", "CAlwaysInput"}));
    EXPECT_EQ(TextOf(alwaysCopy.GetInputRow(1)->GetConditionField()), "b");
}

TEST_F(Tables, RecordGoldenBytesAndRoundTrip) {
    auto table = MakeTable(&machine, 3, 2);
    table->GetComment()->SetText("Door");
    ASSERT_EQ(table->GetInputRow(1)->GetConditionField().SetText("a", 0), 0);
    ASSERT_EQ(table->GetTransRow(1)->GetNextStateField().SetText("S2", 0), 0);

    ArchiveBytes golden;
    // A leading 1, the comment and both row counts come before any row. The rows follow in table
    // order: state row, three input rows, two transitions.
    golden.U16(1).Str("Door").U16(3).U16(2);
    EmptyStateRow(golden, {Name(2, 0)});
    InputRow(golden);
    InputRow(golden, {Name(0, 1)});
    InputRow(golden);
    TransRow(golden);
    TransRow(golden, {Name(2, 1)});
    const auto stored = StoreBytes([&](CArchive& ar) { table->Serialize(ar); });
    EXPECT_EQ(stored, golden.Bytes());

    CTable loaded(&machine);
    loaded.Init(&machine, nullptr);
    LoadBytes(stored, [&](CArchive& ar) { loaded.Serialize(ar); });
    // Init gave this table one input row and one transition. Loading replaces them, so the counts
    // are those of the record and not sums.
    EXPECT_EQ(loaded.GetInputRowCount(), 3);
    EXPECT_EQ(loaded.GetTransRowCount(), 2);
    EXPECT_EQ(TextOf(loaded.GetTransRow(1)->GetNextStateField()), "S2");
    EXPECT_EQ(loaded.GetCursorRowNumber(), -1);
    // Storing again and comparing bytes also covers what the checks above do not ask for, such as
    // field heights and empty cells.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { loaded.Serialize(ar); }), stored);

    // Made by name, as a clipboard record is read: it needs no Init first.
    CTable byName(&machine);
    LoadBytes(stored, [&](CArchive& ar) { byName.Serialize(ar); });
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { byName.Serialize(ar); }), stored);
}

TEST_F(Tables, AlwaysRecordGoldenBytesAndRoundTrip) {
    CAlwaysTable always(&machine);
    always.Init(&machine);
    always.AppendInputRow(std::make_unique<CAlwaysInput>(&machine), nullptr);
    ASSERT_EQ(always.GetInputRow(0)->GetActionField().SetText("x", 0), 0);
    ArchiveBytes golden;
    // The Always record has one row count and neither a state row nor transitions, so it cannot be
    // read as the record of a state table.
    golden.U16(1).Str("").U16(2);
    InputRow(golden, {}, {Name(1, 0)});
    InputRow(golden);
    const auto stored = StoreBytes([&](CArchive& ar) { always.Serialize(ar); });
    EXPECT_EQ(stored, golden.Bytes());
    CAlwaysTable loaded(&machine);
    LoadBytes(stored, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { loaded.Serialize(ar); }), stored);
    // The record names no row class, so the loading table has to create the Always kind of input
    // row itself.
    EXPECT_TRUE(loaded.GetInputRow(1)->IsKindOf(RUNTIME_CLASS(CAlwaysInput)));
}

TEST_F(Tables, DamagedRecordsAreRefusedAndChangeNothing) {
    struct Case {
        const char* what;
        bool always;
        ArchiveBytes bytes;
        int cause;
    };
    std::vector<Case> cases;
    {
        ArchiveBytes b;
        // No transition row follows although one is announced. The expected cause is badIndex and
        // not endOfFile, so the zero count has to be refused before the rows run out.
        b.U16(1).Str("").U16(0).U16(1);
        EmptyStateRow(b);
        cases.push_back({"no input rows", false, b, CArchiveException::badIndex});
    }
    {
        ArchiveBytes b;
        b.U16(1).Str("").U16(1).U16(0);
        EmptyStateRow(b);
        InputRow(b);
        cases.push_back({"no transition rows", false, b, CArchiveException::badIndex});
    }
    {
        ArchiveBytes b;
        b.U16(1).Str("").U16(0);
        cases.push_back({"always without rows", true, b, CArchiveException::badIndex});
    }
    {
        ArchiveBytes b;
        // Both counts are the largest a 16-bit word holds, but the data ends after one input row.
        // Such counts are not refused as an index; the load fails when the bytes run out.
        b.U16(1).Str("").U16(0xFFFF).U16(0xFFFF);
        EmptyStateRow(b);
        InputRow(b);
        cases.push_back({"cut short", false, b, CArchiveException::endOfFile});
    }
    for (auto& c : cases) {
        std::unique_ptr<CTable> table;
        if (c.always) {
            auto always = std::make_unique<CAlwaysTable>(&machine);
            always->Init(&machine);
            table = std::move(always);
        } else {
            table = MakeTable(&machine, 2, 1);
        }
        // Comparing the stored form before and after shows that a failed load leaves no trace.
        // This needs the loaded rows and counts held apart until the whole record has been read.
        const auto before = StoreBytes([&](CArchive& ar) { table->Serialize(ar); });
        EXPECT_EQ(LoadCause(c.bytes.Bytes(), [&](CArchive& ar) { table->Serialize(ar); }), c.cause) << c.what;
        EXPECT_EQ(StoreBytes([&](CArchive& ar) { table->Serialize(ar); }), before) << c.what;
    }
}

TEST_F(Tables, NameLookupsAcrossRows) {
    auto table = MakeTable(&machine, 2, 2);
    ASSERT_EQ(table->GetStateRow()->GetStateField().GetExit().SetText("y", 0), 0);
    ASSERT_EQ(table->GetInputRow(1)->GetConditionField().SetText("a & b", 0), 0);
    ASSERT_EQ(table->GetTransRow(0)->GetNextStateField().SetText("S2", 0), 0);
    ASSERT_EQ(table->GetTransRow(0)->GetConditionField().SetText("a & c", 0), 0);
    ASSERT_EQ(table->GetTransRow(1)->GetNextStateField().SetText("S3", 0), 0);
    table->GetComment()->SetText("z");

    struct Use {
        CToken token;
        BOOL used;
    };
    // A token gives the dictionary and the slot: 0 for inputs, 1 for actions, 2 for states. Name,
    // condition and action cells are searched in the state row, input rows and transition rows.
    const Use uses[] = {
        {CToken(0, 2), TRUE},  // b: an input condition
        {CToken(0, 3), TRUE},  // c: a transition condition
        {CToken(1, 1), TRUE},  // y: the exit action
        {CToken(1, 2), FALSE}, // z: only in the comment, which is not searched
        {CToken(2, 0), TRUE},  // S1: the state name
        {CToken(2, 2), TRUE},  // S3
        {CToken(0, 4), FALSE}, // go
    };
    for (const auto& u : uses)
        EXPECT_EQ(table->UsesToken(u.token), u.used) << u.token.Code();

    EXPECT_EQ(table->FindTransRow("S2", "a&c"), table->GetTransRow(0)) << "blanks of the cells are removed";
    EXPECT_EQ(table->FindTransRow("S2", "a & c"), nullptr) << "the arguments are compared as passed";
    EXPECT_EQ(table->FindTransRow("S3", ""), table->GetTransRow(1));
    EXPECT_EQ(table->GetTransRowIndex(table->GetTransRow(1)), 1);
    EXPECT_EQ(table->GetTransRowIndex(nullptr), -1);
    // The comment takes index 0, so these are one more than the positions in the token lists
    // below: 9 and 11 against 8 and 10, with two cells a row.
    EXPECT_EQ(table->GetTransRowCellIndex(table->GetTransRow(0)), 2 * 2 + 5);
    EXPECT_EQ(table->GetTransRowCellIndex(table->GetTransRow(1)), 2 * 2 + 7);
    EXPECT_EQ(table->GetTransRow(2), nullptr);
    EXPECT_EQ(table->GetTransRow(-1), nullptr);

    std::vector<CTokenList*> lists;
    int inputs = 0;
    int transitions = 0;
    table->GetTokenLists(lists, inputs, transitions);
    EXPECT_EQ(inputs, 2);
    EXPECT_EQ(transitions, 2);
    std::vector<CField*> fields;
    CTableFieldIter iter(table.get());
    while (CField* field = iter.Next())
        fields.push_back(field);
    // Four fields of the state row, two for each of the two input rows and two for each of the two
    // transitions give 12. The clear action counts although it has no height.
    ASSERT_EQ(lists.size(), 4u + 2 * 2 + 2 * 2);
    ASSERT_EQ(fields.size(), lists.size());
    std::vector<int> kinds;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        EXPECT_EQ(fields[i]->GetTokenList(), lists[i]) << "the same field order";
        kinds.push_back(lists[i]->GetKind());
    }
    EXPECT_EQ(kinds, (std::vector<int>{0, 1, 2, 3, 4, 5, 4, 5, 6, 7, 6, 7}));
}

TEST_F(Tables, AlwaysTableListsAndText) {
    CAlwaysTable always(&machine);
    always.Init(&machine);
    always.AppendInputRow(std::make_unique<CAlwaysInput>(&machine), nullptr);
    ASSERT_EQ(always.GetInputRow(0)->GetConditionField().SetText("go", 0), 0);
    ASSERT_EQ(always.GetInputRow(0)->GetActionField().SetText("motor_on", 0), 0);
    ASSERT_EQ(always.GetInputRow(1)->GetConditionField().SetText("stop", 0), 0);
    std::string text;
    always.GetRowsText(text);
    // Rows are joined by a line feed with none at the end, and the slash stays when the action is
    // empty.
    EXPECT_EQ(text, "go / motor_on\nstop / ");

    std::vector<CTokenList*> lists;
    int inputs = 0;
    // Starts at 5 to show that the call writes the count even when there are no transitions.
    int transitions = 5;
    always.GetTokenLists(lists, inputs, transitions);
    EXPECT_EQ(lists.size(), 4u);
    EXPECT_EQ(inputs, 2);
    EXPECT_EQ(transitions, 0);
    CAlwaysTableFieldIter iter(&always);
    int n = 0;
    while (iter.Next() != nullptr)
        ++n;
    EXPECT_EQ(n, 4);
    // The answer is 0, as for a row that was taken, yet the row is not kept. Callers must look at
    // the row count to learn whether anything was added.
    EXPECT_EQ(always.AppendTransRow(std::make_unique<CTrans>(&machine), nullptr), 0);
    EXPECT_EQ(always.GetRowList().size(), 2u) << "the Always table takes no transition rows";
    EXPECT_TRUE(always.MoveTransRowUp());
}

} // namespace

/*
 * Tests the state, input, transition and comment rows one at a time, with no table around them.
 * Stored bytes are compared with records built by hand from the name codes defined first; cursor
 * codes, heights, moves, copying, drawing and XML follow. Each fixture test gets a fresh machine,
 * which supplies the names that cell texts refer to, and a device context that records what is
 * drawn. Storing and loading are checked against each other, as are writing and reading XML, so a
 * change to one side must be matched on the other.
 */
#include "model/ArchiveBytes.h"
#include "model/ArchiveHelpers.h"
#include "model/TableFixture.h"
#include "model/table/Comment.h"
#include "model/table/Input.h"
#include "model/table/State.h"
#include "model/table/Trans.h"
#include "model/xml/XMLWriter.h"
#include "model/xml/XmlDoc.h"
#include "platform/core/UiServices.h"

#include <gtest/gtest.h>

namespace {

// Token codes of the fixture's names: type 1, the dictionary byte, the slot.
constexpr DWORD Name(int dict, int slot) {
    // The type is in the low byte, the dictionary in the next and the slot in the upper half:
    // Name(2, 1) is 1 + 0x200 + 0x10000 = 0x10201. A dictionary number above 255 would run into
    // the slot bits.
    return 1u | (DWORD(dict) << 8) | (DWORD(slot) << 16);
}
constexpr DWORD kInputA = Name(0, 1); // slot 0 of the inputs is "Always"
constexpr DWORD kInputB = Name(0, 2);
constexpr DWORD kOutputX = Name(1, 0);
constexpr DWORD kStateS1 = Name(2, 0);
constexpr DWORD kStateS2 = Name(2, 1);

// A cell record: u16 height, u16 kind, u16 count, the tokens.
ArchiveBytes& Cell(ArchiveBytes& bytes, int height, int kind, std::vector<DWORD> tokens = {}) {
    bytes.U16(WORD(height)).U16(WORD(kind)).U16(WORD(tokens.size()));
    for (DWORD t : tokens)
        bytes.U32(t);
    return bytes;
}

class Rows : public ::testing::Test {
protected:
    CTableMachine machine;
    std::unique_ptr<CRecordingDC> dc = MakeRecordingDC();
};

TEST_F(Rows, RecordsAndRoundTrip) {
    CState state(&machine);
    ASSERT_EQ(state.GetNameField().SetText("S1", 0), 0);
    ArchiveBytes stateBytes;
    // A record starts with the height of the row, here entry 1 + exit 1 + 1 = 3.
    stateBytes.U16(3);
    Cell(stateBytes, 1, FIELD_STATE_NAME, {kStateS1});
    stateBytes.U16(3).U16(3);
    Cell(stateBytes, 1, FIELD_ENTRY_ACTION);
    // The clear action has its place in the record even when empty, with height 0 and no tokens.
    // Leaving it out would shift the exit action.
    Cell(stateBytes, 0, FIELD_CLEAR_ACTION);
    Cell(stateBytes, 1, FIELD_EXIT_ACTION);

    CInput input(&machine);
    ASSERT_EQ(input.GetConditionField().SetText("a", 0), 0);
    ASSERT_EQ(input.GetActionField().SetText("x", 0), 0);
    ArchiveBytes inputBytes;
    inputBytes.U16(1);
    Cell(inputBytes, 1, FIELD_INPUT_CONDITION, {kInputA});
    Cell(inputBytes, 1, FIELD_INPUT_ACTION, {kOutputX});

    CTrans trans(&machine);
    ASSERT_EQ(trans.GetNextStateField().SetText("S2", 0), 0);
    ASSERT_EQ(trans.GetConditionField().SetText("b", 0), 0);
    trans.SetPriority(7);
    trans.SetPosition(CPoint(30, 40));
    ArchiveBytes transBytes; // neither priority nor position nor the third cell
    transBytes.U16(1);
    Cell(transBytes, 1, FIELD_NEXT_STATE, {kStateS2});
    Cell(transBytes, 1, FIELD_TRANS_CONDITION, {kInputB});

    CComment comment;
    comment.SetText("Waits for the door.");
    // Two lines for a text of one line, so a stored height can be told from a measured one.
    comment.SetCursorFieldHeight(2);
    ArchiveBytes commentBytes;
    commentBytes.U16(2).Str("Waits for the door.");

    struct Case {
        const char* row;
        CTableItem* item;
        // Makes the empty row that the record is loaded into. The input record goes into two
        // classes, which must therefore share one layout.
        std::function<std::unique_ptr<CTableItem>()> make;
        const ArchiveBytes& golden;
    };
    const Case cases[] = {
        {"state", &state, [&] { return std::make_unique<CState>(&machine); }, stateBytes},
        {"input", &input, [&] { return std::make_unique<CInput>(&machine); }, inputBytes},
        {"always input", &input, [&] { return std::make_unique<CAlwaysInput>(&machine); }, inputBytes},
        {"transition", &trans, [&] { return std::make_unique<CTrans>(&machine); }, transBytes},
        {"comment", &comment, [] { return std::make_unique<CComment>(); }, commentBytes},
    };
    for (const auto& c : cases) {
        // Comparing with fixed bytes before the round trip catches a writer and a loader that are
        // wrong in the same way, which a round trip alone would miss.
        EXPECT_EQ(StoreBytes([&](CArchive& ar) { c.item->Serialize(ar); }), c.golden.Bytes()) << c.row;
        auto loaded = c.make();
        LoadBytes(c.golden.Bytes(), [&](CArchive& ar) { loaded->Serialize(ar); });
        EXPECT_EQ(StoreBytes([&](CArchive& ar) { loaded->Serialize(ar); }), c.golden.Bytes()) << c.row;
    }

    CTrans loaded(&machine);
    LoadBytes(transBytes.Bytes(), [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.GetPriority(), 0);
    EXPECT_EQ(loaded.GetPosition(), CPoint(0, 0));
    CComment loadedComment;
    LoadBytes(commentBytes.Bytes(), [&](CArchive& ar) { loadedComment.Serialize(ar); });
    EXPECT_EQ(loadedComment.GetTextHeight(), 2);
    EXPECT_EQ(loadedComment.GetHeight(), 2);
}

TEST_F(Rows, CursorCodesAndKinds) {
    CState state(&machine);
    CInput input(&machine);
    CTrans trans(&machine);
    CComment comment;
    struct Case {
        CTableItem* row;
        int where;
        int kind;
        bool selects = true;
    };
    // The cases share their rows, so their order matters: the entries with code 3 and CURSOR_KEEP
    // expect the kind left by the case before. In an input row 0 and 1 both mean the condition and
    // 2 the action, while in a transition 0 is the next state and both 1 and 2 mean the condition.
    const Case cases[] = {
        {&state, CURSOR_FIRST, FIELD_STATE_NAME},
        {&state, CURSOR_LAST, FIELD_EXIT_ACTION},
        {&state, 0, FIELD_ENTRY_ACTION},
        {&state, 1, FIELD_CLEAR_ACTION},
        {&state, 2, FIELD_EXIT_ACTION},
        {&input, CURSOR_FIRST, FIELD_INPUT_CONDITION},
        {&input, CURSOR_LAST, FIELD_INPUT_ACTION},
        {&input, 0, FIELD_INPUT_CONDITION},
        {&input, 1, FIELD_INPUT_CONDITION},
        {&input, 3, FIELD_INPUT_CONDITION, false}, // names no cell: nothing changes
        {&input, CURSOR_KEEP, FIELD_INPUT_CONDITION},
        {&input, 2, FIELD_INPUT_ACTION},
        {&trans, CURSOR_FIRST, FIELD_NEXT_STATE},
        {&trans, CURSOR_LAST, FIELD_TRANS_CONDITION},
        {&trans, 0, FIELD_NEXT_STATE},
        {&trans, 3, FIELD_NEXT_STATE, false},
        {&trans, 1, FIELD_TRANS_CONDITION},
        {&trans, 2, FIELD_TRANS_CONDITION},
        {&comment, CURSOR_FIRST, FIELD_COMMENT},
    };
    for (const auto& c : cases) {
        c.row->SetCursor(c.where, TRUE);
        EXPECT_EQ(c.row->GetCursorKind(), c.kind)
            << c.row->GetRuntimeClass()->m_lpszClassName << " " << c.where;
        if (CField* field = c.row->GetCurrentField()) {
            EXPECT_EQ(field->IsSelected(), c.selects);
            // Without this, a case that should select nothing would find the selection of the case
            // before it.
            field->SetSelected(FALSE);
        }
    }
}

TEST_F(Rows, HeightIsTheTallestEditableCell) {
    CInput input(&machine);
    input.SetCursor(CURSOR_FIRST, FALSE);
    EXPECT_EQ(input.SetCursorFieldHeight(3), 3);
    input.SetCursor(CURSOR_LAST, FALSE);
    // The call returns the height of the row, not the one just set: max(3, 2) = 3. Once the
    // condition shrinks to 1 the action decides, max(1, 2) = 2.
    EXPECT_EQ(input.SetCursorFieldHeight(2), 3);
    input.SetCursor(CURSOR_FIRST, FALSE);
    EXPECT_EQ(input.SetCursorFieldHeight(1), 2) << "the taller cell shrank";

    CState state(&machine);
    state.SetCursor(CURSOR_LAST, FALSE);
    EXPECT_EQ(state.SetCursorFieldHeight(4), 6) << "entry 1 + exit 4 + 1";
    state.SetCursor(CURSOR_FIRST, FALSE);
    EXPECT_EQ(state.SetCursorFieldHeight(9), 9) << "a taller name";
    // Measuring replaces the heights set by hand, so the 9 is gone and empty cells give 1 + 1 + 1
    // = 3.
    EXPECT_EQ(state.CalcHeight(dc.get(), &kCell, 0), 3) << "measured: empty cells";

    CTrans trans(&machine);
    // Dictionary 0 holds the inputs, and the condition can only use names found there. Two names
    // of 25 characters joined by " & " make 53, too long for one line, so the condition takes two
    // and sets the height of the row.
    machine.AddNames(0, {"c234567890123456789012345", "d234567890123456789012345"});
    ASSERT_EQ(trans.GetConditionField().SetText("c234567890123456789012345 & d234567890123456789012345", 0),
              0);
    EXPECT_EQ(trans.CalcHeight(dc.get(), &kCell, 0), 2);
    EXPECT_EQ(trans.GetConditionField().GetHeight(), 2);
    EXPECT_EQ(trans.GetNextStateField().GetHeight(), 1);
}

TEST_F(Rows, MovesInsideAndOutOfARow) {
    CInput input(&machine);
    input.SetCursor(CURSOR_LAST, TRUE);
    // FALSE means that the cursor has left the row. The row unselects its cell itself, so no
    // selection stays behind when another row takes over.
    EXPECT_FALSE(input.MoveCursorHorizontal(+1)) << "right from the action";
    EXPECT_FALSE(input.GetActionField().IsSelected());
    input.SetCursor(CURSOR_FIRST, TRUE);
    EXPECT_TRUE(input.MoveCursorHorizontal(+1));
    EXPECT_TRUE(input.GetActionField().IsSelected());
    EXPECT_TRUE(input.MoveCursorHorizontal(-1));
    EXPECT_FALSE(input.MoveCursorHorizontal(-1)) << "left from the condition";
    EXPECT_FALSE(input.GetConditionField().IsSelected());
    // Preset to a value other than the expected one, so the check proves that the call reports the
    // cell it left.
    int old = -1;
    input.SetCursor(CURSOR_LAST, TRUE);
    EXPECT_FALSE(input.MoveCursorVertical(+1, &old));
    EXPECT_EQ(old, CInput::ACTION);
    EXPECT_FALSE(input.GetActionField().IsSelected());

    CState state(&machine);
    state.SetCursor(CStateField::ENTRY, TRUE);
    EXPECT_TRUE(state.MoveCursorHorizontal(-1)) << "left from the entry reaches the name";
    EXPECT_EQ(state.GetCursorKind(), FIELD_STATE_NAME);
    EXPECT_TRUE(state.GetNameField().IsSelected());
    EXPECT_TRUE(state.MoveCursorHorizontal(+1)) << "right from the name reaches the entry";
    EXPECT_EQ(state.GetCursorKind(), FIELD_ENTRY_ACTION);
    EXPECT_FALSE(state.GetNameField().IsSelected());
    // Goes from the entry straight to the exit; the clear action is reached by its cursor code,
    // not by this move.
    EXPECT_TRUE(state.MoveCursorHorizontal(+1));
    EXPECT_EQ(state.GetCursorKind(), FIELD_EXIT_ACTION);
    EXPECT_FALSE(state.MoveCursorHorizontal(+1)) << "right from the exit leaves the row";
    EXPECT_FALSE(state.GetStateField().GetExit().IsSelected());
    state.SetCursor(CURSOR_FIRST, TRUE);
    EXPECT_FALSE(state.MoveCursorHorizontal(-1));
    EXPECT_FALSE(state.GetNameField().IsSelected());
}

TEST_F(Rows, CopiesTakeTheEditableCells) {
    CState state(&machine);
    ASSERT_EQ(state.GetNameField().SetText("S1", 0), 0);
    ASSERT_EQ(state.GetStateField().GetEntry().SetText("x", 0), 0);
    CState stateCopy(&machine);
    // Assignment takes over the actions but not the name, just as a transition below keeps its own
    // priority of 0 instead of the 3. Code that needs these must set them after the copy.
    stateCopy = state;
    EXPECT_EQ(TextOf(stateCopy.GetNameField()), "") << "the name is not copied";
    EXPECT_EQ(TextOf(stateCopy.GetStateField().GetEntry()), "x");

    CTrans trans(&machine);
    ASSERT_EQ(trans.GetNextStateField().SetText("S2", 0), 0);
    trans.SetPriority(3);
    CTrans transCopy(&machine);
    transCopy = trans;
    EXPECT_EQ(TextOf(transCopy.GetNextStateField()), "S2");
    EXPECT_EQ(transCopy.GetPriority(), 0);
}

TEST_F(Rows, CommentOfThreeLines) {
    CComment comment;
    comment.SetText("one\r\ntwo\r\nthree");
    EXPECT_EQ(comment.CalcHeight(dc.get(), &kCell, 0), 3);
    EXPECT_EQ(comment.CalcHeight(dc.get(), &kCell, DRAW_NO_VISIBILITY_TEST), 3);
    CPoint origin(2, 10);
    comment.Draw(dc.get(), origin, &kCell, 0);
    // Draw moves the origin it is given down past the comment, 10 + 3 * 16 + 8 = 66, and leaves x
    // alone.
    EXPECT_EQ(origin, CPoint(2, 10 + 3 * 16 + 8));
    const auto texts = dc->Find("DrawText");
    ASSERT_EQ(texts.size(), 1u);
    // The box runs from 3 to 2 + 720 - 1 = 721 and from 10 to 74, one line taller than the text.
    EXPECT_EQ(texts[0]->rect, CRect(3, 10, 2 + 80 * 9 - 1, 10 + 4 * 16));
    EXPECT_EQ(texts[0]->flags, kCellTextFormat);

    dc->Clear();
    comment.SetSelected(TRUE);
    comment.Draw(dc.get(), origin, &kCell, 0);
    EXPECT_TRUE(dc->Records().empty()) << "the in-place editor shows the comment";
    comment.Draw(dc.get(), origin, &kCell, DRAW_NO_VISIBILITY_TEST);
    EXPECT_EQ(dc->Find("TextOut").size(), 3u) << "pictures wrap the text themselves";
}

// The row's XML as written, with LF line ends.
std::string WriteRow(const CTableItem& row) {
    CMemFile file;
    {
        // The writer is closed and gone before the bytes are read. An open count of 0 means that
        // the row ended every element it began, which also holds when it wrote none.
        CXMLWriter writer;
        writer.Open(file);
        EXPECT_TRUE(row.WriteXml(writer));
        EXPECT_EQ(writer.GetOpenCount(), 0u);
        writer.Close();
    }
    std::string text;
    for (auto byte : file.Data())
        if (byte != '\r')
            text += static_cast<char>(byte);
    return text;
}

// Returns what the row's own reading returns. A failure to parse or to find the element is
// recorded, but does not stop the test.
BOOL ReadRow(CTableItem& row, const std::string& xml, const char* element) {
    CXmlDoc doc;
    EXPECT_TRUE(doc.LoadFromMemory(xml)) << xml;
    CXmlNode node;
    EXPECT_TRUE(doc.FindChild(element, node)) << xml;
    return row.ReadXml(node);
}

TEST_F(Rows, XmlElementsOnlyForRowsWithNames) {
    CScopedHeadlessUi ui;
    CInput input(&machine);
    EXPECT_EQ(WriteRow(input), "") << "an empty input row";
    ASSERT_EQ(input.GetActionField().SetText("ignore", 0), 0);
    // The cell is not empty here, yet a keyword alone does not earn the row an element.
    EXPECT_EQ(WriteRow(input), "") << "only the keyword";
    ASSERT_EQ(input.GetConditionField().SetText("a & b", 0), 0);
    ASSERT_EQ(input.GetActionField().SetText("x y", 0), 0);
    const std::string inputXml = WriteRow(input);
    EXPECT_EQ(inputXml.rfind("<InputAction>", 0), 0u) << inputXml;
    EXPECT_LT(inputXml.find("a"), inputXml.find("x")) << "the condition before the action";
    CInput readInput(&machine);
    EXPECT_TRUE(ReadRow(readInput, inputXml, "InputAction"));
    EXPECT_EQ(TextOf(readInput.GetConditionField()), TextOf(input.GetConditionField()));
    EXPECT_EQ(TextOf(readInput.GetActionField()), TextOf(input.GetActionField()));

    CInput raw(&machine);
    // With these arguments the parser returns 0 for an unknown name and keeps it as raw text. Such
    // a row must still be written, or the text would vanish on saving.
    ASSERT_EQ(raw.GetConditionList()->Parse("unknown_name", TRUE, FALSE), 0);
    ASSERT_TRUE(raw.GetConditionList()->HasRawText());
    EXPECT_NE(WriteRow(raw).find("unknown_name"), std::string::npos) << "raw text is not lost";

    CTrans trans(&machine);
    trans.SetPosition(CPoint(30, -40));
    // A position alone produces no element either. Once a next state is set, x and y are written
    // as one attribute.
    EXPECT_EQ(WriteRow(trans), "");
    ASSERT_EQ(trans.GetNextStateField().SetText("S2", 0), 0);
    trans.SetPriority(7);
    const std::string transXml = WriteRow(trans);
    EXPECT_EQ(transXml.rfind("<Transition Pos=\"30;-40\">\n    <Priority>7</Priority>\n", 0), 0u) << transXml;
    CTrans readTrans(&machine);
    EXPECT_TRUE(ReadRow(readTrans, transXml, "Transition"));
    EXPECT_EQ(readTrans.GetPosition(), CPoint(30, -40));
    EXPECT_EQ(readTrans.GetPriority(), 0) << "the table reads the priority";
    EXPECT_EQ(TextOf(readTrans.GetNextStateField()), "S2");
}

TEST_F(Rows, TransitionPositionsFromXml) {
    CScopedHeadlessUi ui;
    // A part that is not a number counts as 0, and a number out of range stops at the limit of int
    // instead of wrapping, so 99999999999 becomes INT_MAX.
    const std::pair<const char*, CPoint> cases[] = {
        {"<Transition Pos=\"12;34\"/>", {12, 34}},
        {"<Transition Pos=\"56\"/>", {0, 56}}, // without ";" the whole text is y
        {"<Transition Pos=\"7;x\"/>", {7, 0}},
        {"<Transition Pos=\"99999999999;-99999999999\"/>", {INT_MAX, INT_MIN}},
        {"<Transition/>", {5, 6}}, // no position: unchanged
    };
    for (const auto& [xml, pos] : cases) {
        CTrans trans(&machine);
        // Starts away from zero, so a position left unchanged can be told from one that was read
        // as 0.
        trans.SetPosition(CPoint(5, 6));
        EXPECT_TRUE(ReadRow(trans, xml, "Transition"));
        EXPECT_EQ(trans.GetPosition(), pos) << xml;
    }
}

} // namespace

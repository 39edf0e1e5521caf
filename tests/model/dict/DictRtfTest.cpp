// The dictionaries as Rich Text tables: the exact text of a table, the row texts of inputs and
// outputs, and the escaping of cell texts.

#include "model/MachineFixture.h"
#include "model/ModelStrings.h"
#include "model/dict/DictRtf.h"
#include "model/types/DictTypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Each test here builds a small machine, lets a dictionary append its Rich Text to a string and
// compares that string with text put together by hand. This machine registers the model strings
// when it is constructed, and the tests that expect a table heading start from it. RowDef supplies
// the expected row definitions, so a change of column edges or border width has to be made there
// and in the literal text of the first test.
struct RtfMachine : Machine {
    RtfMachine() { RegisterModelStrings(); }
};

// Builds the expected definition of one table row. Left and right borders are there for each cell,
// top and bottom ones on request, and the blank before \clbrdrr stays even without a bottom
// border. cells must not exceed 4, the number of edges.
std::string RowDef(int cells, bool top, bool bottom) {
    // In RTF \cellx gives the right edge of a cell measured from the margin, not its width, so the
    // second column is 6000 - 3300 = 2700 wide.
    static const char* const edges[] = {"3300", "6000", "8000", "8800"};
    std::string s = "\\trowd\\trgaph108";
    for (int k = 0; k < cells; ++k)
        s += std::string(top ? "\\clbrdrt\\brdrs\\brdrw15" : "") + "\\clbrdrl\\brdrs\\brdrw15" +
             (bottom ? "\\clbrdrb\\brdrs\\brdrw15" : "") + " \\clbrdrr\\brdrs\\brdrw15 \\cellx" + edges[k] + " ";
    return s;
}

} // namespace

// The expected text is spelled out here instead of coming from RowDef, which ties the helper's
// layout to a literal as well.
TEST(DictRtf, RowDefinitionHasTheFixedEdgesAndTheBordersAskedFor) {
    std::string rtf;
    AppendRtfRowDef(rtf, 2, TRUE, FALSE);
    EXPECT_EQ(rtf, "\\trowd\\trgaph108"
                   "\\clbrdrt\\brdrs\\brdrw15\\clbrdrl\\brdrs\\brdrw15 \\clbrdrr\\brdrs\\brdrw15 \\cellx3300 "
                   "\\clbrdrt\\brdrs\\brdrw15\\clbrdrl\\brdrs\\brdrw15 \\clbrdrr\\brdrs\\brdrw15 \\cellx6000 ");
    // 65535 is the largest WORD; a signed 16-bit conversion would print -1.
    EXPECT_EQ(FormatRowNumber(65535), "65535");
}

// States form a one-column table whose row definition is written once, before the heading, and
// then serves the numbered rows too. \cell is followed directly by \row, whereas input and output
// rows have blanks there.
TEST(DictRtf, StateRowsEndTheirCellAndRowWithoutBlanks) {
    RtfMachine m;
    m.states().AddOwned(std::make_unique<CStateName>("A", -1));
    m.states().AddOwned(std::make_unique<CStateName>("B", -1));
    std::string rtf;
    EXPECT_TRUE(m.states().AppendRtf(rtf));
    EXPECT_EQ(rtf, "\\pard\\par{\\b State name dictionary}\\par\\par\\pard " + RowDef(1, true, true) +
                       "\\pard\\intbl {\\b Name\\cell }\\row "
                       "\\pard\\intbl 1 A\\cell\\row"
                       "\\pard\\intbl 2 B\\cell\\row"
                       "\\pard\\par ");
}

TEST(DictRtf, InputNameWithThreePairsOnTwoObjectsFormsOneBorderedBlock) {
    RtfMachine m;
    m.MakeNew();
    // Without this setting a second pair on an existing name is refused, and "Busy" would keep a
    // single pair.
    m.SetComplexExpression(1);
    const WORD x = m.Object("X", TYPE_VFSM, "Pump");
    const WORD y = m.Object("Y", TYPE_VFSM);
    CTemplateData& pump = m.Template("PUMP");
    // Only states 4 and 5 get a name, and only X is tied to this template. State 6 of Y therefore
    // has no text and its value cell stays empty.
    pump.States().SetAtSlot(4, new CStateName("Filling", -1));
    pump.States().SetAtSlot(5, new CStateName("Full", -1));
    m.inputs().AddInputName(CInputName("Busy", x, 4, TRUE, FALSE));
    m.inputs().AddInputName(CInputName("Busy", x, 5, TRUE, FALSE));
    m.inputs().AddInputName(CInputName("Busy", y, 6, TRUE, FALSE));
    const WORD busy = m.inputs().GetSortedPos(m.inputs().Find("Busy"));
    // "always" holds sorted position 0, so "Busy" must be at 1; the row number 2 expected further
    // down rests on the same order.
    ASSERT_EQ(busy, 1);

    // The row texts: the name and init on the first pair only, the object on its first pair.
    std::string texts[4];
    // The result tells whether this pair is the last one of its name: FALSE for pairs 0 and 1,
    // TRUE for pair 2. The bottom border of the block belongs on that last row.
    EXPECT_FALSE(m.inputs().GetRowTexts(texts, busy, 0));
    EXPECT_EQ((std::vector<std::string>(texts, texts + 4)), (std::vector<std::string>{"Busy", "X", "Filling", "+"}));
    EXPECT_FALSE(m.inputs().GetRowTexts(texts, busy, 1));
    EXPECT_EQ((std::vector<std::string>(texts, texts + 4)), (std::vector<std::string>{"", "", "Full", ""}));
    EXPECT_TRUE(m.inputs().GetRowTexts(texts, busy, 2));
    EXPECT_EQ((std::vector<std::string>(texts, texts + 4)), (std::vector<std::string>{"", "Y", "", ""}));
    // "always" shows only its name and init.
    EXPECT_TRUE(m.inputs().GetRowTexts(texts, 0, 0));
    EXPECT_EQ((std::vector<std::string>(texts, texts + 4)), (std::vector<std::string>{"always", "", "", "+"}));

    std::string rtf;
    m.inputs().AppendRtf(rtf);
    // The borders make three rows look like one entry: the first has the top border, the middle
    // one neither, the last the bottom border. The number, sorted position plus one, stands on the
    // first row only.
    EXPECT_THAT(rtf, HasSubstr("\\pard\\intbl {\\b Name\\cell I/O Object ID\\cell Input Value\\cell Init\\cell }\\row " +
                               RowDef(4, true, true) + "\\pard\\intbl 1 always\\cell \\cell \\cell +\\cell \\row " +
                               RowDef(4, true, false) + "\\pard\\intbl 2 Busy\\cell X\\cell Filling\\cell +\\cell \\row " +
                               RowDef(4, false, false) + "\\pard\\intbl \\cell \\cell Full\\cell \\cell \\row " +
                               RowDef(4, false, true) + "\\pard\\intbl \\cell Y\\cell \\cell \\cell \\row \\pard\\par "));
}

TEST(DictRtf, OutputThatClearsACommandShowsTheClearText) {
    RtfMachine m;
    m.MakeNew();
    const WORD cmd = m.Object("Cmd", TYPE_CMD_IN);
    const WORD lamp = m.Object("Lamp", TYPE_DO);
    COutName clear("Cmd_Clear", cmd, 0);
    // The flag makes the value text come from the clear values of the command type.
    clear.SetClearFlag();
    m.outputs().AddOwned(std::make_unique<COutName>(clear));
    m.Output("LampOn", lamp, 1);
    COutNameTexts texts;
    m.outputs().GetRowTexts(m.outputs().GetSortedPos(m.outputs().Find("Cmd_Clear")), &texts);
    EXPECT_EQ(texts.name, "Cmd_Clear");
    EXPECT_EQ(texts.objectName, "Cmd");
    EXPECT_EQ(texts.valueText, g_DictTypes.GetCmdClearValues()->OutputValueToText(0));
    // Without this check two empty strings would satisfy the comparison above.
    EXPECT_FALSE(texts.valueText.empty());
    // GetCount() is one past the last sorted position. The struct still holds the texts of
    // Cmd_Clear, so the empty fields show that they are reset.
    m.outputs().GetRowTexts(m.outputs().GetCount(), &texts); // no entry: all empty
    EXPECT_TRUE(texts.name.empty() && texts.objectName.empty() && texts.valueText.empty());

    std::string rtf;
    m.outputs().AppendRtf(rtf);
    EXPECT_THAT(rtf, HasSubstr("\\pard\\par{\\b Output name dictionary}\\par\\par\\pard "));
    EXPECT_THAT(rtf, HasSubstr("Cmd_Clear\\cell Cmd\\cell " + texts.valueText));
}

TEST(DictRtf, TextsAreEscapedAndEmptyDictionariesWriteNothing) {
    RtfMachine m;
    m.MakeNew();
    // Braces and the backslash are RTF syntax and get a backslash in front; the byte 0x8A is above
    // ASCII and becomes \'8a with lower-case hex digits.
    m.Object("Door", TYPE_DI, "a {b} \\ c \x8A");
    std::string rtf;
    m.ids.AppendRtf(rtf);
    EXPECT_THAT(rtf, HasSubstr("\\pard\\par{\\b Object ID dictionary}\\par\\par\\pard "));
    EXPECT_THAT(rtf, HasSubstr("Door\\cell " + g_DictTypes.GetTypeName(TYPE_DI) + "\\cell a \\{b\\} \\\\ c \\'8a\\cell \\row "));

    // MakeNew is not called here, because a new machine already holds its own command object and
    // "always". The four calls share one string, so a heading from a single dictionary would show
    // up.
    Machine empty;
    std::string none;
    EXPECT_TRUE(empty.ids.AppendRtf(none));
    EXPECT_TRUE(empty.inputs().AppendRtf(none));
    EXPECT_TRUE(empty.outputs().AppendRtf(none));
    EXPECT_TRUE(empty.states().AppendRtf(none));
    EXPECT_EQ(none, "");
    EXPECT_THAT(rtf, Not(HasSubstr("\\pard\\intbl \\cell \\cell \\cell \\row "))); // no empty slot rows
}

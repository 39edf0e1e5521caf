/*
 * Covers the way from text to tokens and back. Parse splits the text, looks words up in the
 * dictionary that belongs to the list's kind, and returns zero or a one-based position in the
 * text, with a message in the status line for most refusals. Strict parsing refuses unknown words
 * and broken rules; lenient parsing keeps unknown words as one raw token per character. The later
 * tests read parsed lists back as display text, debug text, lengths and name positions, including
 * lists with damaged tokens added by hand.
 */
#include "model/support/StringTable.h"
#include "model/TokenFixture.h"
#include "model/ModelStrings.h"
#include "platform/core/UiServices.h"

#include <gtest/gtest.h>

namespace {

class TokenListTest : public ::testing::Test {
protected:
    // Slots follow the order of adding, except that Always takes slot 0 of dictionary 0, which
    // puts "a" in slot 1 there. The names "a" and "b" are in two dictionaries, so the kind of list
    // decides which one a word means.
    void SetUp() override {
        machine.AddNames(0, {"a", "b", "c"});
        machine.AddNames(1, {"go", "stop", "a", "b"});
        machine.AddNames(2, {"Init", "s1", "s2"});
    }
    CScopedHeadlessUi ui;
    CFakeMachine machine;
};

// In the tokens column "_" is a blank, "~" marks a raw character and IGN is the keyword; the
// spaces just separate the entries. A line end made of two characters gives two blanks.
struct ParseCase {
    int kind;
    const char* text;
    BOOL lenient;
    int result;
    UINT message;       // status text after parsing (0: empty)
    const char* tokens; // on success; on failure the list keeps what it had
};

// The result points at the text that was refused: in "a & x" the unknown x is the fifth character,
// so Parse returns 5. Lenient parsing lifts the rules about names that must stay alone, but an
// operator or bracket outside a condition is refused either way.
const ParseCase kParseCases[] = {
    // Conditions: no blanks needed, every separator its own token.
    {7, "a&b", 0, 0, 0, "a & b"},
    {4, "a | b & (c)", 0, 0, 0, "a _ | _ b _ & _ ( c )"},
    {4, "a\tb\r\nc", 0, 0, 0, "a _ b _ _ c"},
    {7, "a & x", 0, 5, IDS_TOKEN_UNKNOWN_NAME, ""},
    {7, "A", 0, 1, IDS_TOKEN_UNKNOWN_NAME, ""}, // names are case-sensitive
    // The always input must stay alone.
    {7, "Always", 0, 0, 0, "Always"},
    {7, " Always ", 0, 0, 0, "_ Always _"},
    {7, "Always & a", 0, 8, IDS_TOKEN_ALWAYS_ALONE, ""},
    {7, "a | Always", 0, 1, IDS_TOKEN_ALWAYS_ALONE, ""},
    {7, "Always | Always", 0, 10, IDS_TOKEN_ALWAYS_ALONE, ""},
    {7, "Always & a", 1, 0, 0, "Always _ & _ a"},
    // Operators and brackets end parsing outside conditions, with no message, in both modes.
    {1, "a & b", 0, 3, 0, ""},
    {1, "a & b", 1, 3, 0, ""},
    {5, "go(", 0, 3, 0, ""},
    {0, "s1)", 1, 3, 0, ""},
    {1, "go stop", 0, 0, 0, "go _ stop"},
    {2, "a b", 0, 0, 0, "a _ b"}, // clear actions take input names
    // One state name per cell.
    {0, "s1 s2", 0, 4, IDS_TOKEN_ONE_STATE_NAME, ""},
    {6, "s1  s2", 0, 5, IDS_TOKEN_ONE_STATE_NAME, ""},
    {0, "s1 s2", 1, 0, 0, "s1 _ s2"},
    {0, "go", 0, 1, IDS_TOKEN_UNKNOWN_NAME, ""},
    // The keyword of an input action.
    {5, "ignore", 0, 0, 0, "IGN"},
    {5, "ignore go", 0, 8, IDS_TOKEN_IGNORE_ALONE, ""},
    {5, "go ignore", 0, 4, IDS_TOKEN_IGNORE_ALONE, ""},
    {5, "ignore ignore", 0, 8, IDS_TOKEN_IGNORE_ALONE, ""},
    {5, "Ignore", 0, 1, IDS_TOKEN_UNKNOWN_NAME, ""},
    {5, "go ignore", 1, 0, 0, "go _ IGN"},
    {1, "ignore", 1, 0, 0, "~i ~g ~n ~o ~r ~e"}, // a keyword only in input actions
    // Lenient parsing keeps unknown words as raw characters.
    {7, "foo", 1, 0, 0, "~f ~o ~o"},
    {7, "a & zz", 1, 0, 0, "a _ & _ ~z ~z"},
};

TEST_F(TokenListTest, ParseCases) {
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << c.kind << " \"" << c.text << "\" lenient " << c.lenient);
        CTokenList list(&machine, c.kind);
        list.Add(CToken(0, 0xFFF0)); // something to be kept or replaced
        // A known old text tells a status line that was cleared from one that was not touched.
        ui->SetStatusText("old");
        int result = list.Parse(c.text, c.lenient, FALSE);
        EXPECT_EQ(result, c.result);
        // Success clears the status line. A refused operator leaves the old text in strict parsing
        // but an empty line in lenient parsing, which is why the next condition looks at the mode.
        std::string expected = c.message != 0 ? GetString(c.message) : "";
        if (c.result != 0 && c.message == 0 && !c.lenient)
            expected = "old"; // a refused operator shows nothing
        EXPECT_EQ(ui->StatusText(), expected);
        if (c.result == 0) {
            EXPECT_EQ(DescribeTokens(list), c.tokens);
            EXPECT_EQ(FormatOf(list), c.text);
        } else {
            // After a failure the list must still hold the planted token and nothing else, so
            // tokens read before the error are not stored.
            ASSERT_EQ(list.GetSize(), 1);
            EXPECT_EQ(list.GetAt(0), CToken(0, 0xFFF0));
        }
    }
}

TEST_F(TokenListTest, NamesCarryTheDictionaryOfTheKind) {
    // State names (0, 6) use dictionary 2, actions (1, 3, 5) use dictionary 1, and clear actions
    // and conditions (2, 4, 7) use the inputs in dictionary 0.
    const std::pair<int, BYTE> kinds[] = {{0, 2}, {1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 1}, {6, 2}, {7, 0}};
    for (auto [kind, dict] : kinds) {
        CTokenList list(&machine, kind);
        // The slot is the same for all kinds, so a wrong dictionary cannot be hidden by a
        // different slot number.
        const char* text = dict == 2 ? "s2" : dict == 1 ? "a" : "b"; // slot 2 in each
        ASSERT_EQ(list.Parse(text, FALSE, FALSE), 0) << kind;
        ASSERT_EQ(list.GetSize(), 1);
        EXPECT_EQ(list.GetAt(0), CToken(dict, 2)) << kind;
    }
    // A kind outside the eight fields has no dictionary and gives 0xFFFF, also when it is
    // negative.
    EXPECT_EQ(GetFieldDictKind(8), 0xFFFF);
    EXPECT_EQ(GetFieldDictKind(125), 0xFFFF);
    EXPECT_EQ(GetFieldDictKind(-1), 0xFFFF);
}

TEST_F(TokenListTest, EmptyTextEmptiesTheListEvenWhenOnlyChecking) {
    CTokenList list(&machine, 7);
    ASSERT_EQ(list.Parse("a", FALSE, FALSE), 0);
    // The check-only flag does not protect the content here: empty text clears the list, unlike
    // the non-empty text of the next test.
    EXPECT_EQ(list.Parse("", FALSE, TRUE), 0);
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(TokenListTest, CheckOnlyValidatesWithoutStoring) {
    CTokenList list(&machine, 7);
    ASSERT_EQ(list.Parse("a", FALSE, FALSE), 0);
    EXPECT_EQ(list.Parse("b | c", FALSE, TRUE), 0);
    EXPECT_EQ(FormatOf(list), "a");
    // A failing check returns the same position as a real parse, here 5 for the x, and leaves the
    // list alone.
    EXPECT_EQ(list.Parse("b | x", FALSE, TRUE), 5);
    EXPECT_EQ(FormatOf(list), "a");
}

TEST_F(TokenListTest, StateNameUsedByAnotherTableIsRefused) {
    machine.AddStateTable("Init");
    const CTokenList& own = machine.AddStateTable("s1");
    // This list belongs to the machine but is not the name cell of one of its tables, so "s1"
    // counts as taken. "s2" is a known state without a table and is accepted.
    CTokenList fresh(&machine, FIELD_STATE_NAME);
    EXPECT_EQ(fresh.Parse("s1", FALSE, FALSE), 1);
    EXPECT_EQ(ui->StatusText(), GetString(IDS_TOKEN_STATE_EXISTS));
    EXPECT_TRUE(fresh.IsEmpty());
    EXPECT_EQ(fresh.Parse("s2", FALSE, FALSE), 0);
    // The table's own cell does not count.
    EXPECT_EQ(const_cast<CTokenList&>(own).Parse("s1", FALSE, TRUE), 0);
    // Only strict parsing looks; a next state may name any state.
    EXPECT_EQ(fresh.Parse("s1", TRUE, FALSE), 0);
    CTokenList next(&machine, FIELD_NEXT_STATE);
    EXPECT_EQ(next.Parse("s1", FALSE, FALSE), 0);
}

TEST_F(TokenListTest, HighCharactersAreSignExtendedAndShownBack) {
    CTokenList list(&machine, 7);
    // The t is no hex digit, so it ends the first escape and the text has three characters.
    ASSERT_EQ(list.Parse("\xE9t\xFF", TRUE, FALSE), 0);
    ASSERT_EQ(list.GetSize(), 3);
    // The high word holds the character and the low byte the raw type, 0x20. As a signed char 0xE9
    // is negative and widens to 0xFFE9; cutting it back to one byte restores the character for
    // display.
    EXPECT_EQ(list.GetAt(0).Code(), 0xFFE90020u);
    EXPECT_EQ(list.GetAt(1).Code(), 0x00740020u);
    EXPECT_EQ(list.GetAt(2).Code(), 0xFFFF0020u);
    EXPECT_EQ(FormatOf(list), "\xE9t\xFF");
}

TEST_F(TokenListTest, AListNeverGrowsBeyondItsTokenLimit) {
    CTokenList list(&machine, 7);
    // Each blank is a token of its own, so this text fills the list exactly. One more character is
    // refused at position kMaxTokens + 1, and the full list stays as it was.
    std::string text(CTokenList::kMaxTokens, ' ');
    EXPECT_EQ(list.Parse(text, FALSE, FALSE), 0);
    EXPECT_EQ(list.GetSize(), CTokenList::kMaxTokens);
    text += "a";
    EXPECT_EQ(list.Parse(text, FALSE, FALSE), CTokenList::kMaxTokens + 1);
    EXPECT_EQ(ui->StatusText(), GetString(IDS_TOKEN_TOO_MANY_TOKENS));
    EXPECT_EQ(list.GetSize(), CTokenList::kMaxTokens);
    // Raw characters count against the limit as well. This length would not even fit the
    // sixteen-bit token count of the archive record.
    EXPECT_EQ(list.Parse(std::string(70000, 'x'), TRUE, FALSE), CTokenList::kMaxTokens + 1);
}

TEST_F(TokenListTest, ListWithoutMachineTakesEveryWordAsUnknown) {
    CTokenList list(nullptr, 7);
    EXPECT_EQ(list.Parse("a", FALSE, FALSE), 1);
    EXPECT_EQ(list.Parse("a", TRUE, FALSE), 0);
    EXPECT_EQ(FormatOf(list), "a");
    // This list has a machine, but its kind has no dictionary, so even a real state name is
    // unknown.
    CTokenList stateField(&machine, 125);
    EXPECT_EQ(stateField.Parse("s1", FALSE, FALSE), 1);
}

// ---- Text forms ----

TEST_F(TokenListTest, DisplayAndDebugForms) {
    CTokenList cond(&machine, 7);
    ASSERT_EQ(cond.Parse("(c | a) & b", FALSE, FALSE), 0);
    std::string debug;
    // Names are followed by their sorted position, not their slot: c is in slot 3 but shows 4.
    cond.FormatDebug(debug);
    // Sorted positions: Always 1, a 2, b 3, c 4.
    EXPECT_EQ(debug, "(c[_4_] | a[_2_]) & b[_3_]");
    // The argument is a number of tokens, the result a number of characters. Counts past the end
    // are cut to the whole list, and zero or less gives 0.
    EXPECT_EQ(cond.GetTextLength(3), 3); // "(c "
    EXPECT_EQ(cond.GetTextLength(100), 11);
    EXPECT_EQ(cond.GetTextLength(0), 0);
    EXPECT_EQ(cond.GetTextLength(-5), 0);

    CTokenList action(&machine, 5);
    ASSERT_EQ(action.Parse("ignore", FALSE, FALSE), 0);
    action.FormatDebug(debug);
    EXPECT_EQ(debug, "ignore");
    // One token can be longer than one character: the keyword counts as the six letters of
    // "ignore".
    EXPECT_EQ(action.GetTextLength(1), 6);
}

TEST_F(TokenListTest, TokenTexts) {
    CTokenList list(&machine, 7);
    // Six tokens, as each z is a raw token of its own. Blanks and raw characters report their type
    // but leave the text empty.
    ASSERT_EQ(list.Parse("(a |zz", TRUE, FALSE), 0);
    const std::pair<int, const char*> expected[] = {{TOKEN_BRACKET, "("}, {TOKEN_NAME, "a"},
                                                    {TOKEN_SPACE, ""},    {TOKEN_OPERATOR, "|"},
                                                    {TOKEN_RAW, ""},      {TOKEN_RAW, ""}};
    std::string text = "x";
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(list.GetTokenText(text, i), expected[i].first) << i;
        EXPECT_EQ(text, expected[i].second) << i;
    }
    // An index past the end or below zero gives -1 instead of a type.
    EXPECT_EQ(list.GetTokenText(text, 6), -1);
    EXPECT_EQ(list.GetTokenText(text, -1), -1);
}

TEST_F(TokenListTest, BadTokensShowAndCountTheSameText) {
    // A name in an empty slot (a damaged file) and a token of no known type.
    CTokenList list(&machine, 7);
    ASSERT_EQ(list.Parse("a", FALSE, FALSE), 0);
    list.Add(CToken(0, 77));
    list.Add(CToken(DWORD{0x00410040})); // type 64
    list.Add(CToken::FromChar(TOKEN_OPERATOR, '&'));
    const std::string bad = CTokenList::kBadTokenText;
    EXPECT_EQ(FormatOf(list), "a" + bad + bad + "&");
    // The first three tokens are "a" and two bad ones, so the length is one character plus twice
    // the bad text. Length and display must agree on damaged tokens too.
    EXPECT_EQ(list.GetTextLength(3), static_cast<int>(1 + 2 * bad.size()));
    std::string debug;
    list.FormatDebug(debug);
    EXPECT_EQ(debug, "a[_2_]Wrong token!Wrong token!&");
    std::string text;
    EXPECT_EQ(list.GetTokenText(text, 1), TOKEN_NAME);
    EXPECT_EQ(text, bad);
    int positions[4];
    // The name in the empty slot still counts as a name but has no position, hence -1. The token
    // of unknown type is not counted.
    EXPECT_EQ(list.GetNamePositions(positions, 4), 2);
    EXPECT_EQ(positions[0], 2);
    EXPECT_EQ(positions[1], -1);
}

TEST_F(TokenListTest, NamePositionsAndUses) {
    CTokenList state(&machine, 0);
    int positions[3] = {7, 7, 7};
    EXPECT_EQ(state.GetNamePositions(positions, 3), 0);
    // Without a name the result is 0, yet the first entry is overwritten with -1, so a caller can
    // read it without looking at the count.
    EXPECT_EQ(positions[0], -1);
    ASSERT_EQ(state.Parse("s2", FALSE, FALSE), 0);
    EXPECT_EQ(state.GetNamePositions(positions, 3), 1);
    EXPECT_EQ(positions[0], 3);
    // No room or no array gives 0, even though the list has a name.
    EXPECT_EQ(state.GetNamePositions(positions, 0), 0);
    EXPECT_EQ(state.GetNamePositions(nullptr, 3), 0);

    CTokenList cond(&machine, 7);
    ASSERT_EQ(cond.Parse("c & a & c", FALSE, FALSE), 0);
    // Three names but room for two: filling stops at the array's size. Positions come in text
    // order, so c (4) stands before a (2).
    EXPECT_EQ(cond.GetNamePositions(positions, 2), 2);
    EXPECT_EQ(positions[0], 4);
    EXPECT_EQ(positions[1], 2);
    EXPECT_TRUE(cond.HasName());
    EXPECT_TRUE(cond.UsesToken(CToken(0, 1)));
    EXPECT_FALSE(cond.UsesToken(CToken(0, 2)));
    EXPECT_FALSE(cond.UsesToken(CToken(1, 1))); // another dictionary
    // Only names are matched; the operator is not reported although the list contains it.
    EXPECT_FALSE(cond.UsesToken(CToken::FromChar(TOKEN_OPERATOR, '&')));

    CTokenList raw(&machine, 7);
    ASSERT_EQ(raw.Parse("zz", TRUE, FALSE), 0);
    EXPECT_FALSE(raw.HasName());
    EXPECT_TRUE(raw.HasRawText());
}

TEST_F(TokenListTest, CopyTakesKindMachineAndTokens) {
    CTokenList a(&machine, 7);
    ASSERT_EQ(a.Parse("a | b", FALSE, FALSE), 0);
    // Kind, machine and content all differ from the source, so each must be replaced by the
    // assignment. The machine is shared by pointer, not copied.
    CTokenList b(nullptr, 1);
    b.Add(CToken(1, 1));
    b = a;
    EXPECT_EQ(b.GetKind(), 7);
    EXPECT_EQ(b.GetMachine(), &machine);
    EXPECT_EQ(b.GetData(), a.GetData());
    CTokenList c(a);
    EXPECT_EQ(FormatOf(c), "a | b");
}

TEST_F(TokenListTest, StatusMessageById) {
    CTokenList::ShowStatusMessage(IDS_TOKEN_UNKNOWN_NAME);
    EXPECT_EQ(ui->StatusText(), "Unknown name");
    // Zero is no message and clears the line.
    CTokenList::ShowStatusMessage(0);
    EXPECT_EQ(ui->StatusText(), "");
    CTokenList::ShowStatusMessage(IDS_TOKEN_IGNORE_ALONE);
    EXPECT_EQ(ui->StatusText(), "\"Ignore\" keyword must stay alone!");
}

} // namespace

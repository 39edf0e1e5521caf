/*
 * Drives token lists through what happens after parsing: coding their text, checking a cell
 * against its neighbour in the row, and storing the list in an archive. Make parses the text
 * leniently against a fake machine, so unknown words reach the later step as raw tokens instead of
 * ending the test early. Tokens hold a name's slot, given by the order of adding, while codes hold
 * its one-based sorted position. With "c", "a", "b" added, "a" sits in slot 1 and "c" in slot 0,
 * yet they are coded as 1 and 3.
 */
#include "model/TokenFixture.h"
#include "model/ModelStrings.h"
#include "platform/core/Archive.h"
#include "platform/core/UiServices.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Names chosen so that their sorted positions are those of the examples.
class TokenBuildTest : public ::testing::Test {
protected:
    void SetUp() override {
        machine.AddNames(0, {"c", "a", "b"});               // a 1, b 2, c 3
        machine.AddNames(1, {"stop", "a", "go", "h", "i"}); // a 1, go 2, h 3, i 4, stop 5
        machine.AddNames(2, {"Idle", "A1", "B1"});          // A1 1, B1 2, Idle 3
    }
    // The list keeps a pointer to the fixture's machine, so it must not outlive the test. A failed
    // parse is recorded but does not stop the caller.
    CTokenList Make(int kind, const char* text) {
        CTokenList list(&machine, kind);
        EXPECT_EQ(list.Parse(text, TRUE, FALSE), 0) << text;
        return list;
    }
    CScopedHeadlessUi ui;
    // The false argument leaves out the built-in Always input. With it, "a" would sort to position
    // 2 and the input codes below would shift by one.
    CFakeMachine machine{false};
};

TEST_F(TokenBuildTest, CodeForms) {
    // A list's code is its kind letter and a position for each name: "go stop" as kind 1 gives E2
    // and E5. A condition is first expanded to a sum of products, each opened by the letter. So
    // "(a | b) & c" becomes the products b & c and a & c, written v2&3v1&3.
    const struct {
        int kind;
        const char* text;
        const char* code;
    } cases[] = {
        {1, "go stop", "E2E5"},
        {5, "ignore", "I"},
        {5, "go  stop", "A2A5"},
        {0, "Idle", "S3"},
        {0, " Idle", "S3"},
        {6, "Idle", "N3"},
        {2, "a b", "C1C2"},
        {3, "i", "X4"},
        {7, "a | b & c", "V2&3V1"},
        {4, "a & b | c", "v3v1&2"},
        {4, "(a | b) & c", "v2&3v1&3"},
        {7, "a & (b", "V1&2"}, // refused by the expansion: written as it stands
        {7, "", ""},
        {1, "", ""},
    };
    for (const auto& c : cases) {
        CTokenList list = Make(c.kind, c.text);
        // The old content shows that GetCode replaces the string, even when the code is empty.
        std::string code = "junk";
        EXPECT_EQ(list.GetCode(code, FALSE), 1);
        EXPECT_EQ(code, c.code) << c.kind << " " << c.text;
        EXPECT_EQ(FormatOf(list), c.text) << "the build's copy is expanded, not the list";
    }
}

TEST_F(TokenBuildTest, CodeInPlaceRewritesTheCondition) {
    CTokenList list = Make(7, "a | b & c");
    std::string code;
    // TRUE lets the expansion work on the list itself, so its tokens change too: the product b & c
    // moves ahead of the single name a, matching the order of the code.
    list.GetCode(code, TRUE);
    EXPECT_EQ(code, "V2&3V1");
    EXPECT_EQ(FormatOf(list), "b & c | a");
}

TEST_F(TokenBuildTest, KindLettersAndTokenCodes) {
    // The index is the kind. Kinds 4 and 7 are both conditions and differ only in the case of
    // their letter.
    const char letters[] = "SECXvANV";
    for (int kind = 0; kind < 8; ++kind)
        EXPECT_EQ(CTokenList(&machine, kind).GetKindLetter(), letters[kind]);
    EXPECT_EQ(CTokenList(&machine, 125).GetKindLetter(), '\0');
    const CToken orToken = CToken::FromChar(TOKEN_OPERATOR, '|');
    // An or sign is coded as the condition's own letter, because it opens the next product: "b & c
    // | a" gives V2&3, then V for the sign, then 1.
    EXPECT_EQ(CTokenList(&machine, 4).GetTokenCode(orToken), "v");
    EXPECT_EQ(CTokenList(&machine, 7).GetTokenCode(orToken), "V");
    EXPECT_EQ(CTokenList(&machine, 1).GetTokenCode(orToken), "");
    EXPECT_EQ(CTokenList(&machine, 7).GetTokenCode(CToken::FromChar(TOKEN_BRACKET, '(')), "");
    EXPECT_EQ(CTokenList(&machine, 7).GetTokenCode(CToken(0, 99)), ""); // an empty slot
}

struct CheckCase {
    int kind;
    const char* text;
    int partnerKind; // -1: no partner
    const char* partnerText;
    // Zero when the list is accepted, otherwise the string id of the message that describes the
    // error.
    WORD result;
};

// Blank text counts as empty on both sides of a pair. An input action (5) is compared with its
// condition (4), a transition condition (7) with its next state (6), and one side without the
// other is an error. A missing partner counts as an empty one for an action. A leading "ignore"
// needs a condition made of names joined by & alone, so "(a)" is refused although it means the
// same as "a".
const CheckCase kCheckCases[] = {
    {0, "Idle", -1, "", 0},
    {0, "", -1, "", IDS_CHECK_STATE_WITHOUT_NAME},
    {0, "  ", -1, "", IDS_CHECK_STATE_WITHOUT_NAME},
    {4, "a | b & c", -1, "", 0},
    {4, "", -1, "", 0},
    {4, "a &", -1, "", IDS_COND_MISSING_NAME},
    {4, "(a", -1, "", IDS_COND_LEFT_BRACKET},
    {4, ")", -1, "", IDS_COND_RIGHT_BRACKET},
    {4, "& a", -1, "", IDS_COND_AND},
    {4, "a b", -1, "", IDS_COND_MISSING_OPERATOR},
    // An input action against the condition of its row.
    {5, "go", 4, "a", 0},
    {5, "go", 4, " ", IDS_CHECK_ACTION_WITHOUT_CONDITION},
    {5, "go", -1, "", IDS_CHECK_ACTION_WITHOUT_CONDITION},
    {5, "", 4, "a", IDS_CHECK_CONDITION_WITHOUT_ACTION},
    {5, "", 4, "", 0},
    {5, "ignore", 4, "a & b", 0},
    {5, "ignore", 4, "a", 0},
    {5, " ignore", 4, "a | b", IDS_CHECK_BAD_IGNORE_LIST},
    {5, "ignore", 4, "(a)", IDS_CHECK_BAD_IGNORE_LIST},
    {5, "ignore", 4, "a &", IDS_CHECK_BAD_IGNORE_LIST},
    {5, "go ignore", 4, "a | b", 0}, // only a leading keyword asks for a product
    // A transition condition against the next state of its row.
    {7, "a", 6, "Idle", 0},
    {7, "a", 6, "", IDS_CHECK_CONDITION_WITHOUT_TRANSITION},
    {7, "", 6, "Idle", IDS_CHECK_TRANSITION_WITHOUT_CONDITION},
    {7, "a |", 6, "", IDS_COND_MISSING_NAME}, // the condition's own error first
    {7, "", 6, "", 0},
    {1, "go", 0, "", 0},
    {2, "", -1, "", 0},
    {3, "i", -1, "", 0},
    {6, "", -1, "", 0},
    // Raw text kept by lenient parsing never reaches the coded table.
    {7, "zz", 6, "Idle", IDS_TOKEN_UNKNOWN_NAME},
    {7, "a | zz", 6, "Idle", IDS_TOKEN_UNKNOWN_NAME},
    {1, "go zz", -1, "", IDS_TOKEN_UNKNOWN_NAME},
    {0, "Nowhere", -1, "", IDS_TOKEN_UNKNOWN_NAME},
    {6, "Nowhere", -1, "", IDS_TOKEN_UNKNOWN_NAME},
};

TEST_F(TokenBuildTest, CheckCases) {
    for (const CheckCase& c : kCheckCases) {
        CTokenList list = Make(c.kind, c.text);
        // The kind must be valid even without a partner, so 0 stands in; the list is then not
        // passed to Check.
        CTokenList partner(&machine, c.partnerKind < 0 ? 0 : c.partnerKind);
        if (c.partnerKind >= 0)
            partner = Make(c.partnerKind, c.partnerText);
        EXPECT_EQ(list.Check(c.partnerKind < 0 ? nullptr : &partner), c.result)
            << "kind " << c.kind << " \"" << c.text << "\" partner \"" << c.partnerText << "\"";
    }
}

TEST_F(TokenBuildTest, DamagedTokensFailTheCheck) {
    const struct {
        int kind;
        CToken token;
    } cases[] = {
        {1, CToken(1, 77)},                         // a name in an empty slot
        {7, CToken(0, 3)},                          // past the slots handed out
        {1, CToken::FromChar(TOKEN_OPERATOR, '&')}, // an operator outside a condition
        {0, CToken::FromChar(TOKEN_BRACKET, '(')},  // a bracket outside a condition
        {1, CToken::Keyword()},                     // the keyword outside an input action
        {7, CToken(DWORD{0x00000040})},             // no such type
        {7, CToken(DWORD{0x00010003})},             // two types at once
        {7, CToken()},                              // the all-zero token
    };
    for (const auto& c : cases) {
        // The list starts with a name valid for its kind, so the added token alone can cause the
        // refusal. Add does not validate, which lets the test plant tokens the parser would not
        // make.
        CTokenList list = Make(c.kind, c.kind == 0 ? "Idle" : c.kind == 1 ? "go" : "a");
        list.Add(c.token);
        EXPECT_EQ(list.Check(nullptr), IDS_TOKEN_UNKNOWN_NAME) << c.kind << " " << c.token.Code();
    }
}

TEST_F(TokenBuildTest, NameProducts) {
    // Repeated names are allowed and blanks ignored, but a bracket, an or sign, a missing operand
    // or a missing operator ends the product form.
    const std::pair<const char*, BOOL> cases[] = {
        {"a", TRUE},     {" a & b & c ", TRUE}, {"a&a", TRUE},  {"", FALSE},    {" ", FALSE},
        {"a |b", FALSE}, {"(a)", FALSE},        {"a &", FALSE}, {"& a", FALSE}, {"a b", FALSE},
    };
    for (auto [text, expected] : cases)
        EXPECT_EQ(Make(4, text).IsNameProduct(), expected) << text;
}

TEST_F(TokenBuildTest, NextNonBlank) {
    // Five tokens: blank, tab, blank, the name at index 3, blank. The search includes its start
    // index, so starting at 3 still finds the name, while 4 finds just the trailing blank and
    // gives the null token.
    CTokenList list = Make(4, " \t a ");
    EXPECT_EQ(list.NextNonBlank(0), CToken(0, 1));
    EXPECT_EQ(list.NextNonBlank(3), CToken(0, 1));
    EXPECT_TRUE(list.NextNonBlank(4).IsNull());
    EXPECT_TRUE(list.NextNonBlank(99).IsNull());
}

// ---- Archive record ----

void PutWord(std::vector<std::uint8_t>& b, unsigned v) {
    // Low byte first, the byte order of the words in the record.
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

std::vector<std::uint8_t> Store(CTokenList& list) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        list.Serialize(ar);
        // Closing comes before the file's bytes are read, so that nothing the archive still
        // buffers is left out.
        ar.Close();
    }
    return file.Data();
}

void Load(CTokenList& list, std::vector<std::uint8_t> bytes) {
    CMemFile file(std::move(bytes));
    CArchive ar(&file, CArchive::load);
    list.Serialize(ar);
}

TEST_F(TokenBuildTest, ArchiveRecordBytes) {
    // The last character is no name, so it stays a raw token whose value is sign-extended to
    // 0xFFE9. Three tokens of four bytes after a four-byte header make sixteen bytes.
    CTokenList list = Make(7, "a&\xE9");
    std::vector<std::uint8_t> expected;
    PutWord(expected, 7); // kind
    PutWord(expected, 3); // count
    // type, dictionary, value low, value high
    for (std::uint8_t b : {0x01, 0x00, 0x01, 0x00, 0x02, 0x00, 0x26, 0x00, 0x20, 0x00, 0xE9, 0xFF})
        expected.push_back(b);
    EXPECT_EQ(Store(list), expected);

    CTokenList loaded;
    loaded.Add(CToken(2, 2)); // what a list held before loading goes
    Load(loaded, expected);
    EXPECT_EQ(loaded.GetKind(), 7);
    EXPECT_EQ(loaded.GetData(), list.GetData());
    EXPECT_EQ(Store(loaded), expected);

    CTokenList empty(&machine, 5);
    std::vector<std::uint8_t> emptyBytes = {0x05, 0x00, 0x00, 0x00};
    EXPECT_EQ(Store(empty), emptyBytes);
}

TEST_F(TokenBuildTest, CutArchiveRecordIsRefusedAndLeavesTheList) {
    std::vector<std::uint8_t> bytes;
    PutWord(bytes, 1);
    // A thousand tokens need 4000 bytes, but four follow. The load must throw without keeping the
    // one token that is present.
    PutWord(bytes, 1000); // far more tokens than the bytes hold
    PutWord(bytes, 1);
    PutWord(bytes, 1);
    CTokenList list = Make(1, "go");
    EXPECT_THROW(Load(list, bytes), CArchiveException);
    EXPECT_EQ(list.GetKind(), 1);
    EXPECT_EQ(FormatOf(list), "go");
}

} // namespace

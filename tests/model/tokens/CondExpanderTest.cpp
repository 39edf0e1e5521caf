/*
 * Checks the rewriting of a condition into a sum of products, that is, ORs of ANDed names without
 * brackets. Texts are parsed into token lists, expanded, and then formatted back or read token by
 * token. Tables of cases fix the order of the terms and the error codes, and further tests go to
 * the limits on names, tokens, nesting and memory. A random test compares the truth table of the
 * expansion with that of the expression its text was made from.
 */
#include "model/tokens/CondExpander.h"
#include "model/support/StringTable.h"
#include "model/TokenFixture.h"
#include "model/ModelStrings.h"
#include "platform/core/UiServices.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <random>

namespace {

class CondExpanderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Slots count up from 1: a to d take 1 to 4 and n0 starts at 5. TermsOf subtracts that 5,
        // so a name added before n0 would break it.
        machine.AddNames(0, {"a", "b", "c", "d"});
        for (int i = 0; i < 40; ++i)
            machine.AddName(0, "n" + std::to_string(i));
    }
    // Parsing also accepts conditions with faulty grammar, such as "(a" or "a &"; those faults
    // come out in the check and the expansion.
    CTokenList Make(const std::string& text, int kind = FIELD_TRANS_CONDITION) {
        CTokenList list(&machine, kind);
        EXPECT_EQ(list.Parse(text, FALSE, FALSE), 0) << text;
        return list;
    }
    CScopedHeadlessUi ui;
    CFakeMachine machine;
};

// Alternatives come out last to first, and in a product the right factor changes slowest: (a | b)
// & (c | d) pairs d with b and a, then c with b and a. Within a term the names follow their first
// appearance in the text. A name repeated in one term is kept once, while equal terms all stay.
TEST_F(CondExpanderTest, SumsOfProductsInTheirOrder) {
    const std::pair<const char*, const char*> cases[] = {
        {"a & b | c", "c | a & b"},
        {"a | b & c", "b & c | a"},
        {"(a | b) & (c | d)", "b & d | a & d | b & c | a & c"},
        {"(a | b) & c", "b & c | a & c"},
        {"a & (b | c)", "a & c | a & b"},
        {"a | b | c", "c | b | a"},
        {"b & a", "b & a"}, // names are numbered by first appearance, not by slot
        {"a & a", "a"},
        {"a | a", "a | a"}, // no simplification
        {"a & b | a", "a | a & b"},
        {"(a)", "a"},
        {"((a))", "a"},
        {"()", ""},
        {"", ""},
        {"\ta&\r\nb ", "a & b"},
    };
    for (auto [text, expanded] : cases) {
        CTokenList list = Make(text);
        EXPECT_EQ(ExpandCondition(list), 0) << text;
        EXPECT_EQ(FormatOf(list), expanded) << text;
    }
}

TEST_F(CondExpanderTest, ErrorsLeaveTheListAsItWas) {
    // Empty brackets are accepted as the whole condition but not as an operand, so "a & ()" lacks
    // a name. An operator where a name is due has a code of its own, while an operator at the end
    // counts as a missing name.
    const std::pair<const char*, WORD> cases[] = {
        {"a &", COND_MISSING_NAME},
        {"a & ()", COND_MISSING_NAME},
        {"a |", COND_MISSING_NAME},
        {"& a", COND_AND},
        {"(& a)", COND_AND},
        {"a | & b", COND_AND},
        {"| a", COND_OR},
        {"a & | b", COND_OR},
        {"a b", COND_MISSING_OPERATOR},
        {"a (b)", COND_MISSING_OPERATOR},
        {"(a) b", COND_MISSING_OPERATOR},
        {"(a)(b)", COND_MISSING_OPERATOR},
        {")", COND_RIGHT_BRACKET},
        {"a & )", COND_RIGHT_BRACKET},
        {"(a))", COND_RIGHT_BRACKET},
        {"(a", COND_LEFT_BRACKET},
        {"((a) | b", COND_LEFT_BRACKET},
    };
    for (auto [text, code] : cases) {
        CTokenList list = Make(text);
        const std::vector<DWORD> before = list.GetData();
        EXPECT_EQ(ExpandCondition(list), code) << text;
        EXPECT_EQ(list.GetData(), before) << text;
        // The check returns a message number, the expander's code plus a base, for the same fault.
        EXPECT_EQ(list.CheckCondition(), kCheckMessageBase + code) << text;
    }
}

TEST_F(CondExpanderTest, AtMostThirtyTwoDistinctNames) {
    std::string text = "a";
    // The text names a 32 times, but repeats do not count: n0 to n30 and a make 32 names.
    for (int i = 0; i < 31; ++i)
        text += " & n" + std::to_string(i) + " & a";
    CTokenList list = Make(text);
    EXPECT_EQ(ExpandCondition(list), 0);
    // Each name after the first brings a blank, an operator and a blank: 32 + 31 * 3 = 125. The
    // other size formulas here work the same way.
    EXPECT_EQ(list.GetSize(), 32 * 4 - 3); // one term of all 32 names
    // n31 is the 33rd name. It stands in a term of its own, so the limit holds for the whole
    // condition and not for one term.
    CTokenList more = Make(text + " | n31");
    EXPECT_EQ(ExpandCondition(more), COND_TOO_MANY_NAMES);
    EXPECT_EQ(more.CheckCondition(), IDS_COND_TOO_MANY_NAMES);
}

TEST_F(CondExpanderTest, ExpandIntoAnotherList) {
    CTokenList source = Make("a | b & c");
    // Success replaces what the target held; a failure leaves it with the earlier result.
    CTokenList target = Make("d");
    EXPECT_EQ(ExpandConditionTo(source, target), 0);
    EXPECT_EQ(FormatOf(target), "b & c | a");
    EXPECT_EQ(FormatOf(source), "a | b & c");
    CTokenList bad = Make("a & (b");
    EXPECT_EQ(ExpandConditionTo(bad, target), COND_LEFT_BRACKET);
    EXPECT_EQ(FormatOf(target), "b & c | a");
}

TEST_F(CondExpanderTest, ExpandedNamesAreStillFoundAsInputs) {
    for (int kind : {FIELD_INPUT_CONDITION, FIELD_TRANS_CONDITION}) {
        CTokenList list = Make("(a | b) & c", kind);
        ASSERT_EQ(ExpandCondition(list), 0);
        for (WORD slot : {1, 2, 3})
            EXPECT_TRUE(list.UsesToken(CToken(0, slot)));
        // The first term is "b & c", so tokens 0 to 2 are b, a blank and the operator.
        EXPECT_EQ(list.GetAt(0).GetDict(), 0);
        EXPECT_EQ(list.GetAt(1), CToken::FromChar(TOKEN_SPACE, ' '));
        EXPECT_EQ(list.GetAt(2).Code(), 0x00260002u); // "&", dictionary byte 0
    }
}

// Each product takes one name from each of ten pairs, which gives 2^10 = 1024 terms and 40,957
// tokens, still within one field.
TEST_F(CondExpanderTest, ThousandProductsOfTenPairs) {
    std::string text;
    for (int i = 0; i < 10; ++i)
        text += std::string(i ? " & " : "") + "(n" + std::to_string(2 * i) + " | n" +
                std::to_string(2 * i + 1) + ")";
    CTokenList list = Make(text);
    ASSERT_EQ(ExpandCondition(list), 0);
    // Starts at 1 because the ORs stand between the terms.
    int terms = 1;
    for (int i = 0; i < list.GetSize(); ++i)
        terms += list.GetAt(i).IsOr();
    EXPECT_EQ(terms, 1024);
    EXPECT_EQ(list.GetSize(), 4 * 10 * 1024 - 3);
}

// One field holds at most 65,535 tokens: "Expand expressions" refuses a longer expansion, while the
// build writes the coded table from it (only what would outgrow memory is refused there too).
TEST_F(CondExpanderTest, ALongExpansionIsRefusedForAFieldButNotForTheBuild) {
    // The names wrap at 32 to stay within the name limit, so that only the length can be refused.
    auto pairs = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += std::string(i ? " & " : "") + "(n" + std::to_string(2 * i % 32) + " | n" +
                    std::to_string((2 * i + 1) % 32) + ")";
        return text;
    };
    // 65536 products; 2048 products of 11 names (90,109 tokens): few enough terms, too many tokens.
    for (int count : {16, 11}) {
        SCOPED_TRACE(count);
        CTokenList list = Make(pairs(count));
        const std::vector<DWORD> before = list.GetData();
        EXPECT_EQ(ExpandCondition(list), COND_TOO_LONG);
        EXPECT_EQ(list.GetData(), before);
        // The check passes because it asks whether the build can take the expansion, not whether a
        // field can hold it.
        EXPECT_EQ(list.CheckCondition(), 0);
        std::vector<DWORD> expanded;
        ASSERT_EQ(ExpandConditionForBuild(list, expanded), 0);
        EXPECT_EQ(expanded.size(), std::size_t(4) * count * (std::size_t(1) << count) - 3);
        std::string code;
        list.GetCode(code, TRUE);
        // With 11 pairs, 2047 ORs and one kind letter make 2048.
        EXPECT_EQ(std::count(code.begin(), code.end(), 'V'), 1 << count); // the kind letter and the ORs
        EXPECT_EQ(list.GetData(), before); // the cell keeps what fits into it
    }
    EXPECT_FALSE(GetString(IDS_COND_TOO_LONG).empty());

    // 2^23 products (the pairs repeat after 32 names) would need more than the build takes:
    // refused, and the code is the condition as it stands.
    CTokenList huge = Make(pairs(23));
    EXPECT_EQ(huge.CheckCondition(), IDS_COND_TOO_LONG);
    std::string code;
    huge.GetCode(code, FALSE);
    EXPECT_FALSE(code.empty());

    // The work kept from one expansion to the next starts clean after a refusal half-way.
    CTokenList after = Make("(a | b) & (c | d)");
    EXPECT_EQ(ExpandCondition(after), 0);
    EXPECT_EQ(FormatOf(after), "b & d | a & d | b & c | a & c");
}

TEST_F(CondExpanderTest, DeepNestingAndLongChainsDoNotExhaustTheStack) {
    const int depth = 30000;
    // This gives 60,001 tokens, just within one field; a recursion for each bracket would go
    // 30,000 levels deep.
    CTokenList nested = Make(std::string(depth, '(') + "a" + std::string(depth, ')'));
    EXPECT_EQ(ExpandCondition(nested), 0);
    EXPECT_EQ(FormatOf(nested), "a");

    std::string chain = "a";
    for (int i = 0; i < 16000; ++i)
        chain += "&b";
    CTokenList andChain = Make(chain);
    EXPECT_EQ(ExpandCondition(andChain), 0);
    // Repeated factors collapse, so 16,001 operands leave two names. The OR chain below keeps all
    // its 16,001 terms and fills 64,001 tokens.
    EXPECT_EQ(FormatOf(andChain), "a & b");

    std::string orChain = "a";
    for (int i = 0; i < 16000; ++i)
        orChain += "|a";
    CTokenList ors = Make(orChain);
    EXPECT_EQ(ExpandCondition(ors), 0);
    EXPECT_EQ(ors.GetSize(), 4 * 16001 - 3);
}

// ---- Property: the expansion means what the condition means ----

struct Expr {
    int name = -1; // a leaf
    bool isAnd = false;
    std::vector<Expr> items;

    // Bit n of the assignment is the value of name n.
    bool Eval(unsigned assignment) const {
        if (name >= 0)
            return (assignment >> name) & 1;
        // Starts at the neutral value, true for AND and false for OR, so that the items alone
        // decide.
        bool v = isAnd;
        for (const Expr& e : items)
            v = isAnd ? (v && e.Eval(assignment)) : (v || e.Eval(assignment));
        return v;
    }
};

// Builds random expressions and writes them as text with random blanks and spare brackets. The
// seed is passed in, so the same build repeats the same rounds.
class RandomConditions {
public:
    explicit RandomConditions(unsigned seed) : m_rng(seed) {}

    Expr Make(int names, int depth) {
        Expr e;
        // Depth 0 ends the recursion; above it one node in three is a leaf too, which varies the
        // shapes.
        if (depth == 0 || Chance(3)) {
            e.name = Pick(names);
            return e;
        }
        e.isAnd = Chance(2);
        int n = 2 + Pick(2);
        for (int i = 0; i < n; ++i)
            e.items.push_back(Make(names, depth - 1));
        return e;
    }

    // parentIsAnd tells whether the text will stand inside an AND. An OR of n0 and n1 ANDed with
    // n2 must become (n0 | n1) & n2, since n0 | n1 & n2 would mean something else.
    std::string Text(const Expr& e, bool parentIsAnd) {
        std::string text;
        if (e.name >= 0) {
            text = "n" + std::to_string(e.name);
        } else {
            for (std::size_t i = 0; i < e.items.size(); ++i) {
                if (i > 0)
                    text += Blank() + (e.isAnd ? "&" : "|") + Blank();
                text += Text(e.items[i], e.isAnd);
            }
            // "&" binds tighter: an OR inside an AND needs its brackets.
            if (!e.isAnd && parentIsAnd)
                return "(" + Blank() + text + Blank() + ")";
        }
        // Spare brackets leave the meaning alone, so they test that the expansion sees through
        // them.
        if (Chance(6))
            text = "(" + Blank() + text + Blank() + ")";
        return text;
    }

private:
    std::mt19937 m_rng;
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    bool Chance(int oneIn) { return Pick(oneIn) == 0; }
    std::string Blank() {
        // Two of the six entries are empty, so about a third of the gaps get no blank. The count
        // must match the Pick below.
        static const char* blanks[] = {"", "", " ", "  ", "\t", "\r\n"};
        return blanks[Pick(6)];
    }
};

// The terms of a sum of products as sets of n0 ... n7 (slots 5 to 12); false when the list is not
// one.
bool TermsOf(const CTokenList& list, std::vector<unsigned>& terms) {
    // One empty term is open from the start and each OR opens another: "n1 & n0 | n2" gives 3 and
    // 4.
    terms.assign(1, 0);
    bool expectName = true;
    for (int i = 0; i < list.GetSize(); ++i) {
        CToken t = list.GetAt(i);
        if (t.IsSpace())
            continue;
        // Names and operators must alternate; two in a row, or an operator at the end, give false.
        if (expectName != t.IsName())
            return false;
        if (t.IsName())
            terms.back() |= 1u << (t.GetValue() - 5);
        else if (t.IsOr())
            terms.push_back(0);
        else if (!t.IsAnd())
            return false;
        expectName = !expectName;
    }
    // The term opened above has to go, because a term without names would count as true while an
    // empty sum is false.
    if (list.IsEmpty())
        terms.clear();
    return list.IsEmpty() || !expectName;
}

bool EvalSum(const std::vector<unsigned>& terms, unsigned assignment) {
    // A term holds when none of its names is false: term 3 with assignment 1 leaves bit 1 over and
    // fails.
    for (unsigned term : terms)
        if ((term & ~assignment) == 0)
            return true;
    return false;
}

// The check of a product of names takes a shorter way; it agrees with the expansion all the same.
TEST_F(CondExpanderTest, TheCheckOfAProductAgreesWithTheExpansion) {
    std::string many; // 33 different names
    for (int i = 0; i < 33; ++i)
        many += std::string(i ? " & " : "") + "n" + std::to_string(i);
    std::string repeated; // one name, but more tokens than a list holds once expanded with blanks
    for (int i = 0; i < CTokenList::kMaxTokens / 2; ++i)
        repeated += std::string(i ? "&" : "") + "a";
    for (const std::string& text : {std::string("a"), std::string("a & b & c"), std::string("a & a"),
                                    std::string("a &"), std::string("& a"), std::string("a b"),
                                    std::string("a & & b"), std::string(""), std::string("a & b ignore"), many,
                                    repeated}) {
        SCOPED_TRACE(text.substr(0, 40));
        CTokenList list(&machine, FIELD_TRANS_CONDITION);
        // Parsed here and not through Make, which would demand a result of 0; both functions only
        // need the same list.
        list.Parse(text, FALSE, FALSE);
        // The expansion rewrites its list, so it gets a copy and the check sees the tokens as
        // parsed.
        CTokenList expanded = list;
        EXPECT_EQ(CheckConditionCode(list), ExpandCondition(expanded));
    }
}

TEST_F(CondExpanderTest, PropertyExpansionIsLogicallyEqualAndTextRoundTrips) {
    RandomConditions random(20240517);
    int expanded = 0;
    for (int round = 0; round < 3000; ++round) {
        // One to eight names keep to the slots TermsOf can map and the truth table to at most 256
        // rows.
        const int names = 1 + round % 8;
        Expr expr = random.Make(names, 2 + round % 3);
        const std::string text = random.Text(expr, false);
        SCOPED_TRACE(text);
        CTokenList list = Make(text);

        // The display text parses back into the same tokens.
        std::string shown = FormatOf(list);
        ASSERT_EQ(shown, text);
        CTokenList again(&machine, FIELD_TRANS_CONDITION);
        ASSERT_EQ(again.Parse(shown, FALSE, FALSE), 0);
        ASSERT_EQ(again.GetData(), list.GetData());

        // Has to run before the expansion, which rewrites the list.
        const WORD checked = CheckConditionCode(list);
        WORD code = ExpandCondition(list);
        ASSERT_EQ(checked, code) << "the check and the expansion agree";
        if (code == COND_TOO_LONG)
            continue;
        ASSERT_EQ(code, 0);
        ++expanded;
        std::vector<unsigned> terms;
        ASSERT_TRUE(TermsOf(list, terms)) << FormatOf(list);
        for (unsigned assignment = 0; assignment < (1u << names); ++assignment)
            ASSERT_EQ(EvalSum(terms, assignment), expr.Eval(assignment)) << "assignment " << assignment;

        // The expanded text parses back into the same tokens too.
        CTokenList reparsed(&machine, FIELD_TRANS_CONDITION);
        ASSERT_EQ(reparsed.Parse(FormatOf(list), FALSE, FALSE), 0);
        ASSERT_EQ(reparsed.GetData(), list.GetData());
    }
    // Keeps the test from passing by skipping: fewer than 100 of the 3000 rounds may end as too
    // long.
    EXPECT_GT(expanded, 2900);
}

} // namespace

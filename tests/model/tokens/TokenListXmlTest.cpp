/*
 * Sends token lists through XML in both directions. Write puts a list inside a "Row" element with
 * the XML writer, and Read parses such text and hands the row to the list's ReadXml. Actions
 * become one element per word, while conditions become nested "apply" elements that hold an
 * operator and its operands, so brackets and blanks need not survive. The tests therefore compare
 * exact text where the layout is fixed, and meaning where a condition makes the whole trip.
 */
#include "model/ModelStrings.h"
#include "model/TokenFixture.h"
#include "model/support/StringTable.h"
#include "model/tokens/CondExpander.h"
#include "model/xml/XMLWriter.h"
#include "model/xml/XmlDoc.h"
#include "platform/core/File.h"
#include "platform/core/UiServices.h"

#include <gtest/gtest.h>

namespace {

class TokenXmlTest : public ::testing::Test {
protected:
    void SetUp() override {
        machine.AddNames(0, {"a", "b", "c", "d"});
        machine.AddNames(1, {"go", "stop"});
        machine.AddNames(2, {"Init", "Idle"});
    }
    CTokenList Make(int kind, const std::string& text) {
        CTokenList list(&machine, kind);
        EXPECT_EQ(list.Parse(text, TRUE, FALSE), 0) << text;
        return list;
    }
    // The list's elements inside a "Row" element, with LF for line ends.
    std::string Write(const CTokenList& list, BOOL* result = nullptr) {
        // The file is declared outside the inner block so that the writer is closed and gone
        // before the bytes are read.
        CMemFile file;
        {
            CXMLWriter writer;
            writer.Open(file);
            writer.StartElement("Row");
            BOOL ok = list.WriteXml(writer);
            if (result != nullptr)
                *result = ok;
            // The row is closed whether or not the list wrote something; a list that wrote nothing
            // leaves "<Row/>". The open count after it is zero only if WriteXml closed every
            // element it opened.
            writer.EndElement();
            EXPECT_EQ(writer.GetOpenCount(), 0u);
            writer.Close();
        }
        std::string text(file.Data().begin(), file.Data().end());
        std::string lf;
        for (char ch : text)
            if (ch != '\r')
                lf += ch;
        return lf;
    }
    // Reads a list of the kind from a "Row" element of that XML text.
    BOOL Read(CTokenList& list, const std::string& rowXml) {
        // The document stays alive until ReadXml returns, because the row is a node of it.
        CXmlDoc doc;
        EXPECT_TRUE(doc.LoadFromMemory(rowXml)) << rowXml;
        CXmlNode row;
        EXPECT_TRUE(doc.FindChild("Row", row));
        return list.ReadXml(row);
    }
    CScopedHeadlessUi ui;
    CFakeMachine machine;
};

std::string Lines(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* l : lines)
        out += std::string(l) + "\n";
    return out;
}

TEST_F(TokenXmlTest, WrittenElements) {
    // Blanks and line ends separate the words of an action, and raw characters that stand together
    // come back as one word. A state cell writes its element even when blank, but clear actions
    // (kind 2) write none. In conditions & binds tighter than |, so "a | zz & yy" puts an "and"
    // inside an "or". Operands joined by the same operator share one "apply", as a, the bracket
    // and d do in the fourth condition with brackets removed around a single name.
    const struct {
        int kind;
        const char* text;
        std::string xml;
    } cases[] = {
        {0, "Idle", Lines({"<Row>", "    <Name>Idle</Name>", "</Row>"})},
        {0, " ", Lines({"<Row>", "    <Name></Name>", "</Row>"})},
        {0, "Nowhere", Lines({"<Row>", "    <Name>Nowhere</Name>", "</Row>"})}, // raw text stays
        {0, "a<b", Lines({"<Row>", "    <Name>a&lt;b</Name>", "</Row>"})},
        {6, "Idle", Lines({"<Row>", "    <StateName>Idle</StateName>", "</Row>"})},
        {1, "go\r\nstop",
         Lines({"<Row>", "    <EntryAction>go</EntryAction>", "    <EntryAction>stop</EntryAction>",
                "</Row>"})},
        {3, "stop", Lines({"<Row>", "    <ExitAction>stop</ExitAction>", "</Row>"})},
        {2, "a b", Lines({"<Row/>"})},
        {5, "ignore", Lines({"<Row>", "    <Action>ignore</Action>", "</Row>"})},
        {5, "go zz", Lines({"<Row>", "    <Action>go</Action>", "    <Action>zz</Action>", "</Row>"})},
        {7, "", Lines({"<Row>", "    <Condition></Condition>", "</Row>"})},
        {7, "(a)", Lines({"<Row>", "    <Condition>", "        <ci>a</ci>", "    </Condition>", "</Row>"})},
        {4, "foo", Lines({"<Row>", "    <Condition>", "        <ci>foo</ci>", "    </Condition>", "</Row>"})},
        {7, "a & (b | c) & d",
         Lines({"<Row>", "    <Condition>", "        <apply>", "            <and/>", "            <ci>a</ci>",
                "            <apply>", "                <or/>", "                <ci>b</ci>",
                "                <ci>c</ci>", "            </apply>", "            <ci>d</ci>",
                "        </apply>", "    </Condition>", "</Row>"})},
        {7, "a | zz & yy",
         Lines({"<Row>", "    <Condition>", "        <apply>", "            <or/>", "            <ci>a</ci>",
                "            <apply>", "                <and/>", "                <ci>zz</ci>",
                "                <ci>yy</ci>", "            </apply>", "        </apply>", "    </Condition>",
                "</Row>"})},
    };
    for (const auto& c : cases) {
        BOOL ok = FALSE;
        EXPECT_EQ(Write(Make(c.kind, c.text), &ok), c.xml) << c.kind << " " << c.text;
        EXPECT_TRUE(ok);
    }
}

TEST_F(TokenXmlTest, UnmatchedLeftBracketFailsTheExportWithItsMessage) {
    // Counting brackets is not enough: "b) | (a" and ")a(" have as many left as right ones, but
    // the last left bracket is not closed.
    for (const char* text : {"a & (b", "(", "b) | (a", ")a("}) {
        // Messages collect across texts, so they are cleared to make the count of one hold for
        // this text alone.
        ui->Clear();
        BOOL ok = TRUE;
        // The failure leaves the row empty, with no half-written condition in the output.
        EXPECT_EQ(Write(Make(7, text), &ok), "<Row/>\n") << text;
        EXPECT_FALSE(ok) << text;
        ASSERT_EQ(ui->Messages().size(), 1u) << text;
        EXPECT_EQ(ui->Messages()[0], GetString(IDS_COND_LEFT_BRACKET));
    }
}

TEST_F(TokenXmlTest, MalformedConditionsStillGiveBalancedElements) {
    for (const char* text : {"a b c", "a & & b", "& a b", "a |", "a b)", "((a | b) & c"}) {
        BOOL ok = FALSE;
        std::string xml = Write(Make(7, text), &ok);
        // Missing operands, missing operators and a surplus right bracket still export. Only the
        // text with an unclosed left bracket returns FALSE, and its empty row must load as well.
        EXPECT_EQ(ok, std::string(text) != "((a | b) & c") << text;
        CXmlDoc doc;
        EXPECT_TRUE(doc.LoadFromMemory(xml)) << text << "\n" << xml;
    }
}

// a & (b | (a & (b | ... ))) with that many operators of alternating kind: one level each.
std::string Alternating(int operators) {
    // For two operators this builds "a & (b | (c))": one left bracket after each operator and as
    // many right ones at the end.
    std::string text;
    for (int i = 0; i < operators; ++i)
        text += i % 2 ? "b | (" : "a & (";
    return text + "c" + std::string(static_cast<std::size_t>(operators), ')');
}

TEST_F(TokenXmlTest, DeepNestingGrowsTheLevels) {
    std::string xml = Write(Make(7, Alternating(200)));
    std::size_t applies = 0;
    // The search moves one character past each hit, so every opening tag is counted once; closing
    // tags do not match.
    for (std::size_t pos = 0; (pos = xml.find("<apply>", pos)) != std::string::npos; ++pos)
        ++applies;
    EXPECT_EQ(applies, 200u);
    EXPECT_NE(xml.find("</Condition>"), std::string::npos);
}

// Below "Row": the condition, its applies and the operands of the innermost one.
TEST_F(TokenXmlTest, ConditionNestedDeeperThanTheReaderAcceptsIsRefused) {
    // Row, Condition and the innermost operands take three levels and each operator one, so a
    // condition with n operators needs n + 3. The loop tries the last depth that fits and the
    // first that does not.
    const int deepest = static_cast<int>(kXmlMaxDepth) - 3;
    for (int operators : {deepest, deepest + 1}) {
        SCOPED_TRACE(operators);
        ui->Clear();
        BOOL ok = FALSE;
        const std::string xml = Write(Make(7, Alternating(operators)), &ok);
        CXmlDoc doc;
        // Both outputs must load: the refused condition leaves a plain empty row, not XML that the
        // reader would reject.
        EXPECT_TRUE(doc.LoadFromMemory(xml)) << doc.GetLastError();
        if (operators == deepest) {
            EXPECT_TRUE(ok);
            EXPECT_TRUE(ui->Messages().empty());
            CTokenList back(&machine, 7);
            EXPECT_TRUE(Read(back, xml));
            std::string text;
            back.Format(text);
            // Blanks and brackets may differ after the trip, so the operators are counted to show
            // that no level was lost.
            EXPECT_EQ(std::count(text.begin(), text.end(), '&') + std::count(text.begin(), text.end(), '|'),
                      operators);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(xml, "<Row/>\n");
            EXPECT_EQ(ui->Messages(), std::vector<std::string>{GetString(IDS_COND_TOO_DEEP_FOR_XML)});
        }
    }
}

TEST_F(TokenXmlTest, ReadCases) {
    // What happens to the old content depends on the kind. A missing Name or StateName leaves the
    // list alone, but a row without entry actions empties it. Only a condition list returns FALSE
    // when its element is missing; an empty Condition returns TRUE and keeps the tokens. Entry
    // actions are joined by line ends and exit actions by a blank, and the entry action after <X/>
    // is not taken.
    const struct {
        int kind;
        const char* rowXml;
        BOOL result;
        const char* text; // the list afterwards; "KEEP" for what it held before
    } cases[] = {
        {0, "<Row><Name>Idle</Name></Row>", TRUE, "Idle"},
        {0, "<Row><Name>Init</Name><Name>Idle</Name></Row>", TRUE, "Idle"}, // by the name map: the last
        {0, "<Row><Other>Idle</Other></Row>", TRUE, "KEEP"},
        {0, "<Row><Name>Nowhere</Name></Row>", TRUE, "Nowhere"},
        {6, "<Row><StateName>Init</StateName></Row>", TRUE, "Init"},
        {6, "<Row/>", TRUE, "KEEP"},
        {1,
         "<Row><EntryAction>go</EntryAction><EntryAction>stop</EntryAction><X/><EntryAction>go</"
         "EntryAction></Row>",
         TRUE, "go\r\nstop"},
        {1, "<Row/>", TRUE, ""},
        {3, "<Row><ExitAction>go</ExitAction><ExitAction>stop</ExitAction></Row>", TRUE, "go stop"},
        {5, "<Row><Condition/><Action>go</Action><Other>stop</Other></Row>", TRUE, "go stop"},
        {5, "<Row><Action>ignore</Action></Row>", TRUE, "ignore"},
        {2, "<Row><Action>go</Action></Row>", TRUE, "KEEP"},
        {7, "<Row/>", FALSE, "KEEP"},
        {4, "<Row><Condition/></Row>", TRUE, "KEEP"},
        {4, "<Row><Condition></Condition></Row>", TRUE, "KEEP"},
        {7, "<Row><Condition><ci>b</ci></Condition></Row>", TRUE, "b"},
        {7,
         "<Row><Condition><apply><and/><ci>a</ci><apply><or/><ci>b</ci><ci>c</ci></apply></apply></Condition>"
         "</Row>",
         TRUE, "a & (  b | c )"},
        {7,
         "<Row><Condition><apply><or/><apply><and/><ci>a</ci><ci>b</ci></apply><ci>c</ci></apply></"
         "Condition></Row>",
         TRUE, "(  a & b ) | c"},
        {7, "<Row><Condition><apply><xor/><ci>a</ci><ci>b</ci></apply></Condition></Row>", TRUE, "ab"},
        {7, "<Row><Condition>loose text</Condition></Row>", TRUE, ""},
    };
    for (const auto& c : cases) {
        CTokenList list(&machine, c.kind);
        // The starting text must be valid for the kind under strict parsing, so it is chosen by
        // dictionary. It differs from the expected results, which makes a kept list recognisable.
        const WORD dict = GetFieldDictKind(c.kind);
        const char* before = dict == 2 ? "Init" : dict == 1 ? "stop" : "d";
        ASSERT_EQ(list.Parse(before, FALSE, FALSE), 0);
        EXPECT_EQ(Read(list, c.rowXml), c.result) << c.rowXml;
        EXPECT_EQ(FormatOf(list), std::string(c.text) == "KEEP" ? before : c.text) << c.rowXml;
    }
}

TEST_F(TokenXmlTest, IgnoreAndRawTextSurviveAnExport) {
    // Unknown words must come back as the same raw characters, including those that XML has to
    // escape, and "ignore" must come back as the keyword rather than as letters.
    const std::pair<int, const char*> cases[] = {
        {5, "ignore"}, {5, "go zz"},      {0, "Nowhere"},  {0, "a<b>\"c\""},
        {7, "zz"},     {4, "a | zz & b"}, {1, "go\r\nx1"}, {6, "Gone"},
    };
    for (auto [kind, text] : cases) {
        CTokenList written = Make(kind, text);
        CTokenList read(&machine, kind);
        Read(read, Write(written));
        // Conditions may come back with other blanks and brackets; the tokens that mean something
        // are the same.
        auto meaningful = [](const CTokenList& l) {
            std::vector<DWORD> out;
            // Whole token codes are compared, so a name that came back as raw text, or from
            // another dictionary, would show as a difference.
            for (DWORD code : l.GetData())
                if (!CToken(code).IsSpace() && !CToken(code).IsBracket())
                    out.push_back(code);
            return out;
        };
        EXPECT_EQ(meaningful(read), meaningful(written)) << kind << " " << text;
    }
}

TEST_F(TokenXmlTest, ConditionsRoundTripWithTheirMeaning) {
    const char* cases[] = {
        "a",
        "a & b",
        "a | b & c",
        "(a | b) & (c | d)",
        "a & (b | c) & d",
        "((a))",
        "a | (b | (c & d))",
        "(a & b) & (c | a) | d & (b | c)",
        "a & b & c & d | a | b",
    };
    for (const char* text : cases) {
        CTokenList written = Make(7, text);
        CTokenList read(&machine, 7);
        ASSERT_TRUE(Read(read, Write(written)));
        // The condition read back must be well formed before it is expanded.
        ASSERT_EQ(read.CheckCondition(), 0) << text << " read as " << FormatOf(read);
        // The expansion rewrites its list, so it works on copies and leaves the originals for the
        // failure message.
        CTokenList x(written), y(read);
        ASSERT_EQ(ExpandCondition(x), 0);
        ASSERT_EQ(ExpandCondition(y), 0);
        // Same sum of products up to order: compare as sets of terms.
        auto terms = [](const CTokenList& l) {
            // Starts with one empty term for the names before the first or sign. Each or sign
            // opens another term; and signs and blanks are passed over. "(a | b) & (c | d)"
            // expands to four terms, with slots {1,3}, {1,4}, {2,3} and {2,4}.
            std::vector<std::vector<WORD>> out(1);
            for (DWORD code : l.GetData()) {
                CToken t(code);
                if (t.IsName())
                    out.back().push_back(t.GetValue());
                else if (t.IsOr())
                    out.emplace_back();
            }
            // Names are sorted within each term, then the terms themselves, so that b & a equals a
            // & b and the order of the products does not matter. Repeated terms are kept and would
            // count as a difference.
            for (auto& term : out)
                std::sort(term.begin(), term.end());
            std::sort(out.begin(), out.end());
            return out;
        };
        EXPECT_EQ(terms(x), terms(y)) << text << " read as " << FormatOf(read);
    }
}

} // namespace

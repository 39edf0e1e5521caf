/*
 * Writes tables as XML into a memory file and reads them back, or reads XML composed by hand, then
 * checks the text, the row order and the positions. Write puts the table below a VFSM root and
 * drops carriage returns; Read looks up the first State below that root and passes it to ReadXml.
 * Tables need their diagram object before writing, because positions and transitions depend on it.
 * The Always tests inherit the same helpers and machine and add their own way of making a table.
 */
#include "model/TableFixture.h"
#include "model/diagram/FsmGraphicObject.h"
#include "model/xml/XMLWriter.h"
#include "model/xml/XmlDoc.h"
#include "platform/core/File.h"
#include "platform/core/UiServices.h"

#include <gtest/gtest.h>

namespace {

class TableXmlTest : public ::testing::Test {
protected:
    // The table's element, with LF line ends.
    static std::string Write(CTable& table, BOOL* result = nullptr) {
        // Declared outside the writer's scope, so the data can still be read after the writer is
        // gone.
        CMemFile file;
        {
            CXMLWriter writer;
            writer.Open(file);
            writer.StartElement("VFSM");
            const BOOL ok = table.WriteXml(writer);
            if (result != nullptr)
                *result = ok;
            writer.EndElement();
            // Zero open elements after closing the root means that the table has ended what it
            // started, also when WriteXml reported a failure.
            EXPECT_EQ(writer.GetOpenCount(), 0u);
            EXPECT_TRUE(writer.Close());
        }
        std::string lf;
        for (std::uint8_t ch : file.Data())
            if (ch != '\r')
                lf += static_cast<char>(ch);
        return lf;
    }
    // Reads the first "State" element of the text into the table.
    static void Read(CTable& table, const std::string& xml) {
        // A failing ASSERT leaves just this function. The calling test goes on with a table that
        // was not read, so its later checks may fail as well.
        CXmlDoc doc;
        ASSERT_TRUE(doc.LoadFromMemory(xml)) << xml;
        CXmlNode root, state;
        ASSERT_TRUE(doc.FindChild("VFSM", root));
        ASSERT_TRUE(root.FindChild("State", state)) << xml;
        EXPECT_TRUE(table.ReadXml(state));
    }
    // A state table with its diagram node, as the document links it.
    std::unique_ptr<CTable> MakeLinked(const char* name, int transitions, CPoint centre = CPoint(100, 60)) {
        auto table = MakeTable(&machine, 1, transitions, name);
        // WriteXml takes the position from this node and leaves out the transitions without it, so
        // tests of either start from a linked table.
        table->SetGraphicObject(std::make_unique<CFsmGraphicObjectState>(name, 1, 0, centre));
        return table;
    }
    // Gives next state and condition joined by a slash. A row with both cells empty shows as "/",
    // which still differs from having no row.
    static std::vector<std::string> TransTexts(const CTable& table) {
        std::vector<std::string> texts;
        for (int i = 0; i < table.GetTransRowCount(); ++i)
            texts.push_back(TextOf(table.GetTransRow(i)->GetNextStateField()) + "/" +
                            TextOf(table.GetTransRow(i)->GetConditionField()));
        return texts;
    }
    static int Count(const std::string& text, const std::string& part) {
        int n = 0;
        // The search resumes one character after the start of a hit, so overlapping hits would be
        // counted too.
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }

    // Declared before the machine, so it is constructed first and destroyed last.
    CScopedHeadlessUi ui;
    CTableMachine machine;
};

// The attributes are joined directly to the tag name and must begin with a blank, unless they are
// empty.
std::string StateXml(const std::string& children, const std::string& attributes = " id=\"1\"") {
    return "<VFSM><State" + attributes + ">" + children + "</State></VFSM>";
}

// A null priority leaves the element out, which is different from an empty one. Texts are inserted
// without escaping, so arguments must not contain markup characters.
std::string Transition(const char* next, const char* priority, const char* condition = "a") {
    std::string xml = "<Transition Pos=\"1;2\">";
    if (priority != nullptr)
        xml += std::string("<Priority>") + priority + "</Priority>";
    return xml + "<Condition><ci>" + condition + "</ci></Condition><StateName>" + next +
           "</StateName></Transition>";
}

TEST_F(TableXmlTest, StateElementInWritingOrder) {
    // S2 is the second state name, hence id 2 in the output. The negative coordinate shows that
    // positions are written with their sign.
    auto table = MakeLinked("S2", 1, CPoint(35, -90));
    table->GetComment()->SetText("About S2");
    table->GetStateRow()->GetStateField().GetSubField(0).SetText("x", 0);
    table->GetStateRow()->GetStateField().GetSubField(2).SetText("y", 0);
    table->GetInputRow(0)->GetConditionField().SetText("a", 0);
    table->GetInputRow(0)->GetActionField().SetText("z", 0);
    table->GetTransRow(0)->GetNextStateField().SetText("S3", 0);
    table->GetTransRow(0)->GetConditionField().SetText("b", 0);

    // Sub fields 0 and 2 come out as EntryAction and ExitAction. The transition has a box on its
    // table but no arrow, so its position is 0;0.
    EXPECT_EQ(Write(*table), "<VFSM>\n"
                             "    <State id=\"2\" Pos=\"35;-90\">\n"
                             "        <Description><![CDATA[About S2]]></Description>\n"
                             "        <Name>S2</Name>\n"
                             "        <EntryAction>x</EntryAction>\n"
                             "        <ExitAction>y</ExitAction>\n"
                             "        <InputAction>\n"
                             "            <Condition>\n"
                             "                <ci>a</ci>\n"
                             "            </Condition>\n"
                             "            <Action>z</Action>\n"
                             "        </InputAction>\n"
                             "        <Transition Pos=\"0;0\">\n"
                             "            <Priority>1</Priority>\n"
                             "            <Condition>\n"
                             "                <ci>b</ci>\n"
                             "            </Condition>\n"
                             "            <StateName>S3</StateName>\n"
                             "        </Transition>\n"
                             "    </State>\n"
                             "</VFSM>\n");
}

TEST_F(TableXmlTest, UnnamedStateHasIdMinusOne) {
    auto table = MakeTable(&machine, 1, 1, nullptr);
    const std::string xml = Write(*table);
    // The closing bracket right after the id also shows that there is no position. An unnamed
    // state still gets an empty Name element.
    EXPECT_NE(xml.find("<State id=\"-1\">"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Name></Name>"), std::string::npos) << xml;
}

TEST_F(TableXmlTest, PrioritiesFollowRowOrderAndReadBackInOrder) {
    auto table = MakeLinked("S1", 3);
    const char* next[] = {"S3", "S1", "S2"};
    for (int i = 0; i < 3; ++i) {
        table->GetTransRow(i)->GetNextStateField().SetText(next[i], 0);
        table->GetTransRow(i)->GetConditionField().SetText("a", 0);
        // Sets 7, 6 and 5, the reverse of the row order. If these were written as they stand,
        // reading would turn the rows around; the numbers have to come from the row order as 1, 2,
        // 3.
        table->GetTransRow(i)->SetPriority(7 - i); // whatever they held before
    }
    const std::string xml = Write(*table);
    EXPECT_NE(xml.find("<Priority>1</Priority>"), std::string::npos);
    EXPECT_LT(xml.find("<Priority>1</Priority>"), xml.find("<Priority>2</Priority>"));
    EXPECT_LT(xml.find("<Priority>2</Priority>"), xml.find("<Priority>3</Priority>"));

    auto read = MakeLinked("S1", 1);
    Read(*read, xml);
    // The next states are in neither rising nor falling order, so a sort by name could not give
    // this result.
    EXPECT_EQ(TransTexts(*read), (std::vector<std::string>{"S3/a", "S1/a", "S2/a"}));
}

TEST_F(TableXmlTest, TransitionPositionIsTheArrowMiddle) {
    auto source = MakeLinked("S1", 1);
    auto target = MakeLinked("S2", 1, CPoint(300, 60));
    CTrans* row = source->GetTransRow(0);
    row->GetNextStateField().SetText("S2", 0);
    auto arrow = std::make_unique<CFsmGraphicObjectTrans>("", 0, CPoint(100, 60), CPoint(300, 60));
    arrow->m_row = row;
    arrow->m_sourceTable = source.get();
    arrow->m_targetTable = target.get();
    arrow->m_middle = CPoint(200, 17);
    // The target gets a plain pointer and the source takes ownership. This line has to come first,
    // as get() would return null after the move.
    static_cast<CFsmGraphicObjectState*>(target->GetGraphicObject())->AddIncomingTrans(arrow.get());
    static_cast<CFsmGraphicObjectState*>(source->GetGraphicObject())->AddOutgoingTrans(std::move(arrow));

    const std::string xml = Write(*source);
    EXPECT_NE(xml.find("<Transition Pos=\"200;17\">"), std::string::npos) << xml;
    auto read = MakeLinked("S1", 1);
    Read(*read, xml);
    // No arrow exists in the table being read, so the row itself keeps the position.
    EXPECT_EQ(read->GetTransRow(0)->GetPosition(), CPoint(200, 17));
}

TEST_F(TableXmlTest, TransitionsSortByPriority) {
    const struct {
        const char* name;
        std::string children;
        std::vector<std::string> expected;
    } cases[] = {
        {"2, missing, 1",
         Transition("S2", "2") + Transition("S3", nullptr) + Transition("S1", "1"),
         {"S1/a", "S2/a", "S3/a"}},
        {"not a number sorts last", Transition("S3", "x1") + Transition("S2", "5"), {"S2/a", "S3/a"}},
        {"equal priorities keep file order",
         Transition("S3", "1", "a") + Transition("S1", "1", "b") + Transition("S2", "1", "c"),
         {"S3/a", "S1/b", "S2/c"}},
        {"negative first", Transition("S1", "4") + Transition("S2", "-1"), {"S2/a", "S1/a"}},
        {"one child gives exactly one row", Transition("S2", "9"), {"S2/a"}},
        {"no child keeps the empty row", "", {"/"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with one empty transition. The first child has to use or replace it, or one child
        // would give two rows; without children it remains, since a state table keeps at least
        // one.
        auto table = MakeLinked("S1", 1);
        Read(*table, StateXml("<Name>S1</Name>" + c.children));
        EXPECT_EQ(TransTexts(*table), c.expected);
    }
}

TEST_F(TableXmlTest, RowsWithoutNamesWriteNothing) {
    auto table = MakeLinked("S1", 2);
    table->AppendInputRow(std::make_unique<CInput>(&machine), nullptr);
    table->GetInputRow(0)->GetActionField().SetText("ignore", 0);
    table->GetInputRow(1)->GetConditionField().SetText("a", 0);
    table->GetInputRow(1)->GetActionField().SetText("x", 0);
    table->GetTransRow(1)->GetNextStateField().SetText("S2", 0);
    const std::string xml = Write(*table);
    // The first input row holds nothing but "ignore" and the first transition is empty, so both
    // are skipped. Row counts may therefore shrink on the way through a file: two rows of each
    // kind come back as one.
    EXPECT_EQ(Count(xml, "<InputAction>"), 1) << xml;
    EXPECT_EQ(Count(xml, "<Transition "), 1) << xml;

    auto read = MakeLinked("S1", 1);
    Read(*read, xml);
    ASSERT_EQ(read->GetInputRowCount(), 1);
    EXPECT_EQ(TextOf(read->GetInputRow(0)->GetActionField()), "x");
    EXPECT_EQ(TransTexts(*read), (std::vector<std::string>{"S2/"}));
}

TEST_F(TableXmlTest, WithoutDiagramBoxNoPositionAndNoTransitions) {
    auto table = MakeTable(&machine, 1, 2, "S1");
    table->GetTransRow(0)->GetNextStateField().SetText("S2", 0);
    table->GetTransRow(1)->GetNextStateField().SetText("S3", 0);
    const std::string xml = Write(*table);
    EXPECT_EQ(xml.find("Pos="), std::string::npos) << xml;
    // Both transitions have a next state, so it is the missing diagram object and not empty cells
    // that keeps them out of the file.
    EXPECT_EQ(xml.find("<Transition"), std::string::npos) << xml;
}

TEST_F(TableXmlTest, InputActionsReadUntilAnotherElement) {
    auto table = MakeLinked("S1", 1);
    const std::string action =
        "<InputAction><Condition><ci>a</ci></Condition><Action>x</Action></InputAction>";
    const std::string other =
        "<InputAction><Condition><ci>b</ci></Condition><Action>y</Action></InputAction>";
    // The third InputAction stands behind a Note and is not read. Input actions must follow one
    // another directly; the first different element ends the run.
    Read(*table, StateXml("<Name>S1</Name>" + action + other + "<Note/>" + action));
    ASSERT_EQ(table->GetInputRowCount(), 2);
    EXPECT_EQ(TextOf(table->GetInputRow(0)->GetConditionField()), "a");
    EXPECT_EQ(TextOf(table->GetInputRow(1)->GetActionField()), "y");
}

TEST_F(TableXmlTest, PositionAndDescriptionAreRead) {
    const struct {
        const char* pos;
        // A single number is taken as y with x = 0, a part that is not a number becomes 0, and an
        // empty attribute keeps the 100;60 the node was made with.
        CPoint expected;
    } cases[] = {
        {"35;90", CPoint(35, 90)}, {"77", CPoint(0, 77)}, {"-3;x", CPoint(-3, 0)}, {"", CPoint(100, 60)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos);
        auto table = MakeLinked("S1", 1);
        Read(*table, StateXml("<Description>A\n\nB\nC</Description>",
                              std::string(" id=\"1\" Pos=\"") + c.pos + "\""));
        EXPECT_EQ(table->GetGraphicObject()->m_position, c.expected);
        // Two line feeds in a row become one CR LF, while a single one stays as it is.
        EXPECT_EQ(table->GetComment()->GetText(), "A\r\nB\nC");
    }
}

TEST_F(TableXmlTest, CommentSurvivesTheFile) {
    auto table = MakeLinked("S1", 1);
    // Holds markup characters, a CR LF and the sequence that ends a CDATA section, which would cut
    // the comment short if it were written as it stands.
    const std::string comment = "Line & <one>\r\nsays \"]]>\" too";
    table->GetComment()->SetText(comment);
    CMemFile file;
    {
        // Used directly instead of through Write, which would remove the carriage return under
        // test. The root is not ended here, so leaving the scope has to complete the document
        // before it is parsed.
        CXMLWriter writer;
        writer.Open(file);
        writer.StartElement("VFSM");
        table->WriteXml(writer);
    }
    auto read = MakeLinked("S1", 1);
    Read(*read, std::string(file.Data().begin(), file.Data().end()));
    EXPECT_EQ(read->GetComment()->GetText(), comment);
}

TEST_F(TableXmlTest, UnbalancedConditionFailsTheTable) {
    auto table = MakeLinked("S1", 1);
    table->GetInputRow(0)->GetConditionField().SetText("( a", 0);
    table->GetInputRow(0)->GetActionField().SetText("x", 0);
    BOOL ok = TRUE;
    // The parenthesis is opened and not closed. WriteXml reports this by its result, while the
    // helper still expects its elements to be balanced.
    Write(*table, &ok);
    EXPECT_FALSE(ok);
}

// ---- the "Always" table

class AlwaysXmlTest : public TableXmlTest {
protected:
    std::unique_ptr<CAlwaysTable> MakeAlways(bool withBox = true) {
        auto table = std::make_unique<CAlwaysTable>(&machine);
        table->Init(&machine);
        if (withBox)
            table->SetGraphicObject(std::make_unique<CFsmGraphicObjectAlways>("", 0, CRect(10, 20, 110, 70)));
        return table;
    }
};

TEST_F(AlwaysXmlTest, EmptyCellsWriteNothing) {
    auto table = MakeAlways();
    table->GetComment()->SetText("only a comment");
    table->AppendInputRow(std::make_unique<CAlwaysInput>(&machine), nullptr);
    // A comment alone does not bring out the State element; a row with content is needed. The root
    // then has no children and shrinks to a single tag.
    EXPECT_EQ(Write(*table), "<VFSM/>\n");
}

TEST_F(AlwaysXmlTest, ElementWithOwnDescription) {
    const struct {
        const char* comment;
        const char* description; // null: no element
    } cases[] = {
        {"*** FSM Description\nmachine text***\nAlways text", "Always text"},
        {"plain words", "plain words"},
        {"*** FSM Description without end", "*** FSM Description without end"},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        auto table = MakeAlways();
        table->GetComment()->SetText(c.comment);
        // Without this action the table would write no State element, and there would be no
        // description to look for.
        table->GetInputRow(0)->GetActionField().SetText("x", 0);
        const std::string xml = Write(*table);
        // The root tag with its line feed takes 7 characters and the indent 4, so the element
        // starts at 11.
        EXPECT_EQ(xml.find("<State always=\"true\" Pos=\"10;20\">"), 11u) << xml;
        EXPECT_EQ(xml.find(" id="), std::string::npos);
        EXPECT_EQ(xml.find("<Name>"), std::string::npos);
        if (c.description != nullptr)
            EXPECT_NE(xml.find(std::string("<Description>") + c.description + "</Description>"),
                      std::string::npos)
                << xml;
        else
            EXPECT_EQ(xml.find("<Description>"), std::string::npos) << xml;
    }
}

TEST_F(AlwaysXmlTest, RowsAndBoxReadBack) {
    auto table = MakeAlways();
    table->AppendInputRow(std::make_unique<CAlwaysInput>(&machine), nullptr);
    table->GetInputRow(0)->GetConditionField().SetText("a", 0);
    table->GetInputRow(0)->GetActionField().SetText("x", 0);
    table->GetInputRow(1)->GetConditionField().SetText("b", 0);
    table->GetInputRow(1)->GetActionField().SetText("y z", 0);
    // Changes the position and leaves the box rectangle alone, so the file must take its values
    // from the position. On reading, the box is moved there and keeps its size: 40 + 100 = 140 and
    // 50 + 50 = 100.
    table->GetGraphicObject()->m_position = CPoint(40, 50);
    const std::string xml = Write(*table);

    auto read = MakeAlways();
    Read(*read, xml);
    ASSERT_EQ(read->GetInputRowCount(), 2);
    EXPECT_EQ(TextOf(read->GetInputRow(1)->GetConditionField()), "b");
    EXPECT_EQ(TextOf(read->GetInputRow(1)->GetActionField()), "y z");
    auto* box = static_cast<CFsmGraphicObjectAlways*>(read->GetGraphicObject());
    EXPECT_EQ(box->m_position, CPoint(40, 50));
    EXPECT_EQ(box->m_box, CRect(40, 50, 140, 100)); // moved, same size
    EXPECT_EQ(read->GetComment()->GetText(), "");   // the document reads the description
}

} // namespace

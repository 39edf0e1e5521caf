// The document's side of the state diagram: node texts and arrows that follow the tables, the
// generated diagram, inserting a state, the extent and moving everything.

#include "FsmFixture.h"

#include "model/dict/InputName.h"
#include "model/dict/OutName.h"
#include "model/dict/StateName.h"
#include "model/table/AlwaysTable.h"
#include "model/table/Input.h"
#include "model/table/State.h"
#include "model/table/Table.h"
#include "model/table/Trans.h"

#include <gmock/gmock.h>

using namespace fsmtest;
using ::testing::ElementsAre;

namespace {

// Each test starts on a new document with two tables: "Always" at index 0 and the initial state at
// index 1. The other names exist only as dictionary entries, so a test decides which of them
// become states with a node.
class FsmDiagramTest : public DocTest {
protected:
    // The dictionaries belong to the machine that OnNewDocument sets up, so they are filled after
    // it. If that assertion fails, gtest skips the test body, which would otherwise run on a
    // half-made document.
    void SetUp() override {
        DocTest::SetUp();
        doc = MakeDoc();
        ASSERT_TRUE(doc->OnNewDocument());
        CAllDict& d = doc->GetAllDict();
        for (const char* name : {"x", "y", "z"})
            d.GetInputDict().AddOwned(std::make_unique<CInputName>(name, 0, 1, FALSE, FALSE));
        for (const char* name : {"o1", "o2"})
            d.GetOutputDict().AddOwned(std::make_unique<COutName>(name, 0, 1));
        // These names get no table here. AddStateAt refuses a name that is missing from this
        // dictionary, so a test that needs another state has to add its name first.
        for (const char* name : {"Run", "Stop", "Idle", "Wait", "Done"})
            d.GetStateDict().AddOwned(std::make_unique<CStateName>(name, short(-1)));
    }
    CTable* Init() { return doc->GetTableAt(1); }
    // Meant for state tables: the "Always" table carries a CFsmGraphicObjectAlways instead.
    CFsmGraphicObjectState* Node(const CTable* table) {
        return DynamicDowncast<CFsmGraphicObjectState>(table->GetGraphicObject());
    }
    // EXPECT is used because gtest's ASSERT macros need a function returning void; a refused state
    // is reported and the test goes on with whatever the lookup returns.
    CTable* AddState(const std::string& name, int x = 300, int y = 300) {
        EXPECT_TRUE(doc->AddStateAt(name, x, y)) << name;
        return doc->FindStateTable(name);
    }
    // The table's transition rows get the targets and conditions, one row each.
    static void SetTransitions(CTable* table, const std::vector<std::pair<std::string, std::string>>& rows) {
        // Rows are added but not taken away, so a table with more rows than the list keeps its
        // surplus rows as they were.
        while (table->GetTransRowCount() < rows.size())
            table->AppendTransRow(std::make_unique<CTrans>(table->GetOwner()), nullptr);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            CTrans* row = table->GetTransRow(static_cast<int>(i));
            // SetText answers 0 when it accepts the text. A failed assertion leaves only this
            // helper, not the test that called it.
            ASSERT_EQ(row->GetNextStateField().SetText(rows[i].first, 0), 0) << rows[i].first;
            ASSERT_EQ(row->GetConditionField().SetText(rows[i].second, 0), 0) << rows[i].second;
        }
    }
    // Lives until the fixture is destroyed: after TearDown has run, but before the members of
    // DocTest go.
    std::unique_ptr<CFsmDoc> doc;
};

// A run of white space counts as one break whatever its length. In "A\t\r\nB C" the three
// characters after A give one "\n\r" and the single space gives another. Runs at either end give a
// break too, but a text of nothing but white space becomes empty.
TEST(ActionTextToLinesTest, RunsOfWhiteSpaceBecomeLineBreaks) {
    const std::pair<const char*, const char*> cases[] = {
        {"A  B", "A\n\rB"}, {"   ", ""},     {"", ""},
        {" A", "\n\rA"},    {"A ", "A\n\r"}, {"A\t\r\nB C", "A\n\rB\n\rC"},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(ActionTextToLines(text), lines) << text;
}

TEST_F(FsmDiagramTest, NodeTextsFollowTheStateRow) {
    CState* state = Init()->GetStateRow();
    ASSERT_EQ(state->GetStateField().GetEntry().SetText("o1  o2", 0), 0);
    ASSERT_EQ(state->GetStateField().GetExit().SetText("   ", 0), 0);
    // The table already has one input row, so this one becomes row 1, which is filled below.
    Init()->AppendInputRow(std::make_unique<CInput>(doc.get()), nullptr);
    ASSERT_EQ(Init()->GetInputRow(0)->GetConditionField().SetText("x & y", 0), 0);
    ASSERT_EQ(Init()->GetInputRow(0)->GetActionField().SetText("o1", 0), 0);
    ASSERT_EQ(Init()->GetInputRow(1)->GetConditionField().SetText("z", 0), 0);
    // Changing the fields does not count as an update of the node here: the texts are read only
    // after this call has carried them over.
    doc->UpdateStateGraphics(Init());
    CFsmGraphicObjectState* node = Node(Init());
    EXPECT_EQ(node->m_name, "Init");
    EXPECT_EQ(node->m_stateId, Init()->GetStateId());
    EXPECT_EQ(node->m_entryText, "o1\n\ro2");
    EXPECT_EQ(node->m_exitText, "");
    // Condition and action are joined by " / ", and a row without an action shows its condition
    // alone. Rows are parted by "\r\n", unlike the "\n\r" within the entry text, and the spaces
    // typed in "x & y" are gone.
    EXPECT_EQ(node->m_inputText, "x&y / o1\r\nz");
    EXPECT_EQ(doc->GetDiagramTable(), Init());
}

TEST_F(FsmDiagramTest, ArrowsFollowTheTransitionRows) {
    CTable* run = AddState("Run");
    SetTransitions(Init(), {{"Run", "x"}, {"Init", "y"}});
    // With null, the arrows of the initial state are built without its table being named.
    doc->UpdateStateGraphics(nullptr);
    ASSERT_EQ(Node(Init())->GetOutgoing().size(), 2u);
    // The source node's outgoing list owns the arrow, while the target's incoming list only points
    // to it. This raw pointer is therefore good only as long as the row keeps its arrow.
    CFsmGraphicObjectTrans* toRun = Node(Init())->GetOutgoing()[0].get();
    EXPECT_EQ(toRun->m_label, "x");
    EXPECT_EQ(toRun->m_row, Init()->GetTransRow(0));
    EXPECT_EQ(toRun->m_sourceTable, Init());
    EXPECT_EQ(toRun->GetTargetNode(), Node(run));
    EXPECT_TRUE(Node(Init())->GetOutgoing()[1]->m_selfLoop);
    EXPECT_THAT(Node(run)->GetIncoming(), ElementsAre(toRun));

    // A changed condition keeps the arrow of its row.
    SetTransitions(Init(), {{"Run", "z"}, {"Init", "y"}});
    doc->UpdateStateGraphics(Init());
    ASSERT_EQ(Node(Init())->GetOutgoing().size(), 2u);
    // Comparing addresses shows that the arrow object itself was kept, not replaced by one with
    // equal contents.
    EXPECT_EQ(Node(Init())->GetOutgoing()[0].get(), toRun);
    EXPECT_EQ(toRun->m_label, "z");

    // A row that goes takes its arrow out of both lists.
    ASSERT_TRUE(Init()->DeleteTransRow(Init()->GetTransRow(0)));
    // Only the source table is passed, yet the arrow must also leave the incoming list of Run, or
    // that list would point to an arrow that is gone. toRun is not used from here on.
    doc->UpdateStateGraphics(Init());
    ASSERT_EQ(Node(Init())->GetOutgoing().size(), 1u);
    EXPECT_TRUE(Node(Init())->GetOutgoing()[0]->m_selfLoop);
    EXPECT_TRUE(Node(run)->GetIncoming().empty());
}

// Of the three rows, the one with an empty target and the one to Stop give nothing. The row to Run
// gets its arrow although its condition is empty.
TEST_F(FsmDiagramTest, RowsWithoutAKnownTargetGetNoArrow) {
    AddState("Run");
    SetTransitions(Init(), {{"", "x"}, {"Stop", "y"}, {"Run", ""}});
    doc->UpdateStateGraphics(Init());
    // Stop is a state name without a table: no node to point at.
    ASSERT_EQ(Node(Init())->GetOutgoing().size(), 1u);
    EXPECT_EQ(Node(Init())->GetOutgoing()[0]->m_label, "");
}

TEST_F(FsmDiagramTest, AddStateAt) {
    EXPECT_FALSE(doc->AddStateAt("Always", 0, 0));
    EXPECT_FALSE(doc->AddStateAt("Init", 0, 0));
    EXPECT_FALSE(doc->AddStateAt("Unknown", 0, 0)); // not in the state dictionary
    // The three refusals left no trace: there are still two tables, and the next state number is
    // still 2.
    EXPECT_EQ(doc->GetTableCount(), 2);
    EXPECT_EQ(doc->GetNextStateNumber(), 2);
    CTable* run = AddState("Run", 400, 220);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(doc->GetTableAt(2), run);
    EXPECT_EQ(Node(run)->m_position, CPoint(400, 220));
    // The tag is the number that was next when the state was added: 2 for Run, then 3 for Stop.
    EXPECT_EQ(Node(run)->m_kindTag, 2);
    EXPECT_EQ(Node(run)->m_name, "Run");
    EXPECT_EQ(doc->GetNextStateNumber(), 3);
    EXPECT_EQ(Node(AddState("Stop"))->m_kindTag, 3);
}

TEST_F(FsmDiagramTest, DefaultDiagramLaysStatesOnAGrid) {
    doc->BuildDefaultDiagram();
    EXPECT_EQ(doc->GetTableCount(), 2); // only the "Always" table and the initial state
    EXPECT_EQ(Node(Init())->m_position, CPoint(65, 150));
    for (const char* name : {"Run", "Stop", "Idle", "Wait"})
        AddState(name);
    SetTransitions(doc->FindStateTable("Run"), {{"Stop", "x"}});
    // Set to something other than 0 so that the reset by the build can be seen.
    doc->ViewSettings().zoomMode = 1;
    doc->BuildDefaultDiagram();
    std::vector<CPoint> centres;
    // Starts at 2 because the "Always" table has no state node and the initial state stands apart
    // from the grid.
    for (int i = 2; i < doc->GetTableCount(); ++i)
        centres.push_back(Node(doc->GetTableAt(i))->m_position);
    // Four states fill two columns, 250 apart, and two rows, 200 apart, in table order: Run and
    // Stop on the first row, Idle and Wait on the second.
    EXPECT_THAT(centres, ElementsAre(CPoint(250, 60), CPoint(500, 60), CPoint(250, 260), CPoint(500, 260)));
    EXPECT_EQ(Node(doc->FindStateTable("Run"))->GetOutgoing().size(), 1u);
    EXPECT_EQ(doc->ViewSettings().zoomMode, 0);
    EXPECT_TRUE(doc->IsDiagramGenerated());
    // The whole diagram was built, so no single table is the one last shown, unlike after
    // UpdateStateGraphics with a table.
    EXPECT_EQ(doc->GetDiagramTable(), nullptr);
}

TEST_F(FsmDiagramTest, ExtentCoversBoxNodesAndArrowsAndMovesTheReferencePoint) {
    // Box (20, 40, 110, 70) and the circle (15, 100, 115, 200): the reference point (20, 40)
    // gives way to the rectangle's corner at the origin.
    EXPECT_EQ(doc->GetDiagramExtent(), CRect(-60, -60, 175, 260));
    EXPECT_EQ(doc->GetRefPoint(), CPoint(0, 0));

    doc->SetRefPoint(CPoint(-30, 5));
    doc->SetOriginOffset(CPoint(10, 10));
    // The reference point now sets the left and top edges, -30 - 60 = -90 and 5 - 60 = -55, and it
    // stays where it was put. The right and bottom edges still come from the circle.
    EXPECT_EQ(doc->GetDiagramExtent(), CRect(-90, -55, 175, 260));
    EXPECT_EQ(doc->GetRefPoint(), CPoint(-30, 5));
}

TEST_F(FsmDiagramTest, MoveAllGraphicsMovesEveryObjectAndMarksTheDocument) {
    CTable* run = AddState("Run", 300, 300);
    SetTransitions(Init(), {{"Run", "x"}});
    doc->UpdateStateGraphics(nullptr);
    // Copied before the move, since the layout chooses this point; the check below is relative to
    // it, while box and node are compared with fixed numbers.
    const CPoint middle = Node(Init())->GetOutgoing()[0]->m_middle;
    doc->MoveAllGraphics(10, -5);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(DynamicDowncast<CFsmGraphicObjectAlways>(doc->GetTableAt(0)->GetGraphicObject())->m_box,
              CRect(30, 35, 120, 65));
    EXPECT_EQ(Node(run)->m_position, CPoint(310, 295));
    EXPECT_EQ(Node(Init())->GetOutgoing()[0]->m_middle, CPoint(middle.x + 10, middle.y - 5));
}

} // namespace

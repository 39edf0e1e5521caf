/*
 * Checks that nodes, arrows and transition rows of a state diagram stay consistent while arrows
 * are added, found, deleted, moved and reshaped. CDiagramDoc owns the tables, a table holds its
 * graphic object, and a node owns its outgoing arrows. Incoming lists, row links and source or
 * target tables are plain pointers, so much of the testing is about clearing them when one side
 * goes. Tests add states, make one of them current and then call AddTransTo on its node, which
 * finds the target by name; ConnectTrans takes an arrow that already has its tables.
 */
#include "model/diagram/FsmGraphicObject.h"
#include "model/TableFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A machine's tables with their diagram objects: the "Always" box first, then one node per state.
class CDiagramDoc : public IFsmDiagramDoc {
public:
    // The box takes index 0, so states added later start at index 1. The machine is not owned and
    // must outlive the document.
    explicit CDiagramDoc(IMachineContext* machine) : m_machine(machine) {
        auto always = std::make_unique<CAlwaysTable>(machine);
        always->Init(machine);
        always->SetGraphicObject(
            std::make_unique<CFsmGraphicObjectAlways>("Always", 0, CRect(20, 40, 110, 70)));
        m_tables.push_back(std::move(always));
    }
    int GetTableCount() const override { return static_cast<int>(m_tables.size()); }
    CTable* GetTableAt(int index) const override {
        // An index outside the list, negative ones included, gives null; the test for that comes
        // before the cast to an unsigned type.
        return index >= 0 && index < GetTableCount() ? m_tables[static_cast<std::size_t>(index)].get()
                                                     : nullptr;
    }
    CTable* GetCurrentTable() const override { return m_current; }
    IMachineContext* GetMachineContext() const override { return m_machine; }

    // Adds a table with the given number of transition rows and its node, and returns a pointer
    // that stays valid when more states are added, because the vector holds unique_ptrs. The name
    // must not be null, as the node is built from it.
    CTable* AddState(const char* name, CPoint centre, int transitions = 1) {
        m_tables.push_back(MakeTable(m_machine, 1, transitions, name));
        CTable* table = m_tables.back().get();
        // The table comes first because the node needs the state id that the table got from its
        // name.
        table->SetGraphicObject(
            std::make_unique<CFsmGraphicObjectState>(name, table->GetStateId(), 1, centre));
        return table;
    }
    // Destroys the table together with its node and that node's outgoing arrows, so pointers to
    // any of these are invalid afterwards.
    void Remove(CTable* table) {
        std::erase_if(m_tables, [table](const auto& t) { return t.get() == table; });
    }
    // Just for tables made by AddState: the downcast gives null for the box at index 0, and the
    // result is dereferenced unchecked.
    static CFsmGraphicObjectState& Node(CTable* table) {
        return *DynamicDowncast<CFsmGraphicObjectState>(table->GetGraphicObject());
    }

    // Set directly by the tests before they add arrows by name. Remove does not reset it, so a
    // test that goes on after removing the current table sets it again.
    CTable* m_current = nullptr;

private:
    IMachineContext* m_machine;
    std::vector<std::unique_ptr<CTable>> m_tables;
};

class Diagram : public ::testing::Test {
protected:
    // Declared before doc, whose tables work with it, so that it is built first and destroyed
    // last.
    CTableMachine machine;
    CDiagramDoc doc{&machine};

    // An arrow drawn by the user from one state to another, as the view prepares it.
    std::unique_ptr<CFsmGraphicObjectTrans> Drawn(CTable* from, CTable* to) {
        // Both ends start on the centres. The tables set below are what ConnectTrans needs to find
        // the row and the target; it refuses an arrow without them.
        auto trans = std::make_unique<CFsmGraphicObjectTrans>("", 2, CDiagramDoc::Node(from).m_position,
                                                              CDiagramDoc::Node(to).m_position);
        trans->m_sourceTable = from;
        trans->m_targetTable = to;
        return trans;
    }
};

TEST_F(Diagram, ConstructedObjects) {
    const auto* box = DynamicDowncast<CFsmGraphicObjectAlways>(doc.GetTableAt(0)->GetGraphicObject());
    ASSERT_NE(box, nullptr);
    // A box's position is its top left corner, while a node's is its centre.
    EXPECT_EQ(box->m_position, CPoint(20, 40));
    CTable* s1 = doc.AddState("S1", CPoint(65, 150));
    CFsmGraphicObjectState& node = CDiagramDoc::Node(s1);
    EXPECT_EQ(node.m_radius, 50);
    EXPECT_EQ(node.m_stateId, 1);
    CRect circle;
    node.GetCircleRect(&circle);
    // Centre (65, 150) and radius 50 give 15 to 115 across and 100 to 200 down.
    EXPECT_EQ(circle, CRect(15, 100, 115, 200));
    // A node without arrows has no extent to report.
    EXPECT_FALSE(node.CalcTransExtent());

    CFsmGraphicObjectTrans trans("a", 2, CPoint(1, 2), CPoint(3, 4));
    EXPECT_EQ(trans.m_start, CPoint(1, 2));
    EXPECT_EQ(trans.m_sourceCentre, CPoint(1, 2));
    EXPECT_EQ(trans.m_end, CPoint(3, 4));
    // Before any geometry is worked out, the middle is simply the target point.
    EXPECT_EQ(trans.m_middle, CPoint(3, 4));
    EXPECT_EQ(trans.m_rowIndex, -1);
    EXPECT_EQ(trans.m_shape, CFsmGraphicObjectTrans::SHAPE_STRAIGHT);
}

TEST_F(Diagram, AddTransToAnUnknownStateChangesNothing) {
    CTable* s1 = doc.AddState("S1", CPoint(65, 150));
    doc.m_current = s1;
    // No table is called S9. The failed call must leave both lists as they were, without a
    // half-connected arrow.
    EXPECT_EQ(CDiagramDoc::Node(s1).AddTransTo("S9", &doc), nullptr);
    EXPECT_TRUE(CDiagramDoc::Node(s1).GetOutgoing().empty());
    EXPECT_TRUE(CDiagramDoc::Node(s1).GetIncoming().empty());
    EXPECT_EQ(CDiagramDoc::Node(s1).AddTransTo("Always", &doc), nullptr) << "the Always box is no target";
}

TEST_F(Diagram, SelfLoopSitsOnTopOfTheCircle) {
    CTable* s1 = doc.AddState("S1", CPoint(65, 150));
    doc.m_current = s1;
    CFsmGraphicObjectTrans* loop = CDiagramDoc::Node(s1).AddTransTo("S1", &doc);
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->m_selfLoop);
    // The upper 45-degree points: 50 * sin(pi/4) = 35.36 from the centre.
    EXPECT_EQ(loop->m_start, CPoint(29, 114));
    EXPECT_EQ(loop->m_end, CPoint(100, 114));
    // The cut ends at 29 and 100 have their middle at 64.5, hence the tolerance of one unit.
    EXPECT_LE(std::abs(loop->m_middle.x - 65), 1) << "straight above the centre";
    EXPECT_EQ(loop->m_middle.y, 42) << "about 108 above it";
    ASSERT_EQ(CDiagramDoc::Node(s1).GetIncoming().size(), 1u);
    // The same arrow is in both lists: the outgoing one owns it, the incoming one just points to
    // it.
    EXPECT_EQ(CDiagramDoc::Node(s1).GetIncoming()[0], loop);
    EXPECT_EQ(loop->m_sourceTable, s1);
    EXPECT_EQ(loop->m_targetTable, s1);
}

TEST_F(Diagram, StraightArrowsEndOnTheCircles) {
    struct Case {
        CPoint from;
        CPoint to;
    };
    // The slanted pair is a 3-4-5 triangle: from (0, 0) to (300, 400) the length is 500, so the
    // ends lie at about (30, 40) and (270, 360), 400 apart.
    const Case cases[] = {
        {{0, 0}, {200, 0}},       {{200, 0}, {0, 0}},   {{100, 100}, {100, 300}}, // vertical: dx counts as 1
        {{100, 300}, {100, 100}}, {{0, 0}, {300, 400}}, {{300, 400}, {0, 0}},
    };
    for (const auto& c : cases) {
        CTable* a = doc.AddState("S1", c.from);
        CTable* b = doc.AddState("S2", c.to);
        doc.m_current = a;
        CFsmGraphicObjectTrans* trans = CDiagramDoc::Node(a).AddTransTo("S2", &doc);
        ASSERT_NE(trans, nullptr);
        // The ends are whole numbers, so the distance to the centre can miss 50 by a little more
        // than one unit.
        const double startDistance = std::hypot(trans->m_start.x - c.from.x, trans->m_start.y - c.from.y);
        const double endDistance = std::hypot(trans->m_end.x - c.to.x, trans->m_end.y - c.to.y);
        EXPECT_NEAR(startDistance, 50, 1.5) << c.from.x << "," << c.from.y;
        EXPECT_NEAR(endDistance, 50, 1.5) << c.to.x << "," << c.to.y;
        // Both ends lie between the centres.
        const double length = std::hypot(c.to.x - c.from.x, c.to.y - c.from.y);
        EXPECT_NEAR(std::hypot(trans->m_end.x - trans->m_start.x, trans->m_end.y - trans->m_start.y),
                    length - 100, 3);
        // The middle is taken between the centres, not between the ends on the circles.
        EXPECT_EQ(trans->m_middle, MidPoint(c.from, c.to));
        // The arrow head's corners lie 15 back from the tip.
        EXPECT_NEAR(std::hypot(trans->m_arrow1.x - trans->m_end.x, trans->m_arrow1.y - trans->m_end.y), 15,
                    1.5);
        EXPECT_NEAR(std::hypot(trans->m_arrow2.x - trans->m_end.x, trans->m_arrow2.y - trans->m_end.y), 15,
                    1.5);
        // Both states go before the next case, as AddTransTo looks its target up by name and must
        // find the new S2.
        doc.Remove(a);
        doc.Remove(b);
    }
}

TEST_F(Diagram, DrawnArrowsTakeTheRowsAndBendWhenThereAreMore) {
    CTable* a = doc.AddState("S1", CPoint(0, 0));
    CTable* b = doc.AddState("S2", CPoint(200, 0));
    CFsmGraphicObjectState& node = CDiagramDoc::Node(a);

    // ConnectTrans takes over the arrow, links it to a transition row and writes the target's name
    // into that row.
    ASSERT_TRUE(node.ConnectTrans(Drawn(a, b), &doc));
    const CFsmGraphicObjectTrans* first = node.GetOutgoing()[0].get();
    EXPECT_EQ(first->m_row, a->GetTransRow(0)) << "the empty last row is used";
    EXPECT_EQ(TextOf(a->GetTransRow(0)->GetNextStateField()), "S2");
    EXPECT_EQ(first->m_shape, CFsmGraphicObjectTrans::SHAPE_STRAIGHT);
    EXPECT_EQ(first->m_middle, CPoint(100, 0));

    // The chord's middle is (100, 0). The second arrow gets its middle at (105, 40) and the third
    // at (105, 60), so arrows between the same two states don't cover each other.
    for (int n = 1; n <= 2; ++n) {
        ASSERT_TRUE(node.ConnectTrans(Drawn(a, b), &doc));
        const CFsmGraphicObjectTrans* bent = node.GetOutgoing().back().get();
        EXPECT_EQ(a->GetTransRowCount(), n + 1) << "a row in use gets a new one after it";
        EXPECT_EQ(bent->m_row, a->GetTransRow(n));
        EXPECT_EQ(bent->m_shape, CFsmGraphicObjectTrans::SHAPE_CURVED);
        EXPECT_EQ(bent->m_middle, CPoint(105, 20 * n + 20)) << "20 units more per arrow";
    }

    // The refused arrow is not added, so the count below stays at three.
    EXPECT_FALSE(node.ConnectTrans(std::make_unique<CFsmGraphicObjectTrans>(), &doc)) << "no tables set";
    EXPECT_EQ(node.GetOutgoing().size(), 3u);
}

TEST_F(Diagram, FindingArrows) {
    CTable* a = doc.AddState("S1", CPoint(0, 0), 2);
    CTable* b = doc.AddState("S2", CPoint(200, 0));
    doc.m_current = a;
    CFsmGraphicObjectState& node = CDiagramDoc::Node(a);
    CFsmGraphicObjectTrans* trans = node.AddTransTo("S2", &doc);
    trans->m_label = "go";
    CTrans* row = a->GetTransRow(1);
    // SetText returns 0 on success. The row must name the arrow's target, because FindTrans
    // compares that name as well as the row pointer.
    ASSERT_EQ(row->GetNextStateField().SetText("S2", 0), 0);
    trans->m_row = row;

    EXPECT_EQ(node.FindTransTo("go", "S2", FALSE), trans);
    EXPECT_EQ(node.FindTransTo("stop", "S2", FALSE), nullptr) << "another label";
    // With TRUE the label is ignored and the target name alone decides.
    EXPECT_EQ(node.FindTransTo("stop", "S2", TRUE), trans);
    EXPECT_EQ(node.FindTransTo("go", "S1", TRUE), nullptr);
    EXPECT_EQ(node.FindTrans(row), trans);
    EXPECT_EQ(node.FindTrans(a->GetTransRow(0)), nullptr);
    ASSERT_EQ(row->GetNextStateField().SetText("S3", 0), 0);
    EXPECT_EQ(node.FindTrans(row), nullptr) << "the row leads elsewhere now";

    std::vector<CTable*> links;
    // The links of a table are the tables whose arrows lead into it, so S2 reports S1 and not the
    // other way round.
    b->GetDiagramLinks(links);
    EXPECT_EQ(links, (std::vector<CTable*>{a}));
    // The vector still holds S1 from the call before; it comes back empty because the call
    // replaces the contents.
    a->GetDiagramLinks(links);
    EXPECT_TRUE(links.empty());
    doc.GetTableAt(0)->GetDiagramLinks(links);
    EXPECT_TRUE(links.empty());

    EXPECT_TRUE(node.CalcTransExtent());
    // The right edge is the arrow's middle point at x 100, not its end at x 150.
    EXPECT_EQ(node.m_extent, CRect(0, 0, 100, 0)) << "the extent reaches the origin";
}

TEST_F(Diagram, DeletingAnArrowRemovesItsRow) {
    CTable* a = doc.AddState("S1", CPoint(0, 0), 2);
    CTable* b = doc.AddState("S2", CPoint(200, 0));
    ASSERT_EQ(a->GetTransRow(0)->GetNextStateField().SetText("S2", 0), 0);
    ASSERT_EQ(a->GetTransRow(1)->GetNextStateField().SetText("S2", 0), 0);
    doc.m_current = a;
    CFsmGraphicObjectState& node = CDiagramDoc::Node(a);
    CFsmGraphicObjectTrans* first = node.AddTransTo("S2", &doc);
    CFsmGraphicObjectTrans* second = node.AddTransTo("S2", &doc);
    first->m_row = a->GetTransRow(0);
    second->m_row = a->GetTransRow(1);
    // DeleteTrans called with null, as below, deletes the selected arrow.
    node.m_selectedTrans = first;

    ASSERT_EQ(a->GetTransRow(1)->GetConditionField().SetText("b", 0), 0);
    // Kept as a pointer, because the row's index changes from 1 to 0 when the row before it goes.
    CTrans* secondRow = a->GetTransRow(1);

    // The deleted arrow's own row goes; the other arrow keeps its row.
    std::unique_ptr<CFsmGraphicObjectTrans> removed = node.DeleteTrans(nullptr);
    // DeleteTrans hands the arrow back to the caller. While removed holds it, first is still a
    // valid pointer and can be used for the last check.
    EXPECT_EQ(removed.get(), first);
    ASSERT_EQ(a->GetTransRowCount(), 1);
    EXPECT_EQ(a->GetTransRow(0), secondRow);
    EXPECT_EQ(second->m_row, secondRow);
    EXPECT_EQ(node.m_selectedTrans, nullptr);
    EXPECT_EQ(node.GetOutgoing().size(), 1u);
    EXPECT_EQ(CDiagramDoc::Node(b).GetIncoming(), (CFsmGraphicObjectState::TransList{second}));
    EXPECT_EQ(node.DeleteTrans(first), nullptr) << "not an arrow of this state any more";
}

TEST_F(Diagram, DeletingTheSecondOfTwoArrowsToOneStateTakesItsOwnRow) {
    CTable* a = doc.AddState("S1", CPoint(0, 0), 3);
    doc.AddState("S2", CPoint(200, 0));
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(a->GetTransRow(i)->GetNextStateField().SetText("S2", 0), 0);
    ASSERT_EQ(a->GetTransRow(2)->GetNextStateField().SetText("S1", 0), 0);
    doc.m_current = a;
    CFsmGraphicObjectState& node = CDiagramDoc::Node(a);
    CFsmGraphicObjectTrans* first = node.AddTransTo("S2", &doc);
    CFsmGraphicObjectTrans* second = node.AddTransTo("S2", &doc);
    // The rows in the other order than the arrows (a row moved up), so that the last row naming
    // the target is not the deleted arrow's.
    CTrans* firstRow = a->GetTransRow(1);
    // Arrow and row order are crossed: first has row 1 and second has row 0. A search from the end
    // for S2 would take row 1, which belongs to the arrow that stays.
    first->m_row = firstRow;
    second->m_row = a->GetTransRow(0);

    ASSERT_NE(node.DeleteTrans(second), nullptr);
    ASSERT_EQ(a->GetTransRowCount(), 2);
    // Row 0 went with its arrow, so the former row 1 moved up to index 0, and the pointer held by
    // first still fits.
    EXPECT_EQ(a->GetTransRow(0), firstRow);
    EXPECT_EQ(first->m_row, firstRow);
    EXPECT_EQ(TextOf(a->GetTransRow(1)->GetNextStateField()), "S1") << "the row of another target stays";

    // An arrow without a row falls back to the last row that names its target.
    first->m_row = nullptr;
    CFsmGraphicObjectTrans* loop = node.AddTransTo("S1", &doc);
    // The rows left lead to S2 and S1. The search for S1 takes index 1, and the row to S2 remains.
    ASSERT_NE(node.DeleteTrans(loop), nullptr);
    ASSERT_EQ(a->GetTransRowCount(), 1);
    EXPECT_EQ(TextOf(a->GetTransRow(0)->GetNextStateField()), "S2");
}

TEST_F(Diagram, DeletingAStateTakesTheOwnRowsOfTwoArrowsIntoIt) {
    CTable* a = doc.AddState("S1", CPoint(0, 0), 4);
    CTable* b = doc.AddState("S2", CPoint(200, 0));
    doc.AddState("S3", CPoint(0, 200));
    const char* next[] = {"S2", "S3", "S2", "S3"};
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(a->GetTransRow(i)->GetNextStateField().SetText(next[i], 0), 0);
    doc.m_current = a;
    CFsmGraphicObjectState& node = CDiagramDoc::Node(a);
    // Linked crosswise, so that the name search would take other rows.
    CFsmGraphicObjectTrans* one = node.AddTransTo("S2", &doc);
    CFsmGraphicObjectTrans* two = node.AddTransTo("S2", &doc);
    CFsmGraphicObjectTrans* toC = node.AddTransTo("S3", &doc);
    // The rows lead to S2, S3, S2, S3. Deleting S2 must take rows 0 and 2; since the first
    // deletion shifts the indexes, the arrows find their rows by pointer.
    one->m_row = a->GetTransRow(0);
    two->m_row = a->GetTransRow(2);
    toC->m_row = a->GetTransRow(3);
    CTrans* keptRow = a->GetTransRow(1);

    EXPECT_TRUE(CDiagramDoc::Node(b).RemoveAllTrans());
    ASSERT_EQ(a->GetTransRowCount(), 2);
    EXPECT_EQ(a->GetTransRow(0), keptRow);
    // The former row 3 is now at index 1, and its arrow is still linked to it.
    EXPECT_EQ(a->GetTransRow(1), toC->m_row);
    EXPECT_EQ(node.GetOutgoing().size(), 1u);
}

TEST_F(Diagram, SelectTransAtFindsTheFirstArrowAtThePoint) {
    CTable* a = doc.AddState("S1", CPoint(0, 0));
    doc.AddState("S2", CPoint(300, 0));
    doc.m_current = a;
    CFsmGraphicObjectState& node = CDiagramDoc::Node(a);
    CFsmGraphicObjectTrans* arrow = node.AddTransTo("S2", &doc);
    // The middle is (150, 0), which lies on the line. The miss used below, (150, 120), is 120
    // units away from it.
    const CPoint onArrow = arrow->m_middle;

    EXPECT_TRUE(node.SelectTransAt(onArrow, FALSE));
    EXPECT_EQ(node.m_selectedTrans, nullptr) << "asking does not select";
    EXPECT_TRUE(node.SelectTransAt(onArrow, TRUE));
    EXPECT_EQ(node.m_selectedTrans, arrow);
    EXPECT_FALSE(node.SelectTransAt(CPoint(150, 120), FALSE));
    EXPECT_EQ(node.m_selectedTrans, arrow) << "a miss without select keeps the selection";
    // With select set, a miss clears the selection, as a click on empty ground would.
    EXPECT_FALSE(node.SelectTransAt(CPoint(150, 120), TRUE));
    EXPECT_EQ(node.m_selectedTrans, nullptr);
}

TEST_F(Diagram, DeletingAStateRemovesTheRowsLeadingToIt) {
    CTable* a = doc.AddState("S1", CPoint(0, 0), 2);
    CTable* b = doc.AddState("S2", CPoint(200, 0));
    CTable* c = doc.AddState("S3", CPoint(0, 200));
    ASSERT_EQ(a->GetTransRow(0)->GetNextStateField().SetText("S2", 0), 0);
    ASSERT_EQ(a->GetTransRow(1)->GetNextStateField().SetText("S3", 0), 0);
    doc.m_current = a;
    CDiagramDoc::Node(a).AddTransTo("S2", &doc);
    CDiagramDoc::Node(a).AddTransTo("S3", &doc);
    doc.m_current = b;
    // The loop is in both lists of the node being emptied, so it has to be removed once and not
    // met again through the other list.
    CDiagramDoc::Node(b).AddTransTo("S2", &doc); // a self loop
    CDiagramDoc::Node(b).AddTransTo("S3", &doc);

    // No arrow here was linked to a row by the test, so the row to S2 is found by the target's
    // name; the row to S3 must stay.
    EXPECT_TRUE(CDiagramDoc::Node(b).RemoveAllTrans());
    EXPECT_EQ(a->GetTransRowCount(), 1);
    EXPECT_EQ(TextOf(a->GetTransRow(0)->GetNextStateField()), "S3");
    ASSERT_EQ(CDiagramDoc::Node(a).GetOutgoing().size(), 1u);
    EXPECT_EQ(CDiagramDoc::Node(a).GetOutgoing()[0]->m_targetTable, c);
    EXPECT_EQ(CDiagramDoc::Node(c).GetIncoming().size(), 1u) << "B's arrow to C went with it";
    EXPECT_TRUE(CDiagramDoc::Node(b).GetOutgoing().empty());
    EXPECT_TRUE(CDiagramDoc::Node(b).GetIncoming().empty());
}

TEST_F(Diagram, ATableThatGoesTakesItsLinksAlong) {
    CTable* a = doc.AddState("S1", CPoint(0, 0));
    CTable* b = doc.AddState("S2", CPoint(200, 0));
    doc.m_current = a;
    CFsmGraphicObjectTrans* ab = CDiagramDoc::Node(a).AddTransTo("S2", &doc);
    doc.m_current = b;
    CDiagramDoc::Node(b).AddTransTo("S1", &doc);

    // Destroying the table destroys its node too. The arrow from S1 is owned by S1's node and
    // survives without a target; the arrow back is owned by S2's node and must leave S1's incoming
    // list.
    doc.Remove(b);
    EXPECT_EQ(ab->m_targetTable, nullptr) << "the arrow into the deleted state forgets it";
    EXPECT_TRUE(CDiagramDoc::Node(a).GetIncoming().empty()) << "the arrow out of it went with it";
    // Starts with one entry, so that an empty result shows that the call cleared the vector.
    std::vector<CTable*> links = {nullptr};
    a->GetDiagramLinks(links);
    EXPECT_TRUE(links.empty());

    // A transition row that goes takes the arrow's link to it along.
    doc.m_current = a;
    CTable* c = doc.AddState("S3", CPoint(0, 300));
    a->AppendTransRow(std::make_unique<CTrans>(&machine), nullptr);
    CFsmGraphicObjectTrans* ac = CDiagramDoc::Node(a).AddTransTo("S3", &doc);
    // The new row has index 1, after the row the table was made with.
    ac->m_row = a->GetTransRow(1);
    EXPECT_TRUE(a->DeleteTransRow(a->GetTransRow(1)));
    // The arrow itself stays; it just loses its pointer to the destroyed row.
    EXPECT_EQ(ac->m_row, nullptr);
    EXPECT_NE(c, nullptr);
}

TEST_F(Diagram, MovingAndReshaping) {
    CTable* a = doc.AddState("S1", CPoint(10, 10));
    CTable* b = doc.AddState("S2", CPoint(210, 10));
    doc.m_current = a;
    CFsmGraphicObjectState& node = CDiagramDoc::Node(a);
    CFsmGraphicObjectTrans* trans = node.AddTransTo("S2", &doc);
    const CPoint start = trans->m_start;
    node.Offset(10, 20);
    EXPECT_EQ(node.m_position, CPoint(20, 30));
    EXPECT_EQ(trans->m_start, CPoint(start.x + 10, start.y + 20)) << "leaving arrows move along";
    // Moving the source carries the whole arrow along, but does not move the target node.
    EXPECT_EQ(CDiagramDoc::Node(b).m_position, CPoint(210, 10));
    // Puts the node back at (10, 10), which the later distances are measured from.
    node.Offset(-10, -20);

    auto* box = static_cast<CFsmGraphicObjectAlways*>(doc.GetTableAt(0)->GetGraphicObject());
    box->Offset(-5, 5);
    // The box moves as a whole, and its position keeps matching the top left corner.
    EXPECT_EQ(box->m_box, CRect(15, 45, 105, 75));
    EXPECT_EQ(box->m_position, CPoint(15, 45));

    // A middle point far off the chord makes the arrow a curve; near it, a straight one.
    trans->m_middle = CPoint(110, 70);
    trans->RecalcShape();
    EXPECT_EQ(trans->m_shape, CFsmGraphicObjectTrans::SHAPE_CURVED);
    EXPECT_NEAR(std::hypot(trans->m_start.x - 10, trans->m_start.y - 10), 50, 1.5);
    EXPECT_NEAR(std::hypot(trans->m_end.x - 210, trans->m_end.y - 10), 50, 1.5);
    EXPECT_GT(trans->m_start.y, 10) << "the curve leaves toward its middle point";
    trans->m_middle = CPoint(110, 15);
    trans->RecalcShape();
    EXPECT_EQ(trans->m_shape, CFsmGraphicObjectTrans::SHAPE_STRAIGHT);
    // 20 units off a chord is too far.
    EXPECT_FALSE(trans->IsNearChord(CPoint(100, 30), CPoint(10, 10), CPoint(200, 10)));
    EXPECT_TRUE(trans->IsNearChord(CPoint(103, 150), CPoint(100, 10), CPoint(100, 300)))
        << "a vertical chord";

    // Dragging a node moves the ends of the arrows attached to it.
    CFsmGraphicObjectState& target = CDiagramDoc::Node(b);
    // The snapshot is taken before the node moves. It records the arrows that lead in, which
    // UpdateAttachedTrans later has to follow.
    target.SnapshotTrans();
    EXPECT_EQ(target.GetIncomingSnapshot(), (CFsmGraphicObjectState::TransList{trans}));
    // Setting the position alone moves no arrow; the call after it brings the target centre, the
    // ends and the middle up to date.
    target.m_position = CPoint(210, 210);
    target.UpdateAttachedTrans(TRUE);
    EXPECT_EQ(trans->m_targetCentre, CPoint(210, 210));
    EXPECT_NEAR(std::hypot(trans->m_end.x - 210, trans->m_end.y - 210), 50, 1.5);
    // The arrow was straight again after the last RecalcShape, so its middle returns to halfway
    // between the centres, here (110, 110).
    EXPECT_EQ(trans->m_middle, MidPoint(CPoint(10, 10), CPoint(210, 210)));
}

TEST_F(Diagram, ChordTestOfFarPositionsDoesNotOverflow) {
    constexpr LONG kMin = std::numeric_limits<LONG>::min();
    constexpr LONG kMax = std::numeric_limits<LONG>::max();
    // The points to test are passed as arguments, so the arrow's own small coordinates play no
    // part.
    const CFsmGraphicObjectTrans trans(std::string(), 2, CPoint(1, 1), CPoint(2, 2));
    // The chords span the full range, 4294967295 units, more than a LONG can hold. Points on the
    // chord or 5 units beside it count as near. (0, 1000000) is about 707107 units from the
    // diagonal and does not.
    const struct {
        CPoint p, a, b;
        bool near;
    } cases[] = {
        {{0, 0}, {kMin, kMin}, {kMax, kMax}, true}, {{0, 1000000}, {kMin, kMin}, {kMax, kMax}, false},
        {{5, 0}, {0, kMin}, {0, kMax}, true},       {{kMax, 0}, {0, kMin}, {0, kMax}, false},
        {{0, -5}, {kMin, 0}, {kMax, 0}, true},
    };
    // The BOOL result is compared with FALSE to turn it into a bool, so any non-zero value counts
    // as near.
    for (const auto& c : cases)
        EXPECT_EQ(trans.IsNearChord(c.p, c.a, c.b) != FALSE, c.near)
            << c.p.x << ";" << c.p.y << " " << c.a.x << ";" << c.a.y << " " << c.b.x << ";" << c.b.y;
}

} // namespace

// The machine diagram of a project: boxes, the connections by signal kind and their labels, the
// updates after changes, and the layout operations.

#include "PrjFixture.h"

#include <limits>

using namespace prjtest;

namespace {

// Machines of type "m" (a command input In, a command output Out, a digital input Key, a machine
// reference Peer) and units of type "u" (Key and a command Cmd).
class PrjDiagramTest : public PrjTest {
protected:
    // The member files are written and added before any object is made, because Machine and Unit
    // look up the types "m" and "u" that those members bring in. Each call replaces m_doc and the
    // two shared objects, so a test can call it again to start over with an empty project.
    void SetUp() override {
        MakeMachine(Path("m.fsm"), "MMM",
                    {{"In", TYPE_CMD_IN, ""},
                     {"Out", TYPE_CMD_OUT, ""},
                     {"Key", TYPE_DI, ""},
                     {"Peer", TYPE_VFSM, ""}});
        MakeUnit(Path("u.unt"), "UUU", {{"Key", TYPE_DI, ""}, {"Cmd", TYPE_CMD_OUT, ""}});
        m_doc = MakeProject();
        ASSERT_TRUE(m_doc->OnNewDocument());
        ASSERT_TRUE(m_doc->AddMemberFile(Path("m.fsm")));
        ASSERT_TRUE(m_doc->AddMemberFile(Path("u.unt")));
        m_start = AddObject(*m_doc, TYPE_CMD, "start");
        m_key = AddObject(*m_doc, TYPE_DI, "key");
    }
    CGenericElement* Machine(const std::string& name) {
        return AddObject(*m_doc, TypeOf(*m_doc, "m")->GetTypeId(), name);
    }
    CGenericElement* Unit(const std::string& name) {
        return AddObject(*m_doc, TypeOf(*m_doc, "u")->GetTypeId(), name);
    }
    // Gives a writable box, so that tests can place it or damage its rectangle directly. The
    // result is null when the object has no box, which is how a removal is checked.
    CGraphVfsm* Box(const std::string& name) { return const_cast<CGraphVfsm*>(BoxOf(*m_doc, name)); }

    std::unique_ptr<CPrjDoc> m_doc;
    CGenericElement* m_start = nullptr;
    CGenericElement* m_key = nullptr;
};

TEST_F(PrjDiagramTest, BoxesWithoutLayoutGoFiveARow) {
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g"})
        Machine(name);
    m_doc->BuildSmsDiagram(FALSE);
    // Columns are 600 apart and rows 300 apart, starting at (50, 50). The fifth box stands at x =
    // 50 + 4 * 600 = 2450, and the sixth goes back to x = 50, one row down at y = 350.
    const std::vector<std::pair<const char*, CPoint>> expected = {
        {"a", {50, 50}},   {"b", {650, 50}}, {"c", {1250, 50}}, {"d", {1850, 50}},
        {"e", {2450, 50}}, {"f", {50, 350}}, {"g", {650, 350}},
    };
    for (const auto& [name, at] : expected) {
        ASSERT_NE(Box(name), nullptr) << name;
        EXPECT_EQ(Box(name)->m_rect, CRect(at.x, at.y, at.x + 300, at.y + 150)) << name;
    }
    EXPECT_EQ(m_doc->CountDiagramItems(0), 7);
    EXPECT_EQ(m_doc->CountDiagramItems(1), 0);
    EXPECT_EQ(m_doc->m_origin, CPoint(0, -100)) << "the origin follows the items up";
}

TEST_F(PrjDiagramTest, AnExternalCommandGivesWayToASender) {
    CGenericElement* receiver = Machine("receiver");
    CGenericElement* sender = Machine("sender");
    // Nothing sends this command yet, so the diagram shows it as coming from outside: a connection
    // with no source box, whose key has 0 in the place of the sender.
    Bind(receiver, "In", m_start);
    m_doc->BuildSmsDiagram(FALSE);
    const CVfsmConn* external = ConnOf(*m_doc, "", "receiver");
    ASSERT_NE(external, nullptr);
    EXPECT_TRUE(external->m_bExternal);
    std::vector<CGenericElement*> carried;
    EXPECT_EQ(m_doc->GetConnectionObjects(*external, carried), 1);
    EXPECT_EQ(carried, std::vector<CGenericElement*>{m_start});
    EXPECT_EQ(m_doc->GetConnections().begin()->first.m_from, 0u) << "an external input's key";

    Bind(sender, "Out", m_start);
    // Only the sender's connections are updated, yet the receiver's external input has to go as
    // well, since the command now has a source inside the project.
    m_doc->UpdateNodeConnections(sender);
    EXPECT_EQ(ConnOf(*m_doc, "", "receiver"), nullptr);
    const CVfsmConn* command = ConnOf(*m_doc, "sender", "receiver");
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->GetSignalKinds(), SIGNAL_COMMANDS);
    EXPECT_EQ(m_doc->GetConnectionObjects(*command, carried), 1);
    EXPECT_EQ(m_doc->GetConnections().size(), 1u);
    EXPECT_EQ(m_doc->CountDiagramItems(1), 1) << "the external input's label went with it";
}

TEST_F(PrjDiagramTest, SharedObjectsConnectUnitsToMachinesOnly) {
    // Both creation orders are tried, so that the direction from unit to machine cannot be a mere
    // effect of which object came first.
    for (bool unitFirst : {false, true}) {
        SCOPED_TRACE(unitFirst);
        // The framework has already called this once for the test; calling it again gives each
        // round a project without the objects of the round before.
        SetUp();
        CGenericElement* unit = unitFirst ? Unit("unit") : nullptr;
        CGenericElement* a = Machine("a");
        CGenericElement* b = Machine("b");
        if (!unitFirst)
            unit = Unit("unit");
        Bind(a, "Key", m_key);
        Bind(b, "Key", m_key);
        Bind(unit, "Key", m_key);
        m_doc->BuildSmsDiagram(FALSE);
        // Two machines that share a digital input are not connected with each other; only the unit
        // is, once to each machine and never the other way round.
        EXPECT_EQ(ConnOf(*m_doc, "a", "b"), nullptr);
        EXPECT_EQ(ConnOf(*m_doc, "b", "a"), nullptr);
        for (const char* machine : {"a", "b"}) {
            const CVfsmConn* shared = ConnOf(*m_doc, "unit", machine);
            ASSERT_NE(shared, nullptr) << machine;
            EXPECT_EQ(shared->GetSignalKinds(), SIGNAL_SHARED_OBJECTS);
            EXPECT_EQ(ConnOf(*m_doc, machine, "unit"), nullptr);
            std::vector<CGenericElement*> carried;
            m_doc->GetConnectionObjects(*shared, carried);
            EXPECT_EQ(carried, std::vector<CGenericElement*>{m_key});
        }
    }
}

TEST_F(PrjDiagramTest, MutualReferencesShareOneLabelAndRemovingAMachineTakesItsItems) {
    CGenericElement* a = Machine("a");
    CGenericElement* b = Machine("b");
    CGenericElement* c = Machine("c");
    Bind(a, "Peer", b);
    Bind(b, "Peer", a);
    Bind(c, "Peer", a);
    m_doc->BuildSmsDiagram(FALSE);
    ASSERT_NE(ConnOf(*m_doc, "a", "b"), nullptr);
    ASSERT_NE(ConnOf(*m_doc, "b", "a"), nullptr);
    EXPECT_EQ(ConnOf(*m_doc, "a", "b")->m_pLabel, ConnOf(*m_doc, "b", "a")->m_pLabel);
    // Three references but two labels: a -> b and b -> a share one, and c -> a has its own.
    EXPECT_EQ(m_doc->CountDiagramItems(1), 2);

    // a no longer names b: the label both directions shared stays with b -> a.
    Bind(a, "Peer", nullptr);
    m_doc->UpdateNodeConnections(a);
    EXPECT_EQ(ConnOf(*m_doc, "a", "b"), nullptr);
    ASSERT_NE(ConnOf(*m_doc, "b", "a"), nullptr);
    const CVfsmLabel* shared = ConnOf(*m_doc, "b", "a")->m_pLabel;
    ASSERT_NE(shared, nullptr);
    // The shared label must now point to the connection that is left, as the one from a to b no
    // longer exists.
    EXPECT_EQ(shared->m_pConn, ConnOf(*m_doc, "b", "a"));
    EXPECT_EQ(m_doc->CountDiagramItems(1), 2);

    // Takes the box of c and its connection to a together with that connection's label, so the
    // label count falls from 2 to 1.
    m_doc->RemoveObject(c);
    EXPECT_EQ(Box("c"), nullptr);
    EXPECT_EQ(m_doc->CountDiagramItems(1), 1);
    m_doc->RemoveObject(b);
    EXPECT_EQ(m_doc->GetConnections().size(), 0u);
    EXPECT_EQ(m_doc->CountDiagramItems(1), 0);
    // Only the box of a is left: removing b took the last connection, which started at b and ended
    // at a.
    EXPECT_EQ(m_doc->CountDiagramItems(0), 1);
    EXPECT_TRUE(m_doc->IsModified());
}

TEST_F(PrjDiagramTest, TheOriginOnlyFollowsLeftAndUp) {
    // The project holds no boxes yet, so these are the bounds and the first box position of an
    // empty diagram.
    EXPECT_EQ(m_doc->GetDiagramBounds(FALSE), CRect(-150, -150, 101, 101));
    EXPECT_EQ(m_doc->NewBoxPosition(), CPoint(50, 150));
    Machine("a");
    m_doc->m_origin = CPoint(0, 0);
    // The origin keeps 50 to the left of an item and 150 above it. Here 20 - 50 = -30 lies left of
    // the old origin and is taken, while 200 - 150 = 50 lies below 0 and changes nothing.
    m_doc->SetDiagramItemRect(Box("a"), CRect(20, 200, 320, 350));
    EXPECT_EQ(m_doc->m_origin, CPoint(-30, 0));
    // The box moves to the right, and the origin does not come back after it.
    m_doc->MoveDiagramItem(Box("a"), 500, 0);
    EXPECT_EQ(m_doc->m_origin, CPoint(-30, 0));
    // Left and top are the origin itself; right and bottom are the moved box, 320 + 500 = 820 and
    // 350, with 100 added to each.
    EXPECT_EQ(m_doc->GetDiagramBounds(TRUE), CRect(-30, 0, 820 + 100, 350 + 100));
}

TEST_F(PrjDiagramTest, LabelsAreArrangedInColumnsBesideTheBoxes) {
    // Three machines on the right name the one on the left, whose input ports get the labels.
    CGenericElement* left = Machine("left");
    for (const char* name : {"r1", "r2", "r3"})
        Bind(Machine(name), "Peer", left);
    m_doc->BuildSmsDiagram(FALSE);
    // The boxes are placed by hand so that the column can be calculated: together they reach from
    // 0 to 700 in height, and 150 more on either side gives the 1000 used below.
    m_doc->SetDiagramItemRect(Box("left"), CRect(0, 0, 300, 150));
    for (const char* name : {"r1", "r2", "r3"})
        m_doc->SetDiagramItemRect(Box(name), CRect(2000, 550, 2300, 700));
    ASSERT_EQ(m_doc->GetLabels().size(), 3u);
    // Fixed text and size keep the expected numbers independent of how a label would measure its
    // own text. The position set here is only a start, as arranging replaces it.
    auto sizeLabels = [&](LONG height) {
        for (const auto& [key, label] : m_doc->GetLabels()) {
            label->m_strText = "x";
            label->m_rect = CRect(0, 0, 80, height);
        }
    };
    sizeLabels(100);
    // Widened box bounds: -150 .. 850, 1000 high; gap (1000 - 300) / 3 = 233, offset 1.
    m_doc->ArrangeLabels(FALSE);
    std::vector<LONG> tops;
    for (const auto& [key, label] : m_doc->GetLabels()) {
        // The column stands left of the widened bounds, so each label, 80 wide, ends exactly at
        // -150.
        EXPECT_EQ(label->m_rect.left, -150 - 80);
        tops.push_back(label->m_rect.top);
    }
    std::sort(tops.begin(), tops.end());
    // Each label starts 100 + 233 = 333 below the one before: -149, 184, 517. The tops are sorted
    // first because the order of the label map says nothing about the order in the column.
    EXPECT_EQ(tops, (std::vector<LONG>{-149, 184, 517}));

    // Taller than the column: the gap stays 40 and the column starts above the boxes.
    sizeLabels(400);
    m_doc->ArrangeLabels(FALSE);
    tops.clear();
    for (const auto& [key, label] : m_doc->GetLabels())
        tops.push_back(label->m_rect.top);
    std::sort(tops.begin(), tops.end());
    // Three labels of 400 with gaps of 40 need 1320 where only 1000 are available, so the column
    // starts 159 above the widened bounds and goes on in steps of 400 + 40 = 440.
    EXPECT_EQ(tops, (std::vector<LONG>{-150 - 159, -150 - 159 + 440, -150 - 159 + 880}));

    // Only the marked ones move when asked so.
    CVfsmLabel* fixed = m_doc->GetLabels().begin()->second;
    fixed->m_bArrangeMark = FALSE;
    fixed->m_rect = CRect(5, 5, 85, 405);
    m_doc->ArrangeLabels(TRUE);
    EXPECT_EQ(fixed->m_rect, CRect(5, 5, 85, 405));
    // FALSE takes in the unmarked labels too, so a label placed by hand loses its position here.
    m_doc->ArrangeLabels(FALSE);
    EXPECT_NE(fixed->m_rect, CRect(5, 5, 85, 405));
}

TEST_F(PrjDiagramTest, HiddenLabelsAreNeverHit) {
    Bind(Machine("a"), "In", m_start);
    m_doc->BuildSmsDiagram(FALSE);
    CVfsmLabel* label = m_doc->GetLabels().begin()->second;
    // The point is taken while the label is shown and used again after hiding. The same point then
    // hits nothing at all, so the null result comes from the hiding alone.
    const CPoint inside = label->m_rect.CenterPoint();
    EXPECT_EQ(m_doc->DiagramItemFromPoint(inside.x, inside.y, FALSE), label);
    m_doc->ShowAllLabels(FALSE);
    EXPECT_EQ(m_doc->DiagramItemFromPoint(inside.x, inside.y, FALSE), nullptr);
    // The box's own point, and the head of the list for the item hit.
    const CPoint boxPoint = Box("a")->m_rect.CenterPoint();
    EXPECT_EQ(m_doc->DiagramItemFromPoint(boxPoint.x, boxPoint.y, TRUE), Box("a"));
    EXPECT_EQ(m_doc->GetDiagramItems().front(), Box("a"));
}

TEST_F(PrjDiagramTest, ConnectionsAreHitAtTheirEnds) {
    Bind(Machine("a"), "Peer", Machine("b"));
    m_doc->BuildSmsDiagram(FALSE);
    CVfsmConn* conn = const_cast<CVfsmConn*>(ConnOf(*m_doc, "a", "b"));
    ASSERT_NE(conn, nullptr);
    // GetRoute fills an array supplied by the caller and returns how many points it used, so the
    // last valid point is route[n - 1] and not the end of the array.
    CPoint route[10];
    CRect extent;
    const int n = conn->GetRoute(route, &extent);
    ASSERT_GE(n, 4);
    int part = -1;
    // The part tells which end was hit: 1 at the first point of the route, 2 at the last.
    EXPECT_EQ(m_doc->ConnectionFromPoint(route[0].x, route[0].y, &part), conn);
    EXPECT_EQ(part, 1);
    // Five units beside the last point still count as a hit, so the end does not have to be met
    // exactly.
    EXPECT_EQ(m_doc->ConnectionFromPoint(route[n - 1].x, route[n - 1].y + 5, &part), conn);
    EXPECT_EQ(part, 2);
    EXPECT_EQ(m_doc->ConnectionFromPoint(-5000, -5000, &part), nullptr);
}

TEST_F(PrjDiagramTest, ARestoredLabelKeepsItsPlace) {
    Bind(Machine("a"), "In", m_start);
    m_doc->BuildSmsDiagram(FALSE);
    CVfsmLabel* label = m_doc->GetLabels().begin()->second;
    label->m_strText = "start";
    m_doc->SetDiagramItemRect(label, CRect(700, 700, 800, 760));
    // The setting is saved with the project and reaches the label again on opening, where its
    // m_bShown is checked.
    m_doc->m_bLabelsShown = FALSE;
    ASSERT_TRUE(m_doc->OnSaveDocument(Path("p.prj")));
    // The first document is gone before the file is opened, so whatever the second one shows must
    // have come from the file.
    m_doc.reset();

    std::unique_ptr<CPrjDoc> doc = OpenProject(Path("p.prj"));
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetLabels().size(), 1u);
    CVfsmLabel* restored = doc->GetLabels().begin()->second;
    EXPECT_EQ(restored->m_rect, CRect(700, 700, 800, 760));
    // A label with a stored place comes back unmarked. That is what lets ArrangeLabels(TRUE) pass
    // over it, while ArrangeLabels(FALSE) still moves it.
    EXPECT_FALSE(restored->m_bArrangeMark);
    EXPECT_FALSE(restored->m_bShown);
    restored->m_strText = "start";
    doc->ArrangeLabels(TRUE);
    EXPECT_EQ(restored->m_rect, CRect(700, 700, 800, 760));
    doc->ArrangeLabels(FALSE);
    EXPECT_NE(restored->m_rect, CRect(700, 700, 800, 760));
}

// A file may hold any rectangle and offset: what the diagram cannot hold is normalised on reading,
// so that the project opens and nothing is computed in overflowing int.
TEST_F(PrjDiagramTest, AnExtremeStoredRectangleIsNormalised) {
    using machine_diagram::kCoordLimit;
    constexpr LONG kMin = std::numeric_limits<LONG>::min();
    constexpr LONG kMax = std::numeric_limits<LONG>::max();
    CGenericElement* a = Machine("a");
    Bind(Machine("b"), "Peer", a);
    Bind(Machine("c"), "In", m_start);
    m_doc->BuildSmsDiagram(FALSE);
    // Written straight into the field, as SetDiagramItemRect would also adjust the origin. The
    // width kMax - kMin does not fit into a LONG, so any code that computes it from the raw values
    // would overflow.
    Box("a")->m_rect = CRect(kMin, kMin, kMax, kMax);
    // This one is also turned round, with left beyond right and top beyond bottom.
    Box("b")->m_rect = CRect(kMax, kMax, kMin, 0);
    // Checked first because the lines below call front(), which must not be used on an empty list.
    ASSERT_FALSE(Box("b")->m_outgoing.empty());
    Box("b")->m_outgoing.front()->m_nFirstOffset = kMax;
    Box("b")->m_outgoing.front()->m_nSecondOffset = kMin;
    m_doc->GetLabels().begin()->second->m_rect = CRect(kMax, kMin, kMin, kMax);
    m_doc->SetModifiedFlag(TRUE);
    ASSERT_TRUE(m_doc->OnSaveDocument(Path("p.prj")));
    m_doc.reset();

    std::unique_ptr<CPrjDoc> doc = OpenProject(Path("p.prj"));
    ASSERT_NE(doc, nullptr);
    for (const CGraphVfsm* item : doc->GetDiagramItems()) {
        const CRect& r = item->m_rect;
        EXPECT_TRUE(r.left <= r.right && r.top <= r.bottom) << item->GetName();
        for (LONG v : {r.left, r.top, r.right, r.bottom})
            EXPECT_TRUE(v >= -kCoordLimit && v <= kCoordLimit) << item->GetName() << " " << v;
    }
    // Already in the right order, so its four edges are only brought to the limit.
    EXPECT_EQ(BoxOf(*doc, "a")->m_rect, CRect(-kCoordLimit, -kCoordLimit, kCoordLimit, kCoordLimit));
    // The edges are put in order as well as limited: the bottom of 0 becomes the top, the old top
    // becomes the bottom at the limit, and left and right change places.
    EXPECT_EQ(BoxOf(*doc, "b")->m_rect, CRect(-kCoordLimit, 0, kCoordLimit, kCoordLimit));
    for (const auto& [key, conn] : doc->GetConnections()) {
        CPoint route[10];
        CRect extent;
        // Even with the extreme offsets that were stored, each connection still has a route with
        // at least a start and an end.
        EXPECT_GE(conn->GetRoute(route, &extent), 2);
    }
    // No result is compared after these two calls. They run the view and label calculations once
    // over the normalised values, where an overflow or a crash would show.
    doc->ResetDiagramView(TRUE);
    doc->ArrangeLabels(FALSE);
}

TEST_F(PrjDiagramTest, ResettingTheViewMovesTheItemsToTheStart) {
    Machine("a");
    m_doc->BuildSmsDiagram(FALSE);
    m_doc->SetDiagramItemRect(Box("a"), CRect(1000, 2000, 1300, 2150));
    m_doc->m_nZoom = 200;
    m_doc->ResetDiagramView(TRUE);
    // The box keeps its size of 300 by 150 and only its corner moves, from (1000, 2000) to (150,
    // 150). Zoom and origin go back to their defaults in the same call.
    EXPECT_EQ(Box("a")->m_rect, CRect(150, 150, 450, 300));
    EXPECT_EQ(m_doc->m_nZoom, 100);
    EXPECT_EQ(m_doc->m_origin, CPoint(0, 0));
}

} // namespace

namespace {

// 363 machines sharing a timer: every pair connected, 65,703 labels, more than the file's 16-bit
// count can say. The file keeps the first 65,535 label records with a count that matches them, so
// that each of those labels gets its place back; the rest take their default places.
TEST_F(PrjDiagramTest, TheFileKeepsAsManyLabelRecordsAsItsCountCanSay) {
    MakeMachine(Path("t.fsm"), "TTT", {{"Tick", TYPE_TI, ""}});
    ASSERT_TRUE(m_doc->AddMemberFile(Path("t.fsm")));
    const CGenericElement* timer = AddObject(*m_doc, TYPE_TI, "timer");
    // The smallest number that goes over the limit: 362 machines would give 362 * 361 / 2 = 65,341
    // labels, which still fit into 16 bits.
    constexpr int kMachines = 363;
    for (int m = 0; m < kMachines; ++m)
        Bind(AddObject(*m_doc, TypeOf(*m_doc, "t")->GetTypeId(), "t" + std::to_string(m)), "Tick", timer);
    m_doc->BuildSmsDiagram(FALSE);
    const std::size_t labels = m_doc->GetLabels().size();
    // One label for each pair of machines, not for each direction: 363 * 362 / 2 = 65,703.
    ASSERT_EQ(labels, std::size_t{kMachines} * (kMachines - 1) / 2);
    for (const auto& [key, label] : m_doc->GetLabels())
        label->MoveRect(CRect(-5000, -5000, -4900, -4950)); // no default place
    ASSERT_TRUE(m_doc->OnSaveDocument(Path("p.prj")));
    m_doc.reset();

    std::unique_ptr<CPrjDoc> doc = OpenProject(Path("p.prj"));
    ASSERT_NE(doc, nullptr);
    // All labels exist again, although the file has records for only some of them, because the
    // connections are built from the shared timer and not from the label records.
    ASSERT_EQ(doc->GetLabels().size(), labels);
    // Each pair is connected in both directions and the two connections share a label, hence twice
    // as many connections as labels.
    EXPECT_EQ(doc->GetConnections().size(), 2 * labels);
    // Counts the labels that came back unmarked, which are those with a record in the file. The
    // other 65,703 - 65,535 = 168 keep their mark and are not compared with the stored rectangle.
    std::size_t restored = 0;
    for (const auto& [key, label] : doc->GetLabels())
        if (!label->m_bArrangeMark) {
            ++restored;
            EXPECT_EQ(label->m_rect, CRect(-5000, -5000, -4900, -4950));
        }
    EXPECT_EQ(restored, std::size_t{0xFFFF});
}

} // namespace

// The machine diagram's items: ports, routes, connecting and disconnecting, label texts, and the
// records that the project file keeps of boxes, connections and labels.

#include "documents/MachineDiagramItems.h"
#include "documents/MachineDiagramHost.h"
#include "platform/core/Archive.h"
#include "platform/core/Exceptions.h"
#include "platform/gdi/RecordingDC.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

// Type half of the references. It sits in the high word of the value, so slot 1 reads 1000 << 16 |
// 1 in a record.
constexpr WORD kVfsmType = 1000;

// Stands in for the project's objects: the items only hand element pointers back to the host.
struct FakeElement {
    std::string name;
    CObjRef ref;
    // Makes the host answer with a null reference, as for an object no longer in the project.
    bool gone = false;
};

CGenericElement* AsElement(FakeElement& e) {
    return reinterpret_cast<CGenericElement*>(&e);
}

class FakeHost : public IMachineDiagramHost {
public:
    // The element pointer is cast back to the FakeElement that AsElement started from; a pointer
    // of any other origin would be misread.
    CObjRef GetElementRef(const CGenericElement* p) const override {
        const auto* e = reinterpret_cast<const FakeElement*>(p);
        return e->gone ? CObjRef() : e->ref;
    }
    std::string GetElementName(const CGenericElement* p) const override {
        return reinterpret_cast<const FakeElement*>(p)->name;
    }
    std::string GetTypeName(const CGenericDict*) const override { return "Pump"; }
    // A reference without an entry in the map stands for itself, so only tests about name order
    // have to fill it. The zero half of an external input's key passes through in the same way.
    DWORD GetSortedRef(CObjRef ref) const override {
        auto it = sorted.find(ref.GetValue());
        return it != sorted.end() ? it->second : ref.GetValue();
    }
    std::vector<std::string> GetConnectionObjectNames(const CVfsmConn& conn) const override {
        auto it = carried.find(conn.GetDesc());
        return it != carried.end() ? it->second : std::vector<std::string>{};
    }

    std::map<DWORD, DWORD> sorted;
    // Looked up by the connection's key, so a test fills it only after the connection has both its
    // ends.
    std::map<CConnDesc, std::vector<std::string>> carried;
};

class MachineDiagramTest : public ::testing::Test {
protected:
    // A box for an element at the rectangle.
    std::unique_ptr<CGraphVfsm> Box(FakeElement& e, CRect rect) {
        auto box = std::make_unique<CGraphVfsm>();
        box->m_pElement = AsElement(e);
        box->m_rect = rect;
        box->m_textRect = rect;
        return box;
    }
    // A connection from source to target, as the project makes it.
    CVfsmConn* Connect(CGraphVfsm& source, CGraphVfsm& target, int kind) {
        // Not owned by the fixture, unlike in the drawing tests: it is handed to the boxes, and
        // tests take it off again with RemoveConnections.
        auto* conn = new CVfsmConn;
        conn->m_pSource = &source;
        conn->m_pTarget = &target;
        conn->AddSignalKind(kind);
        source.ConnectTo(&target, conn);
        return conn;
    }
    CVfsmConn* External(CGraphVfsm& target, std::vector<CObjRef> signals) {
        auto* conn = new CVfsmConn;
        // An external input has no source box. Both ends name the target, and m_bExternal tells it
        // from a connection of a box to itself; the source half of its key is 0.
        conn->m_pSource = conn->m_pTarget = &target;
        conn->m_bExternal = TRUE;
        for (CObjRef s : signals) {
            conn->m_signals.push_back(s);
            // Called once per signal, because m_nCommands counts them and RemoveSignal relies on
            // that count to find the last one.
            conn->AddSignalKind(SIGNAL_COMMANDS);
        }
        target.AddExternalInput(conn);
        return conn;
    }
    static std::vector<std::uint8_t> Store(CObject& item) {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        item.Serialize(ar);
        // Closing flushes the archive's buffer into the file; without it the bytes returned next
        // could be incomplete.
        ar.Close();
        return file.Data();
    }
    static void Load(CObject& item, std::vector<std::uint8_t> bytes) {
        CMemFile file(std::move(bytes));
        CArchive ar(&file, CArchive::load);
        item.Serialize(ar);
    }

    FakeHost m_host;
    CMachineDiagramHostScope m_scope{&m_host};
    FakeElement m_a{"Alpha", CObjRef(kVfsmType, 0)};
    FakeElement m_b{"Beta", CObjRef(kVfsmType, 1)};
    FakeElement m_c{"Gamma", CObjRef(kVfsmType, 2)};
};

// Builds the expected record, four bytes per value with the low byte first. The 64-bit parameter
// takes unsigned references and negative offsets in one list; the cast to 32 bits turns -7 into F9
// FF FF FF.
std::vector<std::uint8_t> LE(std::initializer_list<std::int64_t> values) {
    std::vector<std::uint8_t> out;
    for (std::int64_t v : values)
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    return out;
}

TEST_F(MachineDiagramTest, PortsSpreadOverTheEdgesAndOnlyTheNewConnectionMoves) {
    auto a = Box(m_a, {100, 100, 700, 300});
    auto b = Box(m_b, {100, 600, 700, 800});
    CVfsmConn* first = Connect(*a, *b, SIGNAL_COMMANDS);
    // n ports divide an edge into n + 1 equal parts. One port on the edge from 100 to 700 sits at
    // 400; the route starts 12 below the box and ends 13 above the target.
    EXPECT_EQ(first->m_start, CPoint(400, 312));
    EXPECT_EQ(first->m_end, CPoint(400, 587));
    CVfsmConn* second = Connect(*a, *b, SIGNAL_SHARED_OBJECTS);
    CVfsmConn* third = Connect(*a, *b, SIGNAL_MACHINE_REFS);
    EXPECT_EQ(first->m_start, CPoint(400, 312)); // kept until the ports are arranged again
    // Placed as the second of two ports, 100 + 600 * 2 / 3 = 500, and left there when the third
    // arrives. GetOutputPort already answers for three ports, so the stored point and the computed
    // one differ until ArrangeOutputPorts runs.
    EXPECT_EQ(second->m_start, CPoint(500, 312));
    EXPECT_EQ(third->m_start, CPoint(550, 312));
    EXPECT_EQ(a->GetOutputPort(0), CPoint(250, 312));
    EXPECT_EQ(a->GetOutputPort(1), CPoint(400, 312));
    EXPECT_EQ(a->GetOutputPort(2), CPoint(550, 312));
    EXPECT_EQ(b->GetInputPort(0), CPoint(250, 587));
    a->ArrangeOutputPorts();
    EXPECT_EQ(first->m_start, CPoint(250, 312));
    EXPECT_EQ(third->m_start, CPoint(550, 312));
    a->RemoveConnections(FALSE, nullptr, FALSE);
}

TEST_F(MachineDiagramTest, InputPortsAreArrangedByASelectionSortWithAStrictComparison) {
    auto target = Box(m_a, {0, 500, 400, 700});
    auto a = Box(m_b, {0, 0, 10, 10}); // centre x 5
    auto c = Box(m_c, {2, 0, 8, 10});  // centre x 5
    FakeElement d{"Delta", CObjRef(kVfsmType, 3)};
    auto b = Box(d, {0, 0, 6, 10}); // centre x 3
    CVfsmConn* fromA = Connect(*a, *target, SIGNAL_COMMANDS);
    CVfsmConn* fromC = Connect(*c, *target, SIGNAL_COMMANDS);
    CVfsmConn* fromB = Connect(*b, *target, SIGNAL_COMMANDS);
    target->ArrangeInputPorts();
    // The keys arrive as 5, 5, 3. The sort swaps the 3 with the first 5, which lands behind the
    // other one: B, C, A. A stable sort would give B, A, C and so exchange the ports of equal
    // sources.
    EXPECT_THAT(target->m_incoming, ElementsAre(fromB, fromC, fromA));
    EXPECT_EQ(fromB->m_end, CPoint(100, 487));
    EXPECT_EQ(fromA->m_end, CPoint(300, 487));
    for (CGraphVfsm* box : {a.get(), b.get(), c.get()})
        box->RemoveConnections(FALSE, nullptr, FALSE);
    // Removing a connection from its source must also take it off the target's list.
    EXPECT_TRUE(target->m_incoming.empty());
}

// Many sources on few columns, left and right of zero, in several orders: the ports take exactly
// the order of a plain selection sort that swaps the first smallest key left into each place.
TEST_F(MachineDiagramTest, InputPortsKeepTheSelectionSortsOrderAmongManyEqualKeys) {
    auto target = Box(m_a, {0, 5000, 400, 5200});
    // Sized once and then assigned in place, since the boxes keep pointers to the elements and a
    // growing vector would move them.
    std::vector<FakeElement> elements(300);
    std::vector<std::unique_ptr<CGraphVfsm>> sources;
    for (int order = 0; order < 3; ++order) {
        std::vector<CVfsmConn*> conns;
        std::vector<LONG> keys;
        for (std::size_t i = 0; i < elements.size(); ++i) {
            // Few columns for 300 sources make long runs of equal keys. The first two orders step
            // through five columns as 0, 2, 4, 1, 3, the second order shifted by one; the last one
            // cycles through seven.
            const LONG column = order == 2 ? static_cast<LONG>(i % 7) : static_cast<LONG>((i * 37 + order) % 5);
            const LONG left = (column - 3) * 600; // negative keys too
            elements[i] = {"M" + std::to_string(i), CObjRef(kVfsmType, static_cast<WORD>(10 + i))};
            sources.push_back(Box(elements[i], {left, 0, left + 300, 150}));
            conns.push_back(Connect(*sources.back(), *target, SIGNAL_SHARED_OBJECTS));
            // The key is the centre of the source box, which is 300 wide.
            keys.push_back(left + 150);
        }
        // The reference sort. The strict comparison keeps the first of equal keys as the least,
        // and connections and keys are swapped together so that they stay paired.
        for (std::size_t i = 0; i + 1 < conns.size(); ++i) {
            std::size_t least = i;
            for (std::size_t j = i + 1; j < conns.size(); ++j)
                if (keys[j] < keys[least])
                    least = j;
            std::swap(conns[i], conns[least]);
            std::swap(keys[i], keys[least]);
        }
        target->ArrangeInputPorts();
        EXPECT_EQ(target->m_incoming, conns) << "order " << order;
        // Empties the target before the next order, which also reuses the elements under new
        // boxes.
        for (auto& source : sources)
            source->RemoveConnections(FALSE, nullptr, FALSE);
        sources.clear();
        ASSERT_TRUE(target->m_incoming.empty());
    }
}

TEST_F(MachineDiagramTest, ExternalInputStartsOneBoxHeightUpThenTwoThirds) {
    auto box = Box(m_a, {0, 300, 300, 600});
    CVfsmConn* ext = External(*box, {CObjRef(20, 1)});
    EXPECT_EQ(ext->m_end, CPoint(150, 287));
    // On adding, the start lies one box height above the end, 287 - 300 = -13. Arranging the ports
    // shortens that to two thirds, 287 - 200 = 87.
    EXPECT_EQ(ext->m_start, CPoint(150, -13));
    box->ArrangeInputPorts();
    EXPECT_EQ(ext->m_start, CPoint(150, 87));
    CPoint points[6];
    CRect extent;
    EXPECT_EQ(ext->GetRoute(points, &extent), 2);
    // The extent is not normalised for the two-point route: top holds the y of the end and bottom
    // that of the start, so top is the larger one. Code that tests for overlap has to order them
    // first.
    EXPECT_EQ(extent.top, 287);
    EXPECT_EQ(extent.bottom, 87);
    std::vector<DWORD> ids;
    EXPECT_EQ(ext->GetSignalIds(ids), 1);
    EXPECT_THAT(ids, ElementsAre(CObjRef(20, 1).GetValue()));
    box->RemoveConnections(FALSE, nullptr, FALSE);
}

TEST_F(MachineDiagramTest, RoutesByHowFarTheTargetLiesBelow) {
    auto source = Box(m_a, {0, 0, 500, 200});
    CVfsmConn conn;
    // The target is not set: these routes follow from the two end points and the source's
    // rectangle.
    conn.m_pSource = source.get();
    CPoint p[6];
    CRect extent;

    conn.m_start = {100, 212};
    conn.m_end = {300, 302}; // 90 below
    // 90 is the least distance for the short route, as the middle segment needs 45 on either side:
    // 212 + 45 = 257 = 302 - 45.
    ASSERT_EQ(conn.GetRoute(p, &extent), 4);
    EXPECT_THAT(std::vector<CPoint>(p, p + 4),
                ElementsAre(CPoint(100, 212), CPoint(100, 257), CPoint(300, 257), CPoint(300, 302)));

    conn.m_end = {300, 301}; // 89 below: round the right of the source box
    ASSERT_EQ(conn.GetRoute(p, &extent), 6);
    // The detour passes the right edge at a fifth of the box's width, 500 / 5 = 100.
    EXPECT_EQ(p[2].x, 500 + 100);
    EXPECT_EQ(p[1].y, 257);
    // 301 - 60 lies below the box's top: the route goes above it, by a quarter of its height.
    EXPECT_EQ(p[3].y, -50);
    EXPECT_EQ(extent.top, -50);
    EXPECT_EQ(extent.bottom, 257);

    // An offset that would lift the middle segment above the start plus 45 is clamped, and kept.
    conn.m_end = {300, 612};
    conn.m_nFirstOffset = -500;
    ASSERT_EQ(conn.GetRoute(p, &extent), 4);
    EXPECT_EQ(p[1].y, 257);
    // GetRoute writes the clamped offset back into the connection. The undisturbed middle is (212
    // + 612) / 2 = 412, so the segment held at 257 leaves -155 instead of -500.
    EXPECT_EQ(conn.m_nFirstOffset, 257 - 412);
    conn.m_nFirstOffset = 500;
    conn.GetRoute(p, &extent);
    EXPECT_EQ(p[1].y, 612 - 45);

    // Beside: a negative first offset becomes 0, the second is held above the end.
    conn.m_end = {900, 0};
    conn.m_nFirstOffset = -20;
    conn.m_nSecondOffset = 1000;
    ASSERT_EQ(conn.GetRoute(p, &extent), 6);
    EXPECT_EQ(conn.m_nFirstOffset, 0);
    EXPECT_EQ(p[2].x, 600); // halfway would be 500, inside the box's fifth
    // The last horizontal segment normally runs 60 above the end and may come down to 45 above it,
    // so of the offset of 1000 only 15 remains.
    EXPECT_EQ(p[4].y, -45); // y2 = -60, offset clamped to 15
    EXPECT_EQ(conn.m_nSecondOffset, 15);
    EXPECT_EQ(conn.GetDefaultLabelPos(), CPoint(900, -30));
}

TEST_F(MachineDiagramTest, RemoveSignalDeletesAnExternalInputWithItsLastCommand) {
    auto box = Box(m_a, {0, 300, 300, 600});
    const CObjRef s1(20, 1), s2(20, 2);
    CVfsmConn* ext = External(*box, {s1, s2});
    CVfsmLabel label;
    label.SetConn(ext);
    // The link has two sides: SetConn gives the label its connection, and this lets the connection
    // find the label when it goes away.
    ext->m_pLabel = &label;
    std::vector<CConnDesc> removed;
    // The result tells whether a connection was deleted, not whether the signal was found: the
    // first of two commands is removed, yet the answer is FALSE.
    EXPECT_FALSE(box->RemoveSignal(s1, &removed, TRUE));
    EXPECT_EQ(ext->m_nCommands, 1);
    EXPECT_TRUE(removed.empty());
    EXPECT_FALSE(box->RemoveSignal(CObjRef(20, 9), &removed, TRUE));
    // Deletes the connection, so ext must not be used from here on. Its key is reported in removed
    // so that the caller can still identify it.
    EXPECT_TRUE(box->RemoveSignal(s2, &removed, TRUE));
    EXPECT_TRUE(box->m_incoming.empty());
    EXPECT_THAT(removed, ElementsAre(CConnDesc(0, m_a.ref.GetValue())));
    EXPECT_EQ(label.m_pConn, nullptr);
    EXPECT_EQ(label.m_key, CConnDesc(0, m_a.ref.GetValue())); // detached, key kept
}

TEST_F(MachineDiagramTest, RemoveConnectionsKeepsIncomingMachineReferencesWhenAsked) {
    auto a = Box(m_a, {0, 0, 100, 100});
    auto b = Box(m_b, {0, 300, 100, 400});
    auto c = Box(m_c, {200, 300, 300, 400});
    Connect(*a, *b, SIGNAL_COMMANDS);                           // a's outgoing: goes
    CVfsmConn* ref = Connect(*c, *a, SIGNAL_MACHINE_REFS);      // stays with keep
    CVfsmConn* shared = Connect(*b, *a, SIGNAL_SHARED_OBJECTS); // only shared objects: goes
    External(*a, {CObjRef(20, 1)});
    std::vector<CConnDesc> removed;
    a->RemoveConnections(TRUE, &removed, TRUE);
    (void)shared;
    const DWORD ra = m_a.ref.GetValue(), rb = m_b.ref.GetValue();
    // Outgoing connections are reported before incoming ones. The external input has 0 as its
    // source half, and the machine reference that stays is missing from the list.
    EXPECT_THAT(removed, ElementsAre(CConnDesc(ra, rb), CConnDesc(rb, ra), CConnDesc(0, ra)));
    EXPECT_THAT(a->m_incoming, ElementsAre(ref));
    EXPECT_TRUE(a->m_outgoing.empty());
    EXPECT_TRUE(b->m_incoming.empty());
    EXPECT_TRUE(b->m_outgoing.empty());
    // A kept reference has to stay in the lists of both boxes, or one of them would still draw
    // what the other has dropped.
    EXPECT_THAT(c->m_outgoing, ElementsAre(ref));

    removed.clear();
    a->RemoveConnections(FALSE, &removed, TRUE);
    EXPECT_THAT(removed, ElementsAre(CConnDesc(m_c.ref.GetValue(), ra)));
    EXPECT_TRUE(c->m_outgoing.empty());
}

TEST_F(MachineDiagramTest, KeyHalfOfAnObjectThatIsGoneIsZero) {
    auto a = Box(m_a, {0, 0, 100, 100});
    auto b = Box(m_b, {0, 300, 100, 400});
    m_a.gone = true;
    EXPECT_EQ(CConnDesc(a.get(), b.get()), CConnDesc(0, m_b.ref.GetValue()));
    a->m_pElement = nullptr;
    // A box without an element and a null box both give 0. The literals are unsigned because a
    // plain 0 could also be taken as a pointer.
    EXPECT_EQ(CConnDesc(a.get(), nullptr), CConnDesc(0u, 0u));
    EXPECT_EQ(CConnDesc(), CConnDesc(CObjRef::kNull, CObjRef::kNull));
}

// Objects added in another order than their names: Zeta took slot 0, Alpha slot 1. The records name
// them by their position in the name order, which is their slot once the project is read again.
TEST_F(MachineDiagramTest, BoxRecordWritesReferencesByPositionInNameOrder) {
    FakeElement zeta{"Zeta", CObjRef(kVfsmType, 0)};
    FakeElement alpha{"Alpha", CObjRef(kVfsmType, 1)};
    // The host swaps the two slots: Zeta at slot 0 goes to position 1 and Alpha at slot 1 to
    // position 0.
    m_host.sorted = {{zeta.ref.GetValue(), CObjRef(kVfsmType, 1).GetValue()},
                     {alpha.ref.GetValue(), CObjRef(kVfsmType, 0).GetValue()}};
    auto z = Box(zeta, {10, 20, 310, 220});
    auto a = Box(alpha, {400, 500, 700, 700});
    CVfsmConn* conn = Connect(*z, *a, SIGNAL_COMMANDS);
    conn->m_nFirstOffset = -7;
    conn->m_nSecondOffset = 9;
    const DWORD zSorted = 1000u << 16 | 1, aSorted = 1000u << 16 | 0;

    // The record in order: number of connections; for each one its source, target and two offsets;
    // then the box's rectangle and last its own reference.
    std::vector<std::uint8_t> expected = LE({1, zSorted, aSorted, -7, 9, 10, 20, 310, 220, zSorted});
    const std::vector<std::uint8_t> bytes = Store(*z);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(conn->m_key, CConnDesc(zeta.ref.GetValue(), alpha.ref.GetValue())); // in memory: slots

    CGraphVfsm loaded(1);
    // Loading restores only the stored forms. The references are kept as positions in m_storedRef
    // and m_storedConns, and m_outgoing stays empty because no other box is known yet.
    Load(loaded, bytes);
    EXPECT_EQ(loaded.m_rect, CRect(10, 20, 310, 220));
    EXPECT_EQ(loaded.m_storedRef, zSorted);
    ASSERT_EQ(loaded.m_storedConns.size(), 1u);
    EXPECT_EQ(loaded.m_storedConns[0].m_key, CConnDesc(zSorted, aSorted));
    EXPECT_EQ(loaded.m_storedConns[0].m_nFirstOffset, -7);
    EXPECT_EQ(loaded.m_storedConns[0].m_nSecondOffset, 9);
    EXPECT_TRUE(loaded.m_outgoing.empty());

    // A loaded box hands its stored connections on when copied; a new one does not.
    CGraphVfsm copy;
    copy = loaded;
    EXPECT_EQ(copy.m_storedConns.size(), 1u);
    // The record holds a single rectangle, which serves for the text as well.
    EXPECT_EQ(copy.m_textRect, loaded.m_rect);
    CGraphVfsm fresh;
    copy.m_storedConns.clear();
    // The list is filled by hand in a box that was not loaded. Assigning that box must not pass it
    // on, so what counts is how the box came about and not whether its list has entries.
    fresh.m_storedConns = loaded.m_storedConns;
    copy = fresh;
    EXPECT_TRUE(copy.m_storedConns.empty());
    z->RemoveConnections(FALSE, nullptr, FALSE);
}

TEST_F(MachineDiagramTest, LabelRecordKeepsItsKeyWithoutAConnection) {
    m_host.sorted = {{m_b.ref.GetValue(), 1000u << 16 | 7}};
    CVfsmLabel label;
    label.m_key = CConnDesc(0, m_b.ref.GetValue());
    label.m_rect = {1, 2, 3, 4};
    label.m_nReserved = 5;
    const std::vector<std::uint8_t> bytes = Store(label);
    // Key, rectangle, the reserved field and a closing 0. The target half is written as position
    // 7, and the missing source half stays 0.
    EXPECT_EQ(bytes, LE({0, 1000u << 16 | 7, 1, 2, 3, 4, 5, 0}));

    std::vector<std::uint8_t> dirty = bytes;
    dirty.back() = 0xAB; // the last field is ignored when read
    CVfsmLabel loaded(1);
    Load(loaded, dirty);
    EXPECT_EQ(loaded.m_storedKey, CConnDesc(0, 1000u << 16 | 7));
    EXPECT_EQ(loaded.m_rect, CRect(1, 2, 3, 4));
    EXPECT_EQ(loaded.m_nReserved, 5);
    EXPECT_EQ(loaded.GetType(), 1);
    auto clone = loaded.Clone();
    // The label has no connection yet, so its stored key is all that ties it to one; a clone
    // without it could not be attached again.
    EXPECT_EQ(static_cast<CVfsmLabel&>(*clone).m_storedKey, loaded.m_storedKey);
}

TEST_F(MachineDiagramTest, PortAndConnectionOperationsOfALabelDoNothing) {
    auto box = Box(m_a, {0, 0, 100, 100});
    CVfsmLabel label;
    label.m_rect = {0, 0, 100, 100};
    CVfsmConn conn;
    label.ConnectTo(box.get(), &conn);
    label.AddExternalInput(&conn);
    EXPECT_TRUE(label.m_outgoing.empty());
    EXPECT_TRUE(label.m_incoming.empty());
    EXPECT_TRUE(box->m_incoming.empty());
    EXPECT_EQ(label.GetOutputPort(0), CPoint());
    EXPECT_FALSE(label.RemoveSignal(CObjRef(20, 1), nullptr, TRUE));
    label.SetConn(&conn);
    // The one call here that has an effect: for a label it means letting go of its connection.
    label.RemoveConnections(FALSE, nullptr, TRUE);
    EXPECT_EQ(label.m_pConn, nullptr);
}

TEST_F(MachineDiagramTest, CutOrHostileRecordsFailAsArchiveErrors) {
    CGraphVfsm box(1);
    // The count announces one connection, but the bytes end after its key, so reading has to stop
    // with the archive's exception.
    EXPECT_THROW(Load(box, LE({1, 2, 3})), CArchiveException);
    CGraphVfsm huge(1);
    // The count is far beyond what the remaining 16 bytes can hold. It must end as a
    // CArchiveException too, not as a failed allocation for two thousand million entries.
    EXPECT_THROW(Load(huge, LE({0x7FFFFFFF, 0, 0, 0, 0})), CArchiveException);
    CVfsmLabel label(1);
    EXPECT_THROW(Load(label, LE({0, 0, 1, 2})), CArchiveException);
}

TEST_F(MachineDiagramTest, LabelTextListsTheCarriedObjectsAndSizesToIt) {
    auto a = Box(m_a, {0, 0, 100, 100});
    auto b = Box(m_b, {0, 300, 100, 400});
    CVfsmConn* conn = Connect(*a, *b, SIGNAL_COMMANDS);
    m_host.carried[conn->GetDesc()] = {"Go", "StopAll"};
    CVfsmLabel label;
    label.m_rect = {50, 60, 51, 61};
    label.SetConn(conn);
    CRecordingDC dc;
    label.UpdateText(&dc);
    EXPECT_EQ(label.GetName(), "Go\nStopAll");
    // The top left corner stays. The recording context counts 8 by 16 per character, so "StopAll"
    // gives 7 * 8 = 56 and two lines give 32, each with 30 added for the margins: 86 by 62.
    EXPECT_EQ(label.m_rect, CRect(50, 60, 50 + 7 * 8 + 30, 60 + 2 * 16 + 30));
    EXPECT_EQ(label.m_textRect, label.m_rect);
    EXPECT_EQ(a->GetName(), "Alpha");
    // Box sets no type dictionary in this fixture, so the name is empty although the host would
    // answer "Pump".
    EXPECT_EQ(a->GetTypeName(), "");
    label.SetConn(nullptr);
    label.UpdateText(&dc);
    EXPECT_EQ(label.GetName(), "");
    a->RemoveConnections(FALSE, nullptr, FALSE);
}

TEST_F(MachineDiagramTest, MovingABoxCarriesItsTextAndPortsAlong) {
    auto a = Box(m_a, {0, 0, 100, 100});
    auto b = Box(m_b, {0, 300, 100, 400});
    a->m_textRect = {0, 0, 150, 130};
    CVfsmConn* conn = Connect(*a, *b, SIGNAL_COMMANDS);
    a->SetRect({1000, 0, 1100, 100});
    // SetRect shifts the text rectangle by the box's own movement, here 1000 to the right, and
    // keeps its size of 150 by 130.
    EXPECT_EQ(a->m_textRect, CRect(1000, 0, 1150, 130));
    EXPECT_EQ(conn->m_start, CPoint(1050, 112));
    CRect bounds;
    // The text is wider and taller than the box, and the bounds have to cover both, or repainting
    // would leave parts of the text behind.
    EXPECT_EQ(*a->GetBoundingRect(&bounds), CRect(1000, 0, 1150, 130));
    conn->m_pSource->m_bSelected = TRUE;
    // Only the end whose box is selected moves: the start shifts by 5 each way, while the end
    // stays at the unselected target.
    conn->Offset(5, 5);
    EXPECT_EQ(conn->m_start, CPoint(1055, 117));
    EXPECT_EQ(conn->m_end, CPoint(50, 287));
    a->RemoveConnections(FALSE, nullptr, FALSE);
}

} // namespace

// The records of the diagram objects: the transition record's layout, the links turned into
// indexes and back, and the refusal of damaged links (which gives the generated diagram).

#include "FsmFixture.h"

#include "model/diagram/FsmGraphicObject.h"
#include "model/table/Table.h"
#include "platform/core/Archive.h"
#include "platform/core/File.h"

#include <algorithm>
#include <functional>

using namespace fsmtest;

namespace {

// Checks the records of the diagram objects, both as bytes on their own and as part of a machine
// file. OpenWithStates puts the sample's tables in front of state records written by the test, so
// links can be left out, repeated or bent. Loading goes from indexes and object references to
// pointers, and storing goes back the same way. Damaged links must not fail the open but give a
// diagram generated from the table rows. A record loaded outside a whole document has no such way
// out and throws.
class FsmGraphicRecordsTest : public DocTest {
protected:
    // The sample's tables with a diagram part whose three state records the function writes.
    std::unique_ptr<CFsmDoc> OpenWithStates(const std::function<void(FsmFile&)>& states) {
        // The records have no table index of their own and follow the order of the tables:
        // "Always" first, then Init, Run and Stop. The function must write the states in that
        // order.
        FsmFile f;
        SampleTables(f);
        f.Marker();
        f.AlwaysRecord();
        states(f);
        f.ViewSettings(SampleViewSettings());
        f.Point(20, 40);
        f.Rect(0, 0, 0, 0);
        return Open(f.Data());
    }
    static CFsmGraphicObjectState* Node(CFsmDoc& doc, int index) {
        return DynamicDowncast<CFsmGraphicObjectState>(doc.GetTableAt(index)->GetGraphicObject());
    }
};

TEST_F(FsmGraphicRecordsTest, TransitionRecordLayout) {
    CFsmGraphicObjectTrans trans;
    // The numbers differ from field to field, so that two points exchanged in the record cannot go
    // unnoticed. The middle point is negative to show that the sign is kept.
    trans.m_start = {1, 2};
    trans.m_end = {3, 4};
    trans.m_arrow1 = {5, 6};
    trans.m_arrow2 = {7, 8};
    trans.m_sourceIndex = 2;
    trans.m_targetIndex = 3;
    trans.m_sourceCentre = {9, 10};
    trans.m_targetCentre = {11, 12};
    trans.m_middle = {-13, -14};
    trans.m_shape = 1;
    trans.m_extraPoints = {{15, 16}};
    trans.m_label = "Start";
    trans.m_rowIndex = 3;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        trans.Serialize(ar);
        ar.Close();
    }
    Bytes expected;
    expected.Point(1, 2).Point(3, 4).Point(5, 6).Point(7, 8).I32(2).I32(3).Point(9, 10).Point(11, 12);
    // Shape 1 is written as 0x41 because there are extra points: the 0x40 bit announces the count
    // and the points behind it. Without points neither the bit nor the count is written.
    expected.Point(-13, -14).I32(0x41).I32(1).Point(15, 16).Str("Start@3");
    EXPECT_EQ(file.Data(), expected.Data());

    CFsmGraphicObjectTrans loaded;
    // Storing left the position at the end of the file, so it must go back before the same bytes
    // are loaded.
    file.SeekToBegin();
    CArchive in(&file, CArchive::load);
    loaded.Serialize(in);
    EXPECT_EQ(loaded.m_label, "Start");
    EXPECT_EQ(loaded.m_rowIndex, 3);
    EXPECT_EQ(loaded.m_shape, 1);
    ASSERT_EQ(loaded.m_extraPoints.size(), 1u);
    EXPECT_EQ(loaded.m_extraPoints[0], CPoint(15, 16));
    // The flag is not in the record. It follows from the two indexes, here 2 and 3, which differ.
    EXPECT_FALSE(loaded.m_selfLoop);
}

TEST_F(FsmGraphicRecordsTest, LabelAndRowIndexText) {
    struct Case {
        const char* text;
        const char* label;
        int row;
    };
    // The label ends at the first sign, so "a@b@2" gives "a", and the rest "b@2" has no leading
    // number and counts as 0. Blanks before the number are skipped, text after it is ignored, and
    // a number too large stops at the greatest int. Only a text without the sign gives -1.
    const Case cases[] = {
        {"go@0", "go", 0}, {"a@b@2", "a", 0}, {"x@12abc", "x", 12}, {"plain", "plain", -1},
        {"@-4", "", -4},   {"y@", "y", 0},    {"z@ 7", "z", 7},     {"w@99999999999", "w", 2147483647},
    };
    for (const Case& c : cases) {
        Bytes b;
        b.Point(0, 0).Point(0, 0).Point(0, 0).Point(0, 0).I32(1).I32(1).Point(0, 0).Point(0, 0).Point(0, 0);
        // Shape 0 has no 0x40 bit, so the text follows directly with no point count between.
        b.I32(0).Str(c.text);
        CMemFile file(b.Data());
        CArchive ar(&file, CArchive::load);
        CFsmGraphicObjectTrans trans;
        trans.Serialize(ar);
        EXPECT_EQ(trans.m_label, c.label) << c.text;
        EXPECT_EQ(trans.m_rowIndex, c.row) << c.text;
        // Source and target index are both 1 in the bytes above.
        EXPECT_TRUE(trans.m_selfLoop) << c.text;
    }
}

TEST_F(FsmGraphicRecordsTest, LabelWithoutRowFindsItsRowByTexts) {
    const TransRecord byText = Arrow(2, 3, "halt");
    // Run has two transition rows, so row 12 does not exist. The arrow is still kept, only without
    // a row.
    const TransRecord noSuchRow = Arrow(2, 3, "x@12");
    auto doc = OpenWithStates([&](FsmFile& f) {
        f.StateRecord("Init", 65, 150);
        // The result identifies the arrows written in full here, so that Stop's incoming list can
        // refer to them instead of writing them again.
        const auto made = f.StateRecord("Run", 250, 60, {{&byText}, {&noSuchRow}});
        f.StateRecord("Stop", 500, 60, {}, {{nullptr, made[0]}, {nullptr, made[1]}});
    });
    ASSERT_NE(doc, nullptr);
    ASSERT_FALSE(doc->IsDiagramGenerated());
    const auto& out = Node(*doc, 2)->GetOutgoing();
    ASSERT_EQ(out.size(), 2u);
    // Finding the row by its texts sets the pointer only. The index keeps the -1 from loading
    // until the arrow is stored.
    EXPECT_EQ(out[0]->m_rowIndex, -1);
    EXPECT_EQ(out[0]->m_row, doc->GetTableAt(2)->GetTransRow(0));
    EXPECT_EQ(out[1]->m_row, nullptr);
    // Stored again, the found row is written by its index.
    auto reread = Open(Save(*doc), "again.fsm");
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(Node(*reread, 2)->GetOutgoing()[0]->m_rowIndex, 0);
}

TEST_F(FsmGraphicRecordsTest, ArrowNoSourceClaimsIsDroppedAndMissingIncomingIsAdded) {
    // Written in full in Init's incoming list, but Stop's record below has no outgoing arrow to
    // claim it, so nobody would own it.
    const TransRecord orphan = Arrow(3, 1, "@0");
    const TransRecord initRun = Arrow(1, 2, "go@0");
    auto doc = OpenWithStates([&](FsmFile& f) {
        f.StateRecord("Init", 65, 150, {{&initRun}}, {{&orphan}});
        f.StateRecord("Run", 250, 60); // its incoming list misses Init -> Run
        f.StateRecord("Stop", 500, 60);
    });
    ASSERT_NE(doc, nullptr);
    // Both flaws are put right within the diagram that was read. They do not count as damage that
    // calls for a generated one.
    EXPECT_FALSE(doc->IsDiagramGenerated());
    EXPECT_TRUE(Node(*doc, 1)->GetIncoming().empty());
    ASSERT_EQ(Node(*doc, 2)->GetIncoming().size(), 1u);
    EXPECT_EQ(Node(*doc, 2)->GetIncoming()[0], Node(*doc, 1)->GetOutgoing()[0].get());
}

TEST_F(FsmGraphicRecordsTest, DamagedLinksGiveTheGeneratedDiagram) {
    // The tables have the indexes 0 to 3, so 9 lies outside. The next three have valid indexes but
    // do not fit the list they are put in: Init is table 1, and an outgoing arrow must start there
    // and an incoming one end there.
    const TransRecord farSource = Arrow(9, 2, "@0");
    const TransRecord toAlways = Arrow(1, 0, "@0");
    const TransRecord wrongSource = Arrow(2, 3, "@0");
    const TransRecord wrongTarget = Arrow(3, 2, "@0");
    const TransRecord good = Arrow(1, 2, "go@0");
    TransRecord tooManyPoints = Arrow(1, 2, "@0");
    tooManyPoints.shape = 0x40;
    // The count is set without any points behind it. It has to be checked against the bytes that
    // are left before room is made for the points.
    tooManyPoints.pointCount = 100000;
    struct Case {
        const char* what;
        std::function<void(FsmFile&)> states;
    };
    const Case cases[] = {
        {"source outside the list", [&](FsmFile& f) { f.StateRecord("Init", 0, 0, {{&farSource}}); }},
        {"target is the Always table", [&](FsmFile& f) { f.StateRecord("Init", 0, 0, {{&toAlways}}); }},
        {"outgoing of another state", [&](FsmFile& f) { f.StateRecord("Init", 0, 0, {{&wrongSource}}); }},
        {"incoming of another state", [&](FsmFile& f) { f.StateRecord("Init", 0, 0, {}, {{&wrongTarget}}); }},
        {"owned twice",
         [&](FsmFile& f) {
             // The second element refers back to the arrow just written as the first. Taking it
             // would give one arrow two owners.
             f.StateRecord("Init", 0, 0, {{&good}, {nullptr, 0, 0}});
         }},
        {"twice in one incoming list",
         [&](FsmFile& f) {
             const auto made = f.StateRecord("Init", 0, 0, {{&good}});
             f.StateRecord("Run", 0, 0, {}, {{nullptr, made[0]}, {nullptr, made[0]}});
         }},
        {"a null element",
         [&](FsmFile& f) {
             // Reference 0 stands for a null pointer in the archive, which an arrow list may not
             // contain.
             f.StateRecord("Init", 0, 0, {{nullptr, 0}});
         }},
        {"a dictionary item in a list",
         [&](FsmFile& f) {
             // Reference 2 is an object that was read earlier and exists, but is not a transition.
             // The type must be checked as well as the number.
             f.StateRecord("Init", 0, 0, {{nullptr, 2}});
         }},
        {"more points than bytes", [&](FsmFile& f) { f.StateRecord("Init", 0, 0, {{&tooManyPoints}}); }},
    };
    for (const Case& c : cases) {
        auto doc = OpenWithStates([&](FsmFile& f) {
            c.states(f);
            // The records after a damaged one do not matter; plain states pad the part.
            f.StateRecord("Run", 999, 999);
            f.StateRecord("Stop", 999, 999);
        });
        ASSERT_NE(doc, nullptr) << c.what;
        EXPECT_TRUE(doc->IsDiagramGenerated()) << c.what;
        // The records put Run at (999, 999), so this position can only come from the generated
        // diagram.
        EXPECT_EQ(Node(*doc, 2)->m_position, CPoint(250, 60)) << c.what;
        EXPECT_EQ(Node(*doc, 1)->GetOutgoing().size(), 1u) << c.what; // from the rows again
    }
}

TEST_F(FsmGraphicRecordsTest, StoringTurnsLinksIntoIndexes) {
    auto doc = Open(SampleMachine().Data());
    ASSERT_NE(doc, nullptr);
    CFsmGraphicObjectTrans* runStop = Node(*doc, 2)->GetOutgoing()[0].get();
    CFsmGraphicObjectTrans* runRun = Node(*doc, 2)->GetOutgoing()[1].get();
    CTable* run = doc->GetTableAt(2);
    // The first transition row goes: the self loop's row is the first one now.
    ASSERT_TRUE(run->DeleteTransRow(run->GetTransRow(0)));
    // The arrow was loaded with row 1. Its row pointer still leads to the same row, which is now
    // the first, so the index is worked out anew from the pointer.
    runRun->FixupLinks(0, doc.get());
    EXPECT_EQ(runRun->m_rowIndex, 0);
    EXPECT_EQ(runRun->m_sourceIndex, 2);
    EXPECT_EQ(runRun->m_targetIndex, 2);
    runStop->FixupLinks(0, doc.get());
    // The row of this arrow was deleted, which leaves no index to write. The arrow object is still
    // in Run's list, and its ends keep their indexes.
    EXPECT_EQ(runStop->m_rowIndex, -1);
    EXPECT_EQ(runStop->m_targetIndex, 3);
}

TEST_F(FsmGraphicRecordsTest, RecordOnItsOwnMayNotLeaveArrowsForOthers) {
    auto doc = Open(SampleMachine().Data());
    ASSERT_NE(doc, nullptr);
    // Each call uses an archive of its own, so there is no earlier object to refer to and an arrow
    // is written in full where it first occurs in the record.
    auto storeRecord = [&](int index) {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        doc->GetTableAt(index)->GetGraphicObject()->SerializeGraphic(ar, doc.get());
        ar.Close();
        return file.Data();
    };
    auto loadRecord = [&](int index, const std::vector<std::uint8_t>& bytes) {
        auto fresh = std::make_unique<CFsmGraphicObjectState>();
        CFsmGraphicObjectState* node = fresh.get();
        // The node goes into the table before it is loaded. The table owns it from here on, also
        // when loading throws, which is why it can be looked at after the exception.
        doc->GetTableAt(index)->SetGraphicObject(std::move(fresh));
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        node->SerializeGraphic(ar, doc.get());
        return node;
    };
    // Run's record holds Init -> Run in full, which Init (not in this archive) would claim.
    const std::vector<std::uint8_t> run = storeRecord(2);
    try {
        loadRecord(2, run);
        ADD_FAILURE() << "the record was taken";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
    // Only the arrows it owns stay, each in its target's list (the self loop in its own).
    CFsmGraphicObjectState* node = Node(*doc, 2);
    ASSERT_EQ(node->GetOutgoing().size(), 2u);
    // The arrow from Init was removed because nothing in this archive owns it. The self loop
    // remains, since Run's own outgoing list claims it.
    EXPECT_EQ(node->GetIncoming().size(), 1u);
    for (const auto& trans : node->GetOutgoing()) {
        const auto& in = trans->GetTargetNode()->GetIncoming();
        EXPECT_NE(std::find(in.begin(), in.end(), trans.get()), in.end());
    }

    // With Init -> Run and Run -> Stop gone, Run's record is complete on its own.
    CTable* init = doc->GetTableAt(1);
    CTable* runTable = doc->GetTableAt(2);
    init->DeleteTransRow(init->GetTransRow(0)); // the last row is emptied
    runTable->DeleteTransRow(runTable->GetTransRow(0));
    // Deleting rows does not take the arrows out of the diagram. This must run before the record
    // is stored, or the two arrows would still be written into it.
    doc->UpdateStateGraphics(nullptr);
    CFsmGraphicObjectState* alone = loadRecord(2, storeRecord(2));
    ASSERT_EQ(alone->GetOutgoing().size(), 1u);
    EXPECT_TRUE(alone->GetOutgoing()[0]->m_selfLoop);
    ASSERT_EQ(alone->GetIncoming().size(), 1u);
    // Both lists must lead to one object: the second mention in the record is a reference, not
    // another arrow.
    EXPECT_EQ(alone->GetIncoming()[0], alone->GetOutgoing()[0].get());
}

} // namespace

// The project file: the versions it is read in, the values it repairs, the records it reads
// tolerantly, and the round trip of a project with members, objects and a diagram layout.

#include "PrjFixture.h"

#include "model/dict/Dict.h"

using namespace prjtest;

namespace {

constexpr const char* kUnexpected = "Unexpected file format.";

class PrjFileTest : public PrjTest {};

// What each version holds: the warning level from 0.08, the diagram records from 0.10, the
// object descriptions from 0.13; a file before 0.11 gets the default view, description and link from 0.14,
// the graphics directory from 0.15.
TEST_F(PrjFileTest, EveryVersionLoadsTheRecordsItHas) {
    for (BYTE minor : {4, 8, 10, 11, 12, 13, 14, 15}) {
        SCOPED_TRACE(int(minor));
        PrjFileWriter w(minor);
        w.Tables({{TYPE_DI, "Key"}, {TYPE_DO, "Lamp"}}, "C:\\old\\plant.prj");
        if (minor >= 8)
            w.U16(2);
        if (minor >= 14)
            w.Str("About").Str("http://x");
        if (minor >= 15)
            w.Str("Pics").Zeros(16);
        if (minor >= 10) {
            w.View({10, 20}, 150, 120);
            w.Settings({-40, -60}, {20, 30}, 1, 7, 1, {1, 2, 300, 400});
            w.Str("X").Str("C");
        }
        w.I32(0).U16(0); // labels hidden, none
        w.Write(Path("p.prj"));

        std::unique_ptr<CPrjDoc> doc = OpenProject(Path("p.prj"));
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->GetWarningLevel(), minor >= 8 ? 2 : 1);
        EXPECT_EQ(doc->m_strDescription, minor >= 14 ? "About" : "");
        EXPECT_EQ(doc->m_strGraphicsDir, minor >= 15 ? "Pics" : "Xml/Graphics");
        EXPECT_EQ(doc->m_nZoom, minor >= 11 ? 150 : 100);
        EXPECT_EQ(doc->GetGridSize().cx, minor >= 10 ? 20 : 50);
        EXPECT_EQ(doc->m_strXmlDir, minor >= 10 ? "X" : "Xml");
        EXPECT_EQ(doc->m_strConfDir, minor >= 10 ? "C" : "Conf");
        EXPECT_FALSE(doc->m_bLabelsShown);
        const CGenericDict* di = doc->GetTypes().GetDict(TYPE_DI);
        ASSERT_NE(di, nullptr);
        EXPECT_NE(di->Find("Key"), kNoSlot);
        EXPECT_NE(doc->GetTypes().GetDict(TYPE_STR), nullptr) << "the string slot exists in every version";
        // A project opened from another directory than it was saved in is modified.
        EXPECT_TRUE(doc->IsModified());
        EXPECT_TRUE(Messages().empty());
    }
}

TEST_F(PrjFileTest, SignaturesOfOtherKindsAndVersionsFail) {
    for (const char* signature : {"VPRJ0.03", "VPRJ0.16", "VPRJ1.00", "XPRJ0.15", "VPRJ"}) {
        SCOPED_TRACE(signature);
        m_ui->Clear();
        PrjFileWriter(std::string(signature)).Tables({}, "/p/p.prj").U16(1).Write(Path("p.prj"));
        EXPECT_EQ(OpenProject(Path("p.prj")), nullptr);
        EXPECT_EQ(Messages(), std::vector<std::string>{kUnexpected});
    }
}

TEST_F(PrjFileTest, OutOfRangeSettingsAreRepaired) {
    struct Case {
        int zoom, printerZoom;
        CSize grid;
        int snap, fit;
        int wantZoom, wantPrinterZoom;
        CSize wantGrid;
        BOOL wantSnap;
        int wantFit;
    };
    const Case cases[] = {
        {5, 400, {0, 301}, 7, -1, 100, 100, {50, 50}, TRUE, -1},
        {10, 300, {600, 300}, 0, 2, 10, 300, {600, 300}, FALSE, 0},
        {301, 9, {601, 1}, 1, 1, 100, 100, {50, 1}, TRUE, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        PrjFileWriter w(15);
        w.Tables({}, Path("p.prj")).U16(1).Str("").Str("").Str("G").Zeros(16);
        w.View({0, 0}, c.zoom, c.printerZoom);
        w.Settings({6000, 0}, c.grid, c.snap, 31, c.fit, {0, 0, 20000, 10});
        w.Str("Xml").Str("Conf").I32(1).U16(0);
        w.Write(Path("p.prj"));
        std::unique_ptr<CPrjDoc> doc = OpenProject(Path("p.prj"));
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->m_nZoom, c.wantZoom);
        EXPECT_EQ(doc->m_nPrinterZoom, c.wantPrinterZoom);
        EXPECT_EQ(doc->GetGridSize(), c.wantGrid);
        EXPECT_EQ(doc->GetSnapToGrid(), c.wantSnap);
        EXPECT_EQ(doc->m_nFitToPage, c.wantFit);
        EXPECT_EQ(doc->m_origin, CPoint(0, 0));
        EXPECT_TRUE(doc->m_frameRect.IsRectEmpty());
    }
}

TEST_F(PrjFileTest, AFileEndingAfterTheBoxesLoadsWithDefaults) {
    PrjFileWriter w(15);
    w.Tables({}, Path("p.prj")).U16(1).Str("").Str("").Str("G").Zeros(16);
    w.View({0, 0}, 100, 100);
    w.Write(Path("p.prj"));
    std::unique_ptr<CPrjDoc> doc = OpenProject(Path("p.prj"));
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->m_frameRect.IsRectEmpty());
    EXPECT_EQ(doc->m_strXmlDir, "Xml");
    EXPECT_EQ(doc->m_strConfDir, "Conf");
    EXPECT_TRUE(doc->m_bLabelsShown);
    EXPECT_EQ(doc->CountDiagramItems(1), 0);

    // A file cut inside the boxes is damaged.
    std::vector<std::uint8_t> bytes = ReadBytes(Path("p.prj"));
    bytes.resize(bytes.size() - 1);
    WriteBytes(Path("p.prj"), bytes);
    EXPECT_EQ(OpenProject(Path("p.prj")), nullptr);
}

TEST_F(PrjFileTest, AMemberOfAnUnknownTypeFailsTheRead) {
    MakeMachine(Path("m.fsm"), "MMM", {});
    {
        std::unique_ptr<CPrjDoc> doc = MakeProject();
        ASSERT_TRUE(doc->OnNewDocument());
        ASSERT_TRUE(doc->AddMemberFile(Path("m.fsm")));
        ASSERT_TRUE(doc->OnSaveDocument(Path("p.prj")));
    }
    std::vector<std::uint8_t> bytes = ReadBytes(Path("p.prj"));
    // The member's u16 type id (1000) follows its record; make it 1001.
    const std::string path = Path("m.fsm");
    auto at = std::search(bytes.begin(), bytes.end(), path.begin(), path.end());
    ASSERT_NE(at, bytes.end());
    const std::size_t typeId = static_cast<std::size_t>(at - bytes.begin()) + path.size() + 4;
    ASSERT_EQ(bytes[typeId] | bytes[typeId + 1] << 8, 1000);
    bytes[typeId] = 1001 & 0xFF;
    WriteBytes(Path("p.prj"), bytes);
    EXPECT_EQ(OpenProject(Path("p.prj")), nullptr);
    EXPECT_EQ(Messages().back(), "Failed to open document.");
}

// Reading an older file, failing to read one, and saving all leave the version context as they
// found it, so records archived outside a project file keep their own layout.
TEST_F(PrjFileTest, LoadAndStoreLeaveTheProjectFileVersionAsTheyFoundIt) {
    PrjFileWriter w(8);
    w.Tables({{TYPE_DI, "Key"}}, Path("old.prj")).U16(2).I32(0).U16(0);
    w.Write(Path("old.prj"));
    PrjFileWriter(8).Tables({}, Path("cut.prj")).Write(Path("cut.prj"));
    const CFileVersion before{kPrjVersionMajor, kPrjVersionMinor};
    ASSERT_EQ(g_PrjFileVersion, before);

    std::unique_ptr<CPrjDoc> doc = OpenProject(Path("old.prj"));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(g_PrjFileVersion, before);
    EXPECT_EQ(OpenProject(Path("cut.prj")), nullptr);
    EXPECT_EQ(g_PrjFileVersion, before);
    {
        const CPrjFileVersionScope outer(0, 9);
        ASSERT_TRUE(doc->OnSaveDocument(Path("new.prj")));
        EXPECT_EQ(g_PrjFileVersion, (CFileVersion{0, 9}));
    }
    EXPECT_EQ(g_PrjFileVersion, before);
}

// Objects added in another order than their names, members, labels and a moved layout: reopened,
// every box is where it was saved, and saving again gives the same bytes.
TEST_F(PrjFileTest, ASavedProjectReloadsToTheSameAndSavesTheSameBytes) {
    MakeMachine(Path("pump.fsm"), "PMP", {{"Start", TYPE_CMD_IN, ""}, {"Run", TYPE_DO, ""}});
    MakeMachine(Path("valve.fsm"), "VLV", {{"Open", TYPE_CMD, ""}, {"Pump", TYPE_VFSM, ""}});
    std::unique_ptr<CPrjDoc> doc = MakeProject();
    ASSERT_TRUE(doc->OnNewDocument());
    ASSERT_TRUE(doc->AddMemberFile(Path("valve.fsm")));
    ASSERT_TRUE(doc->AddMemberFile(Path("pump.fsm")));
    CGenericElement* start = AddObject(*doc, TYPE_CMD, "start");
    CGenericElement* zeta = AddObject(*doc, 1000 + 1, "zeta"); // pump objects: zeta before alpha
    CGenericElement* alpha = AddObject(*doc, 1000 + 1, "alpha");
    CGenericElement* valve = AddObject(*doc, 1000, "valve1");
    ASSERT_NE(alpha, nullptr);
    Bind(zeta, "Start", start);
    Bind(valve, "Open", start);
    Bind(valve, "Pump", alpha);
    doc->m_strDescription = "Line one\r\nLine two";
    doc->BuildSmsDiagram(FALSE);
    doc->SetDiagramItemRect(const_cast<CGraphVfsm*>(BoxOf(*doc, "zeta")), CRect(1000, 1000, 1300, 1150));
    doc->SetDiagramItemRect(const_cast<CGraphVfsm*>(BoxOf(*doc, "alpha")), CRect(2000, 500, 2300, 650));
    ASSERT_GT(doc->CountDiagramItems(1), 0);
    // The view's default settings: the items start at (150, 150), the origin at (0, 0), which the
    // rebuild at the next open must not move.
    doc->ResetDiagramView(TRUE);
    // The drawing order the user made (the item hit goes to the head) is kept too.
    const CPoint inZeta = BoxOf(*doc, "zeta")->m_rect.CenterPoint();
    doc->DiagramItemFromPoint(inZeta.x, inZeta.y, TRUE);
    const CRect zetaRect = BoxOf(*doc, "zeta")->m_rect;
    const CRect alphaRect = BoxOf(*doc, "alpha")->m_rect;
    ASSERT_TRUE(doc->OnSaveDocument(Path("p.prj")));
    const std::vector<std::uint8_t> saved = ReadBytes(Path("p.prj"));
    doc.reset();

    std::unique_ptr<CPrjDoc> reopened = OpenProject(Path("p.prj"));
    ASSERT_NE(reopened, nullptr);
    EXPECT_FALSE(reopened->IsModified());
    EXPECT_EQ(reopened->m_strDescription, "Line one\r\nLine two");
    ASSERT_NE(BoxOf(*reopened, "zeta"), nullptr);
    EXPECT_EQ(BoxOf(*reopened, "zeta")->m_rect, zetaRect);
    EXPECT_EQ(BoxOf(*reopened, "alpha")->m_rect, alphaRect);
    EXPECT_EQ(reopened->m_origin, CPoint(0, 0));
    const CVfsmConn* command = ConnOf(*reopened, "valve1", "zeta");
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->GetSignalKinds(), SIGNAL_COMMANDS);
    ASSERT_NE(ConnOf(*reopened, "valve1", "alpha"), nullptr);
    EXPECT_EQ(ConnOf(*reopened, "valve1", "alpha")->GetSignalKinds(), SIGNAL_MACHINE_REFS);
    for (const CGraphVfsm* item : reopened->GetDiagramItems()) {
        if (item->GetType() == 1) {
            EXPECT_FALSE(static_cast<const CVfsmLabel*>(item)->m_bArrangeMark);
        }
    }
    ASSERT_TRUE(reopened->OnSaveDocument(Path("p.prj")));
    EXPECT_EQ(ReadBytes(Path("p.prj")), saved);
}

TEST_F(PrjFileTest, AnEmptyProjectRoundTrips) {
    std::unique_ptr<CPrjDoc> doc = MakeProject();
    ASSERT_TRUE(doc->OnNewDocument());
    ASSERT_TRUE(doc->OnSaveDocument(Path("p.prj")));
    const std::vector<std::uint8_t> saved = ReadBytes(Path("p.prj"));
    doc.reset();
    std::unique_ptr<CPrjDoc> reopened = OpenProject(Path("p.prj"));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetMemberCount(), 0);
    EXPECT_EQ(reopened->m_nSelectionOptions, 31);
    ASSERT_TRUE(reopened->OnSaveDocument(Path("p.prj")));
    EXPECT_EQ(ReadBytes(Path("p.prj")), saved);
}

} // namespace

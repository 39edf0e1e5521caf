// The machine diagram window on the example plant: opening it once, its frame closing alone,
// selecting by click, Ctrl+click and rubber band, dragging with snapping (stored and read back), the
// drag threshold, zoom limits, the properties panel of the selected box, and a picture for a look.

#include "MachineDiagramFixture.h"

#include "diagrams/VfsmDiagram.h"
#include "documents/MachineDiagramItems.h"
#include "documents/PrjDoc.h"
#include "documents/PropertyPanel.h"
#include "model/services/AppServices.h"
#include "platform/gdi/RecordingDC.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <filesystem>

namespace fs = std::filesystem;

using machine_diagram::MachineDiagramViewTest;

TEST_F(MachineDiagramViewTest, ShowOpensOneWindowWhoseFrameClosesAlone) {
    ASSERT_EQ(area->subWindowList().size(), 1);
    project->OnShowSmsDiagram();
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(view->GetViewKind(), 2134);
    EXPECT_GE(Boxes().size(), 2u);
    // As the project's only window, asking for it is asking for the project: Cancel keeps it.
    project->SetModifiedFlag(TRUE);
    ui->QueueAnswer(IDCANCEL);
    EXPECT_FALSE(project->CanCloseFrame(view->GetParentFrame()));
    // Its close box closes only the window, without a question; the project stays open.
    project->m_bAutoDelete = TRUE;
    area->subWindowList().front()->close();
    QApplication::processEvents();
    EXPECT_EQ(project->FindSmsDiagramView(), nullptr);
    EXPECT_TRUE(project->IsModified());
    EXPECT_EQ(ui->QueuedAnswers(), 0u);
    project->m_bAutoDelete = FALSE;
    project->OnShowSmsDiagram();
    EXPECT_NE(project->FindSmsDiagramView(), nullptr);
    view = dynamic_cast<CVfsmDiagram*>(project->FindSmsDiagramView());
}

TEST_F(MachineDiagramViewTest, ClickCtrlClickAndRubberBandSelect) {
    const std::vector<CGraphVfsm*> boxes = Boxes();
    ASSERT_GE(boxes.size(), 3u);
    // A plain click: only that box, shown in the properties panel.
    Drag(Centre(boxes[0]), {Centre(boxes[0])});
    ASSERT_EQ(view->GetSelection().size(), 1u);
    EXPECT_EQ(view->GetSelection()[0], boxes[0]);
    EXPECT_EQ(panel.shown, boxes[0]->m_pElement);
    EXPECT_EQ(view->BuildTooltip(boxes[0]->m_rect.CenterPoint()),
              boxes[0]->GetName() + " (" + boxes[0]->GetTypeName() + ")");
    // Ctrl adds and removes without touching the others.
    Drag(Centre(boxes[1]), {Centre(boxes[1])}, CVfsmDiagram::kFlagControl);
    EXPECT_EQ(view->GetSelection().size(), 2u);
    EXPECT_EQ(panel.shown, nullptr); // two items: nothing to show
    Drag(Centre(boxes[0]), {Centre(boxes[0])}, CVfsmDiagram::kFlagControl);
    ASSERT_EQ(view->GetSelection().size(), 1u);
    EXPECT_EQ(view->GetSelection()[0], boxes[1]);
    // Ctrl on an empty place changes nothing.
    const CRect bounds = project->GetDiagramBounds(TRUE);
    const QPoint empty = view->ToDevice(CPoint(bounds.right + 500, bounds.bottom + 500));
    Drag(empty, {empty}, CVfsmDiagram::kFlagControl);
    EXPECT_EQ(view->GetSelection().size(), 1u);
    // A band over everything selects every box; a click on empty space empties the selection.
    const QPoint before = view->ToDevice(CPoint(bounds.left - 20, bounds.top - 20));
    Drag(before, {empty});
    for (CGraphVfsm* box : boxes)
        EXPECT_TRUE(box->m_bSelected) << box->GetName();
    Drag(empty, {empty});
    EXPECT_TRUE(view->GetSelection().empty());
}

TEST_F(MachineDiagramViewTest, DraggingSnapsToTheGridAndIsStoredInTheProject) {
    CGraphVfsm* box = Boxes().front();
    const std::string name = box->GetName();
    project->SetSnapToGrid(TRUE);
    project->SetGridSize(50, 50);
    CRect start = box->m_rect;
    start.OffsetRect(123 - start.left, 77 - start.top);
    project->SetDiagramItemRect(box, start);
    const CRect moved = box->m_rect;
    const QPoint from = Centre(box);
    // Two pixels are no drag.
    Drag(from, {from + QPoint(2, 2)});
    EXPECT_EQ(box->m_rect, moved);
    project->SetModifiedFlag(FALSE);
    Drag(from, {from + QPoint(3, 0), from + QPoint(60, 40), from + QPoint(120, 80)});
    EXPECT_FALSE(view->IsDragging());
    EXPECT_EQ(box->m_rect.left % 50, 0);
    EXPECT_EQ(box->m_rect.top % 50, 0);
    EXPECT_GT(box->m_rect.left, moved.left + 200);
    EXPECT_EQ(box->m_rect.Width(), moved.Width());
    EXPECT_TRUE(project->IsModified());
    const CRect dropped = box->m_rect;
    // Its connections' ends follow the box.
    for (CVfsmConn* conn : box->m_outgoing)
        EXPECT_TRUE(dropped.PtInRect(CPoint(conn->m_start.x, dropped.bottom - 1))) << conn->m_start.x;

    ASSERT_TRUE(project->OnSaveDocument(path));
    window.hide();
    for (QMdiSubWindow* w : area->subWindowList())
        delete w;
    Open();
    ASSERT_NE(BoxNamed(name), nullptr);
    EXPECT_EQ(BoxNamed(name)->m_rect, dropped);
}

TEST_F(MachineDiagramViewTest, GroupDragMovesEverySelectedBoxAndCaptureLossMovesNothing) {
    const std::vector<CGraphVfsm*> boxes = Boxes();
    ASSERT_GE(boxes.size(), 2u);
    Drag(Centre(boxes[0]), {Centre(boxes[0])});
    Drag(Centre(boxes[1]), {Centre(boxes[1])}, CVfsmDiagram::kFlagControl);
    const CRect a = boxes[0]->m_rect, b = boxes[1]->m_rect;
    // A lost capture in the middle of a drag leaves both where they were.
    view->OnLButtonDown(0, Centre(boxes[0]));
    view->OnMouseMove(0, Centre(boxes[0]) + QPoint(30, 30));
    EXPECT_TRUE(view->IsDragging());
    view->OnCaptureChanged();
    EXPECT_EQ(boxes[0]->m_rect, a);
    EXPECT_EQ(boxes[1]->m_rect, b);
    ASSERT_EQ(view->GetSelection().size(), 2u);
    const QPoint from = Centre(boxes[0]);
    Drag(from, {from + QPoint(10, 0), from + QPoint(40, 20)});
    EXPECT_EQ(boxes[0]->m_rect.left - a.left, boxes[1]->m_rect.left - b.left);
    EXPECT_EQ(boxes[0]->m_rect.top - a.top, boxes[1]->m_rect.top - b.top);
    EXPECT_GT(boxes[0]->m_rect.left, a.left);
}

TEST_F(MachineDiagramViewTest, ASegmentOfTheSelectedConnectionIsShifted) {
    // The first horizontal segment of a route: the first offset's.
    CVfsmConn* conn = nullptr;
    CPoint route[6];
    for (const auto& [key, c] : project->GetConnections()) {
        CRect extent;
        if (c->GetRoute(route, &extent) >= 4 && std::abs(route[2].x - route[1].x) > 100) {
            conn = c;
            break;
        }
    }
    ASSERT_NE(conn, nullptr);
    const CPoint middle((route[1].x + route[2].x) / 2, route[1].y);
    ASSERT_EQ(view->HitTest(middle), nullptr);
    const QPoint from = view->ToDevice(middle);
    view->OnLButtonDown(0, from);
    CVfsmConn* selected = view->GetSelectedConn();
    ASSERT_NE(selected, nullptr);
    ASSERT_EQ(selected->m_nSelectedSegment, 0);
    EXPECT_TRUE(view->IsDraggingSegment());
    const int before = selected->m_nFirstOffset;
    view->OnMouseMove(0, from + QPoint(0, 5));
    view->OnMouseMove(0, from + QPoint(0, 10));
    EXPECT_EQ(selected->m_nFirstOffset, before); // only the copy moves while dragging
    view->OnLButtonUp(0, from + QPoint(0, 10));
    EXPECT_GT(selected->m_nFirstOffset, before);
    EXPECT_TRUE(project->IsModified());
    EXPECT_FALSE(view->IsDragging());
}

TEST_F(MachineDiagramViewTest, ZoomKeysStayWithinLimits) {
    project->m_nZoom = 145;
    EXPECT_TRUE(view->OnKeyDown(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier));
    EXPECT_EQ(project->m_nZoom, 150);
    project->SetModifiedFlag(FALSE);
    view->OnKeyDown(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(project->m_nZoom, 150);
    EXPECT_FALSE(project->IsModified());
    project->m_nZoom = 15;
    view->OnKeyDown(Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(project->m_nZoom, 10);
    view->OnKeyDown(Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(project->m_nZoom, 10);
    // Without Ctrl the keypad's minus is not the view's.
    EXPECT_FALSE(view->OnKeyDown(Qt::Key_Minus, Qt::KeypadModifier));
    project->SetModifiedFlag(FALSE);
    // M toggles the page lines without marking the project modified.
    const int lines = project->m_nPageLines;
    view->OnKeyDown(Qt::Key_M, Qt::NoModifier);
    EXPECT_NE(project->m_nPageLines, lines);
    EXPECT_FALSE(project->IsModified());
}

TEST_F(MachineDiagramViewTest, PageLinesAreDrawnAtThePrinterPageSize) {
    const CRect bounds = project->GetDiagramBounds(TRUE);
    view->SetPrinterPageSize({500, 400});
    project->m_nFitToPage = 0;
    project->m_nPageLines = 0;
    EXPECT_TRUE(PageLines().empty());
    view->OnKeyDown(Qt::Key_M, Qt::NoModifier);
    ASSERT_EQ(project->m_nPageLines, 1);
    struct Case {
        int printerZoom;
        LONG width, height; // one page in diagram units
    };
    for (const Case& c : {Case{100, 500, 400}, Case{50, 1000, 800}, Case{200, 250, 200}}) {
        SCOPED_TRACE(c.printerZoom);
        project->m_nPrinterZoom = c.printerZoom;
        int columns = 0;
        int rows = 0;
        const int count = view->GetPageCount(&columns, &rows);
        EXPECT_EQ(columns, bounds.Width() * c.printerZoom / 100 / 500 + 1);
        EXPECT_EQ(rows, bounds.Height() * c.printerZoom / 100 / 400 + 1);
        const std::vector<CRect> pages = PageLines();
        ASSERT_EQ(int(pages.size()), count);
        EXPECT_EQ(pages.front(), CRect(bounds.left, bounds.top, bounds.left + c.width, bounds.top + c.height));
        // The lines reach past the diagram's right and bottom edges, not a page further.
        EXPECT_GE(pages.back().right, bounds.right);
        EXPECT_LT(pages.back().right - c.width, bounds.right);
        EXPECT_GE(pages.back().bottom, bounds.bottom);
        EXPECT_LT(pages.back().bottom - c.height, bounds.bottom);
    }
    // Without a known page nothing is drawn and no page is counted.
    view->SetPrinterPageSize({0, 0});
    EXPECT_TRUE(PageLines().empty());
    int columns = 0;
    int rows = 0;
    EXPECT_EQ(view->GetPageCount(&columns, &rows), 0);

    view->SetPrinterPageSize({2000, 2800});
    project->m_nPageLines = 0;
    view->update();
    view->grab().save(QStringLiteral("/tmp/pendral_machine_diagram_nopages.png"));
    project->m_nPageLines = 1;
    project->m_nPrinterZoom = 400;
    view->grab().save(QStringLiteral("/tmp/pendral_machine_diagram_pages.png"));
}

TEST_F(MachineDiagramViewTest, FitToPageDrawsOnePageAtAZoomOfAtLeastOne) {
    view->SetPrinterPageSize({4000, 5600});
    project->m_nPageLines = 1;
    project->m_nFitToPage = 1;
    project->m_nPrinterZoom = 100;
    const CRect bounds = project->GetDiagramBounds(TRUE);
    ASSERT_LE(bounds.Width(), 4000);
    ASSERT_LE(bounds.Height(), 5600);
    // A diagram within the page is drawn at 100.
    EXPECT_EQ(view->GetFitZoom(), 100);
    std::vector<CRect> pages = PageLines();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages.front().Size(), CSize(4000, 5600));

    // Wider than the page: the zoom of the ratio, the page as much larger.
    CGraphVfsm* box = Boxes().back();
    const CRect far(bounds.left + 7900, box->m_rect.top, bounds.left + 8000, box->m_rect.bottom);
    project->SetDiagramItemRect(box, far);
    const CRect wide = project->GetDiagramBounds(TRUE);
    ASSERT_GT(wide.Width(), 4000);
    double ratio = 4000.0 / wide.Width();
    if (wide.Height() * ratio > 5600)
        ratio = 5600.0 / wide.Height();
    const int zoom = int(100 * ratio);
    EXPECT_EQ(view->GetFitZoom(), zoom);
    pages = PageLines();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages.front().TopLeft(), wide.TopLeft());
    EXPECT_NEAR(pages.front().Width(), 4000 * 100 / zoom, 1);
    EXPECT_NEAR(pages.front().Height(), 5600 * 100 / zoom, 1);

    // A diagram more than a hundred pages across: zoom 1, one page of a hundred times the size.
    project->SetDiagramItemRect(box, CRect(bounds.left + 2000000, far.top, bounds.left + 2000100, far.bottom));
    EXPECT_EQ(view->GetFitZoom(), 1);
    pages = PageLines();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages.front().Size(), CSize(400000, 560000));
    EXPECT_FALSE(view->grab().toImage().isNull());

    // Without fit to page the printer zoom counts, never below 1.
    project->m_nFitToPage = 0;
    project->m_nPrinterZoom = 0;
    EXPECT_EQ(view->GetFitZoom(), 1);
}

TEST_F(MachineDiagramViewTest, PictureOfTheDiagram) {
    QApplication::processEvents();
    const QImage image = view->grab().toImage();
    EXPECT_FALSE(image.isNull());
    image.save(QStringLiteral("/tmp/pendral_machine_diagram.png"));
    // Something besides the white background was painted.
    bool painted = false;
    for (int y = 0; y < image.height() && !painted; y += 3)
        for (int x = 0; x < image.width() && !painted; x += 3)
            painted = image.pixelColor(x, y) != QColor(255, 255, 255) && x < image.width() - 30;
    EXPECT_TRUE(painted);
    // While a box is dragged, its ghost over the image of the press; then the diagram again.
    CGraphVfsm* box = Boxes().front();
    const QPoint from = Centre(box);
    view->OnLButtonDown(0, from);
    const QImage pressed = view->grab().toImage();
    view->OnMouseMove(0, from + QPoint(40, 30));
    view->OnMouseMove(0, from + QPoint(80, 60));
    const QImage dragging = view->grab().toImage();
    dragging.save(QStringLiteral("/tmp/pendral_machine_diagram_drag.png"));
    EXPECT_NE(dragging, pressed);
    view->OnCaptureChanged();
    EXPECT_EQ(view->grab().toImage(), pressed);
    // The picture of Copy SMS diagram: an enhanced metafile, the selection left as it was.
    std::vector<std::uint8_t> emf;
    ASSERT_TRUE(view->CreateDiagramMetafile({}, &emf));
    ASSERT_GT(emf.size(), 44u);
    EXPECT_EQ(std::string(emf.begin() + 40, emf.begin() + 44), " EMF");
    EXPECT_TRUE(box->m_bSelected);
}

// The diagram view of a machine: its objects drawn on the QPainter back end, hit tests and tips at
// points, page lines of the printer's page (the A4 stand-in when there is no printer), the
// generated-diagram notice, the frame rectangle, and a double click that opens a state's table.

#include "MachineWindows.h"
#include "documents/FsmFixture.h"

#include "print/PrinterCore.h"
#include "model/diagram/DiagramColors.h"
#include "platform/gdi/Colors.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/qt/QtDC.h"

#include <QImage>
#include <QMouseEvent>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace machine_windows;

namespace {

QColor Colour(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

class DiagramView : public DiagramWindow {
protected:
    void SetUp() override {
        OpenDiagram();
        // A self loop on Run, so that every arrow form is there.
        CTable* run = m_doc->GetTableAt(2);
        run->AppendTransRow(std::make_unique<CTrans>(m_doc), nullptr);
        SetList(run->GetTransRow(1)->GetNextStateList(), "Run");
        SetList(run->GetTransRow(1)->GetConditionList(), "Start&Stop");
        m_doc->UpdateStateGraphics(nullptr);
        m_doc->MoveAllGraphics(0, 120); // the loop above Run in view
        m_ui->Clear();
    }
    // The diagram as the view paints it, in device pixels of an image of the view's size.
    QImage Paint() const {
        QImage image(m_view->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        CQtDC dc(&image);
        m_view->OnDraw(&dc);
        return image;
    }
    // Whether a pixel near the point (within 2 pixels) is dark, as arrows are drawn.
    static bool DarkNear(const QImage& image, QPoint p) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                if (!image.rect().contains(p + QPoint(dx, dy)))
                    continue;
                const QColor c = image.pixelColor(p + QPoint(dx, dy));
                if (c.red() < 110 && c.green() < 110 && c.blue() < 110)
                    return true;
            }
        return false;
    }
};

TEST_F(DiagramView, DrawsTheBoxNodesAndArrowsOnTheScreenBackEnd) {
    m_doc->SetCurrentPos(nullptr);
    const QImage image = Paint();
    const QByteArray dir = qgetenv("PENDRAL_GRAB_DIR");
    if (!dir.isEmpty())
        m_view->grab().save(QString::fromLocal8Bit(dir) + "/diagram.png");
    const auto* box = dynamic_cast<CFsmGraphicObjectAlways*>(m_doc->GetTableAt(0)->GetGraphicObject());
    ASSERT_NE(box, nullptr);
    const CFsmGraphicObjectState* init = Node(1);
    const CFsmGraphicObjectState* run = Node(2);
    const int r = init->m_radius;
    struct Case {
        const char* what;
        CPoint at;
        QColor colour;
    };
    const Case cases[] = {
        {"inside the box", CPoint(box->m_box.left + 3, box->m_box.top + 3), Qt::white},
        {"a node's fill", CPoint(init->m_position.x - r / 2, init->m_position.y + r / 2),
         Colour(GetDiagramColors().field)},
        {"its shadow", CPoint(init->m_position.x + r + 1, init->m_position.y + 2), QColor(128, 128, 128)},
        {"outside everything", CPoint(box->m_box.left - 15, box->m_box.top - 15), Qt::white},
    };
    for (const Case& c : cases)
        EXPECT_EQ(image.pixelColor(Device(c.at)), c.colour) << c.what;

    // The straight arrow Init -> Run, and the self loop of Run through its middle's side.
    const CFsmGraphicObjectTrans* straight = init->GetOutgoing().front().get();
    EXPECT_TRUE(
        DarkNear(image, Device(MidPoint(MidPoint(straight->m_start, straight->m_end), straight->m_start))));
    const CFsmGraphicObjectTrans* loop = nullptr;
    for (const auto& t : run->GetOutgoing())
        if (t->m_selfLoop)
            loop = t.get();
    ASSERT_NE(loop, nullptr);
    const CPoint mid = MidPoint(loop->m_start, loop->m_end);
    const CPoint onCurve((3 * loop->m_middle.x + mid.x) / 4, (3 * loop->m_middle.y + mid.y) / 4);
    EXPECT_TRUE(DarkNear(image, Device(onCurve)));
    // The loop's label stands above its middle point.
    bool labelInk = false;
    const QPoint label = Device(loop->m_middle);
    for (int dx = -40; dx <= 40 && !labelInk; ++dx)
        labelInk = DarkNear(image, label + QPoint(dx, -8));
    EXPECT_TRUE(labelInk);
    // The arrow head at the end of the straight arrow is filled grey.
    const CPoint head((straight->m_arrow1.x + straight->m_arrow2.x + straight->m_end.x) / 3,
                      (straight->m_arrow1.y + straight->m_arrow2.y + straight->m_end.y) / 3);
    EXPECT_LT(image.pixelColor(Device(head)).red(), 140);
}

TEST_F(DiagramView, BentArrowIsDrawnThroughItsMiddleAndHitThere) {
    CFsmGraphicObjectTrans* arrow = Node(1)->GetOutgoing().front().get();
    arrow->m_middle.y += 60;
    arrow->RecalcShape();
    ASSERT_EQ(arrow->m_shape, CFsmGraphicObjectTrans::SHAPE_CURVED);
    m_doc->SetCurrentPos(nullptr);
    const QImage image = Paint();
    const CPoint mid = MidPoint(arrow->m_start, arrow->m_end);
    const CPoint onCurve((3 * arrow->m_middle.x + mid.x) / 4, (3 * arrow->m_middle.y + mid.y) / 4);
    EXPECT_TRUE(DarkNear(image, Device(onCurve)));
    bool onArrow = false;
    EXPECT_EQ(DiagramTableAt(*m_doc, onCurve, &onArrow), m_doc->GetTableAt(1));
    EXPECT_TRUE(onArrow);
}

TEST_F(DiagramView, TheCurrentStateIsHighlightedOnTheScreenOnly) {
    const CFsmGraphicObjectState* run = Node(2);
    const CPoint inFill(run->m_position.x - run->m_radius / 2, run->m_position.y + run->m_radius / 2);
    m_view->SetCurrentTable(m_doc->GetTableAt(2));
    EXPECT_EQ(Paint().pixelColor(Device(inFill)), Colour(GetDiagramColors().fieldSelected));
    m_view->SetCurrentTable(nullptr);
    EXPECT_EQ(Paint().pixelColor(Device(inFill)), Colour(GetDiagramColors().field));
}

// Fault 9 of the crowded diagram: a paint drew every arrow of the diagram whatever it touched, and
// a long state name beside the painted area was left half-painted. A paint of a partial area draws
// the objects whose drawn bounds (texts included) meet it, each arrow once.
TEST_F(DiagramView, CrowdedDiagramPaintDrawsWhatMeetsTheAreaEachArrowOnce) {
    m_doc->SetCurrentPos(nullptr);
    CFsmGraphicObjectState* init = Node(1);
    CFsmGraphicObjectState* run = Node(2);
    init->m_name = "A state whose name reaches far beyond its circle";
    // The area as the context's visible area, or (a paint event's) as the paint's own.
    const auto paint = [&](const CRect* area, bool paintArea = false) {
        auto dc = std::make_unique<CRecordingDC>();
        CDiagramDrawOptions options;
        if (area != nullptr && !paintArea)
            dc->SetVisibleArea(*area);
        options.paintArea = paintArea ? area : nullptr;
        PrepareDiagramMapping(dc.get(), *m_doc);
        DrawDiagram(dc.get(), *m_doc, options);
        return dc;
    };
    const auto drawnArrows = [](const CRecordingDC& dc, const CFsmGraphicObjectTrans& trans) {
        int n = 0;
        const bool curved = trans.m_selfLoop || trans.m_shape == CFsmGraphicObjectTrans::SHAPE_CURVED;
        for (const CDrawRecord* r : dc.Find(curved ? "PolyBezier" : "LineTo"))
            n += r->points.front() == trans.m_start && r->points.back() == trans.m_end ? 1 : 0;
        return n;
    };
    const auto circles = [](const CRecordingDC& dc, const CFsmGraphicObjectState& node) {
        int n = 0;
        for (const CDrawRecord* r : dc.Find("Ellipse")) {
            const CPoint c = r->rect.CenterPoint();
            n += c == node.m_position || c == CPoint(node.m_position.x + 3, node.m_position.y + 3) ? 1 : 0;
        }
        return n;
    };
    const auto texts = [](const CRecordingDC& dc, const std::string& text) {
        int n = 0;
        for (const CDrawRecord* r : dc.Find("TextOut"))
            n += r->text == text ? 1 : 0;
        return n;
    };
    // The whole view: every arrow once, every node.
    std::vector<const CFsmGraphicObjectTrans*> arrows;
    for (int i = 1; i < m_doc->GetTableCount(); ++i)
        if (const CFsmGraphicObjectState* node = Node(i))
            for (const auto& t : node->GetOutgoing())
                arrows.push_back(t.get());
    ASSERT_GE(arrows.size(), 2u);
    {
        const CRect all(0, 0, m_view->width(), m_view->height());
        const auto dc = paint(&all);
        for (const CFsmGraphicObjectTrans* t : arrows)
            EXPECT_EQ(drawnArrows(*dc, *t), 1) << t->m_label;
        EXPECT_EQ(circles(*dc, *init), 2) << "shadow and circle";
        EXPECT_EQ(circles(*dc, *run), 2);
    }
    // A small area inside Run's circle, on its right: Run alone, none of the arrows that keep away
    // from it.
    const auto deviceRect = [&](CRect logical) {
        CRecordingDC mapping;
        PrepareDiagramMapping(&mapping, *m_doc);
        mapping.LPtoDP(&logical);
        logical.NormalizeRect();
        return logical;
    };
    {
        const CRect area = deviceRect(CRect(run->m_position.x + 40, run->m_position.y - 5, run->m_position.x + 46,
                                           run->m_position.y + 5));
        const auto dc = paint(&area);
        EXPECT_EQ(circles(*dc, *run), 2);
        EXPECT_EQ(circles(*dc, *init), 0);
        EXPECT_EQ(paint(&area, true)->Lines(), dc->Lines());
        // An arrow whose points, with room for its label, keep away from the area is left out.
        const CPoint at = run->m_position;
        int leftOut = 0;
        for (const CFsmGraphicObjectTrans* t : arrows) {
            const LONG reach = LONG(t->m_label.size() + 4) * 8 / 2 + 24;
            const auto [minX, maxX] = std::minmax({t->m_start.x, t->m_end.x, t->m_middle.x});
            const auto [minY, maxY] = std::minmax({t->m_start.y, t->m_end.y, t->m_middle.y});
            if (minX - reach > at.x + 46 || maxX + reach < at.x + 40 || minY - reach > at.y + 5 ||
                maxY + reach < at.y - 5) {
                EXPECT_EQ(drawnArrows(*dc, *t), 0) << t->m_label;
                ++leftOut;
            }
        }
        EXPECT_GE(leftOut, 1);
    }
    // An area that only the end of Init's long name reaches: the name is drawn whole, its circle is
    // not needed but the node is drawn as one.
    {
        const CPoint nameAt(init->m_position.x, init->m_position.y - 20);
        const LONG halfName = LONG(init->m_name.size()) * 8 / 2; // the recording context's 8 per character
        const CRect area = deviceRect(CRect(nameAt.x + halfName - 10, nameAt.y + 2, nameAt.x + halfName - 4,
                                            nameAt.y + 8));
        ASSERT_GT(area.left, deviceRect(CRect(init->m_position, init->m_position)).left + init->m_radius + 10);
        const auto dc = paint(&area);
        EXPECT_EQ(texts(*dc, init->m_name), 1);
        // Just beyond the name's end nothing of the node is drawn.
        const CRect beyond = deviceRect(CRect(nameAt.x + halfName + 20, nameAt.y + 2, nameAt.x + halfName + 30,
                                              nameAt.y + 8));
        EXPECT_EQ(texts(*paint(&beyond), init->m_name), 0);
    }
}

// On the screen back end: after a repaint of an area that only the end of a long state name
// reaches, the area holds what a whole paint draws there.
TEST_F(DiagramView, CrowdedDiagramPartialRepaintCompletesALongName) {
    m_doc->SetCurrentPos(nullptr);
    CFsmGraphicObjectState* init = Node(1);
    const QImage before = Paint();
    init->m_name = "A state whose name reaches far beyond its circle";
    const QImage whole = Paint();
    const QPoint nameAt = Device(CPoint(init->m_position.x, init->m_position.y - 20));
    // Where the long name has ink beyond its circle's right.
    const int circleRight = Device(init->m_position).x() + init->m_radius + 6;
    int inkRight = 0;
    for (int x = circleRight; x < whole.width(); ++x)
        for (int y = nameAt.y(); y < nameAt.y() + 14; ++y)
            if (whole.pixelColor(x, y) != before.pixelColor(x, y))
                inkRight = x;
    ASSERT_GT(inkRight, circleRight + 20);
    const QRect area(inkRight - 12, nameAt.y(), 10, 16);
    QImage repainted = before;
    {
        CQtDC dc(&repainted);
        const CRect clip(area.left(), area.top(), area.right() + 1, area.bottom() + 1);
        dc.IntersectClipRect(clip);
        dc.FillSolidRect(clip, GetSysColor(COLOR_WINDOW));
        m_view->OnDraw(&dc);
    }
    EXPECT_EQ(repainted.copy(area), whole.copy(area));
    EXPECT_NE(repainted.copy(area), before.copy(area));
}

TEST_F(DiagramView, HitTestsAndTipsAtPoints) {
    const auto* box = dynamic_cast<CFsmGraphicObjectAlways*>(m_doc->GetTableAt(0)->GetGraphicObject());
    const CFsmGraphicObjectState* init = Node(1);
    const CFsmGraphicObjectTrans* straight = init->GetOutgoing().front().get();
    const CPoint onArrow = MidPoint(MidPoint(straight->m_start, straight->m_end), straight->m_start);
    struct Case {
        const char* what;
        CPoint at;
        int table; // -1 none
        bool onArrow;
        std::string tip;
    };
    const Case cases[] = {
        {"the box", box->m_box.CenterPoint(), 0, false, ""},
        {"a node's name", CPoint(init->m_position.x, init->m_position.y - 20), 1, false, "Init"},
        {"an arrow", onArrow, 1, true, "Start"},
        {"empty space", CPoint(box->m_box.left - 30, box->m_box.top - 30), -1, false, ""},
    };
    for (const Case& c : cases) {
        bool arrow = false;
        CTable* hit = DiagramTableAt(*m_doc, c.at, &arrow);
        EXPECT_EQ(hit, c.table < 0 ? nullptr : m_doc->GetTableAt(c.table)) << c.what;
        EXPECT_EQ(arrow, c.onArrow) << c.what;
        if (c.table != 0) {
            EXPECT_EQ(DiagramTipText(*m_doc, c.at), c.tip) << c.what;
        }
    }
    // The loop's label shows the condition with blanks around the operators.
    const CFsmGraphicObjectState* run = Node(2);
    for (const auto& t : run->GetOutgoing())
        if (t->m_selfLoop) {
            const CPoint mid = MidPoint(t->m_start, t->m_end);
            const CPoint onCurve((3 * t->m_middle.x + mid.x) / 4, (3 * t->m_middle.y + mid.y) / 4);
            EXPECT_EQ(DiagramTipText(*m_doc, onCurve), "Start & Stop");
        }
}

TEST_F(DiagramView, PageLinesOfTheStandInPrinterPage) {
    // Without a printer of the system the PDF stand-in has an A4 page.
    std::unique_ptr<QPrinter> printer = MakeDefaultPrinter();
    const CSize pixels = PrinterPagePixels(*printer);
    EXPECT_GT(pixels.cx, 0);
    EXPECT_NEAR(double(pixels.cy) / double(pixels.cx), 297.0 / 210.0, 0.05);
    EXPECT_TRUE(m_view->HasPrinter());
    EXPECT_EQ(m_view->GetPageSize(), DiagramPageSize(pixels, m_doc->ViewSettings().printerZoom));

    m_doc->ViewSettings().printPageLines = 1;
    const CRect extent = m_doc->GetDiagramExtent();
    struct Case {
        const char* what;
        CSize page;
        bool picture;
        std::vector<std::string> numbers;
    };
    const Case cases[] = {
        {"larger than the diagram", CSize(extent.Width() * 2, extent.Height() * 2), false, {"1"}},
        {"one and a half pages wide", CSize(extent.Width() * 2 / 3, extent.Height() * 2), false, {"1", "2"}},
        {"a picture shows none", CSize(extent.Width() * 2, extent.Height() * 2), true, {}},
        {"no printer shows none", CSize(0, 0), false, {}},
    };
    for (const Case& c : cases) {
        CRecordingDC dc;
        CDiagramDrawOptions options;
        options.pageSize = c.page;
        options.picture = c.picture;
        DrawDiagram(&dc, *m_doc, options);
        std::vector<std::string> numbers;
        for (const CDrawRecord* record : dc.Find("TextOut"))
            if (record->textColor == RGB(180, 180, 250))
                numbers.push_back(record->text);
        EXPECT_EQ(numbers, c.numbers) << c.what;
    }
    // Fit to page: the whole diagram is one page.
    m_doc->ViewSettings().printOnePage = 1;
    const CPageGrid grid = PageGridFor(CSize(100, 141), extent, true);
    EXPECT_GE(grid.stepX, extent.Width() - 1);
    EXPECT_GE(grid.stepY, extent.Height() - 1);
    // Steps never fall below one unit.
    EXPECT_EQ(PageGridFor(CSize(0, 0), extent, false).stepX, 1.0);
}

TEST_F(DiagramView, DoubleClickOnAStateOpensItsTableView) {
    const CFsmGraphicObjectState* run = Node(2);
    const QPoint at = Device(run->m_position);
    QMouseEvent press(QEvent::MouseButtonDblClick, QPointF(at), m_view->mapToGlobal(QPointF(at)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_view, &press);
    QCoreApplication::processEvents();
    auto* table = dynamic_cast<CFsmTableView*>(m_doc->FindTableView(m_doc->GetTableAt(2)));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(m_doc->GetCurrentTable(), m_doc->GetTableAt(2));
    EXPECT_EQ(dynamic_cast<QWidget*>(table->GetParentFrame())->windowTitle().toStdString(),
              "tank.fsm : State: Run");
    // A double click on empty space opens nothing (with nobody to ask for a name, inserts nothing).
    IStateNameAsker* const asker = CFsmView::StateNameAsker();
    CFsmView::StateNameAsker() = nullptr;
    const QPoint empty = Device(CPoint(run->m_position.x + 400, run->m_position.y + 400));
    QMouseEvent again(QEvent::MouseButtonDblClick, QPointF(empty), m_view->mapToGlobal(QPointF(empty)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_view, &again);
    CFsmView::StateNameAsker() = asker;
    EXPECT_EQ(m_doc->GetOpenTableViewCount(), 1);
}

TEST_F(DiagramView, MovedFrameIsStoredSoThatClosingOffersToSave) {
    m_doc->SetModifiedFlag(FALSE);
    m_view->SaveFrameRect();
    EXPECT_FALSE(m_doc->IsModified()) << "unmoved";
    auto* frame = dynamic_cast<CFsmChild*>(m_view->GetParentFrame());
    ASSERT_NE(frame, nullptr);
    frame->move(frame->x() + 30, frame->y() + 20);
    m_view->SaveFrameRect();
    EXPECT_TRUE(m_doc->IsModified());
    const CRect& stored = m_doc->ViewSettings().diagramWindowRect;
    EXPECT_EQ(stored.left, frame->x());
    EXPECT_EQ(stored.top, frame->y());

    // Closing the moved window asks to save.
    m_doc->SetModifiedFlag(FALSE);
    frame->move(frame->x() + 10, frame->y());
    m_ui->Clear();
    m_ui->QueueAnswer(IDCANCEL);
    frame->close();
    QCoreApplication::processEvents();
    ASSERT_EQ(m_ui->Messages().size(), 1u);
    EXPECT_TRUE(m_doc->IsModified());
}

// The diagram window's rectangle was neither given to the application nor taken from it, so the
// window never came back where the user had left it.
TEST_F(DiagramView, TheApplicationKeepsTheWindowRectangleOfTheFile) {
    auto* frame = dynamic_cast<CFsmChild*>(m_view->GetParentFrame());
    ASSERT_NE(frame, nullptr);
    frame->setGeometry(70, 40, 420, 300);
    m_view->SaveFrameRect();
    const CRect kept = m_app->GetWindowRect(m_doc->GetPathName());
    const QPoint screen = frame->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(kept, CRect(screen.x(), screen.y(), screen.x() + 420, screen.y() + 300));

    // Reopened, the window takes that rectangle, however the file's own one says.
    m_doc->SetModifiedFlag(FALSE);
    frame->close();
    QCoreApplication::processEvents();
    m_doc = dynamic_cast<CFsmDoc*>(m_diagramTemplate.OpenDocumentFile(Path("tank.fsm")));
    QCoreApplication::processEvents();
    ASSERT_NE(m_doc, nullptr);
    m_view = Diagram(m_doc);
    ASSERT_NE(m_view, nullptr);
    auto* reopened = dynamic_cast<CFsmChild*>(m_view->GetParentFrame());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->geometry(), QRect(70, 40, 420, 300));
}

} // namespace

class GeneratedDiagram : public MachineWindows {};

TEST_F(GeneratedDiagram, FileWithoutADiagramSaysSoAndIsModified) {
    const std::string path = Path("plain.fsm");
    fsmtest::WriteBytes(path, fsmtest::SampleMachine("VFSM1.01", fsmtest::SampleEnd::AfterTables).Data());
    CDocument* doc = m_diagramTemplate.OpenDocumentFile(path);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(m_ui->Messages(),
              std::vector<std::string>{"No graphic data found. Using data -> graphic conversion"});
    EXPECT_TRUE(doc->IsModified());
}

// Editing the diagram through the view's mouse and keys: drags of the box, a node and an arrow's
// middle with their exclusive-or outlines on the recording back end, transitions drawn with the
// right button, deleting an arrow, zoom, scrolling by bars, keys and wheel, the page settings, and
// a diagram saved and loaded back.

#include "MachineWindows.h"
#include "documents/FsmFixture.h"

#include "model/diagram/FsmGraphicObject.h"
#include "model/table/Field.h"
#include "platform/gdi/RecordingDC.h"

#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <tuple>

using namespace machine_windows;

namespace {

// Drives a diagram window with synthetic mouse, wheel and key events and checks the document, its
// view settings and the recorded drawing calls. The helpers send events straight to the view, so a
// handler has finished when they return; RightDrag also runs what was queued. Positions come in
// diagram units and pass through Device to become pixels, while drag offsets are added in pixels
// and match diagram units because the diagram opens at a zoom of 100. Most tests keep going on the
// state their earlier steps left, so the order of steps matters.
class DiagramEdit : public DiagramWindow {
protected:
    void SetUp() override {
        OpenDiagram();
        // Whatever opening the diagram recorded is dropped, so a test sees just the messages it
        // causes itself.
        m_ui->Clear();
    }
    // Gives null if the first table's graphic object is of another class; the tests use the result
    // without a check.
    CFsmGraphicObjectAlways* Box() const {
        return dynamic_cast<CFsmGraphicObjectAlways*>(m_doc->GetTableAt(0)->GetGraphicObject());
    }
    void Mouse(QEvent::Type type, Qt::MouseButton button, QPoint at,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // Follows Qt's rule for mouse events: the held buttons include the pressed one during
        // press and move, but no longer at release. A move names no button of its own, so the view
        // can tell a drag by the held buttons alone.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(at), m_view->mapToGlobal(QPointF(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : button, held, mods);
        QCoreApplication::sendEvent(m_view, &event);
    }
    // Press and release at the same point with no move between them, so this cannot start a drag.
    void Click(QPoint at) {
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton, at);
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, at);
    }
    void RightDrag(CPoint from, CPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // Both ends are converted before the first event, so a scroll or zoom during the drag
        // would not shift the target.
        const QPoint a = Device(from);
        const QPoint b = Device(to);
        Mouse(QEvent::MouseButtonPress, Qt::RightButton, a, mods);
        Mouse(QEvent::MouseMove, Qt::RightButton, (a + b) / 2, mods);
        Mouse(QEvent::MouseMove, Qt::RightButton, b, mods);
        Mouse(QEvent::MouseButtonRelease, Qt::RightButton, b, mods);
        // The release can open or update a table view; events queued by that are handled here,
        // before the test looks at the result.
        QCoreApplication::processEvents();
    }
    // A notch of the wheel is 120; a negative delta turns it toward the user. The pointer is at a
    // fixed place in the view.
    void Wheel(int delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        const QPointF at(50, 50);
        QWheelEvent event(at, m_view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_view, &event);
    }
    // The exclusive-or drawing calls of one paint, by operation.
    std::vector<const CDrawRecord*> XorPaint(CRecordingDC& dc, std::string_view op) const {
        dc.Clear();
        m_view->OnDraw(&dc);
        std::vector<const CDrawRecord*> found;
        for (const CDrawRecord* record : dc.Find(op))
            if (record->rop2 == R2_XORPEN)
                found.push_back(record);
        return found;
    }
    int XorCount(CRecordingDC& dc) const {
        dc.Clear();
        m_view->OnDraw(&dc);
        // Selecting a pen or setting the mode is recorded too but draws nothing, so both are left
        // out; what remains is the number of outlines really drawn.
        int n = 0;
        for (const CDrawRecord& record : dc.Records())
            n += record.rop2 == R2_XORPEN && record.op != "SetROP2" && record.op != "SelectObject" ? 1 : 0;
        return n;
    }
    const CFsmViewSettings& Settings() const { return m_doc->ViewSettings(); }
};

TEST_F(DiagramEdit, LeftDragsMoveTheBoxANodeAndAnArrowsMiddle) {
    // The Init -> Run arrow is pulled sideways, away from its chord.
    const auto arrow = [this] { return Node(1)->GetOutgoing().front().get(); };
    // Turns the chord by a right angle and scales it to 60 units: a chord of (300, 400) has length
    // 500 and gives (-48, 36). The two centres must differ, or the length would be 0.
    const auto sideways = [&] {
        const CFsmGraphicObjectTrans* t = arrow();
        const double dx = t->m_targetCentre.x - t->m_sourceCentre.x;
        const double dy = t->m_targetCentre.y - t->m_sourceCentre.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        return CPoint(LONG(-dy / length * 60), LONG(dx / length * 60));
    };
    // The cases hold functions, not points, because each works on what the one before has moved.
    // Dragging the node, for instance, also changes the arrow that ends at it.
    struct Case {
        const char* what;
        std::function<CPoint()> at;       // where the press goes
        std::function<CPoint()> position; // what the drag moves
        std::function<CPoint()> by;       // how far the pointer goes
        std::string_view outline;         // the exclusive-or call that marks the object
        std::function<CPoint(const CDrawRecord&)> outlineAt;
    };
    // The box's m_position is compared with the corner of its outline; a node and an arrow's
    // middle are compared with the centre of theirs.
    const auto rectCentre = [](const CDrawRecord& r) { return r.rect.CenterPoint(); };
    const auto rectTopLeft = [](const CDrawRecord& r) { return r.rect.TopLeft(); };
    const Case cases[] = {
        {"the Always box", [&] { return Box()->m_box.CenterPoint(); }, [&] { return Box()->m_position; },
         [] { return CPoint(60, 30); }, "Rectangle", rectTopLeft},
        {"a node", [&] { return Node(2)->m_position; }, [&] { return Node(2)->m_position; },
         [] { return CPoint(60, 40); }, "Ellipse", rectCentre},
        {"an arrow's middle", [&] { return arrow()->m_middle; }, [&] { return arrow()->m_middle; }, sideways,
         "Ellipse", rectCentre},
    };
    CRecordingDC dc;
    for (const Case& c : cases) {
        m_doc->SetModifiedFlag(FALSE);
        const CPoint before = c.position();
        // The distance is taken before the press, since the sideways direction is worked out from
        // the very arrow that is about to be dragged.
        const CPoint by = c.by();
        const QPoint start = Device(c.at());
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton, start);
        // Four steps of the way; each paint shows the object's outline once, where the pointer is.
        for (int step = 1; step <= 4; ++step) {
            // Pointer and expected position use the same whole-number division. For the offset
            // (60, 30) the first step is (15, 7), not 7.5.
            const QPoint at = start + QPoint(by.x * step / 4, by.y * step / 4);
            Mouse(QEvent::MouseMove, Qt::LeftButton, at);
            const std::vector<const CDrawRecord*> outline = XorPaint(dc, c.outline);
            // Stops here if there is no outline, as the lines below take the first one. Two would
            // mean that an older outline was left standing.
            ASSERT_EQ(outline.size(), 1u) << c.what << " step " << step;
            const CPoint expected(before.x + by.x * step / 4, before.y + by.y * step / 4);
            const CPoint marked = c.outlineAt(*outline.front());
            EXPECT_NEAR(marked.x, expected.x, 1) << c.what << " step " << step;
            EXPECT_NEAR(marked.y, expected.y, 1) << c.what << " step " << step;
        }
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, start + QPoint(by.x, by.y));
        EXPECT_EQ(m_view->GetDragMode(), CFsmGraphicView::kIdle) << c.what;
        EXPECT_EQ(XorCount(dc), 0) << c.what << ": the paint after the release draws no outline";
        // The steps allow a difference of 1, but the release must land exactly: the whole offset
        // is applied to the position from before the drag, so rounding in the steps does not add
        // up.
        EXPECT_EQ(c.position(), CPoint(before.x + by.x, before.y + by.y)) << c.what;
        EXPECT_TRUE(m_doc->IsModified()) << c.what;
    }
    EXPECT_EQ(arrow()->m_shape, CFsmGraphicObjectTrans::SHAPE_CURVED) << "pulled off its chord";

    // Less than 4 pixels each way: nothing moves, nothing is modified.
    for (const Case& c : cases) {
        m_doc->SetModifiedFlag(FALSE);
        const CPoint before = c.position();
        const QPoint start = Device(c.at());
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton, start);
        // A move of 3 pixels is under the threshold, so press and release count as a click. This
        // keeps an unsteady hand from shifting objects and marking the document as changed.
        Mouse(QEvent::MouseMove, Qt::LeftButton, start + QPoint(3, -3));
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, start + QPoint(3, -3));
        EXPECT_EQ(c.position(), before) << c.what;
        EXPECT_FALSE(m_doc->IsModified()) << c.what;
    }
}

TEST_F(DiagramEdit, TheDragShowsThePressImageUnderTheOutline) {
    const CPoint centre = Node(2)->m_position;
    const QPoint start = Device(centre);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, start);
    // The picture is taken while the button is still down, so the node has not been moved yet and
    // just its outline follows the pointer.
    Mouse(QEvent::MouseMove, Qt::LeftButton, start + QPoint(80, 60));
    const QImage during = m_view->grab().toImage();
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, start + QPoint(80, 60));
    const QImage after = m_view->grab().toImage();
    // With this variable set the pictures are also saved for viewing; the checks do not depend on
    // it.
    const QByteArray dir = qgetenv("PENDRAL_GRAB_DIR");
    if (!dir.isEmpty()) {
        during.save(QString::fromLocal8Bit(dir) + "/diagram-drag.png");
        after.save(QString::fromLocal8Bit(dir) + "/diagram-dropped.png");
    }
    // During the drag the node's fill is still at its old place; after the release it has moved.
    const QPoint oldFill = start + QPoint(-20, 20);
    // Both points are the same spot within the node, 20 left of and 20 below its centre: after a
    // move by (80, 60) that is (80 - 20, 60 + 20) = (60, 80) from the start.
    const QPoint newFill = start + QPoint(60, 80);
    // The colour is taken from the corner of the view and not fixed in the test. It must be a
    // place that no object covers.
    const QColor background = after.pixelColor(QPoint(2, 2));
    EXPECT_NE(during.pixelColor(oldFill), background);
    EXPECT_EQ(after.pixelColor(oldFill), background);
    EXPECT_NE(after.pixelColor(newFill), background);
}

TEST_F(DiagramEdit, RightDragsDrawTransitions) {
    CTable* init = m_doc->GetTableAt(1);
    CTable* run = m_doc->GetTableAt(2);
    CFsmGraphicObjectState* initNode = Node(1);
    const CPoint initCentre = initNode->m_position;
    const CPoint runCentre = Node(2)->m_position;
    const auto nextOf = [](CTable* t, int row) {
        std::string next;
        t->GetTransRow(row)->GetNextStateField().GetText(next, 0);
        return next;
    };

    // Onto the same state: nothing without Ctrl.
    m_doc->SetModifiedFlag(FALSE);
    // The release is 10 pixels away each way, more than the drag threshold but still inside the
    // circle, so this is a real drag that ends on its own source.
    RightDrag(initCentre, initCentre + CSize(10, 10));
    EXPECT_EQ(init->GetTransRowCount(), 1);
    EXPECT_EQ(initNode->GetOutgoing().size(), 1u);
    EXPECT_FALSE(m_doc->IsModified());
    // An arrow under construction must be gone after every release, whether it became a transition
    // or not; otherwise it would stay in the document as a half-made object.
    EXPECT_EQ(m_doc->GetConstructing(), nullptr);

    // To Run: a row whose next state is Run, and Init's table view open on it.
    RightDrag(initCentre, runCentre);
    // The next lines read row 1, so the test must stop here if it was not added.
    ASSERT_EQ(init->GetTransRowCount(), 2);
    EXPECT_EQ(nextOf(init, 1), "Run");
    ASSERT_EQ(initNode->GetOutgoing().size(), 2u);
    // The node's list owns the arrow, so this pointer stays good while more arrows are added. It
    // must not be used after the deletion below.
    CFsmGraphicObjectTrans* second = initNode->GetOutgoing().back().get();
    // Arrow and table share the same row object. This link is what lets a deletion find the right
    // row when two rows lead to the same state.
    EXPECT_EQ(second->m_row, init->GetTransRow(1));
    EXPECT_EQ(second->m_shape, CFsmGraphicObjectTrans::SHAPE_CURVED) << "a second arrow to Run is bent";
    // The new arrow is entered at both ends, as outgoing at its source and incoming at its target,
    // so that either node can find it.
    EXPECT_EQ(Node(2)->GetIncoming().back(), second);
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_NE(m_doc->FindTableView(init), nullptr);
    EXPECT_EQ(init->GetCursorRow(), init->GetTransRow(1));
    EXPECT_EQ(m_doc->GetConstructing(), nullptr);

    // With Ctrl onto itself: a loop.
    RightDrag(initCentre, initCentre + CSize(10, 10), Qt::ControlModifier);
    ASSERT_EQ(init->GetTransRowCount(), 3);
    EXPECT_EQ(nextOf(init, 2), "Init");
    EXPECT_TRUE(initNode->GetOutgoing().back()->m_selfLoop);

    // Two arrows from Init to Run: a click on the second's curve and Delete take its own row.
    const CPoint mid = MidPoint(second->m_start, second->m_end);
    // Three quarters of the way from the chord's middle to m_middle: with the chord at height 0
    // and m_middle at 60 the click is at 45. A cubic curve with both inner control points at
    // m_middle passes there halfway along, so m_middle itself lies off the curve.
    const CPoint onCurve((3 * second->m_middle.x + mid.x) / 4, (3 * second->m_middle.y + mid.y) / 4);
    Click(Device(onCurve));
    ASSERT_EQ(m_doc->GetCurrentTable(), init);
    // Delete acts on the selected arrow, so the rest of the test has a meaning only if the click
    // found the second one.
    ASSERT_EQ(initNode->m_selectedTrans, second);
    m_ui->Clear();
    // The question is asked while the key is being handled, so its answer has to be queued before
    // the key is sent.
    m_ui->QueueAnswer(IDNO);
    Key(m_view, Qt::Key_Delete);
    EXPECT_EQ(m_ui->Messages(), std::vector<std::string>{"Do you want to delete this transition ?"});
    EXPECT_EQ(init->GetTransRowCount(), 3) << "No keeps it";
    m_ui->QueueAnswer(IDYES);
    Key(m_view, Qt::Key_Delete);
    ASSERT_EQ(init->GetTransRowCount(), 2);
    // Rows 0 and 1 both led to Run and the arrow of row 1 was deleted; the loop to Init moves up
    // from index 2 to 1. Deleting by next state could have taken row 0 instead.
    EXPECT_EQ(nextOf(init, 0), "Run");
    EXPECT_EQ(nextOf(init, 1), "Init");
    EXPECT_EQ(initNode->GetOutgoing().front()->m_row, init->GetTransRow(0)) << "the first keeps its row";
    EXPECT_EQ(m_doc->GetCurrentTable(), nullptr);
    (void)run;
}

TEST_F(DiagramEdit, ARightDragWithTheSourcesTableOpenShowsTheNewRow) {
    CTable* init = m_doc->GetTableAt(1);
    CFsmTableView* table = OpenTable(m_doc, 1);
    ASSERT_NE(table, nullptr);
    // Taken before the drag, so that the growth below shows the open view was laid out again and
    // not just the table changed.
    const int lines = table->GetTotalLines();
    RightDrag(Node(1)->m_position, Node(2)->m_position);
    ASSERT_EQ(init->GetTransRowCount(), 2);
    // Compares the view itself: a second view on the same table would make this fail.
    EXPECT_EQ(m_doc->FindTableView(init), table) << "the open view is used";
    EXPECT_EQ(init->GetCursorRow(), init->GetTransRow(1));
    EXPECT_GT(table->GetTotalLines(), lines) << "the view lays out the new row";
    EXPECT_EQ(table->GetCursorKind(), FIELD_TRANS_CONDITION) << "on the new row's condition";
    const QByteArray dir = qgetenv("PENDRAL_GRAB_DIR");
    if (!dir.isEmpty())
        m_main.grab().save(QString::fromLocal8Bit(dir) + "/right-drag.png");
}

TEST_F(DiagramEdit, ARightReleaseWithAFaultyCellEditDrawsNothing) {
    CTable* init = m_doc->GetTableAt(1);
    CFsmTableView* table = OpenTable(m_doc, 1);
    ASSERT_NE(table, nullptr);
    // The cursor on the first transition's condition, holding text that does not parse.
    init->SetCursor(CURSOR_KEEP, FALSE);
    init->SetCursor(CURSOR_FIRST, TRUE);
    table->ReloadEditText();
    // Goes from field to field until the cursor is on the condition. The limit of 40 ends the loop
    // if that field is never reached.
    for (int i = 0; i < 40 && table->GetCursorKind() != FIELD_TRANS_CONDITION; ++i)
        ASSERT_TRUE(table->NextField());
    // The text is only in the editor so far; the table still has its old condition. It must be
    // taken over before the view can move to another row.
    table->GetEditField()->SetText("Start+Stop");
    m_ui->Clear();
    RightDrag(Node(1)->m_position, Node(2)->m_position);
    // The open edit is checked before the transition is added, so a failure leaves the table and
    // the arrows as they were instead of adding one without the other.
    EXPECT_EQ(init->GetTransRowCount(), 1);
    EXPECT_EQ(Node(1)->GetOutgoing().size(), 1u);
    EXPECT_EQ(m_ui->Messages(), std::vector<std::string>{"Error in expression."});
    EXPECT_EQ(table->GetEditField()->GetText(), "Start+Stop") << "the editor keeps the faulty text";

    // Deleting an arrow that would reload that view stops the same way.
    Click(Device(MidPoint(MidPoint(Node(1)->GetOutgoing().front()->m_start, Node(1)->GetOutgoing().front()->m_end),
                          Node(1)->GetOutgoing().front()->m_start)));
    // The click was a quarter of the way from the arrow's start to its end. With nothing selected,
    // Delete would change nothing and the checks below would hold for the wrong reason.
    ASSERT_NE(Node(1)->m_selectedTrans, nullptr);
    m_ui->Clear();
    // A Yes is queued, so it is the faulty edit that keeps the arrow and its row, and not the
    // user's answer.
    m_ui->QueueAnswer(IDYES);
    Key(m_view, Qt::Key_Delete);
    EXPECT_EQ(Node(1)->GetOutgoing().size(), 1u);
    EXPECT_EQ(init->GetTransRowCount(), 1);
    EXPECT_EQ(table->GetEditField()->GetText(), "Start+Stop");
}

TEST_F(DiagramEdit, AClickOnAnArrowSelectsItAndItsSource) {
    CFsmGraphicObjectState* run = Node(2);
    const CFsmGraphicObjectTrans* back = run->GetOutgoing().front().get();
    // Init's arrow lies on the same chord; the arrow of Run is bent off it first.
    Node(2)->GetOutgoing().front()->m_middle.y += 60;
    // The middle was changed directly, so the shape has to be worked out again before the start
    // and end points are read and the arrow is clicked.
    Node(2)->GetOutgoing().front()->RecalcShape();
    const CPoint mid = MidPoint(back->m_start, back->m_end);
    const CPoint onCurve((3 * back->m_middle.x + mid.x) / 4, (3 * back->m_middle.y + mid.y) / 4);
    Click(Device(onCurve));
    EXPECT_EQ(m_doc->GetCurrentTable(), m_doc->GetTableAt(2));
    EXPECT_EQ(run->m_selectedTrans, back);
    // A click on the node itself clears its arrow selection.
    Click(Device(run->m_position));
    EXPECT_EQ(m_doc->GetCurrentTable(), m_doc->GetTableAt(2));
    // The table of Run stays current; the click takes away the arrow only. Delete would otherwise
    // still act on an arrow the user has left.
    EXPECT_EQ(run->m_selectedTrans, nullptr);
    // Empty space selects nothing.
    Click(Device(run->m_position + CSize(600, 600)));
    EXPECT_EQ(m_doc->GetCurrentTable(), nullptr);
}

TEST_F(DiagramEdit, ZoomByKeypadWheelAndCommands) {
    // With no current object the zoom works around the window's centre; the case with a current
    // state follows further down.
    m_doc->SetCurrentPos(nullptr);
    const auto zoom = [this] { return Settings().viewportExtent.cx; };
    std::vector<LONG> seen;
    for (int i = 0; i < 4; ++i) {
        Key(m_view, Qt::Key_Plus, Qt::KeypadModifier);
        seen.push_back(zoom());
    }
    // Each step multiplies by 1.2 and cuts the fraction: 100, 120, 144, then 172 from 172.8. The
    // next would be 206, which is over the upper limit, so the value stays.
    EXPECT_EQ(seen, (std::vector<LONG>{120, 144, 172, 172}));
    EXPECT_EQ(Settings().viewportExtent.cy, 172);
    // The keyboard's own plus is no zoom key.
    Key(m_view, Qt::Key_Plus);
    EXPECT_EQ(zoom(), 172);
    // The view's keys come before the window's shortcuts.
    for (const auto& [key, mods, claimed] : {std::tuple{Qt::Key_Plus, Qt::KeypadModifier, true},
                                             std::tuple{Qt::Key_Delete, Qt::NoModifier, true},
                                             std::tuple{Qt::Key_Delete, Qt::ShiftModifier, true},
                                             std::tuple{Qt::Key_Plus, Qt::NoModifier, false},
                                             std::tuple{Qt::Key_S, Qt::ControlModifier, false}}) {
        QKeyEvent override(QEvent::ShortcutOverride, key, mods);
        // A new event counts as accepted, so it is set to ignored first; if it is accepted
        // afterwards, the view has claimed it.
        override.ignore();
        QCoreApplication::sendEvent(m_view, &override);
        EXPECT_EQ(override.isAccepted(), claimed) << key << " " << mods;
    }

    m_doc->SetModifiedFlag(FALSE);
    Key(m_view, Qt::Key_Space);
    EXPECT_EQ(zoom(), 100);
    EXPECT_TRUE(m_doc->IsModified());
    seen.clear();
    for (int i = 0; i < 11; ++i) {
        Key(m_view, Qt::Key_Minus, Qt::KeypadModifier);
        seen.push_back(zoom());
    }
    // Each step takes 0.8 of the value and cuts the fraction, as in 64 to 51 from 51.2 and 51 to
    // 40 from 40.8. From 9 the next would be 7, which is refused, so 9 comes twice.
    EXPECT_EQ(seen, (std::vector<LONG>{80, 64, 51, 40, 32, 25, 20, 16, 12, 9, 9}));

    // Zooming in without a current object keeps the point at the window's centre in place.
    Key(m_view, Qt::Key_Space);
    const QPoint centre(m_view->ClientRect().width() / 2, m_view->ClientRect().height() / 2);
    // The diagram point is read before the zoom. Rounding to whole units allows a difference of 1
    // afterwards.
    const CPoint underCentre = m_view->ToDiagram(centre);
    Key(m_view, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_NEAR(m_view->ToDiagram(centre).x, underCentre.x, 1);
    EXPECT_NEAR(m_view->ToDiagram(centre).y, underCentre.y, 1);
    // With a current state, that state comes to the centre.
    m_doc->SetCurrentPos(m_doc->GetTableAt(2));
    Key(m_view, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_NEAR(m_view->ToDiagram(centre).x, Node(2)->m_position.x, 1);
    EXPECT_NEAR(m_view->ToDiagram(centre).y, Node(2)->m_position.y, 1);

    // Ctrl+wheel: 10 % a notch, toward the user in, away out.
    Key(m_view, Qt::Key_Space);
    Wheel(-120, Qt::ControlModifier);
    EXPECT_EQ(zoom(), 110);
    Wheel(120, Qt::ControlModifier);
    // The steps are not the inverse of each other: 100 + 10 % is 110, and 110 - 10 % is 99, so one
    // notch in and one out does not return to 100.
    EXPECT_EQ(zoom(), 99);

    // "Zoom to all states" fits the diagram and leaves the modified flag as it was.
    for (BOOL modified : {FALSE, TRUE}) {
        // Both values are tried, since a command that always cleared the flag would pass with
        // FALSE and one that always set it would pass with TRUE.
        m_doc->SetModifiedFlag(modified);
        EXPECT_TRUE(m_view->RunCommand(ID_DIAGRAM_ZOOM_ALL));
        EXPECT_EQ(m_doc->IsModified(), modified);
    }
    // In this mode the fit zoom is kept in altViewportExtent, apart from the user's own zoom in
    // viewportExtent.
    EXPECT_EQ(Settings().zoomMode, 1);
    const QRect client = m_view->ClientRect();
    for (int i = 1; i <= 2; ++i) {
        CRect circle;
        Node(i)->GetCircleRect(&circle);
        // Two opposite corners inside the window mean that the whole circle is visible.
        EXPECT_TRUE(client.contains(Device(circle.TopLeft())) && client.contains(Device(circle.BottomRight())))
            << "state " << i;
    }
    // The next zoom starts from the fit zoom.
    const LONG fit = Settings().altViewportExtent.cx;
    Key(m_view, Qt::Key_Minus, Qt::KeypadModifier);
    // Leaving the fit mode puts the result back into viewportExtent, which is the value the zoom
    // function here reads.
    EXPECT_EQ(Settings().zoomMode, 0);
    EXPECT_LE(zoom(), fit);

    // Restore defaults from the command as from Space.
    EXPECT_TRUE(m_view->RunCommand(ID_DIAGRAM_RESTORE_DEFAULTS));
    EXPECT_EQ(Settings().viewportExtent, CSize(100, 100));
    EXPECT_EQ(Settings().zoomMode, 0);
    // Scroll positions count from 1, so this is the start and not one step down.
    EXPECT_EQ(Settings().vScrollPos, 1);
}

TEST_F(DiagramEdit, AHugeDiagramFitsWithAZoomOfAtLeastOne) {
    // This is close to the largest 32-bit value, 2147483647, so sums or products of such
    // coordinates need a wider type.
    Node(2)->Offset(2000000000, 2000000000);
    EXPECT_TRUE(m_view->RunCommand(ID_DIAGRAM_ZOOM_ALL));
    // The true fit would be far below 1 and become 0 as a whole number, which would leave the
    // diagram without a scale; 1 is the least value.
    EXPECT_EQ(Settings().altViewportExtent, CSize(1, 1));
    Key(m_view, Qt::Key_Minus, Qt::KeypadModifier);
    // Even the minus key gives 10 here, more than the fit zoom of 1 it started from, so a zoom key
    // always leads back to a usable size.
    EXPECT_EQ(Settings().viewportExtent, CSize(10, 10));
}

TEST_F(DiagramEdit, ScrollingByBarsKeysAndWheel) {
    QScrollBar* vbar = m_view->ScrollBars().Get(CViewScrollBars::kVert);
    QScrollBar* hbar = m_view->ScrollBars().Get(CViewScrollBars::kHorz);
    ASSERT_TRUE(vbar->isVisible());
    // The cases form one sequence: each starts at the position and range the one before left, so a
    // new case must fit in with those after it.
    struct Case {
        const char* what;
        std::function<void()> act;
        bool vertical;
        int position;
        int maximum;
        // One position is 20 units. A page is 5 positions or 100 units and a wheel notch 3
        // positions or 60; dragging the thumb from 8 to 3 gives -100.
        int moved; // diagram units of the scroll origin
    };
    // The ranges are read before the first action, because scrolling past an end makes them larger
    // and the table counts from the starting values.
    const int vmax = Settings().vScrollMax;
    const int hmax = Settings().hScrollMax;
    const Case cases[] = {
        {"line down by the bar", [&] { vbar->triggerAction(QAbstractSlider::SliderSingleStepAdd); }, true, 2, vmax,
         20},
        {"page down by the bar", [&] { vbar->triggerAction(QAbstractSlider::SliderPageStepAdd); }, true, 7, vmax,
         100},
        {"Down key", [&] { Key(m_view, Qt::Key_Down); }, true, 8, vmax, 20},
        {"thumb dragged to 3", [&] { vbar->setSliderPosition(3); }, true, 3, vmax, -100},
        // Past the start the position stays at 1 and the range grows by the steps asked for.
        {"page up by the bar", [&] { vbar->triggerAction(QAbstractSlider::SliderPageStepSub); }, true, 1, vmax + 5,
         -100},
        {"Up key at position 1", [&] { Key(m_view, Qt::Key_Up); }, true, 1, vmax + 6, -20},
        {"line up by the bar at 1", [&] { vbar->triggerAction(QAbstractSlider::SliderSingleStepSub); }, true, 1,
         vmax + 7, -20},
        {"thumb to the end", [&] { vbar->setSliderPosition(vmax + 7); }, true, vmax + 7, vmax + 7,
         20 * (vmax + 6)},
        {"down past the end", [&] { Key(m_view, Qt::Key_Down); }, true, vmax + 8, vmax + 8, 20},
        {"wheel toward the user", [&] { Wheel(-120); }, true, vmax + 11, vmax + 11, 60},
        {"Right key", [&] { Key(m_view, Qt::Key_Right); }, false, 2, hmax, 20},
        {"page right by the bar", [&] { hbar->triggerAction(QAbstractSlider::SliderPageStepAdd); }, false, 7, hmax,
         100},
        {"Left key", [&] { Key(m_view, Qt::Key_Left); }, false, 6, hmax, -20},
        {"Shift+wheel away from the user", [&] { Wheel(120, Qt::ShiftModifier); }, false, 3, hmax, -60},
    };
    for (const Case& c : cases) {
        m_doc->SetModifiedFlag(FALSE);
        // This must be a copy of the origin, as the action changes the settings it is read from.
        const CPoint origin = Settings().viewportOrigin;
        c.act();
        const int position = c.vertical ? Settings().vScrollPos : Settings().hScrollPos;
        const int maximum = c.vertical ? Settings().vScrollMax : Settings().hScrollMax;
        EXPECT_EQ(position, c.position) << c.what;
        EXPECT_EQ(maximum, c.maximum) << c.what;
        const CPoint now = Settings().viewportOrigin;
        // The origin moves even where the position stays at 1. Page up there asks for 5 steps, so
        // the range grows by 5 and the origin goes back by 100.
        EXPECT_EQ(c.vertical ? now.y - origin.y : now.x - origin.x, c.moved) << c.what;
        EXPECT_EQ(c.vertical ? now.x - origin.x : now.y - origin.y, 0) << c.what;
        EXPECT_TRUE(m_doc->IsModified()) << c.what;
        QScrollBar* bar = c.vertical ? vbar : hbar;
        // The settings and the bar on the screen each hold the position and range; if they
        // differed, the next pull at the bar would start from the wrong place.
        EXPECT_EQ(bar->value(), c.position) << c.what;
        EXPECT_EQ(bar->maximum(), c.maximum) << c.what;
    }

    // Shift+Right moves every object 20 units.
    m_doc->SetModifiedFlag(FALSE);
    const CPoint box = Box()->m_position;
    const CPoint init = Node(1)->m_position;
    const CPoint arrowMiddle = Node(1)->GetOutgoing().front()->m_middle;
    Key(m_view, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Box()->m_position, box + CSize(20, 0));
    EXPECT_EQ(Node(1)->m_position, init + CSize(20, 0));
    // An arrow's middle has coordinates of its own, so it has to be moved along with the nodes or
    // the arrow would change its shape.
    EXPECT_EQ(Node(1)->GetOutgoing().front()->m_middle, arrowMiddle + CSize(20, 0));
    EXPECT_TRUE(m_doc->IsModified());
}

TEST_F(DiagramEdit, PageSettingsCommands) {
    // The page size asked for below depends on a printer, so without one the test stops here.
    ASSERT_TRUE(m_view->HasPrinter());
    // Asks the view how a command should be shown, enabled and checked, without running it.
    const auto state = [this](UINT id) {
        CCmdUI ui(id);
        m_view->OnCmdMsg(id, &ui);
        return std::pair<bool, int>(ui.m_enabled, ui.m_check);
    };
    // Page lines off: the printer zoom and fit to page are off too.
    EXPECT_EQ(state(ID_DIAGRAM_PAGE_LINES), std::make_pair(true, 0));
    EXPECT_FALSE(state(ID_DIAGRAM_PRINTER_ZOOM_IN).first);
    EXPECT_FALSE(state(ID_DIAGRAM_FIT_TO_PAGE).first);
    m_doc->SetModifiedFlag(FALSE);
    EXPECT_TRUE(m_view->RunCommand(ID_DIAGRAM_PAGE_LINES));
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_EQ(state(ID_DIAGRAM_PAGE_LINES), std::make_pair(true, 1));
    EXPECT_TRUE(state(ID_DIAGRAM_PRINTER_ZOOM_IN).first);

    // Printer zoom: levels 1 to 5, the page size following; at the end only modified.
    const CSize page = m_view->GetPageSize();
    EXPECT_EQ(Settings().printerZoom, 3);
    m_view->RunCommand(ID_DIAGRAM_PRINTER_ZOOM_IN);
    EXPECT_EQ(Settings().printerZoom, 4);
    // The page covers less of the diagram as the level rises, in the ratio of old level to new:
    // from 3 to 4 it shrinks to 3/4.
    EXPECT_NEAR(m_view->GetPageSize().cx, page.cx * 3 / 4, 1);
    // With Ctrl the keypad plus changes the printer zoom, while without it the same key zooms the
    // view.
    Key(m_view, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(Settings().printerZoom, 5);
    m_doc->SetModifiedFlag(FALSE);
    m_view->RunCommand(ID_DIAGRAM_PRINTER_ZOOM_IN);
    EXPECT_EQ(Settings().printerZoom, 5);
    EXPECT_TRUE(m_doc->IsModified());
    // Five steps down from level 5 would reach 0; the level stops at 1.
    for (int i = 0; i < 5; ++i)
        m_view->RunCommand(ID_DIAGRAM_PRINTER_ZOOM_OUT);
    EXPECT_EQ(Settings().printerZoom, 1);

    // Fit to page turns the printer zoom off.
    EXPECT_TRUE(m_view->RunCommand(ID_DIAGRAM_FIT_TO_PAGE));
    EXPECT_EQ(state(ID_DIAGRAM_FIT_TO_PAGE), std::make_pair(true, 1));
    EXPECT_FALSE(state(ID_DIAGRAM_PRINTER_ZOOM_OUT).first);
    // Running the command directly bypasses the disabled menu entry, so this shows that the
    // command itself also does nothing while fit to page is on.
    m_view->RunCommand(ID_DIAGRAM_PRINTER_ZOOM_IN);
    EXPECT_EQ(Settings().printerZoom, 1);
}

// The road a user takes on the example's pump: drag a node 60 units right, zoom in with the
// keypad plus, save, and find both in the file.
TEST_F(DiagramEdit, ADraggedAndZoomedDiagramIsSavedAndLoadedBack) {
    const std::string path = Path("pump.fsm");
    // The test saves the document, so it works on a copy and leaves the example as it is.
    std::filesystem::copy_file(std::filesystem::path(PENDRAL_SOURCE_DIR) / "data/example/pump.fsm", path);
    auto* doc = dynamic_cast<CFsmDoc*>(m_diagramTemplate.OpenDocumentFile(path));
    ASSERT_NE(doc, nullptr);
    QCoreApplication::processEvents();
    // The helpers for nodes, points and mouse go through these two members, so both must point at
    // the new document before any of them is used.
    m_doc = doc;
    m_view = Diagram(doc);
    ASSERT_NE(m_view, nullptr);
    const QByteArray dir = qgetenv("PENDRAL_GRAB_DIR");
    if (!dir.isEmpty())
        m_view->grab().save(QString::fromLocal8Bit(dir) + "/pump-before.png");

    const CPoint before = Node(1)->m_position;
    const QPoint start = Device(before);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, start);
    Mouse(QEvent::MouseMove, Qt::LeftButton, start + QPoint(30, 0));
    Mouse(QEvent::MouseMove, Qt::LeftButton, start + QPoint(60, 0));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, start + QPoint(60, 0));
    // Pixels and units agree only at a zoom of 100, so the drag has to come before the zoom.
    ASSERT_EQ(Node(1)->m_position, before + CSize(60, 0));
    Key(m_view, Qt::Key_Plus, Qt::KeypadModifier);
    // Checked before saving, so that a wrong value after loading can be put down to the file and
    // not to the key.
    ASSERT_EQ(Settings().viewportExtent, CSize(120, 120));
    doc->OnFileSave();
    EXPECT_FALSE(doc->IsModified());
    QCoreApplication::processEvents();
    if (!dir.isEmpty())
        m_view->grab().save(QString::fromLocal8Bit(dir) + "/pump-after.png");

    CFsmDoc loaded;
    // The document is on the stack, so it must not delete itself when it is closed.
    loaded.m_bAutoDelete = FALSE;
    ASSERT_TRUE(loaded.OnOpenDocument(path));
    const CFsmGraphicObjectState* node = DiagramNodeOf(loaded.GetTableAt(1));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->m_position, before + CSize(60, 0));
    EXPECT_EQ(loaded.ViewSettings().viewportExtent, CSize(120, 120));
    // The zoom also shifts the origin to keep its centre, so the origin is compared with the live
    // view's value and not with a fixed one.
    EXPECT_EQ(loaded.ViewSettings().viewportOrigin, Settings().viewportOrigin);
}

} // namespace

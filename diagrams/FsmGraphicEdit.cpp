// Editing the diagram with the mouse and the keys: selection, dragging a node, the "Always" box or
// an arrow's middle point, drawing a transition with the right button, deleting an arrow.

#include "diagrams/FsmGraphicView.h"

#include "documents/DocStrings.h"
#include "documents/FsmDoc.h"
#include "model/diagram/FsmGraphicObject.h"
#include "model/support/StringTable.h"
#include "model/table/Table.h"
#include "platform/core/UiServices.h"
#include "platform/gdi/Colors.h"
#include "platform/qt/QtDC.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The cursors of the four roles: drawing a transition, over a state it can end on, over or moving
// a node or the box, over or moving an arrow.
const Qt::CursorShape kCursorDrawing = Qt::CrossCursor;
const Qt::CursorShape kCursorOnTarget = Qt::PointingHandCursor;
const Qt::CursorShape kCursorNode = Qt::SizeAllCursor;
const Qt::CursorShape kCursorArrow = Qt::SizeBDiagCursor;

} // namespace

// Brings the frame of the view with the refused edit to the front before the message appears. The
// view must not be null; both callers get here only after a successful cast of it.
void ReportCommitFailure(CView* view) {
    if (CFrameWnd* frame = view->GetParentFrame())
        frame->ActivateFrame();
    Ui().MessageBox(GetString(IDS_ERROR_IN_EXPRESSION), MB_OK | MB_ICONSTOP);
}

// Looked up anew at each call, so the result follows SetCurrentPos at once. Null means that there
// is no document or no state node is current, and callers have to test for it.
CFsmGraphicObjectState* CFsmGraphicView::CurrentNode() const {
    const CFsmDoc* doc = GetFsmDoc();
    return doc != nullptr ? DiagramNodeOf(doc->GetCurrentTable()) : nullptr;
}

// Carries over Shift and Control only, which may both be set; Alt and the keypad modifier are
// dropped. OnKeyDown reads the Qt modifiers directly for that reason.
UINT DiagramKeyFlags(Qt::KeyboardModifiers modifiers) {
    UINT flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= CFsmGraphicView::kFlagShift;
    if (modifiers & Qt::ControlModifier)
        flags |= CFsmGraphicView::kFlagControl;
    return flags;
}

UINT CFsmGraphicView::FlagsOf(Qt::MouseButtons, Qt::KeyboardModifiers modifiers) const {
    return DiagramKeyFlags(modifiers);
}

// Makes whatever lies under the point current. The selection is cleared first, so a click on empty
// ground leaves nothing selected. The first table's box is tested before the states and wins where
// they overlap; among the states the first hit in table order wins.
void CFsmGraphicView::SelectAt(CPoint point) {
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return;
    doc->SetCurrentPos(nullptr);
    const std::vector<CTable*> tables = doc->GetTables();
    if (!tables.empty()) {
        CFsmGraphicObject* box = tables.front()->GetGraphicObject();
        if (box != nullptr && box->HitTest(point, TRUE)) {
            doc->SetCurrentPos(tables.front());
            m_captured = false;
        } else {
            for (std::size_t i = 1; i < tables.size(); ++i) {
                CFsmGraphicObjectState* node = DiagramNodeOf(tables[i]);
                // The node's body is tried before its arrows, and SelectTransAt isn't called at
                // all when the body is hit.
                if (node != nullptr && (node->HitTest(point, TRUE) || node->SelectTransAt(point, TRUE))) {
                    doc->SetCurrentPos(tables[i]);
                    break;
                }
            }
        }
    }
    update();
}

// Keeps a picture of the whole window for the time of the drag, which paintEvent puts back under
// the outline at each step. Callers take it before they set m_dragMode, because OnDraw also runs
// during a drag and would then see the drag's mode.
void CFsmGraphicView::TakePressImage() {
    m_pressImage = QImage(size(), QImage::Format_RGB32);
    CQtDC dc(&m_pressImage);
    dc.FillSolidRect(CRect(0, 0, width(), height()), GetSysColor(COLOR_WINDOW));
    OnDraw(&dc);
}

// Dropping the picture sends paintEvent back to its ordinary path. The arrow under construction
// and m_outlineArea are left alone, and the caller still has to ask for a repaint.
void CFsmGraphicView::EndDrag() {
    m_dragMode = kIdle;
    m_captured = false;
    m_pressImage = QImage();
}

void CFsmGraphicView::DrawDragOutline(CDC* pDC) {
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return;
    CFont oldFont;
    if (m_diagramFont.IsCreated())
        oldFont = pDC->SelectObject(m_diagramFont);
    // The outline is combined with the picture beneath by XOR. The mode must go back to R2_COPYPEN
    // afterwards, or anything drawn later on the same context would be XORed as well.
    pDC->SetROP2(R2_XORPEN);
    CFsmGraphicObjectState* node = CurrentNode();
    switch (m_dragMode) {
    case kDrawTrans:
        if (CFsmGraphicObjectTrans* trans = doc->GetConstructing())
            trans->DrawDragFrame(pDC);
        break;
    case kMoveMiddle:
        if (node != nullptr && node->m_selectedTrans != nullptr)
            node->m_selectedTrans->DrawRubberBand(pDC);
        break;
    case kMoveState:
        if (node != nullptr)
            node->DrawDragFrame(pDC);
        break;
    case kMoveAlways:
        if (CFsmGraphicObject* box = doc->GetTableAt(0) != nullptr ? doc->GetTableAt(0)->GetGraphicObject() : nullptr)
            box->DrawDragFrame(pDC);
        break;
    default:
        break;
    }
    pDC->SetROP2(R2_COPYPEN);
    if (m_diagramFont.IsCreated())
        pDC->SelectObject(oldFont);
}

namespace {

// Widens the area by one point. The point becomes a 1 by 1 rectangle because UnionRect ignores
// empty ones, and the flag lets the first point replace the initial area. Points (10, 10) and (30,
// 20) give 10, 10, 31, 21.
void Extend(CRect& area, bool& any, CPoint p) {
    const CRect dot(p.x, p.y, p.x + 1, p.y + 1);
    if (!any)
        area = dot;
    else
        area.UnionRect(area, dot);
    any = true;
}

void ExtendByArrow(CRect& area, bool& any, const CFsmGraphicObjectTrans& trans) {
    for (const CPoint& p : {trans.m_start, trans.m_end, trans.m_middle, trans.m_arrow1, trans.m_arrow2})
        Extend(area, any, p);
}

} // namespace

// Gives the window pixels that the outline of the current drag covers, or an empty rectangle when
// there is none. Its cases mirror those of DrawDragOutline: whatever a mode draws there must be
// counted here, or parts of it won't be repainted.
QRect CFsmGraphicView::DragOutlineArea() const {
    const CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return {};
    CRect area;
    bool any = false;
    const CFsmGraphicObjectState* node = CurrentNode();
    switch (m_dragMode) {
    case kDrawTrans:
        if (const CFsmGraphicObjectTrans* trans = doc->GetConstructing())
            ExtendByArrow(area, any, *trans);
        break;
    case kMoveMiddle:
        if (node != nullptr && node->m_selectedTrans != nullptr)
            ExtendByArrow(area, any, *node->m_selectedTrans);
        break;
    case kMoveState:
        if (node != nullptr) {
            CRect circle;
            node->GetCircleRect(&circle);
            Extend(area, any, circle.TopLeft());
            Extend(area, any, circle.BottomRight());
            // Arrows at both ends of the node move with it, so incoming and outgoing ones count
            // towards the area too.
            for (const auto& trans : node->GetOutgoing())
                ExtendByArrow(area, any, *trans);
            for (const CFsmGraphicObjectTrans* trans : node->GetIncoming())
                ExtendByArrow(area, any, *trans);
        }
        break;
    case kMoveAlways:
        if (const auto* box = doc->GetTableAt(0) != nullptr
                                  ? dynamic_cast<const CFsmGraphicObjectAlways*>(doc->GetTableAt(0)->GetGraphicObject())
                                  : nullptr) {
            Extend(area, any, box->m_box.TopLeft());
            Extend(area, any, box->m_box.BottomRight());
        }
        break;
    default:
        break;
    }
    if (!any)
        return {};
    // Logical to device as the mapping does it, with room for the pens and the rounding.
    const CFsmViewSettings& vs = doc->ViewSettings();
    const CSize viewport = vs.zoomMode == 1 ? vs.altViewportExtent : vs.viewportExtent;
    const CPoint offset = doc->GetOriginOffset();
    const auto device = [](double logical, double origin, double window, double view) {
        // With logical 300, origin 100, window 1000 and view 500 the result is 200 * 500 / 1000 =
        // 100. A zero window extent would divide by zero, so only the shift is applied then.
        return window != 0 ? (logical - origin) * view / window : logical - origin;
    };
    const double scale = vs.windowExtent.cx != 0 ? double(viewport.cx) / double(vs.windowExtent.cx) : 1.0;
    // Four units of the margin grow with the zoom and six pixels stay fixed: scale 0.5 gives 8
    // pixels, scale 2 gives 14. The absolute value keeps the margin positive when an extent is
    // negative.
    const double margin = 6.0 + 4.0 * std::abs(scale);
    const double left = device(area.left, double(vs.viewportOrigin.x) + offset.x, vs.windowExtent.cx, viewport.cx);
    const double right = device(area.right, double(vs.viewportOrigin.x) + offset.x, vs.windowExtent.cx, viewport.cx);
    const double top = device(area.top, double(vs.viewportOrigin.y) + offset.y, vs.windowExtent.cy, viewport.cy);
    const double bottom = device(area.bottom, double(vs.viewportOrigin.y) + offset.y, vs.windowExtent.cy, viewport.cy);
    // Extents of opposite sign swap the edges, so they are put in order before the rectangle is
    // built.
    const QRectF shown = QRectF(QPointF(std::min(left, right), std::min(top, bottom)),
                                QPointF(std::max(left, right), std::max(top, bottom)))
                             .adjusted(-margin, -margin, margin, margin);
    // toAlignedRect rounds outwards, so no partly covered pixel is lost, and the result is then
    // cut to the window.
    return shown.toAlignedRect().intersected(rect());
}

void CFsmGraphicView::UpdateDragOutline() {
    const QRect area = DragOutlineArea();
    // The old area is repainted to remove the previous outline and the new one to show the current
    // outline. Each drag starts with m_outlineArea empty, so its first update covers the new area
    // alone.
    update(m_outlineArea.united(area));
    m_outlineArea = area;
}

// Selects and then starts a drag in one go. The call to OnLButtonUp ends a move still in progress
// and, once idle, selects what is under the point; the drag then begins on that selection. Nothing
// is dragged if the point hit nothing.
void CFsmGraphicView::OnLButtonDown(UINT flags, CPoint point) {
    QToolTip::hideText();
    OnLButtonUp(flags, point);
    // Together with m_captured this makes OnMouseMove hold back until the pointer has gone far
    // enough.
    m_dragPending = true;
    CFsmDoc* doc = GetFsmDoc();
    CTable* current = doc != nullptr ? doc->GetCurrentTable() : nullptr;
    if (current == nullptr)
        return;
    if (current->GetStateKind() == CTable::STATE_ALWAYS) {
        TakePressImage();
        m_dragMode = kMoveAlways;
        m_lastPoint = point;
        m_captured = true;
        m_outlineArea = QRect();
        UpdateDragOutline();
        return;
    }
    CFsmGraphicObjectState* node = CurrentNode();
    if (m_dragMode != kIdle || node == nullptr)
        return;
    // A point on the node's body moves the node unless one of its arrows lies there too; in the
    // other cases the selected arrow, if there is one, is bent.
    if (node->HitTest(point, TRUE) && !node->SelectTransAt(point, FALSE)) {
        TakePressImage();
        m_dragMode = kMoveState;
        m_lastPoint = point;
        // Taken before the first move, because UpdateAttachedTrans places the arrows from this
        // snapshot while the node is dragged.
        node->SnapshotTrans();
        m_captured = true;
        m_outlineArea = QRect();
        UpdateDragOutline();
    } else if (CFsmGraphicObjectTrans* arrow = node->m_selectedTrans) {
        TakePressImage();
        m_dragMode = kMoveMiddle;
        m_lastPoint = point;
        // A straight arrow's middle jumps to the pointer, so that the bend starts where the user
        // took hold. Other shapes keep their middle and are shifted from there.
        if (arrow->m_shape == CFsmGraphicObjectTrans::SHAPE_STRAIGHT)
            arrow->m_middle = point;
        m_captured = true;
        m_outlineArea = QRect();
        UpdateDragOutline();
    }
}

// Ends a move and then selects at the point, because EndDrag has set the mode to kIdle by the time
// it is tested at the bottom. A transition being drawn is not ended here: its mode stays, so the
// selection stays too.
void CFsmGraphicView::OnLButtonUp(UINT, CPoint point) {
    CFsmGraphicObjectState* node = CurrentNode();
    switch (m_dragMode) {
    case kMoveMiddle:
        EndDrag();
        if (node != nullptr && node->m_selectedTrans != nullptr) {
            CFsmGraphicObjectTrans* arrow = node->m_selectedTrans;
            arrow->CalcEndPoints();
            arrow->ResetMiddle();
            arrow->CalcArrowHead();
        }
        update();
        break;
    case kMoveState:
        EndDrag();
        // TRUE marks the end of the move; the steps during the drag pass FALSE.
        if (node != nullptr)
            node->UpdateAttachedTrans(TRUE);
        update();
        break;
    case kMoveAlways:
        EndDrag();
        update();
        break;
    default:
        break;
    }
    if (m_dragMode == kIdle)
        SelectAt(point);
}

void CFsmGraphicView::OnMouseMove(UINT, QPoint device) {
    if (device == m_lastMovePoint)
        return;
    // Moves of less than 4 pixels both ways are ignored until the drag gets going. Neither stored
    // point is updated meanwhile, so small moves add up: from x = 100, 102 is ignored and 104
    // starts the drag. The first step then covers the whole distance, and a click with a slight
    // tremble leaves the document unmodified.
    if (m_dragPending && m_captured) {
        if (std::abs(device.x() - m_lastMovePoint.x()) < 4 && std::abs(device.y() - m_lastMovePoint.y()) < 4)
            return;
        m_dragPending = false;
    }
    QToolTip::hideText();
    m_lastMovePoint = device;
    const CPoint point = ToDiagram(device);
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return;
    CFsmGraphicObjectState* node = CurrentNode();
    // The step is in diagram units, counted from the last point handled. Each case that shifts
    // something must store the new point, or the same distance would be applied again at the next
    // move.
    const int dx = point.x - m_lastPoint.x;
    const int dy = point.y - m_lastPoint.y;
    switch (m_dragMode) {
    case kIdle: {
        Qt::CursorShape shape = Qt::ArrowCursor;
        if (node != nullptr) {
            // While an arrow is selected only that arrow changes the cursor; the node's body is
            // tested only when none is.
            if (node->m_selectedTrans != nullptr) {
                if (node->m_selectedTrans->HitTest(point, FALSE))
                    shape = kCursorArrow;
            } else if (node->HitTest(point, FALSE)) {
                shape = kCursorNode;
            }
        }
        setCursor(shape);
        m_lastPoint = point;
        break;
    }
    case kDrawTrans: {
        Qt::CursorShape shape = kCursorDrawing;
        for (CTable* table : doc->GetTables()) {
            CFsmGraphicObjectState* other = DiagramNodeOf(table);
            // The source node is left out, so the cursor stays a cross over it. A point on another
            // state's arrow doesn't count as being on that state.
            if (other != nullptr && other != node && other->HitTest(point, FALSE) &&
                !other->SelectTransAt(point, FALSE)) {
                shape = kCursorOnTarget;
                break;
            }
        }
        setCursor(shape);
        if (CFsmGraphicObjectTrans* trans = doc->GetConstructing()) {
            trans->m_end = point;
            trans->CalcArrowHead();
        }
        UpdateDragOutline();
        break;
    }
    case kMoveMiddle:
        if (node != nullptr && node->m_selectedTrans != nullptr) {
            CFsmGraphicObjectTrans* arrow = node->m_selectedTrans;
            arrow->CalcEndPoints();
            arrow->CalcArrowHead();
            arrow->m_middle.Offset(dx, dy);
        }
        m_lastPoint = point;
        setCursor(kCursorArrow);
        doc->SetModifiedFlag();
        UpdateDragOutline();
        break;
    case kMoveState:
        if (node != nullptr) {
            // The centre alone: the arrows follow through their snapshot.
            node->CFsmGraphicObject::Offset(dx, dy);
            node->UpdateAttachedTrans(FALSE);
        }
        m_lastPoint = point;
        setCursor(kCursorNode);
        doc->SetModifiedFlag();
        UpdateDragOutline();
        break;
    case kMoveAlways:
        if (CFsmGraphicObject* box = doc->GetTableAt(0) != nullptr ? doc->GetTableAt(0)->GetGraphicObject() : nullptr)
            box->Offset(dx, dy);
        m_lastPoint = point;
        setCursor(kCursorNode);
        doc->SetModifiedFlag();
        UpdateDragOutline();
        break;
    default:
        break;
    }
}

// Starts a transition from the state under the pointer. Outside a drag OnLButtonUp does nothing
// but select, so the right button picks its source in the same way as the left one; without a hit
// on a state's body nothing is started.
void CFsmGraphicView::OnRButtonDown(UINT flags, CPoint point) {
    QToolTip::hideText();
    if (m_dragMode != kIdle)
        return;
    OnLButtonUp(flags, point);
    CFsmDoc* doc = GetFsmDoc();
    CFsmGraphicObjectState* node = CurrentNode();
    if (doc == nullptr || node == nullptr || !node->HitTest(point, TRUE))
        return;
    TakePressImage();
    m_dragMode = kDrawTrans;
    m_captured = true;
    // Both ends start at the node's centre and OnMouseMove then pulls the end along. The document
    // owns the arrow until OnRButtonUp takes it or clears it.
    doc->SetConstructing(
        std::make_unique<CFsmGraphicObjectTrans>(std::string(), 2, node->m_position, node->m_position));
    m_outlineArea = QRect();
    UpdateDragOutline();
}

void CFsmGraphicView::OnRButtonUp(UINT flags, CPoint point) {
    if (m_dragMode != kDrawTrans)
        return;
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return;
    // Every way out from here on has to call this. Otherwise the mode would stay at kDrawTrans and
    // OnRButtonDown would refuse to start another arrow. Clearing is harmless when the arrow has
    // already been taken.
    const auto finish = [this, doc] {
        doc->SetConstructing(nullptr);
        EndDrag();
        update();
    };
    CTable* source = doc->GetCurrentTable();
    CFsmGraphicObjectState* node = CurrentNode();
    // An edit in the source's open table view goes in before the table gets a new row. If the view
    // refuses it, the arrow is given up and the table stays as it was.
    if (CView* shown = source != nullptr ? doc->FindTableView(source) : nullptr)
        if (auto* view = dynamic_cast<IFsmView*>(shown); view != nullptr && !view->CommitEdit(FALSE)) {
            finish();
            ReportCommitFailure(shown);
            return;
        }
    const bool self = node != nullptr && node->HitTest(point, TRUE);
    CTable* targetTable = nullptr;
    // A loop back to the source needs Control. Released on the source without it, the arrow finds
    // no target and is dropped. As the source is tested first, a state lying over the same spot
    // can't become the target.
    if (node != nullptr && self && (flags & kFlagControl) != 0) {
        targetTable = source;
    } else if (node != nullptr && !self) {
        const std::vector<CTable*> tables = doc->GetTables();
        // The search starts at 1 to pass over the table of the "Always" box, which can't be the
        // end of a transition.
        for (std::size_t i = 1; i < tables.size() && targetTable == nullptr; ++i)
            if (CFsmGraphicObjectState* other = DiagramNodeOf(tables[i]); other != nullptr && other->HitTest(point, TRUE))
                targetTable = tables[i];
    }
    CFsmGraphicObjectState* target = DiagramNodeOf(targetTable);
    // Ownership leaves the document only when there is a target; otherwise finish discards the
    // arrow.
    std::unique_ptr<CFsmGraphicObjectTrans> trans = target != nullptr ? doc->TakeConstructing() : nullptr;
    if (trans != nullptr) {
        trans->m_selfLoop = self ? TRUE : FALSE;
        trans->m_end = target->m_position;
        // Has to run while both ends still hold the node centres, before CalcEndPoints works out
        // the real ends. The arrowhead comes last because it depends on those.
        trans->CopyCentresFromEnds();
        trans->CalcEndPoints();
        trans->CalcArrowHead();
        trans->m_sourceTable = source;
        trans->m_targetTable = targetTable;
        // The plain pointer is kept because the source node takes ownership in the next call. The
        // target's incoming list and the selection refer to the same arrow without owning it, and
        // neither is touched if ConnectTrans refuses.
        CFsmGraphicObjectTrans* arrow = trans.get();
        if (node->ConnectTrans(std::move(trans), doc)) {
            target->AddIncomingTrans(arrow);
            node->m_selectedTrans = arrow;
            // The open view takes the new row into its layout as well as into its editor.
            if (auto* view = dynamic_cast<CFsmView*>(doc->FindTableView(source))) {
                view->ReloadEditText();
                view->Rebuild(TRUE);
            }
            doc->OpenTableView(DiagramTableName(source), source, source, FALSE);
            const int cell = source->GetTransRowCellIndex(arrow->m_row);
            if (cell != -1)
                if (auto* view = dynamic_cast<CFsmView*>(doc->FindTableView(source)))
                    view->GotoPosition(-1, cell + 1, 0);
            doc->SetModifiedFlag();
        }
    }
    finish();
}

// Returns TRUE only when the arrow has really been deleted. The question comes before the commit,
// so answering no leaves the table view's edit untouched.
BOOL CFsmGraphicView::DeleteSelectedTrans() {
    CFsmDoc* doc = GetFsmDoc();
    CFsmGraphicObjectState* node = CurrentNode();
    if (doc == nullptr || node == nullptr || node->m_selectedTrans == nullptr)
        return FALSE;
    if (Ui().MessageBox(GetString(IDS_ASK_DELETE_TRANSITION), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    CTable* table = doc->GetCurrentTable();
    // The table view starts again from the table: an edit it holds goes in first, or nothing changes.
    CView* shown = doc->FindTableView(table);
    if (auto* view = dynamic_cast<IFsmView*>(shown); view != nullptr && !view->CommitEdit(FALSE)) {
        ReportCommitFailure(shown);
        return FALSE;
    }
    table->SetCursor(-3, FALSE);
    std::unique_ptr<CFsmGraphicObjectTrans> removed = node->DeleteTrans(nullptr);
    // The arrow is destroyed before the table view is set up again, and the selection is cleared
    // afterwards so that the deleted transition's state is no longer current.
    removed.reset();
    if (shown != nullptr)
        shown->OnInitialUpdate();
    doc->SetCurrentPos(nullptr);
    doc->SetModifiedFlag();
    update();
    return TRUE;
}

// Tells which keys the diagram wants for itself, and has to agree with OnKeyDown. Shift is not
// looked at, since Shift with an arrow key moves the diagram. Plus and minus count on the keypad
// only, where Control is allowed but Alt is not.
bool IsDiagramKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    switch (event.key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
    case Qt::Key_Space:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        return mods == Qt::NoModifier;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        return (event.modifiers() & Qt::KeypadModifier) != 0 && (mods & Qt::AltModifier) == 0;
    default:
        return false;
    }
}

// Returns TRUE when the key has been used; keyPressEvent passes the rest on to the base class.
BOOL CFsmGraphicView::OnKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return FALSE;
    const bool shift = (modifiers & Qt::ShiftModifier) != 0;
    const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
    const bool keypad = (modifiers & Qt::KeypadModifier) != 0;
    switch (key) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace: {
        CFsmGraphicObjectState* node = CurrentNode();
        // A selected arrow is deleted in preference to its state. The key counts as used even if
        // the user declines, so it never falls through to deleting the state.
        if (node != nullptr && node->m_selectedTrans != nullptr) {
            DeleteSelectedTrans();
            return TRUE;
        }
        const CTable* current = doc->GetCurrentTable();
        if (current == nullptr)
            return FALSE;
        // The "Always" table and the first state stay.
        if (current->GetStateKind() != CTable::STATE_ORDINARY)
            Ui().MessageBox(GetString(IDS_STATE_NOT_DELETABLE), MB_OK | MB_ICONEXCLAMATION);
        else
            DeleteState(nullptr);
        return TRUE;
    }
    case Qt::Key_Space:
        ResetViewSettings();
        return TRUE;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: {
        const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
        const bool vertical = key == Qt::Key_Up || key == Qt::Key_Down;
        if (shift) {
            // The step is 20 diagram units: Shift+Up moves everything by (0, -20). Without Shift
            // the view scrolls and the objects keep their positions.
            const int d = forward ? 20 : -20;
            doc->MoveAllGraphics(vertical ? 0 : d, vertical ? d : 0);
            repaint();
        } else if (vertical) {
            ScrollVert(forward ? TRUE : FALSE, 1);
        } else {
            ScrollHorz(forward ? TRUE : FALSE, 1);
        }
        return TRUE;
    }
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        if (!keypad)
            return FALSE;
        // Control changes the printer zoom, and with it the page size in diagram units; without it
        // the view itself is zoomed.
        if (ctrl)
            ChangePrinterZoom(key == Qt::Key_Plus ? TRUE : FALSE);
        else if (key == Qt::Key_Plus)
            ZoomIn(20);
        else
            ZoomOut(20);
        return TRUE;
    default:
        return FALSE;
    }
}

// ---- Qt events

void CFsmGraphicView::mousePressEvent(QMouseEvent* event) {
    const QPoint device = event->position().toPoint();
    const CPoint point = ToDiagram(device);
    // Stored before the handlers run, because moves are measured from this point.
    m_lastPoint = point;
    setFocus();
    // The drag threshold counts from where the button went down.
    m_lastMovePoint = device;
    const UINT flags = FlagsOf(event->buttons(), event->modifiers());
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(flags, point);
    else if (event->button() == Qt::RightButton)
        OnRButtonDown(flags, point);
}

void CFsmGraphicView::mouseReleaseEvent(QMouseEvent* event) {
    const CPoint point = ToDiagram(event->position().toPoint());
    const UINT flags = FlagsOf(event->buttons(), event->modifiers());
    // On a release buttons() no longer holds the button let go, so button() decides which handler
    // ends its action.
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(flags, point);
    else if (event->button() == Qt::RightButton)
        OnRButtonUp(flags, point);
}

void CFsmGraphicView::mouseMoveEvent(QMouseEvent* event) {
    OnMouseMove(FlagsOf(event->buttons(), event->modifiers()), event->position().toPoint());
}

// Qt sends this in place of the second press, so OnLButtonDown isn't called and no drag starts.
// The first press has already selected what is under the pointer.
void CFsmGraphicView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_dragMode != kIdle)
        return;
    m_lastPoint = ToDiagram(event->position().toPoint());
    OpenTableAt(m_lastPoint, (event->modifiers() & Qt::ControlModifier) != 0);
}

void CFsmGraphicView::keyPressEvent(QKeyEvent* event) {
    // The machine views' accelerators first (Shift+Delete cuts).
    if (!HandleAccelerator(event) && !OnKeyDown(event->key(), event->modifiers()))
        CFsmView::keyPressEvent(event);
}

void CFsmGraphicView::paintEvent(QPaintEvent* event) {
    if (m_dragMode == kIdle || m_pressImage.isNull()) {
        // Only what meets the invalidated area is drawn; the painter keeps to it anyway.
        CQtDC dc(this);
        const QRect r = event->rect();
        // QRect's right and bottom are the last pixels inside, whereas CRect's lie just outside,
        // hence the 1 added: a width of 10 from 0 has right 9 and becomes 10.
        const CRect area(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
        dc.FillSolidRect(area, GetSysColor(COLOR_WINDOW));
        // Points at a local variable, so it must be cleared again before this block is left.
        m_paintArea = &area;
        OnDraw(&dc);
        m_paintArea = nullptr;
        return;
    }
    {
        // The inner block ends this painter before CQtDC opens on the same widget, as Qt allows
        // only one active painter per device at a time.
        QPainter painter(this);
        painter.drawImage(0, 0, m_pressImage);
    }
    CQtDC dc(this);
    OnDraw(&dc);
}

/*
 * Shows the boxes, labels and connections of a project and turns mouse, wheel and keys into
 * selecting, dragging, scrolling and zooming. Zoom and scroll offset live in the document, and
 * PrepareMapping(), ToDiagram() and ToDevice() must apply them by the same formula. A drag moves
 * copies drawn as ghosts over a saved image; releasing the button writes the result to the
 * document, while losing the capture just drops the copies. The frame class closes the window
 * without deleting the document, and the services class at the end supplies the template for such
 * windows.
 */
#include "diagrams/VfsmDiagram.h"

#include "diagrams/FsmGraphicView.h"

#include "documents/MachineDiagramItems.h"
#include "documents/PrjDoc.h"
#include "documents/PropertyPanel.h"
#include "model/support/StringTable.h"
#include "platform/core/UiServices.h"
#include "platform/qt/DesktopServices.h"
#include "model/services/AppServices.h"
#include "platform/core/DocTemplate.h"
#include "platform/gdi/Pen.h"
#include "platform/qt/QtDC.h"
#include "platform/qt/SysColors.h"
#include "platform/qt/ToolTips.h"
#include "properties/ObjectPropPanel.h"
#include "print/PrintDialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr const char* kFrameKey = "SMSDiagram";
constexpr int kScrollStep = 30;
// In diagram units, so 50 is 5 mm, whereas kScrollStep is in pixels.
constexpr LONG kShiftStep = 50;
constexpr int kZoomMin = 10;
constexpr int kZoomMax = 150;

// Integer division toward zero, as the grid snaps.
LONG SnapValue(LONG v, LONG grid) {
    // With a grid of 25, 57 gives 50 and -57 gives -50. A grid of zero or less leaves the value
    // alone.
    return grid > 0 ? v / grid * grid : v;
}

} // namespace

CVfsmDiagram::CVfsmDiagram(QWidget* parent)
    : CQtView(parent),
      m_scrollBars(this, [this](CViewScrollBars::Bar bar, CViewScrollBars::Code code, int position) {
          CPrjDoc* doc = GetPrjDoc();
          if (doc == nullptr)
              return;
          const bool vert = bar == CViewScrollBars::kVert;
          // The amounts move the contents, not the view, so going up or left is positive.
          const auto by = [&](int d) { vert ? ScrollBy(0, d) : ScrollBy(d, 0); };
          switch (code) {
          case CViewScrollBars::kLineUp: by(kScrollStep); break;
          case CViewScrollBars::kLineDown: by(-kScrollStep); break;
          case CViewScrollBars::kPageUp: by(5 * kScrollStep); break;
          case CViewScrollBars::kPageDown: by(-5 * kScrollStep); break;
          // A bar position is the scroll offset with its sign turned: position 200 means an offset
          // of -200. The ranges are not computed again during tracking.
          case CViewScrollBars::kThumbTrack:
              (vert ? doc->m_scrollPos.y : doc->m_scrollPos.x) = -position;
              m_scrollBars.SetPos(bar, position);
              update();
              break;
          }
      }) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt then no longer clears the background, so paintEvent() has to cover the whole area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    RegisterCommands();
}

CVfsmDiagram::~CVfsmDiagram() {
    ClearDragCopies();
}

// Null without a document or with one of another class; the handlers test for that before they do
// anything.
CPrjDoc* CVfsmDiagram::GetPrjDoc() const {
    return dynamic_cast<CPrjDoc*>(GetDocument());
}

void CVfsmDiagram::RegisterCommands() {
    OnCommand(ID_SMS_DIAGRAM_DEFAULTS, [this] { RestoreDefaults(); });
    RegisterViewCommands();
}

int CVfsmDiagram::ViewZoom() const {
    const CPrjDoc* doc = GetPrjDoc();
    // "Zoom to all VFSM" may go beyond the steps' limits; a stored value of nothing still divides.
    return doc != nullptr ? std::clamp(doc->m_nZoom, 1, 10000) : 100;
}

// ---- mapping

void CVfsmDiagram::PrepareMapping(CDC* pDC) const {
    const CPrjDoc* doc = GetPrjDoc();
    const int zoom = ViewZoom();
    pDC->SetMapMode(MM_ANISOTROPIC);
    // A diagram unit is a tenth of a millimetre at zoom 100.
    pDC->SetWindowExt(25400, 25400);
    // 25400 units cover dpi times zoom pixels: at 96 dpi and zoom 100, 254 units, an inch, take 96
    // pixels.
    pDC->SetViewportExt(logicalDpiX() * zoom, logicalDpiY() * zoom);
    pDC->SetWindowOrg(0, 0);
    // The scroll offset is in pixels and therefore isn't scaled by the zoom.
    pDC->SetViewportOrg(doc != nullptr ? doc->m_scrollPos : CPoint());
}

// The inverse of PrepareMapping(): the offset is taken off first, then 96 pixels at 96 dpi and
// zoom 100 become 254 units. Decimals are cut off, so going there and back through ToDevice() can
// lose a little.
CPoint CVfsmDiagram::ToDiagram(QPoint device) const {
    const CPrjDoc* doc = GetPrjDoc();
    const int zoom = ViewZoom();
    const CPoint origin = doc != nullptr ? doc->m_scrollPos : CPoint();
    const auto toUnits = [zoom](int d, int dpi) {
        return static_cast<LONG>(double(d) * 25400.0 / (double(dpi) * zoom));
    };
    return {toUnits(device.x() - origin.x, logicalDpiX()), toUnits(device.y() - origin.y, logicalDpiY())};
}

// The offset is added after scaling: 254 units at 96 dpi and zoom 50 are 48 pixels from the
// diagram's origin.
QPoint CVfsmDiagram::ToDevice(CPoint diagram) const {
    const CPrjDoc* doc = GetPrjDoc();
    const int zoom = ViewZoom();
    const CPoint origin = doc != nullptr ? doc->m_scrollPos : CPoint();
    const auto toPixels = [zoom](LONG d, int dpi) { return int(double(d) * dpi * zoom / 25400.0); };
    return {toPixels(diagram.x, logicalDpiX()) + origin.x, toPixels(diagram.y, logicalDpiY()) + origin.y};
}

// ---- life cycle

void CVfsmDiagram::OnInitialUpdate() {
    CQtView::OnInitialUpdate();
    CPrjDoc* doc = GetPrjDoc();
    if (doc == nullptr)
        return;
    // The drawing tools must exist before the label texts are updated below, and OnDraw() paints
    // nothing without them.
    if (!m_drawSet.IsCreated())
        m_drawSet.Create();
    // A width of 0 means that the page was not read yet; later calls keep the one they have.
    if (m_printerPage.cx == 0) {
        CDiagramPrintSettings& settings = SmsDiagramPrintSettings();
        TakeDefaultPrinter(settings, 2);
        m_printerPage = settings.pageSize;
    }
    ClearDragCopies();
    m_rubberBand = false;
    m_pSelectedConn = nullptr;
    // Null when the view isn't inside an MDI window, and then size and position are left alone.
    auto* frame = dynamic_cast<QMdiSubWindow*>(dynamic_cast<QWidget*>(GetParentFrame()));
    if (frame != nullptr) {
        // As much of the area as a usual diagram needs.
        const QSize room = frame->parentWidget() != nullptr ? frame->parentWidget()->size() : QSize(1000, 700);
        frame->resize(std::min(room.width(), 1000), std::min(room.height(), 700));
        const CRect remembered = App().GetWindowRect(kFrameKey);
        if (remembered.Width() != 0 && frame->parentWidget() != nullptr) {
            // The remembered rectangle is in screen coordinates, as SaveFrameRect() stores it, and
            // setGeometry() wants those of the area.
            const QPoint at = frame->parentWidget()->mapFromGlobal(QPoint(remembered.left, remembered.top));
            // Never above or left of the area, keeping the size.
            frame->setGeometry(std::max(at.x(), 0), std::max(at.y(), 0), remembered.Width(), remembered.Height());
        }
    }
    // Updating the label texts needs a device context, and before the first paint this one-pixel
    // image provides it with the view's own mapping.
    QImage scratch(1, 1, QImage::Format_RGB32);
    {
        CQtDC dc(&scratch);
        PrepareMapping(&dc);
        const CFont old = dc.SelectObject(m_drawSet.m_labelFont);
        doc->UpdateLabelTexts(&dc);
        dc.SelectObject(old);
    }
    doc->ArrangeLabels(TRUE);
    m_labelsOutdated = false;
    // Until here SaveFrameRect() does nothing and resizeEvent() leaves the scroll bars' ranges
    // alone, so the resizing above isn't taken for a choice of the user.
    m_initialised = true;
    UpdateScrollBars();
    update();
}

// Remembers the window's place both in the document and in the application settings, in screen
// coordinates. An unchanged rectangle isn't written again.
void CVfsmDiagram::SaveFrameRect() {
    CPrjDoc* doc = GetPrjDoc();
    auto* frame = dynamic_cast<QMdiSubWindow*>(dynamic_cast<QWidget*>(GetParentFrame()));
    if (!m_initialised || doc == nullptr || frame == nullptr)
        return;
    const QPoint screen = frame->parentWidget() != nullptr ? frame->parentWidget()->mapToGlobal(frame->pos())
                                                            : frame->pos();
    const CRect rect = ToCRect(QRect(screen, frame->size()));
    if (rect == doc->m_frameRect)
        return;
    doc->m_frameRect = rect;
    App().SetWindowRect(kFrameKey, rect);
}

void CVfsmDiagram::OnUpdate(CView* pSender, LPARAM hint, CObject* pHint) {
    // The removed box must leave the selection, since DeselectAll() and dragging go through these
    // pointers later. The selected connection is dropped too, as it may have hung on that box.
    if (hint == HINT_PRJ_BOX_REMOVED && pHint != nullptr) {
        m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), static_cast<CGraphVfsm*>(pHint)),
                          m_selection.end());
        m_pSelectedConn = nullptr;
    }
    // Only noted here, because the update needs a device context; the next OnDraw() does it.
    if (hint == HINT_PRJ_CONNECTIONS)
        m_labelsOutdated = true;
    CQtView::OnUpdate(pSender, hint, pHint);
    update();
}

void CVfsmDiagram::OnActivateView(BOOL activate, CView* pActivateView, CView* pDeactiveView) {
    CQtView::OnActivateView(activate, pActivateView, pDeactiveView);
    if (activate)
        update();
}

// ---- drawing

void CVfsmDiagram::OnDraw(CDC* pDC) {
    CPrjDoc* doc = GetPrjDoc();
    if (doc == nullptr || !m_drawSet.IsCreated())
        return;
    const int saved = pDC->SaveDC();
    const bool screen = m_drawMode == DrawMode::kScreen;
    // In the other modes the mapping that the caller has set stays in force.
    if (screen)
        PrepareMapping(pDC);
    const CFont oldFont = pDC->SelectObject(m_drawSet.m_boxFont);
    pDC->SetBkMode(TRANSPARENT);
    if (m_labelsOutdated) {
        const CFont boxFont = pDC->SelectObject(m_drawSet.m_labelFont);
        doc->UpdateLabelTexts(pDC);
        pDC->SelectObject(boxFont);
        m_labelsOutdated = false;
    }
    // Needs the saved image as well as a running drag; otherwise the whole diagram is drawn.
    if (screen && !m_pressImage.isNull() && IsDragging()) {
        // Only the ghosts: the paint has laid the image of the press under them.
        pDC->SetROP2(R2_XORPEN);
        // Type 0 is a box and type 1 a label. Boxes are drawn first, then connections, then
        // labels.
        for (const auto& copy : m_dragCopies)
            if (copy->GetType() == 0)
                copy->DrawGhost(pDC, &m_drawSet);
        for (const auto& conn : m_connCopies)
            conn->DrawGhost(pDC, &m_drawSet);
        for (const auto& copy : m_dragCopies)
            if (copy->GetType() == 1)
                copy->DrawGhost(pDC, &m_drawSet);
        if (m_segmentCopy != nullptr)
            m_segmentCopy->DrawGhost(pDC, &m_drawSet);
    } else {
        if (screen)
            DrawPageLines(pDC);
        for (CGraphVfsm* item : doc->GetDiagramItems())
            item->Draw(pDC, &m_drawSet);
        // Drawn once more after the items so that it lies on top, and on the screen only.
        if (screen && m_pSelectedConn != nullptr)
            m_pSelectedConn->DrawHighlighted(pDC, &m_drawSet, TRUE);
    }
    pDC->SelectObject(oldFont);
    pDC->RestoreDC(saved);
}

// ---- page lines

int CVfsmDiagram::GetFitZoom() const {
    const CPrjDoc* doc = GetPrjDoc();
    if (doc == nullptr)
        return 100;
    // Without fitting, the chosen printer zoom applies, raised to at least 1 because callers
    // divide by it.
    if (doc->m_nFitToPage == 0)
        return std::max(doc->m_nPrinterZoom, 1);
    const CRect bounds = doc->GetDiagramBounds(TRUE);
    const CSize page = m_printerPage;
    // A diagram that already fits is not enlarged.
    if (page.cx <= 0 || page.cy <= 0 || (bounds.Width() <= page.cx && bounds.Height() <= page.cy))
        return 100;
    // The width decides first and the height corrects it: 4000 by 4000 units on a page of 2000 by
    // 1500 give 0.5, but 2000 high is too much, so 0.375 and a zoom of 37.
    double r = double(page.cx) / double(bounds.Width());
    if (double(bounds.Height()) * r > double(page.cy))
        r = double(page.cy) / double(bounds.Height());
    // A diagram more than a hundred pages across still has a zoom to divide by.
    return std::max(int(100.0 * r), 1);
}

int CVfsmDiagram::GetPageCount(int* columns, int* rows) const {
    const CPrjDoc* doc = GetPrjDoc();
    *columns = *rows = 0;
    if (doc == nullptr || m_printerPage.cx <= 0 || m_printerPage.cy <= 0)
        return 0;
    const CRect bounds = doc->GetDiagramBounds(TRUE);
    // The wide type keeps the product of a large extent and the zoom from overflowing.
    const long long zoom = std::max(doc->m_nPrinterZoom, 1);
    *columns = int(bounds.Width() * zoom / 100 / m_printerPage.cx + 1);
    *rows = int(bounds.Height() * zoom / 100 / m_printerPage.cy + 1);
    // Each direction counts the full pages plus one: 4500 units at zoom 50 are 2250, which on
    // pages of 2000 gives 1 + 1 columns.
    return *columns * *rows;
}

void CVfsmDiagram::DrawPageLines(CDC* pDC) const {
    const CPrjDoc* doc = GetPrjDoc();
    if (doc == nullptr || doc->m_nPageLines == 0 || m_printerPage.cx <= 0 || m_printerPage.cy <= 0)
        return;
    const int zoom = GetFitZoom();
    int columns = 1;
    int rows = 1;
    // A fitted diagram keeps the single page set above.
    if (doc->m_nFitToPage == 0)
        GetPageCount(&columns, &rows);
    // The grid is in diagram units, so it grows as the zoom falls: at 50 a page of 2000 covers
    // 4000 units. The minimum of 1 keeps the spacing above zero.
    const CPageGrid grid{std::max(double(m_printerPage.cx) * 100.0 / zoom, 1.0),
                         std::max(double(m_printerPage.cy) * 100.0 / zoom, 1.0)};
    ::DrawPageLines(pDC, doc->GetDiagramBounds(TRUE).TopLeft(), grid, columns, rows, false);
}

void CVfsmDiagram::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        // The image has the size of the widget, so the same rectangle serves as source and target.
        // During a drag OnDraw() then adds only the ghosts.
        if (!m_pressImage.isNull() && IsDragging())
            painter.drawImage(event->rect(), m_pressImage, event->rect());
        else
            painter.fillRect(rect(), QColor(255, 255, 255));
    }
    CQtDC dc(this);
    OnDraw(&dc);
    if (m_rubberBand && !m_band.isNull()) {
        QPainter painter(this);
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // drawRect() puts its right and bottom lines one pixel beyond the rectangle, hence the -1.
        painter.drawRect(m_band.adjusted(0, 0, -1, -1));
    }
}

// m_pressImage is already filled when OnDraw() runs, so IsDragging() must still be false for the
// whole diagram to get into it. The callers therefore take the image before they make the copies.
void CVfsmDiagram::TakePressImage() {
    m_pressImage = QImage(size(), QImage::Format_RGB32);
    m_pressImage.fill(QColor(255, 255, 255));
    CQtDC dc(&m_pressImage);
    OnDraw(&dc);
}

void CVfsmDiagram::resizeEvent(QResizeEvent* event) {
    m_scrollBars.Layout();
    CQtView::resizeEvent(event);
    if (m_initialised)
        UpdateScrollBars();
}

// ---- selection

CGraphVfsm* CVfsmDiagram::HitTest(CPoint point) {
    CPrjDoc* doc = GetPrjDoc();
    return doc != nullptr ? doc->DiagramItemFromPoint(point.x, point.y, TRUE) : nullptr;
}

void CVfsmDiagram::SelectItem(CGraphVfsm* pItem) {
    CPrjDoc* doc = GetPrjDoc();
    // The test of m_bSelected keeps an item from entering m_selection twice; the flag and the list
    // have to change together.
    if (pItem == nullptr || pItem->m_bSelected || doc == nullptr)
        return;
    pItem->m_bSelected = TRUE;
    m_selection.push_back(pItem);
    pItem->SelectConnections(doc->GetSelectionFlags());
    update();
}

void CVfsmDiagram::DeselectItem(CGraphVfsm* pItem) {
    if (pItem == nullptr || !pItem->m_bSelected)
        return;
    pItem->m_bSelected = FALSE;
    // Flags of 0 take back the marking of the connections that SelectItem() asked for.
    pItem->SelectConnections(0);
    m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), pItem), m_selection.end());
    update();
}

void CVfsmDiagram::DeselectAll() {
    // Not done through DeselectItem(), which would erase from the list while this loop walks it.
    for (CGraphVfsm* item : m_selection) {
        item->m_bSelected = FALSE;
        item->SelectConnections(0);
    }
    m_selection.clear();
    update();
}

void CVfsmDiagram::ShowSelectionProperties() {
    CPrjDoc* doc = GetPrjDoc();
    // The floating window is opened by a double click, not by each selection.
    if (doc == nullptr || ObjectPropertiesFloat())
        return;
    // Just one selected box has properties to show; for a label, several items or none the element
    // is null.
    CGenericElement* element =
        m_selection.size() == 1 && m_selection.front()->GetType() == 0 ? m_selection.front()->m_pElement : nullptr;
    doc->ShowObjectProperties(element);
}

// ---- mouse

void CVfsmDiagram::OnLButtonDown(UINT flags, QPoint point) {
    // What lies under the point decides: an item comes before a connection, and a connection
    // before empty space, where a rubber band starts. The press only sets the state that
    // OnMouseMove() and OnLButtonUp() act on.
    CPrjDoc* doc = GetPrjDoc();
    if (doc == nullptr)
        return;
    QToolTip::hideText();
    m_lastMouse = point;
    const CPoint p = ToDiagram(point);
    CGraphVfsm* hit = HitTest(p);
    if (m_pSelectedConn != nullptr) {
        m_pSelectedConn->m_bHighlighted = FALSE;
        m_pSelectedConn = nullptr;
        update();
    }
    m_pressPoint = p;
    m_draggingSegment = false;
    // Control toggles the item. Adding one allows the whole selection to be dragged, removing one
    // doesn't, and a press beside the items leaves the selection as it is.
    if (flags & kFlagControl) {
        m_draggingItems = false;
        if (hit != nullptr && hit->m_bSelected) {
            DeselectItem(hit);
        } else if (hit != nullptr) {
            SelectItem(hit);
            m_draggingItems = true;
        }
    } else if (hit != nullptr) {
        m_draggingItems = true;
        // A press on one of several selected items keeps them all, so that they can be dragged
        // together. If no drag follows, OnLButtonUp() reduces the selection to this one.
        if (!(hit->m_bSelected && m_selection.size() >= 2)) {
            DeselectAll();
            SelectItem(hit);
        }
    } else {
        int part = -1;
        m_draggingItems = false;
        if (CVfsmConn* conn = doc->ConnectionFromPoint(p.x, p.y, &part)) {
            DeselectAll();
            m_pSelectedConn = conn;
            conn->m_bHighlighted = TRUE;
            // Only a horizontal segment of the route can be shifted.
            m_draggingSegment = conn->m_nSelectedSegment != -1;
            update();
        } else {
            if (!(flags & kFlagShift))
                DeselectAll();
            m_rubberBand = true;
            m_bandStart = point;
            m_band = QRect();
        }
    }
    m_captured = true;
}

CRect CVfsmDiagram::Snapped(const CRect& rect) const {
    const CPrjDoc* doc = GetPrjDoc();
    if (doc == nullptr || !doc->GetSnapToGrid())
        return rect;
    const CSize grid = doc->GetGridSize();
    CRect out = rect;
    // The top left corner goes to the grid and the size stays: a left edge of 57 on a grid of 25
    // moves the rectangle by -7.
    out.OffsetRect(SnapValue(rect.left, grid.cx) - rect.left, SnapValue(rect.top, grid.cy) - rect.top);
    return out;
}

// Makes the ghosts for the selection and for the connections attached to it, already shifted by d.
// m_dragCopies gets the same order as m_selection, and copyOf and ApplyDrag() rely on equal
// indexes.
void CVfsmDiagram::StartDrag(CPoint d) {
    CPrjDoc* doc = GetPrjDoc();
    for (CGraphVfsm* item : m_selection) {
        std::unique_ptr<CGraphVfsm> copy;
        if (item->GetType() == 0) {
            copy = std::make_unique<CGraphVfsm>(0);
            *copy = *item;
        } else {
            // A label is of a derived class, and copying it into a plain CGraphVfsm would lose
            // that part.
            copy = item->Clone();
        }
        CRect rect = copy->m_rect;
        rect.OffsetRect(d.x, d.y);
        // Starting on the grid lets the later steps, which are whole grid cells, stay on it.
        copy->m_rect = Snapped(rect);
        m_dragCopies.push_back(std::move(copy));
    }
    const auto copyOf = [this](const CGraphVfsm* box) -> CGraphVfsm* {
        for (std::size_t i = 0; i < m_selection.size(); ++i)
            if (m_selection[i] == box)
                return m_dragCopies[i].get();
        return nullptr;
    };
    for (const auto& [key, conn] : doc->GetConnections()) {
        // One selected end is enough, because the route changes with either box.
        const bool moves = (conn->m_pSource != nullptr && conn->m_pSource->m_bSelected) ||
                           (conn->m_pTarget != nullptr && conn->m_pTarget->m_bSelected);
        if (!moves)
            continue;
        std::unique_ptr<CVfsmConn> clone = conn->Clone();
        // The clone lets go of the real label; where that label is dragged too, its copy is tied
        // to the clone instead.
        clone->m_pLabel = nullptr;
        for (std::size_t i = 0; i < m_selection.size(); ++i)
            if (m_selection[i]->GetType() == 1 && static_cast<CVfsmLabel*>(m_selection[i])->m_pConn == conn)
                static_cast<CVfsmLabel*>(m_dragCopies[i].get())->m_pConn = clone.get();
        // An end that is being dragged now points to its copy, while the other end still points to
        // the real box.
        if (CGraphVfsm* c = copyOf(conn->m_pSource))
            clone->m_pSource = c;
        if (CGraphVfsm* c = copyOf(conn->m_pTarget))
            clone->m_pTarget = c;
        clone->Offset(d.x, d.y);
        m_connCopies.push_back(std::move(clone));
    }
}

// Gives the part of the window that the ghosts can touch. The areas are joined in diagram units
// with their margins, then converted, and 4 pixels are added all round, which also covers decimals
// lost in ToDevice().
QRect CVfsmDiagram::GhostArea() const {
    CRect area;
    const auto add = [&area](const CRect& r) { area.UnionRect(area, r); };
    for (const auto& copy : m_dragCopies) {
        CRect r = copy->m_rect;
        r.InflateRect(40, 40); // shadow, ports and pen
        add(r);
    }
    for (const auto& conn : m_connCopies) {
        // A connection may run in any direction, so the corners are put in order first.
        CRect r(std::min(conn->m_start.x, conn->m_end.x), std::min(conn->m_start.y, conn->m_end.y),
                std::max(conn->m_start.x, conn->m_end.x), std::max(conn->m_start.y, conn->m_end.y));
        if (conn->m_pTarget != nullptr)
            r.UnionRect(r, conn->m_pTarget->m_textRect);
        if (conn->m_pSource != nullptr)
            r.UnionRect(r, conn->m_pSource->m_textRect);
        if (conn->m_pLabel != nullptr)
            r.UnionRect(r, conn->m_pLabel->m_rect);
        r.InflateRect(80, 80); // the routes' loops beside the boxes, arrow heads and markers
        add(r);
    }
    return QRect(ToDevice(area.TopLeft()), ToDevice(area.BottomRight())).adjusted(-4, -4, 4, 4);
}

// Shifts a copy of the selected connection; the real one gets the offsets in OnLButtonUp(). The
// caller makes sure that m_pSelectedConn is set.
void CVfsmDiagram::MoveSegment(LONG dy) {
    CPrjDoc* doc = GetPrjDoc();
    const bool first = m_pSelectedConn->m_nSelectedSegment == 0;
    if (m_segmentCopy == nullptr) {
        TakePressImage();
        m_segmentCopy = m_pSelectedConn->Clone();
        m_segmentCopy->m_pLabel = nullptr;
        m_segmentY = (first ? m_segmentCopy->m_nFirstOffset : m_segmentCopy->m_nSecondOffset) + dy;
    } else {
        m_segmentY += dy;
    }
    // m_segmentY stays unsnapped so that small moves add up. On a grid of 25, steps of 5 from 50
    // show 50 until the sum reaches 75; snapping the sum itself would swallow them.
    LONG y = m_segmentY;
    if (doc->GetSnapToGrid())
        y = SnapValue(y, doc->GetGridSize().cy);
    (first ? m_segmentCopy->m_nFirstOffset : m_segmentCopy->m_nSecondOffset) = y;
    update();
}

void CVfsmDiagram::StepDrag(CPoint step) {
    for (auto& copy : m_dragCopies)
        copy->m_rect.OffsetRect(step.x, step.y);
    for (auto& conn : m_connCopies)
        conn->Offset(step.x, step.y);
}

// Serves a segment drag, an item drag or the rubber band, in this order. m_lastMouse moves on at
// the end, so each call sees just the way since the previous one.
void CVfsmDiagram::OnMouseMove(UINT, QPoint point) {
    CPrjDoc* doc = GetPrjDoc();
    if (doc == nullptr)
        return;
    const CPoint p = ToDiagram(point);
    const CPoint last = ToDiagram(m_lastMouse);
    const CPoint d(p.x - last.x, p.y - last.y);
    if (m_draggingSegment && m_captured && m_pSelectedConn != nullptr) {
        if (d.y != 0)
            MoveSegment(d.y);
    } else if (m_draggingItems && m_captured && !m_selection.empty()) {
        if (m_dragCopies.empty()) {
            const QPoint delta = point - m_lastMouse;
            // The drag begins after more than 2 pixels in one direction, and d then holds the
            // whole way from the press.
            if (std::abs(delta.x()) > 2 || std::abs(delta.y()) > 2) {
                TakePressImage();
                StartDrag(d);
                update();
            } else {
                return; // the press point stays the reference until the drag starts
            }
        } else {
            CPoint step = d;
            if (doc->GetSnapToGrid()) {
                const CSize g = doc->GetGridSize();
                // Counts the grid lines crossed: from 48 to 52 on a grid of 25 the cell goes from
                // 1 to 2, so the step is 25, while a move within a cell gives 0.
                step = CPoint((p.x / g.cx - last.x / g.cx) * g.cx, (p.y / g.cy - last.y / g.cy) * g.cy);
            }
            // Only where the ghosts were and are now is painted again.
            const QRect before = GhostArea();
            StepDrag(step);
            update(before | GhostArea());
        }
    } else if (m_rubberBand) {
        UpdateBand(point);
    }
    m_lastMouse = point;
}

void CVfsmDiagram::UpdateBand(QPoint point) {
    CPrjDoc* doc = GetPrjDoc();
    // Normalized, because the band may be drawn up or to the left.
    m_band = QRect(m_bandStart, point).normalized();
    const CPoint a = ToDiagram(m_band.topLeft());
    const CPoint b = ToDiagram(m_band.bottomRight());
    // The right and bottom of a CRect lie outside it, those of a QRect inside, hence the + 1. It
    // also makes a band of a single point hit something.
    const CRect band(a.x, a.y, b.x + 1, b.y + 1);
    for (CGraphVfsm* item : doc->GetDiagramItems()) {
        // Labels that aren't shown can't be caught by the band.
        if (item->GetType() == 1 && !static_cast<CVfsmLabel*>(item)->m_bShown)
            continue;
        CRect common;
        // Touching an item is enough. Both calls return at once when the state already fits, so
        // repeating them on each move does no harm.
        if (common.IntersectRect(item->m_rect, band))
            SelectItem(item);
        else
            DeselectItem(item);
    }
    update();
}

void CVfsmDiagram::ApplyDrag() {
    CPrjDoc* doc = GetPrjDoc();
    for (std::size_t i = 0; i < m_dragCopies.size() && i < m_selection.size(); ++i) {
        CGraphVfsm* real = m_selection[i];
        const CRect target = m_dragCopies[i]->m_rect;
        // An item that ended where it began isn't passed to the document.
        if (real->m_rect != target)
            doc->SetDiagramItemRect(real, target);
    }
}

void CVfsmDiagram::OnLButtonUp(UINT flags, QPoint point) {
    CPrjDoc* doc = GetPrjDoc();
    if (doc == nullptr)
        return;
    m_lastMouse = point;
    const CPoint p = ToDiagram(point);
    if (m_draggingSegment) {
        m_draggingSegment = false;
        // Without a copy the segment was only clicked, and the document isn't marked as modified.
        if (m_segmentCopy != nullptr && m_pSelectedConn != nullptr) {
            m_pSelectedConn->m_nFirstOffset = m_segmentCopy->m_nFirstOffset;
            m_pSelectedConn->m_nSecondOffset = m_segmentCopy->m_nSecondOffset;
            m_segmentCopy.reset();
            // Dropping the image lets the next paint draw the real diagram again.
            m_pressImage = QImage();
            doc->SetModifiedFlag();
        }
        update();
        UpdateScrollBars();
        m_captured = false;
        return;
    }
    if (m_rubberBand) {
        m_rubberBand = false;
        m_band = QRect();
        update();
    } else {
        if (!(flags & kFlagControl) && p == m_pressPoint && m_dragCopies.empty()) {
            // A click without a move: only the item under it stays selected.
            DeselectAll();
            m_captured = false;
            // The press is repeated without keys and selects what lies under the point. On empty
            // space it would start a band, which the next line takes back.
            OnLButtonDown(0, point);
            m_rubberBand = false;
        }
        m_pressPoint = p;
        if (!m_dragCopies.empty()) {
            // Has to come before ClearDragCopies(), since the new rectangles are read from the
            // copies.
            ApplyDrag();
            ClearDragCopies();
            m_pressImage = QImage();
            UpdateScrollBars();
            update();
        }
        m_draggingItems = false;
    }
    m_captured = false;
    ShowSelectionProperties();
}

void CVfsmDiagram::OnLButtonDblClk(UINT flags, QPoint point) {
    CPrjDoc* doc = GetPrjDoc();
    if (doc == nullptr)
        return;
    CGraphVfsm* hit = HitTest(ToDiagram(point));
    // Only a box with an element behind it reacts, so labels and empty space are left out.
    if (hit == nullptr || hit->GetType() != 0 || hit->m_pElement == nullptr)
        return;
    if (flags & kFlagShift) {
        doc->OpenTypeFileOfObject(hit->m_pElement);
        return;
    }
    // The floating window shows itself; the docked panel may have been closed.
    if (doc->ShowObjectProperties(hit->m_pElement) && !ObjectPropertiesFloat())
        ShowObjectPropertyBar();
}

void CVfsmDiagram::ClearDragCopies() {
    m_dragCopies.clear();
    m_connCopies.clear();
}

// Gives up whatever is in progress. Dragged items and segments have moved only as copies, so the
// document keeps its positions and offsets; items the rubber band has selected stay selected.
void CVfsmDiagram::EndDrag() {
    ClearDragCopies();
    m_segmentCopy.reset();
    m_draggingSegment = false;
    m_pressImage = QImage();
    m_draggingItems = false;
    m_rubberBand = false;
    m_captured = false;
    update();
}

void CVfsmDiagram::OnCaptureChanged() {
    EndDrag();
}

UINT CVfsmDiagram::FlagsOf(Qt::KeyboardModifiers modifiers) const {
    return DiagramKeyFlags(modifiers);
}

void CVfsmDiagram::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(FlagsOf(event->modifiers()), event->position().toPoint());
    setFocus();
}

void CVfsmDiagram::mouseMoveEvent(QMouseEvent* event) {
    OnMouseMove(FlagsOf(event->modifiers()), event->position().toPoint());
}

void CVfsmDiagram::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(FlagsOf(event->modifiers()), event->position().toPoint());
}

void CVfsmDiagram::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // Qt sends a double click in place of the second press, so the press is handled here first.
    OnLButtonDown(FlagsOf(event->modifiers()), event->position().toPoint());
    OnLButtonDblClk(FlagsOf(event->modifiers()), event->position().toPoint());
}

// ---- zoom, scrolling and keys

void CVfsmDiagram::Zoom(int step) {
    CPrjDoc* doc = GetPrjDoc();
    if (doc == nullptr || step == 0)
        return;
    // The point that stays in place is the centre of the selection, or of the visible area when
    // nothing is selected.
    QRect anchorArea = m_scrollBars.ClientRect();
    if (!m_selection.empty()) {
        QRect united;
        for (CGraphVfsm* item : m_selection)
            united |= QRect(ToDevice(item->m_rect.TopLeft()), ToDevice(item->m_rect.BottomRight()));
        anchorArea = united;
    }
    const QPoint centre = anchorArea.center();
    // Must be computed before the zoom changes, as ToDiagram() reads the zoom from the document.
    const CPoint a = ToDiagram(centre);
    // A step beyond a limit stops at it: 145 and 10 more give 150.
    const int zoom = std::clamp(doc->m_nZoom + step, kZoomMin, kZoomMax);
    // At a limit nothing changes, and the document isn't marked as modified.
    if (zoom == doc->m_nZoom)
        return;
    doc->m_nZoom = zoom;
    const QPoint moved = ToDevice(a);
    // Brings the anchor back to its pixel: if it was at 400 and the new zoom puts it at 440, the
    // offset changes by -40. The scroll bars are left to the caller.
    doc->m_scrollPos.Offset(centre.x() - moved.x(), centre.y() - moved.y());
    doc->SetModifiedFlag();
    m_labelsOutdated = true;
    update();
}

// Moves the contents by pixels, positive to the right and down. There is no limit here; the
// diagram can be pushed out of sight.
void CVfsmDiagram::ScrollBy(int dx, int dy) {
    CPrjDoc* doc = GetPrjDoc();
    if (doc == nullptr)
        return;
    doc->m_scrollPos.Offset(dx, dy);
    UpdateScrollBars();
    update();
}

void CVfsmDiagram::UpdateScrollBars() {
    CPrjDoc* doc = GetPrjDoc();
    if (doc == nullptr)
        return;
    const CRect bounds = doc->GetDiagramBounds(TRUE);
    const CPoint origin = doc->m_scrollPos;
    // Without the scroll offset the range depends on the diagram and the zoom alone, and the
    // offset goes into the position instead.
    const QPoint tl = ToDevice(bounds.TopLeft()) - QPoint(origin.x, origin.y);
    const QPoint br = ToDevice(bounds.BottomRight()) - QPoint(origin.x, origin.y);
    m_scrollBars.SetRange(CViewScrollBars::kHorz, tl.x(), std::max(tl.x(), br.x()));
    m_scrollBars.SetRange(CViewScrollBars::kVert, tl.y(), std::max(tl.y(), br.y()));
    m_scrollBars.SetPos(CViewScrollBars::kHorz, -origin.x);
    m_scrollBars.SetPos(CViewScrollBars::kVert, -origin.y);
}

void CVfsmDiagram::RestoreDefaults() {
    CPrjDoc* doc = GetPrjDoc();
    if (doc == nullptr)
        return;
    doc->ResetDiagramView(TRUE);
    m_labelsOutdated = true;
    UpdateScrollBars();
    update();
}

// TRUE means that the key was used; on FALSE keyPressEvent() passes it to the base class.
BOOL CVfsmDiagram::OnKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    CPrjDoc* doc = GetPrjDoc();
    if (doc == nullptr)
        return FALSE;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const auto arrow = [&](LONG dx, LONG dy) {
        // With Shift the items themselves move by kShiftStep units. Otherwise the view scrolls,
        // and the contents go against the arrow, hence the minus signs.
        if (shift) {
            doc->OffsetDiagramItems(dx * kShiftStep, dy * kShiftStep);
            update();
        } else {
            ScrollBy(-dx * kScrollStep, -dy * kScrollStep);
        }
    };
    switch (key) {
    case Qt::Key_Space:
        doc->ResetDiagramView(TRUE);
        UpdateScrollBars();
        update();
        return TRUE;
    case Qt::Key_Left: arrow(-1, 0); return TRUE;
    case Qt::Key_Right: arrow(1, 0); return TRUE;
    case Qt::Key_Up: arrow(0, -1); return TRUE;
    case Qt::Key_Down: arrow(0, 1); return TRUE;
    case Qt::Key_M:
        doc->m_nPageLines = doc->m_nPageLines != 0 ? 0 : 1;
        update();
        return TRUE;
    case Qt::Key_Plus:
        // Zooms only with Control and the key of the numeric keypad.
        if (!ctrl || !(modifiers & Qt::KeypadModifier))
            return FALSE;
        Zoom(10);
        UpdateScrollBars();
        return TRUE;
    case Qt::Key_Minus:
        if (!ctrl || !(modifiers & Qt::KeypadModifier))
            return FALSE;
        Zoom(-10);
        UpdateScrollBars();
        return TRUE;
    default:
        return FALSE;
    }
}

void CVfsmDiagram::keyPressEvent(QKeyEvent* event) {
    if (!OnKeyDown(event->key(), event->modifiers()))
        CQtView::keyPressEvent(event);
}

void CVfsmDiagram::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        // Qt reports 120 for a usual wheel notch, which makes 30 pixels here.
        const QPoint delta = event->angleDelta() / 120 * kScrollStep;
        ScrollBy(delta.x(), delta.y());
        return;
    }
    // Fine wheels send less than a notch at a time, so the rest is kept: three events of 50 make
    // 150, which is one notch with 30 left over.
    m_wheelRest += event->angleDelta();
    const int notches = m_wheelRest.y() / 120;
    m_wheelRest.ry() -= notches * 120;
    if (notches != 0) {
        // Turning the wheel forward gives positive notches and makes the diagram smaller.
        Zoom(-10 * notches);
        UpdateScrollBars();
    }
}

// Expects diagram coordinates. An item comes before a connection; a label gives its name, a box
// also its type. On a connection, part 1 names the target and part 2 lists the objects, one to a
// line. Anything else gives an empty text.
std::string CVfsmDiagram::BuildTooltip(CPoint point) {
    CPrjDoc* doc = GetPrjDoc();
    if (doc == nullptr)
        return {};
    if (CGraphVfsm* hit = HitTest(point))
        return hit->GetType() == 1 ? hit->GetName() : hit->GetName() + " (" + hit->GetTypeName() + ")";
    int part = -1;
    CVfsmConn* conn = doc->ConnectionFromPoint(point.x, point.y, &part);
    if (conn == nullptr)
        return {};
    if (part == 1 && conn->m_nMachineRefs > 0 && conn->m_pTarget != nullptr)
        return conn->m_pTarget->GetName();
    if (part == 2 && (conn->m_nCommands > 0 || conn->m_nSharedObjects > 0)) {
        std::string text;
        for (const std::string& name : doc->GetConnectionObjectNames(*conn))
            text += (text.empty() ? "" : "\n") + name;
        return text;
    }
    return {};
}

bool CVfsmDiagram::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // Reported as handled, so no tip appears during a drag.
        if (IsDragging())
            return true;
        auto* help = static_cast<QHelpEvent*>(event);
        ShowTip(help, BuildTooltip(ToDiagram(help->pos())), this);
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override makes Qt deliver these keys as ordinary key presses instead of
        // triggering a shortcut, so OnKeyDown() gets them. The four arrow codes follow one another
        // from Left to Down.
        if (key->key() == Qt::Key_M || key->key() == Qt::Key_Space ||
            (key->key() >= Qt::Key_Left && key->key() <= Qt::Key_Down)) {
            event->accept();
            return true;
        }
    }
    return CQtView::event(event);
}

// Qt's own closing is refused because DestroyWindow() removes the frame. The rectangle is saved
// while the view still exists, and automatic deletion is switched off meanwhile so that the
// document outlives its window. Its earlier setting is put back afterwards.
void CFsmDiagramFrame::closeEvent(QCloseEvent* event) {
    event->ignore();
    CDocument* doc = GetActiveView() != nullptr ? GetActiveView()->GetDocument() : nullptr;
    if (doc == nullptr) {
        DestroyWindow();
        return;
    }
    if (auto* view = dynamic_cast<CVfsmDiagram*>(GetActiveView()))
        view->SaveFrameRect();
    const BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;
    DestroyWindow();
    doc->m_bAutoDelete = autoDelete;
}

// ---- window services

CPrjWindowServices::CPrjWindowServices(QMdiArea* area)
    : m_template(std::make_unique<CDocTemplate>(10, [] { return static_cast<CDocument*>(nullptr); }, std::string())) {
    // The template's document factory yields null, so it supplies frames and views only, for
    // documents that exist already.
    m_template->SetFrameFactory(MakeMdiFrameFactory(
        area, [] { return new CVfsmDiagram; },
        [](CDocTemplate* t, CQtView* v) -> CMdiChildWnd* { return new CFsmDiagramFrame(t, v); }));
    SetPrjWindows(this);
}

CPrjWindowServices::~CPrjWindowServices() {
    // Signs off only if this object is still the registered one, so a successor stays in place.
    if (PrjWindows() == this)
        SetPrjWindows(nullptr);
}

// How much of the diagram the view shows and where: zoom in percent, the fit zoom of "Zoom to all
// states", scrolling in steps of 20 diagram units with bars that grow past their ends, and the page
// settings (page lines, fit to page, printer zoom). Every change but "Zoom to all states" marks the
// document modified.

#include "diagrams/FsmGraphicView.h"

#include "documents/FsmDoc.h"
#include "model/diagram/FsmGraphicObject.h"
#include "model/table/Table.h"
#include "platform/core/CmdTarget.h"
#include "platform/gdi/Mapping.h"
#include "print/PrinterCore.h"

#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kScrollUnit = 20; // diagram units a scroll step
// A page step in the bar's trough moves the view by 5 * 20 = 100 diagram units.
constexpr int kPageSteps = 5;
// Qt reports wheel turns in eighths of a degree, and a usual notch of 15 degrees gives 120.
constexpr int kWheelNotch = 120;
constexpr int kWheelSteps = 3;

// Turns a computed extent into one the mapping can use. An extent of 0 would leave the mapping
// without a scale, so even repeated zooming out stops at 1.
LONG ZoomAxis(double value) {
    // Never below 1, and kept far inside the range of the mapping's extents.
    return LONG(std::clamp(value, 1.0, 1e6));
}

} // namespace

// Binds the zoom and page commands to their handlers. The enabling rules here repeat the
// conditions those features depend on, so a change to one must be made in both places.
void CFsmGraphicView::RegisterCommands() {
    OnCommand(ID_DIAGRAM_RESTORE_DEFAULTS, [this] { ResetViewSettings(); });
    OnCommand(ID_DIAGRAM_ZOOM_ALL, [this] { ZoomToAll(); });
    OnCommand(ID_DIAGRAM_PAGE_LINES, [this] { TogglePageLines(); });
    OnUpdateCommand(ID_DIAGRAM_PAGE_LINES, [this](CCmdUI& ui) {
        const CFsmDoc* doc = GetFsmDoc();
        ui.SetCheck(doc != nullptr && doc->ViewSettings().printPageLines != 0 ? 1 : 0);
        ui.Enable(m_hasPrinter ? TRUE : FALSE);
    });
    // Shared by both printer zoom commands. It asks for the same state that ChangePrinterZoom
    // checks: page lines shown and fit to page off. The printer is checked only here.
    const auto printerZoomUpdate = [this](CCmdUI& ui) {
        const CFsmDoc* doc = GetFsmDoc();
        ui.Enable(doc != nullptr && m_hasPrinter && doc->ViewSettings().printOnePage == 0 &&
                          doc->ViewSettings().printPageLines != 0
                      ? TRUE
                      : FALSE);
    };
    OnCommand(ID_DIAGRAM_PRINTER_ZOOM_IN, [this] { ChangePrinterZoom(TRUE); });
    OnUpdateCommand(ID_DIAGRAM_PRINTER_ZOOM_IN, printerZoomUpdate);
    OnCommand(ID_DIAGRAM_PRINTER_ZOOM_OUT, [this] { ChangePrinterZoom(FALSE); });
    OnUpdateCommand(ID_DIAGRAM_PRINTER_ZOOM_OUT, printerZoomUpdate);
    OnCommand(ID_DIAGRAM_FIT_TO_PAGE, [this] { ToggleFitToPage(); });
    OnUpdateCommand(ID_DIAGRAM_FIT_TO_PAGE, [this](CCmdUI& ui) {
        const CFsmDoc* doc = GetFsmDoc();
        ui.SetCheck(doc != nullptr && doc->ViewSettings().printOnePage != 0 ? 1 : 0);
        ui.Enable(doc != nullptr && m_hasPrinter && doc->ViewSettings().printPageLines != 0 ? TRUE : FALSE);
    });
}

// Copies the document's scroll state to the bars, which hold no state of their own that the view
// relies on. It must follow each change to the positions or ranges.
void CFsmGraphicView::SyncScrollBars() {
    const CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return;
    const CFsmViewSettings& vs = doc->ViewSettings();
    // The range is set before the position, so that a position that has just grown past the old
    // maximum fits when it arrives.
    m_scrollBars.SetRange(CViewScrollBars::kVert, vs.vScrollMin, vs.vScrollMax);
    m_scrollBars.SetPos(CViewScrollBars::kVert, vs.vScrollPos);
    m_scrollBars.SetRange(CViewScrollBars::kHorz, vs.hScrollMin, vs.hScrollMax);
    m_scrollBars.SetPos(CViewScrollBars::kHorz, vs.hScrollPos);
}

namespace {

// One bar's steps: past the end the range grows, and above the start the position stays at 1
// while the origin still moves, so the user can scroll beyond the diagram without end.
void ScrollSteps(bool forward, int steps, int& position, int& maximum, LONG& origin) {
    if (forward) {
        position += steps;
        // With position 98, maximum 100 and 5 steps, the position becomes 103 and the maximum 105,
        // so the position stays inside the range.
        if (position > maximum)
            maximum += steps;
        origin += kScrollUnit * steps;
    } else {
        position -= steps;
        // With position 3 and 5 steps back, the position is held at 1 and the maximum grows by 5,
        // yet the origin still moves the full 100 units.
        if (position < 1) {
            position = 1;
            maximum += steps;
        }
        origin -= kScrollUnit * steps;
    }
}

} // namespace

// Moves the document's own scroll fields through references, then shows the result on the bars and
// repaints.
void CFsmGraphicView::ScrollVert(BOOL down, int steps) {
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return;
    CFsmViewSettings& vs = doc->ViewSettings();
    ScrollSteps(down != FALSE, steps, vs.vScrollPos, vs.vScrollMax, vs.viewportOrigin.y);
    SyncScrollBars();
    update();
    doc->SetModifiedFlag();
}

void CFsmGraphicView::ScrollHorz(BOOL right, int steps) {
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return;
    CFsmViewSettings& vs = doc->ViewSettings();
    ScrollSteps(right != FALSE, steps, vs.hScrollPos, vs.hScrollMax, vs.viewportOrigin.x);
    SyncScrollBars();
    update();
    doc->SetModifiedFlag();
}

// Turns an absolute bar position into a relative scroll, so that the origin moves along with it.
// From position 7 to 12 this is 5 steps down, or 100 diagram units.
void CFsmGraphicView::ScrollVertTo(int position) {
    const CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return;
    const int d = position - doc->ViewSettings().vScrollPos;
    ScrollVert(d < 0 ? FALSE : TRUE, std::abs(d));
}

void CFsmGraphicView::ScrollHorzTo(int position) {
    const CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return;
    const int d = position - doc->ViewSettings().hScrollPos;
    ScrollHorz(d < 0 ? FALSE : TRUE, std::abs(d));
}

void CFsmGraphicView::OnVScroll(UINT code, int position) {
    switch (code) {
    case CViewScrollBars::kLineUp:
        ScrollVert(FALSE, 1);
        break;
    case CViewScrollBars::kLineDown:
        ScrollVert(TRUE, 1);
        break;
    case CViewScrollBars::kPageUp:
        ScrollVert(FALSE, kPageSteps);
        break;
    case CViewScrollBars::kPageDown:
        ScrollVert(TRUE, kPageSteps);
        break;
    // The drag is followed live: each tracked position is compared with the one stored by the
    // previous call, so only the difference is scrolled.
    case CViewScrollBars::kThumbTrack:
        ScrollVertTo(position);
        break;
    default:
        break;
    }
}

void CFsmGraphicView::OnHScroll(UINT code, int position) {
    switch (code) {
    case CViewScrollBars::kLineUp:
        ScrollHorz(FALSE, 1);
        break;
    case CViewScrollBars::kLineDown:
        ScrollHorz(TRUE, 1);
        break;
    case CViewScrollBars::kPageUp:
        ScrollHorz(FALSE, kPageSteps);
        break;
    case CViewScrollBars::kPageDown:
        ScrollHorz(TRUE, kPageSteps);
        break;
    case CViewScrollBars::kThumbTrack:
        ScrollHorzTo(position);
        break;
    default:
        break;
    }
}

// Maps two opposite corners and subtracts them, so the scroll origin cancels out and only the zoom
// affects the result.
CSize CFsmGraphicView::ClientSizeInDiagram() const {
    const QRect client = ClientRect();
    const CPoint topLeft = ToDiagram(QPoint(0, 0));
    const CPoint bottomRight = ToDiagram(QPoint(client.width(), client.height()));
    return {bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

// Puts the point in the middle of the window at the zoom now in force. The caller must have made
// sure that there is a document.
void CFsmGraphicView::CentreOn(CPoint point) {
    CFsmDoc* doc = GetFsmDoc();
    const CSize client = ClientSizeInDiagram();
    doc->ViewSettings().viewportOrigin = CPoint(point.x - client.cx / 2, point.y - client.cy / 2);
}

// Multiplies both extents by the factor and re-centres the view. ZoomIn and ZoomOut check for a
// document before they call it.
void CFsmGraphicView::ApplyZoom(double factor, bool growUnchanged) {
    CFsmDoc* doc = GetFsmDoc();
    // The current object comes to the window's centre; without one, the point at the centre stays.
    const CTable* current = doc->GetCurrentTable();
    const CFsmGraphicObject* object = current != nullptr ? current->GetGraphicObject() : nullptr;
    const QRect client = ClientRect();
    // The centre is taken before the extents change; measured afterwards, the same window pixel
    // would stand for another diagram point.
    CPoint centre = object != nullptr ? object->m_position
                                      : ToDiagram(QPoint(client.width() / 2, client.height() / 2));
    CSize& zoom = doc->ViewSettings().viewportExtent;
    const CSize old = zoom;
    zoom.cx = ZoomAxis(std::trunc(double(zoom.cx) * factor));
    zoom.cy = ZoomAxis(std::trunc(double(zoom.cy) * factor));
    // Truncation can swallow a small enlargement: 5 * 1.1 gives 5.5 and then 5 again. Adding 1
    // keeps zooming in from getting stuck. Zooming out needs no such help, because truncation
    // already lowers the value.
    if (growUnchanged) {
        if (zoom.cx == old.cx)
            ++zoom.cx;
        if (zoom.cy == old.cy)
            ++zoom.cy;
    }
    // Called last, because the visible size it halves must be that of the new zoom.
    CentreOn(centre);
}

void CFsmGraphicView::ZoomIn(int percent) {
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return;
    CFsmViewSettings& vs = doc->ViewSettings();
    const double factor = 1.0 + percent / 100.0;
    // Leaving the fit zoom continues from the fitted scale in altViewportExtent, not from the
    // extent that was in use before the fit.
    if (vs.zoomMode == 1) {
        vs.zoomMode = 0;
        if (vs.altViewportExtent.cx > 150)
            vs.viewportExtent = CSize(160, 160);
        else
            vs.viewportExtent = CSize(ZoomAxis(std::floor(vs.altViewportExtent.cx * factor)),
                                      ZoomAxis(std::floor(vs.altViewportExtent.cy * factor)));
        update();
    }
    // The limit is tested before the step and on the width only, so a step may pass it: 149
    // enlarged by 10 percent becomes 163, and the next call then changes nothing.
    if (vs.viewportExtent.cx < 150) {
        ApplyZoom(factor, true);
        update();
    }
    doc->SetModifiedFlag();
}

void CFsmGraphicView::ZoomOut(int percent) {
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return;
    CFsmViewSettings& vs = doc->ViewSettings();
    const double factor = 1.0 - percent / 100.0;
    if (vs.zoomMode == 1) {
        vs.zoomMode = 0;
        // A fitted scale under 10 is brought up to exactly 10, which the test below then leaves
        // alone.
        if (vs.altViewportExtent.cx < 10)
            vs.viewportExtent = CSize(10, 10);
        else
            vs.viewportExtent = CSize(ZoomAxis(std::floor(vs.altViewportExtent.cx * factor)),
                                      ZoomAxis(std::floor(vs.altViewportExtent.cy * factor)));
        update();
    }
    // As in ZoomIn, the limit is tested before the step: 11 reduced by 10 percent gives 9.9,
    // stored as 9, and zooming out ends there.
    if (vs.viewportExtent.cx > 10) {
        ApplyZoom(factor, false);
        update();
    }
    doc->SetModifiedFlag();
}

// Picks the scale at which the whole diagram extent fits the window and places its top left corner
// at the origin.
void CFsmGraphicView::ZoomToAll() {
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return;
    const CRect extent = doc->GetDiagramExtent();
    const QRect client = ClientRect();
    // An empty extent counts as 1 unit wide and high, which avoids a division by zero.
    const double sx = double(client.width()) / double(std::max<LONG>(extent.Width(), 1));
    const double sy = double(client.height()) / double(std::max<LONG>(extent.Height(), 1));
    // The smaller ratio wins, so both directions fit. A window of 800 x 600 and an extent of 1000
    // x 1200 give 0.8 and 0.5, hence a zoom of 50.
    const LONG zoom = ZoomAxis(std::trunc(std::min(sx, sy) * 100.0));
    CFsmViewSettings& vs = doc->ViewSettings();
    // The fitted scale has a field of its own, so viewportExtent keeps the user's zoom while mode
    // 1 is on.
    vs.altViewportExtent = CSize(zoom, zoom);
    vs.zoomMode = 1;
    vs.viewportOrigin = extent.TopLeft();
    update();
}

void CFsmGraphicView::ResetViewSettings() {
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return;
    const CRect extent = doc->GetDiagramExtent();
    CFsmViewSettings& vs = doc->ViewSettings();
    // Equal viewport and window extents mean 100 percent: one diagram unit to one device unit.
    vs.viewportExtent = CSize(100, 100);
    vs.windowExtent = CSize(100, 100);
    vs.viewportOrigin = extent.TopLeft();
    vs.zoomMode = 0;
    vs.altViewportExtent = CSize(100, 100);
    // 1 is the lowest position that ScrollSteps lets a bar take, and it goes with the origin at
    // the diagram's top left corner.
    vs.vScrollPos = 1;
    vs.hScrollPos = 1;
    SyncScrollBars();
    update();
    doc->SetModifiedFlag();
}

// Keeps the page's device size and expresses it in diagram units at the new level. A page 600
// units wide at level 2 is 1200 device units, which at level 3 is 400 units: a higher level fits
// less of the diagram on a page. The new level must not be 0.
void CFsmGraphicView::RescalePageSize(int oldLevel, int newLevel) {
    const CDeviceCaps caps;
    CMapping mapping;
    // The mode comes before the extents because GDI mapping takes free extents only in a scalable
    // mode.
    mapping.SetMapMode(MM_ANISOTROPIC, caps);
    mapping.SetWindowExt(CSize(100, 100), caps);
    mapping.SetViewportExt(CSize(oldLevel * 100, oldLevel * 100), caps);
    const CSize device = mapping.LPtoDP(m_pageSize);
    mapping.SetViewportExt(CSize(newLevel * 100, newLevel * 100), caps);
    m_pageSize = mapping.DPtoLP(device);
}

void CFsmGraphicView::ChangePrinterZoom(BOOL up) {
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return;
    CFsmViewSettings& vs = doc->ViewSettings();
    const bool allowed = vs.printOnePage == 0 && vs.printPageLines != 0;
    // A stored level beyond the commands' range (up to 9) is lowered by them, never raised.
    const int current = PrinterZoomLevel(vs.printerZoom);
    // Steps up are taken from levels below 5 and steps down from 2 upward, so a stored level of 7
    // can go down to 6 but not up.
    if (allowed && (up ? current < 5 : current >= 2)) {
        const int level = current + (up ? 1 : -1);
        // The page size belongs to a level, so it is rescaled together with the stored level;
        // changing just one would draw page lines that don't match the printer zoom.
        RescalePageSize(current, level);
        vs.printerZoom = level;
        update();
    }
    doc->SetModifiedFlag();
}

void CFsmGraphicView::TogglePageLines() {
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return;
    doc->ViewSettings().printPageLines = doc->ViewSettings().printPageLines != 0 ? 0 : 1;
    doc->SetModifiedFlag();
    update();
}

// Only the flag changes. The printer zoom level and page size stay as they are, ready for when
// fitting is switched off again.
void CFsmGraphicView::ToggleFitToPage() {
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return;
    doc->ViewSettings().printOnePage = doc->ViewSettings().printOnePage != 0 ? 0 : 1;
    update();
    doc->SetModifiedFlag();
}

// With Control the wheel zooms, otherwise it scrolls, sideways when Shift is held or the turn is
// purely horizontal.
void CFsmGraphicView::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    if (event->modifiers() & Qt::ControlModifier) {
        const int d = delta.y() != 0 ? delta.y() : delta.x();
        // A full notch of 120 gives 10 percent. Turns below 12 come to 0 percent and are dropped;
        // unlike scrolling, zooming carries no remainder over.
        if (d < 0 && d * -10 / kWheelNotch != 0)
            ZoomIn(d * -10 / kWheelNotch);
        else if (d > 0 && d * 10 / kWheelNotch != 0)
            ZoomOut(d * 10 / kWheelNotch);
        event->accept();
        return;
    }
    const bool sideways = (event->modifiers() & Qt::ShiftModifier) != 0 || (delta.y() == 0 && delta.x() != 0);
    // Some devices report a Shift turn on the horizontal axis and others on the vertical one, so
    // the other axis is used when the first is 0.
    const int d = sideways ? (delta.x() != 0 ? delta.x() : delta.y()) : delta.y();
    // Each direction collects its own remainder, so a sideways turn doesn't use up part of a
    // vertical one.
    int& rest = sideways ? m_wheelRest.rx() : m_wheelRest.ry();
    rest += d;
    // Fine-grained wheels send parts of a notch. Two turns of -80 add up to -160: one notch is
    // scrolled, and -40 stays for the next event. Division truncates toward zero, so the remainder
    // keeps its sign.
    const int notches = rest / kWheelNotch;
    rest -= notches * kWheelNotch;
    if (notches != 0) {
        // A notch toward the user scrolls down (or right).
        const BOOL forward = notches < 0 ? TRUE : FALSE;
        if (sideways)
            ScrollHorz(forward, kWheelSteps * std::abs(notches));
        else
            ScrollVert(forward, kWheelSteps * std::abs(notches));
    }
    event->accept();
}

/*
 * Shows a document's state diagram in a window and turns points in that window back into states
 * and arrows. Painting runs from OnDraw through PrepareDiagramMapping to DrawDiagram; tooltip
 * positions run the other way, through ToDiagram to DiagramTableAt. Both directions read the same
 * zoom, origin and offset from the document's view settings, so a change to one needs the matching
 * change in the other. Printing and picture export share DrawDiagram and differ by its options.
 * OnInitialUpdate has to finish before SaveFrameRect stores anything, because it places the frame
 * first.
 */
#include "diagrams/FsmGraphicView.h"

#include "documents/DocStrings.h"
#include "documents/FsmDoc.h"
#include "machineview/EditField.h"
#include "model/diagram/FsmGraphicObject.h"
#include "model/services/AppServices.h"
#include "model/support/StringTable.h"
#include "model/table/AlwaysTable.h"
#include "model/table/Field.h"
#include "model/table/Table.h"
#include "model/table/TextDrawing.h"
#include "platform/core/UiServices.h"
#include "platform/gdi/Pen.h"
#include "platform/qt/QtDC.h"
#include "platform/qt/TextCodec.h"
#include "platform/qt/ToolTips.h"
#include "print/PrinterCore.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPrinter>
#include <QToolTip>

#include <cstdio>

namespace {

// Returns the first arrow in the node's list that the point touches, or null. The node keeps
// ownership, so the pointer is good only while its list of arrows stays unchanged.
CFsmGraphicObjectTrans* ArrowAt(CFsmGraphicObjectState& node, CPoint point) {
    for (const auto& trans : node.GetOutgoing())
        if (trans->HitTest(point, FALSE))
            return trans.get();
    return nullptr;
}

// How many steps from the start it takes to cover up to the end; at least one.
int StepsToCover(double from, double to, double step) {
    // From 0 to 250 in steps of 100 the loop visits 0, 100 and 200 and returns 3. An empty span
    // still gives 1. The step has to be positive, or a span with any length would never be
    // covered.
    int steps = 0;
    for (double at = from; at < to || steps == 0; at += step)
        ++steps;
    return steps;
}

} // namespace

void DrawPageLines(CDC* pDC, CPoint origin, const CPageGrid& grid, int columns, int rows, bool numbered) {
    const CPen pen(PS_DOT, 1, RGB(180, 180, 250));
    const CPen oldPen = pDC->SelectObject(pen);
    const CGdiObject oldBrush = pDC->SelectStockObject(HOLLOW_BRUSH);
    const COLORREF oldColor = pDC->SetTextColor(RGB(180, 180, 250));
    int page = 1;
    for (int row = 0; row < rows; ++row) {
        // Positions are computed from the origin in double and cut to int only when drawn, so
        // fractions do not add up. With a step of 100.5 and an origin of 0, the fifth page starts
        // at 402, not 400.
        const double y = origin.y + row * grid.stepY;
        for (int column = 0; column < columns; ++column) {
            const double x = origin.x + column * grid.stepX;
            pDC->Rectangle(int(x), int(y), int(x + grid.stepX), int(y + grid.stepY));
            if (!numbered)
                continue;
            char number[16];
            // Pages are numbered along each row first, then downwards, starting at 1.
            std::snprintf(number, sizeof number, "%d", page++);
            pDC->TextOut(int(x) + 10, int(y) + 10, number);
        }
    }
    // The pen is local, so it has to be out of the DC before it is destroyed.
    pDC->SetTextColor(oldColor);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

// Gives null for a null table, for one without a graphic object and for one whose object is not a
// state node, so callers have to test the result.
CFsmGraphicObjectState* DiagramNodeOf(const CTable* table) {
    return table != nullptr ? dynamic_cast<CFsmGraphicObjectState*>(table->GetGraphicObject()) : nullptr;
}

// A null table is also called "Always".
std::string DiagramTableName(const CTable* table) {
    std::string name = "Always";
    if (table != nullptr && table->GetStateKind() != CTable::STATE_ALWAYS)
        table->GetStateName(name);
    return name;
}

void PrepareDiagramMapping(CDC* pDC, const CFsmDoc& doc) {
    const CFsmViewSettings& vs = doc.ViewSettings();
    // The mode comes first because GDI ignores window and viewport extents in its fixed modes.
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowExt(vs.windowExtent);
    // ToDiagram makes the same choice between the two viewport extents; if they differed, clicks
    // would miss what is drawn.
    pDC->SetViewportExt(vs.zoomMode == 1 ? vs.altViewportExtent : vs.viewportExtent);
    const CPoint offset = doc.GetOriginOffset();
    pDC->SetWindowOrg(vs.viewportOrigin.x + offset.x, vs.viewportOrigin.y + offset.y);
}

// Draws from back to front: page lines, the front table's box, the state nodes, then the highlight
// of the current one. The caller has to set the mapping beforehand.
void DrawDiagram(CDC* pDC, CFsmDoc& doc, const CDiagramDrawOptions& options) {
    CDummyField::InitFillBrush();
    const CFsmViewSettings& vs = doc.ViewSettings();
    // Page lines belong to the screen alone, and a width of zero means no page size is known.
    if (vs.printPageLines != 0 && options.pageSize.cx != 0 && !options.printing && !options.picture) {
        const CRect extent = doc.GetDiagramExtent();
        const CPageGrid grid = PageGridFor(options.pageSize, extent, vs.printOnePage != 0);
        DrawPageLines(pDC, extent.TopLeft(), grid, StepsToCover(extent.left, extent.right, grid.stepX),
                      StepsToCover(extent.top, extent.bottom, grid.stepY), true);
    }
    CFont oldFont;
    if (options.font != nullptr)
        oldFont = pDC->SelectObject(*options.font);
    const std::vector<CTable*> tables = doc.GetTables();
    if (!options.printing && !tables.empty() && tables.front()->GetGraphicObject() != nullptr)
        tables.front()->GetGraphicObject()->Draw(pDC, 0);
    // What misses the painted area is left out: a large diagram paints what is seen.
    CDiagramPaintArea area(pDC, options.paintArea);
    // The front table was dealt with above, and prints leave it out, so the nodes start at index
    // 1.
    for (std::size_t i = 1; i < tables.size(); ++i) {
        CFsmGraphicObject* node = tables[i]->GetGraphicObject();
        if (auto* state = DynamicDowncast<CFsmGraphicObjectState>(node))
            state->DrawIn(pDC, options.printing ? 1 : 0, area);
        else if (node != nullptr)
            node->Draw(pDC, options.printing ? 1 : 0);
    }
    // The current state is drawn once more after all the others, so its highlight is not covered
    // by a neighbour.
    if (!options.printing && !options.picture)
        if (CTable* current = doc.GetCurrentTable();
            current != nullptr && current->GetGraphicObject() != nullptr)
            current->GetGraphicObject()->DrawHighlighted(pDC);
    // The font belongs to the caller and must not stay selected after the drawing.
    if (options.font != nullptr)
        pDC->SelectObject(oldFont);
}

// Takes a point in diagram units. The front table's box is tested first, then the states in
// document order, so where two overlap the earlier one is found. An arrow counts as part of the
// state it leaves.
CTable* DiagramTableAt(const CFsmDoc& doc, CPoint point, bool* onArrow) {
    if (onArrow != nullptr)
        *onArrow = false;
    const std::vector<CTable*> tables = doc.GetTables();
    if (tables.empty())
        return nullptr;
    if (CFsmGraphicObject* box = tables.front()->GetGraphicObject();
        box != nullptr && box->HitTest(point, FALSE))
        return tables.front();
    for (std::size_t i = 1; i < tables.size(); ++i) {
        CFsmGraphicObjectState* node = DiagramNodeOf(tables[i]);
        if (node == nullptr)
            continue;
        const bool arrow = ArrowAt(*node, point) != nullptr;
        if (node->HitTest(point, FALSE) || arrow) {
            // A point on both the node and one of its arrows counts as the node, so onArrow is
            // true only outside the node's body.
            if (onArrow != nullptr)
                *onArrow = arrow && !node->HitTest(point, FALSE);
            return tables[i];
        }
    }
    return nullptr;
}

std::string DiagramTipText(const CFsmDoc& doc, CPoint point) {
    CTable* table = DiagramTableAt(doc, point, nullptr);
    if (table == nullptr)
        return {};
    std::string text;
    // The "Always" table shows its rows wherever its box is touched; for a state the tip depends
    // on the point, and an empty one stays empty.
    if (const auto* always = dynamic_cast<const CAlwaysTable*>(table)) {
        always->GetRowsText(text);
        return text;
    }
    const CFsmGraphicObjectState* node = DiagramNodeOf(table);
    const std::string tip = node != nullptr ? node->GetTipText(point) : std::string();
    if (!tip.empty())
        PadConditionOperators(text, tip);
    return text;
}

CFsmGraphicView::CFsmGraphicView(QWidget* parent)
    : CFsmView(parent),
      m_scrollBars(this, [this](CViewScrollBars::Bar bar, CViewScrollBars::Code code, int position) {
          if (bar == CViewScrollBars::kVert)
              OnVScroll(code, position);
          else
              OnHScroll(code, position);
      }) {
    // The edit field comes from the base class and is not used for typing in the diagram.
    m_edit->hide();
    m_edit->setEnabled(false);
    // Without tracking, Qt sends mouse moves only while a button is held.
    setMouseTracking(true);
    RegisterCommands();
    RegisterDiagramPictureCommands();
    RegisterPrintCommands();
    RegisterStateCommands();
}

void CFsmGraphicView::resizeEvent(QResizeEvent* event) {
    m_scrollBars.Layout();
    CFsmView::resizeEvent(event);
}

CFsmGraphicView::~CFsmGraphicView() = default;

void CFsmGraphicView::OnDestroy() {
    // Needs the document and the frame, so it runs before the base class handles the destruction.
    SaveFrameRect();
    CFsmView::OnDestroy();
}

// The inverse of PrepareDiagramMapping. With a window extent of 100, a viewport extent of 150 and
// an origin of 50, device 300 becomes 300 * 100 / 150 + 50 = 250, plus the document's offset.
// Without a document the point comes back unchanged.
CPoint CFsmGraphicView::ToDiagram(QPoint device) const {
    const CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return {device.x(), device.y()};
    const CFsmViewSettings& vs = doc->ViewSettings();
    const CSize viewport = vs.zoomMode == 1 ? vs.altViewportExtent : vs.viewportExtent;
    const CPoint offset = doc->GetOriginOffset();
    const auto scale = [](int d, LONG window, LONG view) {
        // A viewport extent of zero leaves the coordinate unscaled instead of dividing by it.
        return view != 0 ? int(double(d) * double(window) / double(view)) : d;
    };
    return {scale(device.x(), vs.windowExtent.cx, viewport.cx) + vs.viewportOrigin.x + offset.x,
            scale(device.y(), vs.windowExtent.cy, viewport.cy) + vs.viewportOrigin.y + offset.y};
}

void CFsmGraphicView::OnInitialUpdate() {
    CFsmView::OnInitialUpdate();
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return;
    ShowVersionNotices();
    // The font is made once and kept if this is called again.
    if (!m_diagramFont.IsCreated())
        m_diagramFont.CreateFont(16, 0, 0, 0, 700, 0, 0, 0, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                                 CLIP_CHARACTER_PRECIS, PROOF_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                 "Saint Serif");
    std::unique_ptr<QPrinter> printer = MakeDefaultPrinter();
    const CSize pixels = PrinterPagePixels(*printer);
    // A page of zero width means no usable default printer. The page size then stays empty, which
    // disables the print commands and keeps DrawDiagram from drawing page lines.
    m_hasPrinter = pixels.cx != 0;
    m_pageSize = m_hasPrinter ? DiagramPageSize(pixels, doc->ViewSettings().printerZoom) : CSize();
    m_printing = false;

    auto* frame = dynamic_cast<QMdiSubWindow*>(dynamic_cast<QWidget*>(GetParentFrame()));
    const CRect& stored = doc->ViewSettings().diagramWindowRect;
    if (frame != nullptr) {
        // The document's rectangle is in the MDI area's coordinates, and negative positions are
        // moved to the edge.
        if (!stored.IsRectEmpty())
            frame->setGeometry(std::max<int>(stored.left, 0), std::max<int>(stored.top, 0), stored.Width(),
                               stored.Height());
        else
            frame->resize(600, 400);
        // Where the user left this file's window last; never above or left of the area.
        const CRect remembered = App().GetWindowRect(doc->GetPathName());
        // This rectangle was stored in screen coordinates, so it is converted to the area's own.
        // It is applied last and wins over the one in the document.
        if (remembered.Width() != 0 && frame->parentWidget() != nullptr) {
            const QPoint at = frame->parentWidget()->mapFromGlobal(QPoint(remembered.left, remembered.top));
            frame->setGeometry(std::max(at.x(), 0), std::max(at.y(), 0), remembered.Width(), remembered.Height());
        }
        // Where the frame stands now is what the document keeps; only a later move is a change.
        doc->ViewSettings().diagramWindowRect = ToCRect(frame->geometry());
    }
    if (doc->IsDiagramGenerated()) {
        Ui().MessageBox(GetString(IDS_NO_GRAPHIC_DATA), MB_OK | MB_ICONEXCLAMATION);
        // The generated diagram is new: closing offers to save it.
        doc->SetModifiedFlag();
    }
    SyncScrollBars();
    // Set only once the frame has its place, so SaveFrameRect cannot store a half-built window's
    // position.
    m_initialised = true;
    update();
}

void CFsmGraphicView::SaveFrameRect() {
    CFsmDoc* doc = GetFsmDoc();
    auto* frame = dynamic_cast<QMdiSubWindow*>(dynamic_cast<QWidget*>(GetParentFrame()));
    if (!m_initialised || doc == nullptr || frame == nullptr)
        return;
    const QRect g = frame->geometry(); // in the MDI area's coordinates
    const CRect rect = ToCRect(g);
    // Only a real move or resize marks the document as changed; closing an untouched window does
    // not.
    if (rect != doc->ViewSettings().diagramWindowRect) {
        doc->ViewSettings().diagramWindowRect = rect;
        doc->SetModifiedFlag();
    }
    const QPoint screen = frame->mapToGlobal(QPoint(0, 0));
    doc->SetDiagramFrameRect(ToCRect(QRect(screen, g.size())));
    // The path is the key for the remembered position, so a document without one stores nothing
    // here.
    if (!doc->GetPathName().empty())
        App().SetWindowRect(doc->GetPathName(), ToCRect(QRect(screen, g.size())));
}

void CFsmGraphicView::OnUpdate(CView* pSender, LPARAM hint, CObject* pHint) {
    CFsmDoc* doc = GetFsmDoc();
    // The rows of the current state have changed, so the arrow selected on its node is dropped
    // rather than kept pointing at an old row.
    if (hint == HINT_FSM_ROWS_CHANGED && doc != nullptr && !doc->IsAlwaysTableCurrent())
        if (CFsmGraphicObjectState* node = DiagramNodeOf(doc->GetCurrentTable()))
            node->m_selectedTrans = nullptr;
    // The graphics are brought up to date before the repaint below shows them.
    if (hint == HINT_ALL && doc != nullptr)
        doc->UpdateStateGraphics(nullptr);
    if (hint == HINT_PRINT_ZOOM || hint == HINT_PRINT_PRINTER)
        OnPrintSettingsHint(hint);
    CFsmView::OnUpdate(pSender, hint, pHint);
    update();
}

void CFsmGraphicView::OnActivateView(BOOL activate, CView* pActivateView, CView* pDeactiveView) {
    CFsmView::OnActivateView(activate, pActivateView, pDeactiveView);
    if (activate)
        update();
}

void CFsmGraphicView::OnDraw(CDC* pDC) {
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return;
    PrepareDiagramMapping(pDC, *doc);
    // A drag paints just its outline, but a print or picture made meanwhile still gets the whole
    // diagram.
    if (m_dragMode != kIdle && !m_printing && !m_drawingPicture) {
        DrawDragOutline(pDC);
        return;
    }
    CDiagramDrawOptions options;
    options.pageSize = m_pageSize;
    options.printing = m_printing;
    options.picture = m_drawingPicture;
    options.font = &m_diagramFont;
    options.paintArea = m_paintArea;
    DrawDiagram(pDC, *doc, options);
}

BOOL CFsmGraphicView::SetCurrentTable(CTable* table) {
    if (CFsmDoc* doc = GetFsmDoc())
        doc->SetCurrentPos(table);
    update();
    return TRUE;
}

// Works from m_lastPoint, which has to be set in diagram units beforehand, as event does.
std::string CFsmGraphicView::GetToolTipText() {
    const CFsmDoc* doc = GetFsmDoc();
    m_tipText = doc != nullptr ? DiagramTipText(*doc, m_lastPoint) : std::string();
    return m_tipText;
}

void CFsmGraphicView::OpenTableAt(CPoint point, bool keepOpenView) {
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return;
    bool onArrow = false;
    CTable* table = DiagramTableAt(*doc, point, &onArrow);
    // Empty space offers a new state at that point instead of opening anything.
    if (table == nullptr) {
        InsertStateAt(point.x, point.y);
        return;
    }
    doc->SetCurrentPos(table);
    doc->OpenTableView(DiagramTableName(table), table, table, keepOpenView ? TRUE : FALSE);
    if (onArrow) {
        // The node cannot be null here, since onArrow is set only for a table that has one.
        CFsmGraphicObjectTrans* arrow = ArrowAt(*DiagramNodeOf(table), point);
        const CTrans* row = arrow != nullptr ? arrow->m_row : nullptr;
        const int cell = row != nullptr ? table->GetTransRowCellIndex(row) : -1;
        // The row can be shown only after OpenTableView, when there is a view to find. Fields
        // count one higher than cell indexes, so cell 4 is field 5; -1 means the arrow has no row
        // in the table.
        if (cell != -1)
            if (auto* view = dynamic_cast<CFsmView*>(doc->FindTableView(table)))
                view->GotoPosition(-1, cell + 1, 0);
    }
    update();
}

// The diagram has no fields of its own, so it opens the table with this index and passes the
// position on. TRUE means the table exists, even if no view could be moved.
BOOL CFsmGraphicView::GotoPosition(int table, int field, int position) {
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr)
        return FALSE;
    CTable* target = doc->GetTableAt(table);
    if (target == nullptr)
        return FALSE;
    doc->OpenTableView(DiagramTableName(target), target, target, TRUE);
    auto* view = dynamic_cast<CFsmView*>(doc->FindTableView(target));
    if (view != nullptr)
        view->GotoPosition(-1, field, position);
    return TRUE;
}

bool CFsmGraphicView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // No tip over a drag's outline.
        if (m_dragMode != kIdle)
            return true;
        auto* help = static_cast<QHelpEvent*>(event);
        // The point has to be stored before GetToolTipText is called, which reads it.
        m_lastPoint = ToDiagram(help->pos());
        ShowTip(help, GetToolTipText(), this);
        return true;
    }
    // The diagram's own keys reach it before any shortcut of the window.
    if (event->type() == QEvent::ShortcutOverride && IsDiagramKey(*static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt deliver the key to this widget as an ordinary key press
        // instead of running a shortcut.
        event->accept();
        return true;
    }
    return CFsmView::event(event);
}

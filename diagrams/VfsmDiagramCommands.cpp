// The machine diagram's commands: the grid and its dialog, labels, page lines and the printer zoom,
// fit to page, "Zoom to all VFSM", the connections shown for the selected box, the selection
// settings and the context menu.

#include "diagrams/VfsmDiagram.h"

#include "diagrams/SelectionSettings.h"
#include "documents/MachineDiagramItems.h"
#include "documents/PrjDoc.h"
#include "diagrams/GridSettings.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QToolTip>

#include <algorithm>
#include <utility>

namespace {

// Percent added or taken per step. It is also the zoom ChangePrinterZoom falls back to when a step
// would drop below 1.
constexpr int kPrinterZoomStep = 25;
constexpr int kPrinterZoomMax = 300;
constexpr int kGridLimit = 50; // mm, both ways

} // namespace

// Binds each command id to a handler and, where its menu state varies, to an update handler. The
// handlers fetch the project through doc() on every call instead of keeping a pointer, so each
// must cope with null.
void CVfsmDiagram::RegisterViewCommands() {
    const auto doc = [this] { return GetPrjDoc(); };
    OnCommand(ID_SMS_DIAGRAM_COPY, [this] { CopyDiagramPicture(); });
    OnCommand(ID_EDIT_COPY, [this] { CopyDiagramPicture(); });
    OnCommand(ID_SMS_DIAGRAM_SAVE, [this] { SaveDiagramPicture(); });

    OnCommand(ID_SMS_DIAGRAM_GRID, [doc] {
        if (CPrjDoc* d = doc())
            d->SetSnapToGrid(!d->GetSnapToGrid());
    });
    OnUpdateCommand(ID_SMS_DIAGRAM_GRID, [doc](CCmdUI& ui) { ui.SetCheck(doc() != nullptr && doc()->GetSnapToGrid()); });
    OnCommand(ID_SMS_DIAGRAM_GRID_SETTINGS, [this] { OnGridSettings(); });

    OnCommand(ID_SMS_DIAGRAM_LABELS, [this, doc] {
        CPrjDoc* d = doc();
        if (d == nullptr)
            return;
        d->m_bLabelsShown = !d->m_bLabelsShown;
        d->ShowAllLabels(d->m_bLabelsShown);
        update();
    });
    OnUpdateCommand(ID_SMS_DIAGRAM_LABELS, [doc](CCmdUI& ui) { ui.SetCheck(doc() != nullptr && doc()->m_bLabelsShown); });
    OnCommand(ID_SMS_DIAGRAM_ARRANGE_LABELS, [this, doc] {
        if (CPrjDoc* d = doc()) {
            d->ArrangeLabels(FALSE);
            update();
        }
    });

    OnCommand(ID_SMS_DIAGRAM_PAGE_LINES, [this, doc] {
        CPrjDoc* d = doc();
        if (d == nullptr)
            return;
        d->m_nPageLines = d->m_nPageLines != 0 ? 0 : 1;
        d->SetModifiedFlag();
        update();
    });
    OnUpdateCommand(ID_SMS_DIAGRAM_PAGE_LINES, [this, doc](CCmdUI& ui) {
        ui.Enable(HasPrinterPage());
        ui.SetCheck(HasPrinterPage() && doc() != nullptr && doc()->m_nPageLines != 0);
    });
    // Shared by zoom in and zoom out. The printer zoom counts only while page lines are on and fit
    // to page is off, because fit to page works out its own zoom.
    const auto printerZoomState = [this, doc](CCmdUI& ui) {
        const CPrjDoc* d = doc();
        ui.Enable(HasPrinterPage() && d != nullptr && d->m_nFitToPage == 0 && d->m_nPageLines != 0);
    };
    OnCommand(ID_SMS_DIAGRAM_PRINTER_ZOOM_IN, [this] { ChangePrinterZoom(kPrinterZoomStep); });
    OnUpdateCommand(ID_SMS_DIAGRAM_PRINTER_ZOOM_IN, printerZoomState);
    OnCommand(ID_SMS_DIAGRAM_PRINTER_ZOOM_OUT, [this] { ChangePrinterZoom(-kPrinterZoomStep); });
    OnUpdateCommand(ID_SMS_DIAGRAM_PRINTER_ZOOM_OUT, printerZoomState);
    OnCommand(ID_SMS_DIAGRAM_FIT_TO_PAGE, [this, doc] {
        CPrjDoc* d = doc();
        if (d == nullptr)
            return;
        d->m_nFitToPage = d->m_nFitToPage != 0 ? 0 : 1;
        m_labelsOutdated = true;
        d->SetModifiedFlag();
        update();
    });
    OnUpdateCommand(ID_SMS_DIAGRAM_FIT_TO_PAGE, [doc](CCmdUI& ui) {
        const CPrjDoc* d = doc();
        ui.Enable(d != nullptr && d->m_nPageLines != 0);
        ui.SetCheck(d != nullptr && d->m_nFitToPage != 0);
    });
    OnCommand(ID_SMS_DIAGRAM_ZOOM_ALL, [this] { ZoomToAll(); });

    OnCommand(ID_SMS_DIAGRAM_SELECTION_SETTINGS, [this] { OnSelectionSettings(); });
    // The numbers are bit flags for SelectConnections. Cmd-In combines two bits, 1 + 16 = 17, and
    // the other entries use one bit each.
    const std::pair<UINT, int> shows[] = {{ID_SMS_DIAGRAM_SHOW_CMD_IN, 1 + 16},
                                          {ID_SMS_DIAGRAM_SHOW_CMD_OUT, 2},
                                          {ID_SMS_DIAGRAM_SHOW_VFSM_INPUTS, 4},
                                          {ID_SMS_DIAGRAM_SHOW_VFSM_OUTPUTS, 8}};
    for (const auto& [id, flags] : shows) {
        // The flags are copied into the handler, which runs long after this local array is gone.
        OnCommand(id, [this, flags = flags] { ShowConnectionsOf(flags); });
        OnUpdateCommand(id, [this](CCmdUI& ui) { ui.Enable(m_selection.size() == 1); });
    }

    OnCommand(ID_FILE_PRINT, [this] {
        OnFilePrint();
        // Printing measures the labels for its own mapping, so the screen has to measure them
        // again afterwards, even when nothing was printed.
        m_labelsOutdated = true;
        update();
    });
    OnUpdateCommand(ID_FILE_PRINT, [this](CCmdUI& ui) { ui.Enable(HasPrinterPage()); });
}

// Asks twice: the first OnCmdMsg carries a CCmdUI and only fills in the state, the second passes
// null and executes. FALSE means the command has no handler here or is disabled at the moment.
BOOL CVfsmDiagram::RunCommand(UINT id) {
    CCmdUI ui(id);
    if (!OnCmdMsg(id, &ui) || !ui.m_enabled)
        return FALSE;
    return OnCmdMsg(id, nullptr);
}

CCmdUI CVfsmDiagram::CommandState(UINT id) {
    CCmdUI ui(id);
    // A command nobody answers for is reported as disabled, so the context menu greys it.
    if (!OnCmdMsg(id, &ui))
        ui.Enable(FALSE);
    return ui;
}

int CVfsmDiagram::RunDialog(QDialog& dialog) {
    return m_runDialog ? m_runDialog(dialog) : dialog.exec();
}

void CVfsmDiagram::ShowConnectionsOf(int flags) {
    if (m_selection.size() != 1)
        return;
    // A label has no connections of its own; the highlighting stays until the selection changes.
    m_selection.front()->SelectConnections(flags);
    update();
}

// Keeps the printer zoom within 1 to 300. From 290 a step up gives 315, stored as 300; from 25 a
// step down gives 0, which goes back to 25.
void CVfsmDiagram::ChangePrinterZoom(int step) {
    CPrjDoc* doc = GetPrjDoc();
    if (doc == nullptr)
        return;
    int zoom = doc->m_nPrinterZoom + step;
    if (zoom > kPrinterZoomMax)
        zoom = kPrinterZoomMax;
    if (zoom < 1)
        zoom = kPrinterZoomStep;
    doc->m_nPrinterZoom = zoom;
    doc->SetModifiedFlag();
    update();
}

// Fits the whole diagram into the client area by measuring it at 100 % and scaling by the tighter
// direction. With a client of 800 x 600 and bounds of 1600 x 900 pixels the ratios are 0.5 and
// 0.67, so the zoom becomes 50.
void CVfsmDiagram::ZoomToAll() {
    CPrjDoc* doc = GetPrjDoc();
    if (doc == nullptr)
        return;
    // ToDevice reads the project's zoom and scroll origin, so both must be neutral before the
    // bounds are measured.
    doc->m_nZoom = 100;
    doc->m_scrollPos = CPoint(0, 0);
    const QRect client = m_scrollBars.ClientRect();
    const CRect bounds = doc->GetDiagramBounds(TRUE);
    const QPoint tl = ToDevice(bounds.TopLeft());
    const QPoint br = ToDevice(bounds.BottomRight());
    // At least one pixel, so that empty bounds don't lead to a division by zero below.
    const double bw = std::max(br.x() - tl.x(), 1);
    const double bh = std::max(br.y() - tl.y(), 1);
    double f = client.width() / bw;
    if (client.height() / bh < f)
        f = client.height() / bh;
    // The ratio alone, without the steps' limits; a diagram a hundred windows wide still gets 1.
    doc->m_nZoom = std::clamp(int(100.0 * f), 1, 10000);
    // Measured again because the zoom has changed while the scroll origin is still zero. The
    // negated corner, say (-40, -30) for a start at (40, 30), brings the diagram's top left to the
    // client's.
    const QPoint start = ToDevice(bounds.TopLeft());
    doc->m_scrollPos = CPoint(-start.x(), -start.y());
    doc->SetModifiedFlag();
    m_labelsOutdated = true;
    UpdateScrollBars();
    update();
}

void CVfsmDiagram::OnGridSettings() {
    CPrjDoc* doc = GetPrjDoc();
    if (doc == nullptr)
        return;
    // Passing RunDialog along lets a runner set with SetDialogRunner replace the modal dialog here
    // too.
    AskGridSize(*doc, kGridLimit, kGridLimit, this, [this](CGridSettings& dialog) { return RunDialog(dialog); });
}

void CVfsmDiagram::OnSelectionSettings() {
    CPrjDoc* doc = GetPrjDoc();
    if (doc == nullptr)
        return;
    CSelectionSettings dialog(this);
    dialog.SetFlags(doc->GetSelectionFlags());
    // Cancelling leaves the flags alone and the project unmodified.
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    doc->SetSelectionFlags(dialog.GetFlags());
    doc->SetModifiedFlag();
}

void CVfsmDiagram::OnContextMenu(QPoint point) {
    QToolTip::hideText();
    // A plain click without modifier keys does the selecting. The release follows at once so that
    // no drag or rubber band stays open behind the menu.
    OnLButtonDown(0, point);
    OnLButtonUp(0, point);
    update();
    // Type 1 is a label, which gets no menu.
    if (m_selection.size() == 1 && m_selection.front()->GetType() == 1)
        return;
    // The menu lives on the stack, so a menu runner must be done with it when it returns.
    QMenu menu(this);
    const std::pair<UINT, const char*> entries[] = {
        {ID_SMS_DIAGRAM_SHOW_CMD_IN, "Show Cmd-In"},
        {ID_SMS_DIAGRAM_SHOW_CMD_OUT, "Show Cmd-Out"},
        {ID_SMS_DIAGRAM_SHOW_VFSM_INPUTS, "Show VFSM inputs"},
        {ID_SMS_DIAGRAM_SHOW_VFSM_OUTPUTS, "Show VFSM outputs"},
        {0, nullptr},
        {ID_SMS_DIAGRAM_SELECTION_SETTINGS, "Selection settings..."},
    };
    for (const auto& [id, text] : entries) {
        // Id 0 marks the separator and has no text, so it must be caught before the text is used.
        if (id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromLatin1(text));
        action->setEnabled(CommandState(id).m_enabled);
        // RunCommand checks the state once more when the entry is chosen, so the greying above is
        // not the only guard.
        connect(action, &QAction::triggered, this, [this, command = id] { RunCommand(command); });
    }
    const QPoint at = mapToGlobal(point) - QPoint(2, 2);
    if (m_runMenu)
        m_runMenu(menu, at);
    else
        menu.exec(at);
}

void CVfsmDiagram::contextMenuEvent(QContextMenuEvent* event) {
    OnContextMenu(event->pos());
}

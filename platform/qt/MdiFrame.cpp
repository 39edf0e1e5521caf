/*
 * Connects the document framework to QMdiArea: the factory wraps a view in a child frame, adds it
 * to the area and joins the view to its document. Closing runs the other way through closeEvent
 * and DestroyWindow, which detaches the view at once and leaves deleting the widgets to the event
 * loop.
 */
#include "platform/qt/MdiFrame.h"

#include "platform/core/Document.h"
#include "platform/qt/QtDC.h"
#include "platform/qt/TextCodec.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMdiArea>
#include <QPaintEvent>

#include <algorithm>

CQtView::CQtView(QWidget* parent) : QWidget(parent) {
    // Qt does not erase the background for this widget, so paintEvent has to fill the whole area
    // before OnDraw.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

// Climbs through any widgets in between; null while the view is not inside a child frame.
CFrameWnd* CQtView::GetParentFrame() const {
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget())
        if (auto* frame = dynamic_cast<CMdiChildWnd*>(w))
            return frame;
    return nullptr;
}

void CQtView::OnDraw(CDC*) {}

void CQtView::paintEvent(QPaintEvent*) {
    CQtDC dc(this);
    dc.FillSolidRect(CRect(0, 0, width(), height()), GetSysColor(COLOR_WINDOW));
    OnDraw(&dc);
}

CMdiChildWnd::CMdiChildWnd(CDocTemplate* pTemplate, CQtView* pView) : m_pTemplate(pTemplate), m_pView(pView) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(pView);
}

// The view is initialised before the frame is shown, so its first painting already has its
// content.
void CMdiChildWnd::InitialUpdateFrame(CDocument* pDoc, bool makeVisible) {
    if (pDoc != nullptr)
        setWindowTitle(ToQt(pDoc->GetTitle()));
    if (m_pView != nullptr)
        m_pView->OnInitialUpdate();
    if (makeVisible) {
        show();
        ActivateFrame();
    }
}

void CMdiChildWnd::OnUpdateFrameTitle() {
    if (m_pView != nullptr && m_pView->GetDocument() != nullptr)
        setWindowTitle(ToQt(m_pView->GetDocument()->GetTitle()));
}

void CMdiChildWnd::ActivateFrame() {
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
    if (m_pView != nullptr)
        m_pView->setFocus();
}

// The flag stops a second call while the document or the area reacts to the first. m_pView is
// cleared before RemoveView, so code called from there finds a frame without a view. Deletion is
// deferred because this can run inside the frame's own closeEvent.
void CMdiChildWnd::DestroyWindow() {
    if (m_destroying)
        return;
    m_destroying = true;
    // The view leaves its document now, not when Qt gets round to deleting the widgets.
    if (m_pView != nullptr) {
        CView* view = m_pView;
        m_pView = nullptr;
        if (CDocument* pDoc = view->GetDocument())
            pDoc->RemoveView(view);
    }
    if (QMdiArea* area = mdiArea())
        area->removeSubWindow(this);
    deleteLater();
}

void CMdiChildWnd::closeEvent(QCloseEvent* event) {
    CDocument* pDoc = m_pView != nullptr ? m_pView->GetDocument() : nullptr;
    if (pDoc != nullptr && !pDoc->CanCloseFrame(this)) {
        event->ignore();
        return;
    }
    event->ignore(); // the frame goes through DestroyWindow, which the document may also call
    // With the last view the whole document closes; with other views left, only this frame goes.
    if (pDoc != nullptr && pDoc->GetViews().size() == 1) {
        pDoc->OnCloseDocument(); // destroys this frame on the way
        return;
    }
    DestroyWindow();
}

// Other state flags are kept. The change made here sends the event again, but the frame is then no
// longer maximised and nothing more happens.
void KeepFromMaximised(QMdiSubWindow* frame, QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && frame->isMaximized())
        frame->setWindowState(frame->windowState() & ~Qt::WindowMaximized);
}

// The area is captured as a pointer and must outlive the factory. Without a view no frame is made
// and the result is null.
CDocTemplate::FrameFactory MakeMdiFrameFactory(QMdiArea* area, std::function<CQtView*()> makeView,
                                               MdiFrameMaker makeFrame) {
    return [area, makeView, makeFrame](CDocTemplate& tmpl, CDocument* pDoc, CFrameWnd*) -> CFrameWnd* {
        CQtView* view = makeView ? makeView() : nullptr;
        if (view == nullptr)
            return nullptr;
        CMdiChildWnd* frame = makeFrame ? makeFrame(&tmpl, view) : new CMdiChildWnd(&tmpl, view);
        area->addSubWindow(frame);
        // New windows cascade from the top-left corner, each two thirds of the area (never less than
        // a usable minimum), so that every title bar stays in view.
        const int step = 24 * int((area->subWindowList().size() - 1) % 5);
        // The third window in an area of 900 by 600 has step 48 and size 600 by 400; the sixth
        // starts at step 0 again. An area 400 wide would give 266, so the minimum of 320 applies.
        const int width = std::max(std::min(area->width() * 2 / 3, area->width() - step), 320);
        const int height = std::max(std::min(area->height() * 2 / 3, area->height() - step), 200);
        frame->setGeometry(step, step, width, height);
        if (pDoc != nullptr)
            pDoc->AddView(view);
        return frame;
    };
}

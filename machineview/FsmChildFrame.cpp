/*
 * Connects the MDI child windows of a machine with their views: geometry in screen coordinates,
 * the title, and the notices a view needs before its frame closes. The view is found through
 * GetActiveView and a dynamic_cast, so a frame with another kind of view skips the notice.
 */
#include "machineview/FsmChildFrame.h"

#include "machineview/FsmView.h"
#include "platform/core/Document.h"
#include "platform/qt/QtDC.h"
#include "platform/qt/TextCodec.h"

#include <QCloseEvent>
#include <QEvent>

CFsmChildFrame::CFsmChildFrame(CDocTemplate* pTemplate, CQtView* pView) : CMdiChildWnd(pTemplate, pView) {}

CView* CFsmChildFrame::GetActiveView() const {
    return CMdiChildWnd::GetActiveView();
}

CRect CFsmChildFrame::GetWindowRect() const {
    return ToCRect(QRect(mapToGlobal(QPoint(0, 0)), size()));
}

// The rectangle is in screen coordinates, as GetWindowRect returns it, but setGeometry wants those
// of the parent.
void CFsmChildFrame::MoveWindowTo(const CRect& screenRect) {
    QWidget* parent = parentWidget();
    const QPoint topLeft = parent != nullptr ? parent->mapFromGlobal(QPoint(screenRect.left, screenRect.top))
                                             : QPoint(screenRect.left, screenRect.top);
    setGeometry(topLeft.x(), topLeft.y(), screenRect.Width(), screenRect.Height());
}

void CFsmChildFrame::SetWindowText(const std::string& title) {
    setWindowTitle(ToQt(title));
}

void CFsmChildFrame::SendClose() {
    close();
}

void CFsmChildFrame::DestroyWindow() {
    // The flag is set before the call, so a repeated or nested DestroyWindow tells the view only
    // once. The base class comes last, as the view must still be there for OnDestroy.
    if (!m_viewTold) {
        m_viewTold = true;
        if (auto* view = dynamic_cast<CFsmView*>(GetActiveView()))
            view->OnDestroy();
    }
    CMdiChildWnd::DestroyWindow();
}

CFsmChild::CFsmChild(CDocTemplate* pTemplate, CQtView* pView)
    : CFsmChildFrame(pTemplate, pView), m_pFsmView(pView) {}

void CFsmChild::SetViewReady(int charWidth, int textHeight) {
    m_bViewReady = true;
    setMinimumSize(20 * charWidth, 6 * textHeight);
}

void CFsmChild::closeEvent(QCloseEvent* event) {
    if (auto* diagram = dynamic_cast<IFsmGraphicView*>(GetActiveView()))
        diagram->SaveFrameRect();
    CFsmChildFrame::closeEvent(event);
}

CFsmChild2::CFsmChild2(CDocTemplate* pTemplate, CQtView* pView) : CFsmChildFrame(pTemplate, pView) {
    // Caption, system menu and sizing border; no minimise or maximise box.
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
}

void CFsmChild2::OnUpdateFrameTitle() {
    if (auto* view = dynamic_cast<CFsmView*>(GetActiveView()))
        view->SetStateRenamed();
}

void CFsmChild2::changeEvent(QEvent* event) {
    CFsmChildFrame::changeEvent(event);
    // A table window keeps the size that fits its table.
    KeepFromMaximised(this, event);
}

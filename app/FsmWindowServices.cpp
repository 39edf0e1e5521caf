/*
 * Gives the two machine templates factories that build their view and child frame in the MDI area,
 * then installs the object as the global window service. From then on a change of the active
 * subwindow becomes a deactivate call on the old view and an activate call on the new one. The
 * destructor cuts that signal before it withdraws the service.
 */
#include "app/FsmWindowServices.h"

#include "diagrams/FsmGraphicView.h"
#include "machineview/FsmChildFrame.h"
#include "platform/core/DocTemplate.h"
#include "platform/qt/QtDC.h"
#include "tableeditor/FsmTableView.h"

#include <QMdiArea>
#include <QMdiSubWindow>

CFsmWindowServices::CFsmWindowServices(QMdiArea* area, CDocTemplate* diagramTemplate,
                                       CDocTemplate* tableTemplate)
    : m_area(area), m_diagram(diagramTemplate), m_table(tableTemplate) {
    // The views learn when their frame becomes the active one and when it stops being it.
    m_activation = QObject::connect(area, &QMdiArea::subWindowActivated, area, [this](QMdiSubWindow* frame) {
        if (frame == m_active)
            return;
        // Null or a subwindow of another class gives no view, so the first activation and the loss
        // of the last window need no case of their own.
        auto viewOf = [](QMdiSubWindow* w) -> CView* {
            auto* child = dynamic_cast<CMdiChildWnd*>(w);
            return child != nullptr ? child->GetActiveView() : nullptr;
        };
        CView* old = viewOf(m_active);
        CView* now = viewOf(frame);
        // Stored before the views are told, so an activation set off by their handlers is already
        // compared with the new frame.
        m_active = frame;
        if (old != nullptr)
            old->OnActivateView(FALSE, now, old);
        if (now != nullptr)
            now->OnActivateView(TRUE, now, old);
    });
    if (m_diagram != nullptr)
        m_diagram->SetFrameFactory(MakeMdiFrameFactory(
            area, [] { return new CFsmGraphicView; },
            [](CDocTemplate* t, CQtView* v) -> CMdiChildWnd* { return new CFsmChild(t, v); }));
    if (m_table != nullptr)
        m_table->SetFrameFactory(MakeMdiFrameFactory(
            area, [] { return new CFsmTableView; },
            [](CDocTemplate* t, CQtView* v) -> CMdiChildWnd* { return new CFsmChild2(t, v); }));
    SetFsmWindows(this);
}

CFsmWindowServices::~CFsmWindowServices() {
    // Frames closed after this (by the templates at exit) still activate others.
    QObject::disconnect(m_activation);
    // Another object may have installed itself since; its registration is left alone.
    if (FsmWindows() == this)
        SetFsmWindows(nullptr);
}

CDocTemplate* CFsmWindowServices::GetFsmViewTemplate(int which) {
    return which == 1 ? m_diagram : which == 2 ? m_table : nullptr;
}

CFrameWnd* CFsmWindowServices::ShowInDiagramWindow(CDocument* pDoc) {
    if (m_diagram == nullptr || pDoc == nullptr)
        return nullptr;
    CFrameWnd* frame = m_diagram->CreateNewFrame(pDoc, nullptr);
    if (frame != nullptr)
        m_diagram->InitialUpdateFrame(frame, pDoc, TRUE);
    return frame;
}

CRect CFsmWindowServices::GetMainWindowRect() const {
    QWidget* main = m_area->window();
    return ToCRect(main->frameGeometry());
}

CRect CFsmWindowServices::GetViewWindowRect(const CView* pView) const {
    // The cast crosses from the view to its widget side; a view that is no widget gives an empty
    // rectangle.
    const auto* widget = dynamic_cast<const QWidget*>(pView);
    return widget != nullptr ? ToCRect(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size())) : CRect();
}

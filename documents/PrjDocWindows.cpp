// The project's operations on the windows of its machine diagram.

#include "documents/PrjDoc.h"
#include "documents/PrjWindows.h"

#include "documents/FsmWindows.h"
#include "platform/core/DocTemplate.h"
#include "platform/core/FrameWnd.h"
#include "platform/core/View.h"

namespace {

IPrjWindowServices* g_prjWindows = nullptr;

IVfsmDiagramView* DiagramViewOf(CView* pView) {
    return dynamic_cast<IVfsmDiagramView*>(pView);
}

} // namespace

IPrjWindowServices* PrjWindows() {
    return g_prjWindows;
}

void SetPrjWindows(IPrjWindowServices* services) {
    g_prjWindows = services;
}

CView* CPrjDoc::FindSmsDiagramView() const {
    for (CView* pView : GetViews())
        if (DiagramViewOf(pView) != nullptr)
            return pView;
    return nullptr;
}

void CPrjDoc::SaveSmsDiagramPlacement() {
    for (CView* pView : GetViews())
        if (IVfsmDiagramView* diagram = DiagramViewOf(pView))
            diagram->SaveFrameRect();
}

BOOL CPrjDoc::CanCloseFrame(CFrameWnd* pFrame) {
    // The diagram window closes alone: the project stays open. Asked for the diagram as the
    // project's only window, the question is the project's own, since closing it there means
    // closing the project (as opening another one does).
    if (pFrame != nullptr && DiagramViewOf(GetFrameView(pFrame)) != nullptr)
        for (CView* pView : GetViews())
            if (pView->GetParentFrame() != pFrame)
                return TRUE;
    return CDocument::CanCloseFrame(pFrame);
}

void CPrjDoc::OnShowSmsDiagram() {
    if (CView* pView = FindSmsDiagramView()) {
        if (CFrameWnd* pFrame = pView->GetParentFrame())
            pFrame->ActivateFrame();
        return;
    }
    CDocTemplate* pTemplate = PrjWindows() != nullptr ? PrjWindows()->GetSmsDiagramTemplate() : nullptr;
    if (pTemplate == nullptr)
        return;
    if (CFrameWnd* pFrame = pTemplate->CreateNewFrame(this, nullptr))
        pTemplate->InitialUpdateFrame(pFrame, this, TRUE);
}

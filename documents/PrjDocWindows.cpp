// The project's operations on the windows of its machine diagram.

#include "documents/PrjDoc.h"
#include "documents/PrjWindows.h"

#include "documents/DocStrings.h"
#include "documents/FsmWindows.h"
#include "documents/PrefixDoc.h"
#include "documents/ProjectWindows.h"
#include "documents/PropertyPanel.h"
#include "documents/ResStringDoc.h"
#include "model/support/StringTable.h"
#include "platform/core/DocManager.h"
#include "platform/core/UiServices.h"
#include "platform/core/DocTemplate.h"
#include "platform/core/FrameWnd.h"
#include "platform/core/View.h"

#include <algorithm>
#include <vector>

namespace {

// Not owned, and null until SetPrjWindows is called, so users of PrjWindows() have to test it.
IPrjWindowServices* g_prjWindows = nullptr;

// Null for a null view as well as for a view of another sort, so callers need one test.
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

// Goes through every diagram view, so it has to run while the windows still exist.
void CPrjDoc::SaveSmsDiagramPlacement() {
    for (CView* pView : GetViews())
        if (IVfsmDiagramView* diagram = DiagramViewOf(pView))
            diagram->SaveFrameRect();
}

CView* CPrjDoc::GetPrjView() const {
    for (CView* pView : GetViews())
        if (dynamic_cast<IPrjView*>(pView) != nullptr)
            return pView;
    return nullptr;
}

// Asks the questions in order: pending property edits, the open member documents, then the project
// itself. Any refusal returns FALSE and keeps the window. When all agree, the project's other
// windows are destroyed here, while pFrame is left to the caller.
BOOL CPrjDoc::CanCloseFrame(CFrameWnd* pFrame) {
    // The diagram window closes alone: the project stays open. Asked for the diagram as the
    // project's only window, the question is the project's own, since closing it there means
    // closing the project (as opening another one does).
    if (pFrame != nullptr && DiagramViewOf(GetFrameView(pFrame)) != nullptr)
        for (CView* pView : GetViews())
            if (pView->GetParentFrame() != pFrame)
                return TRUE;
    SaveSmsDiagramPlacement();
    if (!CommitPropertyEdits())
        return FALSE;

    // The member documents that are open, then the string resources.
    std::vector<CDocument*> members;
    // Kept apart so that the string resources can be appended behind the members and are saved and
    // closed last. Any open string document counts, whereas another document has to be a file of
    // this project.
    std::vector<CDocument*> strings;
    if (CDocTemplate* own = GetDocTemplate(); own != nullptr && own->GetDocManager() != nullptr) {
        for (const auto& pTemplate : own->GetDocManager()->GetTemplates()) {
            for (CDocument* pDoc : pTemplate->GetDocuments()) {
                if (dynamic_cast<CResStringDoc*>(pDoc) != nullptr)
                    strings.push_back(pDoc);
                else if (dynamic_cast<CPrefixDoc*>(pDoc) != nullptr && ContainsFile(pDoc->GetPathName()))
                    members.push_back(pDoc);
            }
        }
    }
    if (!members.empty() || !strings.empty()) {
        // Yes saves and closes the documents, No leaves them open and goes on closing the project,
        // Cancel keeps everything.
        const int answer = Ui().MessageBox(GetString(IDS_PRJ_CLOSE_ALL_DOCS), MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return FALSE;
        if (answer == IDYES) {
            members.insert(members.end(), strings.begin(), strings.end());
            // Works on the collected list, because closing a document changes the template's list
            // that was walked above. If saving one is refused, those before it are already closed
            // and stay so.
            for (CDocument* pDoc : members) {
                if (!pDoc->SaveModified())
                    return FALSE;
                pDoc->OnCloseDocument();
            }
        }
    }

    if (!SaveModified())
        return FALSE;
    // Frames are collected before any is destroyed, since destroying one takes its views out of
    // the list being walked. A frame shared by several views is entered once.
    std::vector<CFrameWnd*> others;
    for (CView* pView : GetViews())
        if (CFrameWnd* frame = pView->GetParentFrame(); frame != nullptr && frame != pFrame &&
                                                        std::find(others.begin(), others.end(), frame) == others.end())
            others.push_back(frame);
    for (CFrameWnd* frame : others)
        frame->DestroyWindow();
    // The panel may still show an object of this project, which must not outlive it there.
    if (IObjectPropertyPanel* panel = ObjectPropertyPanel())
        panel->ClearObject();
    return TRUE;
}

void CPrjDoc::OnShowSmsDiagram() {
    // An existing diagram window is brought to the front, so this command does not open a second
    // one.
    if (CView* pView = FindSmsDiagramView()) {
        if (CFrameWnd* pFrame = pView->GetParentFrame())
            pFrame->ActivateFrame();
        return;
    }
    // Without window services or a diagram template the command does nothing.
    CDocTemplate* pTemplate = PrjWindows() != nullptr ? PrjWindows()->GetSmsDiagramTemplate() : nullptr;
    if (pTemplate == nullptr)
        return;
    if (CFrameWnd* pFrame = pTemplate->CreateNewFrame(this, nullptr))
        pTemplate->InitialUpdateFrame(pFrame, this, TRUE);
}

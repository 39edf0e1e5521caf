/*
 * Loads, shows, saves and closes documents through their templates. Member files can be read
 * without a window and given a frame later, while the project template first closes the open
 * project whenever it is asked for another. Where a frame is added to an existing document, the
 * document's auto-delete flag is switched off for the attempt, so the caller still holds a valid
 * document if no frame comes of it.
 */
#include "app/DocTemplates.h"

#include "app/AppStrings.h"
#include "app/FsmApp.h"
#include "documents/PrjDoc.h"
#include "documents/PrefixDoc.h"
#include "documents/ResStringDoc.h"
#include "model/support/StringTable.h"
#include "model/support/TextHelpers.h"
#include "platform/core/Document.h"
#include "platform/core/UiServices.h"

#include <QApplication>
#include <QCursor>

#include <algorithm>
#include <map>

CWaitCursor::CWaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

CWaitCursor::~CWaitCursor() {
    QApplication::restoreOverrideCursor();
}

// --- CPrjItemDocTemplate

CDocument* CPrjItemDocTemplate::LoadDocument(const char* path) {
    if (path == nullptr)
        return nullptr;
    // The new document belongs to the template's list from here on, so each failure below has to
    // delete it before returning null.
    CDocument* pDoc = CreateNewDocument();
    if (pDoc == nullptr) {
        Ui().MessageBox(GetString(IDS_FAILED_TO_CREATE_DOCUMENT), MB_OK | MB_ICONSTOP);
        return nullptr;
    }
    BOOL opened = FALSE;
    {
        // The scope ends before the result is handled, so the normal cursor is back by then.
        CWaitCursor wait;
        opened = pDoc->OnOpenDocument(path);
    }
    if (!opened) {
        delete pDoc; // leaves the template's list on the way
        return nullptr;
    }
    // The path and the recent list are touched only after a successful read; a file that fails to
    // open leaves no entry.
    pDoc->SetPathName(path, FALSE);
    if (CFsmApp* app = CFsmApp::Get())
        app->AddToRecentFileList(path);
    return pDoc;
}

CFrameWnd* CPrjItemDocTemplate::ShowDocument(CDocument* pDoc) {
    if (pDoc == nullptr)
        return nullptr;
    const BOOL autoDelete = pDoc->m_bAutoDelete;
    pDoc->m_bAutoDelete = FALSE; // a frame that fails must not take the document with it
    CFrameWnd* pFrame = CreateNewFrame(pDoc, nullptr);
    pDoc->m_bAutoDelete = autoDelete;
    if (pFrame == nullptr)
        return nullptr;
    InitialUpdateFrame(pFrame, pDoc, TRUE);
    return pFrame;
}

BOOL CPrjItemDocTemplate::SaveModifiedDocuments() {
    // A copy of the list, so that a save which changes the template's documents cannot upset the
    // loop. Documents of other classes are passed over.
    const std::vector<CDocument*> documents = GetDocuments();
    for (CDocument* pDoc : documents) {
        if (auto* prefixDoc = DynamicDowncast<CPrefixDoc>(pDoc)) {
            if (!prefixDoc->SaveIfModified())
                return FALSE;
        } else if (auto* strings = DynamicDowncast<CResStringDoc>(pDoc)) {
            // The configuration build compiles the file: an edit in its window must be in it.
            if (!strings->SaveIfModified())
                return FALSE;
        }
    }
    return TRUE;
}

// --- CProjectDocTemplate

const CRuntimeClass* DocumentClassNamed(const std::string& name) {
    // A class registered under the name but not derived from CDocument counts as missing, which
    // makes the cast in CreateDocumentNamed valid.
    const CRuntimeClass* pClass = CRuntimeClass::FromName(name);
    return pClass != nullptr && pClass->IsDerivedFrom(RUNTIME_CLASS(CDocument)) ? pClass : nullptr;
}

CDocument* CreateDocumentNamed(const std::string& name) {
    const CRuntimeClass* pClass = DocumentClassNamed(name);
    return pClass != nullptr ? static_cast<CDocument*>(pClass->CreateObject()) : nullptr;
}

CProjectDocTemplate::CProjectDocTemplate(UINT stringId, std::string docString, std::string className)
    : CDocTemplate(
          stringId, [className]() -> CDocument* { return CreateDocumentNamed(className); },
          std::move(docString)),
      m_className(className) {}

CProjectDocTemplate::CProjectDocTemplate(UINT stringId, std::string docString, DocumentFactory factory)
    : CDocTemplate(stringId, std::move(factory), std::move(docString)), m_hasFactory(true) {}

bool CProjectDocTemplate::CanMakeProjects(bool tell) const {
    // A template built with a factory needs no class lookup; one built with a name looks it up on
    // every call.
    const bool available = m_hasFactory || DocumentClassNamed(m_className) != nullptr;
    if (!available && tell)
        Ui().MessageBox(GetString(IDS_NO_PROJECT_DOCUMENT), MB_OK | MB_ICONSTOP);
    return available;
}

BOOL CProjectDocTemplate::CloseCurrentProject() {
    CDocument* pProject = GetProject();
    if (pProject == nullptr)
        return TRUE;
    const std::vector<CView*>& views = pProject->GetViews();
    // The project window's frame is the one whose close closes the project.
    auto* prjDoc = DynamicDowncast<CPrjDoc>(pProject);
    CView* prjView = prjDoc != nullptr ? prjDoc->GetPrjView() : nullptr;
    // Three cases: the project view's frame, else the first view's frame, else none when the
    // project has no views. In the last case SaveModified is asked directly, as there is no frame
    // to close.
    CFrameWnd* pFrame = prjView != nullptr ? prjView->GetParentFrame()
                        : views.empty()    ? nullptr
                                           : views.front()->GetParentFrame();
    const BOOL mayClose = views.empty() ? pProject->SaveModified() : pProject->CanCloseFrame(pFrame);
    if (!mayClose)
        return FALSE;
    pProject->OnCloseDocument();
    // A project that refused to close (its pending edits did not commit) is still listed: opening
    // another now would leave two projects open.
    const std::vector<CDocument*>& still = GetDocuments();
    // Only the pointer's value is compared, since a project that did close may already be deleted.
    return std::find(still.begin(), still.end(), pProject) == still.end();
}

CDocument* CProjectDocTemplate::CreateNewDocument() {
    // Availability is tested before closing, so the open project is not given up for one that
    // cannot be made. This path fails silently; OpenDocumentFile tells the user.
    if (!CanMakeProjects(false) || !CloseCurrentProject())
        return nullptr;
    return CDocTemplate::CreateNewDocument();
}

CDocument* CProjectDocTemplate::OpenDocumentFile(const std::string& path, BOOL addToRecent,
                                                 BOOL makeVisible) {
    if (!CanMakeProjects(true) || !CloseCurrentProject())
        return nullptr;
    return CDocTemplate::OpenDocumentFile(path, addToRecent, makeVisible);
}

// --- helpers

CFrameWnd* AdoptDocument(CDocTemplate& pTemplate, CDocument* pDoc) {
    if (pDoc == nullptr)
        return nullptr;
    pTemplate.AddDocument(pDoc);
    pDoc->m_bAutoDelete = FALSE; // a frame that fails must not take the document with it
    CFrameWnd* pFrame = pTemplate.CreateNewFrame(pDoc, nullptr);
    // Set to TRUE whatever it was before, unlike ShowDocument, which restores the old value. The
    // document stays in the template even when no frame was made.
    pDoc->m_bAutoDelete = TRUE;
    if (pFrame != nullptr)
        pTemplate.InitialUpdateFrame(pFrame, pDoc, TRUE);
    return pFrame;
}

int CountDocuments(const CDocTemplate* pTemplate) {
    return pTemplate != nullptr ? int(pTemplate->GetDocuments().size()) : 0;
}


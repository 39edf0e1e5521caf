/*
 * Chooses which registered template opens a path, and runs the save and close passes over the
 * templates. A path comes from the file dialog, the recent-file list or a caller; OpenDocumentFile
 * makes it absolute, has the templates rate it in registration order, and hands it to the best one
 * unless a document of that path is already open. The templates hold the open documents, so
 * counting, saving and closing go through them.
 */
#include "platform/core/DocManager.h"

#include "platform/core/DocTemplate.h"
#include "platform/core/Document.h"
#include "platform/core/Exceptions.h"
#include "platform/core/File.h"
#include "platform/core/FrameWnd.h"
#include "platform/core/UiServices.h"

// The loop fixes the order, which the vector's own destructor does not promise, and runs while
// m_recentFiles still exists.
CDocManager::~CDocManager() {
    // Templates go in reverse order of registration, each closing what it still has open.
    while (!m_templates.empty())
        m_templates.pop_back();
}

CDocTemplate* CDocManager::AddDocTemplate(std::unique_ptr<CDocTemplate> pTemplate) {
    if (!pTemplate)
        return nullptr;
    // The raw back pointer holds because the manager owns the template. The returned pointer stays
    // valid when the vector grows, since only the unique_ptr moves.
    pTemplate->m_pManager = this;
    m_templates.push_back(std::move(pTemplate));
    return m_templates.back().get();
}

CDocument* CDocManager::OpenDocumentFile(const std::string& path, BOOL addToRecent) {
    if (path.empty())
        return nullptr;
    // MatchDocType compares paths exactly, so an open document is found only if both spellings are
    // the same absolute path.
    const std::string full = FullPath(path);
    CDocTemplate::Confidence best = CDocTemplate::noAttempt;
    CDocTemplate* pBest = nullptr;
    CDocument* pOpen = nullptr;
    for (const auto& pTemplate : m_templates) {
        CDocument* pMatch = nullptr;
        CDocTemplate::Confidence match = pTemplate->MatchDocType(full, pMatch);
        // Strictly greater, so the first registered template wins a tie: if two both answer
        // yesAttemptForeign for notes.txt, the earlier one opens it. A template answering
        // noAttempt is never chosen.
        if (match > best) {
            best = match;
            pBest = pTemplate.get();
        }
        if (match == CDocTemplate::yesAlreadyOpen) {
            pOpen = pMatch;
            break;
        }
    }
    if (pOpen != nullptr) {
        // Already open: bring its window forward instead of reading the file a second time.
        if (!pOpen->GetViews().empty())
            if (CFrameWnd* pFrame = pOpen->GetViews().front()->GetParentFrame())
                pFrame->ActivateFrame();
        return pOpen;
    }
    if (pBest == nullptr) {
        Ui().MessageBox(FrameworkText::FailedToOpen, MB_OK | MB_ICONSTOP);
        return nullptr;
    }
    return pBest->OpenDocumentFile(full, addToRecent);
}

CDocument* CDocManager::OpenRecentFile(std::size_t index) {
    if (index >= m_recentFiles.GetEntries().size())
        return nullptr;
    // A copy, not a reference, because RemovePath changes the very list the entry lives in.
    std::string path = m_recentFiles.GetEntries()[index];
    CDocument* pDoc = OpenDocumentFile(path);
    if (pDoc == nullptr)
        m_recentFiles.RemovePath(path);
    return pDoc;
}

CDocument* CDocManager::OnFileOpen() {
    std::string path;
    if (!DoPromptFileName(path, false, nullptr))
        return nullptr;
    return OpenDocumentFile(path);
}

BOOL CDocManager::DoPromptFileName(std::string& path, bool save, CDocTemplate* pTemplate) {
    FileDialogRequest request;
    if (pTemplate != nullptr) {
        request = pTemplate->MakeFileRequest(save, path);
    } else {
        request.save = save;
        request.title = save ? "Save As" : "Open";
        request.initialPath = path;
        for (const auto& pEach : m_templates) {
            std::string filter = pEach->GetFilter();
            if (!filter.empty())
                request.filter += filter + "|";
            if (request.defaultExtension.empty())
                request.defaultExtension = pEach->GetDefaultExtension();
        }
        // One template with the filter "A (*.a)|*.a" gives "A (*.a)|*.a|All Files (*)|*"; a
        // template without a filter adds nothing.
        request.filter += kAllFilesFilter;
        if (!save)
            request.defaultExtension.clear(); // a file to open is taken as named
    }
    std::string answer;
    if (!Ui().AskFileName(request, answer) || answer.empty())
        return FALSE;
    // The caller's path is replaced only by an accepted, non-empty answer; on cancel it keeps its
    // value.
    path = answer;
    return TRUE;
}

std::size_t CDocManager::GetOpenDocumentCount() const {
    std::size_t count = 0;
    for (const auto& pTemplate : m_templates)
        count += pTemplate->GetDocuments().size();
    return count;
}

BOOL CDocManager::SaveAllModified() {
    // Stops at the first refusal; templates earlier in the list have been through their saves by
    // then, and these are not undone.
    for (const auto& pTemplate : m_templates)
        if (!pTemplate->SaveAllModified())
            return FALSE;
    return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL endSession) {
    for (const auto& pTemplate : m_templates)
        pTemplate->CloseAllDocuments(endSession);
}

#include "platform/core/Document.h"

#include "platform/core/Archive.h"
#include "platform/core/DocManager.h"
#include "platform/core/DocTemplate.h"
#include "platform/core/Exceptions.h"
#include "platform/core/File.h"
#include "platform/core/FileSystem.h"
#include "platform/core/FrameWnd.h"
#include "platform/core/UiServices.h"

#include <algorithm>
#include <cerrno>
#include <memory>

IMPLEMENT_RUNTIME_CLASS(CDocument, CObject)

namespace {

std::string FileNameOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Exists(const std::string& path) {
    return PathExists(path);
}
bool Writable(const std::string& path) {
    return IsWritablePath(path);
}

std::string FormatOne(const std::string& text, const std::string& arg) {
    const std::size_t at = text.find("%1");
    if (at == std::string::npos)
        return text;
    std::string result = text.substr(0, at);
    result += arg;
    result += text.substr(at + 2);
    return result;
}

} // namespace

CDocument::CDocument() {
    OnCommand(ID_FILE_CLOSE, [this] { OnFileClose(); });
    OnCommand(ID_FILE_SAVE, [this] { OnFileSave(); });
    OnCommand(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
}

CDocument::~CDocument() {
    for (CView* pView : m_views)
        pView->m_pDocument = nullptr;
    if (m_pDocTemplate != nullptr)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetPathName(const std::string& path, BOOL addToRecent) {
    m_strPathName = path;
    SetTitle(FileNameOf(path));
    if (addToRecent && m_pDocTemplate != nullptr && m_pDocTemplate->GetDocManager() != nullptr)
        m_pDocTemplate->GetDocManager()->AddToRecentFileList(path);
}

void CDocument::SetTitle(const std::string& title) {
    m_strTitle = title;
    for (CView* pView : m_views)
        if (CFrameWnd* pFrame = pView->GetParentFrame())
            pFrame->OnUpdateFrameTitle();
}

// --- views ---

void CDocument::AddView(CView* pView) {
    if (pView == nullptr || pView->m_pDocument == this)
        return;
    if (pView->m_pDocument != nullptr)
        pView->m_pDocument->RemoveView(pView);
    m_views.push_back(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView) {
    auto it = std::find(m_views.begin(), m_views.end(), pView);
    if (it == m_views.end())
        return;
    m_views.erase(it);
    pView->m_pDocument = nullptr;
    OnChangedViewList(); // may delete this
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM hint, CObject* pHint) {
    // A copy: a view may add or remove views while it updates.
    std::vector<CView*> views = m_views;
    for (CView* pView : views)
        if (pView != pSender && std::find(m_views.begin(), m_views.end(), pView) != m_views.end())
            pView->OnUpdate(pSender, hint, pHint);
}

void CDocument::OnChangedViewList() {
    if (m_views.empty() && m_bAutoDelete)
        OnCloseDocument();
}

// --- new, open, save, close ---

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const std::string& path) {
    // The file is opened before anything is emptied, so a file that cannot be read costs nothing.
    std::unique_ptr<CDiskFile> file;
    try {
        file = std::make_unique<CDiskFile>(path);
    } catch (...) {
        ReportSaveLoadException(path, std::current_exception(), FALSE);
        return FALSE;
    }

    DeleteContents();
    SetModifiedFlag(TRUE); // while the contents are half read
    std::exception_ptr error;
    try {
        CArchive ar(file.get(), CArchive::load);
        ar.m_pDocument = this;
        if (file->GetLength() != 0)
            Serialize(ar);
        ar.Close();
    } catch (...) {
        error = std::current_exception();
    }
    file.reset();
    if (error) {
        DeleteContents();
        SetModifiedFlag(FALSE);
        ReportSaveLoadException(path, error, FALSE);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const std::string& path) {
    std::exception_ptr error;
    m_lastSaveError = nullptr;
    try {
        // Renaming over a write-protected file would succeed here; the protection is kept.
        if (Exists(path) && !Writable(path))
            throw CFileException(CFileException::accessDenied, EACCES, path);
        CSafeFile file(path);
        {
            CArchive ar(&file, CArchive::store);
            ar.m_pDocument = this;
            Serialize(ar);
            ar.Close();
        }
        file.Commit(); // only a complete archive replaces the old file
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        m_lastSaveError = error;
        ReportSaveLoadException(path, error, TRUE);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument() {
    // Closing the views must not delete the document before its contents are emptied.
    BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    while (!m_views.empty()) {
        CView* pView = m_views.front();
        if (CFrameWnd* pFrame = pView->GetParentFrame())
            pFrame->DestroyWindow();
        // A view without a frame, or one its frame kept, leaves here.
        RemoveView(pView);
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

void CDocument::OnFileClose() {
    if (!SaveModified())
        return;
    OnCloseDocument(); // may delete the document
}

BOOL CDocument::SaveModified() {
    if (!IsModified())
        return TRUE;
    std::string name = m_strTitle;
    if (name.empty())
        name = m_strPathName.empty() ? "Untitled" : FileNameOf(m_strPathName);
    switch (
        Ui().MessageBox(FormatOne(FrameworkText::SaveChanges, name), MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    default: // No: go on without saving
        return TRUE;
    }
}

BOOL CDocument::DoSave(const std::string& path, BOOL replace) {
    std::string newName = path;
    if (newName.empty()) {
        std::string initial = m_strPathName;
        FileDialogRequest request;
        if (m_pDocTemplate != nullptr) {
            if (replace && initial.empty()) {
                // Propose the title, cut at anything that would make it a path, with the extension.
                initial = m_strTitle.substr(0, m_strTitle.find_first_of(":/\\"));
                std::string ext = m_pDocTemplate->GetDefaultExtension();
                if (!initial.empty() && !ext.empty())
                    initial += "." + ext;
            }
            request = m_pDocTemplate->MakeFileRequest(true, initial);
        } else {
            request.save = true;
            request.title = "Save As";
            request.initialPath = initial;
        }
        if (!Ui().AskFileName(request, newName) || newName.empty())
            return FALSE;
    }
    // A failed save leaves any file there as it was, so there is nothing to clean up.
    if (!OnSaveDocument(newName))
        return FALSE;
    if (replace)
        SetPathName(newName);
    return TRUE;
}

BOOL CDocument::DoFileSave() {
    // No path yet, or a file that cannot be written (or is gone): ask where to save.
    if (m_strPathName.empty() || !Writable(m_strPathName))
        return DoSave({});
    return DoSave(m_strPathName);
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame) {
    for (CView* pView : m_views)
        if (pView->GetParentFrame() != pFrame)
            return TRUE; // still shown elsewhere
    return SaveModified();
}

void CDocument::ReportSaveLoadException(const std::string&, const std::exception_ptr& error, BOOL saving) {
    Ui().MessageBox(DocumentErrorText(error, saving != FALSE), MB_OK | MB_ICONSTOP);
}

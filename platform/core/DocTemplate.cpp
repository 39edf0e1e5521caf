/*
 * Makes, tracks and opens the documents of one kind, driven by a newline-separated string that
 * supplies names, filter and extensions. OpenDocumentFile is the main path: it creates and lists a
 * document, builds its frame if a frame factory is set, then loads the file or starts an untitled
 * document, and last runs the first view update. The document list and each document's
 * m_pDocTemplate mirror each other, so both change together in AddDocument and RemoveDocument.
 */
#include "platform/core/DocTemplate.h"

#include "platform/core/Document.h"
#include "platform/core/FrameWnd.h"
#include "platform/core/UiServices.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kFailedToCreate = "Failed to create empty document.";

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The extension of the path's file name with its dot; empty when it has none.
std::string ExtensionOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    // A dot inside a directory name does not count: for "/a.b/c" the dot is at 2 but the name
    // starts at 5, so the result is empty.
    std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < start)
        return {};
    return path.substr(dot);
}

// The extensions of a filterExt field: ".fsm" or ".a;.b".
std::vector<std::string> SplitExtensions(const std::string& field) {
    std::vector<std::string> result;
    std::size_t pos = 0;
    // For ".a;.b" the passes start at 0 and 3, and pos becomes 6, past the size of 5, which ends
    // the loop. Empty pieces are dropped and a missing dot is added, so every result starts with
    // one.
    while (pos <= field.size()) {
        std::size_t end = field.find(';', pos);
        if (end == std::string::npos)
            end = field.size();
        std::string ext = field.substr(pos, end - pos);
        if (!ext.empty())
            result.push_back(ext[0] == '.' ? ext : "." + ext);
        pos = end + 1;
    }
    return result;
}

} // namespace

CDocTemplate::CDocTemplate(UINT stringId, const CRuntimeClass* pDocClass, std::string docString)
    : m_stringId(stringId), m_pDocClass(pDocClass), m_docString(std::move(docString)) {}

CDocTemplate::CDocTemplate(UINT stringId, DocumentFactory factory, std::string docString)
    : m_stringId(stringId), m_factory(std::move(factory)), m_docString(std::move(docString)) {}

CDocTemplate::~CDocTemplate() {
    // Copy: closing a document removes it from the list.
    std::vector<CDocument*> documents = m_documents;
    for (CDocument* pDoc : documents) {
        // Cleared before closing, so the document no longer points at a template being destroyed.
        // One without auto-delete is only detached, not closed.
        pDoc->m_pDocTemplate = nullptr;
        if (pDoc->m_bAutoDelete)
            pDoc->OnCloseDocument();
    }
}

BOOL CDocTemplate::GetDocString(std::string& text, DocStringIndex index) const {
    text.clear();
    std::size_t pos = 0;
    // Skips one newline per preceding field: in "Main\nFsm\n", index 1 starts at 5 and yields
    // "Fsm". Too few fields and an empty field both return FALSE, with text left empty.
    for (int i = 0; i < index; ++i) {
        pos = m_docString.find('\n', pos);
        if (pos == std::string::npos)
            return FALSE;
        ++pos;
    }
    std::size_t end = m_docString.find('\n', pos);
    text = m_docString.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    return text.empty() ? FALSE : TRUE;
}

std::string CDocTemplate::GetFilter() const {
    std::string name;
    std::string ext;
    // Both fields are needed. With the extensions ".a;.b" the pattern part becomes "*.a;*.b".
    if (!GetDocString(name, filterName) || !GetDocString(ext, filterExt))
        return {};
    std::string patterns;
    for (const std::string& e : SplitExtensions(ext))
        patterns += (patterns.empty() ? "*" : ";*") + e;
    return name + "|" + patterns;
}

std::string CDocTemplate::GetDefaultExtension() const {
    std::string ext;
    if (!GetDocString(ext, filterExt))
        return {};
    std::vector<std::string> all = SplitExtensions(ext);
    // Only the first extension is the default; each entry begins with a dot, so substr(1) removes
    // just that.
    return all.empty() ? std::string() : all.front().substr(1);
}

void CDocTemplate::AddDocument(CDocument* pDoc) {
    // A document already here is left alone, which keeps it from being listed twice.
    if (pDoc == nullptr || pDoc->m_pDocTemplate == this)
        return;
    // Leaves the old template before joining this one, because RemoveDocument clears
    // m_pDocTemplate and would otherwise wipe the new link.
    if (pDoc->m_pDocTemplate != nullptr)
        pDoc->m_pDocTemplate->RemoveDocument(pDoc);
    m_documents.push_back(pDoc);
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc) {
    auto it = std::find(m_documents.begin(), m_documents.end(), pDoc);
    if (it == m_documents.end())
        return;
    m_documents.erase(it);
    pDoc->m_pDocTemplate = nullptr;
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(const std::string& path, CDocument*& pDocMatch) const {
    pDocMatch = nullptr;
    for (CDocument* pDoc : m_documents) {
        // Untitled documents have an empty path and must not match one another.
        if (!pDoc->GetPathName().empty() && pDoc->GetPathName() == path) {
            pDocMatch = pDoc;
            return yesAlreadyOpen;
        }
    }
    std::string field;
    if (GetDocString(field, filterExt)) {
        std::string ext = Lower(ExtensionOf(path));
        for (const std::string& ours : SplitExtensions(field))
            if (!ext.empty() && ext == Lower(ours))
                return yesAttemptNative;
    }
    // Any other path is still accepted, at a lower rating, so a file with an unknown or no
    // extension can be opened too.
    return yesAttemptForeign;
}

CDocument* CDocTemplate::CreateNewDocument() {
    CDocument* pDoc = nullptr;
    // The factory takes precedence. Without it the class must derive from CDocument, or the
    // static_cast of the created object would be invalid.
    if (m_factory) {
        pDoc = m_factory();
    } else if (m_pDocClass != nullptr && m_pDocClass->IsDerivedFrom(RUNTIME_CLASS(CDocument))) {
        pDoc = static_cast<CDocument*>(m_pDocClass->CreateObject());
    }
    if (pDoc != nullptr)
        AddDocument(pDoc);
    return pDoc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
    return m_frameFactory ? m_frameFactory(*this, pDoc, pOther) : nullptr;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL makeVisible) {
    if (pFrame != nullptr) {
        pFrame->InitialUpdateFrame(pDoc, makeVisible != FALSE);
        return;
    }
    if (pDoc == nullptr)
        return;
    // Iterates over a copy, so a view added or removed during an update cannot invalidate the
    // loop.
    std::vector<CView*> views = pDoc->GetViews();
    for (CView* pView : views)
        pView->OnInitialUpdate();
}

CDocument* CDocTemplate::OpenDocumentFile(const std::string& path, BOOL addToRecent, BOOL makeVisible) {
    CDocument* pDoc = CreateNewDocument();
    if (pDoc == nullptr) {
        Ui().MessageBox(kFailedToCreate, MB_OK | MB_ICONSTOP);
        return nullptr;
    }
    // Until it is open the document must not delete itself: a frame that goes away would take it.
    BOOL autoDelete = pDoc->m_bAutoDelete;
    pDoc->m_bAutoDelete = FALSE;
    CFrameWnd* pFrame = nullptr;
    if (m_frameFactory) {
        // With a factory set, a null frame is a failure; without one the document goes on with no
        // frame.
        pFrame = CreateNewFrame(pDoc, nullptr);
        if (pFrame == nullptr) {
            Ui().MessageBox(kFailedToCreate, MB_OK | MB_ICONSTOP);
            delete pDoc;
            return nullptr;
        }
    }

    BOOL ok = FALSE;
    // The title is set before OnNewDocument, but the count rises only on success: a failed Fsm1
    // leaves the count at 0 and the next attempt is Fsm1 again.
    if (path.empty()) {
        SetDefaultTitle(pDoc);
        ok = pDoc->OnNewDocument();
        if (ok)
            ++m_untitledCount;
    } else {
        ok = pDoc->OnOpenDocument(path);
        // Set only after a successful read, so a file that failed to load is not passed on for the
        // recent list.
        if (ok)
            pDoc->SetPathName(path, addToRecent);
    }
    if (!ok) {
        // The frame goes first, while auto-delete is still off, so the delete below is the only
        // one.
        if (pFrame != nullptr)
            pFrame->DestroyWindow();
        delete pDoc; // views still there leave it in its destructor
        return nullptr;
    }
    // Restored only once the document is open; from here closing follows the document's own
    // setting again.
    pDoc->m_bAutoDelete = autoDelete;
    InitialUpdateFrame(pFrame, pDoc, makeVisible);
    return pDoc;
}

void CDocTemplate::SetDefaultTitle(CDocument* pDoc) {
    std::string name;
    // The number is appended only to a name from the document string; the fallback "Untitled"
    // stays the same each time.
    if (GetDocString(name, docName))
        name += std::to_string(m_untitledCount + 1);
    else
        name = "Untitled";
    pDoc->SetTitle(name);
}

FileDialogRequest CDocTemplate::MakeFileRequest(bool save, const std::string& initialPath) const {
    FileDialogRequest request;
    request.save = save;
    request.title = save ? "Save As" : "Open";
    request.initialPath = initialPath;
    std::string filter = GetFilter();
    request.filter = filter.empty() ? kAllFilesFilter : filter + "|" + kAllFilesFilter;
    request.defaultExtension = GetDefaultExtension();
    return request;
}

BOOL CDocTemplate::SaveAllModified() {
    // A copy, so changes to the list during the saves do not disturb the loop. The first refusal
    // ends it, leaving later documents unasked.
    std::vector<CDocument*> documents = m_documents;
    for (CDocument* pDoc : documents)
        if (!pDoc->SaveModified())
            return FALSE;
    return TRUE;
}

// The argument is unused here; it exists for overrides. The loop needs a copy because closing can
// shrink m_documents.
void CDocTemplate::CloseAllDocuments(BOOL) {
    std::vector<CDocument*> documents = m_documents;
    for (CDocument* pDoc : documents)
        pDoc->OnCloseDocument();
}

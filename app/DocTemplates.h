#pragma once
// The application's document templates: the member-file templates (machine, unit, template document,
// string resources) with their three services, and the project template, which closes the current
// project before it makes or opens another, so that at most one project is open.

#include "platform/core/DocTemplate.h"

#include <string>
#include <vector>

class CFsmApp;
struct CRuntimeClass;

// The document class of that run-time name; null while no such document class is linked in.
const CRuntimeClass* DocumentClassNamed(const std::string& name);
// A new document of the class of that run-time name; null while no such class is linked in.
CDocument* CreateDocumentNamed(const std::string& name);

class CPrjItemDocTemplate : public CDocTemplate {
public:
    using CDocTemplate::CDocTemplate;

    // Opens the file into a new document of the template without a window; null (no document left
    // behind) when it cannot be made or read.
    CDocument* LoadDocument(const char* path);
    // A further frame and view of this template on an open document; null when none can be made.
    CFrameWnd* ShowDocument(CDocument* pDoc);
    // Saves without asking every modified document of the template; FALSE at the first that fails.
    BOOL SaveModifiedDocuments();
};

// The project document is made by its run-time class name, so that the template works as soon as the
// project document's class is linked in; until then it says that projects cannot be opened.
class CProjectDocTemplate : public CDocTemplate {
public:
    static constexpr const char* kDocumentClass = "CPrjDoc";

    CProjectDocTemplate(UINT stringId, std::string docString, std::string className = kDocumentClass);
    // Projects made by the factory rather than by the class name.
    CProjectDocTemplate(UINT stringId, std::string docString, DocumentFactory factory);

    CDocument* CreateNewDocument() override;
    CDocument* OpenDocumentFile(const std::string& path, BOOL addToRecent = TRUE,
                                BOOL makeVisible = TRUE) override;

    // FALSE when the current project did not close (the user cancelled or it refused).
    BOOL CloseCurrentProject();
    // The open project (at most one), or null.
    CDocument* GetProject() const { return GetDocuments().empty() ? nullptr : GetDocuments().front(); }
    // Whether the project document class is linked in; when asked, the user is told that it is not.
    bool CanMakeProjects(bool tell) const;

private:
    std::string m_className;
    bool m_hasFactory = false;
};

// A document made outside the template (an import) joins it, deletes itself when closed and gets
// its window; the frame, or null when none could be made.
CFrameWnd* AdoptDocument(CDocTemplate& pTemplate, CDocument* pDoc);

// The wait cursor for a scope.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

// The number of open documents of the template (0 for null).
int CountDocuments(const CDocTemplate* pTemplate);

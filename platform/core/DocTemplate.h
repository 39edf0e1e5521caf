#pragma once
// A document template: the kind of document it makes, the file extension it claims, the texts of its
// file dialogs, the open documents of its kind, and the hook through which the GUI gives each
// document a frame with its views.

#include "platform/core/Object.h"
#include "platform/core/Types.h"
#include "platform/core/UiServices.h"

#include <functional>
#include <string>
#include <vector>

class CDocManager;
class CDocument;
class CFrameWnd;

// The last entry of every file filter. "*" and not "*.*": on Linux a name need not have a dot.
inline constexpr const char* kAllFilesFilter = "All Files (*)|*";

class CDocTemplate {
public:
    // The fields of the document string, separated by '\n' in this order.
    enum DocStringIndex {
        windowTitle,     // the main window's title (only for a single-document program)
        docName,         // the base of untitled documents' names ("Fsm" gives Fsm1, Fsm2, ...)
        fileNewName,     // the kind's name in the File New list
        filterName,      // the file dialogs' description, "VFSM Files (*.fsm)"
        filterExt,       // the extension with its dot, ".fsm"
        regFileTypeId,   // not used here: nothing is registered with the desktop
        regFileTypeName, // not used here
    };
    enum Confidence {
        noAttempt,
        maybeAttemptForeign,
        maybeAttemptNative,
        yesAttemptForeign,
        yesAttemptNative,
        yesAlreadyOpen,
    };
    using DocumentFactory = std::function<CDocument*()>;
    // Makes the frame and views of a document (other: a frame of the same document to copy from,
    // or null); null when it cannot.
    using FrameFactory = std::function<CFrameWnd*(CDocTemplate& tmpl, CDocument* pDoc, CFrameWnd* pOther)>;

    // The documents are made from a creatable class derived from CDocument, or by the factory.
    CDocTemplate(UINT stringId, const CRuntimeClass* pDocClass, std::string docString);
    CDocTemplate(UINT stringId, DocumentFactory factory, std::string docString);
    virtual ~CDocTemplate(); // open documents that delete themselves are closed
    CDocTemplate(const CDocTemplate&) = delete;
    CDocTemplate& operator=(const CDocTemplate&) = delete;

    UINT GetStringId() const { return m_stringId; }
    const std::string& GetDocStringText() const { return m_docString; }
    // FALSE when the field is empty.
    BOOL GetDocString(std::string& text, DocStringIndex index) const;
    // The dialogs' filter, "description|*.ext", and the default extension without its dot.
    std::string GetFilter() const;
    std::string GetDefaultExtension() const;

    // Set by the document manager that holds the template; unregistered templates stand alone.
    BOOL IsRegistered() const { return m_pManager != nullptr; }
    CDocManager* GetDocManager() const { return m_pManager; }

    const std::vector<CDocument*>& GetDocuments() const { return m_documents; }
    virtual void AddDocument(CDocument* pDoc);
    virtual void RemoveDocument(CDocument* pDoc);

    // How well a path fits: already open (pDocMatch is that document), the extension is ours, or
    // it might be read anyway. Paths are compared exactly, extensions without regard to case.
    virtual Confidence MatchDocType(const std::string& path, CDocument*& pDocMatch) const;

    // A new document of the template's kind, added to it; null when none can be made.
    virtual CDocument* CreateNewDocument();
    // The frame for a document from the frame factory; none without a factory.
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    // The first update of the frame's views, or of the document's views when there is no frame.
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL makeVisible = TRUE);
    void SetFrameFactory(FrameFactory factory) { m_frameFactory = std::move(factory); }
    bool HasFrameFactory() const { return static_cast<bool>(m_frameFactory); }

    // Opens the file (an empty path: a new untitled document) with its frame; null on failure, after
    // the user was told why.
    virtual CDocument* OpenDocumentFile(const std::string& path, BOOL addToRecent = TRUE,
                                        BOOL makeVisible = TRUE);
    // Gives a new document its untitled name.
    virtual void SetDefaultTitle(CDocument* pDoc);

    // What a file dialog for documents of this kind asks.
    FileDialogRequest MakeFileRequest(bool save, const std::string& initialPath) const;

    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL endSession);

private:
    friend class CDocManager;
    UINT m_stringId;
    const CRuntimeClass* m_pDocClass = nullptr;
    DocumentFactory m_factory;
    std::string m_docString;
    FrameFactory m_frameFactory;
    CDocManager* m_pManager = nullptr;
    std::vector<CDocument*> m_documents;
    UINT m_untitledCount = 0;
};

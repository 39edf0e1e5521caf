#pragma once
// The document base: path, title, modified flag, its views, and the new, open, save and close steps
// that every document of the program runs. It needs no window: questions and failures go through
// the UI services. A document is a command target: the framework's Close, Save and Save As reach it
// when one of its views is active, before the child frame and the main frame.
//
// Documents live on the heap and, with the auto-delete flag set (the default), delete themselves
// when they close; their template lists them without owning them.

#include "platform/core/CmdTarget.h"
#include "platform/core/CommandIds.h"
#include "platform/core/Object.h"
#include "platform/core/Types.h"
#include "platform/core/View.h"

#include <exception>
#include <string>
#include <vector>

class CDocTemplate;
class CFrameWnd;

class CDocument : public CObject, public CCmdTarget {
    DECLARE_RUNTIME_CLASS(CDocument)
public:
    // Answers ID_FILE_CLOSE, ID_FILE_SAVE and ID_FILE_SAVE_AS with the virtual commands below.
    CDocument();
    ~CDocument() override; // leaves its template; its views stay, without a document
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    // The full path; empty while untitled.
    const std::string& GetPathName() const { return m_strPathName; }
    // Takes the path and, as title, its file name; adds it to the recent files when asked.
    virtual void SetPathName(const std::string& path, BOOL addToRecent = TRUE);
    const std::string& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const std::string& title);

    BOOL IsModified() const { return m_bModified; }
    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified ? TRUE : FALSE; }

    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    // Views. A document whose last view goes closes itself when it deletes itself automatically.
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    const std::vector<CView*>& GetViews() const { return m_views; }
    void UpdateAllViews(CView* pSender, LPARAM hint = 0, CObject* pHint = nullptr);
    virtual void OnChangedViewList();

    // The steps the framework runs.
    virtual void DeleteContents() {}
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(const std::string& path);
    virtual BOOL OnSaveDocument(const std::string& path);
    virtual void OnCloseDocument();
    // Asks whether to save a modified document: TRUE to go on (saved or not), FALSE to stop.
    virtual BOOL SaveModified();
    // Saves to path; with an empty path asks for one (Save As). With replace the document takes the
    // new path and title.
    virtual BOOL DoSave(const std::string& path, BOOL replace = TRUE);
    // Saves under the document's path, asking for one when it has none or its file cannot be written.
    virtual BOOL DoFileSave();
    // Whether the frame may close: TRUE when another frame still shows the document, else SaveModified.
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    // Tells the user why opening or saving failed.
    virtual void ReportSaveLoadException(const std::string& path, const std::exception_ptr& error,
                                         BOOL saving);

    // The File Close, File Save and File Save As commands.
    virtual void OnFileClose();
    virtual void OnFileSave() { DoFileSave(); }
    virtual void OnFileSaveAs() { DoSave({}); }

    BOOL m_bAutoDelete = TRUE;

    // Why the last OnSaveDocument failed (null after a save that succeeded), for callers that say
    // which of several files could not be written.
    const std::exception_ptr& GetLastSaveError() const { return m_lastSaveError; }

private:
    friend class CDocTemplate;
    std::exception_ptr m_lastSaveError;
    std::string m_strPathName;
    std::string m_strTitle;
    BOOL m_bModified = FALSE;
    CDocTemplate* m_pDocTemplate = nullptr;
    std::vector<CView*> m_views;
};

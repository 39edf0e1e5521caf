#pragma once
// What the model and the documents need of the application: the open project, the templates of that
// project, the profile settings, the "Name lists" panel, and a few application operations. The
// program installs its application behind IAppServices; tests and the driver install CHeadlessApp,
// which records every call and answers from what the test set up. Message boxes, beeps and the
// status text go through Ui() (platform/core/UiServices.h).

#include "model/services/TmplMap.h"
#include "platform/core/Types.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class CDocument;
class ICurrentProject;
class ITemplate;

class IAppServices {
public:
    virtual ~IAppServices() = default;

    // The project the application has open, or null.
    virtual ICurrentProject* GetCurrentProject() = 0;
    // The templates of the open project.
    virtual CTmplMap& GetTemplateMap() = 0;

    // Profile values of the current user.
    virtual int GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) = 0;
    virtual bool WriteProfileInt(const std::string& section, const std::string& entry, int value) = 0;
    virtual std::string GetProfileString(const std::string& section, const std::string& entry,
                                         const std::string& defaultValue) = 0;
    virtual bool WriteProfileString(const std::string& section, const std::string& entry,
                                    const std::string& value) = 0;

    // The "Name lists" panel: refill the page of a kind (0 input, 1 output, 2 state; 3 or more all)
    // when a machine view is active; forget the shown dictionaries.
    virtual void RefreshNameLists(int dictKind) = 0;
    virtual void ResetNameLists() = 0;

    // Set by the project's save operations while they run.
    virtual BOOL GetSavingFlag() const = 0;
    virtual void SetSavingFlag(BOOL saving) = 0;

    // Copies "vfsmml.dtd" and "vfsmml.xsl" from the program's directory into the directory,
    // replacing existing copies; false when a copy failed.
    virtual bool CopyXmlSupportFiles(const std::string& directory) = 0;
    // Tells the open project (if any) that a member document changed.
    virtual void NotifyProjectDocChanged(CDocument* pDoc, WORD flag) = 0;
    // The window rectangles remembered per file.
    virtual void LoadWindowRects(const std::string& fileName) = 0;
    // Writes them to the file (the project window does when it closes).
    virtual void SaveWindowRects(const std::string& fileName) = 0;
    virtual void RenameWindowRect(const std::string& oldPath, const std::string& newPath) = 0;
    // The last screen rectangle of a document's window by its key (the path); empty when none.
    virtual void SetWindowRect(const std::string& key, const CRect& rect) = 0;
    virtual CRect GetWindowRect(const std::string& key) const = 0;
    // Opens a file in its document template with a window; null when it cannot be opened.
    virtual CDocument* OpenDocumentFile(const std::string& path) = 0;
};

// The XML support files, and their copy from one directory into another: a copy already there with
// the same bytes is left as it is, any other is replaced. False when a file could not be copied.
inline constexpr const char* kXmlSupportFiles[] = {"vfsmml.dtd", "vfsmml.xsl"};
bool CopyXmlSupportFilesBetween(const std::string& from, const std::string& to);

// The installed services; a headless application until the program installs its own.
IAppServices& App();
// Installs services (null: back to the default headless one). Not owned.
void SetAppServices(IAppServices* services);

// The current project document while one is (GetCurrentPrjDoc), else the application's project.
ICurrentProject* GetCurrentProject();
// Shortcuts through App().
// The registered template of that name (any case), or null.
ITemplate* FindTemplateByName(const std::string& name);
// The main frame's status text: a text (empty clears it), or the string-table text of an id
// (nothing when the table has no such id).
void SetStatusString(const std::string& text);
void SetStatusText(UINT stringId);

// Records every call; settings live in memory; the project and the templates are what the test set.
class CHeadlessApp : public IAppServices {
public:
    struct Call {
        std::string name; // the operation, e.g. "RefreshNameLists"
        std::string text; // its text argument(s), joined by '|'
        int value = 0;    // its number argument
    };

    ICurrentProject* GetCurrentProject() override { return m_pProject; }
    CTmplMap& GetTemplateMap() override { return m_templates; }

    int GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) override;
    bool WriteProfileInt(const std::string& section, const std::string& entry, int value) override;
    std::string GetProfileString(const std::string& section, const std::string& entry,
                                 const std::string& defaultValue) override;
    bool WriteProfileString(const std::string& section, const std::string& entry,
                            const std::string& value) override;

    void RefreshNameLists(int dictKind) override;
    void ResetNameLists() override;
    BOOL GetSavingFlag() const override { return m_bSaving; }
    void SetSavingFlag(BOOL saving) override { m_bSaving = saving; }
    // Copies from the support directory when one is set; without one only records the call.
    bool CopyXmlSupportFiles(const std::string& directory) override;
    void NotifyProjectDocChanged(CDocument* pDoc, WORD flag) override;
    void LoadWindowRects(const std::string& fileName) override;
    void SaveWindowRects(const std::string& fileName) override;
    void RenameWindowRect(const std::string& oldPath, const std::string& newPath) override;
    // Kept by key as given.
    void SetWindowRect(const std::string& key, const CRect& rect) override;
    CRect GetWindowRect(const std::string& key) const override;
    // Records the call; the document the test queued for the path, else null.
    CDocument* OpenDocumentFile(const std::string& path) override;

    // Set-up. The project is not owned.
    void SetCurrentProject(ICurrentProject* pProject) { m_pProject = pProject; }
    void SetSupportDirectory(std::string directory) { m_supportDir = std::move(directory); }
    void QueueOpenedDocument(const std::string& path, CDocument* pDoc) { m_opened[path] = pDoc; }
    // Loads "section/entry=value" lines ('#' starts a comment); false and an error text for a bad line.
    bool LoadSettings(const std::string& text, std::string& error);

    const std::vector<Call>& Calls() const { return m_calls; }
    // The calls of one operation.
    std::vector<Call> CallsOf(const std::string& name) const;
    void ClearCalls() { m_calls.clear(); }
    const std::map<std::pair<std::string, std::string>, std::string>& Settings() const { return m_settings; }

private:
    ICurrentProject* m_pProject = nullptr;
    CTmplMap m_templates;
    std::map<std::pair<std::string, std::string>, std::string> m_settings;
    std::map<std::string, CDocument*> m_opened;
    std::map<std::string, CRect> m_windowRects;
    std::string m_supportDir;
    BOOL m_bSaving = FALSE;
    std::vector<Call> m_calls;
    void Record(std::string name, std::string text = {}, int value = 0);
};

// Installs a headless application for a scope and puts the previous one back afterwards.
class CScopedHeadlessApp {
public:
    CScopedHeadlessApp();
    ~CScopedHeadlessApp();
    CScopedHeadlessApp(const CScopedHeadlessApp&) = delete;
    CScopedHeadlessApp& operator=(const CScopedHeadlessApp&) = delete;
    CHeadlessApp& operator*() { return m_app; }
    CHeadlessApp* operator->() { return &m_app; }

private:
    CHeadlessApp m_app;
    IAppServices* m_previous;
};

#pragma once
// The one application object: single instance, settings, the six document templates, the main frame,
// the command line, the recent-file and recent-project lists, the services the model and the
// documents reach through App(), and the application's commands.

#include "app/AppSettings.h"
#include "app/Tools.h"
#include "app/WndRectMap.h"
#include "dictionaries/DictDialogLoop.h"
#include "dictionaries/DictionaryDialogs.h"
#include "machineview/MachineViewHost.h"
#include "model/services/AppServices.h"
#include "model/services/TmplMap.h"
#include "platform/core/CmdTarget.h"
#include "platform/core/DocManager.h"
#include "platform/core/RecentFileList.h"
#include "platform/core/Setting.h"
#include "platform/qt/CommandTable.h"
#include "platform/qt/Profile.h"
#include "platform/qt/QtUiServices.h"
#include "platform/qt/SingleInstance.h"

#include <QObject>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CAppDocDialogs;
class CAutoSave;
class CMainFrame;
class CFsmWindowServices;
class CPrjWindowServices;
class CProjectWindows;
class CPropertyDocDialogs;
class CPropertyObjectDialogs;
class CPrjItemDocTemplate;
class CProjectDocTemplate;
class CDocTemplate;
class CView;
class QDialog;

class CFsmApp : public QObject,
                public IAppServices,
                public CCmdTarget,
                public IDictDialogHost,
                public IMachineViewHost {
    Q_OBJECT
public:
    CFsmApp();
    ~CFsmApp() override;
    // The running application, or null.
    static CFsmApp* Get();

    // Start-up with the program's arguments (without the program name). FALSE ends the program.
    // scripted: boxes and choosers never block (the scripted driver).
    BOOL InitInstance(const std::vector<std::string>& arguments, bool scripted = false);
    // Shut-down: the exit code (-1 for a start that ended at the single-instance test).
    int ExitInstance();
    // One idle pass; TRUE while more passes are wanted.
    BOOL OnIdle(long count);

    // A project file is always opened as the current project (null comes back); others by the framework.
    CDocument* OpenDocumentFile(const std::string& path) override;
    void AddToRecentFileList(const std::string& path);
    BOOL NoDictDialogOpen() const { return m_dictDialogCount < 1; }
    // The count of open dictionary dialogs never goes below none.
    void ChangeDictDialogCount(int delta) { m_dictDialogCount = std::max(0, m_dictDialogCount + delta); }
    // IDictDialogHost
    void CountDictDialog(BOOL opening) override { ChangeDictDialogCount(opening ? 1 : -1); }
    QWidget* GetDialogOwner() override;

    // Services of the application.
    CDocument* GetCurrentProjectDoc() const;
    CDocTemplate* GetItemTemplate(WORD kind) const;
    CDocTemplate* GetFsmViewTemplate(int kind) const;
    BOOL IsPrefixUnique(const char* path, const char* prefix) const;
    // Views say when they are activated; a machine view (kind 3 or 2159) refreshes the name lists.
    void ShowNameDialogsForView(BOOL activate, int kind, CView* pView) override;
    // The machine views call it when they go; there is nothing to close.
    void CloseNameDialogs() override {}
    // IMachineViewHost
    IMachineFrameHost* MachineFrameHost() const override;
    bool AskFont(QFont& font, QWidget* parent) override { return m_ui.AskFont(font, parent); }
    void OnOpenRecentProject(UINT id);
    // Opens the current project's "StringRes.txt" (made empty when missing) in its window.
    void OnStringResources();
    void OnFileOpen();
    // New: the "New" dialog, then the file of the kind made and saved at the path composed.
    void OnFileNew();
    // Saves the modified member documents; FALSE at the first that fails.
    BOOL OnSaveAll();
    void OnBuildAll();
    void OnImportXml();
    // Opens the help book of the file name ("pendral.chm": the folder "pendral" in the help folder).
    void ShowHelpFile(const std::string& fileName);
    void OnAppAbout();
    // The path a project made by New takes (empty except while New makes a project).
    const std::string& PendingProjectPath() const { return m_pendingProjectPath; }
    // Runs the application's own modal dialogs (New, About, ...); tests answer them instead.
    void SetDialogRunner(std::function<int(QDialog&)> run) { m_dialogRunner = std::move(run); }
    int RunDialog(QDialog& dialog);

    // The Tools menu.
    const std::vector<CToolDescr>& Tools() const { return m_tools; }
    void SetTools(std::vector<CToolDescr> tools);
    void OnRunTool(UINT id);
    void OnCustomizeTools();
    // Starts a tool's command (tests record it instead); false when it could not be started.
    using ToolStarter = std::function<bool(const std::string& command, const std::vector<std::string>& arguments,
                                           const std::string& directory)>;
    void SetToolStarter(ToolStarter start) { m_toolStarter = std::move(start); }
    // Autosave: the timer and the backups (null before start-up); the settings dialog.
    CAutoSave* AutoSave() const { return m_autoSave.get(); }
    void OnAutoSaveSettings();
    // The path of the active window's document; empty without one.
    std::string ActiveDocumentPath() const;

    // IAppServices.
    ICurrentProject* GetCurrentProject() override;
    CTmplMap& GetTemplateMap() override { return m_templateMap; }
    int GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) override;
    bool WriteProfileInt(const std::string& section, const std::string& entry, int value) override;
    std::string GetProfileString(const std::string& section, const std::string& entry,
                                 const std::string& defaultValue) override;
    bool WriteProfileString(const std::string& section, const std::string& entry,
                            const std::string& value) override;
    // Byte blocks of the settings; false while the settings are not read.
    bool GetProfileBinary(const std::string& section, const std::string& entry,
                          std::vector<unsigned char>& bytes);
    bool WriteProfileBinary(const std::string& section, const std::string& entry,
                            const std::vector<unsigned char>& bytes);
    bool GetProfileBinary(const CBinarySetting& setting, std::vector<unsigned char>& bytes) {
        return GetProfileBinary(setting.section, setting.entry, bytes);
    }
    bool WriteProfileBinary(const CBinarySetting& setting, const std::vector<unsigned char>& bytes) {
        return WriteProfileBinary(setting.section, setting.entry, bytes);
    }
    void RefreshNameLists(int dictKind) override;
    void ResetNameLists() override;
    void ShowNameListPanel(WORD tab) override;
    BOOL GetSavingFlag() const override { return m_saving; }
    void SetSavingFlag(BOOL saving) override { m_saving = saving; }
    bool CopyXmlSupportFiles(const std::string& directory) override;
    void NotifyProjectDocChanged(CDocument* pDoc, WORD flag) override;
    void LoadWindowRects(const std::string& fileName) override;
    void SaveWindowRects(const std::string& fileName) override;
    void RenameWindowRect(const std::string& oldPath, const std::string& newPath) override;

    CDocManager& DocManager() { return *m_docManager; }
    CProfile& Profile() { return *m_profile; }
    CQtUiServices& UiServices() { return m_ui; }
    const CCommandTable& CommandTable() const { return m_commands; }
    CMainFrame* MainFrame() const { return m_pMainFrame; }
    CRecentFileList& RecentProjects() { return m_recentProjects; }
    CProjectDocTemplate* ProjectTemplate() const { return m_pPrjTemplate; }
    CDocTemplate* StringResourceTemplate() const;

    // The last rectangles of the document windows, by upper-cased key.
    void SetWindowRect(const std::string& key, const CRect& rect) override { m_wndRects.SetAt(key, rect); }
    CRect GetWindowRect(const std::string& key) const override { return m_wndRects.Lookup(key); }
    CWndRectMap& WindowRects() { return m_wndRects; }
    // Every template, the unregistered ones too, in the order of creation.
    std::vector<CDocTemplate*> AllTemplates() const;
    // The help folder: "HelpPath" when set, else share/pendral/help beside the program.
    std::string HelpDirectory() const;
    // Where the program looks for "vfsmml.dtd" and "vfsmml.xsl".
    std::string XmlSupportDirectory() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateTemplates();
    void RegisterAppCommands();
    void RegisterToolCommands();
    void RefreshToolsMenu();
    // Makes the folder of a file about to be made; false after the message that names it.
    bool MakeFileFolder(const std::string& path);
    void ScheduleIdle();

    std::unique_ptr<CProfile> m_profile;
    std::unique_ptr<CDocManager> m_docManager;
    CQtUiServices m_ui;
    std::unique_ptr<CAppDocDialogs> m_docDialogs;
    CCommandTable m_commands;
    CSingleInstance m_instance;
    CTmplMap m_templateMap;
    CRecentFileList m_recentProjects{4};
    CWndRectMap m_wndRects;

    int m_dictDialogCount = 0;
    CDictionaryDialogs m_dictionaryDialogs;
    bool m_settingsRead = false;
    BOOL m_saving = FALSE;
    bool m_idlePending = false;
    bool m_firstPaintDone = false;
    long m_idleCount = 0;
    std::string m_pendingProjectPath;
    std::function<int(QDialog&)> m_dialogRunner;
    std::vector<CToolDescr> m_tools;
    ToolStarter m_toolStarter;
    std::unique_ptr<CAutoSave> m_autoSave;

    CProjectDocTemplate* m_pPrjTemplate = nullptr;
    CPrjItemDocTemplate* m_pFsmGraphicTemplate = nullptr;
    std::unique_ptr<CPrjItemDocTemplate> m_pFsmTableTemplate;
    CPrjItemDocTemplate* m_pUnitTemplate = nullptr;
    CPrjItemDocTemplate* m_pTmplTemplate = nullptr;
    std::unique_ptr<CPrjItemDocTemplate> m_pResStringTemplate;

    CMainFrame* m_pMainFrame = nullptr;
    // The machine's windows in the main frame's MDI area.
    std::unique_ptr<CFsmWindowServices> m_fsmWindows;
    std::unique_ptr<CPrjWindowServices> m_prjWindows;
    std::unique_ptr<CProjectWindows> m_projectWindows;
    // The list and text editors (not while scripted: nobody would answer them).
    std::unique_ptr<CPropertyObjectDialogs> m_objectDialogs;
    std::unique_ptr<CPropertyDocDialogs> m_textDialogs;
};

// The path New makes for the name and location of the kind (0 machine, 1 unit, 2 template document,
// 3 project): the kind's extension when the name has none; empty without a name.
std::string ComposeNewFilePath(const std::string& name, const std::string& location, int kind);

// The services of the application object, as the other layers call them.
CDocTemplate* GetItemTemplate(WORD kind);

/*
 * Builds the application, connects its parts and carries it from start-up to exit. The constructor
 * installs services and command handlers, InitInstance reads the settings and then makes
 * templates, main frame and window services in that order, and ExitInstance writes the settings
 * back and releases them. In between, an application-wide event filter restarts idle passes that
 * refresh commands and indicators. Opened files are split by extension: projects go through the
 * main frame, everything else through the document manager. Much of the program reaches this
 * object through Get or the service interfaces it registers.
 */
#include "app/FsmApp.h"

#include "app/AppDocDialogs.h"
#include "app/AppStrings.h"
#include "app/AutoSave.h"
#include "app/AutoSaveDlg.h"
#include "app/ChildFrames.h"
#include "app/DocTemplates.h"
#include "app/FsmWindowServices.h"
#include "app/MainFrame.h"
#include "diagrams/VfsmDiagram.h"
#include "dictionaries/DictionaryDialogs.h"
#include "dictionaries/InputNameDlg.h"
#include "dictionaries/NameListPanel.h"
#include "documents/DocStrings.h"
#include "documents/FsmDoc.h"
#include "documents/PrefixDoc.h"
#include "documents/PrjDoc.h"
#include "documents/ResStringDoc.h"
#include "documents/TemplateDoc.h"
#include "documents/UnitDoc.h"
#include "documents/XmlSupport.h"
#include "editors/UnitCommandDictionary.h"
#include "machineview/FsmView.h"
#include "machineview/GenerateTemplate.h"
#include "model/diagram/DiagramColors.h"
#include "model/services/CurrentProject.h"
#include "model/services/SettingsKeys.h"
#include "model/support/PathOps.h"
#include "model/support/StringTable.h"
#include "platform/core/Exceptions.h"
#include "platform/core/File.h"
#include "platform/core/FileSystem.h"
#include "platform/core/UiServices.h"
#include "platform/qt/CommandIcons.h"
#include "platform/qt/FontWarmUp.h"
#include "platform/qt/QtDC.h"
#include "platform/qt/SvgPicture.h"
#include "platform/qt/SysColors.h"
#include "platform/qt/TextCodec.h"
#include "print/PrintDialogs.h"
#include "project/PrjOutput.h"
#include "properties/PropertyDialogs.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <filesystem>
#include <utility>

namespace {

// The unit view's "Commands": the unit's command names in their dialog.
class CUnitCommandNames : public IUnitCommandDictionary {
public:
    BOOL Edit(CUnitDoc& doc, QWidget* parent, bool deletingCmd) override {
        // The dialog may be deleted along with its parent while it runs; the guarded pointer is
        // then null and the delete below does nothing.
        QPointer<CUnitCmdDlg> dialog = new CUnitCmdDlg(doc.GetIdDict(), &doc.GetInputDict(), parent, deletingCmd);
        const bool ok = dialog->DoModal() == QDialog::Accepted;
        delete dialog;
        return ok ? TRUE : FALSE;
    }
};

// Set by the constructor and cleared by the destructor, so Get returns null outside the
// application's lifetime.
CFsmApp* g_pApp = nullptr;

constexpr const char* kComplexExpressionArgument = "__COMPLEX_EXPRESSION";

// The framework's document manager, with the application's recent lists.
class CAppDocManager : public CDocManager {
public:
    explicit CAppDocManager(CFsmApp& app) : CDocManager(4), m_app(app) {}
    // Sends paths back to the application, which keeps projects and other files in separate lists.
    void AddToRecentFileList(const std::string& path) override { m_app.AddToRecentFileList(path); }

private:
    CFsmApp& m_app;
};

// The events after which command states may have changed; eventFilter starts a new idle pass for
// these.
bool IsInputEvent(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::FocusIn:
    case QEvent::WindowActivate:
    case QEvent::Show:
        return true;
    default:
        return false;
    }
}

} // namespace

// Handlers are registered here, before InitInstance has made the frame or the auto-save object, so
// those that use either test it for null. The document manager is made first and needs no such
// test.
CFsmApp::CFsmApp() : m_commands(CCommandTable::Parse(CommandTableData())) {
    g_pApp = this;
    SetMachineViewHost(this);
    RegisterResourceStrings();
    SetDictDialogHost(this);
    SetDictionaryDialogs(&m_dictionaryDialogs);
    m_docManager = std::make_unique<CAppDocManager>(*this);

    OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    OnCommandRange(ID_RECENT_PROJECT1, ID_RECENT_PROJECT4, [this](UINT id) { OnOpenRecentProject(id); });
    // All four entries are enabled together by the first one alone; choosing a slot that has no
    // path does nothing in OnOpenRecentProject.
    OnUpdateCommandRange(ID_RECENT_PROJECT1, ID_RECENT_PROJECT4, [this](CCmdUI& ui) {
        ui.Enable(!m_recentProjects.GetEntries().empty() && !m_recentProjects.GetEntries().front().empty());
    });
    // The command number becomes a zero-based index: ID_FILE_MRU_FILE1 gives 0 and
    // ID_FILE_MRU_FILE4 gives 3, provided the numbers are consecutive.
    OnCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4,
                   [this](UINT id) { m_docManager->OpenRecentFile(id - ID_FILE_MRU_FILE1); });
    OnUpdateCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4, [this](CCmdUI& ui) {
        ui.Enable(!m_docManager->RecentFiles().GetEntries().empty());
    });
    OnCommand(ID_STRING_RESOURCES, [this] { OnStringResources(); });
    // Needs an open project and no string document already open; OnStringResources tests the same
    // conditions again.
    OnUpdateCommand(ID_STRING_RESOURCES, [this](CCmdUI& ui) {
        ui.Enable(GetCurrentProjectDoc() != nullptr && CountDocuments(StringResourceTemplate()) == 0);
    });
    RegisterAppCommands();
    RegisterToolCommands();
    OnCommand(ID_AUTOSAVE, [this] {
        if (m_autoSave != nullptr)
            m_autoSave->OnAutoSave();
    });
    OnCommand(ID_AUTOSAVE_SETTINGS, [this] { OnAutoSaveSettings(); });
    OnUpdateCommand(ID_AUTOSAVE_SETTINGS, [](CCmdUI& ui) {
        ui.Enable(TRUE);
        ui.SetCheck(AppSettings().useAutoSave ? 1 : 0);
    });
    OnCommand(ID_APP_EXIT, [this] {
        if (m_pMainFrame != nullptr)
            m_pMainFrame->close();
    });
}

CFsmApp::~CFsmApp() {
    // The frame's children are deleted after its own destructor ran, and their events still pass
    // the filter: no event may reach the half-destroyed frame through it.
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeEventFilter(this);
    // The member is null before the frame's destructor starts, so code called back during the
    // deletion finds no frame rather than a dying one.
    delete std::exchange(m_pMainFrame, nullptr);
    SetAppServices(nullptr);
    SetUiServices(nullptr);
    // A shared service is withdrawn only if it is still the one installed here; a replacement set
    // by other code stays.
    if (m_objectDialogs != nullptr && &ObjectDialogs() == m_objectDialogs.get())
        SetObjectDialogs(nullptr);
    // Either object can be the installed one: the text dialogs cover the plain ones in an
    // interactive run, while a scripted run has the plain ones alone.
    if ((m_docDialogs != nullptr && &DocDialogs() == m_docDialogs.get()) ||
        (m_textDialogs != nullptr && &DocDialogs() == m_textDialogs.get()))
        SetDocDialogs(nullptr);
    if (GetDictDialogHost() == this)
        SetDictDialogHost(nullptr);
    if (GetDictionaryDialogs() == &m_dictionaryDialogs)
        SetDictionaryDialogs(nullptr);
#include "editors/UnitCommandDictionary.h"
    if (MachineViewHost() == this)
        SetMachineViewHost(nullptr);
    if (g_pApp == this)
        g_pApp = nullptr;
}

QWidget* CFsmApp::GetDialogOwner() {
    return m_pMainFrame;
}

IMachineFrameHost* CFsmApp::MachineFrameHost() const {
    return m_pMainFrame;
}

CFsmApp* CFsmApp::Get() {
    return g_pApp;
}

// Returns FALSE when another instance holds the lock; m_settingsRead is then still false, and
// ExitInstance writes nothing. The order of the steps matters: settings before templates and
// frame, templates before the window installation that equips them, and the frame before the
// services that take its MDI area.
BOOL CFsmApp::InitInstance(const std::vector<std::string>& arguments, bool scripted) {
    m_ui.SetScripted(scripted);
    SetUiServices(&m_ui);
    // The documents' dialogs are real windows, scripted too: the script types into them.
    m_docDialogs = std::make_unique<CAppDocDialogs>();
    SetDocDialogs(m_docDialogs.get());
    // Scripted runs never wait: the print dialogs take their default button.
    if (scripted)
        SetPrintDialogRunner(AnswerPrintDialogByDefault);

    // 1. One instance per user: a second start tells the first and ends without touching settings.
    if (!m_instance.Acquire())
        return FALSE;
    // 2-3.
    m_settingsRead = true;
    SetAppServices(this);
    SetScreenDeviceCaps(QueryScreenDeviceCaps());
    // Every window shows the program's own icon; the desktop finds the same one as "pendral".
    RegisterResourcePictures();
    QApplication::setWindowIcon(SvgPictureIcon(IconPicture("pendral")));
    QGuiApplication::setDesktopFileName(QStringLiteral("pendral"));
    ApplyPaletteSysColors(QApplication::palette());
    m_profile = std::make_unique<CProfile>();
    // The file is written once the main window has been painted (eventFilter).
    m_profile->DeferWrites(true);
    m_profile->Read(SettingsKeys::RecentFiles, m_docManager->RecentFiles());
    // 4.
    m_profile->Read(SettingsKeys::RecentProjects, m_recentProjects);
    // 5-8.
    AppSettings().Read(*m_profile);
    SetDiagramColors({AppSettings().fillColor, AppSettings().fillColorSel, AppSettings().labelColor,
                      AppSettings().labelColorSel});
    // The tables start with the saved font here, and ExitInstance copies the font in use back into
    // the settings.
    CFsmView::AppTableFont() = AppSettings().tableFont;
    // 10.
    CreateTemplates();
    // The diagram's state commands ask for names through the state-name dialog.
    static CStateNameAsker stateNames;
    // CFsmView keeps a bare pointer; a static object stays valid for as long as any view may use
    // it. The same holds for the unit commands below.
    CFsmView::StateNameAsker() = &stateNames;
    static CUnitCommandNames unitCommands;
    SetUnitCommandDictionary(&unitCommands);

    // 11-12.
    WaitForFontWarmUp(); // the frame's first text needs the fonts
    m_pMainFrame = new CMainFrame(*this);
    // The graphic template is a plain pointer owned by the document manager, the table template is
    // owned by this object; both must outlive this service, which is why ExitInstance drops the
    // service first.
    m_fsmWindows = std::make_unique<CFsmWindowServices>(m_pMainFrame->MdiArea(), m_pFsmGraphicTemplate,
                                                        m_pFsmTableTemplate.get());
    m_prjWindows = std::make_unique<CPrjWindowServices>(m_pMainFrame->MdiArea());
    InstallEditorWindows(m_pMainFrame->MdiArea(), m_pUnitTemplate, m_pTmplTemplate, m_pResStringTemplate.get());
    InstallProjectWindow(m_pMainFrame->MdiArea(), m_pPrjTemplate, m_pMainFrame->PropertyWnd());
    m_projectWindows = std::make_unique<CProjectWindows>(m_pMainFrame->MdiArea());
    SetProjectWindows(m_projectWindows.get());
    m_ui.SetParentWindow(m_pMainFrame);
    if (!scripted) {
        // The dialogs in force until now are handed to the new object before it takes their place.
        // Scripted runs keep the earlier ones.
        m_objectDialogs = std::make_unique<CPropertyObjectDialogs>(m_pMainFrame, &ObjectDialogs());
        SetObjectDialogs(m_objectDialogs.get());
        // The text editor, before the prefix and base-template dialogs installed above.
        m_textDialogs = std::make_unique<CPropertyDocDialogs>(
            m_pMainFrame, m_docDialogs.get(), [] { return MakeQFont(AppSettings().tableFont, 1.0); });
        SetDocDialogs(m_textDialogs.get());
    }
    m_ui.SetDefaultCaption(GetString(IDS_MAINFRAME_TITLE));
    // The sink can be called while the frame is being deleted, hence the test.
    m_ui.SetStatusSink([this](const QString& text) {
        if (m_pMainFrame != nullptr)
            m_pMainFrame->ShowStatus(text);
    });
    connect(&m_instance, &CSingleInstance::secondStarted, m_pMainFrame, &CMainFrame::AlertRunningInstance);
    std::vector<unsigned char> rect;
    // A stored rectangle of any length but 16 bytes is ignored, and the frame keeps its default
    // place.
    if (m_profile->Read(SettingsKeys::MainFrameRect, rect) && rect.size() == 16)
        m_pMainFrame->RestoreFrameRect(rect);
    SetTools(LoadTools(*m_profile));
    m_pMainFrame->show();
    // Installed on the application object, so it sees the events of every object in the main
    // thread, dialogs included.
    qApp->installEventFilter(this);
    // Should the window never be painted, later starts are still answered.
    QTimer::singleShot(250, &m_instance, &CSingleInstance::Listen);

    // 13.
    std::string file = arguments.empty() ? std::string() : arguments.front();
    // The switch stands in the place of a file name: it stores 1 and then counts as no file, so
    // the last project is opened. Any other start stores 0, so the setting does not carry over
    // from one run to the next.
    if (file == kComplexExpressionArgument) {
        WriteSetting(SettingsKeys::ComplexExpression, 1, *this);
        file.clear();
    } else {
        WriteSetting(SettingsKeys::ComplexExpression, 0, *this);
    }
    // 14.
    if (file.empty())
        OnOpenRecentProject(ID_RECENT_PROJECT1);
    else if (!RefuseUnheldPath(file))
        OpenDocumentFile(ModelPath(file));
    // The backups come one period after start-up. Nothing needs OLE.
    m_autoSave = std::make_unique<CAutoSave>(*this);
    // Made only after the first file has been opened; until then the auto-save command finds null
    // and does nothing.
    m_autoSave->Restart();
    ScheduleIdle();
    return TRUE;
}

// Four templates are handed to the document manager, which owns them, and the members keep plain
// pointers. The table and string-resource templates stay outside it, owned here, so the manager
// does not choose them for a file. For machines, which both templates make as CFsmDoc, it
// therefore knows just the diagram.
void CFsmApp::CreateTemplates() {
    auto docString = [](UINT id) { return GetString(id); };
    m_pPrjTemplate =
        static_cast<CProjectDocTemplate*>(m_docManager->AddDocTemplate(std::make_unique<CProjectDocTemplate>(
            IDS_DOC_PROJECT, docString(IDS_DOC_PROJECT), []() -> CDocument* { return new CPrjDoc; })));
    m_pFsmGraphicTemplate =
        static_cast<CPrjItemDocTemplate*>(m_docManager->AddDocTemplate(std::make_unique<CPrjItemDocTemplate>(
            IDS_DOC_FSM_DIAGRAM, [] { return new CFsmDoc; }, docString(IDS_DOC_FSM_DIAGRAM))));
    m_pFsmTableTemplate = std::make_unique<CPrjItemDocTemplate>(
        IDS_DOC_FSM_TABLE, [] { return new CFsmDoc; }, docString(IDS_DOC_FSM_TABLE));
    m_pUnitTemplate =
        static_cast<CPrjItemDocTemplate*>(m_docManager->AddDocTemplate(std::make_unique<CPrjItemDocTemplate>(
            IDS_DOC_UNIT, [] { return new CUnitDoc; }, docString(IDS_DOC_UNIT))));
    m_pTmplTemplate =
        static_cast<CPrjItemDocTemplate*>(m_docManager->AddDocTemplate(std::make_unique<CPrjItemDocTemplate>(
            IDS_DOC_TEMPLATE, [] { return new CTemplateDoc; }, docString(IDS_DOC_TEMPLATE))));
    // Nothing is registered with the desktop here: installation puts the file types in place.
    m_pResStringTemplate = std::make_unique<CPrjItemDocTemplate>(
        IDS_DOC_STRING_RESOURCES, [] { return CreateDocumentNamed("CResStringDoc"); },
        docString(IDS_DOC_STRING_RESOURCES));
}

// Returns -1 without writing when InitInstance stopped at the instance lock, as no settings were
// read that could be saved. Otherwise the settings are written first, while the objects they come
// from still exist, and the services and templates are released afterwards.
int CFsmApp::ExitInstance() {
    m_instance.Release();
    if (!m_settingsRead)
        return -1;
    m_profile->Write(SettingsKeys::RecentProjects, m_recentProjects);
    // Change font sets the tables' font; it is the one kept for the next start.
    if (CFsmView::AppTableFont())
        AppSettings().tableFont = *CFsmView::AppTableFont();
    AppSettings().Write(*m_profile);
    SaveTools(*m_profile, m_tools);
    m_profile->Write(SettingsKeys::RecentFiles, m_docManager->RecentFiles());
    // Written out before the release starts, so the file does not depend on the rest of the
    // shutdown.
    m_profile->Sync();
    m_autoSave.reset();
    m_fsmWindows.reset();
    m_prjWindows.reset();
    m_projectWindows.reset();
    // The registered template pointer is cleared before the templates go, so that nothing looks up
    // one that is being released.
    SetTemplateDocTemplate(nullptr);
    // The unregistered templates go first; the manager deletes the registered ones.
    m_pFsmTableTemplate.reset();
    m_pResStringTemplate.reset();
    return 0;
}

// Returns TRUE as long as another call is wanted. Count 0 refreshes the commands and the name
// list, counts 1 to 99 do nothing, and count 100 updates the indicators and ends the pass, so the
// indicators wait until input has paused.
BOOL CFsmApp::OnIdle(long count) {
    if (count == 0 && m_pMainFrame != nullptr) {
        m_pMainFrame->Commands().UpdateAll();
        if (m_pMainFrame->NameListPanel() != nullptr)
            m_pMainFrame->NameListPanel()->FollowCursor();
    }
    if (count < 100)
        return TRUE;
    if (count == 100 && m_pMainFrame != nullptr)
        m_pMainFrame->UpdateIdleIndicators();
    return FALSE;
}

// Starts the pass again from 0. If a call is already queued only the count is reset, so a burst of
// events shares one queued call.
void CFsmApp::ScheduleIdle() {
    m_idleCount = 0;
    if (m_idlePending)
        return;
    m_idlePending = true;
    QTimer::singleShot(0, this, [this] {
        m_idlePending = false;
        if (OnIdle(m_idleCount++)) {
            // ScheduleIdle sets the count to 0, which would repeat the first step for ever. After
            // OnIdle(0) the count is 1; it is saved, reset by the call and put back, so the next
            // call is OnIdle(1).
            const long next = m_idleCount;
            ScheduleIdle();
            m_idleCount = next;
        }
    });
}

// Sees each event before its receiver does; returning true swallows it. Idle work is scheduled
// first, so refused input also refreshes the command states.
bool CFsmApp::eventFilter(QObject* watched, QEvent* event) {
    if (IsInputEvent(event->type()))
        ScheduleIdle();
    // While a name-dictionary dialog is open the main window takes no clicks or keys.
    if (m_pMainFrame != nullptr && m_pMainFrame->RefusesInput(watched, event))
        return true;
    // Only the first paint of the main frame itself counts, not that of a child widget.
    if (event->type() == QEvent::Paint && !m_firstPaintDone && m_pMainFrame != nullptr &&
        watched == m_pMainFrame) {
        m_firstPaintDone = true;
        // Queued rather than called, so that the paint is finished before the settings file is
        // written and other starts are listened for.
        QTimer::singleShot(0, this, [this] {
            m_profile->DeferWrites(false);
            m_instance.Listen();
        });
    }
    return QObject::eventFilter(watched, event);
}

// Returns null for a project even when it opens, because the main frame does the opening; a caller
// must not take null as failure there.
CDocument* CFsmApp::OpenDocumentFile(const std::string& argument) {
    std::string path = argument;
    if (!path.empty() && path.front() == '"')
        path = path.size() >= 2 ? path.substr(1, path.size() - 2) : std::string();
    std::string extension;
    const std::size_t dot = path.find_last_of('.');
    if (dot != std::string::npos) {
        extension = path.substr(dot);
        if (!extension.empty() && extension.back() == '"')
            extension.pop_back();
    }
    // The comparison is case-sensitive: "lift.prj" goes to the main frame, while "lift.PRJ" goes
    // to the document manager.
    if (extension == ".prj") {
        if (m_pMainFrame != nullptr) {
            // Shown and activated in the state it has: a maximised window stays maximised.
            m_pMainFrame->show();
            m_pMainFrame->activateWindow();
            m_pMainFrame->OpenProject(FullPath(path));
        }
        return nullptr;
    }
    return m_docManager->OpenDocumentFile(path);
}

void CFsmApp::AddToRecentFileList(const std::string& path) {
    // Looks at the last three letters without the dot, and is case-sensitive. "lift.prj" joins the
    // recent projects; "lift.txt" joins the recent files.
    if (path.size() >= 3 && path.compare(path.size() - 3, 3, "prj") == 0)
        m_recentProjects.Add(path);
    else
        m_docManager->RecentFiles().Add(path);
}

void CFsmApp::OnOpenRecentProject(UINT id) {
    // ID_RECENT_PROJECT1 gives index 0, the entry InitInstance opens when no file was named.
    const std::size_t index = id - ID_RECENT_PROJECT1;
    if (index >= m_recentProjects.GetEntries().size())
        return;
    // Copied, because opening the project may reorder the list the entry sits in.
    const std::string path = m_recentProjects.GetEntries()[index];
    if (path.empty())
        return;
    // Without a project document the file is not at fault: its entry stays.
    if (!m_pPrjTemplate->CanMakeProjects(true))
        return;
    m_pPrjTemplate->OpenDocumentFile(path);
    // The entry goes only if no project is open afterwards. When the user refuses to close the
    // current project, that one is still open and the entry stays.
    if (GetCurrentProjectDoc() == nullptr)
        m_recentProjects.RemovePath(path);
}

void CFsmApp::OnFileOpen() {
    // Restored before the prompt and saved after it, also when the user cancels.
    RestoreCurrentDirectory();
    std::string path;
    if (m_docManager->DoPromptFileName(path, false, nullptr))
        OpenDocumentFile(path);
    SaveCurrentDirectory();
}

CDocument* CFsmApp::GetCurrentProjectDoc() const {
    // Null before CreateTemplates has run as well as when no project is open.
    return m_pPrjTemplate != nullptr ? m_pPrjTemplate->GetProject() : nullptr;
}

ICurrentProject* CFsmApp::GetCurrentProject() {
    return dynamic_cast<ICurrentProject*>(GetCurrentProjectDoc());
}

// Kinds are 0 for machines, 1 for units and 2 for template documents. A machine gets the diagram
// template; the table has to be asked for through GetFsmViewTemplate.
CDocTemplate* CFsmApp::GetItemTemplate(WORD kind) const {
    switch (kind) {
    case 0:
        return m_pFsmGraphicTemplate;
    case 1:
        return m_pUnitTemplate;
    case 2:
        return m_pTmplTemplate;
    default:
        return nullptr;
    }
}

// Numbered differently from GetItemTemplate: here 1 is the diagram and 2 the table, and 0 gives
// null.
CDocTemplate* CFsmApp::GetFsmViewTemplate(int kind) const {
    if (kind == 1)
        return m_pFsmGraphicTemplate;
    if (kind == 2)
        return m_pFsmTableTemplate.get();
    return nullptr;
}

BOOL CFsmApp::IsPrefixUnique(const char* path, const char* prefix) const {
    // With no project every prefix is unique.
    const auto* project = DynamicDowncast<CPrjDoc>(GetCurrentProjectDoc());
    if (project == nullptr)
        return TRUE;
    // Null arguments are passed on as empty strings.
    return project->IsPrefixUnique(path != nullptr ? path : "", prefix != nullptr ? prefix : "");
}

void CFsmApp::ShowNameDialogsForView(BOOL activate, int kind, CView*) {
    // Deactivation and views of other kinds leave the lists as they are.
    if (activate && (kind == KIND_FSM_TABLE || kind == KIND_FSM_DIAGRAM))
        RefreshNameLists(3);
}

// Includes the two templates the document manager does not know, so a walk over all open documents
// must start here. Their entries are null once ExitInstance has released them, so callers have to
// test each one.
std::vector<CDocTemplate*> CFsmApp::AllTemplates() const {
    return {m_pPrjTemplate,  m_pFsmGraphicTemplate, m_pFsmTableTemplate.get(),
            m_pUnitTemplate, m_pTmplTemplate,       m_pResStringTemplate.get()};
}

// This and the following profile methods also work before InitInstance has made the profile: reads
// give the default, and writes return false and store nothing.
int CFsmApp::GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) {
    return m_profile ? m_profile->GetInt(section, entry, defaultValue) : defaultValue;
}

bool CFsmApp::WriteProfileInt(const std::string& section, const std::string& entry, int value) {
    return m_profile && m_profile->WriteInt(section, entry, value);
}

std::string CFsmApp::GetProfileString(const std::string& section, const std::string& entry,
                                      const std::string& defaultValue) {
    return m_profile ? m_profile->GetString(section, entry, defaultValue) : defaultValue;
}

bool CFsmApp::WriteProfileString(const std::string& section, const std::string& entry,
                                 const std::string& value) {
    return m_profile && m_profile->WriteString(section, entry, value);
}

bool CFsmApp::GetProfileBinary(const std::string& section, const std::string& entry,
                               std::vector<unsigned char>& bytes) {
    // Emptied first, so without a profile the caller does not go on with old bytes.
    bytes.clear();
    return m_profile && m_profile->GetBinary(section, entry, bytes);
}

bool CFsmApp::WriteProfileBinary(const std::string& section, const std::string& entry,
                                 const std::vector<unsigned char>& bytes) {
    return m_profile && m_profile->WriteBinary(section, entry, bytes);
}

void CFsmApp::RefreshNameLists(int dictKind) {
    // The panel is optional, so a refresh without a frame or panel is simply dropped.
    if (m_pMainFrame != nullptr && m_pMainFrame->NameListPanel() != nullptr)
        m_pMainFrame->NameListPanel()->RefreshLists(dictKind);
}

void CFsmApp::ResetNameLists() {
    if (m_pMainFrame != nullptr && m_pMainFrame->NameListPanel() != nullptr)
        m_pMainFrame->NameListPanel()->DetachDocument();
}

void CFsmApp::ShowNameListPanel(WORD tab) {
    if (m_pMainFrame == nullptr || m_pMainFrame->NameListPanel() == nullptr)
        return;
    // The bar is made visible before the tab in it is chosen.
    m_pMainFrame->ShowNameListBar(TRUE);
    m_pMainFrame->NameListPanel()->ShowTab(tab);
}

bool CFsmApp::CopyXmlSupportFiles(const std::string& directory) {
    return CopyXmlSupportFilesBetween(XmlSupportDirectory(), directory);
}

std::string CFsmApp::XmlSupportDirectory() const {
    return GetXmlSupportDirectory();
}

std::string CFsmApp::HelpDirectory() const {
    // The setting is model text; the folder is used in the system's form.
    if (!AppSettings().helpPath.empty())
        return SystemPath(AppSettings().helpPath);
    // The help folder lies beside the program's own: a program in /usr/bin gives
    // /usr/share/pendral/help.
    std::filesystem::path dir(GetProgramDirectory());
    return (dir.parent_path() / "share" / "pendral" / "help").string();
}

// A saved member brings its prefix, file time and names into the open project.
void CFsmApp::NotifyProjectDocChanged(CDocument* pDoc, WORD flag) {
    // With no project open the news is dropped.
    if (auto* project = DynamicDowncast<CPrjDoc>(GetCurrentProjectDoc()))
        project->OnMemberDocChanged(pDoc, flag);
}
void CFsmApp::LoadWindowRects(const std::string& fileName) {
    m_wndRects.Load(fileName);
}

void CFsmApp::SaveWindowRects(const std::string& fileName) {
    m_wndRects.Save(fileName);
}

void CFsmApp::RenameWindowRect(const std::string& oldPath, const std::string& newPath) {
    m_wndRects.Rename(oldPath, newPath);
}

void CFsmApp::OnStringResources() {
    auto* project = dynamic_cast<CPrjDoc*>(GetCurrentProjectDoc());
    if (project == nullptr || m_pResStringTemplate == nullptr ||
        CountDocuments(m_pResStringTemplate.get()) > 0)
        return;
    // Nothing is put between folder and name, so the project folder has to end with a separator.
    const std::string path = project->GetProjectDir() + "StringRes.txt";
    try {
        // The first use makes an empty file, so there is one to open; an existing file is left
        // untouched.
        if (!FileExists(path))
            WriteWholeFile(path, "", 0);
    } catch (const CFileException&) {
        Ui().MessageBox(GetString(IDS_STRING_RESOURCES_NOT_MADE), MB_OK | MB_ICONSTOP);
        return;
    }
    // The first flag keeps the file out of the recent list. The title then replaces the one taken
    // from the file, and a failed open leaves nothing to rename.
    if (CDocument* doc = m_pResStringTemplate->OpenDocumentFile(path, FALSE, TRUE))
        doc->SetTitle(GetString(IDS_STRING_RESOURCES_TITLE));
}

// The settings change only when the dialog is accepted, and the restart makes the new values count
// at once. They reach the profile in ExitInstance.
void CFsmApp::OnAutoSaveSettings() {
    CAutoSaveDlg dialog(m_pMainFrame);
    dialog.SetValues(AppSettings().autoSaveTime, AppSettings().useAutoSave);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    AppSettings().autoSaveTime = dialog.GetMinutes();
    AppSettings().useAutoSave = dialog.GetUse();
    if (m_autoSave != nullptr)
        m_autoSave->Restart();
}

CDocTemplate* CFsmApp::StringResourceTemplate() const {
    return m_pResStringTemplate.get();
}

// For code that has no application object at hand; null when none exists.
CDocTemplate* GetItemTemplate(WORD kind) {
    CFsmApp* app = CFsmApp::Get();
    return app != nullptr ? app->GetItemTemplate(kind) : nullptr;
}

/*
 * Runs the main window around one central value, the kind of the active view: it selects the
 * toolbar, the menu bar and which of two dock panels shows. Activation of a child window or an
 * idle pass without one feeds that kind to UpdateToolbars, while commands travel from the view
 * outwards along RoutingChain. Project commands fetch the current project afresh from the
 * application, since it can close between two calls. On closing, the questions about unsaved
 * documents come first and any refusal keeps the window open; only then are the documents closed.
 */
#include "app/MainFrame.h"

#include "app/AppStrings.h"
#include "app/DocTemplates.h"
#include "app/FileInPrjLB.h"
#include "app/FsmApp.h"
#include "app/WindowPlacement.h"
#include "dictionaries/NameListPanel.h"
#include "documents/PrefixDoc.h"
#include "documents/PrjDoc.h"
#include "model/services/ListBox.h"
#include "model/services/SettingsKeys.h"
#include "model/support/StringTable.h"
#include "platform/core/Document.h"
#include "platform/core/UiServices.h"
#include "platform/qt/CodePageInput.h"
#include "platform/qt/MdiFrame.h"
#include "platform/qt/QtDC.h"
#include "platform/qt/SizingDialogBar.h"
#include "platform/qt/TextCodec.h"
#include "properties/ObjectPropPanel.h"
#include "properties/PropertyWnd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QStyleHints>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <algorithm>

namespace {


// The bar of the window kinds that have no menus of their own.
const std::string kDefaultMenuBar = std::to_string(KIND_NO_CHILD);

// What a switch of the view kind does to the two panel bars. Unchanged leaves both as they are,
// whereas None hides both.
enum class PanelRule { Unchanged, NameLists, ObjectProps, None };

PanelRule PanelsOfKind(int kind) {
    switch (kind) {
    case KIND_FSM_TABLE:
    case KIND_FSM_DIAGRAM:
        return PanelRule::NameLists;
    case KIND_PROJECT:
    case KIND_MACHINE_DIAGRAM:
        return PanelRule::ObjectProps;
    case KIND_MAIN_FRAME:
    case KIND_NO_CHILD:
        return PanelRule::None;
    default:
        return PanelRule::Unchanged;
    }
}

std::vector<unsigned char> ToBytes(const QByteArray& data) {
    return std::vector<unsigned char>(data.begin(), data.end());
}

} // namespace

// The order matters: the MDI area is made first because the command handlers and the panels' view
// source read it. The first UpdateToolbars runs before CreatePanels, so the bar functions have to
// cope with bars that do not exist yet.
CMainFrame::CMainFrame(CFsmApp& app, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_commands(app.CommandTable(), this) {
    setWindowTitle(ToQt(GetString(IDS_MAINFRAME_TITLE)));
    // Qt's saveState and restoreState recognise toolbars and dock widgets by object name; renaming
    // one loses its place in a stored layout.
    setObjectName(QStringLiteral("MainFrame"));
    setAcceptDrops(true);
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);

    // The chain is asked for through a function, not stored, because it depends on the child
    // window active at that moment.
    m_commands.SetRoutingChain([this] { return RoutingChain(); });
    m_commands.SetRecentList(ID_FILE_MRU_FILE1, GetString(IDS_RECENT_FILES_MENU),
                             GetString(IDS_RECENT_LIST_EMPTY),
                             [this] { return m_app.DocManager().RecentFiles().GetEntries(); });
    m_commands.SetRecentList(ID_RECENT_PROJECT1, GetString(IDS_RECENT_PROJECTS_MENU),
                             GetString(IDS_RECENT_LIST_EMPTY),
                             [this] { return m_app.RecentProjects().GetEntries(); });
    m_commands.SetMdiArea(m_mdiArea);

    m_toolBar = addToolBar(QStringLiteral("Toolbar"));
    m_toolBar->setObjectName(QStringLiteral("Toolbar"));
    m_toolBar->setIconSize(QSize(16, 16));
    UpdateToolbars(KIND_NO_CHILD);

    CreateStatusBar();
    CreatePanels();
    RegisterCommands();
    // Menu prompts show in the first pane and give way to the idle text afterwards.
    connect(statusBar(), &QStatusBar::messageChanged, this,
            [this](const QString& message) { m_statusLabel->setVisible(message.isEmpty()); });
    m_codePageInput = new CCodePageInput(this, [this] { SetStatusText(IDS_PASTE_CHARACTERS_REPLACED); });
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* child) {
        // The view tells its kind as it becomes active; without a window the idle refresh switches.
        if (auto* frame = dynamic_cast<CMdiChildWnd*>(child))
            if (CQtView* view = frame->GetActiveView(); view != nullptr && view->GetViewKind() != KIND_NONE)
                UpdateToolbars(view->GetViewKind());
        // A frame can be activated many times; the unique connection keeps a title change from
        // updating the caption once for each past activation.
        if (child != nullptr)
            connect(child, &QWidget::windowTitleChanged, this, &CMainFrame::UpdateCaption, Qt::UniqueConnection);
        UpdateCaption();
        m_commands.UpdateAll();
    });
    resize(1024, 768);
}

CMainFrame::~CMainFrame() {
    // The base's destructor hides a frame still shown (its close stopped by a save that failed), and
    // the hidden windows then tell of their activation: the handlers here use members already gone.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
}

void CMainFrame::UpdateCaption() {
    // The caption carries the active document's title, as "Korbanet - tank.fsm".
    const QMdiSubWindow* child = m_mdiArea->activeSubWindow();
    const QString title = ToQt(GetString(IDS_MAINFRAME_TITLE));
    setWindowTitle(child != nullptr && !child->windowTitle().isEmpty()
                       ? title + QStringLiteral(" - ") + child->windowTitle()
                       : title);
}

void CMainFrame::CreateStatusBar() {
    m_statusLabel = new QLabel(this);
    statusBar()->addWidget(m_statusLabel, 1);
    // The key-lock indicators keep their place; the platform does not say the state of the locks.
    auto addPane = [this](const char* sample, int minimumWidth) {
        auto* pane = new QLabel(this);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The pane is as wide as its sample text plus 8 pixels, but not narrower than the given
        // minimum, so the indicator pane has at least 160.
        pane->setMinimumWidth(
            std::max(minimumWidth, pane->fontMetrics().horizontalAdvance(QString::fromLatin1(sample)) + 8));
        statusBar()->addPermanentWidget(pane);
        m_panes.push_back(pane);
        return pane;
    };
    // The message label goes in first, which fixes the numbering used by StatusPane: 0 is the
    // message, 1 to 3 the first lock panes, 4 the field indicator and 5 the last pane.
    m_panes.push_back(m_statusLabel);
    addPane("CAP", 0);
    addPane("NUM", 0);
    addPane("SCRL", 0);
    m_indicatorLabel = addPane("Input action condition", 160);
    addPane("CAP", 0);
    ShowStatus(ToQt(GetString(IDS_IDLE_MESSAGE)));
}

QLabel* CMainFrame::StatusPane(int index) const {
    return index >= 0 && std::size_t(index) < m_panes.size() ? m_panes[std::size_t(index)] : nullptr;
}

void CMainFrame::CreatePanels() {
    // The setting is read here to choose between the docked property panel and a separate property
    // window. Both bars are created in either case, but the object bar is added to a dock area
    // only in the docked one.
    const bool docked = !AppSettings().oldObjectProperties;
    m_pNameListBar = new CSizingDialogBar(ToQt(GetString(IDS_NAME_LISTS_TITLE)), this);
    m_pNameListBar->setObjectName(QStringLiteral("NameListBar"));
    m_pNameListBar->Create(this, TRUE);
    m_pNameListBar->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    addDockWidget(Qt::LeftDockWidgetArea, m_pNameListBar);
    m_pNameListPanel = new CPropertyPanel(m_pNameListBar);
    m_pNameListBar->setWidget(m_pNameListPanel);
    // Asked anew at each use, so the panel follows the active child. A view that does not offer
    // INameListView counts as no view.
    m_pNameListPanel->SetViewSource([this]() -> INameListView* {
        CMdiChildWnd* child = ActiveChild();
        return child != nullptr ? dynamic_cast<INameListView*>(child->GetActiveView()) : nullptr;
    });
    m_pNameListPanel->SetInputLock([this] { return !m_app.NoDictDialogOpen(); });
    m_pObjectPropBar = new CSizingDialogBar(ToQt(GetString(IDS_OBJECT_PROPERTIES_TITLE)), this);
    m_pObjectPropBar->setObjectName(QStringLiteral("ObjectPropBar"));
    m_pObjectPropBar->m_bStretchHeight = TRUE;
    m_pObjectPropBar->Create(this, TRUE);
    m_pObjectPropBar->m_bStretchWidth = TRUE;
    m_pObjectPropPanel = new CObjectPropPanel(m_pObjectPropBar);
    m_pObjectPropPanel->Create(m_pObjectPropBar);
    if (docked) {
        SetObjectPropertyPanel(m_pObjectPropPanel);
        m_pObjectPropBar->setAllowedAreas(Qt::AllDockWidgetAreas);
        addDockWidget(Qt::LeftDockWidgetArea, m_pObjectPropBar);
        std::vector<unsigned char> state;
        // Restoring works only now that both bars exist, carry their names and have been added to
        // the window.
        if (m_app.GetProfileBinary(SettingsKeys::BarLayout, state))
            restoreState(QByteArray(reinterpret_cast<const char*>(state.data()), qsizetype(state.size())));
    } else {
        // The project window takes it over as the owner that refreshes its objects.
        m_pPropertyWnd = new CPropertyWnd(this, nullptr);
        SetObjectPropertyPanel(m_pPropertyWnd);
    }
    // A restored layout may have shown either bar. Both start hidden, and UpdateToolbars shows the
    // one that suits the first active view.
    m_pNameListBar->hide();
    m_pObjectPropBar->hide();
}

void CMainFrame::RegisterCommands() {
    // Shared by the commands that need a project; it looks the project up at each update, so the
    // items turn grey as soon as the project closes.
    auto projectOpen = [this](CCmdUI& ui) { ui.Enable(Project() != nullptr); };
    OnCommand(ID_PROJECT_NEW, [this] { OnNewProject(); });
    OnCommand(ID_PROJECT_OPEN, [this] { OnOpenProject(); });
    OnCommand(ID_FILE_CLOSE, [this] { OnCloseProject(); });
    OnCommand(ID_PROJECT_BUILD_CONFIGURATION, [this] { OnBuildConfiguration(); });
    OnUpdateCommand(ID_PROJECT_BUILD_CONFIGURATION, projectOpen);
    OnCommand(ID_PROJECT_SCAN, [this] {
        if (CPrjDoc* project = Project())
            project->OnScanForChanges();
    });
    OnUpdateCommand(ID_PROJECT_SCAN, projectOpen);
    OnCommand(ID_PROJECT_VFSM_FILES, [this] { ShowMemberPopup(true); });
    OnUpdateCommand(ID_PROJECT_VFSM_FILES, projectOpen);
    OnCommand(ID_PROJECT_UNIT_FILES, [this] { ShowMemberPopup(false); });
    OnUpdateCommand(ID_PROJECT_UNIT_FILES, projectOpen);
    OnCommand(ID_PROJECT_EDIT, [this] {
        if (CPrjDoc* project = Project())
            project->OnEditProject();
    });
    OnUpdateCommand(ID_PROJECT_EDIT, [this](CCmdUI& ui) {
        CPrjDoc* project = Project();
        if (project != nullptr)
            ui.SetText(GetString(IDS_EDIT_PROJECT_MENU) + project->GetTitle());
        ui.Enable(project != nullptr);
    });
    OnCommand(ID_PROJECT_PROPERTIES, [this] {
        if (CPrjDoc* project = Project())
            project->OnProjectProperties();
    });
    OnUpdateCommand(ID_PROJECT_PROPERTIES, projectOpen);
    OnCommand(ID_PROJECT_DESCRIPTION, [this] {
        if (CPrjDoc* project = Project())
            project->EditDescription();
    });
    OnUpdateCommand(ID_PROJECT_DESCRIPTION, projectOpen);
    OnCommand(ID_SHOW_SMS_DIAGRAM, [this] {
        if (CPrjDoc* project = Project())
            project->OnShowSmsDiagram();
    });
    OnUpdateCommand(ID_SHOW_SMS_DIAGRAM, projectOpen);
    OnCommand(ID_NO_HANDLER, [] {});
    auto anyWindow = [this](CCmdUI& ui) { ui.Enable(!m_mdiArea->subWindowList().isEmpty()); };
    OnCommand(ID_WINDOW_CASCADE, [this] { m_mdiArea->cascadeSubWindows(); });
    OnUpdateCommand(ID_WINDOW_CASCADE, anyWindow);
    OnCommand(ID_WINDOW_TILE, [this] { m_mdiArea->tileSubWindows(); });
    OnUpdateCommand(ID_WINDOW_TILE, anyWindow);
}

CPrjDoc* CMainFrame::Project() const {
    return DynamicDowncast<CPrjDoc>(m_app.GetCurrentProjectDoc());
}

CMdiChildWnd* CMainFrame::ActiveChild() const {
    return dynamic_cast<CMdiChildWnd*>(m_mdiArea->activeSubWindow());
}

// The order decides who gets a command first: the view, its document, the child frame, this
// window, and last the application. Without an active child only the last two remain.
std::vector<CCmdTarget*> CMainFrame::RoutingChain() const {
    std::vector<CCmdTarget*> chain;
    if (CMdiChildWnd* child = ActiveChild()) {
        if (CQtView* view = child->GetActiveView()) {
            chain.push_back(view);
            chain.push_back(dynamic_cast<CCmdTarget*>(view->GetDocument()));
        }
        chain.push_back(child);
    }
    chain.push_back(const_cast<CMainFrame*>(this));
    chain.push_back(&m_app);
    return chain;
}

// Switches panels, menus and toolbar together to a view kind. A repeated kind returns at once,
// which makes the call cheap enough for every idle pass. A kind without a toolbar entry returns
// before m_toolbarKind changes, so the previous kind stays in force.
void CMainFrame::UpdateToolbars(int kind) {
    if (kind == m_toolbarKind)
        return;
    const CToolbarInfo* info = m_app.CommandTable().FindToolbar(kind);
    if (info == nullptr)
        return; // other kinds change nothing
    // Painting is held back until the toolbar is filled, so the half-switched window is not seen.
    // Any return added below must turn updates on again.
    setUpdatesEnabled(false);
    switch (PanelsOfKind(kind)) {
    case PanelRule::NameLists:
        ShowObjectPropBar(FALSE);
        ShowNameListBar(TRUE);
        break;
    case PanelRule::ObjectProps:
        ShowNameListBar(FALSE);
        ShowObjectPropBar(TRUE);
        break;
    case PanelRule::None:
        ShowNameListBar(FALSE);
        ShowObjectPropBar(FALSE);
        break;
    case PanelRule::Unchanged:
        break;
    }
    m_toolbarKind = kind;
    ShowMenus(kind);
    // The Save button saves the project where the project or its machine diagram is active.
    std::vector<UINT> buttons = info->buttons;
    // The replacement works on a copy of the button list; the command table's own list still holds
    // the ordinary Save for later kinds.
    if (kind == KIND_PROJECT || kind == KIND_MACHINE_DIAGRAM)
        std::replace(buttons.begin(), buttons.end(), UINT(ID_FILE_SAVE), UINT(ID_PROJECT_SAVE));
    m_commands.FillToolbar(m_toolBar, buttons);
    ++m_toolbarBuilds;
    setUpdatesEnabled(true);
}

void CMainFrame::ShowMenus(int kind) {
    const std::string name = std::to_string(kind);
    // A kind without menus in the table gets the bar of the state without a child window.
    m_commands.ShowMenuBar(menuBar(), m_app.CommandTable().Menus(name).empty() ? kDefaultMenuBar : name);
}

void CMainFrame::ShowNameListBar(BOOL show) {
    ShowSharedBar(m_pNameListBar, m_pObjectPropBar, show);
}

// With the old property window in use the docked bar is never shown, so a call has no effect,
// whether it shows or hides.
void CMainFrame::ShowObjectPropBar(BOOL show) {
    if (AppSettings().oldObjectProperties)
        return;
    ShowSharedBar(m_pObjectPropBar, m_pNameListBar, show);
}

// Shows or hides one bar; when showing, it first takes over size and place from the other, so the
// two appear to share one position. The other bar is not hidden here: UpdateToolbars does that
// before it shows this one.
void CMainFrame::ShowSharedBar(CSizingDialogBar* bar, CSizingDialogBar* other, BOOL show) {
    if (bar == nullptr)
        return;
    if (show && other != nullptr) {
        bar->m_dockedSize = other->m_dockedSize;
        bar->m_floatingSize = other->m_floatingSize;
        // A floating bar passes on its top left corner, but the size comes from the stored
        // floating size, not from its present geometry.
        if (other->isFloating()) {
            bar->setFloating(true);
            bar->setGeometry(QRect(other->geometry().topLeft(),
                                   QSize(other->m_floatingSize.cx, other->m_floatingSize.cy)));
        } else {
            const Qt::DockWidgetArea side = dockWidgetArea(other);
            // The bar is added again only if it floats or lies on another side; otherwise its
            // arrangement in the dock area is left alone. If the other bar has no side, the left
            // one is used.
            if (bar->isFloating() || dockWidgetArea(bar) != side) {
                bar->setFloating(false);
                addDockWidget(side == Qt::NoDockWidgetArea ? Qt::LeftDockWidgetArea : side, bar);
            }
            // Only the extent across the dock side can be set: at the top or bottom that is the
            // height (cy, resized vertically), at the left or right the width (cx, resized
            // horizontally).
            const bool across = side == Qt::TopDockWidgetArea || side == Qt::BottomDockWidgetArea;
            const int extent = across ? bar->m_dockedSize.cy : bar->m_dockedSize.cx;
            bar->setVisible(true); // a hidden bar takes no size
            resizeDocks({bar}, {extent}, across ? Qt::Vertical : Qt::Horizontal);
        }
    }
    bar->setVisible(show != FALSE);
}

// Called to bring the window up to date when idle. It catches the closing of the last child, for
// which no view can report a kind, and refreshes the field indicator.
void CMainFrame::UpdateIdleIndicators() {
    CMdiChildWnd* child = ActiveChild();
    if (child == nullptr) {
        UpdateToolbars(KIND_NO_CHILD);
        m_indicatorLabel->clear();
        return;
    }
    // Only a table view has a field kind; the whole state (125) has no text.
    const CQtView* view = child->GetActiveView();
    // No view gives -1, which clears the pane. Otherwise the kind is an offset into consecutive
    // strings: kind 3 loads IDS_FIELD_KIND_FIRST + 3, and a missing string clears the pane too.
    const int field = view != nullptr ? view->GetCursorFieldKind() : -1;
    std::string text;
    if (field >= 0 && field != 125 && LoadString(IDS_FIELD_KIND_FIRST + UINT(field), text))
        m_indicatorLabel->setText(ToQt(text));
    else
        m_indicatorLabel->clear();
}

void CMainFrame::SetStatusString(const std::string& text) {
    ShowStatus(ToQt(text));
}

void CMainFrame::SetStatusText(UINT stringId) {
    std::string text;
    // An unknown string number leaves the present text standing.
    if (LoadString(stringId, text))
        SetStatusString(text);
}

void CMainFrame::ShowStatus(const QString& text) {
    m_statusLabel->setText(text);
}

QString CMainFrame::StatusText() const {
    return m_statusLabel->text();
}

QString CMainFrame::IndicatorText() const {
    return m_indicatorLabel->text();
}

void CMainFrame::KeepToCodePage(QObject* field) {
    m_codePageInput->Watch(field);
}

void CMainFrame::OpenProject(const std::string& path) {
    if (CProjectDocTemplate* pTemplate = m_app.ProjectTemplate())
        pTemplate->OpenDocumentFile(path);
}

// TRUE means the project may go, also when there is none. Pending property edits are committed
// before the modified test, since they can be what changes the project; a failed commit counts as
// a refusal.
BOOL CMainFrame::MayCloseProject() {
    CPrjDoc* project = Project();
    if (project == nullptr)
        return TRUE;
    if (!project->CommitPropertyEdits())
        return FALSE;
    return project->IsModified() ? project->SaveModified() : TRUE;
}

void CMainFrame::OnNewProject() {
    // The template closes the current project first, asking about its changes.
    CProjectDocTemplate* pTemplate = m_app.ProjectTemplate();
    if (pTemplate == nullptr || !pTemplate->CanMakeProjects(true))
        return;
    // An empty path asks the template for a new project instead of an existing file.
    pTemplate->OpenDocumentFile(std::string());
    CPrjDoc* project = Project();
    const std::string& path = m_app.PendingProjectPath();
    // The pending path is set only while New makes a project; with an empty one the project stays
    // without a file.
    if (project == nullptr || path.empty())
        return;
    // New gave the project its file: it is written there at once.
    project->SetProjectPath(path);
    project->SetPathName(path, FALSE);
    // A project just made may have no changes of its own; the flag makes it count as modified for
    // the save that follows.
    project->SetModifiedFlag(TRUE);
    if (project->SaveIfModified())
        project->SaveProject();
}

void CMainFrame::OnOpenProject() {
    CProjectDocTemplate* pTemplate = m_app.ProjectTemplate();
    if (pTemplate == nullptr || !pTemplate->CanMakeProjects(true))
        return;
    RestoreCurrentDirectory();
    FileDialogRequest request;
    request.title = "Open";
    request.filter = GetString(IDS_PROJECT_FILTER);
    request.defaultExtension = "prj";
    std::string path;
    const bool chosen = Ui().AskFileName(request, path) && !path.empty();
    // Done right after the chooser and before any return, so a cancelled choice is covered as
    // well.
    SaveCurrentDirectory();
    // The file is chosen before the current project is asked about, so cancelling the chooser
    // leaves that project untouched and raises no question.
    if (!chosen || !MayCloseProject())
        return;
    if (CPrjDoc* project = Project()) {
        project->SetModifiedFlag(FALSE); // the question has been answered
        project->OnCloseDocument();
        // The project can still be there after the close call; the chosen file is then not opened
        // over it.
        if (Project() != nullptr)
            return;
    }
    pTemplate->OpenDocumentFile(path);
}

// The result tells whether a project was really closed: FALSE without a project and also when the
// project stayed open, for instance after a cancelled question.
BOOL CMainFrame::OnCloseProject() {
    CPrjDoc* project = Project();
    if (project == nullptr)
        return FALSE;
    project->OnFileClose();
    return Project() == nullptr;
}

void CMainFrame::OnBuildConfiguration() {
    CPrjDoc* project = Project();
    if (project == nullptr)
        return;
    // The string resources are saved first; if one is not saved, the build does not start.
    if (auto* strings = dynamic_cast<CPrjItemDocTemplate*>(m_app.StringResourceTemplate()))
        if (!strings->SaveModifiedDocuments())
            return;
    project->BuildConfiguration();
}

void CMainFrame::ShowMemberPopup(bool vfsm) {
    CPrjDoc* project = Project();
    if (project == nullptr)
        return;
    // A reference to the member pointer, so the popup made on first use is kept for later calls;
    // each of the two lists has its own.
    CFileInPrjLB*& popup = vfsm ? m_pVfsmPopup : m_pUnitPopup;
    if (popup == nullptr)
        popup = new CFileInPrjLB(this);
    // Below the button that was pressed.
    const UINT id = vfsm ? ID_PROJECT_VFSM_FILES : ID_PROJECT_UNIT_FILES;
    // The toolbar changes with the view kind, so the command may have no button there; the popup
    // then starts at the toolbar's left edge. With the toolbar at screen x 100 and the button at
    // 40, it opens at 145.
    QWidget* button = m_toolBar->widgetForAction(m_commands.Action(id));
    const int buttonLeft = button != nullptr ? button->x() : 0;
    const QPoint toolbarTopLeft = m_toolBar->mapToGlobal(QPoint(0, 0));
    popup->Create(toolbarTopLeft.x() + buttonLeft + 5, toolbarTopLeft.y() + m_toolBar->height());
    // Sorted as a list box sorts, without regard to case.
    CListModel members(true);
    if (vfsm)
        project->FillMemberListBox(&members, MEMBER_KIND_VFSM, MEMBER_KIND_TEMPLATE);
    else
        project->FillMemberListBox(&members, MEMBER_KIND_UNIT, MEMBER_KIND_UNIT);
    // Each line's data is read as a pointer to the member file, so FillMemberListBox must put
    // nothing else there. The popup gets the path beside the text shown.
    for (const CListModel::Line& line : members.Lines())
        popup->AddFile(line.text, reinterpret_cast<const CVfsmFile*>(line.data)->GetPathName());
    if (popup->count() > 0)
        popup->setCurrentRow(0);
    popup->update();
}

// True means the event is to be swallowed. Only presses, double clicks and keys are looked at;
// painting, moves and releases pass even while a dictionary dialog is open.
bool CMainFrame::RefusesInput(QObject* watched, QEvent* event) const {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
        break;
    default:
        return false;
    }
    if (m_app.NoDictDialogOpen())
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr)
        return false;
    const QWidget* window = widget->window();
    // Only the top-level window counts: this frame, the name list bar when it floats, or one of
    // the registered windows. The dictionary dialog is a window of its own and so keeps its input
    // unless registered.
    const bool refused =
        window == this || window == m_pNameListBar ||
        std::find(m_refusingWindows.begin(), m_refusingWindows.end(), window) != m_refusingWindows.end();
    if (refused)
        Ui().Beep(MB_ICONEXCLAMATION);
    return refused;
}

std::vector<unsigned char> CMainFrame::FrameRectBytes() const {
    // The normal geometry: a minimised or maximised window would be restored at the wrong size.
    const bool normal = !(isMaximized() || isMinimized() || isFullScreen());
    const CRect r = ToCRect(normal || !m_normalRect.isValid() ? geometry() : m_normalRect);
    // The order left, top, right, bottom is the one RestoreFrameRect reads; change both together,
    // or stored rectangles are misread.
    return PackLongs({r.left, r.top, r.right, r.bottom});
}

void CMainFrame::RestoreFrameRect(const std::vector<unsigned char>& bytes) {
    const std::vector<LONG> values = UnpackLongs(bytes, 4);
    if (values.empty())
        return;
    // The settings may hold any four numbers: their sizes are worked out in 64 bits, and the window is
    // fitted into the screen's available area.
    const long long left = values[0];
    const long long top = values[1];
    // In 32 bits a right edge of 2000000000 with a left edge of -2000000000 would overflow; here
    // the width is 4000000000 and is cut to the screen later.
    const long long width = static_cast<long long>(values[2]) - left;
    const long long height = static_cast<long long>(values[3]) - top;
    // A rectangle without area (a damaged value) leaves the window where the system put it.
    if (width < 100 || height < 100)
        return;
    // The middle lies between the edges, so it is a 32-bit point.
    const QPoint middle(static_cast<int>(left + width / 2), static_cast<int>(top + height / 2));
    // The middle decides which screen the window belongs to. If it lies on none, as after a
    // monitor was removed, the primary screen is used.
    const QScreen* screen = QGuiApplication::screenAt(middle);
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    // The size is limited before the position, which keeps the upper bound of each clamp from
    // falling below the lower one, as std::clamp requires. With an area from 0 to 1920, a left of
    // 1800 and a width of 1000, the width stays 1000 and x becomes 920.
    const int w = static_cast<int>(std::min<long long>(width, area.width()));
    const int h = static_cast<int>(std::min<long long>(height, area.height()));
    const int x = static_cast<int>(std::clamp<long long>(left, area.left(), area.left() + area.width() - w));
    const int y = static_cast<int>(std::clamp<long long>(top, area.top(), area.top() + area.height() - h));
    setGeometry(x, y, w, h);
}

// Asks for attention four times, half a cursor flash period apart: a flash time of 1000 ms gives
// alerts at 0, 500, 1000 and 1500 ms. A flash time of zero or less still gives an interval of 1
// ms. The timers are bound to this window and end with it.
void CMainFrame::AlertRunningInstance() {
    const int interval = std::max(1, QApplication::cursorFlashTime() / 2);
    for (int i = 0; i < 4; ++i) {
        QTimer::singleShot(interval * i, this, [this] {
            ++m_alerts;
            QApplication::alert(this, 0);
        });
    }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // A dictionary dialog edits an open document and still runs: the window manager's close
    // button is refused like every other input while it is open.
    if (!m_app.NoDictDialogOpen()) {
        Ui().Beep(MB_ICONEXCLAMATION);
        event->ignore();
        return;
    }
    // The string resources first, each with the question whether to save it.
    if (CDocTemplate* strings = m_app.StringResourceTemplate()) {
        // One refusal stops the whole close, before any setting is written or the project is
        // touched.
        for (CDocument* pDoc : strings->GetDocuments()) {
            if (!pDoc->SaveModified()) {
                event->ignore();
                return;
            }
        }
    }
    // Written before the remaining questions, so the rectangle is stored even if one of them is
    // cancelled.
    m_app.WriteProfileBinary(SettingsKeys::MainFrameRect, FrameRectBytes());
    CDocument* project = m_app.GetCurrentProjectDoc();
    // The project's question has been answered; its unsaved changes stay flagged should a later
    // document's question be cancelled.
    BOOL projectModified = FALSE;
    if (project != nullptr) {
        auto* prjDoc = DynamicDowncast<CPrjDoc>(project);
        if (prjDoc != nullptr)
            prjDoc->SaveSmsDiagramPlacement();
        // Edits still pending in the property panel are committed first, so the modified test
        // takes them into account.
        if ((prjDoc != nullptr && !prjDoc->CommitPropertyEdits()) ||
            (project->IsModified() && !project->SaveModified())) {
            event->ignore();
            return;
        }
        // A project whose changes were declined can still be flagged as modified. The state is
        // remembered and the flag cleared, so that SaveAllModified does not ask about it a second
        // time.
        projectModified = project->IsModified();
        project->SetModifiedFlag(FALSE);
    }
    if (!AppSettings().oldObjectProperties)
        m_app.WriteProfileBinary(SettingsKeys::BarLayout, ToBytes(saveState()));
    if (!m_app.DocManager().SaveAllModified()) {
        // The pointer is compared with the current project before it is used, because the project
        // may have gone during the questions.
        if (project != nullptr && m_app.GetCurrentProjectDoc() == project)
            project->SetModifiedFlag(projectModified);
        event->ignore();
        return;
    }
    // Reached only after every question has been answered without a refusal.
    m_app.DocManager().CloseAllDocuments(FALSE);
    event->accept();
}

// Together with resizeEvent this keeps m_normalRect at the last geometry of the ordinary state,
// which FrameRectBytes stores for a window closed while maximised or minimised.
void CMainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        m_normalRect = geometry();
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        m_normalRect = geometry();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// Opens the dropped files one after another through the application, which treats a project file
// as the new current project. Addresses that are not local files and paths refused by
// RefuseUnheldPath are skipped, and the rest still open.
void CMainFrame::dropEvent(QDropEvent* event) {
    if (isMinimized())
        showNormal();
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile() && !RefuseUnheldPath(url.toLocalFile().toStdString()))
            m_app.OpenDocumentFile(FromQt(url.toLocalFile()));
    event->acceptProposedAction();
}

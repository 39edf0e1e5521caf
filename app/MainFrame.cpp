#include "app/MainFrame.h"

#include "app/AppStrings.h"
#include "app/DocTemplates.h"
#include "app/FsmApp.h"
#include "model/support/StringTable.h"
#include "platform/core/Document.h"
#include "platform/qt/CodePageInput.h"
#include "platform/qt/MdiFrame.h"
#include "platform/qt/TextCodec.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QStyleHints>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

CMainFrame::CMainFrame(CFsmApp& app, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_commands(app.CommandTable(), this) {
    setWindowTitle(ToQt(GetString(IDS_MAINFRAME_TITLE)));
    setObjectName(QStringLiteral("MainFrame"));
    setAcceptDrops(true);
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);

    m_commands.SetRoutingChain([this] { return RoutingChain(); });
    m_commands.SetRecentList(ID_FILE_MRU_FILE1, GetString(IDS_RECENT_FILES_MENU),
                             GetString(IDS_RECENT_LIST_EMPTY),
                             [this] { return m_app.DocManager().RecentFiles().GetEntries(); });
    m_commands.SetRecentList(ID_RECENT_PROJECT1, GetString(IDS_RECENT_PROJECTS_MENU),
                             GetString(IDS_RECENT_LIST_EMPTY),
                             [this] { return m_app.RecentProjects().GetEntries(); });
    m_commands.BuildMenuBar(menuBar(), "MAINFRAME");

    m_toolBar = addToolBar(QStringLiteral("Toolbar"));
    m_toolBar->setObjectName(QStringLiteral("Toolbar"));
    m_toolBar->setIconSize(QSize(16, 16));
    UpdateToolbars(KIND_NO_CHILD);

    m_statusLabel = new QLabel(this);
    m_indicatorLabel = new QLabel(this);
    m_indicatorLabel->setMinimumWidth(160);
    statusBar()->addWidget(m_statusLabel, 1);
    statusBar()->addPermanentWidget(m_indicatorLabel);
    ShowStatus(ToQt(GetString(IDS_IDLE_MESSAGE)));
    // Menu prompts show in the first pane and give way to the idle text afterwards.
    connect(statusBar(), &QStatusBar::messageChanged, this,
            [this](const QString& message) { m_statusLabel->setVisible(message.isEmpty()); });
    m_codePageInput = new CCodePageInput(this, [this] { SetStatusText(IDS_PASTE_CHARACTERS_REPLACED); });
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* child) {
        // The caption carries the active document's title, as "Korbanet - tank.fsm".
        const QString title = ToQt(GetString(IDS_MAINFRAME_TITLE));
        setWindowTitle(child != nullptr && !child->windowTitle().isEmpty()
                           ? title + QStringLiteral(" - ") + child->windowTitle()
                           : title);
        m_commands.UpdateAll();
    });
    resize(1024, 768);
}

CMdiChildWnd* CMainFrame::ActiveChild() const {
    return dynamic_cast<CMdiChildWnd*>(m_mdiArea->activeSubWindow());
}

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

void CMainFrame::UpdateToolbars(int kind) {
    if (kind == m_toolbarKind)
        return;
    const CToolbarInfo* info = m_app.CommandTable().FindToolbar(kind);
    if (info == nullptr)
        return; // other kinds change nothing
    m_toolbarKind = kind;
    m_commands.FillToolbar(m_toolBar, info->buttons);
}

void CMainFrame::UpdateIdleIndicators() {
    if (ActiveChild() == nullptr)
        UpdateToolbars(KIND_NO_CHILD);
    // The table views report their cursor's field kind here once they exist.
    m_indicatorLabel->clear();
}

void CMainFrame::SetStatusString(const std::string& text) {
    ShowStatus(ToQt(text));
}

void CMainFrame::SetStatusText(UINT stringId) {
    std::string text;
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

std::vector<unsigned char> CMainFrame::FrameRectBytes() const {
    // The normal geometry: a minimised or maximised window would be restored at the wrong size.
    const bool normal = !(isMaximized() || isMinimized() || isFullScreen());
    const QRect r = normal || !m_normalRect.isValid() ? geometry() : m_normalRect;
    const int values[4] = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    std::vector<unsigned char> bytes;
    for (int v : values)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<unsigned char>((static_cast<unsigned>(v) >> (8 * i)) & 0xFF));
    return bytes;
}

void CMainFrame::RestoreFrameRect(const std::vector<unsigned char>& bytes) {
    if (bytes.size() != 16)
        return;
    int values[4];
    for (int k = 0; k < 4; ++k) {
        unsigned v = 0;
        for (int i = 0; i < 4; ++i)
            v |= unsigned(bytes[std::size_t(k * 4 + i)]) << (8 * i);
        values[k] = int(v);
    }
    const QRect r(QPoint(values[0], values[1]), QPoint(values[2] - 1, values[3] - 1));
    // A rectangle without area (a damaged value) leaves the window where the system put it.
    if (r.width() >= 100 && r.height() >= 100)
        setGeometry(r);
}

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
    m_app.Profile().WriteBinary("Settings", "MainFrame Rect", FrameRectBytes());
    if (CDocument* project = m_app.GetCurrentProjectDoc()) {
        if (project->IsModified() && !project->SaveModified()) {
            event->ignore();
            return;
        }
        project->SetModifiedFlag(FALSE);
    }
    if (!m_app.DocManager().SaveAllModified()) {
        event->ignore();
        return;
    }
    m_app.DocManager().CloseAllDocuments(FALSE);
    event->accept();
}

void CMainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (windowState() == Qt::WindowNoState)
        m_normalRect = geometry();
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (windowState() == Qt::WindowNoState)
        m_normalRect = geometry();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    if (isMinimized())
        showNormal();
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            m_app.OpenDocumentFile(url.toLocalFile().toStdString());
    event->acceptProposedAction();
}

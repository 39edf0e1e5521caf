// The Tools menu of the application: the tool list kept in the settings, the menu entries that
// follow it, and starting a tool without a shell.
#include "app/AppStrings.h"
#include "app/FsmApp.h"
#include "app/MainFrame.h"
#include "app/ToolsDlg.h"
#include "documents/PrjDoc.h"
#include "platform/core/Document.h"
#include "platform/core/UiServices.h"
#include "platform/qt/DesktopServices.h"
#include "platform/qt/MdiFrame.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

constexpr const char* kCannotStart = "Can't start specified tool";

// The command id of the tool at that place of the list, 0 beyond the menu.
UINT ToolCommandId(int index) {
    if (index < 6)
        return ID_TOOL_FIRST + UINT(index);
    if (index < kMaxTools)
        return ID_TOOL_EXTRA_FIRST + UINT(index - 6);
    return 0;
}

int ToolIndexOfCommand(UINT id) {
    if (id >= ID_TOOL_FIRST && id <= ID_TOOL_LAST)
        return int(id - ID_TOOL_FIRST);
    if (id >= ID_TOOL_EXTRA_FIRST && id <= ID_TOOL_EXTRA_LAST)
        return int(id - ID_TOOL_EXTRA_FIRST) + 6;
    return -1;
}

// A tool's command runs as a program when it is an executable file; anything else is opened by the
// desktop's own application for it.
bool StartToolCommand(const std::string& command, const std::vector<std::string>& arguments,
                      const std::string& directory) {
    const QFileInfo info(QString::fromStdString(command));
    if (info.isFile() && info.isExecutable())
        return StartProgram(info.absoluteFilePath().toStdString(), arguments, directory);
    if (!info.exists())
        return StartProgram(command, arguments, directory); // a program found on the search path
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

} // namespace

void CFsmApp::SetTools(std::vector<CToolDescr> tools) {
    m_tools = std::move(tools);
    if (m_tools.size() > std::size_t(kMaxTools))
        m_tools.resize(kMaxTools);
    RefreshToolsMenu();
}

void CFsmApp::RefreshToolsMenu() {
    if (m_pMainFrame == nullptr)
        return;
    for (int i = 0; i < kMaxTools; ++i) {
        QAction* action = m_pMainFrame->Commands().Action(ToolCommandId(i));
        const bool listed = i < int(m_tools.size());
        // With no tool the menu keeps one blank entry.
        action->setVisible(listed || (i == 0 && m_tools.empty()));
        action->setText(listed ? QString::fromStdString(m_tools[std::size_t(i)].text) : QStringLiteral(" "));
    }
}

std::string CFsmApp::ActiveDocumentPath() const {
    CMdiChildWnd* child = m_pMainFrame != nullptr ? m_pMainFrame->ActiveChild() : nullptr;
    CQtView* view = child != nullptr ? child->GetActiveView() : nullptr;
    CDocument* doc = view != nullptr ? view->GetDocument() : nullptr;
    return doc != nullptr ? doc->GetPathName() : std::string();
}

void CFsmApp::OnRunTool(UINT id) {
    const int index = ToolIndexOfCommand(id);
    if (index < 0 || index >= int(m_tools.size()))
        return;
    const CToolDescr tool = m_tools[std::size_t(index)];
    if (tool.command.empty()) {
        Ui().MessageBox(kCannotStart, MB_OK | MB_ICONSTOP);
        return;
    }
    const CToolContext context =
        ProjectToolContext(DynamicDowncast<CPrjDoc>(GetCurrentProjectDoc()), ActiveDocumentPath());
    const CToolLaunch launch = ExpandTool(tool, context);
    // The fourth tool works on what the build writes.
    if (index == 3)
        OnBuildAll();
    const bool started = m_toolStarter ? m_toolStarter(tool.command, launch.arguments, launch.directory)
                                       : StartToolCommand(tool.command, launch.arguments, launch.directory);
    if (!started)
        Ui().MessageBox(kCannotStart, MB_OK | MB_ICONSTOP);
}

void CFsmApp::OnCustomizeTools() {
    CToolsDlg dialog(m_tools, m_pMainFrame);
    if (RunDialog(dialog) == QDialog::Accepted)
        SetTools(dialog.Tools());
}

void CFsmApp::RegisterToolCommands() {
    OnCommand(ID_CUSTOMIZE_TOOLS, [this] { OnCustomizeTools(); });
    OnCommandRange(ID_TOOL_FIRST, ID_TOOL_LAST, [this](UINT id) { OnRunTool(id); });
    OnCommandRange(ID_TOOL_EXTRA_FIRST, ID_TOOL_EXTRA_LAST, [this](UINT id) { OnRunTool(id); });
    // The blank entry of an empty list does nothing.
    OnUpdateCommandRange(ID_TOOL_FIRST, ID_TOOL_FIRST,
                         [this](CCmdUI& ui) { ui.Enable(!m_tools.empty()); });
}

#pragma once
// The program's main window: the MDI area for the child frames, the menus made from the command
// table, the toolbar and docking panels that follow the kind of the active window, the status bar,
// the project commands with the member popups, dropped files, its saved rectangle and bar layout,
// and the alert a second start asks for.

#include "machineview/MachineViewHost.h"
#include "platform/core/CmdTarget.h"
#include "platform/qt/CommandManager.h"

#include <QMainWindow>
#include <QRect>

#include <string>
#include <vector>

class CFsmApp;
class CCodePageInput;
class CFileInPrjLB;
class CObjectPropPanel;
class CPropertyPanel;
class CPropertyWnd;
class CPrjDoc;
class CSizingDialogBar;
class CMdiChildWnd;
class QLabel;
class QMdiArea;
class QToolBar;

class CMainFrame : public QMainWindow, public CCmdTarget, public IMachineFrameHost {
    Q_OBJECT
public:
    explicit CMainFrame(CFsmApp& app, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CCommandManager& Commands() { return m_commands; }
    QMdiArea* MdiArea() const { return m_mdiArea; }
    QToolBar* ToolBar() const { return m_toolBar; }
    CMdiChildWnd* ActiveChild() const;
    // The kind of window whose toolbar is shown (65535 before the first).
    int ToolbarKind() const { return m_toolbarKind; }
    // The toolbar, the panels and the menu bar of the window kind.
    void UpdateToolbars(int kind) override;
    void UpdateIdleIndicators();
    // How often the toolbar's buttons were made.
    int ToolbarBuilds() const { return m_toolbarBuilds; }

    // The two panels that share one place: the one shown takes the other's sizes and side.
    CSizingDialogBar* NameListBar() const { return m_pNameListBar; }
    CSizingDialogBar* ObjectPropBar() const { return m_pObjectPropBar; }
    CObjectPropPanel* ObjectPropPanel() const { return m_pObjectPropPanel; }
    CPropertyPanel* NameListPanel() const { return m_pNameListPanel; }
    // The floating properties window with "OldObjectProperties" set, else null.
    CPropertyWnd* PropertyWnd() const { return m_pPropertyWnd; }
    void ShowNameListBar(BOOL show);
    void ShowObjectPropBar(BOOL show);

    // The status bar's panes: 0 messages, 1 "CAP", 2 "NUM", 3 "SCRL", 4 the table cursor's field
    // kind, 5 "CAP" again.
    QLabel* StatusPane(int index) const;
    // The member popup of the kinds 0 and 2 (vfsm true) or of kind 1; null before its first use.
    CFileInPrjLB* MemberPopup(bool vfsm) const { return vfsm ? m_pVfsmPopup : m_pUnitPopup; }
    // Input refused while a name-dictionary dialog is open: a click or key on this window, its
    // panels or a window added here beeps and goes nowhere.
    bool RefusesInput(QObject* watched, QEvent* event) const;
    void RefuseInputWhileDictDialogOpen(QWidget* window) override { m_refusingWindows.push_back(window); }

    void SetStatusString(const std::string& text);
    void SetStatusText(UINT stringId);
    // The first pane's text (the status services end here).
    void ShowStatus(const QString& text);
    QString StatusText() const;
    QString IndicatorText() const;

    // Keeps a text field of any window to the model's code page (typed characters refused with a
    // beep, pasted ones replaced and said so in the status bar).
    void KeepToCodePage(QObject* field) override;

    // Opens the path through the project template; on success it is the current project.
    void OpenProject(const std::string& path);
    // The project commands: new, open, close; FALSE when the user or the project stopped it.
    void OnNewProject();
    void OnOpenProject();
    BOOL OnCloseProject();
    void OnBuildConfiguration();
    void ShowMemberPopup(bool vfsm);

    // The rectangle kept in "MainFrame Rect": left, top, right, bottom as 32-bit little-endian values.
    std::vector<unsigned char> FrameRectBytes() const;
    // Restored within the available area of the screen it lies on (the primary screen's when none).
    void RestoreFrameRect(const std::vector<unsigned char>& bytes);

    // How often the window was alerted by a second start.
    int AlertCount() const { return m_alerts; }

public slots:
    // Flashes the window four times, one caret-blink interval apart.
    void AlertRunningInstance();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<CCmdTarget*> RoutingChain() const;
    void UpdateCaption();
    void ShowMenus(int kind);
    void CreateStatusBar();
    void CreatePanels();
    void RegisterCommands();
    CPrjDoc* Project() const;
    // The question before the current project goes: FALSE when it must stay.
    BOOL MayCloseProject();
    void ShowSharedBar(CSizingDialogBar* bar, CSizingDialogBar* other, BOOL show);

    CFsmApp& m_app;
    CCommandManager m_commands;
    QMdiArea* m_mdiArea;
    QToolBar* m_toolBar;
    CSizingDialogBar* m_pNameListBar = nullptr;
    CSizingDialogBar* m_pObjectPropBar = nullptr;
    CObjectPropPanel* m_pObjectPropPanel = nullptr;
    CPropertyPanel* m_pNameListPanel = nullptr;
    CPropertyWnd* m_pPropertyWnd = nullptr;
    QLabel* m_statusLabel;
    QLabel* m_indicatorLabel;
    std::vector<QLabel*> m_panes;
    CFileInPrjLB* m_pVfsmPopup = nullptr;
    CFileInPrjLB* m_pUnitPopup = nullptr;
    std::vector<QWidget*> m_refusingWindows;
    int m_toolbarBuilds = 0;
    CCodePageInput* m_codePageInput;
    int m_toolbarKind = 65535;
    int m_alerts = 0;
    QRect m_normalRect; // the last geometry in the normal state
};

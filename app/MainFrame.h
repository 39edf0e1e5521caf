#pragma once
// The program's main window: the MDI area for the child frames, the menus and toolbar made from the
// command table, the status bar, dropped files, its saved rectangle, and the alert a second start
// asks for.

#include "platform/core/CmdTarget.h"
#include "platform/qt/CommandManager.h"

#include <QMainWindow>
#include <QRect>

#include <string>
#include <vector>

class CFsmApp;
class CCodePageInput;
class CMdiChildWnd;
class QLabel;
class QMdiArea;
class QToolBar;

class CMainFrame : public QMainWindow, public CCmdTarget {
    Q_OBJECT
public:
    explicit CMainFrame(CFsmApp& app, QWidget* parent = nullptr);

    CCommandManager& Commands() { return m_commands; }
    QMdiArea* MdiArea() const { return m_mdiArea; }
    QToolBar* ToolBar() const { return m_toolBar; }
    CMdiChildWnd* ActiveChild() const;
    // The kind of window whose toolbar is shown (65535 before the first).
    int ToolbarKind() const { return m_toolbarKind; }
    void UpdateToolbars(int kind);
    void UpdateIdleIndicators();

    void SetStatusString(const std::string& text);
    void SetStatusText(UINT stringId);
    // The first pane's text (the status services end here).
    void ShowStatus(const QString& text);
    QString StatusText() const;
    QString IndicatorText() const;

    // Keeps a text field of any window to the model's code page (typed characters refused with a
    // beep, pasted ones replaced and said so in the status bar).
    void KeepToCodePage(QObject* field);

    // Opens the path through the project template; on success it is the current project.
    void OpenProject(const std::string& path);

    // The rectangle kept in "MainFrame Rect": left, top, right, bottom as 32-bit little-endian values.
    std::vector<unsigned char> FrameRectBytes() const;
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

    CFsmApp& m_app;
    CCommandManager m_commands;
    QMdiArea* m_mdiArea;
    QToolBar* m_toolBar;
    QLabel* m_statusLabel;
    QLabel* m_indicatorLabel;
    CCodePageInput* m_codePageInput;
    int m_toolbarKind = 65535;
    int m_alerts = 0;
    QRect m_normalRect; // the last geometry in the normal state
};

#pragma once
// The message window: one line per check or build message of the open project within its warning
// level. A click makes a message current; a double click, Enter or Space shows its source through
// the project window. At most one exists; it goes with its project.

#include "documents/ProjectWindows.h"
#include "platform/core/CommandIds.h"
#include "platform/qt/MdiFrame.h"

#include <QListWidget>
#include <QPointer>

#include <functional>
#include <string>

class CPrjDoc;
class CProjOptions;
class CEditProject;
class QMdiArea;

class CMsgListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CMsgListBox(QWidget* parent = nullptr);
    // Every line followed by CR LF.
    std::string ContentsText() const;

signals:
    // Enter or Space: as a double click.
    void lineChosen();
    void contextMenuAsked(const QPoint& globalPos);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

class CPrjOutputView : public CQtView {
    Q_OBJECT
public:
    explicit CPrjOutputView(CPrjDoc* project, QWidget* parent = nullptr);

    int GetViewKind() const override { return KIND_MESSAGES; }
    BOOL OnCmdMsg(UINT id, CCmdUI* pUI) override;

    void ClearList();
    void Fill();
    void SelectMessage(int index);
    CMsgListBox* List() const { return m_list; }
    CPrjDoc* Project() const { return m_pProject; }

    void OnCopyContents();
    // Asks for the file; FALSE when cancelled or it could not be written (with a message).
    BOOL OnSaveContents();

private:
    int SelectedMessage() const;
    void OnContextMenu(const QPoint& globalPos);

    CPrjDoc* m_pProject;
    CMsgListBox* m_list;
};

// The window service of the project: the message window in the area and the project window's
// source of a message.
class CProjectWindows : public IProjectWindows {
public:
    explicit CProjectWindows(QMdiArea* area) : m_area(area) {}
    ~CProjectWindows() override;

    void ShowMessages(CPrjDoc& project) override;
    void SelectMessage(int index) override;
    BOOL ShowMessageSource(CPrjDoc& project, const CPrjMessage& message) override;
    void CloseMessageWindow() override;
    void RefillMessages(CPrjDoc& project) override;
    BOOL EditProjectOptions(CPrjDoc& project) override;
    // Shows the options dialog; tests answer it instead. The result is the dialog's.
    void SetOptionsRunner(std::function<int(CProjOptions&)> run) { m_runOptions = std::move(run); }
    BOOL EditProjectFiles(CPrjDoc& project) override;
    void SetEditProjectRunner(std::function<int(CEditProject&)> run) { m_runEditProject = std::move(run); }
    // The project files dialog's "Show prefix", kept from one dialog to the next.
    BOOL GetShowPrefix() const { return m_bShowPrefix; }

    // The message window's view, or null.
    CPrjOutputView* MessageView() const;
    CMdiChildWnd* MessageFrame() const { return m_frame; }

private:
    QMdiArea* m_area;
    QPointer<CMdiChildWnd> m_frame;
    std::function<int(CProjOptions&)> m_runOptions;
    std::function<int(CEditProject&)> m_runEditProject;
    BOOL m_bShowPrefix = TRUE;
};

// Writes the text to the path exactly; false when the file could not be written.
bool WriteTextFile(const std::string& path, const std::string& text);

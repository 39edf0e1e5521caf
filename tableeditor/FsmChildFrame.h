#pragma once
// The child frames of a machine's views: the diagram's frame and the table view's frame, which is
// never maximised (it keeps the size that fits its table). Both give the document what it needs of
// them, and the window services open them in the main window's MDI area.

#include "documents/FsmWindows.h"
#include "platform/qt/MdiFrame.h"

#include <QPointer>

class CFsmApp;
class QMdiArea;
class QMdiSubWindow;

class CFsmChildFrame : public CMdiChildWnd, public IFsmChildFrame {
    Q_OBJECT
public:
    CFsmChildFrame(CDocTemplate* pTemplate, CQtView* pView, bool canMaximise);

    // IFsmChildFrame
    CView* GetActiveView() const override;
    CView* GetFirstPaneView() const override { return GetActiveView(); }
    CRect GetWindowRect() const override;
    void MoveWindowTo(const CRect& screenRect) override;
    void SetWindowText(const std::string& title) override;
    void SendClose() override;

    bool CanMaximise() const { return m_canMaximise; }
    // The view's last word while it still belongs to its document.
    void DestroyWindow() override;

protected:
    void changeEvent(QEvent* event) override;
    // A diagram keeps its frame's place in the document before the close asks to save it.
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_canMaximise;
    bool m_viewTold = false;
};

// Gives the machine templates (diagram and table) their frames in the area, and installs the
// window services the machine document asks for.
class CFsmWindowServices : public IFsmWindowServices {
public:
    CFsmWindowServices(QMdiArea* area, CDocTemplate* diagramTemplate, CDocTemplate* tableTemplate);
    ~CFsmWindowServices() override;

    CDocTemplate* GetFsmViewTemplate(int which) override;
    CFrameWnd* ShowInDiagramWindow(CDocument* pDoc) override;
    CRect GetMainWindowRect() const override;
    CRect GetViewWindowRect(const CView* pView) const override;

private:
    QMdiArea* m_area;
    CDocTemplate* m_diagram;
    CDocTemplate* m_table;
    QPointer<QMdiSubWindow> m_active; // the frame whose view was told it is active
};

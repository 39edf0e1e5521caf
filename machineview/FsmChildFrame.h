#pragma once
// The child frames of a machine's views: the diagram's frame (CFsmChild), never smaller than 20
// character cells by 6 lines once its view is ready, and the table's frame (CFsmChild2), which is
// never maximised (it keeps the size that fits its table). Both give the document what it needs of
// them; the application's window services (app/FsmWindowServices.h) open them in its MDI area.

#include "documents/FsmWindows.h"
#include "platform/qt/MdiFrame.h"

// What the two machine frames share: the document's frame interface, and the view's last word.
class CFsmChildFrame : public CMdiChildWnd, public IFsmChildFrame {
    Q_OBJECT
public:
    // IFsmChildFrame
    CView* GetActiveView() const override;
    CView* GetFirstPaneView() const override { return GetActiveView(); }
    CRect GetWindowRect() const override;
    void MoveWindowTo(const CRect& screenRect) override;
    void SetWindowText(const std::string& title) override;
    void SendClose() override;

    // The view's last word while it still belongs to its document.
    void DestroyWindow() override;

protected:
    CFsmChildFrame(CDocTemplate* pTemplate, CQtView* pView);

private:
    bool m_viewTold = false;
};

class CFsmChild : public CFsmChildFrame {
    Q_OBJECT
public:
    CFsmChild(CDocTemplate* pTemplate, CQtView* pView);

    CQtView* GetFsmView() const { return m_pFsmView; }
    bool IsViewReady() const { return m_bViewReady; }
    // After the view's first update: the frame is never smaller than 20 character cells by 6 lines.
    void SetViewReady(int charWidth, int textHeight);

protected:
    // A diagram keeps its frame's place in the document before the close asks to save it.
    void closeEvent(QCloseEvent* event) override;

private:
    CQtView* m_pFsmView;
    bool m_bViewReady = false;
};

class CFsmChild2 : public CFsmChildFrame {
    Q_OBJECT
public:
    CFsmChild2(CDocTemplate* pTemplate, CQtView* pView);
    // The caption names the document and the state.
    void OnUpdateFrameTitle() override;

protected:
    void changeEvent(QEvent* event) override;
};

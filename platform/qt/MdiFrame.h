#pragma once
// Views and child frames on QMdiArea, over the windowless document framework: a view is a widget
// that draws through the device-context interface; a child frame is an MDI subwindow that holds one
// view and takes part in command routing. A template's frame factory made here gives every document
// of that template its window.

#include "platform/core/CmdTarget.h"
#include "platform/core/CommandIds.h"
#include "platform/core/DocTemplate.h"
#include "platform/core/FrameWnd.h"
#include "platform/core/View.h"

#include <QMdiSubWindow>
#include <QWidget>

#include <functional>

class CDC;
class QMdiArea;

class CQtView : public QWidget, public CView, public CCmdTarget {
    Q_OBJECT
public:
    explicit CQtView(QWidget* parent = nullptr);

    CFrameWnd* GetParentFrame() const override;
    // Paints the view; called with a device context on the view's window.
    virtual void OnDraw(CDC* pDC);
    // The window kind the view reports when it becomes active (KIND_..., its template's string id).
    virtual int GetViewKind() const { return KIND_NONE; }
    // The field kind of the table cursor, shown in the status bar; -1 for views without one.
    virtual int GetCursorFieldKind() const { return -1; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

class CMdiChildWnd : public QMdiSubWindow, public CFrameWnd, public CCmdTarget {
    Q_OBJECT
public:
    CMdiChildWnd(CDocTemplate* pTemplate, CQtView* pView);

    void InitialUpdateFrame(CDocument* pDoc, bool makeVisible) override;
    void ActivateFrame() override;
    void DestroyWindow() override;
    void OnUpdateFrameTitle() override;

    CQtView* GetActiveView() const { return m_pView; }
    CDocTemplate* GetDocTemplate() const { return m_pTemplate; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CDocTemplate* m_pTemplate;
    CQtView* m_pView;
    bool m_destroying = false;
};

// A maximised frame goes back to its normal size at once; for frames that are never maximised, from
// their changeEvent. The MDI area maximises a newly activated window when the one before it was
// maximised, and a double click on the caption maximises too.
void KeepFromMaximised(QMdiSubWindow* frame, QEvent* event);

// A frame factory for a template: each document gets an MDI child of the area holding a view made by
// makeView; the view joins the document. makeFrame, when given, makes the child of a frame class of
// its own around the view.
using MdiFrameMaker = std::function<CMdiChildWnd*(CDocTemplate* pTemplate, CQtView* pView)>;
CDocTemplate::FrameFactory MakeMdiFrameFactory(QMdiArea* area, std::function<CQtView*()> makeView,
                                               MdiFrameMaker makeFrame = nullptr);

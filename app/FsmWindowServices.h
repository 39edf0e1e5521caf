#pragma once
// The machine windows in the main window's MDI area: the diagram view in a CFsmChild, the table view
// in a CFsmChild2.

#include "documents/FsmWindows.h"

#include <QMetaObject>
#include <QPointer>

class QMdiArea;
class QMdiSubWindow;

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
    QMetaObject::Connection m_activation;
};

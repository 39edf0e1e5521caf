#pragma once
// The child frames of the document windows and their size rules: the machine diagram (CFsmChild)
// and table (CFsmChild2, never maximised), whose frames machineview/ gives, the project window
// (CPrjChild, which comes back where it was last closed) and a unit window (CUnitChild, exactly as
// large as its form).

#include "machineview/FsmChildFrame.h"
#include "platform/qt/MdiFrame.h"
#include "project/PrjView.h"

#include <QTimer>

class CPropertyWnd;
class QMdiArea;

// Gives the unit, template and string-resource templates their windows in the area (units in a
// CUnitChild), and makes the template template the one "Generate template..." opens.
void InstallEditorWindows(QMdiArea* area, CDocTemplate* unitTemplate, CDocTemplate* templateTemplate,
                          CDocTemplate* stringTemplate);

// Gives the project template its window: a CPrjView in a CPrjChild. The floating properties window
// (null when the docked panel is used) is owned by the project window while that is open.
void InstallProjectWindow(QMdiArea* area, CDocTemplate* projectTemplate, CPropertyWnd* propertyWnd);

class CPrjChild : public CMdiChildWnd, public IProjectFrame {
    Q_OBJECT
public:
    static constexpr int kMaximiseTimer = 123;
    static constexpr int kMaximiseInterval = 100; // ms

    CPrjChild(CDocTemplate* pTemplate, CQtView* pView);

    // The project view sets them when it is first updated: its smallest size, then that it is ready
    // to be maximised.
    void SetMinTrackSize(int width, int height) override;
    void SetMaximiseReady() override { m_bMaximiseReady = true; }
    bool IsWaitingToMaximise() const { return m_maximiseTimer.isActive(); }

    void InitialUpdateFrame(CDocument* pDoc, bool makeVisible) override;
    void DestroyWindow() override;

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnMaximiseTimer();
    void WritePlacement();

    bool m_bMinSize = false;
    int m_minWidth = 0;
    int m_minHeight = 0;
    bool m_bMaximiseReady = false;
    bool m_placementWritten = false;
    QRect m_normalRect;
    QTimer m_maximiseTimer;
};

class CUnitChild : public CMdiChildWnd {
    Q_OBJECT
public:
    CUnitChild(CDocTemplate* pTemplate, CQtView* pView);

    // The unit view gives the size of its form: the window keeps exactly that size.
    void SetFixedFrameSize(int width, int height);
    bool HasFixedSize() const { return m_bFixedSize; }

    // The frame takes the size of the form its view lays out, and keeps it.
    void InitialUpdateFrame(CDocument* pDoc, bool makeVisible) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    bool m_bFixedSize = false;
    int m_width = 0;
    int m_height = 0;
};

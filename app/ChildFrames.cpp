/*
 * Gives the MDI child windows their size behaviour and ties the document templates to the windows
 * they open. The two Install functions store factories in the templates; a view and its frame are
 * made from them later, when a document gets its window. A project window reads its saved
 * placement in InitialUpdateFrame, follows its normal rectangle through move and resize events,
 * and writes the placement back in DestroyWindow. A unit window lets its form lay itself out once
 * and then locks that size.
 */
#include "app/ChildFrames.h"

#include "app/AppStrings.h"
#include "app/FsmApp.h"
#include "app/WindowPlacement.h"
#include "editors/ResStringView.h"
#include "editors/TemplateView.h"
#include "editors/UnitView.h"
#include "machineview/GenerateTemplate.h"
#include "model/services/SettingsKeys.h"
#include "platform/qt/QtDC.h"
#include "properties/PropertyWnd.h"

#include <QEvent>
#include <QMdiArea>

CPrjChild::CPrjChild(CDocTemplate* pTemplate, CQtView* pView) : CMdiChildWnd(pTemplate, pView) {
    m_maximiseTimer.setInterval(kMaximiseInterval);
    connect(&m_maximiseTimer, &QTimer::timeout, this, &CPrjChild::OnMaximiseTimer);
}

void CPrjChild::SetMinTrackSize(int width, int height) {
    m_bMinSize = true;
    m_minWidth = width;
    m_minHeight = height;
    setMinimumSize(width, height);
}

// Without a readable stored placement, or with one whose width or height is not positive, the
// frame keeps the geometry it was given. A maximised placement is not applied here but handed to
// the timer.
void CPrjChild::InitialUpdateFrame(CDocument* pDoc, bool makeVisible) {
    std::vector<unsigned char> bytes;
    CWindowPlacement placement;
    CFsmApp* app = CFsmApp::Get();
    if (app != nullptr && app->GetProfileBinary(SettingsKeys::ProjectPlacement, bytes) &&
        placement.FromBytes(bytes)) {
        if (placement.showCmd == CWindowPlacement::kShowMaximized) {
            m_maximiseTimer.start();
        } else if (placement.normal.Width() > 0 && placement.normal.Height() > 0) {
            const CRect& r = placement.normal;
            setGeometry(r.left, r.top, r.Width(), r.Height());
        }
    }
    CMdiChildWnd::InitialUpdateFrame(pDoc, makeVisible);
}

// Polls until the view has called SetMaximiseReady: if that happens 250 ms after the start, the
// tick at 300 ms maximises the window and ends the polling.
void CPrjChild::OnMaximiseTimer() {
    if (!m_bMaximiseReady)
        return;
    m_maximiseTimer.stop();
    showMaximized();
}

void CPrjChild::WritePlacement() {
    if (m_placementWritten)
        return;
    // Set before the application is looked up, so a second DestroyWindow cannot store a placement
    // again.
    m_placementWritten = true;
    CFsmApp* app = CFsmApp::Get();
    if (app == nullptr)
        return;
    CWindowPlacement placement;
    placement.showCmd = isMaximized() ? CWindowPlacement::kShowMaximized : CWindowPlacement::kShowNormal;
    // The geometry of a maximised or minimised frame is not the one to come back to, so the last
    // normal rectangle is stored instead. A frame closed while minimised is recorded as normal.
    const QRect r = isMaximized() || isMinimized() ? m_normalRect : geometry();
    placement.normal = ToCRect(r);
    app->WriteProfileBinary(SettingsKeys::ProjectPlacement, placement.ToBytes());
}

// The view and the placement come before the base call, as both need the frame and its view still
// in place. Stopping the timer keeps a waiting maximise from acting on a closing window.
void CPrjChild::DestroyWindow() {
    m_maximiseTimer.stop();
    if (auto* view = dynamic_cast<CPrjView*>(GetActiveView()))
        view->OnDestroy();
    WritePlacement();
    CMdiChildWnd::DestroyWindow();
}

void CPrjChild::moveEvent(QMoveEvent* event) {
    CMdiChildWnd::moveEvent(event);
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
        m_normalRect = geometry();
}

void CPrjChild::resizeEvent(QResizeEvent* event) {
    CMdiChildWnd::resizeEvent(event);
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
        m_normalRect = geometry();
}

CUnitChild::CUnitChild(CDocTemplate* pTemplate, CQtView* pView) : CMdiChildWnd(pTemplate, pView) {
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
}

void CUnitChild::SetFixedFrameSize(int width, int height) {
    m_bFixedSize = true;
    m_width = width;
    m_height = height;
    // A maximised window is brought back to normal first, so that the fixed size applies to its
    // normal state.
    if (isMaximized())
        showNormal();
    setFixedSize(width, height);
}

void CUnitChild::InitialUpdateFrame(CDocument* pDoc, bool makeVisible) {
    // The base call updates the view, which gives adjustSize a laid-out form to measure; fixing
    // the size any earlier would freeze the wrong one.
    CMdiChildWnd::InitialUpdateFrame(pDoc, makeVisible);
    adjustSize();
    SetFixedFrameSize(width(), height());
}

void CUnitChild::changeEvent(QEvent* event) {
    CMdiChildWnd::changeEvent(event);
    if (m_bFixedSize)
        KeepFromMaximised(this, event);
}

void InstallEditorWindows(QMdiArea* area, CDocTemplate* unitTemplate, CDocTemplate* templateTemplate,
                          CDocTemplate* stringTemplate) {
    if (unitTemplate != nullptr)
        unitTemplate->SetFrameFactory(MakeMdiFrameFactory(
            area, [] { return new CUnitView; },
            [](CDocTemplate* t, CQtView* v) -> CMdiChildWnd* { return new CUnitChild(t, v); }));
    if (templateTemplate != nullptr)
        templateTemplate->SetFrameFactory(MakeMdiFrameFactory(area, [] { return new CTemplateView; }));
    if (stringTemplate != nullptr)
        stringTemplate->SetFrameFactory(MakeMdiFrameFactory(area, [] { return new CResStringView; }));
    // Passed on even when null, which leaves no template document template set.
    SetTemplateDocTemplate(templateTemplate);
}

void InstallProjectWindow(QMdiArea* area, CDocTemplate* projectTemplate, CPropertyWnd* propertyWnd) {
    const auto makeView = [propertyWnd] {
        auto* view = new CPrjView;
        if (propertyWnd != nullptr) {
            // Converted while the view is whole: when destroyed is emitted only the QObject part
            // is left, so the handler compares this pointer and never follows it. The comparison
            // also leaves a newer project view's ownership alone.
            IPropertyWndOwner* owner = view;
            propertyWnd->SetOwner(owner);
            // The window goes before the view: no refresh may reach it afterwards.
            QObject::connect(view, &QObject::destroyed, propertyWnd, [propertyWnd, owner] {
                if (propertyWnd->GetOwner() == owner)
                    propertyWnd->SetOwner(nullptr);
            });
        }
        return view;
    };
    if (projectTemplate != nullptr)
        projectTemplate->SetFrameFactory(MakeMdiFrameFactory(
            area, makeView,
            [](CDocTemplate* t, CQtView* v) -> CMdiChildWnd* { return new CPrjChild(t, v); }));
}

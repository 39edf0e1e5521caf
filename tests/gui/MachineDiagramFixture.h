/*
 * Copies the example plant into a temporary folder, opens it and shows its machine diagram in an
 * MDI area, so that tests can change the project without touching the source data. SetUp needs its
 * order: project, window, services and panel stand before the project is asked to show the
 * diagram. Tests then drive the view in pixels through Centre and Drag, and read the results from
 * the project's items, a recording device context or the panel. TearDown removes the windows
 * before the document they show.
 */
#pragma once
// The machine diagram window on a copy of the example plant, in an MDI area of a shown main window,
// with a recording properties panel.

#include "GuiTestSupport.h"

#include "diagrams/VfsmDiagram.h"
#include "documents/MachineDiagramItems.h"
#include "documents/PrjDoc.h"
#include "documents/PropertyPanel.h"
#include "platform/gdi/RecordingDC.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace machine_diagram {

class RecordingPanel : public IObjectPropertyPanel {
public:
    BOOL ShowObject(CGenericElement* pElement) override {
        shown = pElement;
        ++calls;
        return TRUE;
    }
    CGenericElement* GetShownObject() const override { return shown; }
    void ClearObject() override { shown = nullptr; }
    BOOL IsModified() const override { return FALSE; }
    CGenericElement* shown = nullptr;
    int calls = 0;
};

struct MachineDiagramViewTest : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const std::filesystem::path target = std::filesystem::path(dir.path().toStdString()) / "plant";
        std::filesystem::copy(PENDRAL_SOURCE_DIR "/data/example", target, std::filesystem::copy_options::recursive);
        path = (target / "plant.prj").string();
        Open();
        window.resize(900, 700);
        area = new QMdiArea(&window);
        window.setCentralWidget(area);
        window.show();
        services = std::make_unique<CPrjWindowServices>(area);
        SetObjectPropertyPanel(&panel);
        project->OnShowSmsDiagram();
        view = dynamic_cast<CVfsmDiagram*>(project->FindSmsDiagramView());
        ASSERT_NE(view, nullptr);
        QApplication::processEvents();
    }
    void TearDown() override {
        // The registered pointer is cleared first, as panel dies with the fixture.
        SetObjectPropertyPanel(nullptr);
        for (QMdiSubWindow* w : area->subWindowList())
            delete w;
        project.reset();
    }
    void Open() {
        project = std::make_unique<CPrjDoc>();
        // The unique_ptr owns the document, so it must not delete itself when its last view
        // closes, which happens before project.reset() in TearDown.
        project->m_bAutoDelete = FALSE;
        ASSERT_TRUE(project->OnOpenDocument(path));
        project->SetModifiedFlag(FALSE);
    }
    std::vector<CGraphVfsm*> Boxes() const {
        std::vector<CGraphVfsm*> boxes;
        for (CGraphVfsm* item : project->GetDiagramItems())
            if (item->GetType() == 0)
                boxes.push_back(item);
        return boxes;
    }
    CGraphVfsm* BoxNamed(const std::string& name) const {
        for (CGraphVfsm* box : Boxes())
            if (box->GetName() == name)
                return box;
        return nullptr;
    }
    // The page lines of one paint: the dotted light blue rectangles.
    std::vector<CRect> PageLines() const {
        CRecordingDC dc;
        view->OnDraw(&dc);
        std::vector<CRect> pages;
        for (const CDrawRecord* r : dc.Find("Rectangle"))
            if (r->pen.GetPenStyle() == PS_DOT && r->pen.GetColor() == RGB(180, 180, 250))
                pages.push_back(r->rect);
        return pages;
    }
    QPoint Centre(const CGraphVfsm* item) const { return view->ToDevice(item->m_rect.CenterPoint()); }
    // Needs at least one step, as the button is released at the last one: from a with steps b and
    // c it presses at a, moves to b and c and releases at c.
    void Drag(QPoint from, std::initializer_list<QPoint> steps, UINT flags = 0) {
        view->OnLButtonDown(flags, from);
        for (QPoint step : steps)
            view->OnMouseMove(flags, step);
        view->OnLButtonUp(flags, *(steps.end() - 1));
    }

    // Declared first because widgets need the application to exist. Members are destroyed from the
    // bottom up, so services goes before window, which owns the area it was given, and dir
    // outlives the project opened from it.
    QApplication& app = TestApp();
    CScopedHeadlessUi ui;
    CScopedHeadlessApp headlessApp;
    QTemporaryDir dir;
    std::string path;
    std::unique_ptr<CPrjDoc> project;
    QMainWindow window;
    QMdiArea* area = nullptr;
    std::unique_ptr<CPrjWindowServices> services;
    RecordingPanel panel;
    CVfsmDiagram* view = nullptr;
};


} // namespace machine_diagram

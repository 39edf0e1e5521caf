#pragma once
// A copy of the example plant opened as a project, beside a main window with the "Object
// properties" panel docked on its left: the tests of the panel and of the project window.

#include "GuiTestSupport.h"

#include "documents/PrjDoc.h"
#include "model/objects/GenericDict.h"
#include "model/services/AppServices.h"
#include "properties/ObjectPropPanel.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>

struct PlantPanelTest : ::testing::Test {
    // The plant opened and not modified; the window of the size, the panel made in its dock.
    void OpenPlantWithPanel(int width, int height) {
        ASSERT_TRUE(dir.isValid());
        const std::filesystem::path target = std::filesystem::path(dir.path().toStdString()) / "plant";
        CopyExamplePlant(target);
        project = std::make_unique<CPrjDoc>();
        project->m_bAutoDelete = FALSE;
        ASSERT_TRUE(project->OnOpenDocument((target / "plant.prj").string()));
        project->SetModifiedFlag(FALSE);
        window.resize(width, height);
        bar = new QDockWidget(QStringLiteral("Object properties"), &window);
        window.addDockWidget(Qt::LeftDockWidgetArea, bar);
        panel = new CObjectPropPanel(bar);
        panel->Create(bar);
    }
    // The object of the type by its name; null when there is none.
    CGenericElement* Object(WORD type, const char* name) const {
        CGenericDict* dict = project->GetPrjTypesDict()->GetDict(type);
        const WORD slot = dict->Find(name);
        return slot == 0xFFFF ? nullptr : dict->GetElement(slot);
    }

    QApplication& app = TestApp();
    CScopedHeadlessUi ui;
    CScopedHeadlessApp headlessApp;
    QTemporaryDir dir;
    std::unique_ptr<CPrjDoc> project;
    QMainWindow window;
    QDockWidget* bar = nullptr;
    CObjectPropPanel* panel = nullptr;
};

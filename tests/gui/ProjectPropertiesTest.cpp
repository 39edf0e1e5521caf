// The program's side of the object properties: the panel installed in its docking place, and
// "Edit project description text" on the open project.

#include "GuiTestSupport.h"

#include "platform/qt/SizingDialogBar.h"

#include "documents/DocDialogs.h"
#include "documents/PrjDoc.h"
#include "documents/PropertyPanel.h"
#include "properties/ObjectPropPanel.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Runs the real program on a copy of the example project and checks that the property panel sits
// in its docking bar and that the description command reaches the document. Both tests start from
// the main frame. The command test opens the copy, runs the command by its id with the dialog's
// answers queued beforehand, then compares the project's text, its modified flag and the dialog
// history.
constexpr UINT kEditDescription = 32924;

struct ProjectPropertiesTest : RunningAppTest {
    std::string CopyExample() {
        const fs::path target = fs::path(dir.path().toStdString()) / "plant";
        fs::copy(PENDRAL_SOURCE_DIR "/data/example", target, fs::copy_options::recursive);
        return (target / "plant.prj").string();
    }
    // Null while no project is open, so callers test the result before using it.
    CPrjDoc* Project() const { return dynamic_cast<CPrjDoc*>(app->GetCurrentProjectDoc()); }
    void TearDown() override {
        // The description test leaves the project modified; the flag is cleared first so that the
        // base teardown meets an unmodified document.
        if (CPrjDoc* project = Project())
            project->SetModifiedFlag(FALSE);
        RunningAppTest::TearDown();
    }
};

} // namespace

TEST_F(ProjectPropertiesTest, ThePanelSitsInTheObjectPropertiesPlace) {
    CMainFrame* frame = app->MainFrame();
    ASSERT_NE(frame->ObjectPropPanel(), nullptr);
    EXPECT_EQ(frame->ObjectPropBar()->widget(), frame->ObjectPropPanel());
    EXPECT_EQ(ObjectPropertyPanel(), frame->ObjectPropPanel());
}

TEST_F(ProjectPropertiesTest, TheDescriptionIsEditedOnlyWithAProjectAndMarksItOnlyWhenChanged) {
    CMainFrame* frame = app->MainFrame();
    EXPECT_FALSE(frame->Commands().Update(kEditDescription).m_enabled);
    frame->OpenProject(CopyExample());
    CPrjDoc* project = Project();
    ASSERT_NE(project, nullptr);
    project->SetModifiedFlag(FALSE);
    ASSERT_TRUE(frame->Commands().Update(kEditDescription).m_enabled);
    CScopedHeadlessDocDialogs dialogs;
    const std::string before = project->m_strDescription;
    // With no answer queued the dialog counts as cancelled, yet it still enters the history, hence
    // three entries at the end.
    frame->Commands().Execute(kEditDescription); // cancelled
    // Confirming the same text must leave the project unmodified.
    dialogs->QueueText(before);
    frame->Commands().Execute(kEditDescription);
    EXPECT_FALSE(project->IsModified());
    dialogs->QueueText("The example plant\r\nwith a pump and a valve");
    frame->Commands().Execute(kEditDescription);
    EXPECT_EQ(project->m_strDescription, "The example plant\r\nwith a pump and a valve");
    EXPECT_TRUE(project->IsModified());
    ASSERT_EQ(dialogs->History().size(), 3U);
    EXPECT_EQ(dialogs->History()[0].filePath, "Project properties");
    EXPECT_EQ(dialogs->History()[0].proposal, before);
}

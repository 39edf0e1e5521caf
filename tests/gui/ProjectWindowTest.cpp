// The project window on a copy of the example plant: the type tree and the object list in their
// order, the filter, New, Delete (refused for a used object), Duplicate, "Where used", "Mark not
// used", "Copy name", the splitter's limits and setting, and the selection handed to the panel.

#include "PlantPanelFixture.h"
#include "TestDir.h"

#include "documents/PrjDoc.h"
#include "documents/PropertyPanel.h"
#include "model/objects/GenericDict.h"
#include "model/objects/GenericElement.h"
#include "model/services/AppServices.h"
#include "model/types/DictTypes.h"
#include "platform/qt/TextCodec.h"
#include "platform/qt/QtFileDialog.h"
#include "project/EditProject.h"
#include "diagrams/GridSettings.h"
#include "project/PrjOutput.h"
#include "project/PrjView.h"
#include "project/ProjOptions.h"
#include "properties/ObjectPropPanel.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QDockWidget>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPushButton>
#include <QMdiArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Drives the project window, the message window and the project's dialogs by clicks, keys and
// command ids on a copy of the example plant. The fixture here puts the view in a main window
// beside the docked property panel, and a fixture derived from it adds an MDI area with the object
// through which the project opens its message window and dialogs. Modal dialogs are answered by
// runner callbacks, while questions and file choices come from queues in the headless UI that are
// filled before the command asks. Results are then read from the widgets, the document, the
// recorded messages and the files on disk.
struct ProjectWindowTest : PlantPanelTest {
    void SetUp() override {
        OpenPlantWithPanel(900, 560);
        // A failed ASSERT in the helper leaves only the helper, so the failure is tested here
        // before the panel and project are used.
        if (HasFatalFailure())
            return;
        // Registered before the view exists, so that a selection made from the first update
        // onwards can reach the panel.
        SetObjectPropertyPanel(panel);
        view = new CPrjView(&window);
        window.setCentralWidget(view);
        // The view must be attached to the document before OnInitialUpdate runs further down.
        project->AddView(view);
        window.show();
        window.resizeDocks({bar}, {280}, Qt::Horizontal);
        view->OnInitialUpdate();
    }
    void TearDown() override {
        // Only detaches the view from the document. The main window owns it as its central widget
        // and deletes it later, so view must still point to a living object here.
        project->RemoveView(view);
    }
    void SelectCategory(DWORD mask) {
        QTreeWidgetItem* item = view->Tree()->CategoryItem(mask);
        // The list follows the tree's selection. Clearing first leaves exactly one item selected,
        // whatever an earlier step had chosen.
        view->Tree()->clearSelection();
        item->setSelected(true);
    }
    void SelectType(WORD type) {
        QTreeWidgetItem* item = view->Tree()->TypeItem(project->GetPrjTypesDict()->GetDict(type));
        // This ends only the helper, not the calling test; a type without a tree item is still
        // reported as a failure.
        ASSERT_NE(item, nullptr);
        view->Tree()->clearSelection();
        item->setSelected(true);
    }
    std::vector<std::string> Listed() const {
        std::vector<std::string> names;
        for (int i = 0; i < view->List()->count(); ++i)
            names.push_back(FromQt(view->List()->item(i)->text()));
        return names;
    }
    void Click(int row) {
        // visualItemRect answers in viewport coordinates, which is why the click goes to the
        // viewport and not to the list widget itself.
        const QRect r = view->List()->visualItemRect(view->List()->item(row));
        QTest::mouseClick(view->List()->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }
    CHeadlessUi& Headless() { return *ui; }

    CPrjView* view = nullptr;
};

TEST_F(ProjectWindowTest, TreeHoldsTheCategoriesAndTheListIsInTypeRankThenNameOrder) {
    QTreeWidgetItem* root = view->Tree()->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), QStringLiteral("All Types"));
    EXPECT_TRUE(root->isExpanded());
    QStringList categories;
    for (int i = 0; i < root->childCount(); ++i)
        categories << root->child(i)->text(0);
    EXPECT_EQ(categories, (QStringList{"Input", "Output", "Interface", "Counter", "Supervision", "VFSM", "Unit"}));
    EXPECT_TRUE(root->font(0).bold());
    // The window opens on "All Types"; with nothing selected nothing is listed.
    EXPECT_TRUE(root->isSelected());
    EXPECT_GT(view->List()->count(), 0);
    // Clearing the tree must empty the list too, which shows that the list depends on the
    // selection and not just on the last category shown.
    view->Tree()->clearSelection();
    EXPECT_EQ(view->List()->count(), 0);

    SelectCategory(PRJ_CAT_ALL);
    const auto names = Listed();
    ASSERT_FALSE(names.empty());
    std::vector<CGenericElement*> listed;
    for (int i = 0; i < view->List()->count(); ++i)
        listed.push_back(view->List()->ElementAt(i));
    // Each pair of neighbours is compared backwards: the later object must not sort before the
    // earlier one. Equal neighbours therefore pass, and no expected list of names has to be kept
    // in step with the example.
    for (std::size_t i = 1; i < listed.size(); ++i)
        EXPECT_FALSE(IsListedBefore(listed[i], listed[i - 1])) << names[i];
    // DI before NI before PAR, AL before DO, CMD before TI, and machines named with their type.
    auto at = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    // A name is turned into its row in the list. A name that is not listed yields the length of
    // the list, so a missing left-hand name fails its comparison.
    EXPECT_LT(at("ValveLimit"), at("TankLevel"));
    EXPECT_LT(at("TankLevel"), at("PumpSpeed"));
    EXPECT_LT(at("PumpHot"), at("PumpOn"));
    EXPECT_LT(at("OpenValve"), at("OpenDelay"));
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [](const std::string& n) { return n.find(" (") != std::string::npos; }));

    SelectCategory(PRJ_CAT_COUNTER);
    // The rank of the type wins over the name: Batches stands last although it would come first
    // alphabetically.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"OpenDelay", "Strokes", "Batches"})); // TI, CNT, UDC
}

TEST_F(ProjectWindowTest, FilterAppliesWhenPressedAndEditingReleasesIt) {
    SelectCategory(PRJ_CAT_ALL);
    const int all = view->List()->count();
    // Setting the text alone does not filter; the button press that follows applies it.
    view->FilterCombo()->setEditText(QStringLiteral("pump"));
    QTest::mouseClick(view->FilterButton(), Qt::LeftButton);
    EXPECT_TRUE(view->FilterButton()->isChecked());
    EXPECT_EQ(view->FilterText(), "pump");
    const auto names = Listed();
    ASSERT_FALSE(names.empty());
    EXPECT_LT(static_cast<int>(names.size()), all);
    for (const auto& name : names)
        EXPECT_NE(QString::fromStdString(name).indexOf(QStringLiteral("pump"), 0, Qt::CaseInsensitive), -1) << name;
    // Applying a filter also puts its text at the top of the combo's drop-down list.
    EXPECT_EQ(view->FilterCombo()->findText(QStringLiteral("pump")), 0);
    // Editing releases ">", the filter stays until pressed again; releasing shows all.
    view->FilterCombo()->setEditText(QStringLiteral("zzz"));
    EXPECT_FALSE(view->FilterButton()->isChecked());
    // The full list is back as soon as the button is released, with "zzz" only waiting in the edit
    // field. The next press applies it and nothing matches; one more press releases the button and
    // lists everything again.
    EXPECT_EQ(view->List()->count(), all);
    QTest::mouseClick(view->FilterButton(), Qt::LeftButton);
    EXPECT_EQ(view->List()->count(), 0);
    QTest::mouseClick(view->FilterButton(), Qt::LeftButton);
    EXPECT_EQ(view->List()->count(), all);
}

TEST_F(ProjectWindowTest, NewAddsAFreeNameOnlyWithATypeSelected) {
    SelectCategory(PRJ_CAT_COUNTER);
    const int counters = view->List()->count();
    // A category covers several types, so New has no single type to create and must leave the list
    // as it was.
    view->RunCommand(ID_PRJ_NEW);
    EXPECT_EQ(view->List()->count(), counters);
    SelectType(TYPE_TI);
    QTest::mouseClick(view->Button(ID_PRJ_NEW), Qt::LeftButton);
    // The second click meets the name given by the first and has to find another. With OpenDelay
    // that makes three timers.
    QTest::mouseClick(view->Button(ID_PRJ_NEW), Qt::LeftButton);
    const auto names = Listed();
    ASSERT_EQ(names.size(), 3U);
    // Within one type the list is sorted by name, so equal names would be neighbours and these two
    // comparisons are enough.
    EXPECT_NE(names[0], names[1]);
    EXPECT_NE(names[1], names[2]);
    EXPECT_TRUE(project->IsModified());
    // The new object is selected and in the panel.
    ASSERT_EQ(view->List()->SelectedRows().size(), 1U);
    EXPECT_EQ(panel->GetShownObject(), view->List()->ElementAt(view->List()->currentRow()));
}

TEST_F(ProjectWindowTest, SelectingAnObjectShowsItInThePanel) {
    SelectType(TYPE_TI);
    Click(0);
    EXPECT_EQ(panel->GetShownObject(), Object(TYPE_TI, "OpenDelay"));
    // Two selected: the panel shows nothing.
    SelectCategory(PRJ_CAT_ALL);
    view->List()->selectAll();
    EXPECT_EQ(panel->GetShownObject(), nullptr);
    // Starts from a full selection on purpose: SelectObject has to replace it with the one object,
    // not add to it.
    view->SelectObject(Object(TYPE_TI, "OpenDelay"));
    EXPECT_EQ(view->List()->SelectedRows().size(), 1U);
}

TEST_F(ProjectWindowTest, SelectObjectPicksTheCategoryWhenTheObjectIsNotListed) {
    // The timer is not among the inputs, so SelectObject cannot find it in the current list and
    // has to change the tree's selection first.
    SelectCategory(PRJ_CAT_INPUT);
    CGenericElement* timer = Object(TYPE_TI, "OpenDelay");
    view->SelectObject(timer);
    EXPECT_EQ(view->List()->ElementAt(view->List()->currentRow()), timer);
    EXPECT_TRUE(view->Tree()->CategoryItem(PRJ_CAT_COUNTER)->isSelected());
}

// The first listed object that another refers to, and one that nobody uses.
std::pair<int, int> UsedAndUnused(CPrjView& view, CPrjDoc& doc) {
    // -1 means that no such row was found; a caller has to check for it before clicking a row.
    int used = -1, unused = -1;
    for (int i = 0; i < view.List()->count(); ++i) {
        std::string names;
        const CGenericElement* e = view.List()->ElementAt(i);
        // Only the yes or no answer matters here; the collected names of the users are dropped.
        const bool isUsed = doc.GetPrjTypesDict()->FindUsers(e->GetRef(), &names);
        const WORD type = e->GetOwnerDict()->GetTypeId();
        if (isUsed && used < 0)
            used = i;
        // Types with an id of 1000 or more are passed over when choosing the unused object, but
        // not when choosing the used one.
        if (!isUsed && unused < 0 && type < 1000)
            unused = i;
    }
    return {used, unused};
}

TEST_F(ProjectWindowTest, DeleteIsRefusedForAUsedObjectAndAsksForAnUnusedOne) {
    SelectCategory(PRJ_CAT_ALL);
    const auto [used, unused] = UsedAndUnused(*view, *project);
    // Both rows must exist before they are used as indexes, since a -1 would reach ElementAt and
    // the click.
    ASSERT_GE(used, 0);
    ASSERT_GE(unused, 0);
    const int count = view->List()->count();
    const std::string usedName = view->List()->ElementAt(used)->GetName();
    Click(used);
    // Cleared after the click and before Delete, so that the first recorded message is the one
    // Delete gives.
    Headless().Clear();
    QTest::mouseClick(view->Button(ID_PRJ_DELETE), Qt::LeftButton);
    EXPECT_EQ(view->List()->count(), count);
    ASSERT_FALSE(Headless().Messages().empty());
    // rfind with start position 0 returns 0 only when the message begins with this text. The names
    // of the users that follow are left open, as they depend on the example.
    EXPECT_EQ(Headless().Messages().front().rfind("Object " + usedName + " used in attributes of:\n ", 0), 0U)
        << Headless().Messages().front();

    // "No" keeps it; "Yes" deletes it and selects the item that took its place.
    Click(unused);
    // The name is read before the deletion, because afterwards the same row holds another object
    // or none.
    const std::string unusedName = view->List()->ElementAt(unused)->GetName();
    // Each answer is queued just before its command: the first run must leave the count alone, the
    // second must lower it by one.
    Headless().QueueAnswer(IDNO);
    view->RunCommand(ID_PRJ_DELETE);
    EXPECT_EQ(view->List()->count(), count);
    Headless().QueueAnswer(IDYES);
    view->RunCommand(ID_PRJ_DELETE);
    EXPECT_EQ(view->List()->count(), count - 1);
    const auto names = Listed();
    EXPECT_EQ(std::find(names.begin(), names.end(), unusedName), names.end());
    // The selection keeps its row unless the last line was deleted. With 10 objects, deleting row
    // 4 selects row 4 again, while deleting row 9 selects row 8, the new last one.
    EXPECT_EQ(view->List()->SelectedRows(), (std::vector<int>{std::min(unused, count - 2)}));
    EXPECT_TRUE(project->IsModified());
}

TEST_F(ProjectWindowTest, WhereUsedMarkNotUsedAndCopyName) {
    SelectCategory(PRJ_CAT_ALL);
    const auto [used, unused] = UsedAndUnused(*view, *project);
    Click(used);
    Headless().Clear();
    // The event carries the control character 0x17 as its text, as a keyboard sends it for Ctrl+W,
    // and goes straight to the list so that the list's own key handling is tested.
    QKeyEvent ctrlW(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier, QStringLiteral("\x17"));
    QApplication::sendEvent(view->List(), &ctrlW);
    ASSERT_EQ(Headless().Messages().size(), 1U);
    EXPECT_NE(Headless().Messages().front().find("used in attributes of"), std::string::npos);
    Click(unused);
    // The message of the first question is dropped, so that the count of one below belongs to the
    // second.
    Headless().Clear();
    view->RunCommand(ID_PRJ_WHERE_USED);
    ASSERT_EQ(Headless().Messages().size(), 1U);
    EXPECT_EQ(Headless().Messages().front(), "Object not used");

    view->RunCommand(ID_PRJ_COPY_NAME);
    EXPECT_EQ(FromQt(QApplication::clipboard()->text()), view->List()->ElementAt(unused)->GetName());

    view->RunCommand(ID_PRJ_MARK_NOT_USED);
    // The command marks by selecting rows in the list: the unused object ends up selected and the
    // used one does not.
    EXPECT_FALSE(view->List()->item(used)->isSelected());
    EXPECT_TRUE(view->List()->item(unused)->isSelected());
}

TEST_F(ProjectWindowTest, DuplicateCopiesThePropertiesUnderAFreeName) {
    SelectType(TYPE_TI);
    Click(0);
    view->RunCommand(ID_PRJ_DUPLICATE);
    const auto names = Listed();
    ASSERT_EQ(names.size(), 2U);
    // The copy's free name may sort before or after OpenDelay, so its row is worked out from the
    // first name.
    const CGenericElement* copy = view->List()->ElementAt(names[0] == "OpenDelay" ? 1 : 0);
    EXPECT_NE(copy->GetName(), "OpenDelay");
    // The source stays selected.
    EXPECT_EQ(view->List()->SelectedRows().size(), 1U);
    // This differs from New, which moves the selection to the object it creates.
    EXPECT_EQ(view->List()->ElementAt(view->List()->SelectedRows().front())->GetName(), "OpenDelay");
}

TEST_F(ProjectWindowTest, TypingALetterSelectsTheNextNameStartingWithIt) {
    SelectCategory(PRJ_CAT_ALL);
    Click(0);
    const auto names = Listed();
    QTest::keyClick(view->List(), Qt::Key_P);
    const int row = view->List()->currentRow();
    ASSERT_GE(row, 0);
    // The names were read in list order, so the current row can be used directly as an index into
    // them.
    EXPECT_EQ(names[static_cast<std::size_t>(row)][0], 'P');
    QTest::keyClick(view->List(), Qt::Key_Q); // no name starts with Q
    // A letter without a match must leave the current row where it was, not clear it or jump to
    // the start.
    EXPECT_EQ(view->List()->currentRow(), row);
}

TEST_F(ProjectWindowTest, SplitterKeepsItsLimitsAndItsSetting) {
    struct Case {
        int asked, expected;
    };
    const int width = view->Splitter()->width();
    // Ensures that 250, and 260 further down, lie between the limits: with a width above 400 the
    // upper limit is above 300.
    ASSERT_GT(width, 400);
    // The left side keeps at least 170 and the right side at least 100. A request for 50 gives
    // 170, 250 is taken as it is, and in a splitter 600 wide a request for 1000 gives 500.
    for (const Case& c : {Case{50, 170}, Case{250, 250}, Case{width + 400, width - 100}}) {
        view->SetSplitterPosition(c.asked);
        EXPECT_EQ(view->SplitterPosition(), c.expected) << c.asked;
        // The real size of the left pane is compared as well, so a position that is stored but not
        // applied would fail.
        EXPECT_EQ(view->Splitter()->sizes().front(), c.expected) << c.asked;
    }
    view->SetSplitterPosition(260);
    project->RemoveView(view);
    // The setting is read only after the view is gone, so it must have been written by the end of
    // its destructor. The view is detached from the document first, while it is still alive.
    delete view;
    view = nullptr;
    EXPECT_EQ(headlessApp->GetProfileInt("Settings", "Project Splitter", 0), 260);
    // A stored value below the lower limit: the new view has to apply the same limits when it
    // reads the setting, giving 170 and not 120.
    headlessApp->WriteProfileInt("Settings", "Project Splitter", 120);
    view = new CPrjView(&window);
    window.setCentralWidget(view);
    project->AddView(view);
    view->OnInitialUpdate();
    EXPECT_EQ(view->SplitterPosition(), 170);
}

TEST_F(ProjectWindowTest, ClosingWritesTheWindowPlacesBesideTheProject) {
    view->OnDestroy();
    const auto calls = headlessApp->CallsOf("SaveWindowRects");
    ASSERT_EQ(calls.size(), 1U);
    // The suffix is added to the whole path, so plant.prj becomes plant.prj.rwp. The test looks at
    // the recorded call, not at a file.
    EXPECT_EQ(calls.front().text, project->GetPathName() + ".rwp");
    view->OnDestroy(); // once only
    EXPECT_EQ(headlessApp->CallsOf("SaveWindowRects").size(), 1U);
}

TEST_F(ProjectWindowTest, GridCommandTogglesSnapToGrid) {
    const BOOL before = project->GetSnapToGrid();
    view->RunCommand(ID_SMS_DIAGRAM_GRID);
    // Compared with the value read beforehand, so the test does not depend on the setting the
    // example starts with.
    EXPECT_NE(project->GetSnapToGrid(), before);
}

TEST_F(ProjectWindowTest, GridSettingsAskInMillimetresWithinTheWindowsLimits) {
    project->SetGridSize(125, 47); // tenths of a millimetre
    int asked = 0;
    view->SetGridDialogRunner([&](CGridSettings& dialog) {
        // The checks inside the callback would be skipped without a trace if the dialog never
        // opened; the counter shows that it did, exactly once.
        ++asked;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Grid spacing"));
        // Whole millimetres are shown and the rest is dropped: 125 tenths become 12, and 47 become
        // 4.
        EXPECT_EQ(dialog.WidthField()->value(), 12);
        EXPECT_EQ(dialog.HeightField()->value(), 4);
        EXPECT_EQ(dialog.HeightField()->maximum(), 30);
        EXPECT_EQ(dialog.WidthField()->maximum(), 60);
        dialog.HeightField()->setValue(99); // held at the limit
        dialog.WidthField()->setValue(0);   // and at 1
        dialog.accept();
        return int(QDialog::Accepted);
    });
    view->RunCommand(ID_SMS_DIAGRAM_GRID_SETTINGS);
    EXPECT_EQ(asked, 1);
    // Back in tenths, width before height: the width of 0 was raised to 1 and is stored as 10, the
    // height of 99 was lowered to 30 and is stored as 300.
    EXPECT_EQ(project->GetGridSize(), CSize(10, 300));
    view->SetGridDialogRunner([](CGridSettings&) { return int(QDialog::Rejected); });
    view->RunCommand(ID_SMS_DIAGRAM_GRID_SETTINGS);
    EXPECT_EQ(project->GetGridSize(), CSize(10, 300));
}

TEST_F(ProjectWindowTest, LooksLikeAToolToUse) {
    SelectCategory(PRJ_CAT_ALL);
    Click(2);
    // Pending events are handled first, so that the picture shows the selected row and the filled
    // panel.
    QApplication::processEvents();
    EXPECT_TRUE(window.grab().save(QStringLiteral("/tmp/i35_project_window.png")));
}

} // namespace

namespace {

// The message window beside the project window in an MDI area.
struct MessageWindowTest : ProjectWindowTest {
    void SetUp() override {
        ProjectWindowTest::SetUp();
        area = new QMdiArea;
        area->resize(700, 300);
        area->show();
        windows = std::make_unique<CProjectWindows>(area);
        // Registered for the project, whose commands open the message window and the dialogs
        // through this object.
        SetProjectWindows(windows.get());
        // Three messages in a fixed order: row 0 is an error without an object, row 1 an error on
        // the timer and row 2 a warning on the timer. Level 1 lists the first two, level 2 all
        // three; later tests rely on these rows and counts.
        CArrayForPrjMessages* messages = project->GetMessages();
        messages->AddError("General failure");
        messages->AddObjectError(*Object(TYPE_TI, "OpenDelay"), "Timer %s has no value", 20106);
        messages->AddNotSetWarning(*Object(TYPE_TI, "OpenDelay"), "Comment", 20107);
    }
    void TearDown() override {
        // The manager works on the MDI area, so it goes before the area does; the base teardown
        // then detaches the view.
        windows.reset();
        delete area;
        ProjectWindowTest::TearDown();
    }
    // Null until a message window has been asked for, and again after it is closed.
    CPrjOutputView* Output() const { return windows->MessageView(); }
    QMdiArea* area = nullptr;
    std::unique_ptr<CProjectWindows> windows;
};

TEST_F(MessageWindowTest, OneWindowFilledAtTheWarningLevel) {
    project->SetWarningLevel(1);
    project->OnCmdMsg(ID_SHOW_MESSAGES, nullptr);
    ASSERT_NE(Output(), nullptr);
    EXPECT_EQ(windows->MessageFrame()->windowTitle(), QStringLiteral("Configuration Error Messages"));
    EXPECT_EQ(Output()->List()->count(), 2);
    project->SetWarningLevel(2);
    CMdiChildWnd* first = windows->MessageFrame();
    project->ShowErrorsWindow();
    // A second request must fill the existing frame again at the new level, not open another one
    // beside it.
    EXPECT_EQ(windows->MessageFrame(), first);
    EXPECT_EQ(Output()->List()->count(), 3);
    EXPECT_EQ(area->subWindowList().size(), 1);
    windows->MessageFrame()->resize(680, 200);
    Output()->List()->setCurrentRow(1);
    EXPECT_TRUE(area->grab().save(QStringLiteral("/tmp/i35_messages.png")));
    // The window goes with the project; the next request makes a new one.
    windows->CloseMessageWindow();
    // The closed window may be deleted only when the event loop runs, so events are handled before
    // looking for it.
    QApplication::processEvents();
    EXPECT_EQ(Output(), nullptr);
}

TEST_F(MessageWindowTest, ChosenLineLeadsToTheObjectAndItsProperty) {
    project->SetWarningLevel(2);
    project->ShowErrorsWindow();
    CMsgListBox* list = Output()->List();
    // Runs once for each way to choose a line; 0 stands for the double click, which has no key.
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Space), 0}) {
        // The panel and the tree are reset in each round, otherwise the result of the round before
        // would satisfy the checks. Inputs do not include the timer, so the project window also
        // has to change its category.
        panel->ShowObject(nullptr);
        SelectCategory(PRJ_CAT_INPUT);
        list->setCurrentRow(1);
        EXPECT_EQ(project->GetMessages()->GetCurrent(), 1);
        EXPECT_EQ(panel->GetShownObject(), nullptr) << key; // a click only makes it current
        if (key == 0) {
            // The signal is emitted directly, so this round tests what is connected to it and not
            // Qt's recognition of a double click.
            emit list->itemDoubleClicked(list->item(1));
        } else {
            QTest::keyClick(list, static_cast<Qt::Key>(key));
        }
        EXPECT_EQ(panel->GetShownObject(), Object(TYPE_TI, "OpenDelay")) << key;
        EXPECT_EQ(view->List()->ElementAt(view->List()->currentRow()), Object(TYPE_TI, "OpenDelay")) << key;
    }
    // A message without an object shows its text on the status bar.
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(ui->StatusText(), "General failure");
}

TEST_F(MessageWindowTest, NextAndPreviousMessageMoveTheSelection) {
    project->SetWarningLevel(2);
    project->ShowErrorsWindow();
    // The current message is set in the project's message array, and the commands must carry the
    // list's selection along with it.
    project->GetMessages()->SetCurrent(0);
    EXPECT_TRUE(Output()->OnCmdMsg(ID_NEXT_MESSAGE, nullptr));
    EXPECT_EQ(Output()->List()->currentRow(), 1);
    EXPECT_TRUE(Output()->OnCmdMsg(ID_PREV_MESSAGE, nullptr));
    EXPECT_EQ(Output()->List()->currentRow(), 0);
    EXPECT_TRUE(Output()->OnCmdMsg(ID_PREV_MESSAGE, nullptr)); // cyclic
    // Stepping back from row 0 wraps round to the last of the three messages, row 2.
    EXPECT_EQ(Output()->List()->currentRow(), 2);
}

TEST_F(MessageWindowTest, CopyAndSaveTheContentsWithCrLf) {
    project->SetWarningLevel(1);
    project->ShowErrorsWindow();
    Output()->OnCmdMsg(ID_COPY_CONTENTS, nullptr);
    // Each line ends with CR LF, the last one included. The expected text is built from the list
    // itself, so it follows the wording on screen.
    const std::string expected = FromQt(Output()->List()->item(0)->text()) + "\r\n" +
                                 FromQt(Output()->List()->item(1)->text()) + "\r\n";
    EXPECT_EQ(FromQt(QApplication::clipboard()->text()), expected);
    const std::string path = dir.path().toStdString() + "/messages.txt";
    ui->QueuePath(path);
    EXPECT_TRUE(Output()->OnSaveContents());
    // Read in binary mode, so that no line end is translated before the comparison.
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), expected);
    // A file that cannot be written says so.
    ui->QueuePath(dir.path().toStdString() + "/no/such/dir/m.txt");
    // Clear drops the recorded messages but not the queued path, which the save below still
    // receives.
    ui->Clear();
    EXPECT_FALSE(Output()->OnSaveContents());
    ASSERT_EQ(ui->Messages().size(), 1U);
    EXPECT_EQ(ui->Messages().front(), "Cannot write to specified file");
    // An empty list: an empty text and an empty file.
    project->GetMessages()->RemoveAll();
    project->ShowErrorsWindow();
    Output()->OnCopyContents();
    // The clipboard still held the earlier copy, so an empty text shows that it was really
    // replaced.
    EXPECT_EQ(QApplication::clipboard()->text(), QString());
}

TEST_F(MessageWindowTest, BuildConfigurationShowsTheMessages) {
    project->SetWarningLevel(3);
    const std::string krd = project->BuildConfiguration(FALSE);
    EXPECT_FALSE(krd.empty());
    ASSERT_NE(Output(), nullptr);
    // How many messages the example gives is left open; the list must be filled exactly when the
    // project holds messages.
    EXPECT_EQ(Output()->List()->count() > 0, project->GetMessages()->GetSize() > 0);
}

} // namespace

namespace {

using ProjectOptionsTest = MessageWindowTest;

TEST_F(ProjectOptionsTest, DirectoriesAsTypedOrChosenDecideWhereTheBuildWrites) {
    const std::string projectDir = project->GetProjectDir();
    CTestDir outside("options_outside");
    const std::string away = outside.Dir().string();
    struct Case {
        const char* name;
        std::string typed;  // typed into the field, or
        std::string chosen; // chosen with the folder button
        std::string stored;
        std::string krd;
    };
    // A row uses either typed or chosen. A folder inside the project is stored relative to it and
    // one outside in full, without blanks or separators at the end. A lone slash leaves an empty
    // name, so the build writes into the project folder itself. In the last row /x/plant/ is
    // compared with /x/plant2/c: the beginning matches but the folder lies outside, so the full
    // path has to stay.
    const Case cases[] = {
        {"relative", "out", "", "out", projectDir + "out/plant.krd"},
        {"blanks and trailing separators", "  cfg\\/ ", "", "cfg", projectDir + "cfg/plant.krd"},
        {"absolute", away, "", away, away + "/plant.krd"},
        {"backslash slash", "\\/out", "", "out", projectDir + "out/plant.krd"},
        {"only a slash", "/", "", "", projectDir + "plant.krd"},
        {"chosen inside", "", projectDir + "sub/conf", "sub/conf", projectDir + "sub/conf/plant.krd"},
        {"chosen outside", "", away, away, away + "/plant.krd"},
        {"chosen beside with a longer name", "", projectDir.substr(0, projectDir.size() - 1) + "2/c",
         projectDir.substr(0, projectDir.size() - 1) + "2/c", projectDir.substr(0, projectDir.size() - 1) + "2/c/plant.krd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        windows->SetOptionsRunner([&](CProjOptions& dialog) {
            if (c.chosen.empty()) {
                dialog.DirectoryEdit(CProjOptions::kConf)->setText(ToQt(c.typed));
            } else {
                // The folder is queued before the button's function asks for it; the path it puts
                // into the field is then stored by accept.
                ui->QueuePath(c.chosen);
                EXPECT_TRUE(dialog.BrowseDirectory(CProjOptions::kConf));
            }
            dialog.accept();
            return int(QDialog::Accepted);
        });
        ASSERT_TRUE(project->OnCmdMsg(ID_PROJECT_PROPERTIES, nullptr));
        EXPECT_EQ(project->m_strConfDir, c.stored);
        // The build returns the path of the file it wrote, which ties the stored directory to the
        // real output.
        EXPECT_EQ(project->BuildConfiguration(FALSE), c.krd);
        EXPECT_TRUE(fs::exists(c.krd));
    }
}

TEST_F(ProjectOptionsTest, OpensWithTheProjectsValuesAndStoresTheLevelAndDescription) {
    project->SetWarningLevel(2);
    project->ShowErrorsWindow();
    EXPECT_EQ(Output()->List()->count(), 3);
    windows->SetOptionsRunner([&](CProjOptions& dialog) {
        // The combo counts from 0 and the level from 1, so level 2 is index 1, and index 0 set
        // below is stored as level 1.
        EXPECT_EQ(dialog.LevelCombo()->currentIndex(), 1);
        EXPECT_EQ(FromQt(dialog.DirectoryEdit(CProjOptions::kXml)->text()), project->m_strXmlDir);
        dialog.LevelCombo()->setCurrentIndex(0);
        // The field receives a backslash and the letter n, two characters; storing turns the pair
        // into CR LF.
        dialog.TextEdit()->setText(QStringLiteral("first\\nsecond"));
        dialog.DirectoryEdit(CProjOptions::kGraphics)->setText(QStringLiteral(" Pics/ "));
        dialog.accept();
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(project->OnProjectProperties());
    EXPECT_EQ(project->GetWarningLevel(), 1);
    EXPECT_EQ(project->m_strDescription, "first\r\nsecond");
    EXPECT_EQ(project->m_strGraphicsDir, "Pics");
    // Accepting the dialog also has to leave the folder on disk under its trimmed name.
    EXPECT_TRUE(fs::is_directory(project->GetProjectDir() + "Pics"));
    EXPECT_EQ(Output()->List()->count(), 2); // refilled at the new level
    // Cancel changes nothing.
    windows->SetOptionsRunner([](CProjOptions&) { return int(QDialog::Rejected); });
    EXPECT_FALSE(project->OnProjectProperties());
    EXPECT_EQ(project->GetWarningLevel(), 1);
}

TEST_F(ProjectOptionsTest, WithoutAProjectNothingIsSelectedAndTheDialogLooksRight) {
    CProjOptions empty;
    empty.Prepare(nullptr);
    // Without a project there is no level to show, so the combo has no current entry at all, not
    // the first one.
    EXPECT_EQ(empty.LevelCombo()->currentIndex(), -1);
    EXPECT_TRUE(empty.DirectoryEdit(CProjOptions::kConf)->text().isEmpty());
    CProjOptions dialog;
    // The project directory is handed over separately, before Prepare fills the fields.
    dialog.m_strProjectDir = project->GetProjectDir();
    dialog.Prepare(project.get());
    dialog.show();
    EXPECT_TRUE(dialog.grab().save(QStringLiteral("/tmp/i35_options.png")));
}

// The project files dialog over the example's members.
using EditProjectTest = MessageWindowTest;

bool WriteMachine(const std::string& path, const char* prefix) {
    // A headless UI of its own for this scope keeps anything reported while making the file out of
    // the calling test's record.
    CScopedHeadlessUi quiet;
    CFsmDoc machine;
    machine.OnNewDocument();
    // The prefix has to be in the document before it is saved, since Add later judges the file by
    // it.
    machine.SetPrefix(prefix);
    return machine.OnSaveDocument(path) != FALSE;
}

std::vector<std::string> MemberNames(const CVfsmFileList& members) {
    std::vector<std::string> names;
    for (const auto& member : members)
        names.push_back(member->GetFileName());
    return names;
}

QPushButton* Button(QWidget& dialog, const char* text) {
    // The text is compared with its & shortcut mark included, so callers write "&Add". Null when
    // no button matches.
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == QString::fromLatin1(text))
            return button;
    return nullptr;
}

TEST_F(EditProjectTest, AddRefusesWhatMakeMemberFileRefusesAndOkAppliesTheList) {
    const std::string dirPath = project->GetProjectDir();
    ASSERT_TRUE(WriteMachine(dirPath + "mixer.fsm", "MIX"));
    ASSERT_TRUE(WriteMachine(dirPath + "tanker.fsm", "tnk"));
    windows->SetEditProjectRunner([&](CEditProject& dialog) {
        EXPECT_EQ(FromQt(dialog.windowTitle()), "Edit project - " + project->GetTitle());
        EXPECT_EQ(dialog.List()->count(), 4);
        // One entry is used for each press of Add, in this order: a refused file, an accepted one,
        // and an empty path that stands for a cancelled file dialog.
        Headless().QueuePath(dirPath + "tanker.fsm");
        Headless().QueuePath(dirPath + "mixer.fsm");
        Headless().QueuePath("");
        QPushButton* add = Button(dialog, "&Add");
        add->click(); // the same prefix as the template, without regard to case
        EXPECT_EQ(Headless().Messages(), std::vector<std::string>{"File with prefix \"tnk (" + dirPath +
                                                                  "tanker.fsm) \"\nis already in project"});
        add->click();
        EXPECT_EQ(dialog.List()->count(), 5);
        // The added member becomes the current line, wherever the sort order has put it.
        EXPECT_EQ(dialog.MemberAt(dialog.List()->currentRow())->GetFileName(), "mixer.fsm");
        add->click(); // cancelled: nothing
        EXPECT_EQ(dialog.List()->count(), 5);
        dialog.accept();
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(project->OnEditProject());
    const std::vector<std::string> names = MemberNames(project->GetMembers());
    EXPECT_NE(std::find(names.begin(), names.end(), "mixer.fsm"), names.end());
    EXPECT_EQ(names.size(), 5u);
    EXPECT_TRUE(project->IsModified());
    // An empty queue shows that each of the three presses asked for a file.
    EXPECT_EQ(Headless().QueuedPaths(), 0u);
}

// One Add takes several files; each is checked on its own, a refused one dropped with its message.
TEST_F(EditProjectTest, AddTakesSeveralFilesAndDropsOnlyTheRefusedOnes) {
    const std::string dirPath = project->GetProjectDir();
    ASSERT_TRUE(WriteMachine(dirPath + "mixer.fsm", "MIX"));
    ASSERT_TRUE(WriteMachine(dirPath + "tanker.fsm", "tnk"));
    ASSERT_TRUE(WriteMachine(dirPath + "stirrer.fsm", "STR"));
    CEditProject dialog;
    // The dialog works on a copy of the member list, so the project's own list is not touched
    // here.
    dialog.SetMembers(project->CopyMemberList());
    // All four paths form a single answer to one Add, unlike separately queued paths, which serve
    // one press each.
    Headless().QueueFiles({dirPath + "mixer.fsm", dirPath + "tanker.fsm", dirPath + "pump.fsm",
                           dirPath + "stirrer.fsm"});
    EXPECT_TRUE(dialog.OnAdd());
    EXPECT_EQ(Headless().Messages().size(), 2u); // the template's prefix, and a member already
    const std::vector<std::string> names = MemberNames(dialog.Members());
    for (const char* name : {"mixer.fsm", "stirrer.fsm"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    EXPECT_EQ(std::find(names.begin(), names.end(), "tanker.fsm"), names.end());
    // Four members and the two accepted files make six.
    EXPECT_EQ(dialog.List()->count(), 6);

    // All refused: nothing added, FALSE.
    Headless().QueueFiles({dirPath + "mixer.fsm", dirPath + "tanker.fsm"});
    EXPECT_FALSE(dialog.OnAdd());
    EXPECT_EQ(dialog.List()->count(), 6);
}

// The file dialog of the UI services with an extra button: it confirms like OK and says so, and the
// request's check keeps the dialog open for a file it refuses.
TEST_F(EditProjectTest, FileDialogsExtraButtonConfirmsAndTheCheckKeepsItOpen) {
    const std::string dirPath = project->GetProjectDir();
    FileDialogRequest request;
    request.title = "New location for pump.fsm";
    request.initialPath = dirPath + "pump.fsm";
    request.filter = "VFSM Type|*.fsm||";
    request.defaultExtension = "fsm";
    request.extraButton = "Apply To All";
    std::vector<std::string> checked;
    // Notes each path with " +" when the extra button was used, and refuses a path that contains
    // "valve". The notes later show how often the check ran and with which button.
    request.check = [&](const std::string& path, bool extra) {
        checked.push_back(path + (extra ? " +" : ""));
        return path.find("valve") == std::string::npos;
    };
    CQtFileDialog dialog(nullptr, request);
    ASSERT_NE(dialog.ExtraButton(), nullptr);
    dialog.resize(760, 440);
    // Shown without a modal loop, so the test can go on typing and clicking while the dialog is
    // open.
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.grab().save(QStringLiteral("/tmp/h35_new_location.png")));

    // The name typed as the user types it.
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(ToQt(dirPath + "valve.fsm"));
    dialog.ExtraButton()->click();
    EXPECT_TRUE(dialog.isVisible()) << "a refused file keeps the dialog open";
    name->setText(ToQt(dirPath + "pump.fsm"));
    dialog.ExtraButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    // One entry for each confirmation, the refused one included, and both with the extra button's
    // mark.
    EXPECT_EQ(checked, (std::vector<std::string>{dirPath + "valve.fsm +", dirPath + "pump.fsm +"}));
    const FileDialogAnswer answer = dialog.Answer();
    EXPECT_EQ(answer.paths, std::vector<std::string>{dirPath + "pump.fsm"});
    EXPECT_TRUE(answer.extraButton);
    // Filters are counted from 1, so the only one in the request is number 1.
    EXPECT_EQ(answer.chosenFilter, 1);
}

TEST_F(EditProjectTest, DuplicatePrefixesAreRedAndDeleteMarksAgainAndSelectsTheLineBefore) {
    CEditProject dialog;
    auto members = project->CopyMemberList();
    // Changed in the copied list before the dialog receives it, so the project's own members keep
    // their prefixes.
    for (auto& member : members)
        if (member->GetFileName() == "pump.fsm")
            member->SetPrefix("vlv"); // the valve's prefix in other letters
    dialog.SetMembers(std::move(members));
    auto marked = [&] {
        std::vector<std::string> names;
        for (const auto& member : dialog.Members())
            if (member->IsDuplicatePrefix())
                names.push_back(member->GetFileName());
        return names;
    };
    // Both members that share the prefix are marked, not just the second, and letter case makes no
    // difference.
    EXPECT_EQ(marked(), (std::vector<std::string>{"pump.fsm", "valve.fsm"}));
    dialog.resize(560, 260);
    dialog.show();
    EXPECT_TRUE(dialog.grab().save(QStringLiteral("/tmp/i35_edit_project.png")));

    // Without a selection Delete only beeps.
    dialog.List()->setCurrentRow(-1);
    Headless().Clear();
    EXPECT_FALSE(dialog.OnDelete());
    ASSERT_FALSE(Headless().History().empty());
    EXPECT_EQ(Headless().History().back().kind, "beep");
    EXPECT_EQ(dialog.Members().GetCount(), 4u);

    // By prefix: MOT, TNK, vlv (pump), VLV (valve); deleting the third selects the second.
    for (int row = 0; row < dialog.List()->count(); ++row)
        if (dialog.MemberAt(row)->GetFileName() == "pump.fsm")
            dialog.List()->setCurrentRow(row);
    const int row = dialog.List()->currentRow();
    // Makes sure that there is a line before the selected one, which row - 1 below relies on.
    ASSERT_GT(row, 0);
    QTest::mouseClick(Button(dialog, "D&elete"), Qt::LeftButton);
    EXPECT_EQ(dialog.List()->count(), 3);
    EXPECT_EQ(dialog.List()->currentRow(), row - 1);
    // With pump.fsm gone the valve's prefix is unique again, so the marks must be worked out anew
    // after each deletion.
    EXPECT_TRUE(marked().empty());
    // Deleting the first line selects the new first line.
    dialog.List()->setCurrentRow(0);
    EXPECT_TRUE(dialog.OnDelete());
    // Row 0 has no line before it, so the selection stays at 0 and does not become -1.
    EXPECT_EQ(dialog.List()->currentRow(), 0);
    EXPECT_EQ(dialog.List()->count(), 2);
}

TEST_F(EditProjectTest, ShowPrefixReordersAndCancelChangesNothingButKeepsTheChoice) {
    const std::vector<std::string> before = MemberNames(project->GetMembers());
    windows->SetEditProjectRunner([&](CEditProject& dialog) {
        EXPECT_TRUE(dialog.ShowPrefixBox()->isChecked());
        EXPECT_EQ(dialog.MemberAt(0)->GetFileName(), "motor.unt"); // MOT first by prefix
        QTest::mouseClick(dialog.ShowPrefixBox(), Qt::LeftButton);
        EXPECT_FALSE(dialog.GetShowPrefix());
        // Without the prefix the extension decides first, so the .fsm files come before motor.unt,
        // which led the list a moment ago.
        EXPECT_EQ(dialog.MemberAt(0)->GetFileName(), "pump.fsm"); // by extension, then name
        dialog.List()->setCurrentRow(0);
        // Deletes from the dialog's copy just before the cancel, so the unchanged member list
        // below shows that the copy was thrown away.
        dialog.OnDelete();
        dialog.reject();
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(project->OnEditProject());
    EXPECT_EQ(MemberNames(project->GetMembers()), before);
    EXPECT_FALSE(project->IsModified());
    // The display choice is kept outside the member list, so it outlives the cancel and the next
    // dialog opens with it.
    EXPECT_FALSE(windows->GetShowPrefix());
    windows->SetEditProjectRunner([&](CEditProject& dialog) {
        EXPECT_FALSE(dialog.ShowPrefixBox()->isChecked());
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(project->OnEditProject());
}

} // namespace

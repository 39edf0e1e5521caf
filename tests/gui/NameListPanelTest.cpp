// The "Name lists" panel: its pages follow the cursor field's dictionary, list the names
// alphabetically (the input page without "always"), keep the remembered row, insert names and
// operators where the view takes them and refuse input while a dictionary dialog is open. In the
// program: Valid name, the Name submenu, the right-button release, F2 and F3 in both views, and the
// unit view's Commands button.

#include "GuiTestSupport.h"
#include "TestDir.h"
#include "app/FsmApp.h"
#include "app/MainFrame.h"
#include "dictionaries/DictStrings.h"
#include "dictionaries/DictionaryDialogs.h"
#include "dictionaries/InputNameDlg.h"
#include "dictionaries/NameListPanel.h"
#include "platform/qt/SizingDialogBar.h"
#include "dictionaries/OutNameDlg.h"
#include "dictionaries/ValueFields.h"
#include "documents/FsmDoc.h"
#include "documents/UnitDoc.h"
#include "editors/EditorStrings.h"
#include "editors/FormView.h"
#include "editors/UnitCommandDictionary.h"
#include "model/dict/AllDict.h"
#include "model/dict/IdName.h"
#include "model/dict/InputDict.h"
#include "model/dict/InputName.h"
#include "model/dict/OutName.h"
#include "model/dict/StateName.h"
#include "model/services/AppServices.h"
#include "model/tokens/TokenList.h"
#include "model/types/DictTypes.h"
#include "resources/Resources.h"
#include "tableeditor/FsmTableView.h"
#include "machineview/TableStrings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>

namespace {

// A view whose cursor field the test sets; it records what it was given.
struct FakeView : INameListView {
    CFsmDoc* doc = nullptr;
    int kind = FIELD_TRANS_CONDITION;
    BOOL canInsert = TRUE;
    std::vector<std::pair<std::string, int>> inserted;
    CFsmDoc* NameListDocument() const override { return doc; }
    BOOL CanInsertName() const override { return canInsert; }
    int GetCursorKind() const override { return kind; }
    BOOL InsertText(const std::string& text, int dictKind) override {
        inserted.emplace_back(text, dictKind);
        return TRUE;
    }
};

// Records which dialog the panel opened and with which row.
struct RecordingDialogs : IDictionaryDialogs {
    std::vector<std::pair<WORD, WORD>> opened;
    BOOL CanEditDictionary(WORD) const override { return TRUE; }
    BOOL EditDictionary(CFsmDoc&, WORD kind, WORD row, WORD, QWidget*, std::string*) override {
        opened.emplace_back(kind, row);
        return TRUE;
    }
};

struct NameListPanelTest : ::testing::Test {
    void SetUp() override {
        TestApp();
        RegisterResourceStrings();
        SetAppServices(&app);
        doc.m_bAutoDelete = FALSE;
        ASSERT_TRUE(doc.OnNewDocument());
        CIdDict& ids = *doc.GetIdDict();
        const WORD keys = ids.AddOwned(std::make_unique<CIdName>("Keys", TYPE_DI, ""));
        const WORD motor = ids.AddOwned(std::make_unique<CIdName>("Motor", TYPE_DO, ""));
        CAllDict& dicts = doc.GetAllDict();
        // The dictionary orders are by object; the panel's is by name.
        for (const char* name : {"zeta", "Beta", "alpha"})
            dicts.GetInputDict().AddOwned(std::make_unique<CInputName>(name, keys, 1, FALSE, FALSE));
        for (const char* name : {"Run", "Halt"})
            dicts.GetOutputDict().AddOwned(std::make_unique<COutName>(name, motor, 1));
        dicts.GetStateDict().AddOwned(std::make_unique<CStateName>("Wait", short(-1)));
        previous = GetDictionaryDialogs();
        SetDictionaryDialogs(&dialogs);
        view.doc = &doc;
        panel = std::make_unique<CPropertyPanel>();
        panel->SetViewSource([this]() -> INameListView* { return active ? &view : nullptr; });
        panel->SetInputLock([this] { return locked; });
        panel->resize(240, 320);
    }
    void TearDown() override {
        SetDictionaryDialogs(previous);
        SetAppServices(nullptr);
    }
    std::vector<std::string> Rows(int kind) {
        std::vector<std::string> out;
        for (int row = 0; row < panel->Page(kind)->List()->count(); ++row)
            out.push_back(panel->Page(kind)->RowName(row));
        return out;
    }

    CScopedHeadlessUi ui;
    CHeadlessApp app;
    CFsmDoc doc;
    FakeView view;
    RecordingDialogs dialogs;
    IDictionaryDialogs* previous = nullptr;
    bool active = true;
    bool locked = false;
    std::unique_ptr<CPropertyPanel> panel;
};

TEST_F(NameListPanelTest, PagesFollowTheCursorFieldAndListNamesAlphabetically) {
    const struct {
        int field;
        int tab;
        const char* title;
    } moves[] = {{FIELD_TRANS_CONDITION, 0, "Input Name"},
                 {FIELD_NEXT_STATE, 2, "State Name"},
                 {FIELD_COMMENT, 2, "State Name"}, // no dictionary: the page stays
                 {FIELD_ENTRY_ACTION, 1, "Output Name"}};
    for (const auto& m : moves) {
        view.kind = m.field;
        panel->FollowCursor();
        EXPECT_EQ(panel->Tabs()->currentIndex(), m.tab) << m.field;
        EXPECT_EQ(panel->Title().toStdString(), m.title) << m.field;
    }
    EXPECT_EQ(Rows(0), (std::vector<std::string>{"Beta", "alpha", "zeta"})) << "no always, by character codes";
    EXPECT_EQ(Rows(1), (std::vector<std::string>{"Halt", "Run"}));
    EXPECT_EQ(Rows(2).size(), doc.GetAllDict().GetStateDict().GetCount()) << "every state";
    // The remembered row survives a refresh.
    panel->Page(0)->List()->setCurrentRow(2);
    EXPECT_EQ(doc.NameListSelection()[0], 2);
    panel->RefreshLists(-1);
    EXPECT_EQ(panel->Page(0)->List()->currentRow(), 2);
    // The output page's second column is the object; full line hides it; states have one column.
    EXPECT_EQ(panel->Page(1)->List()->RowLook(0).texts, (std::vector<std::string>{"Halt", "Motor"}));
    panel->Page(1)->OnFullLine();
    EXPECT_EQ(panel->Page(1)->List()->RowLook(0).texts.size(), 1u);
    EXPECT_EQ(panel->Page(2)->List()->RowLook(0).texts.size(), 1u);
    // Without a machine view no page is current.
    active = false;
    panel->FollowCursor();
    EXPECT_EQ(panel->Title().toStdString(), "Name lists");
}

TEST_F(NameListPanelTest, InsertsNamesAndOperatorsWhereTheViewTakesThem) {
    panel->FollowCursor();
    CPanelNameDlg* inputs = panel->Page(0);
    inputs->List()->setCurrentRow(1);
    inputs->OnInsertName();
    const struct {
        UINT id;
        const char* text;
    } operators[] = {{32917, "("}, {32918, ")"}, {146, "|"}, {147, "&"}, {150, "always"}};
    for (const auto& op : operators)
        inputs->OnOperator(op.id);
    std::vector<std::pair<std::string, int>> expected = {{"alpha", 0}};
    for (const auto& op : operators)
        expected.emplace_back(op.text, 0);
    EXPECT_EQ(view.inserted, expected);
    // No operator in an action field, no name where the view refuses one (a state name).
    view.inserted.clear();
    view.kind = FIELD_ENTRY_ACTION;
    inputs->OnOperator(147);
    view.canInsert = FALSE;
    inputs->OnInsertName();
    EXPECT_TRUE(view.inserted.empty());
    // The toolbar button does the same as the command.
    view.canInsert = TRUE;
    QTest::mouseClick(inputs->Button(125), Qt::LeftButton);
    EXPECT_EQ(view.inserted.size(), 1u);
}

TEST_F(NameListPanelTest, EditNamesOpensTheDialogOnTheSelectedNameAndInputIsRefusedWhileLocked) {
    panel->FollowCursor();
    panel->Page(0)->List()->setCurrentRow(2); // "zeta"
    panel->Page(0)->OnEditNames();
    CInputDict& inputs = doc.GetAllDict().GetInputDict();
    ASSERT_EQ(dialogs.opened.size(), 1u);
    EXPECT_EQ(dialogs.opened[0], std::make_pair(WORD(0), inputs.GetListRow(inputs.Find("zeta"), 0)));
    panel->Page(1)->List()->setCurrentRow(-1);
    panel->Page(1)->OnEditNames();
    EXPECT_EQ(dialogs.opened.back(), std::make_pair(WORD(1), WORD(kNoSelection)));

    locked = true;
    panel->show();
    QCoreApplication::processEvents();
    const std::size_t before = ui->History().size();
    QTest::mouseClick(panel->Page(0)->List()->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    QTest::mouseClick(panel->Page(0)->Button(125), Qt::LeftButton);
    ASSERT_EQ(ui->History().size(), before + 2);
    EXPECT_EQ(ui->History().back().kind, "beep");
    EXPECT_TRUE(view.inserted.empty());
    const QByteArray keep = qgetenv("PENDRAL_GRAB_DIR");
    if (!keep.isEmpty())
        panel->grab().save(QString::fromLocal8Bit(keep) + "/name_lists.png");
}

// The program: the table view's keys and commands and the panel behind them.
struct NameListCommandTest : RunningAppTest {
    CFsmDoc* OpenPump(const std::string& path) {
        std::filesystem::copy_file(PENDRAL_SOURCE_DIR "/data/example/pump.fsm", path);
        return dynamic_cast<CFsmDoc*>(app->OpenDocumentFile(path));
    }
    // Moves the table cursor forward to a field of the kind.
    static bool MoveTo(CFsmTableView* view, int kind) {
        for (int i = 0; i < 60 && view->GetCursorKind() != kind; ++i)
            view->NextField();
        return view->GetCursorKind() == kind;
    }
    CPropertyPanel* Panel() { return app->MainFrame()->NameListPanel(); }
};

TEST_F(NameListCommandTest, ValidNameTheNameMenuAndTheRightButtonShowThePanel) {
    CTestDir files("names-valid");
    CFsmDoc* machine = OpenPump(files.Path("pump.fsm"));
    ASSERT_NE(machine, nullptr);
    auto* view = dynamic_cast<CFsmTableView*>(OpenFirstStateTable(machine));
    ASSERT_NE(view, nullptr);
    view->setFocus();
    app->MainFrame()->NameListBar()->hide();
    ASSERT_TRUE(MoveTo(view, FIELD_NEXT_STATE));
    QTest::keyClick(view, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(app->MainFrame()->NameListBar()->isVisible());
    EXPECT_EQ(Panel()->Tabs()->currentIndex(), 2);
    // The Name submenu picks a page; the idle pass then follows the cursor again.
    view->RunCommand(ID_NAME_LIST_OUTPUT);
    EXPECT_EQ(Panel()->Tabs()->currentIndex(), 1);
    ASSERT_TRUE(MoveTo(view, FIELD_TRANS_CONDITION));
    app->OnIdle(0);
    EXPECT_EQ(Panel()->Tabs()->currentIndex(), 0);
    EXPECT_EQ(Panel()->Page(0)->Document(), machine);
    // A right-button release in the table runs Valid name: the panel shows again.
    app->MainFrame()->NameListBar()->hide();
    QTest::mouseRelease(view, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(app->MainFrame()->NameListBar()->isVisible());
}

// F2 and F3 open the input and output dialogs from the table and from the diagram; meanwhile the
// panel's pages refuse clicks; a name inserted from the panel lands in the action cell.
TEST_F(NameListCommandTest, F2F3OpenTheDialogsAndThePanelInsertsIntoTheCell) {
    CTestDir files("names-keys");
    CFsmDoc* machine = OpenPump(files.Path("pump.fsm"));
    ASSERT_NE(machine, nullptr);
    auto* table = dynamic_cast<CFsmTableView*>(OpenFirstStateTable(machine));
    ASSERT_NE(table, nullptr);
    CFsmView* diagram = nullptr;
    for (QMdiSubWindow* child : app->MainFrame()->MdiArea()->subWindowList())
        for (CFsmView* v : child->findChildren<CFsmView*>())
            if (v != table)
                diagram = v;
    ASSERT_NE(diagram, nullptr);
    std::vector<std::string> seen;
    int beeps = 0;
    auto answer = [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            if (auto* inputs = qobject_cast<CInputNameDlg*>(w)) {
                seen.push_back("inputs");
                const std::size_t before = app->UiServices().Script().History().size();
                QTest::mouseClick(Panel()->Page(0)->List()->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
                for (std::size_t i = before; i < app->UiServices().Script().History().size(); ++i)
                    beeps += app->UiServices().Script().History()[i].kind == "beep";
                inputs->OnCancel();
            } else if (auto* outputs = qobject_cast<COutNameDlg*>(w)) {
                seen.push_back("outputs");
                outputs->ChooseObject(machine->GetIdDict()->GetName(machine->GetIdDict()->GetOutputObjectSlot(0)));
                outputs->NameEdit()->setText("LampOn");
                if (outputs->Values()->IsNumberShown())
                    outputs->Values()->Edit()->setText("1");
                else
                    outputs->Values()->Combo()->setCurrentIndex(0);
                outputs->OnAdd();
                outputs->OnOk();
            }
        }
    };
    app->MainFrame()->ShowNameListBar(TRUE);
    table->setFocus();
    QTimer::singleShot(0, answer);
    QTest::keyClick(table, Qt::Key_F2);
    diagram->setFocus();
    QTimer::singleShot(0, answer);
    QTest::keyClick(diagram, Qt::Key_F3);
    EXPECT_EQ(seen, (std::vector<std::string>{"inputs", "outputs"}));
    EXPECT_EQ(beeps, 1) << "the panel refuses while the dialog is open";
    ASSERT_NE(machine->GetAllDict().GetOutputDict().Find("LampOn"), kNoSlot);

    // The new name is on the output page at once; inserted into an entry action of the table.
    for (QMdiSubWindow* child : app->MainFrame()->MdiArea()->subWindowList())
        if (child->isAncestorOf(table))
            app->MainFrame()->MdiArea()->setActiveSubWindow(child);
    ASSERT_TRUE(MoveTo(table, FIELD_ENTRY_ACTION) || MoveTo(table, FIELD_INPUT_ACTION));
    app->OnIdle(0);
    ASSERT_EQ(Panel()->Tabs()->currentIndex(), 1);
    CPanelNameDlg* outputs = Panel()->Page(1);
    const int row = outputs->FindRow("LampOn");
    ASSERT_GE(row, 0);
    outputs->List()->setCurrentRow(row);
    outputs->OnInsertName();
    ASSERT_TRUE(table->CommitEdit(FALSE));
    std::string text;
    table->GetTable()->GetCursorText(text, 0);
    EXPECT_NE(text.find("LampOn"), std::string::npos) << text;
    machine->SetModifiedFlag(FALSE); // closing asks nothing
}

// The unit view's "Commands" opens the unit's command names through the installed dialog.
TEST_F(NameListCommandTest, TheUnitViewsCommandsButtonOpensTheCommandNames) {
    ASSERT_NE(UnitCommandDictionary(), nullptr);
    CTestDir files("names-unit");
    const std::string path = files.Path("motor.unt");
    std::filesystem::copy_file(PENDRAL_SOURCE_DIR "/data/example/motor.unt", path);
    auto* unit = dynamic_cast<CUnitDoc*>(app->OpenDocumentFile(path));
    ASSERT_NE(unit, nullptr);
    QCoreApplication::processEvents();
    unit->GetIdDict()->AddOwned(std::make_unique<CIdName>("Drive", TYPE_CMD, ""));
    QPushButton* commands = nullptr;
    for (CFormView* form : app->MainFrame()->MdiArea()->findChildren<CFormView*>())
        if (form->Button(ID_UNIT_COMMANDS) != nullptr)
            commands = form->Button(ID_UNIT_COMMANDS);
    ASSERT_NE(commands, nullptr);
    app->OnIdle(0);
    ASSERT_TRUE(commands->isEnabled());
    bool opened = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dlg = qobject_cast<CUnitCmdDlg*>(w); dlg != nullptr && dlg->isVisible()) {
                opened = true;
                dlg->ChooseObject("Drive");
                dlg->NameEdit()->setText("Forward");
                dlg->Values()->Edit()->setText("2");
                dlg->OnAdd();
                dlg->OnOk();
            }
    });
    QTest::mouseClick(commands, Qt::LeftButton);
    EXPECT_TRUE(opened);
    EXPECT_NE(unit->GetInputDict().Find("Forward"), kNoSlot);
    EXPECT_TRUE(unit->IsModified()) << "the view marks the unit at OK";
    unit->SetModifiedFlag(FALSE);
}

} // namespace

// The name dictionary dialogs: the name rule, the object-id dictionary with its proposals, standard
// set and template remap, the state names in their order, the state list, the marks and questions
// of OK, Cancel and the title bar, and the lock of the main frame while a dialog is open.

#include "GuiTestSupport.h"
#include "TestDir.h"
#include "dictionaries/DictDialogLoop.h"
#include "dictionaries/DictStrings.h"
#include "dictionaries/DictionaryDialogs.h"
#include "dictionaries/IdDictDlg.h"
#include "dictionaries/StateNameDlg.h"
#include "machineview/FsmView.h"
#include "model/dict/AllDict.h"
#include "model/dict/FsmName.h"
#include "model/dict/IdName.h"
#include "model/dict/InputDict.h"
#include "model/dict/InputName.h"
#include "model/dict/OutName.h"
#include "model/dict/StateName.h"
#include "model/services/AppServices.h"
#include "model/services/TemplateData.h"
#include "model/support/StringTable.h"
#include "model/table/Input.h"
#include "model/table/Table.h"
#include "model/table/Trans.h"
#include "model/types/DictTypes.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/qt/SelectedEdit.h"
#include "resources/Resources.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

namespace {

// Each test starts from the same document: the machine's own command object in slot 0, then Keys,
// used by the input name Start, Motor, used by the output name On, and Spare, used by no name. The
// states are Init, Run and Stop. Run has a table and Stop has none, which decides later whether
// Delete is refused.
struct DictionaryDialogsTest : ::testing::Test {
    void SetUp() override {
        TestApp();
        RegisterResourceStrings();
        SetAppServices(&app);
        // The document is a member of the fixture, so the framework must not delete it when it
        // closes.
        doc.m_bAutoDelete = FALSE;
        ASSERT_TRUE(doc.OnNewDocument());
        doc.SetPrefix("TNK");
        CAllDict& dicts = doc.GetAllDict();
        // AddOwned returns the slot of the new entry. Names refer to their object by this slot, so
        // the tests keep it to check that later edits leave it in place.
        keys = doc.GetIdDict()->AddOwned(std::make_unique<CIdName>("Keys", TYPE_DI, ""));
        dicts.GetInputDict().AddOwned(std::make_unique<CInputName>("Start", keys, 1, FALSE, FALSE));
        motor = doc.GetIdDict()->AddOwned(std::make_unique<CIdName>("Motor", TYPE_DO, ""));
        dicts.GetOutputDict().AddOwned(std::make_unique<COutName>("On", motor, 1));
        spare = doc.GetIdDict()->AddOwned(std::make_unique<CIdName>("Spare", TYPE_TI, ""));
        dicts.GetStateDict().AddOwned(std::make_unique<CStateName>("Run", short(-1)));
        dicts.GetStateDict().AddOwned(std::make_unique<CStateName>("Stop", short(-1)));
        // The table makes the state Run count as used. Its first row leads to Init, and Parse
        // returns 0 when the text was accepted.
        auto run = std::make_unique<CTable>(&doc);
        const std::string name = "Run";
        run->Init(&doc, &name);
        ASSERT_EQ(run->GetTransRow(0)->GetNextStateList()->Parse("Init", FALSE, FALSE), 0);
        ASSERT_EQ(doc.InsertTableAfter(std::move(run), nullptr), 0);
    }
    // The services pointer refers to a member of the fixture, so it is taken back before the
    // members are destroyed.
    void TearDown() override { SetAppServices(nullptr); }

    // Adds a template of states and commands to the application's map.
    void AddTemplate(const std::string& name, std::vector<std::string> states,
                     std::vector<std::string> commands) {
        // Commands are numbered from 0 in the order given: {"Go", "Halt"} passes 0 for Go and 1
        // for Halt. The same names in another order therefore get other numbers, which the
        // template change test needs.
        auto data = std::make_unique<CTemplateData>();
        for (const std::string& s : states)
            data->AddState(s);
        WORD n = 0;
        for (const std::string& c : commands)
            data->AddCommand(c, n++);
        app.GetTemplateMap().SetAt(name, std::move(data));
    }
    // The names come in sorted order, not slot order, so two results can be compared directly to
    // see whether the dictionary changed.
    std::vector<std::string> IdNames() {
        std::vector<std::string> out;
        for (WORD slot : doc.GetIdDict()->SortedSlots())
            out.push_back(doc.GetIdDict()->GetName(slot));
        return out;
    }
    std::vector<std::string> StateNames() {
        std::vector<std::string> out;
        for (WORD slot : doc.GetAllDict().GetStateDict().SortedSlots())
            out.push_back(doc.GetAllDict().GetStateDict().GetName(slot));
        return out;
    }
    // The text goes into both the description field and the template combo, because the type
    // decides which of the two the dialog shows. Callers can then fill in a plain object and a
    // template object the same way.
    static void Fill(CIdDictDlg& dlg, const char* id, WORD type, const char* description = "") {
        dlg.IdEdit()->setText(id);
        dlg.SelectType(type);
        dlg.DescriptionEdit()->setText(description);
        dlg.TemplateCombo()->setEditText(description);
    }
    // The way from name to row goes through the slot, because the list is sorted and a row number
    // shifts when a name before it is added or deleted. The name must be in the dictionary.
    int Row(const std::string& name) { return doc.GetIdDict()->GetSortedPos(doc.GetIdDict()->Find(name)); }

    // Members are destroyed in reverse order, so the document goes first, while the application
    // and the scripted user interface still exist.
    CScopedHeadlessUi ui;
    CHeadlessApp app;
    CFsmDoc doc;
    WORD keys = 0, motor = 0, spare = 0;
};

TEST(NameRuleTest, LettersDigitsAndUnderscoreOfAsciiOnly) {
    RegisterResourceStrings();
    // The empty string and a leading digit both pass this rule; it looks only at the kind of
    // characters. The byte 0xE8 stands for a letter outside ASCII and is refused.
    const struct {
        const char* name;
        bool valid;
    } cases[] = {{"", true},     {"_1", true},   {"1abc", true},    {"Motor_On2", true},
                 {"a b", false}, {"a-b", false}, {"\xE8rv", false}, {"a&b", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsValidName(c.name) != FALSE, c.valid) << c.name;

    // An empty name gets a beep and no text, while a name with a wrong character gets the message
    // box. History holds beeps and messages alike, Messages only the texts, so both are checked.
    CScopedHeadlessUi ui;
    ShowInvalidNameMessage("");
    EXPECT_TRUE(ui->Messages().empty());
    ASSERT_EQ(ui->History().size(), 1u);
    EXPECT_EQ(ui->History()[0].kind, "beep");
    ShowInvalidNameMessage("a-b");
    ASSERT_EQ(ui->Messages().size(), 1u);
    EXPECT_EQ(ui->Messages()[0], "String should contain only letters, digits or underscore");
    EXPECT_EQ(ui->History().back().style, UINT(MB_OK | MB_ICONHAND));
}

TEST_F(DictionaryDialogsTest, AddProposesNamesAddsAndRefusesDuplicates) {
    // With numbers 0 and 1 taken, the next free proposal for this type is CmdIn2.
    doc.GetIdDict()->AddOwned(std::make_unique<CIdName>("CmdIn0", TYPE_CMD_IN, ""));
    doc.GetIdDict()->AddOwned(std::make_unique<CIdName>("CmdIn1", TYPE_CMD_IN, ""));
    AddTemplate("motor", {"Off"}, {"Go"});
    CIdDictDlg dlg(&doc, nullptr);
    ASSERT_TRUE(dlg.Open());
    // The proposal depends on type and template. A machine with the template "motor" becomes
    // Motor0 and a command output Motor0Cmd, each with a capital first letter. A machine without a
    // template has nothing to build a name from, so the field stays empty.
    const struct {
        WORD type;
        const char* templateText;
        const char* proposal;
    } cases[] = {{TYPE_CMD_IN, "", "CmdIn2"},    {TYPE_CMD_OUT, "motor", "Motor0Cmd"},
                 {TYPE_CMD_OUT, "", "CmdOut0"},  {TYPE_VFSM, "", ""},
                 {TYPE_VFSM, "motor", "Motor0"}, {TYPE_TI, "", "TI0"}};
    // Add with an empty name field only writes the proposal into the field. The size taken before
    // shows that the dictionary is left alone until Add is pressed again.
    for (const auto& c : cases) {
        const std::size_t before = IdNames().size();
        Fill(dlg, "", c.type, c.templateText);
        dlg.OnAdd();
        EXPECT_EQ(dlg.IdEdit()->text().toStdString(), c.proposal) << c.type;
        EXPECT_EQ(IdNames().size(), before) << "a proposal adds nothing";
    }
    // The second Add takes the proposal.
    Fill(dlg, "", TYPE_CMD_IN);
    // The first call fills in CmdIn2 and the second one adds it. Afterwards the field is empty,
    // ready for the next name, and the selection is on the new row.
    dlg.OnAdd();
    dlg.OnAdd();
    EXPECT_NE(doc.GetIdDict()->Find("CmdIn2"), kNoSlot);
    EXPECT_TRUE(dlg.IdEdit()->text().isEmpty());
    EXPECT_EQ(dlg.List()->count(), doc.GetIdDict()->GetCount());
    EXPECT_EQ(dlg.List()->currentRow(), Row("CmdIn2"));
    EXPECT_TRUE(dlg.IsChanged());

    Fill(dlg, " Lamp ", TYPE_DO);
    dlg.OnAdd();
    ASSERT_NE(doc.GetIdDict()->Find("Lamp"), kNoSlot) << "trimmed";
    // The name alone decides what a duplicate is: Lamp exists as TYPE_DO, and adding it as TYPE_DI
    // is refused as well.
    Fill(dlg, "Lamp", TYPE_DI);
    dlg.OnAdd();
    EXPECT_EQ(ui->Messages().back(), GetString(IDS_ID_INSERT_EXISTS));
    Fill(dlg, "a-b", TYPE_DI);
    dlg.OnAdd();
    EXPECT_EQ(ui->Messages().back(), GetString(IDS_INVALID_NAME));
    EXPECT_EQ(doc.GetIdDict()->Find("a-b"), kNoSlot);
}

TEST_F(DictionaryDialogsTest, APastedNameWithARefusedCharacterIsRefusedWhole) {
    CIdDictDlg dlg(&doc, nullptr);
    ASSERT_TRUE(dlg.Open());
    QClipboard* clipboard = QApplication::clipboard();
    // A refused paste inserts nothing at all; the good characters are not kept. "La mp" leaves the
    // field empty instead of giving "Lamp".
    const struct {
        const char* pasted;
        const char* result;
    } cases[] = {{"Lamp", "Lamp"}, {"La mp", ""}, {"a|b", ""}, {"a(b)", ""}};
    for (const auto& c : cases) {
        dlg.IdEdit()->clear();
        // The history is emptied for each case, so the count below is 0 for an accepted paste and
        // 1 for a refused one.
        ui->Clear();
        clipboard->setText(c.pasted);
        dlg.IdEdit()->Paste();
        EXPECT_EQ(dlg.IdEdit()->text().toStdString(), c.result) << c.pasted;
        EXPECT_EQ(ui->History().size(), std::string(c.result).empty() ? 1u : 0u) << "a beep for a refusal";
    }
    // The clipboard is shared by the whole process, so the last text must not stay behind for
    // other tests.
    clipboard->clear();
}

TEST_F(DictionaryDialogsTest, ModifyAndDeleteWithTheirRefusals) {
    CIdDictDlg dlg(&doc, nullptr);
    ASSERT_TRUE(dlg.Open());
    // Slot 0 holds the machine's own command object and is on row 0 here, which is why the
    // protected look is expected on that row and not on the next.
    ASSERT_EQ(doc.GetIdDict()->GetSlotAt(0), 0);
    EXPECT_TRUE(dlg.List()->RowLook(0).isProtected);
    EXPECT_FALSE(dlg.List()->RowLook(1).isProtected);
    dlg.List()->setCurrentRow(0);
    dlg.OnModify();
    // The row is selected again so that the Delete check does not depend on what the refused
    // Modify left selected.
    dlg.List()->setCurrentRow(0);
    dlg.OnDelete();
    // The comparison is with a vector of two equal texts, so Modify and Delete must each have
    // shown the refusal exactly once.
    EXPECT_EQ(ui->Messages(), std::vector<std::string>(2, GetString(IDS_OWN_COMMAND_OBJECT)));

    // Used by a name: the type stays, the description may change; it cannot be deleted.
    dlg.List()->setCurrentRow(Row("Motor"));
    EXPECT_EQ(dlg.IdEdit()->text(), "Motor");
    // Motor is used by the output name On, so changing its type from TYPE_DO to TYPE_DI would
    // leave that name with an object of the wrong kind.
    Fill(dlg, "Motor", TYPE_DI);
    dlg.OnModify();
    EXPECT_EQ(ui->Messages().back(), GetString(IDS_ID_MODIFY_REFUSED));
    EXPECT_EQ(doc.GetIdDict()->GetIdAt(motor)->GetType(), TYPE_DO);
    // Renaming is allowed even for a used object, because On refers to it by slot. The entry is
    // still found under the slot kept in motor, now with the name Pump.
    Fill(dlg, "Pump", TYPE_DO, "main");
    dlg.OnModify();
    EXPECT_EQ(doc.GetIdDict()->GetName(motor), "Pump");
    EXPECT_EQ(doc.GetIdDict()->GetIdAt(motor)->GetDescription(), "main");
    // The list is sorted by name, so a rename can move the row; the selection has to follow the
    // object and not stay on the old row number.
    EXPECT_EQ(dlg.List()->currentRow(), Row("Pump"));
    dlg.OnDelete();
    EXPECT_EQ(ui->Messages().back(), GetString(IDS_ID_USED_IN_NAMES));
    // Unused: deleted with its row.
    dlg.List()->setCurrentRow(Row("Spare"));
    dlg.OnDelete();
    EXPECT_EQ(doc.GetIdDict()->Find("Spare"), kNoSlot);
    EXPECT_EQ(dlg.List()->count(), doc.GetIdDict()->GetCount());
    // No row: a plain beep.
    dlg.List()->setCurrentRow(-1);
    // Earlier refusals are dropped so that the beep must be the one entry in the history.
    ui->Clear();
    dlg.OnDelete();
    ASSERT_EQ(ui->History().size(), 1u);
    EXPECT_EQ(ui->History()[0].kind, "beep");
}

TEST_F(DictionaryDialogsTest, CreateNamesTwiceNumbersOnAndDeleteUnusedKeepsUsedAndRowZero) {
    AddTemplate("alpha", {"A"}, {"Go"});
    CIdDictDlg dlg(&doc, nullptr);
    ASSERT_TRUE(dlg.Open());
    ASSERT_EQ(dlg.TemplateList(), std::vector<std::string>{"alpha"});
    // The second run must go on with free numbers instead of meeting its own names as duplicates:
    // alpha0 is followed by alpha1, and alphaCmd by alphaCmd0.
    dlg.OnCreateNames();
    dlg.OnCreateNames();
    // This is a reference to the live dictionary, so the checks below see what each button press
    // has changed.
    const CIdDict& ids = *doc.GetIdDict();
    for (const char* name : {"alpha0", "alpha1", "alphaCmd", "alphaCmd0", "CmdOut0", "CmdOut1", "CmdIn0",
                             "CmdIn1", "TI0", "TI1", "DO0", "DO1", "STR1"})
        EXPECT_NE(ids.Find(name), kNoSlot) << name;
    EXPECT_EQ(ids.GetIdAt(ids.Find("alpha1"))->GetType(), TYPE_VFSM);
    // An object made from a template carries the template's name as its description, which is how
    // it is tied to the template. The generic ones get a plain text instead.
    EXPECT_EQ(ids.GetIdAt(ids.Find("alphaCmd0"))->GetDescription(), "alpha");
    EXPECT_EQ(ids.GetIdAt(ids.Find("CmdOut1"))->GetDescription(), "Generic CmdOut");
    EXPECT_EQ(dlg.List()->count(), ids.GetCount());

    dlg.OnDeleteUnused();
    // The three left are the own command object, Keys and Motor. Spare goes together with all the
    // created names, since no name uses it.
    EXPECT_EQ(IdNames().size(), 3u);
    for (const char* kept : {"Keys", "Motor"})
        EXPECT_NE(ids.Find(kept), kNoSlot) << kept;
    EXPECT_EQ(dlg.List()->count(), 3);
    // The row selected before may be gone, so the selection is expected back on row 0, which
    // cannot be deleted.
    EXPECT_EQ(dlg.List()->currentRow(), 0);
}

TEST_F(DictionaryDialogsTest, CancelAfterSeveralAddsRestoresTheDictionaryWithItsSlots) {
    const std::vector<std::string> before = IdNames();
    CIdDictDlg dlg(&doc, nullptr);
    ASSERT_TRUE(dlg.Open());
    // Spare is deleted before the adds, so Cancel has to bring back a freed slot as well as remove
    // new entries. Restoring the names alone would not do, because input and output names refer to
    // slots.
    dlg.List()->setCurrentRow(Row("Spare"));
    dlg.OnDelete();
    for (const char* name : {"A1", "B2", "C3"}) {
        Fill(dlg, name, TYPE_DI);
        dlg.OnAdd();
    }
    dlg.OnCancel();
    EXPECT_EQ(IdNames(), before);
    EXPECT_EQ(doc.GetIdDict()->Find("Spare"), spare);
    EXPECT_EQ(doc.GetIdDict()->Find("Motor"), motor);
    // Four slots are the own command object, Keys, Motor and Spare, so the three added names have
    // left no slots behind.
    EXPECT_EQ(doc.GetIdDict()->GetSlotCount(), 4);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(DictionaryDialogsTest, OkCarriesNameValuesOverToTheNewTemplate) {
    // Both templates know Idle, Busy, Go and Halt, but in a different order. Busy is second in
    // alpha and first in beta; Halt is passed as command 1 in alpha and 0 in beta. A value copied
    // as a number would mean something else, so it has to be carried over by name.
    AddTemplate("alpha", {"Idle", "Busy"}, {"Go", "Halt"});
    AddTemplate("beta", {"Busy", "Other", "Idle"}, {"Halt", "Go"});
    CIdDict& ids = *doc.GetIdDict();
    const WORD machine = ids.AddOwned(std::make_unique<CIdName>("M1", TYPE_VFSM, "alpha"));
    const WORD command = ids.AddOwned(std::make_unique<CIdName>("C1", TYPE_CMD_OUT, "alpha"));
    ITemplate* alpha = FindTemplateByName("alpha");
    ITemplate* beta = FindTemplateByName("beta");
    // The plain pointer is kept to add a second pair to the name; ownership passes to the input
    // dictionary two statements later.
    auto* busy = new CFsmName("M1Busy", machine, alpha->GetStateIdByName("Busy"), FALSE, FALSE);
    // Keys has no template, so this pair with the value 1 must come through the template change
    // untouched.
    busy->AddPair(keys, 1);
    doc.GetAllDict().GetInputDict().AddOwned(std::unique_ptr<CDictItem>(busy));
    doc.GetAllDict().GetOutputDict().AddOwned(
        std::make_unique<COutName>("Halt1", command, alpha->GetCommandIdByName("Halt")));

    CIdDictDlg dlg(&doc, nullptr);
    ASSERT_TRUE(dlg.Open());
    for (const char* name : {"M1", "C1"}) {
        dlg.List()->setCurrentRow(Row(name));
        EXPECT_TRUE(dlg.TemplateCombo()->isVisibleTo(&dlg));
        EXPECT_FALSE(dlg.DescriptionEdit()->isVisibleTo(&dlg));
        dlg.TemplateCombo()->setEditText("beta");
        // The combo is set to beta once and Modify is called twice. After the answer No the object
        // keeps alpha while the field still says beta, so the second call, answered Yes, can make
        // the change without new input.
        ui->QueueAnswer(IDNO);
        dlg.OnModify();
        EXPECT_EQ(ids.GetIdAt(ids.Find(name))->GetDescription(), "alpha") << "No changes nothing";
        ui->QueueAnswer(IDYES);
        dlg.OnModify();
        EXPECT_EQ(ids.GetIdAt(ids.Find(name))->GetDescription(), "beta");
    }
    EXPECT_EQ(ui->Messages().back(), GetString(IDS_TEMPLATE_CHANGED));
    EXPECT_TRUE(dlg.IsTemplateChanged());
    // Modify changed only the template of the two objects as far as this test looks; the values of
    // the names that use them are checked once OK has been pressed.
    dlg.OnOk();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(doc.IsModified());
    const auto* name = DynamicDowncast<CFsmName>(
        doc.GetAllDict().GetInputDict().GetAt(doc.GetAllDict().GetInputDict().Find("M1Busy")));
    ASSERT_NE(name, nullptr);
    ASSERT_EQ(name->GetPairCount(), 2);
    // The order of the pairs is not taken for granted, so each one is matched by its object: the
    // machine's pair must hold beta's id for Busy, the other its old value.
    for (WORD i = 0; i < 2; ++i)
        if (name->GetPairObject(i) == machine)
            EXPECT_EQ(name->GetPairValue(i), beta->GetStateIdByName("Busy"));
        else
            EXPECT_EQ(name->GetPairValue(i), 1) << "another object's pair is kept";
    const auto* halt = DynamicDowncast<COutName>(
        doc.GetAllDict().GetOutputDict().GetAt(doc.GetAllDict().GetOutputDict().Find("Halt1")));
    EXPECT_EQ(halt->GetValue(), beta->GetCommandIdByName("Halt"));
}

TEST_F(DictionaryDialogsTest, OkAndTheTitleBarCloseAskAsTheMarksSay) {
    // changed, edited, the answers queued; whether the dialog closed and the dictionary kept the add.
    const struct {
        // OK asks only about an unfinished edit. The title bar asks first whether to keep the
        // changes and, after Yes, about the unfinished edit too. In the last case Yes and then No
        // give two questions and leave the dialog open, with the added name still in the
        // dictionary.
        bool byTitleBar;
        bool edited;
        std::vector<int> answers;
        std::vector<UINT> asked;
        bool closed;
        bool kept;
    } cases[] = {
        {false, true, {IDNO}, {IDS_EDIT_NOT_TERMINATED}, false, true},
        {false, true, {IDYES}, {IDS_EDIT_NOT_TERMINATED}, true, true},
        {true, false, {IDCANCEL}, {IDS_ITEMS_CHANGED}, false, true},
        {true, false, {IDNO}, {IDS_ITEMS_CHANGED}, true, false},
        {true, false, {IDYES}, {IDS_ITEMS_CHANGED}, true, true},
        {true, true, {IDYES, IDNO}, {IDS_ITEMS_CHANGED, IDS_EDIT_NOT_TERMINATED}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.byTitleBar << c.edited << c.answers.size());
        // A new dialog for each case starts with both marks clear.
        auto dlg = std::make_unique<CIdDictDlg>(&doc, nullptr);
        ASSERT_TRUE(dlg->Open());
        dlg->show();
        Fill(*dlg, "Added", TYPE_DI);
        dlg->OnAdd();
        // The key is typed after Add, so the edit mark comes from this input and not from filling
        // in the name that was added.
        if (c.edited)
            QTest::keyClicks(dlg->IdEdit(), "x");
        EXPECT_EQ(dlg->IsEdited(), c.edited);
        ui->Clear();
        for (int a : c.answers)
            ui->QueueAnswer(a);
        if (c.byTitleBar)
            dlg->close();
        else
            dlg->OnOk();
        // The expected string ids become texts in order, so the comparison covers which questions
        // were asked, how many and in what sequence.
        std::vector<std::string> asked;
        for (UINT id : c.asked)
            asked.push_back(GetString(id));
        EXPECT_EQ(ui->Messages(), asked);
        EXPECT_EQ(dlg->isVisible(), !c.closed);
        EXPECT_EQ(doc.GetIdDict()->Find("Added") != kNoSlot, c.kept);
        // The next case needs a dictionary without Added, because a leftover would make its Add a
        // refused duplicate and nothing would count as changed. Cancel takes the name out again.
        dlg->OnCancel();
    }
    // Unchanged: the title bar closes without a question.
    CIdDictDlg dlg(&doc, nullptr);
    ASSERT_TRUE(dlg.Open());
    dlg.show();
    ui->Clear();
    dlg.close();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(DictionaryDialogsTest, EscapeClosesTheIdDialogAsCancelButNotTheStateDialog) {
    CIdDictDlg ids(&doc, nullptr);
    ASSERT_TRUE(ids.Open());
    ids.show();
    Fill(ids, "Added", TYPE_DI);
    ids.OnAdd();
    // Escape must do the same as Cancel, so the name just added has to be gone and not merely the
    // window.
    QTest::keyClick(&ids, Qt::Key_Escape);
    EXPECT_FALSE(ids.isVisible());
    EXPECT_EQ(doc.GetIdDict()->Find("Added"), kNoSlot);

    CStateNameDlg states(&doc, nullptr);
    ASSERT_TRUE(states.Open());
    states.show();
    // The state dialog ignores Escape and stays open, so it is cancelled explicitly afterwards.
    QTest::keyClick(&states, Qt::Key_Escape);
    EXPECT_TRUE(states.isVisible());
    states.OnCancel();
}

TEST_F(DictionaryDialogsTest, StateNamesKeepTheirOrderAndRefuseFixedOrUsedStates) {
    CStateDict& states = doc.GetAllDict().GetStateDict();
    // Init is the one fixed state, which puts the first free place at row 1. Unlike the object
    // ids, the states keep the order the user gives them.
    ASSERT_EQ(states.GetFixedCount(), 1);
    ASSERT_EQ(StateNames(), (std::vector<std::string>{"Init", "Run", "Stop"}));
    CStateNameDlg dlg(&doc, nullptr);
    ASSERT_TRUE(dlg.Open());
    EXPECT_TRUE(dlg.List()->RowLook(0).isProtected);
    EXPECT_FALSE(dlg.List()->RowLook(1).isProtected);

    // No row: Insert places after the fixed states; Append after the selected row.
    dlg.List()->setCurrentRow(-1);
    dlg.NameEdit()->setText("First");
    dlg.OnInsert();
    EXPECT_EQ(StateNames(), (std::vector<std::string>{"Init", "First", "Run", "Stop"}));
    EXPECT_EQ(dlg.List()->currentRow(), 1);
    dlg.NameEdit()->setText("Second");
    // Insert left the selection on First at row 1, so Append puts Second at row 2.
    dlg.OnAppend();
    EXPECT_EQ(StateNames(), (std::vector<std::string>{"Init", "First", "Second", "Run", "Stop"}));
    dlg.NameEdit()->setText("Run");
    dlg.OnAppend();
    EXPECT_EQ(ui->Messages().back(), GetString(IDS_NAME_INSERT_EXISTS));
    // Insert on the fixed row does nothing.
    dlg.List()->setCurrentRow(0);
    dlg.NameEdit()->setText("Zero");
    dlg.OnInsert();
    EXPECT_EQ(states.Find("Zero"), kNoSlot);

    // Move Up on the first movable state does nothing; Move Down on the last keeps the order.
    dlg.List()->setCurrentRow(1);
    // Row 1 holds First, and the row above it is fixed, so there is no place to move up to.
    dlg.OnMoveUp();
    EXPECT_EQ(StateNames()[1], "First");
    dlg.OnMoveDown();
    EXPECT_EQ(StateNames(), (std::vector<std::string>{"Init", "Second", "First", "Run", "Stop"}));
    // The selection travels with the moved state: First went from row 1 to row 2.
    EXPECT_EQ(dlg.List()->currentRow(), 2);
    dlg.List()->setCurrentRow(4);
    dlg.OnMoveDown();
    EXPECT_EQ(StateNames().back(), "Stop");
    // This relies on Move Down having left row 4 selected. Stop then changes places with Run,
    // which makes Run the last row.
    dlg.OnMoveUp();
    EXPECT_EQ(StateNames(), (std::vector<std::string>{"Init", "Second", "First", "Stop", "Run"}));

    // Modify on row 0 renames the initial state; Delete refuses it and a state a table uses.
    dlg.List()->setCurrentRow(0);
    dlg.NameEdit()->setText("Start");
    dlg.OnModify();
    EXPECT_EQ(states.GetInitStateName(), "Start");
    dlg.OnDelete();
    EXPECT_EQ(ui->Messages().back(), GetString(IDS_FIXED_STATE));
    // After the moves row 4 is Run, which has a table of its own, so Delete is refused.
    dlg.List()->setCurrentRow(4);
    dlg.OnDelete();
    EXPECT_EQ(ui->Messages().back(), GetString(IDS_NAME_USED_IN_TABLES));
    EXPECT_NE(states.Find("Run"), kNoSlot);
    // Row 3 is Stop, a state that no table uses, so it can go.
    dlg.List()->setCurrentRow(3);
    dlg.OnDelete();
    EXPECT_EQ(states.Find("Stop"), kNoSlot);
    EXPECT_EQ(dlg.List()->count(), states.GetCount());
    dlg.OnOk();
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DictionaryDialogsTest, FromTheDiagramTheLastRowIsSelectedAndOkReturnsTheEmptyName) {
    CStateNameDlg dlg(&doc, nullptr);
    // The preset has to be given before Open, which applies it when it fills the list.
    dlg.SetInitialSelection(kLastRow, IDC_STATE_NAME);
    ASSERT_TRUE(dlg.Open());
    EXPECT_EQ(dlg.List()->currentRow(), dlg.List()->count() - 1);
    // Selecting the last row in advance does not copy its name into the field. That is why OK
    // hands back an empty m_strName here and leaves the document unmodified.
    EXPECT_TRUE(dlg.NameEdit()->text().isEmpty());
    ui->Clear();
    dlg.OnOk();
    EXPECT_TRUE(ui->Messages().empty());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_strName, "");
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(DictionaryDialogsTest, AMachineWhoseTemplateIsNotLoadedCannotEditItsStates) {
    // No template called gamma was put into the application's map, so the machine is tied to a
    // template that cannot be found. Open then shows its one message, with the name in capitals,
    // and returns false.
    doc.GetIdDict()->SetOwnCommandObject("gamma");
    ASSERT_FALSE(doc.IsGeneric());
    CStateNameDlg dlg(&doc, nullptr);
    EXPECT_FALSE(dlg.Open());
    ASSERT_EQ(ui->Messages().size(), 1u);
    EXPECT_NE(ui->Messages()[0].find("the \"GAMMA\" template must be in the project"), std::string::npos)
        << ui->Messages()[0];
}

TEST_F(DictionaryDialogsTest, TheStateListShowsItsRowsAgainWithThePreviousSelection) {
    CSListDlg dlg(nullptr);
    dlg.SetTables({doc.GetTableAt(0), doc.GetTableAt(1), doc.GetTableAt(2)});
    dlg.show();
    ASSERT_EQ(dlg.List()->count(), 3);
    // The debug form of the state's name field.
    ASSERT_EQ(dlg.List()->RowLook(1).texts.size(), 1u);
    // rfind with position 0 can match only at the start of the text, so this checks the prefix and
    // leaves open what follows the bracket.
    EXPECT_EQ(dlg.List()->RowLook(1).texts[0].rfind("Init[", 0), 0u) << dlg.List()->RowLook(1).texts[0];
    dlg.List()->item(0)->setSelected(true);
    dlg.List()->item(2)->setSelected(true);
    // OK stores the selected rows in the dialog object: rows 0 and 2 give m_nSelected 2, with 2 as
    // the second entry of m_aSelected.
    dlg.OnOk();
    EXPECT_EQ(dlg.m_nSelected, 2);
    EXPECT_EQ(dlg.m_aSelected[1], 2);
    // The same dialog object is shown again and must rebuild the selection from the stored rows.
    dlg.show();
    EXPECT_TRUE(dlg.List()->item(0)->isSelected());
    EXPECT_FALSE(dlg.List()->item(1)->isSelected());
    EXPECT_TRUE(dlg.List()->item(2)->isSelected());
    // Clearing the selection changes the list widget alone; the stored rows are replaced by OK, so
    // rejecting the dialog keeps both.
    dlg.List()->clearSelection();
    dlg.reject();
    EXPECT_EQ(dlg.m_nSelected, 2) << "Cancel keeps the choice";
}

TEST(DictRowTest, RowsPaintTheirColoursColumnsAndLines) {
    RegisterResourceStrings();
    // Selection decides the background and protection the text. A selected protected row thus has
    // the highlight behind it but still shows gray text.
    const struct {
        bool isProtected;
        UINT state;
        int back;
        int text;
    } cases[] = {{false, 0, COLOR_WINDOW, COLOR_WINDOWTEXT},
                 {false, DICT_ROW_SELECTED, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT},
                 {true, 0, COLOR_MENU, COLOR_GRAYTEXT},
                 {true, DICT_ROW_SELECTED, COLOR_HIGHLIGHT, COLOR_GRAYTEXT}};
    for (const auto& c : cases) {
        CRecordingDC dc;
        DictRowLook look{{"Motor", "DO", ""}, c.isProtected, true};
        // The column ends are 100 and 200 in a row 300 wide and 20 high. The focus flag is added
        // in every case, so the focus rectangle is expected whatever the colours are.
        DrawDictRow(dc, CRect(0, 10, 300, 30), look, {100, 200}, c.state | DICT_ROW_FOCUS);
        const auto fills = dc.Find("FillSolidRect");
        ASSERT_FALSE(fills.empty());
        EXPECT_EQ(fills[0]->color, GetSysColor(c.back));
        EXPECT_EQ(fills[0]->rect, CRect(0, 10, 300, 30));
        const auto texts = dc.Find("DrawText");
        ASSERT_EQ(texts.size(), 2u) << "an empty description is not drawn";
        EXPECT_EQ(texts[0]->text, "Motor");
        // Texts are set in by 5 on both sides of their column: 0 to 100 becomes 5 to 95, and 100
        // to 200 becomes 105 to 195.
        EXPECT_EQ(texts[0]->rect, CRect(5, 10, 95, 30));
        EXPECT_EQ(texts[1]->rect, CRect(105, 10, 195, 30));
        EXPECT_EQ(texts[1]->textColor, GetSysColor(c.text));
        std::vector<std::vector<CPoint>> lines;
        for (const CDrawRecord* r : dc.Find("LineTo"))
            lines.push_back(r->points);
        // A vertical line stands at each column end over the full height, from 10 to 30. The line
        // below the row is drawn at 29, because the bottom edge 30 no longer belongs to the
        // rectangle.
        EXPECT_EQ(lines, (std::vector<std::vector<CPoint>>{{CPoint(100, 10), CPoint(100, 30)},
                                                           {CPoint(200, 10), CPoint(200, 30)},
                                                           {CPoint(0, 29), CPoint(300, 29)}}));
        const auto focus = dc.Find("DrawFocusRect");
        ASSERT_EQ(focus.size(), 1u);
        // The focus rectangle ends at 29 and not 30, which keeps it clear of the line below the
        // row.
        EXPECT_EQ(focus[0]->rect, CRect(0, 10, 300, 29));
    }
}

// Pictures of the dialogs, kept in $PENDRAL_GRAB_DIR when it is set.
TEST_F(DictionaryDialogsTest, DialogPictures) {
    AddTemplate("alpha", {"A"}, {"Go"});
    CIdDictDlg ids(&doc, nullptr);
    ASSERT_TRUE(ids.Open());
    ids.OnCreateNames();
    ids.List()->setCurrentRow(Row("Motor"));
    GrabForLooking(ids, "dict_ids.png");
    // alpha0 is a machine made from the template, so this picture shows the template combo where
    // the one before shows the description field.
    ids.List()->setCurrentRow(Row("alpha0"));
    GrabForLooking(ids, "dict_ids_template.png");
    ids.OnCancel();
    CStateNameDlg states(&doc, nullptr);
    ASSERT_TRUE(states.Open());
    states.List()->setCurrentRow(1);
    GrabForLooking(states, "dict_states.png");
    states.OnCancel();
    CSListDlg list(nullptr);
    list.SetTables({doc.GetTableAt(0), doc.GetTableAt(1), doc.GetTableAt(2)});
    // The stored choice is set by hand, as an earlier OK would have left it, so that the picture
    // shows a selected row.
    list.m_nSelected = 1;
    list.m_aSelected[0] = 1;
    GrabForLooking(list, "dict_state_list.png");
}

// The real program: F5 opens the dialog, which counts as open; the main frame refuses a click
// with a beep meanwhile; OK closes it and the count returns.
struct DictionaryCommandTest : RunningAppTest {};

TEST_F(DictionaryCommandTest, F5OpensTheObjectDialogWhileTheFrameRefusesInput) {
    CTestDir files("dict-command");
    const std::string path = files.Path("m.fsm");
    ASSERT_TRUE(WriteNewMachine(path));
    auto* machine = dynamic_cast<CFsmDoc*>(app->OpenDocumentFile(path));
    ASSERT_NE(machine, nullptr);
    CView* view = OpenFirstStateTable(machine);
    ASSERT_NE(view, nullptr);
    auto* fsmView = dynamic_cast<CFsmView*>(view);
    ASSERT_NE(fsmView, nullptr);
    fsmView->setFocus();
    bool open = false;
    bool sawDialog = false;
    int beeps = 0;
    // The key press below does not return until the dialog closes, so the checks are queued
    // beforehand and run inside the dialog's own event loop. Capturing the locals by reference is
    // fine because the function is still waiting in that key press.
    QTimer::singleShot(0, [&] {
        open = !app->NoDictDialogOpen();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dlg = qobject_cast<CIdDictDlg*>(w); dlg != nullptr && dlg->isVisible()) {
                sawDialog = true;
                EXPECT_EQ(dlg->parentWidget(), app->MainFrame()) << "transient for the main window";
                // Only entries added after this point are counted, so a beep from earlier steps
                // cannot pass for the refusal of the click.
                const std::size_t before = app->UiServices().Script().History().size();
                QTest::mouseClick(app->MainFrame()->menuBar(), Qt::LeftButton, {}, QPoint(5, 5));
                for (std::size_t i = before; i < app->UiServices().Script().History().size(); ++i)
                    beeps += app->UiServices().Script().History()[i].kind == "beep";
                dlg->IdEdit()->setText("Lamp");
                dlg->SelectType(TYPE_DO);
                dlg->OnAdd();
                // OK ends the dialog's loop. Without it the key press below would go on waiting.
                dlg->OnOk();
            }
    });
    QTest::keyClick(fsmView, Qt::Key_F5);
    EXPECT_TRUE(open);
    EXPECT_TRUE(sawDialog);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(app->NoDictDialogOpen());
    EXPECT_NE(machine->GetIdDict()->Find("Lamp"), kNoSlot);
    EXPECT_TRUE(machine->IsModified());
    machine->SetModifiedFlag(FALSE);
    // The count never goes below none: one more close, then one open, counts one open dialog.
    app->CountDictDialog(FALSE);
    // From a count of 0, the extra close must leave 0 and the open give 1. A count that dropped to
    // -1 would be back at 0 here, and the open dialog would go unnoticed.
    app->CountDictDialog(TRUE);
    EXPECT_FALSE(app->NoDictDialogOpen());
    app->CountDictDialog(FALSE);
    EXPECT_TRUE(app->NoDictDialogOpen());
}

// F7 in the table view opens the state names; the build's EditDictionary opens the object ids on
// the row it names with the description focused.
TEST_F(DictionaryCommandTest, F7AndEditDictionaryOpenTheirDialogsPreset) {
    CTestDir files("dict-f7");
    const std::string path = files.Path("m.fsm");
    ASSERT_TRUE(WriteNewMachine(path));
    auto* machine = dynamic_cast<CFsmDoc*>(app->OpenDocumentFile(path));
    ASSERT_NE(machine, nullptr);
    auto* view = dynamic_cast<CFsmView*>(OpenFirstStateTable(machine));
    ASSERT_NE(view, nullptr);
    view->setFocus();
    std::string seen;
    // One handler serves both dialogs: it notes which one is visible and cancels it, which also
    // lets the waiting call below return. If no dialog appeared, seen would keep its old text and
    // the comparison would fail.
    auto answer = [&seen] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            if (auto* states = qobject_cast<CStateNameDlg*>(w)) {
                seen = "states";
                states->OnCancel();
            } else if (auto* ids = qobject_cast<CIdDictDlg*>(w)) {
                seen = "ids row " + std::to_string(ids->List()->currentRow()) +
                       (ids->focusWidget() == ids->DescriptionEdit() ? " description" : "");
                ids->OnCancel();
            }
        }
    };
    QTimer::singleShot(0, answer);
    QTest::keyClick(view, Qt::Key_F7);
    EXPECT_EQ(seen, "states");
    // The new machine gets a second object so that there is a row 1 below the own command object
    // for EditDictionary to select.
    machine->GetIdDict()->AddOwned(std::make_unique<CIdName>("Keys", TYPE_DI, ""));
    QTimer::singleShot(0, answer);
    view->EditDictionary(3, 1, 0);
    EXPECT_EQ(seen, "ids row 1 description");
    EXPECT_TRUE(app->NoDictDialogOpen());
}

// The road through the real program, scripted: F5 in the example pump's diagram, a new object id
// of a digital-output type added (its name typed, its type chosen by typing, Enter for Add), OK
// pressed from the keyboard, Ctrl+S; the file as the headless driver reads it holds the object.
const char* const kAddObjectScript = R"(open %1
keys {F5}
keys Lamp{Tab}DO{Enter}
keys {Tab}{Tab}{Tab}{Tab}{Space}
keys {Ctrl+S}
dump %2/dump.json
)";

TEST(DictionaryScript, F5AddsAnObjectIdThatCtrlSSaves) {
    TestApp();
    CTestDir dir("dict-script");
    const std::string path = dir.Path("pump.fsm");
    // The script saves the document, so it works on a copy and the example in the source tree
    // stays as it is.
    std::filesystem::copy_file(PENDRAL_SOURCE_DIR "/data/example/pump.fsm", path);
    const QString folder = QString::fromStdString(dir.Path(""));
    std::string errors;
    ASSERT_EQ(
        RunScriptInFolder(
            folder, QString::fromLatin1(kAddObjectScript).arg(QString::fromStdString(path), folder), errors),
        0)
        << errors;

    // The dump was written by the script's last line, after saving, so it shows the program's
    // state at that moment.
    QFile dumpFile(folder + "/dump.json");
    ASSERT_TRUE(dumpFile.open(QIODevice::ReadOnly));
    const QJsonObject dump = QJsonDocument::fromJson(dumpFile.readAll()).object();
    EXPECT_EQ(dump[QStringLiteral("windows")].toArray().size(), 1) << "the dialog is closed";
    const QJsonArray documents = dump[QStringLiteral("documents")].toArray();
    ASSERT_EQ(documents.size(), 1);
    EXPECT_FALSE(documents[0].toObject()[QStringLiteral("modified")].toBool()) << "saved by Ctrl+S";

    // A separate process reads the file from disk. This proves that the object was really saved
    // and is not just in the memory of the program that added it.
    QProcess driver;
    driver.start(ProgramPath("tools/driver/pendral-driver"),
                 {QStringLiteral("dump"), QString::fromStdString(path)});
    ASSERT_TRUE(driver.waitForFinished(60000));
    ASSERT_EQ(driver.exitCode(), 0) << driver.readAllStandardError().toStdString();
    const QJsonObject file = QJsonDocument::fromJson(driver.readAllStandardOutput()).object();
    // The type is checked inside the loop, which would pass silently if the list were empty or had
    // no Lamp; the flag makes that a failure.
    bool found = false;
    for (const QJsonValue& object :
         file[QStringLiteral("dictionaries")].toObject()[QStringLiteral("objects")].toArray())
        if (object.toObject()[QStringLiteral("name")].toString() == QStringLiteral("Lamp")) {
            found = true;
            EXPECT_EQ(object.toObject()[QStringLiteral("type")].toInt(), TYPE_DO);
        }
    EXPECT_TRUE(found);
}

} // namespace

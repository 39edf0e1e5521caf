// The input and output name dictionaries, the command dictionaries of machines and units: adding,
// modifying and deleting with their messages, the value controls per object type, negation and
// Init, the rows of names with several pairs, and Cancel restoring exactly.

#include "GuiTestSupport.h"
#include "dictionaries/CmdDictDlg.h"
#include "dictionaries/DictStrings.h"
#include "dictionaries/InputNameDlg.h"
#include "dictionaries/OutNameDlg.h"
#include "dictionaries/ValueFields.h"
#include "documents/FsmDoc.h"
#include "model/dict/AllDict.h"
#include "model/dict/CmdFromTmpl.h"
#include "model/dict/FsmName.h"
#include "model/dict/IdName.h"
#include "model/dict/InputDict.h"
#include "model/dict/InputName.h"
#include "model/dict/OutName.h"
#include "model/dict/StateName.h"
#include "model/dict/TmplCmdName.h"
#include "model/services/AppServices.h"
#include "model/services/TemplateData.h"
#include "model/support/StringTable.h"
#include "model/support/TextHelpers.h"
#include "model/table/Input.h"
#include "model/table/Table.h"
#include "model/table/Trans.h"
#include "model/types/DictTypes.h"
#include "platform/qt/SelectedEdit.h"
#include "platform/qt/TextCodec.h"
#include "resources/Resources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

struct NameDictionaryTest : ::testing::Test {
    void SetUp() override {
        TestApp();
        RegisterResourceStrings();
        SetAppServices(&app);
        doc.m_bAutoDelete = FALSE;
        ASSERT_TRUE(doc.OnNewDocument());
        doc.SetPrefix("TNK");
        CIdDict& ids = *doc.GetIdDict();
        keys = ids.AddOwned(std::make_unique<CIdName>("Keys", TYPE_DI, ""));
        motor = ids.AddOwned(std::make_unique<CIdName>("Motor", TYPE_DO, ""));
        timer = ids.AddOwned(std::make_unique<CIdName>("Clock", TYPE_TI, ""));
        cmdIn = ids.AddOwned(std::make_unique<CIdName>("Orders", TYPE_CMD_IN, ""));
        counter = ids.AddOwned(std::make_unique<CIdName>("Level", TYPE_XDA, ""));
        CAllDict& dicts = doc.GetAllDict();
        start = dicts.GetInputDict().AddOwned(std::make_unique<CInputName>("Start", keys, 1, FALSE, FALSE));
        on = dicts.GetOutputDict().AddOwned(std::make_unique<COutName>("On", motor, 1));
        auto run = std::make_unique<CTable>(&doc);
        const std::string name = "Run";
        dicts.GetStateDict().AddOwned(std::make_unique<CStateName>("Run", short(-1)));
        run->Init(&doc, &name);
        // "Start" and "On" are used by the table, so they cannot be deleted.
        ASSERT_EQ(run->GetTransRow(0)->GetConditionList()->Parse("Start", FALSE, FALSE), 0);
        ASSERT_EQ(run->GetInputRow(0)->GetActionList()->Parse("On", FALSE, FALSE), 0);
        ASSERT_EQ(doc.InsertTableAfter(std::move(run), nullptr), 0);
        doc.SetModifiedFlag(FALSE);
    }
    void TearDown() override { SetAppServices(nullptr); }

    void AddTemplate(const std::string& name, std::vector<std::string> states,
                     std::vector<std::pair<std::string, WORD>> commands) {
        auto data = std::make_unique<CTemplateData>();
        for (const std::string& s : states)
            data->AddState(s);
        for (const auto& [c, n] : commands)
            data->AddCommand(c, n);
        app.GetTemplateMap().SetAt(name, std::move(data));
    }
    std::vector<std::string> Names(const CDict& dict) {
        std::vector<std::string> out;
        for (WORD slot : dict.SortedSlots())
            out.push_back(dict.GetName(slot) + "@" + std::to_string(slot));
        return out;
    }
    CInputDict& Inputs() { return doc.GetAllDict().GetInputDict(); }
    CIODict& Outputs() { return doc.GetAllDict().GetOutputDict(); }
    static std::vector<std::string> ComboTexts(QComboBox* combo) {
        std::vector<std::string> out;
        for (int i = 0; i < combo->count(); ++i)
            out.push_back(FromQt(combo->itemText(i)));
        return out;
    }
    static void ChooseValue(CValueFields* values, const char* text) {
        if (values->IsNumberShown())
            values->Edit()->setText(text);
        else
            values->Combo()->setCurrentIndex(values->Combo()->findText(text));
    }

    CScopedHeadlessUi ui;
    CHeadlessApp app;
    CFsmDoc doc;
    WORD keys = 0, motor = 0, timer = 0, cmdIn = 0, counter = 0, start = 0, on = 0;
};

// Each object type brings its value controls: names for DI and TI, a number with its range for XDA,
// a disabled list for a machine object without template, the template's states with one.
TEST_F(NameDictionaryTest, InputValueControlsFollowTheObjectType) {
    AddTemplate("pump", {"Idle", "Busy"}, {});
    doc.GetIdDict()->AddOwned(std::make_unique<CIdName>("Bare", TYPE_VFSM, ""));
    doc.GetIdDict()->AddOwned(std::make_unique<CIdName>("Pump1", TYPE_VFSM, "pump"));
    CInputNameDlg dlg(&doc, nullptr);
    ASSERT_TRUE(dlg.Open());
    const struct {
        const char* object;
        bool number;
        bool enabled;
        std::vector<std::string> names;
    } cases[] = {
        {"Keys", false, true, {"LOW", "HIGH", "UNKNOWN"}},
        {"Clock", false, true, {"RESET", "STOP", "RUN", "OVER", "OVERSTOP"}},
        {"Level", true, true, {}},
        {"Bare", false, false, {}},
        {"Pump1", false, true, {"Busy", "Idle"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(dlg.ChooseObject(c.object)) << c.object;
        EXPECT_EQ(dlg.Values()->IsNumberShown(), c.number) << c.object;
        if (c.number) {
            EXPECT_EQ(dlg.Values()->Edit()->text(), "0") << "the lowest value";
            EXPECT_EQ(dlg.Values()->Edit()->Maximum(), 32767) << "the range stops at 32767";
        } else {
            EXPECT_EQ(dlg.Values()->Combo()->isEnabled(), c.enabled) << c.object;
            EXPECT_EQ(ComboTexts(dlg.Values()->Combo()), c.names) << c.object;
        }
    }
    // A machine name stores the template's state slot.
    dlg.NameEdit()->setText("PumpBusy");
    ChooseValue(dlg.Values(), "Busy");
    dlg.OnAdd();
    const auto* name = dynamic_cast<CFsmName*>(Inputs().GetAt(Inputs().Find("PumpBusy")));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(FindTemplateByName("pump")->GetStateName(name->GetPairValue(0)), "Busy");
    dlg.OnCancel();
}

// Add with the negation box and Init; the proposal on entering the empty name; the duplicate (212);
// Modify (213 for another's name); Delete of a used name (211) and of an unused one.
TEST_F(NameDictionaryTest, InputAddModifyDeleteWithNegationInitAndMessages) {
    CInputNameDlg dlg(&doc, nullptr);
    ASSERT_TRUE(dlg.Open());
    dlg.show();
    ASSERT_TRUE(dlg.ChooseObject("Keys"));
    ChooseValue(dlg.Values(), "HIGH");
    dlg.SetNegated(true);
    EXPECT_EQ(dlg.NegationBox()->text(), "NOT_");
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(dlg.NameEdit(), &focusIn);
    EXPECT_EQ(FromQt(dlg.NameEdit()->text()), "NOT_" + ComposeCommandName("Keys", "HIGH"));
    dlg.NameEdit()->setText("KeysOff");
    dlg.InitCheck()->setChecked(true);
    dlg.OnAdd();
    const auto* added = dynamic_cast<CInputName*>(Inputs().GetAt(Inputs().Find("KeysOff")));
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->GetNegated());
    EXPECT_TRUE(added->GetInit());
    EXPECT_EQ(added->GetValue(), 1);
    EXPECT_TRUE(dlg.IsChanged());
    const int row = dlg.List()->currentRow();
    const DictRowLook look = dlg.List()->Look(row);
    ASSERT_EQ(look.texts.size(), 4u);
    EXPECT_EQ(look.texts[2], "~HIGH");
    EXPECT_EQ(look.texts[3], "+");
    // The row loads back with its negation.
    dlg.SetNegated(false);
    dlg.List()->setCurrentRow(-1);
    dlg.List()->setCurrentRow(row);
    EXPECT_TRUE(dlg.NegationBox()->isChecked());
    EXPECT_EQ(dlg.NameEdit()->text(), "KeysOff");

    const struct {
        const char* action;
        const char* name;
        const char* message;
    } refusals[] = {{"add", "Start", "Can't insert - name is already in dictionary!"},
                    {"modify", "Start", "Can't modify - name is already in dictionary!"},
                    {"add", "a-b", "String should contain only letters, digits or underscore"}};
    for (const auto& c : refusals) {
        const std::size_t before = ui->Messages().size();
        dlg.List()->setCurrentRow(row);
        dlg.NameEdit()->setText(c.name);
        ChooseValue(dlg.Values(), "LOW");
        if (std::string(c.action) == "add")
            dlg.OnAdd();
        else
            dlg.OnModify();
        ASSERT_EQ(ui->Messages().size(), before + 1) << c.action << " " << c.name;
        EXPECT_EQ(ui->Messages().back(), c.message);
    }
    dlg.List()->setCurrentRow(row);
    dlg.NameEdit()->setText("KeysDown");
    dlg.OnModify();
    EXPECT_EQ(Inputs().Find("KeysOff"), kNoSlot);
    EXPECT_NE(Inputs().Find("KeysDown"), kNoSlot);

    dlg.List()->setCurrentRow(int(Inputs().GetListRow(start, 0)));
    dlg.OnDelete();
    EXPECT_EQ(ui->Messages().back(), "Can't delete - name used in Table(s)");
    EXPECT_NE(Inputs().Find("Start"), kNoSlot);
    dlg.List()->setCurrentRow(int(Inputs().GetListRow(Inputs().Find("KeysDown"), 0)));
    dlg.OnDelete();
    EXPECT_EQ(Inputs().Find("KeysDown"), kNoSlot);
    dlg.OnOk();
    EXPECT_TRUE(doc.IsModified());
}

// The number rule and the command-input rule: an empty value beeps, letters or a number above the
// maximum give 210; a CMD-IN value another name has gives 238 unless the negation differs.
TEST_F(NameDictionaryTest, InputNumbersAndCommandInputValues) {
    CInputNameDlg dlg(&doc, nullptr);
    ASSERT_TRUE(dlg.Open());
    ASSERT_TRUE(dlg.ChooseObject("Orders"));
    ASSERT_TRUE(dlg.Values()->IsNumberShown());
    const struct {
        const char* value;
        const char* message; // null: a beep
    } cases[] = {{"", nullptr}, {"12x", "Value out of range"}, {"257", "Value out of range"}};
    for (const auto& c : cases) {
        const std::size_t history = ui->History().size();
        dlg.NameEdit()->setText("Cmd");
        dlg.Values()->Edit()->setText(c.value);
        dlg.OnAdd();
        ASSERT_EQ(ui->History().size(), history + 1) << c.value;
        EXPECT_EQ(ui->History().back().kind, c.message != nullptr ? "message" : "beep") << c.value;
        if (c.message != nullptr) {
            EXPECT_EQ(ui->History().back().text, c.message);
        }
        EXPECT_EQ(dlg.focusWidget(), dlg.Values()->Edit());
    }
    dlg.NameEdit()->setText("Go");
    dlg.Values()->Edit()->setText("5");
    dlg.OnAdd();
    ASSERT_NE(Inputs().Find("Go"), kNoSlot);
    dlg.ChooseObject("Orders");
    dlg.NameEdit()->setText("Again");
    dlg.Values()->Edit()->setText("5");
    dlg.OnAdd();
    EXPECT_EQ(ui->Messages().back(), "Value already used\nyou must enter a unique value!");
    EXPECT_EQ(Inputs().Find("Again"), kNoSlot);
    dlg.SetNegated(true);
    dlg.NameEdit()->setText("NotGo");
    dlg.Values()->Edit()->setText("5");
    dlg.OnAdd();
    EXPECT_NE(Inputs().Find("NotGo"), kNoSlot) << "the same value negated is another input";
    dlg.OnCancel();
}

// A name on a machine object with two pairs shows two rows; deleting the first pair leaves one
// row with pair 0; Create names adds the values once and nothing again; Cancel restores exactly.
TEST_F(NameDictionaryTest, InputPairsCreateNamesAndCancelRestore) {
    AddTemplate("pump", {"Idle", "Busy"}, {});
    const WORD pump = doc.GetIdDict()->AddOwned(std::make_unique<CIdName>("Pump1", TYPE_VFSM, "pump"));
    const ITemplate* t = FindTemplateByName("pump");
    auto both = std::make_unique<CFsmName>("PumpAny", pump, t->GetStateIdByName("Idle"), TRUE, FALSE);
    both->AddPair(pump, t->GetStateIdByName("Busy"));
    const WORD slot = Inputs().AddOwned(std::move(both));
    ASSERT_NE(slot, kNoSlot);
    const std::vector<std::string> before = Names(Inputs());

    CInputNameDlg dlg(&doc, nullptr);
    ASSERT_TRUE(dlg.Open());
    const int first = int(Inputs().GetListRow(slot, 0));
    const DictRowLook a = dlg.List()->Look(first);
    const DictRowLook b = dlg.List()->Look(first + 1);
    EXPECT_EQ(a.texts[0], "PumpAny");
    EXPECT_EQ(a.texts[3], "+");
    EXPECT_FALSE(a.bottomLine);
    EXPECT_EQ(b.texts[0], "");
    EXPECT_EQ(b.texts[1], "") << "the object only on its first pair";
    EXPECT_EQ(b.texts[3], "");
    EXPECT_TRUE(b.bottomLine);
    dlg.List()->setCurrentRow(first);
    dlg.OnDelete();
    EXPECT_EQ(dlg.List()->RowData(first), DWORD(slot)) << "one row left, pair 0";
    EXPECT_EQ(dynamic_cast<CFsmName*>(Inputs().GetAt(slot))->GetPairCount(), 1);

    dlg.OnCreateNames();
    for (const char* v : {"LOW", "HIGH", "UNKNOWN"})
        EXPECT_NE(Inputs().Find(ComposeCommandName("Keys", v)), kNoSlot) << v;
    EXPECT_NE(Inputs().Find(ComposeCommandName("Pump1", "Idle")), kNoSlot);
    EXPECT_EQ(Inputs().Find(ComposeCommandName("Level", "0")), kNoSlot) << "plain numbers make none";
    const WORD count = Inputs().GetCount();
    const std::size_t messages = ui->Messages().size();
    dlg.OnCreateNames();
    EXPECT_EQ(Inputs().GetCount(), count);
    EXPECT_EQ(ui->Messages().size(), messages);

    // Escape does not close; Cancel restores names and slots.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_EQ(dlg.result(), 0);
    dlg.OnCancel();
    EXPECT_EQ(Names(Inputs()), before);
    EXPECT_FALSE(doc.IsModified());
}

// A machine based on a template: its commands are protected rows; selecting one loads nothing,
// Modify and Delete give 401 and a new name on the own command object 236.
TEST_F(NameDictionaryTest, TemplateCommandsAreProtectedRows) {
    AddTemplate("basic", {}, {{"Go", 1}});
    ASSERT_NE(doc.GetIdDict()->SetOwnCommandObject("basic"), 0);
    ASSERT_FALSE(doc.IsGeneric());
    const CDictItem* go = FindTemplateByName("basic")->GetCommands().GetAtSorted(0);
    ASSERT_NE(Inputs().AddOwned(std::make_unique<CCmdFromTmpl>(*dynamic_cast<const CTmplCmdName*>(go), 0)),
              kNoSlot);
    CInputNameDlg dlg(&doc, nullptr);
    ASSERT_TRUE(dlg.Open());
    ASSERT_EQ(dlg.ProtectedRows(), 1);
    EXPECT_TRUE(dlg.List()->Look(0).isProtected);
    dlg.List()->setCurrentRow(0);
    EXPECT_TRUE(dlg.NameEdit()->text().isEmpty());
    dlg.NameEdit()->setText("Other");
    dlg.OnModify();
    EXPECT_EQ(ui->Messages().back(), GetString(IDS_OWN_COMMANDS_PROTECTED));
    dlg.OnDelete();
    EXPECT_EQ(ui->Messages().back(), GetString(IDS_OWN_COMMANDS_PROTECTED));
    dlg.ObjectCombo()->setCurrentIndex(0); // the own command object
    dlg.NameEdit()->setText("Mine");
    dlg.OnAdd();
    EXPECT_EQ(ui->Messages().back(), GetString(IDS_OWN_COMMANDS_ELSEWHERE));
    dlg.OnCancel();
}

// Cancel after the command editor committed goes back to the names as they stood just before it,
// and the document is marked modified only when that differs from the opening.
TEST_F(NameDictionaryTest, CancelAfterMyCommandsRestoresTheStateBeforeIt) {
    for (bool editedBefore : {false, true}) {
        doc.SetModifiedFlag(FALSE);
        const std::vector<std::string> opening = Names(Inputs());
        CInputNameDlg dlg(&doc, nullptr);
        ASSERT_TRUE(dlg.Open());
        if (editedBefore) {
            dlg.ChooseObject("Keys");
            dlg.NameEdit()->setText("Extra");
            ChooseValue(dlg.Values(), "LOW");
            dlg.OnAdd();
        }
        const std::vector<std::string> beforeEditor = Names(Inputs());
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* editor = qobject_cast<CMyCmdDlg*>(w); editor != nullptr && editor->isVisible()) {
                    editor->NameEdit()->setText("Halt");
                    editor->ValueEdit()->setText("7");
                    editor->OnAdd();
                    editor->OnOk();
                }
        });
        dlg.OnMyCommands();
        EXPECT_NE(Inputs().Find("Halt"), kNoSlot) << "the editor reached the document";
        dlg.OnCancel();
        EXPECT_EQ(Names(Inputs()), beforeEditor);
        EXPECT_EQ(doc.IsModified() != FALSE, editedBefore);
        if (editedBefore) {
            EXPECT_NE(Names(Inputs()), opening);
        }
        Inputs().RemoveAt(Inputs().Find("Extra"));
    }
}

// The command editor: values up to 256 and unique against the template's and the own commands;
// Add > takes a template command over; Connect refuses names already there; Check finds pairs of
// one value; OK unchanged copies nothing; the title bar's close asks "Save changes ?".
TEST_F(NameDictionaryTest, MyCommandsValuesConnectAndCheck) {
    AddTemplate("basic", {}, {{"Go", 1}, {"Halt", 2}});
    ASSERT_NE(doc.GetIdDict()->SetOwnCommandObject("basic"), 0);
    CMyCmdDlg dlg(&doc, nullptr);
    ASSERT_TRUE(dlg.Open());
    EXPECT_EQ(FromQt(dlg.TemplateLabel()->text()), doc.GetTemplateName());
    EXPECT_EQ(dlg.TemplateList()->count(), 2);
    const struct {
        const char* name;
        const char* value;
        const char* message; // null: added
    } cases[] = {{"Big", "257", "Value out of range"},
                 {"Clash", "1", "Value already used\nyou must enter a unique value!"},
                 {"Top", "256", nullptr},
                 {"Twin", "256", "Value already used\nyou must enter a unique value!"}};
    for (const auto& c : cases) {
        const std::size_t before = ui->Messages().size();
        dlg.NameEdit()->setText(c.name);
        dlg.ValueEdit()->setText(c.value);
        dlg.OnAdd();
        if (c.message == nullptr) {
            EXPECT_EQ(ui->Messages().size(), before) << c.name;
            EXPECT_NE(dlg.WorkingCopy().Find(c.name), kNoSlot);
        } else {
            ASSERT_EQ(ui->Messages().size(), before + 1) << c.name;
            EXPECT_EQ(ui->Messages().back(), c.message);
        }
    }
    // Take "Go" over; connecting "Top" to "Go" then names a command already taken over (172).
    dlg.TemplateList()->setCurrentRow(0);
    dlg.OnAddFromTemplate();
    EXPECT_EQ(dlg.TemplateCommandCount(), 1);
    EXPECT_TRUE(dlg.CommandList()->RowLook(0).isProtected);
    dlg.CommandList()->setCurrentRow(1);
    dlg.TemplateList()->setCurrentRow(0);
    dlg.OnConnect();
    EXPECT_EQ(ui->Messages().back(), "Can't add - Name already Connected");
    // Connecting "Top" to "Halt": the slot stays and now means the template's command.
    const WORD top = dlg.WorkingCopy().Find("Top");
    dlg.CommandList()->setCurrentRow(1);
    dlg.TemplateList()->setCurrentRow(1);
    dlg.OnConnect();
    EXPECT_EQ(dlg.WorkingCopy().GetName(top), "Halt");
    EXPECT_NE(dynamic_cast<const CCmdFromTmpl*>(dlg.WorkingCopy().GetAt(top)), nullptr);
    EXPECT_EQ(dlg.TemplateCommandCount(), 2);
    EXPECT_EQ(Inputs().Find("Halt"), kNoSlot) << "nothing reaches the document before OK";

    // Two own commands of one value in the document fail Check with 501, the second selected.
    Inputs().AddOwned(std::make_unique<CInputName>("Aa", 0, 9, FALSE, FALSE));
    Inputs().AddOwned(std::make_unique<CInputName>("Bb", 0, 9, FALSE, FALSE));
    ASSERT_TRUE(dlg.Open());
    EXPECT_FALSE(dlg.OnCheck());
    EXPECT_EQ(ui->Messages().back(), "Value for \"Aa\" and \"Bb\"\nare not unique!!!");
    EXPECT_EQ(dlg.CommandList()->currentRow(), int(dlg.WorkingCopy().GetSortedPos(dlg.WorkingCopy().Find("Bb"))) - 1);

    // The title bar with changes asks; Cancel there keeps the dialog.
    ui->QueueAnswer(IDCANCEL);
    dlg.NameEdit()->setText("Last");
    dlg.ValueEdit()->setText("30");
    dlg.OnAdd();
    dlg.close();
    EXPECT_EQ(ui->Messages().back(), "Save changes ?");
    EXPECT_NE(dlg.WorkingCopy().Find("Last"), kNoSlot);
}

// A generic machine: OK with nothing changed leaves the document as it was; an own command added
// reaches it at OK.
TEST_F(NameDictionaryTest, MyCommandsOkCopiesOnlyChanges) {
    {
        CMyCmdDlg dlg(&doc, nullptr);
        ASSERT_TRUE(dlg.Open());
        EXPECT_FALSE(dlg.TemplateList()->isEnabled());
        dlg.OnOk();
        EXPECT_FALSE(doc.IsModified());
    }
    CMyCmdDlg dlg(&doc, nullptr);
    ASSERT_TRUE(dlg.Open());
    dlg.NameEdit()->setText("Halt");
    dlg.ValueEdit()->setText("3");
    dlg.OnAdd();
    dlg.OnOk();
    EXPECT_TRUE(doc.IsModified());
    const auto* halt = dynamic_cast<CInputName*>(Inputs().GetAt(Inputs().Find("Halt")));
    ASSERT_NE(halt, nullptr);
    EXPECT_EQ(halt->GetIdSlot(), 0);
    EXPECT_EQ(halt->GetValue(), 3);
}

// Output names: the command-clear list of a CMD-IN object, a template's commands for a CMD-OUT
// object, unique plain values per CMD-OUT object, used names kept by Delete and Delete unused.
TEST_F(NameDictionaryTest, OutputValueControlsAndRefusals) {
    AddTemplate("valve", {}, {{"Open", 1}, {"Shut", 2}, {"Vent", 3}});
    const WORD valve = doc.GetIdDict()->AddOwned(std::make_unique<CIdName>("Valve1Cmd", TYPE_CMD_OUT, "valve"));
    doc.GetIdDict()->AddOwned(std::make_unique<CIdName>("Plain", TYPE_CMD_OUT, ""));
    const std::vector<std::string> before = Names(Outputs());
    COutNameDlg dlg(&doc, nullptr);
    ASSERT_TRUE(dlg.Open());

    ASSERT_TRUE(dlg.ChooseObject("Orders"));
    EXPECT_FALSE(dlg.Values()->IsNumberShown());
    EXPECT_EQ(dlg.Values()->Combo()->currentIndex(), 0);
    dlg.NameEdit()->setText("OrdersClear");
    dlg.OnAdd();
    const WORD clear = Outputs().Find("OrdersClear");
    ASSERT_NE(clear, kNoSlot);
    EXPECT_EQ(dynamic_cast<COutName*>(Outputs().GetAt(clear))->GetValue(), 0);
    EXPECT_EQ(dlg.List()->RowLook(Outputs().GetSortedPos(clear)).texts[2],
              g_DictTypes.GetCmdClearValues()->OutputValueToText(0));

    ASSERT_TRUE(dlg.ChooseObject("Valve1Cmd"));
    EXPECT_EQ(ComboTexts(dlg.Values()->Combo()), (std::vector<std::string>{"Open", "Shut", "Vent"}));
    dlg.NameEdit()->setText("ValveShut");
    ChooseValue(dlg.Values(), "Shut");
    dlg.OnAdd();
    const WORD shut = Outputs().Find("ValveShut");
    ASSERT_NE(shut, kNoSlot);
    dlg.List()->setCurrentRow(Outputs().GetSortedPos(shut));
    EXPECT_EQ(dlg.Values()->Combo()->currentText(), "Shut") << "the row's command selected";
    dlg.NameEdit()->setText("ValveClosed");
    dlg.OnModify();
    EXPECT_EQ(FindTemplateByName("valve")->GetCommandName(
                  dynamic_cast<COutName*>(Outputs().GetAt(Outputs().Find("ValveClosed")))->GetValue()),
              "Shut");

    // Plain CMD-OUT values are unique per object; DO values are not.
    for (const char* name : {"P1", "P2"}) {
        ASSERT_TRUE(dlg.ChooseObject("Plain"));
        dlg.NameEdit()->setText(name);
        dlg.Values()->Edit()->setText("4");
        dlg.OnAdd();
    }
    EXPECT_NE(Outputs().Find("P1"), kNoSlot);
    EXPECT_EQ(Outputs().Find("P2"), kNoSlot);
    EXPECT_EQ(ui->Messages().back(), "Value already used\nyou must enter a unique value!");
    ASSERT_TRUE(dlg.ChooseObject("Motor"));
    dlg.NameEdit()->setText("AlsoOn");
    ChooseValue(dlg.Values(), "High");
    dlg.OnAdd();
    EXPECT_NE(Outputs().Find("AlsoOn"), kNoSlot);

    dlg.List()->setCurrentRow(Outputs().GetSortedPos(on));
    dlg.OnDelete();
    EXPECT_EQ(ui->Messages().back(), "Can't delete - name used in Table(s)");
    dlg.OnDeleteUnused();
    EXPECT_EQ(Names(Outputs()), std::vector<std::string>{"On@" + std::to_string(on)});

    // Create names: the template's three commands once, the DO values, the clear name.
    dlg.OnCreateNames();
    for (const char* c : {"Open", "Shut", "Vent"})
        EXPECT_NE(Outputs().Find(ComposeCommandName("Valve1Cmd", c)), kNoSlot) << c;
    EXPECT_NE(Outputs().Find(ComposeCommandName("Orders", "Clear")), kNoSlot);
    const WORD count = Outputs().GetCount();
    const std::size_t messages = ui->Messages().size();
    dlg.OnCreateNames();
    EXPECT_EQ(Outputs().GetCount(), count);
    EXPECT_EQ(ui->Messages().size(), messages);
    (void)valve;
    dlg.OnCancel();
    EXPECT_EQ(Names(Outputs()), before);
}

// The unit's command names: numbers on CMD objects as output values, unique per object; the
// deleting mode empties them; the title bar's No restores them.
TEST_F(NameDictionaryTest, UnitCommandNames) {
    CIdDict ids;
    CInputDict inputs;
    inputs.SetIdDict(&ids);
    inputs.AddOwned(std::make_unique<CInputName>(kAlwaysName, kNoSlot, 0, TRUE, FALSE));
    ids.AddOwned(std::make_unique<CIdName>("Drive", TYPE_CMD, ""));
    {
        CUnitCmdDlg dlg(&ids, &inputs, nullptr);
        ASSERT_TRUE(dlg.Open());
        ASSERT_TRUE(dlg.ChooseObject("Drive"));
        ASSERT_TRUE(dlg.Values()->IsNumberShown());
        EXPECT_EQ(dlg.Values()->Edit()->text(), "1");
        for (const char* name : {"Forward", "Again"}) {
            dlg.NameEdit()->setText(name);
            dlg.Values()->Edit()->setText("2");
            dlg.OnAdd();
        }
        EXPECT_NE(inputs.Find("Forward"), kNoSlot);
        EXPECT_EQ(inputs.Find("Again"), kNoSlot);
        EXPECT_EQ(ui->Messages().back(), "Value already used\nyou must enter a unique value!");
        dlg.OnOk();
        EXPECT_FALSE(dlg.IsEmptyAfterClose());
    }
    {
        // Removed, then the title bar's close answered No: the names are back.
        CUnitCmdDlg dlg(&ids, &inputs, nullptr);
        ASSERT_TRUE(dlg.Open());
        dlg.List()->setCurrentRow(0);
        dlg.OnDelete();
        EXPECT_EQ(inputs.Find("Forward"), kNoSlot);
        ui->QueueAnswer(IDNO);
        dlg.close();
        EXPECT_NE(inputs.Find("Forward"), kNoSlot);
        EXPECT_FALSE(dlg.IsEmptyAfterClose());
    }
    CUnitCmdDlg deleting(&ids, &inputs, nullptr, true);
    EXPECT_EQ(deleting.DoModal(), QDialog::Accepted);
    EXPECT_TRUE(deleting.IsEmptyAfterClose());
    EXPECT_EQ(inputs.GetCount(), 1) << "only the always name";
}

TEST_F(NameDictionaryTest, DialogPictures) {
    AddTemplate("valve", {}, {{"Open", 1}, {"Shut", 2}});
    doc.GetIdDict()->AddOwned(std::make_unique<CIdName>("Valve1Cmd", TYPE_CMD_OUT, "valve"));
    CInputNameDlg inputs(&doc, nullptr);
    ASSERT_TRUE(inputs.Open());
    inputs.OnCreateNames();
    inputs.List()->setCurrentRow(2);
    GrabForLooking(inputs, "dict_inputs.png");
    inputs.OnCancel();
    COutNameDlg outputs(&doc, nullptr);
    ASSERT_TRUE(outputs.Open());
    outputs.OnCreateNames();
    outputs.List()->setCurrentRow(1);
    GrabForLooking(outputs, "dict_outputs.png");
    outputs.OnCancel();
    CMyCmdDlg commands(&doc, nullptr);
    ASSERT_TRUE(commands.Open());
    commands.NameEdit()->setText("Halt");
    commands.ValueEdit()->setText("3");
    commands.OnAdd();
    GrabForLooking(commands, "dict_mycmd.png");
    commands.OnCancel();
}

} // namespace

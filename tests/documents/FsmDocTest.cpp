// The machine document: a new machine with and without template, the table list and its
// positions, the cursor steps, and the commands.

#include "FsmFixture.h"

#include "model/table/AlwaysTable.h"
#include "model/dict/IdName.h"
#include "model/dict/InputName.h"
#include "model/dict/StateName.h"
#include "model/table/Table.h"
#include "model/table/TableItem.h"
#include "model/services/TemplateData.h"

#include <gmock/gmock.h>

using namespace fsmtest;
using ::testing::ElementsAre;

namespace {

// The tests make their own documents, some of them two, but share the dialogs, user interface and
// application of the fixture. Answers to dialogs have to be queued before the call that asks for
// them.
class FsmDocTest : public DocTest {
protected:
    // OnNewDocument shows the template dialog, so a template is queued before this is called; with
    // none queued the machine is generic. A test that expects failure calls MakeDoc itself.
    std::unique_ptr<CFsmDoc> NewDoc() {
        auto doc = MakeDoc();
        EXPECT_TRUE(doc->OnNewDocument());
        return doc;
    }
    // Appends state tables for names added to the state dictionary.
    static void AddStates(CFsmDoc& doc, const std::vector<std::string>& names) {
        // The new tables go to the end of the list, so in a new document the first name lands at
        // index 2. The dictionary entry comes first because AddStateAt refuses unknown names.
        for (const std::string& name : names) {
            doc.GetAllDict().GetStateDict().AddOwned(std::make_unique<CStateName>(name, short(-1)));
            ASSERT_TRUE(doc.AddStateAt(name, 0, 0)) << name;
        }
    }
    static std::string StateName(const CTable* table) {
        std::string name;
        table->GetStateName(name);
        return name;
    }
};

TEST_F(FsmDocTest, NewMachineWithoutTemplate) {
    auto doc = NewDoc();
    EXPECT_TRUE(doc->IsValid());
    EXPECT_FALSE(doc->IsModified());
    ASSERT_EQ(doc->GetTableCount(), 2);
    EXPECT_NE(doc->GetAlwaysTable(), nullptr);
    EXPECT_EQ(StateName(doc->GetTableAt(1)), "Init");
    EXPECT_TRUE(doc->GetTableAt(1)->IsInitial());
    EXPECT_EQ(doc->GetEmMode(), 'S');
    EXPECT_EQ(doc->GetIdDict()->GetIdAt(0)->GetName(), "MyCmd");
    EXPECT_EQ(doc->GetIdDict()->GetIdAt(0)->GetType(), 20);
    EXPECT_TRUE(doc->IsGeneric());
    const CInputName* always = doc->GetAllDict().GetInputDict().GetInputAt(0);
    ASSERT_NE(always, nullptr);
    EXPECT_EQ(always->GetName(), "always");
    // The input "always" is there from the start and belongs to no identifier, hence no slot.
    EXPECT_EQ(always->GetIdSlot(), kNoSlot);
    EXPECT_EQ(doc->GetCurrentPos(), doc->GetTableAt(0));
    EXPECT_EQ(doc->GetNextStateNumber(), 2);
    EXPECT_EQ(doc->GetRefPoint(), CPoint(20, 40));
    EXPECT_EQ(doc->ViewSettings().printerZoom, 3);
    // The template dialog was shown exactly once, even though no answer had been queued for it.
    ASSERT_EQ(m_dialogs->History().size(), 1u);
    EXPECT_EQ(m_dialogs->History()[0].dialog, "new-fsm");
}

TEST_F(FsmDocTest, NewMachineFromATemplate) {
    auto data = std::make_unique<CTemplateData>();
    data->AddState("Init");
    data->AddState("Running");
    // The map takes ownership, so data is empty after this. The key is in capitals while the
    // dialog answers "motor": the template must be found all the same.
    m_app->GetTemplateMap().SetAt("MOTOR", std::move(data));
    m_dialogs->QueueTemplate("motor");
    auto doc = NewDoc();
    // The command name is built from the template's name with only its first letter large,
    // followed by "Cmd"; GetTemplateName keeps the capitals of the key.
    EXPECT_EQ(doc->GetIdDict()->GetIdAt(0)->GetName(), "MotorCmd");
    EXPECT_EQ(doc->GetIdDict()->GetIdAt(0)->GetDescription(), "Motor");
    EXPECT_EQ(doc->GetTemplateName(), "MOTOR");
    EXPECT_NE(doc->GetTemplateDoc(), nullptr);
    const CStateDict& states = doc->GetAllDict().GetStateDict();
    EXPECT_NE(states.Find("Running"), kNoSlot);
    // Init and Running both come from the template and both count as fixed; Init is not counted
    // twice for also being the initial state.
    EXPECT_EQ(states.GetFixedCount(), 2);

    // A template the application does not know gives a generic machine.
    m_dialogs->QueueTemplate("PUMP");
    auto generic = NewDoc();
    EXPECT_EQ(generic->GetIdDict()->GetIdAt(0)->GetName(), "MyCmd");
    EXPECT_TRUE(generic->IsGeneric());
}

TEST_F(FsmDocTest, NewMachineDialog) {
    m_dialogs->QueueTemplateCancel();
    auto doc = MakeDoc();
    EXPECT_FALSE(doc->OnNewDocument());
    EXPECT_FALSE(doc->IsValid());

    auto imported = MakeDoc();
    // Has to be set before OnNewDocument, which is where the dialog would be shown.
    imported->SetNoDialog(TRUE);
    m_dialogs->QueueTemplate("MOTOR"); // not asked
    EXPECT_TRUE(imported->OnNewDocument());
    // The one entry is the cancelled dialog of the first document, as both documents share the
    // history. A second entry would mean that the imported one had asked too.
    EXPECT_EQ(m_dialogs->History().size(), 1u);
    EXPECT_TRUE(imported->IsGeneric());
}

TEST_F(FsmDocTest, TablePositions) {
    auto doc = NewDoc();
    // The order is now "Always", the initial state, A, B, at indexes 0 to 3.
    AddStates(*doc, {"A", "B"});
    CTable* always = doc->GetTableAt(0);
    CTable* init = doc->GetTableAt(1);
    CTable* a = doc->GetTableAt(2);
    CTable* b = doc->GetTableAt(3);
    EXPECT_EQ(doc->GetFirstStatePos(), init);
    EXPECT_EQ(doc->GetNextTablePos(b), nullptr);
    EXPECT_EQ(doc->GetPrevTablePos(always), nullptr);
    // The current table is still "Always", as adding states did not move it, so the next one is
    // the initial state.
    EXPECT_EQ(doc->GetNextTablePos(nullptr), init); // null: the current table
    EXPECT_EQ(doc->GetTableAt(4), nullptr);
    EXPECT_EQ(doc->GetTableIndex(b), 3);

    // Deleting the current table makes its predecessor current.
    doc->SetCurrentPos(a);
    // 1 means deleted, 0 refused, as for the "Always" table below. The pointer a is not used after
    // this, and B moves up from index 3 to 2.
    EXPECT_EQ(doc->DeleteTable(a), 1);
    EXPECT_EQ(doc->GetCurrentPos(), init);
    EXPECT_EQ(doc->GetTableAt(2), b);
    EXPECT_EQ(doc->DeleteTable(always), 0);

    auto c = std::make_unique<CTable>(doc.get());
    c->Init(doc.get(), nullptr);
    // The document takes the table over in the insertion, so the plain pointer is kept to find it
    // again.
    CTable* cRaw = c.get();
    // Without a position the table goes in front of the states but behind "Always", which keeps
    // index 0.
    EXPECT_EQ(doc->InsertTableBefore(std::move(c), nullptr), 0);
    EXPECT_EQ(doc->GetTableAt(1), cRaw);
    auto d = std::make_unique<CTable>(doc.get());
    d->Init(doc.get(), nullptr);
    CTable* dRaw = d.get();
    // Without a position this one appends. The list is now "Always", c, the initial state, B, d,
    // which is why the initial state is found at index 2.
    EXPECT_EQ(doc->InsertTableAfter(std::move(d), nullptr), 0);
    EXPECT_EQ(doc->GetTableAt(doc->GetTableCount() - 1), dRaw);
    EXPECT_EQ(doc->GetTableIndex(init), 2);
    // A position of another document is refused.
    auto other = NewDoc();
    auto e = std::make_unique<CTable>(doc.get());
    e->Init(doc.get(), nullptr);
    // The position is a real table, but of another document's list; the answer is -1 instead of
    // the 0 of a successful insertion.
    EXPECT_EQ(doc->InsertTableBefore(std::move(e), other->GetTableAt(1)), -1);
}

TEST_F(FsmDocTest, CanDeleteCurrentState) {
    auto doc = NewDoc();
    // With only "Always" and the initial state, neither may be deleted.
    for (int i = 0; i < 2; ++i) {
        doc->SetCurrentPos(doc->GetTableAt(i));
        EXPECT_FALSE(doc->CanDeleteCurrentState()) << i; // only two tables
    }
    AddStates(*doc, {"A"});
    // In table order: "Always" and the initial state stay protected when there is a third table,
    // and only the added state can go.
    const bool expected[] = {false, false, true};
    for (int i = 0; i < 3; ++i) {
        doc->SetCurrentPos(doc->GetTableAt(i));
        // The result is compared with FALSE first, because BOOL is an integer and another nonzero
        // value would not equal true.
        EXPECT_EQ(doc->CanDeleteCurrentState() != FALSE, expected[i]) << i;
        EXPECT_EQ(doc->IsAlwaysTableCurrent() != FALSE, i == 0) << i;
        EXPECT_EQ(doc->IsFirstStateCurrent() != FALSE, i == 1) << i;
    }
}

TEST_F(FsmDocTest, FindStateTableIsExactAndNeverTheAlwaysTable) {
    auto doc = NewDoc();
    AddStates(*doc, {"Run"});
    EXPECT_EQ(doc->FindStateTable("Run"), doc->GetTableAt(2));
    // Upper and lower case matter, and "Always" is not found although a table of that name exists.
    EXPECT_EQ(doc->FindStateTable("run"), nullptr);
    EXPECT_EQ(doc->FindStateTable("Always"), nullptr);
    // The token pairs a dictionary, here 2 for the state names, with a slot in it. Run appears in
    // no transition, so its own table is enough to make the name used.
    EXPECT_TRUE(doc->IsNameUsed(CToken(2, doc->GetAllDict().GetStateDict().Find("Run"))));
    EXPECT_FALSE(doc->IsNameUsed(CToken(1, 0)));
}

TEST_F(FsmDocTest, CursorStepsStayInTheirTable) {
    auto doc = NewDoc();
    AddStates(*doc, {"A"});
    EXPECT_FALSE(doc->GoToPrevTable());
    EXPECT_TRUE(doc->GoToNextTable());
    EXPECT_EQ(doc->GetCurrentPos(), doc->GetTableAt(1));
    EXPECT_TRUE(doc->GoToNextTable());
    CTable* last = doc->GetTableAt(2);
    EXPECT_FALSE(doc->GoToNextTable());
    EXPECT_EQ(doc->GetCurrentPos(), last);
    // Twenty steps are more than the table has rows. CursorDown still answers 1 at the bottom, so
    // its result does not tell whether the cursor moved.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(doc->CursorDown(), 1);
    const CTableItem* bottom = last->GetCursorRow();
    EXPECT_EQ(bottom, last->GetTail());
    doc->CursorDown();
    EXPECT_EQ(last->GetCursorRow(), bottom);
    for (int i = 0; i < 20; ++i)
        doc->CursorUp();
    // Going up past the first row does not lead into the table before, although there is one; only
    // GoToPrevTable and GoToNextTable change tables.
    EXPECT_EQ(doc->GetCurrentPos(), last);
    // A table starts after the lines of all tables before it; GetRowLine with null gives the
    // number of lines of a whole table, so index 2 starts at the sum of the first two.
    EXPECT_EQ(doc->GetTableTopLine(last),
              doc->GetTableAt(0)->GetRowLine(nullptr) + doc->GetTableAt(1)->GetRowLine(nullptr));
}

TEST_F(FsmDocTest, EmMultipleTogglesWithoutModifying) {
    auto doc = NewDoc();
    doc->OnEmMultiple();
    EXPECT_EQ(doc->GetEmMode(), 'M');
    EXPECT_TRUE(doc->OnUpdateEmMultiple());
    doc->OnEmMultiple();
    EXPECT_EQ(doc->GetEmMode(), 'S');
    // The mode was switched twice, to 'M' and back to 'S', and neither switch may lead to a
    // question about saving.
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(FsmDocTest, NameFallsBackToTheAlwaysComment) {
    auto doc = NewDoc();
    doc->GetAlwaysTable()->GetComment()->SetText("*** FSM Description");
    EXPECT_EQ(doc->GetName(), "*** FSM Description");
    // The comment is still there, so this shows that a name of the document's own goes before it.
    doc->SetName("Pump control");
    EXPECT_EQ(doc->GetName(), "Pump control");
}

TEST_F(FsmDocTest, CancelledSaveAsKeepsThePrefixState) {
    auto doc = NewDoc();
    doc->SetPrefix("ABC");
    // No path has been queued, which the test's user interface treats as a cancelled dialog. The
    // prefix must come through unchanged.
    doc->OnFileSaveAs(); // the file dialog is cancelled
    EXPECT_TRUE(doc->IsPrefixSet());
    EXPECT_EQ(doc->GetPrefix(), "ABC");

    // Saved as a new file, the prefix dialog is shown for it.
    m_ui->QueuePath(Path("as.fsm"));
    // Both answers are queued before the call, since it asks for the path and the prefix in one
    // go. The new prefix replaces "ABC" although that one was already set.
    m_dialogs->QueuePrefix("NEW");
    doc->OnFileSaveAs();
    EXPECT_EQ(doc->GetPrefix(), "NEW");
    EXPECT_EQ(doc->GetPathName(), Path("as.fsm"));
    EXPECT_TRUE(std::filesystem::exists(Path("as.fsm")));
}

TEST_F(FsmDocTest, ClosingAskedWhenTheDocumentIsModified) {
    auto doc = NewDoc();
    doc->SetPrefix("ABC");
    doc->SetModifiedFlag(TRUE);
    // Cancel means neither saving nor closing, so the document must keep its tables. The question
    // names it "Untitled" because it has never been saved.
    m_ui->QueueAnswer(IDCANCEL);
    doc->OnFileClose();
    EXPECT_THAT(Messages(), ElementsAre("Save changes to Untitled?"));
    EXPECT_EQ(doc->GetTableCount(), 2); // still open
}

} // namespace

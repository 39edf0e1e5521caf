// The template window: states and commands added, modified and deleted with their refusals, the
// command values and their up-down arrows, the lists as drawn, the build, and "Generate template..."
// of a generic machine's views.

#include "EditorWindows.h"

#include "editors/EditorStrings.h"
#include "generators/TemplateBuild.h"
#include "machineview/TableStrings.h"
#include "model/dict/InputName.h"
#include "model/dict/StateName.h"
#include "model/dict/TmplCmdName.h"

#include <QPushButton>
#include <QToolButton>

#include <filesystem>

using namespace editor_windows;

namespace {

// Callers name only the states they want besides Init: the lists drawn from such a file show Init
// as well, though no test passes it. Neither names nor values are compared here, so callers have
// to keep them unique themselves.
bool WriteTemplate(const std::string& path, std::initializer_list<const char*> states,
                   std::initializer_list<std::pair<const char*, WORD>> commands) {
    // Declared before the document so that it is destroyed after it; a message raised while the
    // document goes away still finds the headless services.
    CScopedHeadlessUi ui;
    CTemplateDoc doc;
    // The document is a local object, so the framework must not delete it when it closes.
    doc.m_bAutoDelete = FALSE;
    if (!doc.OnNewDocument())
        return false;
    doc.SetPrefix("TNK");
    for (const char* state : states)
        doc.GetStateDict().AddOwned(std::make_unique<CStateName>(state, short(-1)));
    for (const auto& [name, value] : commands)
        doc.GetCommandDict().AddOwned(std::make_unique<CTmplCmdName>(name, value));
    // The BOOL of the save becomes the helper's result, so OpenTemplate can report a failed write
    // apart from a failed open.
    return doc.OnSaveDocument(path) != FALSE;
}

class TemplateViewTest : public EditorWindows {
protected:
    // Goes through a real file: tank.tml is written first and then opened, so the lists start from
    // what was read from disk. A failure is only recorded here, because ASSERT cannot be used in a
    // function that returns a value. Each test therefore has to check the pointer before using it.
    CTemplateView* OpenTemplate(std::initializer_list<const char*> states,
                                std::initializer_list<std::pair<const char*, WORD>> commands) {
        EXPECT_TRUE(WriteTemplate(Path("tank.tml"), states, commands));
        CTemplateView* view = Open<CTemplateView>(m_tmplTemplate, Path("tank.tml"));
        EXPECT_NE(view, nullptr);
        return view;
    }
    // A command comes back as its two columns joined by a bar, such as "Fill|3", and a state as
    // its name alone.
    static std::vector<std::string> Drawn(const COwnerDrawList* list) { return DrawnItems(list, 300); }
    void Click(CTemplateView* view, UINT id) { view->Button(id)->click(); }
    // Both fields are replaced before the click, so nothing left by an earlier step or by a
    // selection takes part. setText needs no key events, which lets a value such as " 256 " reach
    // the check with its blanks.
    void Command(CTemplateView* view, const QString& name, const QString& value, UINT id) {
        view->CommandEdit()->setText(name);
        view->ValueEdit()->setText(value);
        Click(view, id);
    }
};

TEST_F(TemplateViewTest, CommandValuesAreCheckedAndUnique) {
    CTemplateView* view = OpenTemplate({}, {{"Fill", 3}});
    ASSERT_NE(view, nullptr);
    struct Case {
        const char* value;
        bool added;
        const char* message; // the message, or null
    };
    // The row order matters. Names are numbered from C0, so the two accepted rows become C4 with 0
    // and C5 with 256, and the later steps count on both. The row "3" is refused only because Fill
    // already has that value, and " 256 " shows that blanks around a number are ignored.
    const Case cases[] = {
        {"257", false, "Value out of range"}, {"-1", false, "Value out of range"},
        {"abc", false, "Value out of range"}, {"3", false, "Value already used\nyou must enter a unique value!"},
        {"0", true, nullptr},                 {" 256 ", true, nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Forgets the previous row's message, so the comparison below sees what this row alone
        // caused.
        m_ui->Clear();
        Command(view, QStringLiteral("C%1").arg(n++), QString::fromLatin1(c.value), ID_TMPL_COMMAND_ADD);
        // n was already raised when the name was built, so the command just tried is n - 1.
        EXPECT_EQ(view->GetTemplateDoc()->GetCommandDict().Find("C" + std::to_string(n - 1)) != kNoSlot, c.added)
            << c.value;
        if (c.message != nullptr) {
            EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << c.value;
            // A refusal leaves the cursor on the value to be corrected, while a success returns it
            // to the name for the next command.
            EXPECT_TRUE(view->ValueEdit()->hasFocus()) << c.value;
        } else {
            EXPECT_TRUE(Messages().empty()) << c.value;
            EXPECT_TRUE(view->CommandEdit()->hasFocus()) << c.value;
        }
    }
    // An empty value beeps; a name in use is refused.
    m_ui->Clear();
    Command(view, QStringLiteral("Drain"), {}, ID_TMPL_COMMAND_ADD);
    EXPECT_EQ(Beeps(), 1);
    // The value 9 is free, so the name is the only ground for the refusal.
    Command(view, QStringLiteral("Fill"), QStringLiteral("9"), ID_TMPL_COMMAND_ADD);
    EXPECT_EQ(Messages().back(), "Can't insert - name is already in dictionary!");
    // The lines are in name order, so Fill, the first command in the file, stands last.
    EXPECT_EQ(Drawn(view->CommandList()), (std::vector<std::string>{"C4|0", "C5|256", "Fill|3"}));

    // Modify checks the value against the other commands only, and the line moves to its place.
    view->CommandList()->Select(2);
    EXPECT_EQ(view->CommandEdit()->text(), QStringLiteral("Fill"));
    EXPECT_EQ(view->ValueEdit()->text(), QStringLiteral("3"));
    // 256 belongs to C5, so the change is refused and Fill stays selected with 3 for the next
    // step.
    Command(view, QStringLiteral("Fill"), QStringLiteral("256"), ID_TMPL_COMMAND_MODIFY);
    EXPECT_EQ(Messages().back(), "Value already used\nyou must enter a unique value!");
    // The value 3 is kept while the name changes. This passes only because a command's own value
    // does not count as used.
    Command(view, QStringLiteral("Add"), QStringLiteral("3"), ID_TMPL_COMMAND_MODIFY);
    EXPECT_EQ(Drawn(view->CommandList()), (std::vector<std::string>{"Add|3", "C4|0", "C5|256"}));
    EXPECT_EQ(view->CommandList()->CurrentIndex(), 0);
    // Add keeps its own 3 here, which leaves the name, held by another command, as the only clash.
    Command(view, QStringLiteral("C4"), QStringLiteral("3"), ID_TMPL_COMMAND_MODIFY);
    EXPECT_EQ(Messages().back(), "Can't modify - name is already in dictionary!");
    view->CommandList()->Select(1);
    Click(view, ID_TMPL_COMMAND_DELETE);
    EXPECT_EQ(Drawn(view->CommandList()), (std::vector<std::string>{"Add|3", "C5|256"}));

    // The value's arrows and keys step within 0 to 256.
    view->ValueEdit()->setText(QStringLiteral("255"));
    // From 255 one step reaches the upper limit, and the Up key after it must leave 256 as it is.
    view->ValueUpDown()->findChild<QToolButton*>(QStringLiteral("up"))->click();
    EXPECT_EQ(view->ValueEdit()->text(), QStringLiteral("256"));
    Key(view->ValueEdit(), Qt::Key_Up);
    EXPECT_EQ(view->ValueEdit()->text(), QStringLiteral("256"));
    view->ValueEdit()->setText(QStringLiteral("0"));
    Key(view->ValueEdit(), Qt::Key_Down);
    EXPECT_EQ(view->ValueEdit()->text(), QStringLiteral("0"));

    // Enter in the value field adds the command.
    view->CommandEdit()->setText(QStringLiteral("Stop"));
    // 7 is used by no command at this point, so the addition cannot fail on its value.
    view->ValueEdit()->setText(QStringLiteral("7"));
    view->ValueEdit()->setFocus();
    Key(view->ValueEdit(), Qt::Key_Return);
    EXPECT_NE(view->GetTemplateDoc()->GetCommandDict().Find("Stop"), kNoSlot);

    // Saved by the window's Save and read back.
    ASSERT_TRUE(view->RunCommand(ID_FILE_SAVE));
    EXPECT_FALSE(view->GetTemplateDoc()->IsModified());
    // A second document reads the file, so the comparison rests on what was stored and not on the
    // window's own data.
    CTemplateDoc again;
    again.m_bAutoDelete = FALSE;
    ASSERT_TRUE(again.OnOpenDocument(Path("tank.tml")));
    std::vector<std::pair<std::string, int>> commands;
    for (WORD slot : again.GetCommandDict().SortedSlots()) {
        const auto* c = dynamic_cast<const CTmplCmdName*>(again.GetCommandDict().GetAt(slot));
        commands.emplace_back(c->GetName(), c->GetValue());
    }
    // C4 was deleted and Drain was never added for want of a value. Fill lives on as Add, still
    // with 3.
    EXPECT_EQ(commands, (std::vector<std::pair<std::string, int>>{{"Add", 3}, {"C5", 256}, {"Stop", 7}}));
}

TEST_F(TemplateViewTest, StatesAreAddedModifiedAndDeletedButInitStays) {
    CTemplateView* view = OpenTemplate({"Run", "Fill"}, {});
    ASSERT_NE(view, nullptr);
    // Init first, then the other states sorted.
    EXPECT_EQ(Drawn(view->StateList()), (std::vector<std::string>{"Init", "Fill", "Run"}));

    // Enter in the state field adds; the name field refuses blanks and operators as typed.
    view->StateEdit()->setFocus();
    view->StateEdit()->clear();
    // Seven characters are typed, and the blank and the bar are dropped one by one while the rest
    // stay, which leaves "Drain".
    Type(view->StateEdit(), QStringLiteral("Dr a|in"));
    EXPECT_EQ(view->StateEdit()->text(), QStringLiteral("Drain"));
    EXPECT_EQ(view->DefaultCommand(), UINT(ID_TMPL_STATE_ADD));
    Key(view->StateEdit(), Qt::Key_Return);
    EXPECT_EQ(Drawn(view->StateList()), (std::vector<std::string>{"Init", "Drain", "Fill", "Run"}));
    // The new state is selected at its sorted place, right after Init.
    EXPECT_EQ(view->StateList()->CurrentIndex(), 1);
    EXPECT_TRUE(view->GetTemplateDoc()->IsModified());
    // The field still holds "Drain" after the addition, so a second Enter tries the same name
    // again.
    Key(view->StateEdit(), Qt::Key_Return);
    EXPECT_EQ(Messages().back(), "Can't insert - name is already in dictionary!");

    // Init can be neither modified nor deleted.
    for (UINT id : {ID_TMPL_STATE_MODIFY, ID_TMPL_STATE_DELETE}) {
        // Selected anew on each pass, so both buttons are tried on Init whatever the refusal
        // before did to the selection.
        view->StateList()->Select(0);
        Click(view, id);
        EXPECT_EQ(Messages().back(), "You can't modify or delete the predefined \"Init\" state!");
    }
    // A modified state moves to its sorted place.
    view->StateList()->Select(1);
    view->StateEdit()->setText(QStringLiteral("Wait"));
    Click(view, ID_TMPL_STATE_MODIFY);
    EXPECT_EQ(Drawn(view->StateList()), (std::vector<std::string>{"Init", "Fill", "Run", "Wait"}));
    EXPECT_EQ(view->StateList()->CurrentIndex(), 3);
    // Wait is still selected, and Run belongs to another state, so the refusal is about the name
    // alone.
    view->StateEdit()->setText(QStringLiteral("Run"));
    Click(view, ID_TMPL_STATE_MODIFY);
    EXPECT_EQ(Messages().back(), "Can't modify - name is already in dictionary!");
    view->StateList()->Select(1);
    Click(view, ID_TMPL_STATE_DELETE);
    EXPECT_EQ(Drawn(view->StateList()), (std::vector<std::string>{"Init", "Run", "Wait"}));

    // Saved through the document itself, unlike the command test, which uses the window's command.
    ASSERT_TRUE(view->GetTemplateDoc()->OnSaveDocument(Path("tank.tml")));
    CTemplateDoc again;
    again.m_bAutoDelete = FALSE;
    ASSERT_TRUE(again.OnOpenDocument(Path("tank.tml")));
    std::vector<std::string> states;
    for (WORD slot : again.GetStateDict().SortedSlots())
        states.push_back(again.GetStateDict().GetName(slot));
    // Init appears exactly once after the round trip.
    EXPECT_EQ(states, (std::vector<std::string>{"Init", "Run", "Wait"}));
}

TEST_F(TemplateViewTest, ListItemsAreDrawnInTheirColumns) {
    CTemplateView* view = OpenTemplate({"Run"}, {{"Fill", 3}});
    ASSERT_NE(view, nullptr);
    view->CommandList()->Select(0);
    CRecordingDC dc;
    // The flags are passed by hand, so the selected and focused look is asked for directly. The
    // item is 300 wide and 18 high, and the coordinates below derive from these two numbers.
    view->CommandList()->Draw(&dc, CRect(0, 0, 300, 18), 0, ODS_SELECTED | ODS_FOCUS);
    // The border between the columns lies at the width of the name field, so the expected
    // positions follow the layout instead of a fixed number.
    const int end = view->CommandEdit()->width();
    std::vector<std::string> table;
    // Other recorded operations are skipped; the order of these four kinds is what counts.
    for (const CDrawRecord& r : dc.Records())
        if (r.op == "FillSolidRect" || r.op == "DrawText" || r.op == "LineTo" || r.op == "DrawFocusRect")
            table.push_back(r.op + " " + r.text);
    // The background has to come first or it would cover the text, and the focus rectangle comes
    // last so that nothing is painted over it.
    EXPECT_EQ(table, (std::vector<std::string>{"FillSolidRect ", "DrawText Fill", "LineTo ", "DrawText 3",
                                                "LineTo ", "DrawFocusRect "}));
    const std::vector<const CDrawRecord*> texts = dc.Find("DrawText");
    ASSERT_EQ(texts.size(), 2u);
    // Text keeps 5 free at either side of its column and one row at the bottom for the line: 18 -
    // 1 gives 17, and 300 - 5 gives 295 for the second column.
    EXPECT_EQ(texts[0]->rect, CRect(5, 0, end - 5, 17));
    EXPECT_EQ(texts[1]->rect, CRect(end + 5, 0, 295, 17));
    EXPECT_EQ(texts[0]->textColor, GetSysColor(COLOR_HIGHLIGHTTEXT));
    EXPECT_EQ(dc.Find("FillSolidRect")[0]->color, GetSysColor(COLOR_HIGHLIGHT));
    const std::vector<const CDrawRecord*> lines = dc.Find("LineTo");
    ASSERT_EQ(lines.size(), 2u);
    // Each record holds the start and the end of its line. The first runs down the column border
    // over the full height, and the second runs along the last row, 17, over the full width.
    EXPECT_EQ(lines[0]->points, (std::vector<CPoint>{CPoint(end, 0), CPoint(end, 18)}));
    EXPECT_EQ(lines[1]->points, (std::vector<CPoint>{CPoint(0, 17), CPoint(300, 17)}));
    // A state line: the name over the whole width, in the window's colours when not selected.
    CRecordingDC state;
    // Index 1 is Run, because Init takes index 0. With no flags set there must be neither
    // highlight nor focus rectangle.
    view->StateList()->Draw(&state, CRect(0, 0, 300, 18), 1, 0);
    ASSERT_EQ(state.Find("DrawText").size(), 1u);
    EXPECT_EQ(state.Find("DrawText")[0]->text, "Run");
    EXPECT_EQ(state.Find("DrawText")[0]->rect, CRect(5, 0, 295, 17));
    EXPECT_EQ(state.Find("FillSolidRect")[0]->color, GetSysColor(COLOR_WINDOW));
    EXPECT_TRUE(state.Find("DrawFocusRect").empty());
}

TEST_F(TemplateViewTest, BuildWritesTheFilesOfTheTemplateBuild) {
    CTemplateView* view = OpenTemplate({"Run"}, {{"Fill", 3}, {"Drain", 4}});
    ASSERT_NE(view, nullptr);
    // This addition leaves the document modified, which is what makes the build ask about saving.
    Command(view, QStringLiteral("Stop"), QStringLiteral("9"), ID_TMPL_COMMAND_ADD);
    // Queued before the key is sent, because the question comes up while the key is being handled.
    m_ui->QueueAnswer(IDYES); // save the change first
    Key(view->CommandEdit(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_FALSE(view->GetTemplateDoc()->IsModified());
    EXPECT_EQ(m_ui->StatusText(), "File(s) built succesfully !") << ::testing::PrintToString(Messages());
    std::map<std::string, std::string> built;
    for (const char* file : {"tank.iod", "tank.h"}) {
        built[file] = ReadFile(Path(file));
        EXPECT_FALSE(built[file].empty()) << file;
        // Removed once read, so the files compared further down can only come from the second
        // build.
        std::filesystem::remove(Path(file));
    }
    CTemplateDoc doc;
    doc.m_bAutoDelete = FALSE;
    ASSERT_TRUE(doc.OnOpenDocument(Path("tank.tml")));
    // The document is given its path without an entry in the list of recent files.
    doc.SetPathName(Path("tank.tml"), FALSE);
    // Zero means success. This build runs on the saved file without a window, and its output has
    // to equal what the window produced.
    ASSERT_EQ(BuildTemplateDoc(doc), 0);
    for (const auto& [file, text] : built)
        EXPECT_EQ(text, ReadFile(Path(file))) << file;
    // Equal files alone would not prove that the save came first, since both builds could lack the
    // new command. Finding Stop does.
    EXPECT_NE(built["tank.h"].find("Stop"), std::string::npos);
}

TEST_F(TemplateViewTest, GenerateTemplateNumbersAGenericMachinesNamesAnew) {
    CFsmDoc* machine = OpenSample();
    ASSERT_NE(machine, nullptr);
    // Commands on the machine's own command object (slot 0), with gaps in the slots.
    CInputDict& inputs = machine->GetAllDict().GetInputDict();
    for (const auto& [name, value] : {std::pair{"Open", 12}, {"Gap", 1}, {"Close", 40}})
        inputs.AddOwned(std::make_unique<CInputName>(name, 0, WORD(value), FALSE, FALSE));
    // Open, Gap and Close took slots 3, 4 and 5. Removing Gap leaves slot 4 empty between the
    // other two.
    inputs.RemoveAt(inputs.Find("Gap"));
    CStateDict& states = machine->GetAllDict().GetStateDict();
    states.AddOwned(std::make_unique<CStateName>("Gone", short(-1)));
    states.AddOwned(std::make_unique<CStateName>("Wait", short(-1)));
    // Wait keeps its slot behind the hole left here, so a plain copy of the slot numbers would
    // show up in the result.
    states.RemoveAt(states.Find("Gone"));
    CFsmTableView* table = OpenTable(machine, 1);
    ASSERT_NE(table, nullptr);
    // The command works for a generic machine only, so this has to hold before it is run.
    ASSERT_TRUE(machine->IsGeneric());

    ASSERT_TRUE(table->RunCommand(ID_GENERATE_TEMPLATE));
    QCoreApplication::processEvents();
    ASSERT_EQ(m_tmplTemplate.GetDocuments().size(), 1u);
    auto* made = dynamic_cast<CTemplateDoc*>(m_tmplTemplate.GetDocuments().front());
    ASSERT_NE(made, nullptr);
    // The generated template has not been saved yet, so it must count as changed.
    EXPECT_TRUE(made->IsModified());
    EXPECT_EQ(made->GetPrefix(), "TNK");
    std::vector<std::tuple<WORD, std::string, int>> commands;
    for (WORD slot : made->GetCommandDict().SortedSlots()) {
        const auto* c = dynamic_cast<const CTmplCmdName*>(made->GetCommandDict().GetAt(slot));
        commands.emplace_back(slot, c->GetName(), c->GetValue());
    }
    // Only the inputs on the own command object are commands; their slots were 3 and 5.
    EXPECT_EQ(commands, (std::vector<std::tuple<WORD, std::string, int>>{{0, "Close", 40}, {1, "Open", 12}}));
    std::vector<std::pair<WORD, std::string>> made_states;
    for (WORD slot : made->GetStateDict().SortedSlots())
        made_states.emplace_back(slot, made->GetStateDict().GetName(slot));
    // Run comes from the sample machine. Wait closes up behind it, with no trace of the removed
    // state.
    EXPECT_EQ(made_states, (std::vector<std::pair<WORD, std::string>>{{0, "Init"}, {1, "Run"}, {2, "Wait"}}));
    // Counts slots and not names, so an empty slot left in between would be noticed here.
    EXPECT_EQ(made->GetCommandDict().GetSlotCount(), 2);
    // Its window shows what it holds.
    CTemplateView* view = ViewOf<CTemplateView>(made);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Drawn(view->CommandList()), (std::vector<std::string>{"Close|40", "Open|12"}));
    EXPECT_EQ(Drawn(view->StateList()), (std::vector<std::string>{"Init", "Run", "Wait"}));
    // A picture of the window is written only when this variable is set; an ordinary run leaves no
    // file.
    const QByteArray keep = qgetenv("PENDRAL_GRAB_DIR");
    if (!keep.isEmpty())
        view->parentWidget()->grab().save(QString::fromLocal8Bit(keep) + QStringLiteral("/template_view.png"));

    // A machine based on a template generates none.
    machine->GetIdDict()->GetIdAt(0)->SetDescription("PUMP");
    EXPECT_FALSE(machine->IsGeneric());
    // The refusal is seen twice, in the command's result and in the number of documents, which
    // stays at one.
    EXPECT_FALSE(table->RunCommand(ID_GENERATE_TEMPLATE));
    EXPECT_EQ(m_tmplTemplate.GetDocuments().size(), 1u);
}

} // namespace

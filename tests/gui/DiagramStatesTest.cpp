// The diagram's state commands (insert by menu and by a double click on empty space, delete with
// the arrows and rows, pick a state, the state's pictures) and Find through the machine's cells
// with the "Search string" dialog.

#include "MachineWindows.h"

#include "dictionaries/DictionaryDialogs.h"
#include "dictionaries/StateNameDlg.h"
#include "platform/qt/SelectedEdit.h"
#include "platform/qt/TextCodec.h"

#include "machineview/FindStr.h"
#include "machineview/TableStrings.h"
#include "model/diagram/FsmGraphicObject.h"
#include "model/table/Comment.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <deque>
#include <filesystem>
#include <optional>

using namespace machine_windows;

namespace {

// Answers the state-name dialog from a queue (nullopt: Cancel), as a user would: a new name typed
// into the field is appended to the dictionary before OK; a name already there is only typed.
class CQueuedStateNames : public CStateNameAsker {
public:
    bool AskStateName(CFsmDoc& doc, QWidget* parent, bool pick, std::string& name) override {
        picks.push_back(pick);
        std::optional<std::string> answer;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        // The dialog runs in a loop of its own: answered from there.
        QTimer::singleShot(0, [this, &doc, answer] { Answer(doc, answer); });
        return CStateNameAsker::AskStateName(doc, parent, pick, name);
    }
    std::deque<std::optional<std::string>> answers;
    std::vector<bool> picks;
    // How each dialog opened: the selected row from the end (1: the last) and the field's text.
    std::vector<std::pair<int, std::string>> opened;
    QImage firstLook;

private:
    static CStateNameDlg* OpenDialog() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<CStateNameDlg*>(top); dialog != nullptr && dialog->isVisible())
                return dialog;
        return nullptr;
    }
    void Answer(CFsmDoc& doc, const std::optional<std::string>& answer) {
        CStateNameDlg* dialog = OpenDialog();
        if (dialog == nullptr)
            return;
        opened.emplace_back(dialog->List()->count() - dialog->List()->currentRow(),
                            FromQt(dialog->NameEdit()->text()));
        if (firstLook.isNull())
            firstLook = dialog->grab().toImage();
        if (!answer) {
            dialog->OnCancel();
            return;
        }
        dialog->NameEdit()->setText(ToQt(*answer));
        if (!answer->empty() && doc.GetAllDict().GetStateDict().Find(*answer) == kNoSlot)
            dialog->OnAppend();
        dialog->OnOk();
    }
};

class DiagramStates : public DiagramWindow {
protected:
    void SetUp() override {
        m_previousAsker = CFsmView::StateNameAsker();
        CFsmView::StateNameAsker() = &m_names;
        OpenDiagram();
        m_ui->Clear();
    }
    void TearDown() override {
        CFindStr::Instance().CloseDialog();
        CFsmView::StateNameAsker() = m_previousAsker;
    }
    bool Enabled(UINT id) const {
        CCmdUI ui(id);
        m_view->OnCmdMsg(id, &ui);
        return ui.m_enabled;
    }
    void DoubleClick(QPoint at) {
        QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(at), m_view->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_view, &event);
    }
    CTable* Find(const std::string& name) const { return m_doc->FindStateTable(name); }
    static std::string Grabs() {
        const QByteArray dir = qgetenv("PENDRAL_GRAB_DIR");
        return dir.isEmpty() ? std::string("/tmp") : dir.toStdString();
    }

    CQueuedStateNames m_names;
    IStateNameAsker* m_previousAsker = nullptr;
};

TEST_F(DiagramStates, InsertPlacesTheNamedStateInTheMiddleOfTheVisibleArea) {
    EXPECT_TRUE(Enabled(ID_STATE_INSERT));
    m_view->ScrollVert(TRUE, 3);
    m_view->ScrollHorz(TRUE, 2);
    const QRect client = m_view->ClientRect();
    const CPoint centre = m_view->ToDiagram(QPoint(client.right() / 2, client.bottom() / 2));
    m_names.answers.push_back("Wait");
    m_doc->SetModifiedFlag(FALSE);
    ASSERT_TRUE(m_view->RunCommand(ID_STATE_INSERT));
    ASSERT_EQ(m_doc->GetTableCount(), 4);
    ASSERT_NE(Find("Wait"), nullptr);
    EXPECT_EQ(DiagramNodeOf(Find("Wait"))->m_position, centre);
    EXPECT_EQ(m_names.picks, std::vector<bool>{false});
    // From the diagram the dialog opens on its last row with an empty name field.
    ASSERT_EQ(m_names.opened.size(), 1u);
    EXPECT_EQ(m_names.opened[0], std::make_pair(1, std::string()));
    EXPECT_TRUE(m_doc->IsModified());
    m_names.firstLook.save(QString::fromStdString(Grabs() + "/pendral_statename_from_diagram.png"));

    // A double click on empty space inserts there; on a node it opens the table instead.
    const CPoint empty = centre + CSize(0, 150);
    ASSERT_EQ(DiagramTableAt(*m_doc, empty, nullptr), nullptr);
    m_names.answers.push_back("Drain");
    DoubleClick(Device(empty));
    ASSERT_NE(Find("Drain"), nullptr);
    EXPECT_EQ(DiagramNodeOf(Find("Drain"))->m_position, empty);
    DoubleClick(Device(Node(1)->m_position));
    EXPECT_EQ(m_doc->GetTableCount(), 5);
    EXPECT_NE(m_doc->FindTableView(m_doc->GetTableAt(1)), nullptr);

    // Nothing is inserted for Cancel, an empty name, or a name that has a state already.
    const struct {
        std::optional<std::string> answer;
        const char* what;
    } refused[] = {{std::nullopt, "cancel"}, {std::string(), "empty"}, {std::string("Run"), "existing"}};
    for (const auto& c : refused) {
        m_names.answers.push_back(c.answer);
        EXPECT_FALSE(m_view->InsertStateAt(10, 10)) << c.what;
        EXPECT_EQ(m_doc->GetTableCount(), 5) << c.what;
    }
    EXPECT_TRUE(m_ui->Messages().empty());
    // The numbers on the nodes follow the dictionary that the new names changed.
    for (int i = 1; i < m_doc->GetTableCount(); ++i)
        EXPECT_EQ(Node(i)->m_stateId, m_doc->GetTableAt(i)->GetStateId()) << i;
    m_main.grab().save(QString::fromStdString(Grabs() + "/pendral_diagram_inserted.png"));
}

TEST_F(DiagramStates, DeleteTakesTheArrowsAndRowsAndRefusesTheFirstState) {
    CTable* init = m_doc->GetTableAt(1);
    CTable* run = m_doc->GetTableAt(2);
    CFsmTableView* initView = OpenTable(m_doc, 1);
    ASSERT_NE(initView, nullptr);
    OpenTable(m_doc, 2);
    ASSERT_EQ(init->GetTransRowCount(), 1);
    ASSERT_EQ(Node(1)->GetOutgoing().size(), 1u);

    // The first state: the menu entry is off and the key says why.
    m_view->SetCurrentTable(init);
    EXPECT_FALSE(Enabled(ID_STATE_DELETE));
    Key(m_view, Qt::Key_Delete);
    EXPECT_EQ(m_ui->Messages(), std::vector<std::string>{"State can not be deleted !"});
    EXPECT_FALSE(m_view->DeleteState(init));
    EXPECT_FALSE(m_view->DeleteState(m_doc->GetTableAt(0)));

    // No keeps the state.
    m_view->SetCurrentTable(run);
    EXPECT_TRUE(Enabled(ID_STATE_DELETE));
    m_ui->Clear();
    m_ui->QueueAnswer(IDNO);
    Key(m_view, Qt::Key_Delete);
    EXPECT_EQ(m_ui->Messages(), std::vector<std::string>{"Do you want to delete this state ?"});
    EXPECT_EQ(m_doc->GetTableCount(), 3);

    // A faulty edit in a view that would start again stops the command with nothing changed.
    init->SetCursor(CURSOR_KEEP, FALSE);
    init->SetCursor(CURSOR_FIRST, TRUE);
    initView->ReloadEditText();
    for (int i = 0; i < 40 && initView->GetCursorKind() != FIELD_TRANS_CONDITION; ++i)
        ASSERT_TRUE(initView->NextField());
    initView->GetEditField()->SetText("Start+Stop");
    m_ui->Clear();
    m_ui->QueueAnswer(IDYES);
    EXPECT_FALSE(m_view->DeleteState(run));
    EXPECT_EQ(m_doc->GetTableCount(), 3);
    EXPECT_EQ(init->GetTransRowCount(), 1);
    EXPECT_EQ(initView->GetEditField()->GetText(), "Start+Stop");
    initView->GetEditField()->SetText("Start");

    // Yes: the state, its table view, its arrows and the row of Init that led to it go.
    m_ui->Clear();
    m_ui->QueueAnswer(IDYES);
    m_doc->SetModifiedFlag(FALSE);
    m_view->SetCurrentTable(run);
    ASSERT_TRUE(m_view->RunCommand(ID_STATE_DELETE));
    EXPECT_EQ(m_doc->GetTableCount(), 2);
    EXPECT_EQ(Find("Run"), nullptr);
    EXPECT_EQ(m_doc->GetCurrentTable(), nullptr);
    EXPECT_TRUE(Node(1)->GetOutgoing().empty());
    std::string next;
    for (WORD i = 0; i < init->GetTransRowCount(); ++i) {
        init->GetTransRow(i)->GetNextStateList()->Format(next);
        EXPECT_NE(next, "Run");
    }
    EXPECT_EQ(m_doc->FindTableView(init), initView) << "Init's view stays, showing its rows again";
    EXPECT_EQ(initView->GetTable(), init);
    EXPECT_TRUE(m_doc->IsModified());
}

TEST_F(DiagramStates, PickCentresAndHighlightsTheChosenState) {
    m_view->ScrollVert(TRUE, 5);
    m_names.answers.push_back("Run");
    ASSERT_TRUE(m_view->RunCommand(ID_DICT_STATE));
    EXPECT_EQ(m_names.picks, std::vector<bool>{true});
    EXPECT_EQ(m_doc->GetCurrentTable(), m_doc->GetTableAt(2));
    const QPoint at = Device(Node(2)->m_position);
    const QRect client = m_view->ClientRect();
    EXPECT_NEAR(at.x(), client.width() / 2, 3);
    EXPECT_NEAR(at.y(), client.height() / 2, 3);
    // An unknown name or Cancel changes nothing.
    m_view->SetCurrentTable(m_doc->GetTableAt(1));
    m_names.answers.push_back("Nowhere");
    m_names.answers.push_back(std::nullopt);
    m_view->PickState();
    m_view->PickState();
    EXPECT_EQ(m_doc->GetCurrentTable(), m_doc->GetTableAt(1));
}

TEST_F(DiagramStates, TheCurrentStatesTableAsPictureFromTheDiagram) {
    m_view->SetCurrentTable(m_doc->GetTableAt(2));
    EXPECT_TRUE(Enabled(ID_STATE_PICTURE_COPY));
    EXPECT_FALSE(Enabled(ID_EDIT_COPY));
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE));
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(m_view->RunCommand(ID_STATE_PICTURE_COPY));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasImage());
    m_ui->QueuePath(Path("run"), 1);
    ASSERT_TRUE(m_view->RunCommand(ID_STATE_PICTURE_SAVE));
    EXPECT_TRUE(std::filesystem::exists(Path("run.wmf")));
    ASSERT_FALSE(m_ui->History().empty());
    EXPECT_EQ(m_ui->History().back().kind, "file");
    m_view->SetCurrentTable(nullptr);
    EXPECT_FALSE(Enabled(ID_STATE_PICTURE_SAVE));
}

// Find over the sample: the "Always" table's comment, Init (name, entry, clear, exit, Start/On,
// Run/Start) and Run (name, ..., Init/Stop).
class DiagramFind : public DiagramStates {
protected:
    void SetUp() override {
        DiagramStates::SetUp();
        m_doc->GetTableAt(0)->GetComment()->SetText("pump notes");
    }
    // The table view that shows the hit, with its editor's selection.
    std::pair<const CTable*, std::string> Shown() const {
        auto* view = dynamic_cast<CFsmTableView*>(m_doc->FindTableView(m_doc->GetTableAt(m_view->FindPos().table)));
        if (view == nullptr)
            return {nullptr, {}};
        return {view->GetTable(), view->GetEditField()->GetSelectedText()};
    }
};

TEST_F(DiagramFind, CasesOverTheMachinesCells) {
    const struct {
        const char* text;
        bool matchCase, comments, found;
        int table, field;
        const char* selected;
    } cases[] = {
        {"start", false, false, true, 1, 4, "Start"},
        {"start", true, false, false, 0, 0, ""},
        {"Start", true, false, true, 1, 4, "Start"},
        {"notes", false, false, false, 0, 0, ""},
        {"notes", false, true, true, 0, -1, "notes"},
        {"stop", false, false, true, 2, 7, "Stop"},
        {"", false, false, false, 0, 0, ""},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        const BOOL found = m_view->FindFirst(text, c.matchCase ? TRUE : FALSE, c.comments ? TRUE : FALSE);
        ASSERT_EQ(found != FALSE, c.found) << c.text << c.matchCase << c.comments;
        if (!c.found)
            continue;
        EXPECT_EQ(m_view->FindPos().table, c.table) << c.text;
        EXPECT_EQ(m_view->FindPos().field, c.field) << c.text;
        const auto [table, selected] = Shown();
        EXPECT_EQ(table, m_doc->GetTableAt(c.table)) << c.text;
        EXPECT_EQ(selected, c.selected) << c.text;
    }
}

TEST_F(DiagramFind, NextGoesOnUntilItRunsOutAndFindStartsAgain) {
    std::string text = "START";
    ASSERT_TRUE(m_view->FindFirst(text, FALSE, FALSE));
    EXPECT_EQ(m_view->FindPos().field, 4);
    ASSERT_TRUE(m_view->FindNext(text, FALSE, FALSE));
    EXPECT_EQ(m_view->FindPos().table, 1);
    EXPECT_EQ(m_view->FindPos().field, 7);
    EXPECT_FALSE(m_view->FindNext(text, FALSE, FALSE));
    EXPECT_FALSE(m_view->FindNext(text, FALSE, FALSE)) << "keeps failing";
    ASSERT_TRUE(m_view->FindFirst(text, FALSE, FALSE));
    EXPECT_EQ(m_view->FindPos().field, 4);

    // Twice in one cell: the first occurrence, then the second.
    m_doc->GetTableAt(0)->GetComment()->SetText("ab xab");
    text = "AB";
    ASSERT_TRUE(m_view->FindFirst(text, FALSE, TRUE));
    EXPECT_EQ(Shown().second, "ab");
    EXPECT_EQ(m_view->FindPos().position, 2);
    ASSERT_TRUE(m_view->FindNext(text, FALSE, TRUE));
    EXPECT_EQ(m_view->FindPos().position, 6);
    EXPECT_EQ(m_view->FindPos().table, 0);
}

TEST_F(DiagramFind, TheDialogAimsAtTheDiagramKeepsItsHistoryAndForgetsAClosedView) {
    CFsmTableView* table = OpenTable(m_doc, 2);
    ASSERT_NE(table, nullptr);
    // Ctrl+F in the table view with "Ru" selected in the name cell: the dialog opens with it and
    // searches the whole machine through the diagram.
    table->GetEditField()->SetText("Run");
    table->GetEditField()->SetSel(0, 2);
    Key(table->GetEditField(), Qt::Key_F, Qt::ControlModifier);
    CFindStr& find = CFindStr::Instance();
    ASSERT_TRUE(find.IsOpen());
    EXPECT_EQ(find.Target(), m_view);
    EXPECT_EQ(find.TextBox()->currentText(), QStringLiteral("Ru"));
    // Enter in the text runs "&Find".
    find.TextBox()->setEditText(QStringLiteral("on"));
    Key(find.TextBox()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(Shown().first, m_doc->GetTableAt(1)) << "Init's action On";
    EXPECT_EQ(Shown().second, "On");
    find.findChild<QPushButton*>(QStringLiteral("152"))->click();
    EXPECT_EQ(m_ui->Messages(), std::vector<std::string>{"Searched-for string not found !"});
    find.grab().save(QString::fromStdString(Grabs() + "/pendral_find_dialog.png"));

    // History: the 10 newest, newest first; a string already there does not move.
    for (int i = 0; i < 11; ++i)
        find.AddToHistory("s" + std::to_string(i));
    find.AddToHistory("s5");
    ASSERT_EQ(find.History().size(), 10u);
    EXPECT_EQ(find.History().front(), "s10");
    EXPECT_EQ(find.History().back(), "s1");
    find.CloseDialog();
    m_view->OpenFind();
    EXPECT_EQ(find.TextBox()->count(), 10);
    EXPECT_EQ(find.TextBox()->currentText(), QStringLiteral("s10"));

    // The machine's windows close: the dialog disables itself and finds nothing.
    for (QMdiSubWindow* w : m_area->subWindowList())
        w->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(find.Target(), nullptr);
    EXPECT_FALSE(find.isEnabled());
    m_ui->Clear();
    EXPECT_FALSE(find.Search(true));
    EXPECT_EQ(m_ui->Messages(), std::vector<std::string>{"Searched-for string not found !"});
}

} // namespace

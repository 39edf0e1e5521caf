// The table view of a machine in a real window: drawing, scrolling, tips, the field-kind pane,
// the cursor moves, typing and committing, renaming a state, Build, and the row commands.

#include "MachineWindows.h"
#include "documents/FsmFixture.h"

#include "machineview/TableStrings.h"
#include "model/support/StringTable.h"
#include "model/table/Field.h"
#include "platform/gdi/Colors.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMouseEvent>

#include <filesystem>
#include <set>

using namespace machine_windows;
using ::testing::ElementsAre;

namespace {

// Where the grabbed pictures go for a look.
void Keep(QWidget* widget, const char* name) {
    // Without the variable nothing is written, so tests can call this freely. The result of save
    // is not checked, and a second run overwrites pictures of the same name.
    const QByteArray dir = qgetenv("PENDRAL_GRAB_DIR");
    if (!dir.isEmpty())
        widget->grab().save(QString::fromLocal8Bit(dir) + "/" + name);
}

// Opens the sample machine with the table at index 1 in a window and gives the tests its view and
// cell editor. Tests act through key events, commands or direct calls, then look at the editor,
// the table model, the document or the messages kept by m_ui. The helpers work through m_view, so
// a test that turns to another table must switch m_view and m_edit together.
class TableView : public MachineWindows {
protected:
    // m_extraRows is read here, so a derived fixture has to set it in its constructor. The
    // messages are cleared last, so that tests see only what they cause themselves.
    void SetUp() override {
        m_doc = OpenSample(m_extraRows);
        ASSERT_NE(m_doc, nullptr);
        m_view = OpenTable(m_doc, 1);
        ASSERT_NE(m_view, nullptr);
        m_edit = m_view->GetEditField();
        m_ui->Clear();
    }
    CTable* Table() const { return m_view->GetTable(); }
    // The table of the state Run, with its cursor on the state name, as the view under test.
    CFsmTableView* OpenRunStateName() {
        // m_view is switched before GoTo is called, because GoTo moves the cursor of whatever
        // m_view points to.
        CFsmTableView* run = OpenTable(m_doc, 2);
        EXPECT_NE(run, nullptr);
        m_view = run;
        m_edit = run->GetEditField();
        GoTo(FIELD_STATE_NAME);
        return run;
    }
    // The cursor's field kind and row number.
    std::pair<int, int> Where() const { return {Table()->GetCursorKind(), Table()->GetCursorRowNumber()}; }
    // Puts the cursor on the first field of the kind, from the comment.
    void GoTo(int kind) {
        // The cursor is set in the table directly, not by leaving the cell, so GoTo also works
        // while the editor holds text that CommitEdit refuses. The editor has to be reloaded
        // before NextField, or it would still hold the text of the former cell.
        Table()->SetCursor(CURSOR_KEEP, FALSE);
        Table()->SetCursor(CURSOR_FIRST, TRUE);
        m_view->ReloadEditText();
        // The limit of 40 ends the walk when the table has no field of that kind, as the cursor
        // stays put on the last field. A failed ASSERT returns from GoTo only; the calling test
        // goes on.
        for (int i = 0; i < 40 && m_view->GetCursorKind() != kind; ++i)
            ASSERT_TRUE(m_view->NextField());
        ASSERT_EQ(m_view->GetCursorKind(), kind);
    }
    // Reads the stored text from the table, which differs from the editor while an edit is pending
    // or refused: the editor can show "Start & Nowhere" while this still gives "Start".
    std::string CellText() const {
        std::string text;
        Table()->GetCursorText(text, 0);
        return text;
    }

    // Rows added to the sample when SetUp opens it; a change after that has no effect.
    int m_extraRows = 0;
    CFsmDoc* m_doc = nullptr;
    CFsmTableView* m_view = nullptr;
    CEditField* m_edit = nullptr;
};

TEST_F(TableView, DrawsTheTableWithTheEditorOverTheCursorCell) {
    Keep(m_view, "table.png");
    EXPECT_EQ(m_view->GetCursorKind(), FIELD_COMMENT);
    // Taken while the cursor is still on the comment. The pixel looked up in it is worked out
    // after GoTo, so the two fit only as long as that move neither scrolls nor changes the layout.
    const QImage picture = m_view->grab().toImage();
    // The dummy cell of the transition row is filled with the button-face colour.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const CSize cell = m_view->GetCharCellSize();
    CRect rect;
    GoTo(FIELD_TRANS_CONDITION);
    rect = m_view->GetCursorCellRect();
    // Three characters right of the condition cell and a little below the middle of its first
    // line, which lies inside the dummy cell.
    const QPoint inDummy(rect.right + 3 * cell.cx, rect.top + cell.cy / 2 + 2);
    EXPECT_EQ(QColor(picture.pixel(inDummy)), QColor(GetRValue(face), GetGValue(face), GetBValue(face)));
    // The editor stands over the cursor cell.
    EXPECT_EQ(m_edit->geometry(), QRect(rect.left, rect.top, rect.Width(), rect.Height()));
}

// The editor sat half a line below its cell and covered the next row's top line; on first open
// it hid the table's top border.
TEST_F(TableView, EditorLiesExactlyOverItsCell) {
    const int cy = m_view->GetCharCellSize().cy;
    // A grey value below 100 of 255 counts as a drawn line, anything lighter as background.
    auto darkAt = [](const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 100; };
    // On the comment: the table's top line just below the editor, in sight.
    const int topLine = cy + cy / 2 - 1;
    EXPECT_EQ(m_edit->geometry().bottom(), topLine - 1);
    EXPECT_TRUE(darkAt(m_view->grab().toImage(), 60, topLine));
    // On a cell: from the line below its frame's top line to above the next row's top line, its
    // text where the row's other cells have theirs.
    GoTo(FIELD_INPUT_CONDITION);
    // The checks look at the pixel rows just outside the editor, top() - 1 and bottom() + 1, and
    // expect lines there; its own first row must be free of one.
    const QRect placed = m_edit->geometry();
    const QImage picture = m_view->grab().toImage();
    const int x = placed.left() + 3;
    EXPECT_TRUE(darkAt(picture, x, placed.top() - 1)) << "the frame's top line above the editor";
    EXPECT_TRUE(darkAt(picture, x, placed.bottom() + 1)) << "the next row's line below it";
    EXPECT_FALSE(darkAt(picture, x, placed.top())) << "the editor's own first row";
}

// The cell editor lacked what a text field on this desktop has: Ctrl+Z and the middle-click paste.
TEST_F(TableView, CellEditorUndoesWithCtrlZAndPastesTheSelectionOnAMiddleClick) {
    GoTo(FIELD_TRANS_CONDITION);
    const std::string before = m_edit->GetText();
    // The caret goes behind the text, so the typed characters are appended and the expected
    // strings are plain sums.
    m_edit->SetSel(int(before.size()), int(before.size()));
    Type(m_edit, "&Stop");
    ASSERT_EQ(m_edit->GetText(), before + "&Stop");
    // One undo takes back one typed character, here the "p", not the whole word.
    Key(m_edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m_edit->GetText(), before + "&Sto");
    // Four more undos are enough to remove "&Sto". The other six find nothing left and must not go
    // behind the text the cell was loaded with.
    for (int i = 0; i < 10; ++i)
        Key(m_edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m_edit->GetText(), before);
    EXPECT_FALSE(m_edit->IsModified()) << "undone to the cell's own text";

    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard->supportsSelection())
        return; // the platform has no primary selection
    clipboard->setText(QStringLiteral("Stop"), QClipboard::Selection);
    // Two pixels from the left edge is in front of the first character. The paste has to go where
    // the click is, not where the caret was, hence "Stop" comes first.
    const QPointF at(2, m_edit->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, m_edit->mapToGlobal(at), Qt::MiddleButton,
                      Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(m_edit, &press);
    EXPECT_EQ(m_edit->GetText(), "Stop" + before);
}

TEST_F(TableView, FontLineHeightIsEvenAndSharedByEveryView) {
    const CSize first = m_view->GetCharCellSize();
    // An even height makes half a line a whole number of pixels; the table's top edge is placed
    // with cy / 2.
    EXPECT_EQ(first.cy % 2, 0);
    CFsmTableView* other = OpenTable(m_doc, 2);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetCharCellSize(), first);
    EXPECT_EQ(Diagram(m_doc)->GetCharCellSize(), first);
}

TEST_F(TableView, ChangedFontReachesEveryMachineView) {
    CFsmTableView* other = OpenTable(m_doc, 2);
    ASSERT_NE(other, nullptr);
    // The table font is shared by the application and not owned by one view, so it would outlive
    // this test. The last line puts it back for the tests that follow in the same process.
    const std::optional<LOGFONT> before = CFsmView::AppTableFont();
    LOGFONT larger = m_view->GetLogFont();
    // In a LOGFONT a negative height gives the character height and a positive one the cell
    // height. Going away from zero enlarges both: -16 becomes -23, and 16 becomes 23.
    larger.lfHeight = larger.lfHeight < 0 ? larger.lfHeight - 7 : larger.lfHeight + 7;
    CFsmView::ApplyTableFontToAll(m_area, larger);
    const CSize cell = m_view->GetCharCellSize();
    EXPECT_EQ(cell.cy % 2, 0);
    EXPECT_EQ(other->GetCharCellSize(), cell);
    EXPECT_EQ(Diagram(m_doc)->GetCharCellSize(), cell);
    EXPECT_EQ(m_view->GetLogFont(), *CFsmView::AppTableFont());
    // The editor stands over the cursor cell of the new grid.
    const CRect rect = m_view->GetCursorCellRect();
    EXPECT_EQ(m_edit->geometry(), QRect(rect.left, rect.top, rect.Width(), rect.Height()));
    CFsmView::ApplyTableFontToAll(m_area, *before);
}

TEST_F(TableView, ShortTableNeverScrollsAndColumnsStayInRange) {
    // The whole table fits the window, so neither direction may move the top line from 0.
    m_view->ScrollLines(10);
    EXPECT_EQ(m_view->GetTopLine(), 0);
    m_view->ScrollLines(-3);
    EXPECT_EQ(m_view->GetTopLine(), 0);
    m_view->ScrollColumns(-4);
    EXPECT_EQ(m_view->GetLeftColumn(), 0);
    m_view->GetParentFrame(); // the frame is as wide as the table: nothing to scroll
    dynamic_cast<QWidget*>(m_view->GetParentFrame())->resize(300, 300);
    // The resize has to be handled before the columns are counted, since GetVisibleColumns depends
    // on the width of the window.
    QCoreApplication::processEvents();
    m_view->ScrollColumns(1000);
    // The left column stops where the last column is still in view: with 80 columns and 30 of them
    // visible, that is 50, however large the step was.
    EXPECT_EQ(m_view->GetLeftColumn(), kTableColumns - m_view->GetVisibleColumns());
    m_view->ScrollColumns(-1000);
    EXPECT_EQ(m_view->GetLeftColumn(), 0);
}

class LongTableView : public TableView {
protected:
    // The constructor runs before SetUp, so the sample is already opened with the extra rows.
    LongTableView() { m_extraRows = 40; }
};

TEST_F(LongTableView, ScrollStopsAtBothEndsAndPageDownKeepsTheTableInView) {
    const int total = m_view->GetTotalLines();
    const int visible = m_view->GetVisibleRows();
    ASSERT_GT(total, visible + 20);
    m_view->ScrollLines(10);
    EXPECT_EQ(m_view->GetTopLine(), 10);
    // Asks for 500 more lines in steps of 10. The top line must stop at total - visible: 100 lines
    // with 30 visible stop at 70.
    for (int i = 0; i < 50; ++i)
        m_view->ScrollLines(10);
    EXPECT_EQ(m_view->GetTopLine(), total - visible);
    EXPECT_GE(total - m_view->GetTopLine(), visible - 2);
    m_view->ScrollLines(-1000);
    EXPECT_EQ(m_view->GetTopLine(), 0);
    // A cursor move below the window scrolls it into view.
    for (int i = 0; i < 30; ++i)
        m_view->CursorDown();
    // The cell rectangle is in window coordinates, so a top of 0 or more and a bottom within the
    // height mean that the cursor cell is wholly in view.
    const CRect cell = m_view->GetCursorCellRect();
    EXPECT_GT(m_view->GetTopLine(), 0);
    EXPECT_GE(cell.top, 0);
    EXPECT_LE(cell.bottom, m_view->height());
}

TEST_F(TableView, TipNamesTheFieldKindUnderTheMouse) {
    // Holds the last tip found for each kind while a grid of points, 5 pixels apart across and 3
    // down, is tried. A kind that no point hits gives an empty string below and fails its
    // comparison.
    std::map<int, std::string> seen;
    for (int y = 0; y < m_view->height(); y += 3)
        for (int x = 0; x < m_view->width(); x += 5) {
            const int kind = m_view->FieldKindAt(CPoint(x, y));
            seen[kind] = m_view->GetTipText(CPoint(x, y));
        }
    EXPECT_EQ(seen[0], "State");
    EXPECT_EQ(seen[1], "Entry action");
    EXPECT_EQ(seen[3], "eXit action");
    EXPECT_EQ(seen[4], "Input action condition");
    EXPECT_EQ(seen[5], "Input action");
    EXPECT_EQ(seen[6], "Next state");
    EXPECT_EQ(seen[7], "Transition condition");
    EXPECT_EQ(seen[8], "Comment");
    // Kind 2 is not expected in the scan of the window, so its text is asked for by number.
    EXPECT_EQ(CFsmTableView::TipTextOf(2), "Clear action");
    // Right of the table and below it there is no field.
    EXPECT_EQ(m_view->GetTipText(CPoint(m_view->width() - 2, 5)), "");
    EXPECT_EQ(m_view->GetTipText(CPoint(5, m_view->GetTotalLines() * m_view->GetCharCellSize().cy + 40)), "");
}

TEST_F(TableView, FieldKindPaneFollowsTheCursorAndIsEmptyOutsideATableView) {
    // The main frame's pane shows the string of the kind the active view reports.
    for (int kind : {0, 1, 3, 4, 5, 6, 7, 8}) {
        GoTo(kind);
        EXPECT_EQ(m_view->GetCursorFieldKind(), kind);
    }
    EXPECT_EQ(Diagram(m_doc)->GetCursorFieldKind(), -1);
}

TEST_F(TableView, KeysAndClicksMoveTheCursor) {
    struct Case {
        const char* name;
        int startKind;
        int key; // 0: a click at the point
        Qt::KeyboardModifiers mods;
        int endKind;
        // In this table the comment has row number -1, the name and the actions beside it 0, the
        // single input row 1 and the single transition row 2.
        int endRow;
    };
    const Case cases[] = {
        {"Up on the comment stays", FIELD_COMMENT, Qt::Key_Up, Qt::NoModifier, FIELD_COMMENT, -1},
        {"Shift+Tab on the first field stays", FIELD_COMMENT, Qt::Key_Backtab, Qt::ShiftModifier,
         FIELD_COMMENT, -1},
        {"Tab from the comment", FIELD_COMMENT, Qt::Key_Tab, Qt::NoModifier, FIELD_STATE_NAME, 0},
        {"Down from the comment", FIELD_COMMENT, Qt::Key_Down, Qt::NoModifier, FIELD_STATE_NAME, 0},
        {"Tab from the name", FIELD_STATE_NAME, Qt::Key_Tab, Qt::NoModifier, FIELD_ENTRY_ACTION, 0},
        {"Right at the end of a condition", FIELD_INPUT_CONDITION, Qt::Key_Right, Qt::NoModifier,
         FIELD_INPUT_ACTION, 1},
        {"Down keeps the column", FIELD_INPUT_CONDITION, Qt::Key_Down, Qt::NoModifier, FIELD_TRANS_CONDITION,
         2},
        {"Up from a next state", FIELD_NEXT_STATE, Qt::Key_Up, Qt::NoModifier, FIELD_INPUT_CONDITION, 1},
        {"Tab on the last field stays", FIELD_TRANS_CONDITION, Qt::Key_Tab, Qt::NoModifier,
         FIELD_TRANS_CONDITION, 2},
        {"Down on the last row stays", FIELD_TRANS_CONDITION, Qt::Key_Down, Qt::NoModifier,
         FIELD_TRANS_CONDITION, 2},
        {"Page Down is ignored", FIELD_INPUT_ACTION, Qt::Key_PageDown, Qt::NoModifier, FIELD_INPUT_ACTION, 1},
    };
    for (const Case& c : cases) {
        GoTo(c.startKind);
        // Right leaves a cell only from the end of its text; further left it would just move the
        // caret.
        if (c.key == Qt::Key_Right)
            m_edit->SetSel(int(m_edit->GetText().size()), int(m_edit->GetText().size()));
        Key(m_edit, c.key, c.mods);
        EXPECT_EQ(Where(), std::make_pair(c.endKind, c.endRow)) << c.name;
    }
    // Left at the start of a cell goes back with the caret at the end of the text.
    GoTo(FIELD_INPUT_ACTION);
    // The mirror case of Right: the caret has to stand before the first character for Left to
    // leave the cell.
    m_edit->SetSel(0, 0);
    Key(m_edit, Qt::Key_Left);
    EXPECT_EQ(m_view->GetCursorKind(), FIELD_INPUT_CONDITION);
    EXPECT_EQ(m_edit->GetCaret(), int(m_edit->GetText().size()));
    // Codes 5 and 6 leave the cursor where it is.
    EXPECT_TRUE(m_view->NextTable());
    EXPECT_EQ(m_view->GetCursorKind(), FIELD_INPUT_CONDITION);

    // A click on the next-state cell moves there; a click right of column 80 does nothing.
    GoTo(FIELD_COMMENT);
    CRect nextState;
    // The rectangle can be read only while the cursor is on the cell. The cursor then goes back to
    // the comment, so that the click has a move to make.
    GoTo(FIELD_NEXT_STATE);
    nextState = m_view->GetCursorCellRect();
    GoTo(FIELD_COMMENT);
    m_view->ClickAt(0, CPoint(nextState.left + 4, nextState.top + 4));
    EXPECT_EQ(m_view->GetCursorKind(), FIELD_NEXT_STATE);
    const CSize cell = m_view->GetCharCellSize();
    // Three pixels past the last column: with characters 8 pixels wide and 80 columns, x is 643.
    // The cursor has to stay on the next state chosen by the click before.
    m_view->ClickAt(0, CPoint(kTableColumns * cell.cx + 3, nextState.top + 4));
    EXPECT_EQ(m_view->GetCursorKind(), FIELD_NEXT_STATE);
}

TEST_F(TableView, TypingGoesThroughTheFilterOfTheField) {
    // Typed at the start of each field: only the comment takes "+" and "!"; the state name
    // takes nothing.
    const std::pair<int, const char*> cases[] = {
        {FIELD_COMMENT, "a+b!"},     {FIELD_STATE_NAME, "Init"},         {FIELD_ENTRY_ACTION, "ab"},
        {FIELD_EXIT_ACTION, "ab"},   {FIELD_INPUT_CONDITION, "abStart"}, {FIELD_INPUT_ACTION, "abOn"},
        {FIELD_NEXT_STATE, "abRun"}, {FIELD_TRANS_CONDITION, "abStart"},
    };
    for (const auto& [kind, expected] : cases) {
        GoTo(kind);
        if (kind == FIELD_ENTRY_ACTION)
            Keep(m_view, "entry.png");
        // Whatever passes the filter lands in front of the cell's own text: in the transition
        // condition "a+b!" shrinks to "ab" and gives "abStart". The entry and exit actions are
        // empty, so only "ab" is left there.
        m_edit->SetSel(0, 0);
        Type(m_edit, "a+b!");
        EXPECT_EQ(m_edit->GetText(), expected) << kind;
        // Takes the typed text back, so that no case leaves its letters in the sample.
        Key(m_edit, Qt::Key_Escape);
    }
    GoTo(FIELD_TRANS_CONDITION);
    m_edit->SetSel(0, int(m_edit->GetText().size()));
    // The filter judges single characters, not grammar, so operators, brackets, the underscore,
    // digits and blanks all get through although the whole need not parse.
    Type(m_edit, "Stop|(Start)_&9 ");
    EXPECT_EQ(m_edit->GetText(), "Stop|(Start)_&9 ");
    // Escape restores what the cell had when the cursor arrived.
    Key(m_edit, Qt::Key_Escape);
    EXPECT_EQ(m_edit->GetText(), "Start");
    // The state name is locked: Backspace and Delete change nothing, and no name goes in.
    GoTo(FIELD_STATE_NAME);
    Key(m_edit, Qt::Key_Delete);
    // Moves the caret behind the name, so that Backspace has a character it could delete and the
    // lock is really tried.
    Key(m_edit, Qt::Key_End);
    Key(m_edit, Qt::Key_Backspace);
    EXPECT_EQ(m_edit->GetText(), "Init");
    EXPECT_FALSE(m_view->CanInsertName());
}

TEST_F(TableView, TypedConditionIsStoredAndGrowsTheCellWhenItWraps) {
    GoTo(FIELD_TRANS_CONDITION);
    // Taken before typing. The cell starts with one line, so an editor of 3 lines must add 3 - 1 =
    // 2 lines to the table.
    const int lines = m_view->GetTotalLines();
    m_edit->SetSel(0, int(m_edit->GetText().size()));
    Type(m_edit, "Start & Stop | Start & Stop | Start & Stop | Start");
    EXPECT_GT(m_edit->GetLineCount(), 1);
    Keep(m_view, "grown.png");
    EXPECT_EQ(Table()->GetCursorFieldHeight(), m_edit->GetLineCount());
    EXPECT_EQ(m_view->GetTotalLines(), lines + m_edit->GetLineCount() - 1);
    // Typing alone already marks the document, as the edit is committed only on the next line.
    EXPECT_TRUE(m_doc->IsModified());
    ASSERT_TRUE(m_view->CommitEdit(FALSE));
    EXPECT_EQ(CellText().substr(0, 12), "Start & Stop");
}

TEST_F(TableView, EditorWrapsAsTheCellIsMeasured) {
    GoTo(FIELD_INPUT_ACTION);
    m_edit->SetSel(0, int(m_edit->GetText().size()));
    Type(m_edit, "On On On On On On On On On On On On On On On On On On On On On");
    ASSERT_GT(m_edit->GetLineCount(), 2);
    // The editor's own count is kept, to compare it with the height that Rebuild measures from the
    // stored text. Both must break lines at the same places, or the editor would not fit its cell.
    const int lines = m_edit->GetLineCount();
    ASSERT_TRUE(m_view->CommitEdit(FALSE));
    m_view->Rebuild(FALSE); // every height measured again from the texts
    EXPECT_EQ(Table()->GetCursorFieldHeight(), lines);
    EXPECT_EQ(m_edit->GetLineCount(), lines);
    EXPECT_EQ(m_edit->GetText().find('\r'), std::string::npos); // no wrap breaks in the text
}

TEST_F(TableView, PasteIsNotFilteredAndGrowsTheCellFirst) {
    GoTo(FIELD_TRANS_CONDITION);
    m_edit->SetSel(0, int(m_edit->GetText().size()));
    // Typing would drop the "+", as the filter does not let it into a condition. The pasted one
    // stays in the editor and is refused only when the cell is committed.
    QApplication::clipboard()->setText(QStringLiteral("Start+Stop"));
    Key(m_edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(m_edit->GetText(), "Start+Stop");
    EXPECT_FALSE(m_view->CommitEdit(FALSE));
    // TEXT_CHECK_ONLY tests the text without storing it and returns the position of the error
    // counted from 1, while the caret counts from 0. An error at 6 puts the caret at 5.
    EXPECT_EQ(m_edit->GetCaret(), Table()->SetCursorText("Start+Stop", TEXT_CHECK_ONLY) - 1);

    // Five lines into a one-line cell: four more lines.
    GoTo(FIELD_INPUT_ACTION);
    const int total = m_view->GetTotalLines();
    m_edit->SetSel(0, int(m_edit->GetText().size()));
    QApplication::clipboard()->setText(QStringLiteral("On\nOn\nOn\nOn\nOn"));
    Key(m_edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(m_edit->GetLineCount(), 5);
    EXPECT_EQ(Table()->GetCursorFieldHeight(), 5);
    EXPECT_EQ(m_view->GetTotalLines(), total + 4);
}

// Copy, cut and paste by their second keys (the command table's) as by Ctrl+C, X and V.
TEST_F(TableView, CopyCutAndPasteTakeTheirSecondKeys) {
    GoTo(FIELD_INPUT_ACTION);
    m_edit->SetSel(0, int(m_edit->GetText().size()));
    Type(m_edit, "On");
    m_edit->SetSel(0, 2);
    // Emptied first, so that the "On" found afterwards can only come from this copy.
    QApplication::clipboard()->clear();
    Key(m_edit, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("On"));
    // The copy left "On" selected, so Shift+Delete has something to cut, and the two pastes then
    // go into an empty cell.
    Key(m_edit, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(m_edit->GetText(), "");
    Key(m_edit, Qt::Key_Insert, Qt::ShiftModifier);
    Key(m_edit, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(m_edit->GetText(), "OnOn");
}

// A paste that windows-1250 cannot hold: refused with the beep in a name field, kept with "?" and
// one status text in a comment.
TEST_F(TableView, PasteOfCharactersTheCodePageLacks) {
    const struct {
        int kind;
        bool refused;
    } cases[] = {
        {FIELD_TRANS_CONDITION, true},
        {FIELD_INPUT_ACTION, true},
        {FIELD_COMMENT, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        GoTo(c.kind);
        m_edit->SetSel(0, int(m_edit->GetText().size()));
        const std::string before = m_edit->GetText();
        // Cleared after GoTo and for each case, so the history holds only what this paste caused.
        m_ui->Clear();
        QApplication::clipboard()->setText(QString::fromUtf8("a\xD0\x96\xD1\x83"));
        Key(m_edit, Qt::Key_V, Qt::ControlModifier);
        std::vector<std::string> kinds;
        for (const CHeadlessUi::Shown& shown : m_ui->History())
            kinds.push_back(shown.kind == "status" ? shown.kind + " " + shown.text : shown.kind);
        if (c.refused) {
            EXPECT_EQ(m_edit->GetText(), before);
            EXPECT_EQ(kinds, std::vector<std::string>{"beep"});
        } else {
            EXPECT_EQ(m_edit->GetText(), "a??");
            EXPECT_EQ(
                kinds,
                std::vector<std::string>{
                    "status Characters that the file's character set cannot hold were replaced by \"?\"."});
        }
    }
}

TEST_F(TableView, BadConditionKeepsTheEditorWithTheCaretAtTheError) {
    GoTo(FIELD_TRANS_CONDITION);
    m_edit->SetSel(0, int(m_edit->GetText().size()));
    Type(m_edit, "Start & Nowhere");
    // The table is asked for the error position itself, so the test does not fix where the parser
    // reports it. Positions count from 1, and the caret expected below is one less.
    const int error = Table()->SetCursorText("Start & Nowhere", TEXT_CHECK_ONLY);
    ASSERT_GT(error, 0);
    Key(m_edit, Qt::Key_Tab);
    EXPECT_EQ(m_view->GetCursorKind(), FIELD_TRANS_CONDITION);
    EXPECT_EQ(m_edit->GetText(), "Start & Nowhere");
    EXPECT_EQ(m_edit->GetCaret(), error - 1);
    // The refused text stays in the editor only; the table keeps the last condition that parsed.
    EXPECT_EQ(CellText(), "Start");
    EXPECT_TRUE(std::any_of(m_ui->History().begin(), m_ui->History().end(),
                            [](const CHeadlessUi::Shown& s) { return s.kind == "beep"; }));
    // Commands end there too.
    EXPECT_FALSE(m_view->CommitEdit(FALSE));
    // A command has to store the pending edit first. As that fails, no row is added and the count
    // stays 1.
    m_view->RunCommand(ID_ROW_INSERT);
    EXPECT_EQ(Table()->GetTransRowCount(), 1);
}

TEST_F(TableView, RenamingAStateAsks) {
    CFsmTableView* run = OpenTable(m_doc, 2);
    ASSERT_NE(run, nullptr);
    m_view = run;
    m_edit = run->GetEditField();
    struct Case {
        const char* name;
        const char* typed;
        int answer;
        const char* cell;
        std::vector<std::string> messages;
    };
    // The order matters: the first two cases must leave the name as "Run" for the next one, so the
    // case that really renames comes last. The checks after the loop look at its result.
    const Case cases[] = {
        {"No keeps the old name", "Go", IDNO, "Run", {"Change state name ?"}},
        {"a name held by another state",
         "Init",
         IDYES,
         "Run",
         {"Change state name ?", "Can't change state name!"}},
        {"Yes renames", "Go", IDYES, "Go", {"Change state name ?"}},
    };
    for (const Case& c : cases) {
        GoTo(FIELD_STATE_NAME);
        m_ui->Clear();
        m_edit->SetSel(0, int(m_edit->GetText().size()));
        ASSERT_TRUE(run->InsertText(c.typed, 2)) << c.name; // from the name lists, under the lock
        // The answer has to be waiting before NextField, because the question is asked while the
        // cursor leaves the cell.
        m_ui->QueueAnswer(c.answer);
        const BOOL moved = run->NextField();
        EXPECT_EQ(m_ui->Messages(), c.messages) << c.name;
        // The cursor moves on after No, which drops the new name, and after a rename that worked,
        // where cell and typed text agree. With Yes and "Init" the cell is still "Run", so it must
        // stay.
        EXPECT_EQ(moved, c.answer == IDNO || std::string(c.cell) == c.typed) << c.name;
        if (!moved)
            m_edit->SetText(CellText());
        std::string name;
        Table()->GetStateName(name);
        EXPECT_EQ(name, c.cell) << c.name;
    }
    EXPECT_EQ(dynamic_cast<QWidget*>(run->GetParentFrame())->windowTitle().toStdString(),
              "tank.fsm : State: Go");
    EXPECT_NE(m_doc->GetAllDict().GetStateDict().Find("Go"), kNoSlot);
    EXPECT_EQ(m_doc->GetAllDict().GetStateDict().Find("Run"), kNoSlot);
}

// The renaming replaced the dictionary entry before the empty name was refused, leaving a state
// without a name.
TEST_F(TableView, EmptyStateNameIsRefusedBeforeTheDictionaryChanges) {
    CFsmTableView* run = OpenRunStateName();
    m_edit->SetStateNameLock(false); // as after a jump onto the name
    m_edit->SetSel(0, int(m_edit->GetText().size()));
    // Deletes the selected text as a whole; with the lock on, Backspace would change nothing.
    m_edit->TypeChar('\b');
    ASSERT_EQ(m_edit->GetText(), "");
    m_ui->Clear();
    // The only message expected is the refusal, so the question must not come up at all. Should it
    // be asked anyway, this Yes would let the renaming go on and the dictionary checks would show
    // it.
    m_ui->QueueAnswer(IDYES);
    EXPECT_FALSE(run->NextField());
    EXPECT_THAT(m_ui->Messages(), ElementsAre("Can't change state name!"));
    const CStateDict& states = m_doc->GetAllDict().GetStateDict();
    EXPECT_NE(states.Find("Run"), kNoSlot);
    EXPECT_EQ(states.Find(""), kNoSlot);
    std::string name;
    Table()->GetStateName(name);
    EXPECT_EQ(name, "Run");
}

// Escape marked the editor modified, so leaving the cell counted as an edit.
TEST_F(TableView, EscapeLeavesTheCellUnedited) {
    GoTo(FIELD_TRANS_CONDITION);
    const std::string before = CellText();
    m_edit->TypeChar('x');
    EXPECT_TRUE(m_edit->IsModified());
    // 27 is the character code of Escape, given straight to the editor instead of as a key event.
    m_edit->TypeChar(27);
    EXPECT_EQ(m_edit->GetText(), before);
    EXPECT_FALSE(m_edit->IsModified());
    // Typing the "x" may have marked the document, so the flag is reset here. If it is set again
    // afterwards, leaving the cell counted as an edit.
    m_doc->SetModifiedFlag(FALSE);
    EXPECT_TRUE(m_view->NextField());
    EXPECT_FALSE(m_doc->IsModified());
}

TEST_F(TableView, FocusLossStoresNoStateName) {
    CFsmTableView* run = OpenRunStateName();
    // Selects the three letters of "Run", so that the inserted name replaces them.
    m_edit->SetSel(0, 3);
    run->InsertText("Init", 2);
    // Called directly, so the test does not depend on how the platform hands out focus. A new name
    // is stored only by leaving the cell, where the user is asked, so the cell must still give
    // "Run".
    run->StoreEditOnFocusLoss();
    EXPECT_EQ(CellText(), "Run");
}

TEST_F(TableView, CtrlBBuildsTheFilesAndSaysSo) {
    GoTo(FIELD_TRANS_CONDITION);
    m_edit->SetSel(0, int(m_edit->GetText().size()));
    Type(m_edit, "Start&Stop");
    // The typed condition has not been committed yet, so the build has to take it from the editor.
    // The modified flag is clear afterwards.
    Key(m_edit, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(m_ui->StatusText(), "File(s) built succesfully !");
    EXPECT_FALSE(m_doc->IsModified());
    std::set<std::string> files;
    // Only the file names are gathered. The header's name is left open: one file ending in ".h" is
    // enough.
    for (const auto& entry : std::filesystem::directory_iterator(Path("")))
        files.insert(entry.path().filename().string());
    for (const char* name : {"tank.fsm", "tank.str", "tank.iod", "tank.xml"})
        EXPECT_TRUE(files.count(name)) << name;
    EXPECT_TRUE(
        std::any_of(files.begin(), files.end(), [](const std::string& f) { return f.ends_with(".h"); }));
}

TEST_F(TableView, BuildStopsAtAnEditThatDoesNotParse) {
    GoTo(FIELD_TRANS_CONDITION);
    m_edit->SetSel(0, int(m_edit->GetText().size()));
    Type(m_edit, "Nowhere");
    // The command goes to the diagram, not to the view being edited, so the build has to find the
    // pending edit in another window of the same document.
    Diagram(m_doc)->RunCommand(ID_FSM_BUILD);
    EXPECT_EQ(m_edit->GetText(), "Nowhere");
    EXPECT_EQ(m_edit->GetCaret(), 0);
    // The build stops before it writes anything to tank.str, and the document stays modified.
    EXPECT_FALSE(std::filesystem::exists(Path("tank.str")));
    EXPECT_TRUE(m_doc->IsModified());
}

TEST_F(TableView, GrammarErrorPutsTheCursorOnTheFaultyCell) {
    // A transition without a condition in the other state's table.
    CTable* run = m_doc->GetTableAt(2);
    // The list is emptied in the model directly, since the editor would check the text. No window
    // shows this table yet.
    SetList(run->GetTransRow(0)->GetConditionList(), "");
    m_ui->QueueAnswer(IDOK);
    Key(m_edit, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(m_ui->StatusText(), "Export failed!");
    // Only the table at index 1 was open, so finding a view here means that the failed build
    // opened one for the faulty table.
    auto* shown = dynamic_cast<CFsmTableView*>(m_doc->FindTableView(run));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetCursorKind(), FIELD_TRANS_CONDITION);
    EXPECT_FALSE(std::filesystem::exists(Path("tank.xml")));
}

TEST_F(TableView, RowCommandsAndTheirEnableRules) {
    // Asks the view for the state of a command without running it; the answer comes back in
    // m_enabled.
    auto enabled = [this](UINT id) {
        CCmdUI ui(id);
        m_view->OnCmdMsg(id, &ui);
        return ui.m_enabled;
    };
    GoTo(FIELD_COMMENT);
    EXPECT_FALSE(enabled(ID_ROW_INSERT));
    GoTo(FIELD_STATE_NAME);
    EXPECT_FALSE(enabled(ID_ROW_INSERT));
    EXPECT_FALSE(enabled(ID_STATE_INSERT));
    EXPECT_FALSE(enabled(ID_STATE_DELETE));

    // F9 on an input row: an empty row above, with the cursor on it.
    GoTo(FIELD_INPUT_ACTION);
    const int lines = m_view->GetTotalLines();
    Key(m_edit, Qt::Key_F9);
    EXPECT_EQ(Table()->GetInputRowCount(), 2);
    // The new row takes number 1 and the old one becomes 2. An empty row adds two lines to the
    // table, one more than its single line of text.
    EXPECT_EQ(Table()->GetCursorRowNumber(), 1);
    EXPECT_EQ(m_edit->GetText(), "");
    EXPECT_EQ(m_view->GetTotalLines(), lines + 2);
    EXPECT_TRUE(m_doc->IsModified());
    // Move it down below the old row, and back.
    EXPECT_TRUE(enabled(ID_ROW_MOVE_DOWN));
    m_view->RunCommand(ID_ROW_MOVE_DOWN);
    EXPECT_EQ(Table()->GetCursorRowNumber(), 2);
    // Row 2 is now the last input row. Transition rows follow it, but a row cannot move out of its
    // own part of the table, so the command is off.
    EXPECT_FALSE(enabled(ID_ROW_MOVE_DOWN));

    // Shift+F9 on the last transition row appends one at the end.
    GoTo(FIELD_TRANS_CONDITION);
    Key(m_edit, Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_EQ(Table()->GetTransRowCount(), 2);
    EXPECT_TRUE(Table()->IsCursorOnLastRow());

    // F8 asks; No keeps the row, Yes deletes it.
    m_ui->QueueAnswer(IDNO);
    Key(m_edit, Qt::Key_F8);
    EXPECT_EQ(Table()->GetTransRowCount(), 2);
    m_ui->QueueAnswer(IDYES);
    Key(m_edit, Qt::Key_F8);
    EXPECT_EQ(Table()->GetTransRowCount(), 1);
    // The messages are not cleared between the two presses, so the list shows one question for
    // each, whatever the answer was.
    EXPECT_EQ(m_ui->Messages(), (std::vector<std::string>{"Are you sure?", "Are you sure?"}));

    // Deleting the only input row of the Run state empties it and keeps its lines.
    CFsmTableView* run = OpenTable(m_doc, 2);
    ASSERT_NE(run, nullptr);
    m_view = run;
    m_edit = run->GetEditField();
    GoTo(FIELD_INPUT_CONDITION);
    const int runLines = run->GetTotalLines();
    m_ui->QueueAnswer(IDYES);
    Key(m_edit, Qt::Key_F8);
    // A table keeps at least one input row: deleting the last one clears its texts, so the count
    // stays 1 and the height does not change.
    EXPECT_EQ(Table()->GetInputRowCount(), 1);
    EXPECT_EQ(run->GetTotalLines(), runLines);

    // Copy into the state buffer, and clear it.
    EXPECT_FALSE(enabled(ID_STATE_CLEAR_BUFFER));
    run->RunCommand(ID_STATE_COPY);
    ASSERT_NE(run->GetStateBuffer(), nullptr);
    EXPECT_TRUE(enabled(ID_STATE_CLEAR_BUFFER));
    run->RunCommand(ID_STATE_CLEAR_BUFFER);
    EXPECT_EQ(run->GetStateBuffer(), nullptr);
}

TEST_F(TableView, DebugFormIsReadOnlyAndDisablesTheRowCommands) {
    auto enabled = [this](UINT id) {
        CCmdUI ui(id);
        m_view->OnCmdMsg(id, &ui);
        // The check mark is returned as well, since the debug command is a switch: it stays
        // enabled and shows by its mark whether the form is on.
        return std::make_pair(ui.m_enabled, ui.m_check);
    };
    GoTo(FIELD_TRANS_CONDITION);
    const std::string edit = m_edit->GetText();
    Key(m_edit, Qt::Key_F11);
    Keep(m_view, "debug.png");
    EXPECT_EQ(enabled(ID_DEBUG_VIEW), std::make_pair(true, 1));
    EXPECT_TRUE(m_edit->IsReadOnly());
    EXPECT_NE(m_edit->GetText(), edit); // the token list in its debug form
    for (UINT id : {ID_ROW_INSERT, ID_ROW_APPEND, ID_ROW_DELETE})
        EXPECT_FALSE(enabled(id).first) << id;
    // Nothing is checked right here. The last comparison of the test does it: had the "x" gone in,
    // the text after switching back would differ from the one saved at the start.
    Type(m_edit, "x");
    EXPECT_FALSE(m_view->InsertText("Start", 0));
    EXPECT_EQ(m_ui->StatusText(), "Debug view is still active !");
    Key(m_edit, Qt::Key_F11);
    EXPECT_EQ(enabled(ID_DEBUG_VIEW), std::make_pair(true, 0));
    EXPECT_EQ(m_edit->GetText(), edit);
}

TEST_F(TableView, ExpandExpressionsRewritesTheConditions) {
    GoTo(FIELD_TRANS_CONDITION);
    m_edit->SetSel(0, int(m_edit->GetText().size()));
    Type(m_edit, "(Start|Stop)&Start");
    // Run with the typed text still uncommitted, so the command has to store it before it can
    // expand it.
    m_view->RunCommand(ID_EXPAND_EXPRESSIONS);
    std::string text;
    // Read from the row's token list, which shows that the stored condition changed and not just
    // the editor's text. No bracket may be left; the exact form is not fixed here.
    Table()->GetTransRow(0)->GetConditionList()->Format(text);
    EXPECT_EQ(text.find('('), std::string::npos) << text;
    EXPECT_TRUE(m_doc->IsModified());
}

TEST_F(TableView, InsertedNamesGetSingleBlanks) {
    GoTo(FIELD_TRANS_CONDITION);
    m_edit->SetText("Start&Stop");
    // Position 6 lies just behind the "&" of "Start&Stop". The name goes in with one blank on each
    // side, so "Start&", " Start " and "Stop" join to "Start& Start Stop".
    m_edit->SetSel(6, 6);
    EXPECT_TRUE(m_view->InsertText("Start", 0));
    EXPECT_EQ(m_edit->GetText(), "Start& Start Stop");
    // The second argument tells which list the name comes from. A name from list 1 does not fit a
    // condition, so it is refused with a status text.
    EXPECT_FALSE(m_view->InsertText("On", 1));
    EXPECT_EQ(m_ui->StatusText(), "Invalid name in this field.");
}

TEST_F(TableView, ActiveTableIsTheDiagramsCurrentState) {
    CFsmTableView* run = OpenTable(m_doc, 2);
    ASSERT_NE(run, nullptr);
    // Opening a table also activates its window, so the current state has changed without any
    // click.
    EXPECT_EQ(m_doc->GetCurrentTable(), m_doc->GetTableAt(2));
    m_area->setActiveSubWindow(dynamic_cast<QMdiSubWindow*>(m_view->GetParentFrame()));
    // The document learns of the change through the window's activation, so pending events are
    // handled before it is asked.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_doc->GetCurrentTable(), m_doc->GetTableAt(1));
}

TEST_F(TableView, ClosedTableWindowsLeaveTheCount) {
    ASSERT_NE(OpenTable(m_doc, 2), nullptr);
    EXPECT_EQ(m_doc->GetOpenTableViewCount(), 2);
    dynamic_cast<QWidget*>(m_view->GetParentFrame())->close();
    // Closing may finish only in the event loop. The window of m_view is gone after this, so the
    // remaining checks ask the document alone.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_doc->GetOpenTableViewCount(), 1);
    EXPECT_EQ(m_doc->FindTableView(m_doc->GetTableAt(1)), nullptr);
}

TEST_F(TableView, AlwaysTableEditsItsRows) {
    CFsmTableView* always = OpenTable(m_doc, 0);
    ASSERT_NE(always, nullptr);
    m_view = always;
    m_edit = always->GetEditField();
    // The tips are not compared; the loop only makes sure that each height of this table, which is
    // laid out differently from a state's, can be asked for one.
    for (int y = 0; y < always->height(); y += 4)
        always->GetTipText(CPoint(40, y));
    GoTo(FIELD_INPUT_CONDITION);
    Type(m_edit, "Stop");
    // The row command stores the typed "Stop" first and then appends behind the only input row,
    // which makes two.
    Key(m_edit, Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_EQ(Table()->GetInputRowCount(), 2);
    EXPECT_TRUE(Table()->IsCursorOnLastRow());
    m_view->ClickAt(0, CPoint(5, 2));
    EXPECT_EQ(m_view->GetCursorKind(), FIELD_COMMENT);
    Keep(m_view, "always.png");
}

TEST_F(TableView, TableWindowCannotBeMaximised) {
    auto* frame = dynamic_cast<CFsmChild2*>(m_view->GetParentFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
    // The missing button stops only the user. A call from code does not need it, so the frame has
    // to refuse that as well.
    frame->showMaximized();
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_LT(frame->width(), m_area->width());
}

TEST_F(TableView, GotoPositionPutsTheCaretAtACharacter) {
    ASSERT_TRUE(m_view->GotoPosition(-1, 8, 1003)); // the transition condition (list 7) of this state
    EXPECT_EQ(m_view->GetCursorKind(), FIELD_TRANS_CONDITION);
    EXPECT_EQ(m_edit->GetCaret(), 3);
}

} // namespace

// Takes the windows without the sample that TableView opens, because each case brings a file of
// its own version.
class OldFileNotices : public MachineWindows {};

TEST_F(OldFileNotices, OldVersionsShowTheirNotices) {
    const std::string n169 = GetString(IDS_CONVERTED_BEFORE_098);
    const std::string n170 = GetString(IDS_CONVERTED_BEFORE_099);
    struct Case {
        const char* version;
        std::vector<std::string> messages;
    };
    // A file gets the notice of each bound it lies below: 0.97 is below both, 0.98 only below the
    // second. A version equal to a bound is no longer before it, so 0.99 shows none.
    const Case cases[] = {{"0.97", {n169, n170}}, {"0.98", {n170}}, {"0.99", {}}, {"1.01", {}}};
    for (const Case& c : cases) {
        const std::string name = Path(std::string("v") + c.version + ".fsm");
        fsmtest::WriteBytes(name, fsmtest::SampleMachine(std::string("VFSM") + c.version).Data());
        // Cleared for each file, so that the notices of the one before do not count again.
        m_ui->Clear();
        CDocument* doc = m_diagramTemplate.OpenDocumentFile(name);
        ASSERT_NE(doc, nullptr) << c.version;
        std::vector<std::string> notices;
        // Other messages of the opening are passed over. The order of the two notices is kept and
        // compared too.
        for (const std::string& m : m_ui->Messages())
            if (m == n169 || m == n170)
                notices.push_back(m);
        EXPECT_EQ(notices, c.messages) << c.version;
        // With the flag cleared, closing has no unsaved change to ask about, and the next case
        // starts without this document.
        doc->SetModifiedFlag(FALSE);
        doc->OnCloseDocument();
    }
}

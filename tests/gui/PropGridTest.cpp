// The property grid: its row types, notifications, keys, drop-down list, context menu, divider and
// tips; the cell tip, the column list box and the folder picker on their own.

#include "GuiTestSupport.h"

#include "documents/DocDialogs.h"
#include "properties/ColLBox.h"
#include "properties/FolderPicker.h"
#include "properties/PropGrid.h"
#include "properties/PropTip.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

namespace {

// Sends the press straight to the widget and returns once it is handled, whether or not the widget
// has the focus. Letters need `text` as well as the key code, as typing goes by the text; arrows,
// Enter and Escape do without it.
void Key(QWidget* widget, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
}

// A move is sent with no button held, even in the middle of a drag. Dragging therefore has to be
// remembered from the press to the release and cannot be read from the move's buttons.
void Mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                                         ? Qt::MouseButtons(Qt::NoButton)
                                         : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A shown grid whose parent answers every notification as told and records it.
struct PropGridTest : ::testing::Test {
    // The grid is shown first because a child of a hidden widget reports isVisible as false, and
    // the tests ask that of the edit and the button. The handler is set before rows are added, so
    // it hears everything a test causes.
    void SetUp() override {
        grid.resize(300, 400);
        grid.show();
        grid.SetNotifyHandler([this](NMPROPCTRL& record) {
            codes.push_back(record.code);
            ids.push_back(record.propId);
            // For a validation 0 accepts and 1 refuses. The proposed text is recorded before the
            // answer, so refused values are in the list too.
            if (record.code == PCN_VALIDATE) {
                proposed.push_back(record.pNewValue->text);
                return refuse ? 1 : 0;
            }
            // A list request gets the test's answer, where 0 means that the parent changed the
            // rows. Other codes are answered with 0.
            return record.code == PCN_EDITLIST ? listAnswer : 0;
        });
    }
    // Types into the selected row's edit and presses Enter.
    void Type(const QString& text) {
        grid.Edit()->setText(text);
        Key(grid.Edit(), Qt::Key_Return);
    }
    // Must stay the first member: members are built in the order of their declaration, and a
    // widget cannot be created before the QApplication exists.
    QApplication& app = TestApp();
    CPropGrid grid;
    std::vector<UINT> codes;
    std::vector<UINT> ids;
    std::vector<std::string> proposed;
    bool refuse = false;
    int listAnswer = 0;
};

} // namespace

TEST_F(PropGridTest, EachRowTypeShowsItsEditorsAndTakesEditsAsItsTypeSays) {
    struct Case {
        int type;
        bool edit, readOnlyEdit, button;
        const char* typed;
        bool taken; // the typed text becomes the value
    };
    const Case cases[] = {
        {PROP_CHOICE, true, true, true, "On", false}, // choices only: typing does nothing
        {PROP_CHOICE_EDIT, true, false, true, "Free", true},
        {PROP_TEXT, true, false, false, "Plain", true},
        {PROP_LIST, false, false, true, "x", false},
        {PROP_HEADER, false, false, false, "x", false},
        {PROP_MULTILINE, true, false, true, "One\\nTwo", true},
        {PROP_READONLY, false, false, false, "x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        grid.Clear();
        grid.AddProp(1, "Before", "b", PROP_TEXT);
        CPropInfo* row = grid.AddProp(7, "Row", "Off", c.type);
        if (c.type == PROP_CHOICE || c.type == PROP_CHOICE_EDIT) {
            row->AddChoice("Off", 0);
            row->AddChoice("On", 1);
            // Integer 0 belongs to the choice "Off", so the row starts with its text and its
            // integer in agreement.
            row->SetValueData(0);
        }
        ASSERT_TRUE(grid.SetCurSel(1));
        EXPECT_EQ(grid.Edit()->isVisible(), c.edit);
        EXPECT_EQ(grid.Button()->isVisible(), c.button);
        if (c.edit) {
            EXPECT_EQ(grid.Edit()->isReadOnly(), c.readOnlyEdit);
            EXPECT_EQ(grid.Edit()->text(), QStringLiteral("Off"));
            // The edit begins at the divider, at most one pixel to its right.
            EXPECT_LE(grid.Edit()->geometry().left(), grid.DividerX() + 1);
        }
        if (c.button) {
            // A down arrow marks the rows that open a drop-down list. List and multiline rows have
            // a button too, but without that arrow.
            EXPECT_EQ(grid.Button()->arrowType() == Qt::DownArrow,
                      c.type == PROP_CHOICE || c.type == PROP_CHOICE_EDIT);
        }
        // Drops whatever was recorded up to here, so that the comparison below sees only what the
        // typing caused.
        codes.clear();
        if (c.edit && !c.readOnlyEdit)
            Type(QString::fromLatin1(c.typed));
        else
            Key(grid.Edit(), Qt::Key_Return);
        // Comes after Enter has already committed. It must succeed with nothing left to do, and
        // for a taken value the single VALIDATE and CHANGED pair below shows that it sends nothing
        // more.
        EXPECT_TRUE(grid.CommitCurrent());
        // In the multiline case the value holds a backslash and an n as typed, two characters and
        // no real line break.
        EXPECT_EQ(row->m_value.text, c.taken ? std::string(c.typed) : std::string("Off"));
        EXPECT_EQ(grid.IsModified(), c.taken ? TRUE : FALSE);
        const std::vector<UINT> sent =
            c.taken ? std::vector<UINT>{PCN_VALIDATE, PCN_CHANGED} : std::vector<UINT>{};
        EXPECT_EQ(codes, sent);
        // The flag belongs to the grid and not to the row, so it is reset before the next case.
        grid.SetModified(FALSE);
    }
    // The drawn value of a list row is "List ->"; a grab shows every type without failing.
    EXPECT_FALSE(grid.grab().isNull());
}

// Goes through a refusal first and then through accepted values, following the text and the
// integer of the row together. The integer 5 shows when a new text still counts as the old choice.
TEST_F(PropGridTest, ARefusedValueIsTakenBackAndTheModifiedFlagStaysClear) {
    CPropInfo* row = grid.AddProp(20106, "Name", "Start", PROP_TEXT);
    row->SetValueData(5);
    grid.SetCurSel(0);
    refuse = true;
    Type("a b");
    EXPECT_EQ(codes, std::vector<UINT>{PCN_VALIDATE});
    EXPECT_EQ(ids, std::vector<UINT>{20106});
    EXPECT_EQ(proposed, std::vector<std::string>{"a b"});
    // The row keeps both halves of its old value; only the edit holds the refused text.
    EXPECT_EQ(row->m_value, CPropValue("Start", 5));
    // The edit still differs from the row, so this asks the parent again and is refused again.
    EXPECT_FALSE(grid.CommitCurrent());
    EXPECT_FALSE(grid.IsModified());
    EXPECT_EQ(grid.Edit()->text(), QStringLiteral("a b")); // the typed text stays for mending
    // Another line cannot be selected while the edit is refused.
    grid.AddProp(2, "Other", "", PROP_TEXT);
    // Selecting another line commits the current one first, and a failed commit keeps the
    // selection where it is.
    EXPECT_FALSE(grid.SetCurSel(1));
    EXPECT_EQ(grid.GetCurSel(), 0);

    // The failed commits above have added codes of their own, so the record is emptied before the
    // accepted edits.
    refuse = false;
    codes.clear();
    Type("START"); // only the case differs: the integer stays
    EXPECT_EQ(row->m_value, CPropValue("START", 5));
    // A text that differs by more than case loses its integer, which becomes -1.
    Type("Stop");
    EXPECT_EQ(row->m_value, CPropValue("Stop", -1));
    EXPECT_EQ(codes, (std::vector<UINT>{PCN_VALIDATE, PCN_CHANGED, PCN_VALIDATE, PCN_CHANGED}));
    EXPECT_TRUE(grid.IsModified());
    EXPECT_TRUE(grid.SetModified(FALSE));
    // The comparison here is exact, unlike the one for the integer: "START" after "Start" was sent
    // as a change, while the identical "Stop" is not.
    Type("Stop"); // the same value again sends nothing
    EXPECT_EQ(codes.size(), 4U);
}

// A list row has no value to validate: the click sends EDITLIST, and CHANGED follows only when the
// parent answers 0. The id is -1 cast to unsigned and must come through the notification
// unaltered.
TEST_F(PropGridTest, AListRowAsksTheParentAndAZeroAnswerMarksItChanged) {
    CPropInfo* row = grid.AddProp(static_cast<UINT>(-1), "Table Rows", "", PROP_LIST);
    grid.SetCurSel(0);
    listAnswer = 1; // the parent changed nothing
    grid.Button()->click();
    EXPECT_EQ(codes, std::vector<UINT>{PCN_EDITLIST});
    EXPECT_FALSE(grid.IsModified());
    listAnswer = 0;
    grid.Button()->click();
    EXPECT_EQ(codes, (std::vector<UINT>{PCN_EDITLIST, PCN_EDITLIST, PCN_CHANGED}));
    EXPECT_TRUE(grid.IsModified());
    EXPECT_EQ(ids.back(), row->m_nId);
}

TEST_F(PropGridTest, AChoiceListTakesTheFirstLetterAndTheArrowKeys) {
    CPropInfo* row = grid.AddProp(3, "Mode", "Off", PROP_CHOICE);
    for (const char* choice : {"Off", "On", "Set"})
        row->AddChoice(choice, static_cast<int>(row->m_choices.size()));
    // Brings the choice index in line with the text "Off", from which the letter search and the
    // arrow keys start.
    row->SelectChoiceByText();
    grid.SetCurSel(0);
    // The search begins after the current choice: from "Off" the letter finds "On", and a second
    // one passes "Set" and wraps round to "Off". Case does not matter.
    Key(grid.Edit(), Qt::Key_O, QStringLiteral("o"));
    EXPECT_EQ(grid.Edit()->text(), QStringLiteral("On"));
    // The index follows the shown choice at once, before anything is committed.
    EXPECT_EQ(row->m_nChoiceIndex, 1);
    Key(grid.Edit(), Qt::Key_O, QStringLiteral("O"));
    EXPECT_EQ(grid.Edit()->text(), QStringLiteral("Off")); // wrapped
    Key(grid.Edit(), Qt::Key_X, QStringLiteral("x"));      // no choice: nothing
    EXPECT_EQ(grid.Edit()->text(), QStringLiteral("Off"));
    Key(grid.Edit(), Qt::Key_Down);
    Key(grid.Edit(), Qt::Key_Down);
    Key(grid.Edit(), Qt::Key_Down);
    EXPECT_EQ(grid.Edit()->text(), QStringLiteral("Set")); // clamped at the end
    Key(grid.Edit(), Qt::Key_Up);
    EXPECT_EQ(grid.Edit()->text(), QStringLiteral("On"));
    // Nothing has been committed since the row was selected, so Escape goes back to the row's
    // value "Off" and not to the choice shown before.
    Key(grid.Edit(), Qt::Key_Escape);
    EXPECT_EQ(grid.Edit()->text(), QStringLiteral("Off"));
    Key(grid.Edit(), Qt::Key_S, QStringLiteral("s"));
    Key(grid.Edit(), Qt::Key_Return);
    EXPECT_EQ(row->m_value, CPropValue("Set", 2));
}

// The integers start at 10 so that they cannot be mistaken for positions: the third entry has
// index 2 and integer 12, and both are checked.
TEST_F(PropGridTest, TheDropDownListTakesAnEntryWithItsInteger) {
    CPropInfo* row = grid.AddProp(3, "Input", "b", PROP_CHOICE_EDIT);
    row->AddChoice("a", 10);
    row->AddChoice("b", 11);
    row->AddChoice("c", 12);
    grid.SetCurSel(0);
    grid.Button()->click();
    QListWidget* list = grid.DropList();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->count(), 3);
    // The list opens on the entry that matches the row's text, here "b" at 1.
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_GE(list->width(), grid.ValueCellRect(0).width());
    // The height is capped, while the width is at least that of the value cell.
    EXPECT_LE(list->height(), 100);
    list->grab().save(QStringLiteral("/tmp/pendral_grid_list.png"));
    Key(list, Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(row->m_value.text, "b");

    grid.Button()->click();
    list->setCurrentRow(2);
    // Enter in the list commits at once, without a further Enter in the edit. The Escape before it
    // sent nothing, so the codes hold just one pair.
    Key(list, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(row->m_value, CPropValue("c", 12));
    EXPECT_EQ(row->m_nChoiceIndex, 2);
    EXPECT_EQ(codes, (std::vector<UINT>{PCN_VALIDATE, PCN_CHANGED}));
    // The edit is left unmodified, as its text is already the row's value.
    EXPECT_FALSE(grid.Edit()->isModified());

    // A click on the button while the list is open only closes it.
    grid.Button()->click();
    ASSERT_TRUE(list->isVisible());
    // The press and the release are sent separately, because the list must neither stay open
    // through them nor be opened again by the click they form.
    Mouse(grid.Button(), QEvent::MouseButtonPress, QPoint(3, 3));
    Mouse(grid.Button(), QEvent::MouseButtonRelease, QPoint(3, 3));
    EXPECT_FALSE(list->isVisible());
}

// The edit has one line, so a line break appears in it as a backslash and an n. The text editor
// gets and returns real line breaks, and GetText gives them back after the commit.
TEST_F(PropGridTest, ATextRowIsEditedInTheTextEditorWithItsLineBreaks) {
    // Stands in for the text dialog while it is in scope. With no text queued a request counts as
    // cancelled, yet it is still entered in the history.
    CScopedHeadlessDocDialogs dialogs;
    grid.AddProp(7046, "Text", "One\r\nTwo", PROP_MULTILINE);
    std::string stored;
    grid.SetCurSel(0);
    EXPECT_EQ(grid.Edit()->text(), QStringLiteral("One\\nTwo"));
    grid.Button()->click(); // cancelled: nothing changes
    dialogs->QueueText("One\r\nTwo\r\nThree");
    grid.Button()->click();
    ASSERT_EQ(dialogs->History().size(), 2U);
    EXPECT_EQ(dialogs->History()[1].filePath, "Text"); // the row name is the caption
    // The second request proposes the original text, as the cancelled one changed nothing.
    EXPECT_EQ(dialogs->History()[1].proposal, "One\r\nTwo");
    EXPECT_EQ(grid.Edit()->text(), QStringLiteral("One\\nTwo\\nThree"));
    EXPECT_TRUE(grid.CommitCurrent());
    ASSERT_TRUE(grid.GetText(7046, stored));
    EXPECT_EQ(stored, "One\r\nTwo\r\nThree");
}

TEST_F(PropGridTest, EmptyInTheButtonsMenuClearsTheValue) {
    CPropInfo* row = grid.AddProp(3, "Input", "b", PROP_CHOICE_EDIT);
    row->AddChoice("b", 11);
    grid.AddProp(4, "Text", "t", PROP_TEXT);
    // Checked before the menu's own row, so that a menu left open by that row cannot disturb the
    // result.
    grid.SetCurSel(1); // no menu for a plain text row
    grid.ShowButtonMenu(grid.mapToGlobal(QPoint(5, 5)));
    EXPECT_FALSE(grid.ButtonMenu()->isVisible());
    grid.SetCurSel(0);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), grid.Button()->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(grid.Button(), &event);
    ASSERT_TRUE(grid.ButtonMenu()->isVisible());
    ASSERT_EQ(grid.ButtonMenu()->actions().size(), 1);
    QAction* empty = grid.ButtonMenu()->actions().front();
    EXPECT_EQ(empty->text(), QStringLiteral("Empty"));
    EXPECT_EQ(empty->statusTip(), QStringLiteral("Clears combo box"));
    // Triggering the action from code does not close the menu as a click would, so the test closes
    // it.
    empty->trigger();
    grid.ButtonMenu()->close();
    EXPECT_TRUE(grid.Edit()->text().isEmpty());
    // The grid is modified as soon as the value is emptied, before the commit that follows.
    EXPECT_TRUE(grid.IsModified());
    EXPECT_TRUE(grid.CommitCurrent());
    // Clearing takes away the integer as well: 11 becomes -1.
    EXPECT_EQ(row->m_value, CPropValue("", -1));
}

TEST_F(PropGridTest, KeysMoveBetweenRowsAndClicksSelectThem) {
    for (UINT id = 1; id <= 40; ++id)
        grid.AddProp(id, "Row " + std::to_string(id), std::to_string(id), PROP_TEXT);
    grid.AddProp(41, "List", "", PROP_LIST);
    // With nothing selected, Down goes to the first line.
    Key(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.GetCurSel(), 0);
    Key(&grid, Qt::Key_Down);
    Key(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.GetCurSel(), 2);
    EXPECT_EQ(grid.Edit()->text(), QStringLiteral("3"));
    Key(&grid, Qt::Key_Up);
    EXPECT_EQ(grid.GetCurSel(), 1);
    Key(&grid, Qt::Key_End);
    EXPECT_EQ(grid.GetCurSel(), 40);
    // The selected line is scrolled into view and the editors follow it.
    EXPECT_TRUE(grid.viewport()->rect().contains(grid.LineRect(40)));
    EXPECT_EQ(grid.Button()->geometry().top(), grid.ValueCellRect(40).top());
    Key(&grid, Qt::Key_Home);
    EXPECT_EQ(grid.GetCurSel(), 0);
    EXPECT_EQ(grid.LineRect(0).top(), 0);
    // Gives the line of the row with that id, and also selects the text of its edit. An id no row
    // has gives -1.
    EXPECT_EQ(grid.SelectProp(12), 11);
    EXPECT_EQ(grid.Edit()->selectedText(), QStringLiteral("12"));
    EXPECT_EQ(grid.SelectProp(999), -1);
    // A click on another line selects it.
    Mouse(grid.viewport(), QEvent::MouseButtonPress, grid.LineRect(3).center() - QPoint(grid.width() / 4, 0));
    EXPECT_EQ(grid.GetCurSel(), 3);
}

TEST_F(PropGridTest, TheDividerDragsBetweenFiveAndNinetyFivePercent) {
    grid.AddProp(1, "Name", "x", PROP_TEXT);
    const int width = grid.viewport()->width();
    // The divider's place is read anew on each call, since the drag before has moved it. The press
    // has to land next to it to begin a drag.
    auto drag = [&](int toX) {
        Mouse(grid.viewport(), QEvent::MouseButtonPress, QPoint(grid.DividerX() + 1, 5));
        Mouse(grid.viewport(), QEvent::MouseMove, QPoint(toX, 5));
        Mouse(grid.viewport(), QEvent::MouseButtonRelease, QPoint(toX, 5));
    };
    // Both ends are dragged 50 pixels beyond the viewport, where the percentage stops at its
    // bound.
    drag(-50);
    EXPECT_EQ(grid.DividerPercent(), 5);
    drag(width + 50);
    EXPECT_EQ(grid.DividerPercent(), 95);
    drag(width / 4);
    // Whole pixels and whole percents do not divide evenly, so one percent either way is allowed.
    EXPECT_NEAR(grid.DividerPercent(), 25, 1);
}

// A limited row before a long one must not cut the long one's text.
TEST_F(PropGridTest, TextLimitsHoldForTheirOwnRowOnly) {
    grid.AddProp(1, "Type", "abc", PROP_TEXT)->m_nTextLimit = 3;
    // Longer than the 32767 characters a QLineEdit holds by default, so the grid has to raise the
    // limit for this row and not merely lift the 3 of the row before.
    const std::string longText(40000, 'x');
    grid.AddProp(2, "Text", longText, PROP_TEXT);
    grid.SetCurSel(0);
    grid.Edit()->setText(QStringLiteral("abcdef"));
    EXPECT_EQ(grid.Edit()->text(), QStringLiteral("abc"));
    grid.SetCurSel(1);
    EXPECT_EQ(grid.Edit()->text().size(), 40000);
    // A text cut short would differ from the row's value and be committed as a change. The clear
    // flag shows that the edit had it whole.
    EXPECT_TRUE(grid.CommitCurrent());
    EXPECT_FALSE(grid.IsModified());
}

TEST_F(PropGridTest, NumericRowsTakeDigitsOnly) {
    grid.AddProp(1, "Size", "12", PROP_TEXT)->m_bNumeric = TRUE;
    grid.SetCurSel(0);
    // Places the cursor behind "12", so the digit is added at the end while the letter is dropped.
    grid.Edit()->setCursorPosition(2);
    Key(grid.Edit(), Qt::Key_A, QStringLiteral("a"));
    Key(grid.Edit(), Qt::Key_3, QStringLiteral("3"));
    EXPECT_EQ(grid.Edit()->text(), QStringLiteral("123"));
}

// A tip appears in two cases: a name or value that does not fit its cell, and a list row that has
// entries. The rows cover each case along with its opposite, the short text and the empty list.
TEST_F(PropGridTest, TheTipShowsACutOffTextWholeAndTheEntriesOfAList) {
    const std::string longText(80, 'w');
    grid.AddProp(1, "Short", "ok", PROP_TEXT);
    grid.AddProp(2, "Long", longText, PROP_TEXT);
    CPropInfo* list = grid.AddProp(3, "Rows", "", PROP_LIST);
    grid.AddProp(4, "A name much too long for the name column of the grid", "", PROP_TEXT);
    grid.AddProp(5, "Empty list", "", PROP_LIST);
    // Numbered lists put the position in front of each entry in the tip, with a space after the
    // bracket.
    list->m_bNumbered = TRUE;
    list->AddRow("Speed", 1);
    list->AddRow("NULL", -1);
    const int valueX = grid.DividerX() + 20;
    // Aims at the vertical middle of the line, so that only x decides between the name and the
    // value column.
    auto over = [&](int line, int x) { grid.UpdateTip(QPoint(x, grid.LineRect(line).center().y())); };

    over(0, valueX);
    EXPECT_FALSE(grid.Tip()->isVisible());
    over(1, valueX);
    ASSERT_TRUE(grid.Tip()->isVisible());
    EXPECT_EQ(grid.Tip()->Text().toStdString(), longText);
    EXPECT_GE(grid.Tip()->width(), grid.Tip()->TextSize().width());
    over(2, valueX);
    EXPECT_EQ(grid.Tip()->Text(), QStringLiteral("[ 0 ] Speed\n[ 1 ] NULL"));
    EXPECT_TRUE(grid.Tip()->isVisible());
    // Ten pixels from the left is in the name column, where the long name is cut off.
    over(3, 10);
    EXPECT_TRUE(grid.Tip()->isVisible());
    over(4, valueX);
    EXPECT_FALSE(grid.Tip()->isVisible());
    // Outside the lines the tip goes.
    over(1, valueX);
    grid.UpdateTip(QPoint(valueX, grid.LineRect(4).bottom() + 40));
    EXPECT_FALSE(grid.Tip()->isVisible());
}

TEST(PropTipTest, TheTipCoversTheCellAndWidensToItsText) {
    TestApp();
    QWidget owner;
    CPropTip tip(&owner);
    tip.SetMargins(4, 2);
    tip.SetText(QStringLiteral("word"));
    const int textWidth = tip.TextSize().width();
    // 40 pixels wider than the word, which leaves room for the text and its margins.
    const QRect cell(100, 50, textWidth + 40, 18);
    // One word narrower than the cell: Show hides it, Popup shows it at the cell's own width.
    tip.Show(cell);
    EXPECT_FALSE(tip.isVisible());
    // The second argument is the right end of the screen. A tip whose text fits keeps the cell's
    // own rectangle.
    EXPECT_EQ(tip.PopupRect(cell, 2000), cell);
    tip.Popup(cell);
    EXPECT_TRUE(tip.isVisible());
    tip.Hide();
    EXPECT_FALSE(tip.isVisible());

    tip.SetText(QStringLiteral("a much longer text than the cell"));
    const int needed = tip.TextSize().width() + 4 + 5;
    const QRect narrow(100, 50, 30, 18);
    EXPECT_TRUE(tip.NeedsMoreThan(narrow));
    // The left edge, the top and the height of the cell are kept; only the width grows.
    EXPECT_EQ(tip.PopupRect(narrow, 2000), QRect(100, 50, needed, 18));
    // At the right screen edge the tip moves left so that its whole text shows.
    const QRect atEdge(2000 - 20, 50, 30, 18);
    EXPECT_EQ(tip.PopupRect(atEdge, 2000), QRect(2000 - needed, 50, needed, 18));

    tip.SetText(QStringLiteral("one\ntwo\nthree"));
    const int lineHeight = QFontMetrics(QApplication::font()).height();
    // Three lines of text and the margin of 2 both above and below them.
    EXPECT_EQ(tip.PopupRect(narrow, 2000).height(), 3 * lineHeight + 2 * 2);
}

TEST(ColLBoxTest, TheDividerIsHitNearItAndDragsWithinBounds) {
    TestApp();
    CColLBox list;
    list.resize(200, 150);
    list.addItem(QStringLiteral("Start\tDI"));
    list.show();
    EXPECT_EQ(list.DividerPercent(), 60);
    const int x = list.DividerX();
    // The divider is hit up to 2 pixels away and no longer at 3.
    EXPECT_TRUE(list.HitDivider(x + 2, 0));
    EXPECT_FALSE(list.HitDivider(x + 3, 0));
    list.SetDividerDraggable(false);
    // With dragging off even the exact position is no hit, so a press there cannot begin a drag.
    EXPECT_FALSE(list.HitDivider(x, 0));
    list.SetDividerDraggable(true);
    Mouse(list.viewport(), QEvent::MouseButtonPress, QPoint(x, 5));
    EXPECT_TRUE(list.IsDragging());
    // A position left of the list gives the lower bound of 5 percent, and the drag goes on until
    // the release.
    Mouse(list.viewport(), QEvent::MouseMove, QPoint(-40, 5));
    EXPECT_EQ(list.DividerPercent(), 5);
    Mouse(list.viewport(), QEvent::MouseButtonRelease, QPoint(-40, 5));
    EXPECT_FALSE(list.IsDragging());
    // 1000 of 200 pixels would be 500 percent and is cut to the upper bound.
    EXPECT_EQ(DividerPercentAt(1000, 200), 95);
    EXPECT_FALSE(list.grab().isNull());
}

TEST(FolderPickerTest, TheChosenFolderOrNothingOnCancel) {
    CScopedHeadlessUi ui;
    CFolderPicker picker("Destination", "/plant");
    picker.m_strPath = "/before";
    // An empty path plays the part of Cancel: Browse returns false and leaves m_strPath as it was.
    ui->QueuePath("");
    EXPECT_FALSE(picker.Browse());
    EXPECT_EQ(picker.m_strPath, "/before");
    ui->QueuePath("/plant/xml");
    EXPECT_TRUE(picker.Browse());
    EXPECT_EQ(picker.m_strPath, "/plant/xml");
    EXPECT_EQ(ui->History().back().kind, "folder");
}

TEST_F(PropGridTest, TabGoesIntoTheEditorAndACommitBackToTheGrid) {
    grid.AddProp(1, "Name", "a", PROP_TEXT);
    grid.AddProp(2, "Rows", "", PROP_LIST);
    grid.activateWindow();
    // Keyboard focus needs an active window, so the grid is made one before setFocus. The
    // assertion stops the test here if the platform does not grant it, as nothing below would mean
    // anything.
    QApplication::setActiveWindow(&grid);
    grid.setFocus();
    ASSERT_TRUE(grid.hasFocus());
    grid.SetCurSel(0);
    Key(&grid, Qt::Key_Tab);
    EXPECT_TRUE(grid.Edit()->hasFocus());
    EXPECT_EQ(grid.Edit()->selectedText(), QStringLiteral("a"));
    grid.Edit()->setText(QStringLiteral("b"));
    // Tab in the edit commits and goes back to the grid, not on to the next row.
    Key(grid.Edit(), Qt::Key_Tab);
    EXPECT_TRUE(grid.hasFocus());
    EXPECT_EQ(grid.Rows()[0]->m_value.text, "b");
    // Focus going from the edit to the grid commits too.
    Key(&grid, Qt::Key_Tab);
    grid.Edit()->setText(QStringLiteral("c"));
    grid.setFocus();
    EXPECT_EQ(grid.Rows()[0]->m_value.text, "c");
    // A list row's editor is its button.
    grid.SetCurSel(1);
    Key(&grid, Qt::Key_Tab);
    EXPECT_TRUE(grid.Button()->hasFocus());
    // Enter on the button returns the focus to the grid just as Tab does from the edit.
    Key(grid.Button(), Qt::Key_Return);
    EXPECT_TRUE(grid.hasFocus());
}

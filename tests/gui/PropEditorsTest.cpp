// The list editors of table rows and substrings, and the text editor: their operations, OK and
// Cancel, and the program's dialogs behind the model's and the documents' interfaces.

#include "GuiTestSupport.h"

#include "properties/ObjectListDlg.h"
#include "properties/PropertyDialogs.h"
#include "properties/TextEd.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>

namespace {

QStringList Texts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// The current item can stay current after its highlight is cleared, so an item counts only when it
// is both; anything else gives -1.
int Selected(const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    return item != nullptr && item->isSelected() ? list->row(item) : -1;
}

// A negative row stands for no selection: setCurrentRow drops the current item and clearSelection
// the highlight, so Selected gives -1 afterwards.
void Select(QListWidget* list, int row) {
    list->setCurrentRow(row);
    if (row < 0)
        list->clearSelection();
}

// Serves both list dialogs, which have these members under the same names. The tests pick objects
// by their position here: 0 is NULL, 1 is Speed, 2 is Torque. Prepare comes last, once the name,
// entries and choices are in place.
template <class Dlg> void Fill(Dlg& dialog, const std::vector<CPropValue>& entries) {
    dialog.m_strObjectName = "Curve";
    for (const CPropValue& entry : entries)
        dialog.AddEntry(entry.text, entry.data);
    dialog.AddChoice("NULL", -1);
    dialog.AddChoice("Speed", 0x00130000);
    dialog.AddChoice("Torque", 0x00140001);
    dialog.Prepare();
}

// Runs the dialog that the call opens, doing what `act` does on it once it is shown.
template <class Dlg> void AnswerNextDialog(std::function<void(Dlg&)> act) {
    // The timer fires only when an event loop runs, which is the modal loop of the dialog, so this
    // must be armed before the blocking call. The lambda holds its own copy of `act`, because this
    // function has returned by then.
    QTimer::singleShot(0, [act] {
        // The cast gives null both when no modal widget is up and when it is of another class; the
        // branch below tells the two apart.
        auto* dialog = dynamic_cast<Dlg*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            // Never leave a dialog nobody answers.
            if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                other->reject();
            ADD_FAILURE() << "not the dialog expected";
            return;
        }
        act(*dialog);
    });
}

} // namespace

// Follows one list through each operation: a table row shows its number in front of its text, so
// the numbers have to be renewed whenever a line is added or removed.
TEST(TableRowsTest, RowsAreInsertedAppendedModifiedAndDeletedWithTheirNumbers) {
    TestApp();
    CTableRows rows;
    Fill(rows, {{"Speed", 0x00130000}, {"NULL", -1}, {"Torque", 0x00140001}});
    EXPECT_EQ(rows.windowTitle(), QStringLiteral("Table rows for: Curve"));
    EXPECT_EQ(Texts(rows.EntryList()), (QStringList{"[ 0 ]Speed", "[ 1 ]NULL", "[ 2 ]Torque"}));
    EXPECT_EQ(Texts(rows.ObjectList()), (QStringList{"NULL", "Speed", "Torque"}));

    // Append after the second of three: the new third line, the old third numbered 3.
    Select(rows.EntryList(), 1);
    Select(rows.ObjectList(), 1);
    rows.OnAppend();
    EXPECT_EQ(Texts(rows.EntryList()), (QStringList{"[ 0 ]Speed", "[ 1 ]NULL", "[ 2 ]Speed", "[ 3 ]Torque"}));
    // Insert at the selected line; a row without object.
    Select(rows.ObjectList(), 0);
    rows.OnInsert();
    EXPECT_EQ(rows.Lines()[1], CPropValue("NULL", -1));
    EXPECT_EQ(rows.EntryList()->count(), 5);
    // Modify keeps the line selected.
    Select(rows.EntryList(), 0);
    Select(rows.ObjectList(), 2);
    rows.OnModify();
    EXPECT_EQ(rows.EntryList()->item(0)->text(), QStringLiteral("[ 0 ]Torque"));
    EXPECT_EQ(Selected(rows.EntryList()), 0);
    // Delete leaves nothing selected and the numbers follow.
    rows.OnDelete();
    EXPECT_EQ(Selected(rows.EntryList()), -1);
    EXPECT_EQ(rows.EntryList()->item(0)->text(), QStringLiteral("[ 0 ]NULL"));
    // Without a selected object nothing is inserted.
    Select(rows.ObjectList(), -1);
    rows.OnAppend();
    EXPECT_EQ(rows.EntryList()->count(), 4);

    rows.show();
    rows.grab().save(QStringLiteral("/tmp/pendral_table_rows.png"));
    // OK is what hands the rows to m_result. Five lines less the deleted first one make four, with
    // the old last line still last.
    rows.accept();
    ASSERT_EQ(rows.m_result.size(), 4U);
    EXPECT_EQ(rows.m_result[0], CPropValue("NULL", -1));
    EXPECT_EQ(rows.m_result[3], CPropValue("Torque", 0x00140001));
}

TEST(TableRowsTest, InsertAndAppendIntoAnEmptyListAndCancel) {
    TestApp();
    CTableRows rows;
    Fill(rows, {});
    Select(rows.ObjectList(), 1);
    rows.OnInsert();
    EXPECT_EQ(Texts(rows.EntryList()), QStringList{"[ 0 ]Speed"});
    Select(rows.EntryList(), -1);
    Select(rows.ObjectList(), 2);
    rows.OnInsert(); // lines but no selection: appended
    rows.OnAppend();
    EXPECT_EQ(Texts(rows.EntryList()), (QStringList{"[ 0 ]Speed", "[ 1 ]Torque", "[ 2 ]Torque"}));
    // Three lines are in the list, yet m_result stays empty because Cancel does not copy them.
    rows.reject();
    EXPECT_TRUE(rows.m_result.empty());
}

TEST(SubStringsTest, SubstringsKeepTheirOrderAndTheNextLineTakesADeletedOnesPlace) {
    TestApp();
    CSubStrings subs;
    Fill(subs, {{"Speed", 0x00130000}, {"Torque", 0x00140001}});
    EXPECT_EQ(subs.windowTitle(), QStringLiteral("List of substrings for: Curve"));
    Select(subs.ObjectList(), 2);
    subs.OnInsert(); // no selection: at 0
    Select(subs.EntryList(), 2);
    Select(subs.ObjectList(), 1);
    subs.OnAppend(); // at the end whatever is selected
    subs.OnInsert(); // before the selected line
    EXPECT_EQ(Texts(subs.EntryList()), (QStringList{"Torque", "Speed", "Speed", "Torque", "Speed"}));
    Select(subs.EntryList(), 1);
    subs.OnDelete();
    // The line that moved up from 2 to 1 is selected, so a further delete would go on from there.
    EXPECT_EQ(Selected(subs.EntryList()), 1);
    Select(subs.EntryList(), 3);
    subs.OnDelete(); // the last line: no selection
    EXPECT_EQ(Selected(subs.EntryList()), -1);
    Select(subs.EntryList(), 0);
    Select(subs.ObjectList(), 1);
    subs.OnModify();
    EXPECT_EQ(Selected(subs.EntryList()), 0);
    subs.accept();
    EXPECT_EQ(subs.m_result, (std::vector<CPropValue>{
                                 {"Speed", 0x00130000}, {"Speed", 0x00130000}, {"Torque", 0x00140001}}));
}

// The text is held with \r\n but the Qt editor works with \n alone, so it is converted on the way
// in by Prepare and on the way out by accept.
TEST(TextEdTest, TheTextComesBackWithItsLineBreaksOnOkOnly) {
    TestApp();
    CTextEd editor;
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Text edit"));
    editor.m_strText = "One\r\nTwo";
    editor.m_strCaption = "Project properties";
    editor.m_font = QFont(QStringLiteral("Monospace"), 13);
    editor.Prepare();
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Project properties"));
    EXPECT_EQ(editor.Editor()->toPlainText(), QStringLiteral("One\nTwo"));
    EXPECT_EQ(editor.Editor()->font().pointSize(), 13);
    editor.Editor()->setPlainText(QStringLiteral("One\nTwo\nThree"));
    editor.show();
    editor.grab().save(QStringLiteral("/tmp/pendral_text_edit.png"));
    editor.reject();
    EXPECT_EQ(editor.m_strText, "One\r\nTwo");
    // Rejecting left the typed text in the editor, so accepting the same object afterwards still
    // takes all three lines.
    editor.accept();
    EXPECT_EQ(editor.m_strText, "One\r\nTwo\r\nThree");
}

// The program's dialogs run modally; the answers come once each is shown.
TEST(PropertyDialogsTest, TheListEditorHandsItsRowsBackAndCancelChangesNothing) {
    TestApp();
    CPropertyObjectDialogs dialogs(nullptr, nullptr);
    const std::vector<CPropValue> entries{{"Speed", 0x00130000}};
    const std::vector<CPropValue> choices{{"NULL", -1}, {"Speed", 0x00130000}};
    // Starts with a value that must be gone after OK, which shows that the rows replace the old
    // content and are not added to it.
    std::vector<CPropValue> result{{"untouched", 1}};
    AnswerNextDialog<CTableRows>([](CTableRows& dialog) {
        dialog.ObjectList()->setCurrentRow(0);
        dialog.OnAppend();
        dialog.accept();
    });
    ASSERT_EQ(dialogs.RunListDlg(IObjectDialogs::TableRows, "Curve", entries, choices, result), IDOK);
    EXPECT_EQ(result, (std::vector<CPropValue>{{"Speed", 0x00130000}, {"NULL", -1}}));

    // Each armed answer serves one dialog, so the second run needs its own. The row appended here
    // is dropped by the reject.
    AnswerNextDialog<CSubStrings>([](CSubStrings& dialog) {
        dialog.ObjectList()->setCurrentRow(1);
        dialog.OnAppend();
        dialog.reject();
    });
    EXPECT_EQ(dialogs.RunListDlg(IObjectDialogs::SubStrings, "Label", entries, choices, result), IDCANCEL);
    EXPECT_EQ(result.size(), 2U);

    // The font comes from a callback, and the editor opened below is expected to have its size of
    // 11.
    CPropertyDocDialogs docDialogs(nullptr, nullptr, [] { return QFont(QStringLiteral("Monospace"), 11); });
    std::string text = "Plant";
    AnswerNextDialog<CTextEd>([](CTextEd& dialog) {
        EXPECT_EQ(dialog.Editor()->font().pointSize(), 11);
        dialog.Editor()->setPlainText(QStringLiteral("Plant\nof two lines"));
        dialog.accept();
    });
    EXPECT_EQ(docDialogs.RunTextEdit("Project properties", text, true), IDOK);
    EXPECT_EQ(text, "Plant\r\nof two lines");
}

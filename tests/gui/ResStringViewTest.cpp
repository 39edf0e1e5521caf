// The string resources window: the entries in file order, edited in place with Enter, Tab and
// Escape, the refusals, insert and delete, the save that keeps the other lines; and the program's
// "String resources" command with the configuration build that compiles an edit.

#include "EditorWindows.h"

#include "editors/EditorStrings.h"
#include "platform/qt/TextCodec.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTableWidget>

#include <filesystem>

using namespace editor_windows;

namespace {

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

const char* const kStrings = "# Texts\r\nIDS_A\t\tAlpha\r\n\r\n// middle\r\nIDS_B\t\tBeta\r\nIDS_C\t\tGamma\r\n";

class ResStringViewTest : public EditorWindows {
protected:
    CResStringView* OpenStrings(const char* text = kStrings) {
        WriteFile(Path("StringRes.txt"), text);
        CResStringView* view = Open<CResStringView>(m_resTemplate, Path("StringRes.txt"));
        EXPECT_NE(view, nullptr);
        return view;
    }
    static std::vector<std::string> Rows(CResStringView* view) {
        std::vector<std::string> rows;
        for (int r = 0; r < view->List()->rowCount(); ++r)
            rows.push_back(FromQt(view->List()->item(r, 0)->text()) + "=" +
                           FromQt(view->List()->item(r, 1)->text()));
        return rows;
    }
    static std::vector<std::string> Entries(CResStringView* view) {
        std::vector<std::string> rows;
        for (const CResString& e : view->GetResStringDoc()->m_entries)
            rows.push_back(e.m_strName + "=" + e.m_strText);
        return rows;
    }
    static int Selected(CResStringView* view) {
        const QList<QTableWidgetItem*> items = view->List()->selectedItems();
        return items.isEmpty() ? -1 : items.front()->row();
    }
    // Opens the editor on the selected row's Id with Enter, Tab to the String when asked.
    static QLineEdit* EditSelected(CResStringView* view, bool text) {
        Key(view->List(), Qt::Key_Return);
        if (text && view->Editor() != nullptr)
            Key(view->Editor(), Qt::Key_Tab);
        return view->Editor();
    }
};

TEST_F(ResStringViewTest, EntriesAreEditedInPlaceAndSavedWithTheOtherLines) {
    CResStringView* view = OpenStrings();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Rows(view), (std::vector<std::string>{"IDS_A=Alpha", "IDS_B=Beta", "IDS_C=Gamma"}));
    EXPECT_EQ(Selected(view), 0);
    EXPECT_EQ(view->List()->horizontalHeaderItem(0)->text(), QStringLiteral("Id"));
    EXPECT_LE(view->List()->columnWidth(0), CResStringView::kMaxIdWidth);

    // Enter opens the Id; Enter commits it.
    QLineEdit* editor = EditSelected(view, false);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(view->EditColumn(), 0);
    EXPECT_EQ(editor->text(), QStringLiteral("IDS_A"));
    editor->setText(QStringLiteral("IDS_FIRST"));
    Key(editor, Qt::Key_Return);
    EXPECT_EQ(view->Editor(), nullptr);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(view->GetResStringDoc()->IsModified());

    // Tab goes to the String of the same row; its text is stored trimmed.
    editor = EditSelected(view, true);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(view->EditColumn(), 1);
    EXPECT_EQ(editor->text(), QStringLiteral("Alpha"));
    editor->setText(QStringLiteral("  First text  "));
    if (const QByteArray keep = qgetenv("PENDRAL_GRAB_DIR"); !keep.isEmpty())
        view->parentWidget()->grab().save(QString::fromLocal8Bit(keep) + QStringLiteral("/strings_editing.png"));
    Key(editor, Qt::Key_Tab);
    EXPECT_EQ(view->EditColumn(), 0);
    // Delete edits the text in the editor; Escape gives the old text back.
    view->Editor()->setText(QStringLiteral("IDS_OTHERS"));
    view->Editor()->setCursorPosition(9);
    Key(view->Editor(), Qt::Key_Delete);
    EXPECT_EQ(view->Editor()->text(), QStringLiteral("IDS_OTHER"));
    EXPECT_EQ(view->GetResStringDoc()->m_entries.size(), 3u);
    Key(view->Editor(), Qt::Key_Escape);
    EXPECT_EQ(view->Editor(), nullptr);
    EXPECT_EQ(Rows(view)[0], "IDS_FIRST=First text");
    EXPECT_EQ(Entries(view)[0], "IDS_FIRST=First text");

    // A click on the selected row's String opens it there.
    const QRect cell = view->List()->visualRect(view->List()->model()->index(0, 1));
    QWidget* viewport = view->List()->viewport();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(cell.center()), viewport->mapToGlobal(QPointF(cell.center())),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &press);
    ASSERT_NE(view->Editor(), nullptr);
    EXPECT_EQ(view->EditColumn(), 1);
    // Leaving the editor commits it: a refused text keeps it open, and the window activated again
    // gives it the focus back.
    view->Editor()->clear();
    dynamic_cast<CMdiChildWnd*>(view->parentWidget())->ActivateFrame();
    ASSERT_NE(view->Editor(), nullptr);
    EXPECT_TRUE(view->Editor()->hasFocus());
    EXPECT_EQ(Messages().back(), "A String cannot be empty: the file could not read it back.");
    Key(view->Editor(), Qt::Key_Escape);

    // Insert before the selected row, then delete it again; deleting the last row selects the one above.
    Key(view->List(), Qt::Key_Insert);
    EXPECT_EQ(Entries(view)[0], "IDS_STRING4=String");
    Key(view->List(), Qt::Key_Insert);
    EXPECT_EQ(Entries(view)[0], "IDS_STRING5=String");
    EXPECT_EQ(Selected(view), 0);
    Key(view->List(), Qt::Key_Delete);
    EXPECT_EQ(Selected(view), 0);
    EXPECT_EQ(Entries(view)[0], "IDS_STRING4=String");
    view->RunCommand(ID_RES_ADD);
    EXPECT_EQ(Entries(view).back(), "IDS_STRING5=String");
    EXPECT_EQ(Selected(view), 4);
    EXPECT_FALSE(view->IsCommandEnabled(ID_RES_MOVE_DOWN));
    Key(view->List(), Qt::Key_Delete);
    EXPECT_EQ(Selected(view), 3);
    view->RunCommand(ID_RES_MOVE_UP);
    EXPECT_EQ(Rows(view), Entries(view));
    EXPECT_EQ(Entries(view), (std::vector<std::string>{"IDS_STRING4=String", "IDS_FIRST=First text",
                                                        "IDS_C=Gamma", "IDS_B=Beta"}));
    EXPECT_EQ(Selected(view), 2);

    // Saved: the lines that are no entry stay before the entries they stood before.
    ASSERT_TRUE(view->GetResStringDoc()->SaveIfModified());
    EXPECT_EQ(ReadFile(Path("StringRes.txt")), "IDS_STRING4\t\tString\r\n# Texts\r\nIDS_FIRST\t\tFirst text\r\n"
                                               "IDS_C\t\tGamma\r\n\r\n// middle\r\nIDS_B\t\tBeta\r\n");
}

TEST_F(ResStringViewTest, CommitsThatTheFileCouldNotReadBackAreRefused) {
    CResStringView* view = OpenStrings();
    ASSERT_NE(view, nullptr);
    struct Case {
        bool text; // the String column, else the Id
        const char* typed;
        const char* message; // null: refused without one; "" accepted
    };
    const char* const badName =
        "An Id must begin with a letter (A to Z) and hold no blank or TAB: the file could not read it back.";
    const char* const emptyText = "A String cannot be empty: the file could not read it back.";
    const Case cases[] = {
        {false, "", badName},          {false, "   ", badName},  {false, "9LIVES", badName},
        {false, "IDS X", badName},     {false, "_IDS", badName}, {false, "ids_b", nullptr},
        {true, "", emptyText},         {true, "   ", emptyText}, {true, "Ids_C", nullptr},
        {false, "IDS_A", ""},          {true, "Alpha", ""},      {false, "ids_new", ""},
    };
    for (const Case& c : cases) {
        m_ui->Clear();
        view->List()->setFocus();
        QLineEdit* editor = EditSelected(view, c.text);

        ASSERT_NE(editor, nullptr) << c.typed;
        editor->setText(QString::fromLatin1(c.typed));
        Key(editor, Qt::Key_Return);
        if (c.message != nullptr && *c.message == 0) {
            EXPECT_EQ(view->Editor(), nullptr) << c.typed;
            EXPECT_TRUE(Messages().empty()) << c.typed;
            continue;
        }
        // Refused: the editor stays open with the typed text, the entry as it was.
        EXPECT_EQ(view->Editor(), editor) << c.typed;
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.typed)) << c.typed;
        EXPECT_EQ(Messages(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.typed;
        EXPECT_EQ(Entries(view)[0], "IDS_A=Alpha") << c.typed;
        Key(editor, Qt::Key_Escape);
    }
    EXPECT_EQ(Entries(view)[0], "ids_new=Alpha");

    // Characters that the file's character set lacks: refused as typed; pasted into the String they
    // become "?" with the status text.
    QLineEdit* editor = EditSelected(view, false);
    ASSERT_NE(editor, nullptr);
    editor->clear();
    Type(editor, QString::fromUtf8("a\u4E2Db"));
    EXPECT_EQ(editor->text(), QStringLiteral("ab"));
    Key(editor, Qt::Key_Escape);
    editor = EditSelected(view, true);
    ASSERT_NE(editor, nullptr);
    editor->clear();
    QGuiApplication::clipboard()->setText(QString::fromUtf8("x\u4E2Dy"));
    Key(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), QStringLiteral("x?y"));
    EXPECT_EQ(m_ui->StatusText(), "Characters that the file's character set cannot hold were replaced by \"?\".");
    Key(editor, Qt::Key_Return);
    EXPECT_EQ(Entries(view)[0], "ids_new=x?y");
}

// The program: "String resources" opens the current project's file once, and Build configuration
// compiles what was edited in its window without a save by hand.
struct StringResourcesCommandTest : RunningAppTest {
    CTestDir plant{"strings"};
    void SetUp() override {
        RunningAppTest::SetUp();
        for (const char* file : {"plant.prj", "pump.fsm", "valve.fsm", "motor.unt", "tank.tml", "StringRes.txt"})
            std::filesystem::copy_file(std::string(PENDRAL_SOURCE_DIR "/data/example/") + file, plant.Path(file));
    }
    CResStringView* StringsView() {
        for (QMdiSubWindow* w : app->MainFrame()->MdiArea()->subWindowList())
            if (auto* view = dynamic_cast<CResStringView*>(w->widget()))
                return view;
        return nullptr;
    }
};

TEST_F(StringResourcesCommandTest, OpensTheProjectsFileAndTheConfigurationBuildCompilesItsEdits) {
    CCommandManager& commands = app->MainFrame()->Commands();
    EXPECT_FALSE(commands.Update(32923).m_enabled); // no project
    app->OpenDocumentFile(plant.Path("plant.prj"));
    ASSERT_NE(app->GetCurrentProjectDoc(), nullptr);
    EXPECT_TRUE(commands.Update(32923).m_enabled);
    ASSERT_TRUE(commands.Execute(32923));
    QCoreApplication::processEvents();
    CResStringView* view = StringsView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetResStringDoc()->GetTitle(), "String resources");
    EXPECT_EQ(view->GetViewKind(), 11);
    EXPECT_FALSE(commands.Update(32923).m_enabled); // open already
    ASSERT_EQ(view->List()->rowCount(), 2);

    // The first text edited in place, then the configuration built.
    view->OpenEditor(0, 1);
    ASSERT_NE(view->Editor(), nullptr);
    view->Editor()->setText(QStringLiteral("Pump too hot"));
    ASSERT_TRUE(view->CommitEditor());
    view->CancelEditor();
    ASSERT_TRUE(view->GetResStringDoc()->IsModified());
    commands.Execute(32825);
    EXPECT_FALSE(view->GetResStringDoc()->IsModified());
    EXPECT_NE(ReadFile(plant.Path("StringRes.txt")).find("Pump too hot"), std::string::npos);
    bool compiled = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(plant.Dir()))
        if (entry.path().filename() == "StringRes.src")
            compiled = ReadFile(entry.path().string()).find("Pump too hot") != std::string::npos;
    EXPECT_TRUE(compiled);
}

TEST_F(StringResourcesCommandTest, AMissingFileIsMadeEmpty) {
    std::filesystem::remove(plant.Path("StringRes.txt"));
    app->OpenDocumentFile(plant.Path("plant.prj"));
    ASSERT_TRUE(app->MainFrame()->Commands().Execute(32923));
    QCoreApplication::processEvents();
    EXPECT_TRUE(std::filesystem::exists(plant.Path("StringRes.txt")));
    EXPECT_EQ(std::filesystem::file_size(plant.Path("StringRes.txt")), 0u);
    ASSERT_NE(StringsView(), nullptr);
    EXPECT_EQ(StringsView()->List()->rowCount(), 0);
}

} // namespace

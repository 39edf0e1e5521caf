// The unit window: its objects added, modified, deleted and moved through the fields, buttons and
// keys with their messages, the command dictionary behind "Commands", the build as the headless
// build writes it, and the window that keeps its size.

#include "EditorWindows.h"
#include "PdfReaders.h"

#include "editors/EditorStrings.h"
#include "editors/UnitCommandDictionary.h"
#include "model/dict/InputName.h"
#include "print/PrintDialogs.h"

#include <QComboBox>
#include <QPushButton>

#include <filesystem>
#include <map>

using namespace editor_windows;

namespace {

// A unit with the objects (name, type) in this order, saved to the path.
bool WriteUnit(const std::string& path, std::initializer_list<std::pair<const char*, WORD>> objects,
               int commandsOnCmd = 0) {
    CScopedHeadlessUi ui;
    CUnitDoc doc;
    doc.m_bAutoDelete = FALSE;
    if (!doc.OnNewDocument())
        return false;
    doc.SetPrefix("MOT");
    WORD position = 0;
    for (const auto& [name, type] : objects) {
        const WORD slot = doc.GetIdDict()->InsertAt(position++, new CIdName(name, type, ""));
        if (type == TYPE_CMD)
            for (int i = 0; i < commandsOnCmd; ++i)
                doc.GetInputDict().AddOwned(
                    std::make_unique<CInputName>("Cmd" + std::to_string(i), slot, WORD(i + 1), FALSE, FALSE));
    }
    return doc.OnSaveDocument(path) != FALSE;
}

// A command dictionary that records its calls and, when asked, empties the unit's commands.
struct FakeCommands : IUnitCommandDictionary {
    BOOL Edit(CUnitDoc& doc, QWidget*, bool deletingCmd) override {
        calls.push_back(deletingCmd);
        if (empty) {
            CInputDict& inputs = doc.GetInputDict();
            for (WORD position = inputs.GetCount(); position-- > 1;)
                inputs.RemoveAt(inputs.GetSlotAt(position));
        }
        return answer;
    }
    std::vector<bool> calls;
    bool empty = false;
    BOOL answer = TRUE;
};

class UnitViewTest : public EditorWindows {
protected:
    CUnitView* OpenUnit(std::initializer_list<std::pair<const char*, WORD>> objects, int commands = 0) {
        EXPECT_TRUE(WriteUnit(Path("motor.unt"), objects, commands));
        CUnitView* view = Open<CUnitView>(m_unitTemplate, Path("motor.unt"));
        EXPECT_NE(view, nullptr);
        return view;
    }
    // The names of the dictionary in its order.
    static std::vector<std::string> Names(CUnitView* view) {
        std::vector<std::string> names;
        const CIdDict& ids = *view->GetUnitDoc()->GetIdDict();
        for (WORD position = 0; position < ids.GetCount(); ++position)
            names.push_back(*ids.GetNameAtSorted(position));
        return names;
    }
    static void Fill(CUnitView* view, const QString& name, const char* type, const QString& description = {}) {
        view->NameEdit()->setText(name);
        view->TypeCombo()->setCurrentIndex(type == nullptr ? -1 : view->TypeCombo()->findText(QString::fromLatin1(type)));
        view->DescriptionEdit()->setText(description);
    }
    static void Click(CUnitView* view, UINT button) { view->Button(button)->click(); }
    ~UnitViewTest() override { SetUnitCommandDictionary(nullptr); }
};

TEST_F(UnitViewTest, ObjectsAreInsertedAppendedAndRefusedWithTheirMessages) {
    CUnitView* view = OpenUnit({{"Limit", TYPE_DI}});
    ASSERT_NE(view, nullptr);
    // The type list holds the unit order; the list one line per object.
    ASSERT_EQ(view->TypeCombo()->count(), 18);
    EXPECT_EQ(view->TypeCombo()->itemText(0), QStringLiteral("VFSM"));
    EXPECT_EQ(view->TypeCombo()->itemText(17), QStringLiteral("STR"));
    EXPECT_EQ(view->List()->count(), 1);

    // No name, then no type: a beep and the field gets the focus.
    Fill(view, {}, "DO");
    Click(view, ID_UNIT_INSERT_BUTTON);
    EXPECT_EQ(Beeps(), 1);
    EXPECT_TRUE(view->NameEdit()->hasFocus());
    Fill(view, QStringLiteral("Lamp"), nullptr);
    Click(view, ID_UNIT_INSERT_BUTTON);
    EXPECT_EQ(Beeps(), 2);
    EXPECT_TRUE(view->TypeCombo()->hasFocus());
    EXPECT_EQ(Names(view), std::vector<std::string>{"Limit"});

    // Enter inserts at the selected line (the first when none is); Append after it.
    Fill(view, QStringLiteral("Lamp"), "DO", QStringLiteral("red"));
    Key(view->NameEdit(), Qt::Key_Return);
    EXPECT_EQ(Names(view), (std::vector<std::string>{"Lamp", "Limit"}));
    EXPECT_EQ(view->List()->CurrentIndex(), 0);
    EXPECT_TRUE(view->NameEdit()->hasFocus());
    EXPECT_EQ(view->NameEdit()->selectedText(), QStringLiteral("Lamp"));
    Fill(view, QStringLiteral("Speed"), "AL");
    Click(view, ID_UNIT_APPEND);
    EXPECT_EQ(Names(view), (std::vector<std::string>{"Lamp", "Speed", "Limit"}));
    EXPECT_EQ(view->List()->CurrentIndex(), 1);
    EXPECT_TRUE(view->GetUnitDoc()->IsModified());

    // A name in use.
    Fill(view, QStringLiteral("Limit"), "DI");
    Click(view, ID_UNIT_INSERT_BUTTON);
    EXPECT_EQ(Messages().back(),
              "Can't insert - object id with this name already in dictionary!");
    EXPECT_EQ(view->List()->count(), 3);

    // Blanks and operators are refused as they are typed.
    view->NameEdit()->clear();
    Type(view->NameEdit(), QStringLiteral("A b&"));
    EXPECT_EQ(view->NameEdit()->text(), QStringLiteral("Ab"));
    view->DescriptionEdit()->clear();
    Type(view->DescriptionEdit(), QStringLiteral("x y(z)"));
    EXPECT_EQ(view->DescriptionEdit()->text(), QStringLiteral("xy(z)"));
    EXPECT_EQ(view->List()->count(), 3);

    // The list shows name, type and description in columns.
    const std::vector<std::string> drawn = DrawnItems(view->List(), 400);
    EXPECT_EQ(drawn, (std::vector<std::string>{"Lamp|DO|red", "Speed|AL", "Limit|DI"}));
}

TEST_F(UnitViewTest, ModifyKeepsTheEntryInPlaceAndMovesFollowTheDictionary) {
    CUnitView* view = OpenUnit({{"Limit", TYPE_DI}, {"Torque", TYPE_DAT}, {"Lamp", TYPE_DO}});
    ASSERT_NE(view, nullptr);
    // Selecting a line fills the fields.
    view->List()->Select(1);
    EXPECT_EQ(view->NameEdit()->text(), QStringLiteral("Torque"));
    EXPECT_EQ(view->TypeCombo()->currentText(), QStringLiteral("DAT"));

    // Ctrl+Enter modifies the slot where it stands.
    Fill(view, QStringLiteral("Force"), "DAT", QStringLiteral("Nm"));
    Key(view->NameEdit(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Names(view), (std::vector<std::string>{"Limit", "Force", "Lamp"}));
    EXPECT_EQ(view->List()->CurrentIndex(), 1);
    EXPECT_EQ(view->GetUnitDoc()->GetIdDict()->GetIdAt(1)->GetDescription(), "Nm");
    // Another object's name is refused.
    Fill(view, QStringLiteral("Lamp"), "DAT");
    Click(view, ID_UNIT_MODIFY_BUTTON);
    EXPECT_EQ(Messages().back(), "Can't modify - object id with this name already in dictionary or  object id "
                                 "in use and you choose different type!");
    EXPECT_EQ(Names(view), (std::vector<std::string>{"Limit", "Force", "Lamp"}));

    // Move Up from the first line does nothing; Move Down moves the line with its entry.
    view->List()->Select(0);
    Click(view, ID_UNIT_MOVE_UP);
    EXPECT_EQ(Names(view), (std::vector<std::string>{"Limit", "Force", "Lamp"}));
    Click(view, ID_UNIT_MOVE_DOWN);
    EXPECT_EQ(Names(view), (std::vector<std::string>{"Force", "Limit", "Lamp"}));
    EXPECT_EQ(view->List()->CurrentIndex(), 1);
    EXPECT_EQ(DrawnItems(view->List(), 400)[1], "Limit|DI");

    // Ctrl+Del deletes the selected line; with none selected a beep.
    Key(view->List(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Names(view), (std::vector<std::string>{"Force", "Lamp"}));
    EXPECT_EQ(view->List()->count(), 2);
    view->List()->Select(-1);
    const int beeps = Beeps();
    Click(view, ID_UNIT_DELETE_BUTTON);
    EXPECT_EQ(Beeps(), beeps + 1);

    // Saved by the window's Save and read back in the order of the window.
    ASSERT_TRUE(view->RunCommand(ID_FILE_SAVE));
    EXPECT_FALSE(view->GetUnitDoc()->IsModified());
    CUnitDoc again;
    again.m_bAutoDelete = FALSE;
    ASSERT_TRUE(again.OnOpenDocument(Path("motor.unt")));
    ASSERT_EQ(again.GetIdDict()->GetCount(), 2);
    EXPECT_EQ(*again.GetIdDict()->GetNameAtSorted(0), "Force");
    EXPECT_EQ(again.GetIdDict()->GetIdAt(again.GetIdDict()->GetSlotAt(0))->GetDescription(), "Nm");
    EXPECT_EQ(*again.GetIdDict()->GetNameAtSorted(1), "Lamp");
}

TEST_F(UnitViewTest, CommandsGoThroughTheInstalledDictionary) {
    CUnitView* view = OpenUnit({{"Limit", TYPE_DI}, {"Cmd", TYPE_CMD}}, 2);
    ASSERT_NE(view, nullptr);
    // Nothing installed: the button and the command are disabled, and the CMD object that carries
    // commands cannot go.
    EXPECT_FALSE(view->Button(ID_UNIT_COMMANDS)->isEnabled());
    EXPECT_FALSE(view->RunCommand(ID_UNIT_COMMANDS));
    view->List()->Select(1);
    Click(view, ID_UNIT_DELETE_BUTTON);
    EXPECT_EQ(Messages().back(), "Could not delete the CMD object");
    EXPECT_EQ(view->List()->count(), 2);

    FakeCommands commands;
    SetUnitCommandDictionary(&commands);
    view->OnInitialUpdate();
    EXPECT_TRUE(view->Button(ID_UNIT_COMMANDS)->isEnabled());
    Click(view, ID_UNIT_COMMANDS);
    EXPECT_EQ(commands.calls, std::vector<bool>{false});
    EXPECT_TRUE(view->GetUnitDoc()->IsModified());

    // Deleting the CMD object asks the dictionary first; commands left keep the object.
    view->List()->Select(1);
    commands.answer = FALSE;
    Click(view, ID_UNIT_DELETE_BUTTON);
    EXPECT_EQ(commands.calls, (std::vector<bool>{false, true}));
    EXPECT_EQ(Messages().back(), "Could not delete the CMD object");
    EXPECT_EQ(view->List()->count(), 2);
    commands.empty = true;
    Click(view, ID_UNIT_DELETE_BUTTON);
    EXPECT_EQ(view->List()->count(), 1);
    EXPECT_FALSE(view->HasCmdObject());

    // Without a CMD object (worked out from the dictionary) the dictionary does not open.
    Click(view, ID_UNIT_COMMANDS);
    EXPECT_EQ(Messages().back(), "No CMD object in the list");
    EXPECT_EQ(commands.calls.size(), 3u);
}

TEST_F(UnitViewTest, BuildWritesTheFilesOfTheHeadlessBuild) {
    CUnitView* view = OpenUnit({{"Limit", TYPE_DI}, {"Cmd", TYPE_CMD}, {"Torque", TYPE_DAT}}, 2);
    ASSERT_NE(view, nullptr);
    // An edit in the window is saved by the build.
    Fill(view, QStringLiteral("Lamp"), "DO");
    Click(view, ID_UNIT_APPEND);
    Key(view->NameEdit(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_FALSE(view->GetUnitDoc()->IsModified());
    EXPECT_EQ(m_ui->StatusText(), "File(s) built succesfully !") << ::testing::PrintToString(Messages());

    // The saved unit built again without a window, over the same paths (the files name them).
    std::map<std::string, std::string> built;
    for (const char* file : {"motor.iod", "motor.h", "motor.xml"}) {
        built[file] = ReadFile(Path(file));
        EXPECT_FALSE(built[file].empty()) << file;
        std::filesystem::remove(Path(file));
    }
    {
        CUnitDoc doc;
        doc.m_bAutoDelete = FALSE;
        ASSERT_TRUE(doc.OnOpenDocument(Path("motor.unt")));
        doc.SetPathName(Path("motor.unt"), FALSE);
        ASSERT_EQ(doc.Build(), CUnitDoc::BUILD_OK);
    }
    for (const auto& [file, text] : built)
        EXPECT_EQ(text, ReadFile(Path(file))) << file;
    EXPECT_NE(built["motor.h"].find("MOTB_Lamp"), std::string::npos);
}

TEST_F(UnitViewTest, TheWindowKeepsTheSizeOfItsForm) {
    CUnitView* view = OpenUnit({{"Limit", TYPE_DI}});
    ASSERT_NE(view, nullptr);
    auto* frame = dynamic_cast<CUnitChild*>(view->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->HasFixedSize());
    const QSize size = frame->size();
    EXPECT_EQ(frame->minimumSize(), size);
    EXPECT_EQ(frame->maximumSize(), size);
    EXPECT_GE(view->width(), view->minimumSizeHint().width());
    frame->showMaximized();
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_EQ(frame->size(), size);
    frame->resize(size.width() + 100, size.height() + 50);
    EXPECT_EQ(frame->size(), size);
    const QByteArray keep = qgetenv("PENDRAL_GRAB_DIR");
    if (!keep.isEmpty())
        frame->grab().save(QString::fromLocal8Bit(keep) + QStringLiteral("/unit_view.png"));
}

// "&Print..." prints the unit's objects as the ruled object-id table, page after page.
TEST_F(UnitViewTest, PrintWritesTheObjectsAsRuledPagesToAPdfFile) {
    CUnitView* view = OpenUnit({{"Limit", TYPE_DI}, {"Cmd", TYPE_CMD}});
    ASSERT_NE(view, nullptr);
    CIdDict* ids = view->GetUnitDoc()->GetIdDict();
    for (int i = 0; i < 120; ++i)
        ids->AddOwned(std::make_unique<CIdName>("Lamp" + std::to_string(i), TYPE_DO, "lamp " + std::to_string(i)));
    SetPrintDialogRunner(AnswerPrintDialogByDefault);
    const std::string pdf = Path("unit.pdf");
    m_ui->QueuePath(pdf);
    view->RunCommand(ID_FILE_PRINT);
    SetPrintDialogRunner({});
    TablePrintSettings() = CTablePrintSettings();
    // A row is one and a half lines of a 62nd of the page: some 37 rows a page, 122 objects.
    const int pages = pdf_readers::PdfPages(pdf);
    EXPECT_GE(pages, 3);
    EXPECT_LE(pages, 5);
    EXPECT_GT(pdf_readers::Ink(pdf_readers::RenderPage(pdf, 1, "/tmp/pendral_print_unit.png")), 0.01);
}

} // namespace

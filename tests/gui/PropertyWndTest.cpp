// The floating properties window and its object pages with objects of the example plant: each
// page stores its object back unchanged and refuses its bad values, a failed apply leaves no object
// behind, and an edited timer reaches the built configuration.

#include "GuiTestSupport.h"

#include "app/AppSettings.h"
#include "app/MainFrame.h"
#include "diagrams/VfsmDiagram.h"
#include "documents/MachineDiagramItems.h"
#include "documents/PrjDoc.h"
#include "documents/PropertyPanel.h"
#include "model/objects/CmdElement.h"
#include "model/objects/FsmAttrib.h"
#include "model/objects/FsmDict.h"
#include "model/objects/FsmElement.h"
#include "model/objects/FsmTypesDict.h"
#include "model/objects/GenericDict.h"
#include "model/objects/ParElement.h"
#include "model/objects/SwipElement.h"
#include "model/objects/TabElement.h"
#include "model/objects/TiElement.h"
#include "model/objects/XdaElement.h"
#include "model/services/AppServices.h"
#include "model/services/CurrentProject.h"
#include "model/types/DictTypes.h"
#include "platform/qt/SizingDialogBar.h"
#include "project/PrjView.h"
#include "properties/FsmPages.h"
#include "properties/GenericDlg.h"
#include "properties/ObjectListDlg.h"
#include "properties/ObjectPages.h"
#include "properties/ObjectPropPanel.h"
#include "properties/PropertyWnd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Counts how often the window reports back to its owner. The switch point test relies on it: two
// refused applies and one accepted one must leave the count at 1.
struct CountingOwner : IPropertyWndOwner {
    void RefreshObjects() override { ++refreshes; }
    int refreshes = 0;
};

// Each test edits a private copy of the example plant, opened as a document without a main frame.
// The window under test gets that document and the counting owner directly, and the question about
// unknown objects is answered from a list, so no dialog waits for a user.
struct PropertyWndTest : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        target = fs::path(dir.path().toStdString()) / "plant";
        fs::copy(PENDRAL_SOURCE_DIR "/data/example", target, fs::copy_options::recursive);
        project = std::make_unique<CPrjDoc>();
        // The unique_ptr owns the document, so the document must not delete itself when it closes.
        project->m_bAutoDelete = FALSE;
        ASSERT_TRUE(project->OnOpenDocument((target / "plant.prj").string()));
        SetCurrentPrjDoc(project.get());
        // Cleared so that a modified project later in a test can only come from the test's own
        // edits.
        project->SetModifiedFlag(FALSE);
        window = std::make_unique<CPropertyWnd>(nullptr, nullptr);
        window->SetOwner(&owner);
        window->SetProject(project.get());
        // The handler records every question, also one answered by default, and takes answers from
        // the front. With no answer left it says No, so an unexpected question shows up in the
        // questions list without adding an object. It captures the fixture and therefore has to be
        // withdrawn in TearDown.
        SetAddObjectQuestion([this](const std::string& text) {
            questions.push_back(text);
            if (answers.empty())
                return int(ADD_ANSWER_NO);
            const int answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        });
    }
    void TearDown() override {
        // The order matters: first the handler that points into this fixture, then the window,
        // which was given the project, then the global current project. The document itself goes
        // later, with the members, when nothing here refers to it any more.
        SetAddObjectQuestion(nullptr);
        window.reset();
        SetCurrentPrjDoc(nullptr);
    }
    CGenericDict* Dict(WORD type) const { return project->GetPrjTypesDict()->GetDict(type); }
    // Finds an object by name within one type. The result is null when the project has no
    // dictionary of that type, so the tests assert on it before use.
    CGenericElement* Object(WORD type, const char* name) const {
        CGenericDict* dict = Dict(type);
        return dict != nullptr ? dict->GetElement(dict->Find(name)) : nullptr;
    }
    // An object of the example, or a new one where the plant has none of the kind.
    CGenericElement* AnyObject(WORD type) {
        CGenericDict* dict = Dict(type);
        if (dict == nullptr)
            return nullptr;
        // An existing object is preferred, the first in sorted order, so that repeated calls give
        // the same one. Otherwise a new object is named after the type number, for instance
        // "Page9" for type 9, and the pointer stays null unless AddObject fills it in.
        if (dict->GetCount() > 0)
            return dict->GetElementSorted(0);
        CGenericElement* element = nullptr;
        project->AddObject(dict, "Page" + std::to_string(type), &element);
        return element;
    }
    // The pages name their controls by number, so id 175 is the child called "175". The search
    // covers only the page shown at the moment and gives null when the id is missing or belongs to
    // another widget class.
    template <class T> T* Control(int id) const { return window->ShownPage()->findChild<T*>(QString::number(id)); }
    void SetText(int id, const QString& text) const {
        // The same id may be a line edit on one page and a combo box on another, so both are
        // tried. A combo box that is not editable only accepts a text from its list. An unknown id
        // is recorded as a failure and the test goes on.
        if (auto* edit = Control<QLineEdit>(id))
            edit->setText(text);
        else if (auto* combo = Control<QComboBox>(id))
            combo->setCurrentText(text);
        else
            ADD_FAILURE() << "no control " << id;
    }
    // Chooses an input with plain numbers: the number edit shows in place of the value names.
    void ChoosePlainInput(int inputId, int namesId, int numberId) const {
        // Each entry of the input list carries the address of its object as a number, which is
        // cast back here to ask the object whether its values are plain.
        auto* input = Control<QComboBox>(inputId);
        for (int i = 0; i < input->count(); ++i)
            if (reinterpret_cast<CGenericElement*>(input->itemData(i).value<quintptr>())->HasPlainValues()) {
                // Changing the index in code does not emit activated, which Qt sends only for a
                // choice by the user. It is emitted by hand so that the page reacts as it does to
                // a real choice and swaps the two controls.
                input->setCurrentIndex(i);
                emit input->activated(i);
                break;
            }
        EXPECT_FALSE(Control<QLineEdit>(numberId)->isHidden());
        EXPECT_TRUE(Control<QComboBox>(namesId)->isHidden());
    }
    // On these pages button 1 is OK, which stores the page, and button 2 is Cancel, which fills
    // the page again from the object.
    void Click(int id) const { Control<QPushButton>(id)->click(); }
    // Reads the built configuration byte for byte. A file that was not written gives an empty
    // string, so a search in it finds nothing and the check fails.
    std::string KrdText() const {
        std::ifstream in(target / "Conf" / "plant.krd", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The order of the members is part of the fixture. The application exists before any widget is
    // made, and destruction runs backwards: the window goes before the owner it points to, and the
    // document before the temporary folder that holds its files.
    QApplication& app = TestApp();
    CScopedHeadlessUi ui;
    CScopedHeadlessApp headlessApp;
    QTemporaryDir dir;
    fs::path target;
    std::unique_ptr<CPrjDoc> project;
    CountingOwner owner;
    std::unique_ptr<CPropertyWnd> window;
    std::vector<std::string> questions;
    std::vector<int> answers;
};

} // namespace

// Runs the same three steps on each page: OK without a change, an empty name, and a bad value
// where the page has one. Cancel ends the refused steps, so every case leaves its object as it
// found it and the window unmodified for the next one.
TEST_F(PropertyWndTest, EveryPageStoresItsObjectBackAndRefusesItsBadValues) {
    struct Case {
        WORD type;
        int page;
        int control;     // 0: the page has no value of its own to refuse
        const char* bad; // typed into the control before OK
        const char* message;
        // Brings the page into the state in which the control is in use, for instance by ticking
        // box 195 before a text is typed into the number field 194. It runs after the page is
        // shown and before the bad text is set.
        std::function<void(PropertyWndTest&)> prepare = nullptr;
    };
    // One character more than the 32 allowed. The string is a variable of its own because the
    // table keeps only a pointer to its characters.
    const std::string longType(33, 'x');
    // Several bad values sit just past a limit: -1 below 0, 32768 above 32767. Others are no
    // numbers at all, and the message has to match the kind of mistake. Three types share page 1
    // but differ in the control or the message.
    const Case cases[] = {
        {TYPE_CNT, 1, 175, "-1", "Please enter an integer between 0 and 4294967295."},
        {TYPE_TI, 1, 175, "ten", "Please enter an integer."},
        {TYPE_ECNT, 1, 222, "32768", "Please enter an integer between 0 and 32767.",
         [](PropertyWndTest& t) { t.ChoosePlainInput(214, 213, 222); }},
        {TYPE_AL, 2, 107, "x", "Please enter an integer."},
        {TYPE_DI, 3, 0, "", ""},
        {TYPE_DO, 4, 0, "", ""},
        {TYPE_PAR, 5, 111, "ab", "Please enter no more than one character.",
         [](PropertyWndTest& t) { t.Control<QComboBox>(112)->setCurrentText(QStringLiteral("char")); }},
        {TYPE_NO, 6, 184, "x", "Please enter a number."},
        {TYPE_NI, 7, 192, "1e99", "Please enter a number."},
        {TYPE_SWIP, 8, 194, "low", "Please enter a number.",
         [](PropertyWndTest& t) { t.Control<QCheckBox>(195)->setChecked(true); }},
        {TYPE_CMD, 9, 199, longType.c_str(), "Please enter no more than 32 characters."},
        {TYPE_XDA, 10, 198, "70000", "Please enter an integer between 0 and 65535."},
        {TYPE_OFUN, 11, 0, "", ""},
        {TYPE_DAT, 12, 0, "", ""},
        {TYPE_UDC, 13, 224, "32768", "Please enter an integer between 0 and 32767.",
         [](PropertyWndTest& t) { t.ChoosePlainInput(203, 206, 224); }},
        {TYPE_TAB, 14, 0, "", ""},
        {TYPE_STR, 17, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CGenericElement* element = AnyObject(c.type);
        ASSERT_NE(element, nullptr);
        // A copy owned by the test, taken before the page is opened. Comparing against it shows
        // whether an apply changed anything in the stored object.
        std::unique_ptr<CGenericElement> before(Dict(c.type)->CreateElement(element->GetName()));
        before->CopyProperties(*element);
        ASSERT_TRUE(window->ShowObject(element, FALSE, 0));
        EXPECT_EQ(window->ShownPageIndex(), c.page);
        EXPECT_EQ(window->windowTitle().toStdString(), Dict(c.type)->GetTypeName() + " properties");
        // Filling the controls from the object must not count as an edit, or closing an untouched
        // page would ask about changes.
        EXPECT_FALSE(window->IsModified());
        // The page's own number is raised by 0x20000, which is 131072: 6015 becomes 137087 and
        // 6016 becomes 137088.
        if (c.type == TYPE_DI || c.type == TYPE_DO) {
            EXPECT_EQ(window->HelpId(), (c.type == TYPE_DI ? 6015U : 6016U) + 0x20000U);
        }
        // The picture is for looking at. The result of saving is not checked, so a folder that
        // can't be written does not fail the test.
        window->ShownPage()->grab().save(
            QStringLiteral("/tmp/pendral_page_%1_%2.png").arg(c.page).arg(QString::fromStdString(Dict(c.type)->GetTypeName())));

        // Stored back unchanged.
        ui->Clear();
        // Storing an untouched page sends every value through its control and back, so a value
        // that loses precision or is cut off on the way would show as a difference from the copy.
        Click(1);
        EXPECT_TRUE(ui->Messages().empty());
        EXPECT_TRUE(element->IsSame(*before)) << element->GetName();
        EXPECT_EQ(element->GetDescription(), before->GetDescription());

        // An empty name is refused; Cancel brings the name back.
        window->ShownPage()->NameEdit()->clear();
        EXPECT_TRUE(window->IsModified());
        // Called directly instead of through the button, because the click gives no result. The
        // single message expected next relies on the list having been cleared before OK.
        EXPECT_FALSE(window->ShownPage()->Apply(FALSE));
        ASSERT_EQ(ui->Messages().size(), 1U);
        EXPECT_EQ(ui->Messages()[0], "Object must have a name!");
        Click(2);
        EXPECT_EQ(window->ShownPage()->NameEdit()->text().toStdString(), element->GetName());

        if (c.control != 0) {
            ui->Clear();
            if (c.prepare)
                c.prepare(*this);
            SetText(c.control, QString::fromLatin1(c.bad));
            EXPECT_FALSE(window->ShownPage()->Apply(FALSE));
            ASSERT_EQ(ui->Messages().size(), 1U);
            EXPECT_EQ(ui->Messages()[0], c.message);
            // A refused value must not leave the object half stored, so the whole object is
            // compared and not only the field in question.
            EXPECT_TRUE(element->IsSame(*before));
            Click(2);
        }
        EXPECT_FALSE(window->IsModified());
    }
}

// Four applies run in a row on one open page, and what was typed stays in the controls after a
// refusal. "NewLowLimit" is therefore entered once and still counts in the later applies. The
// number of Par objects tells whether something was added or taken back.
TEST_F(PropertyWndTest, AFailedApplyOfASwitchPointLeavesNoNewObject) {
    CGenericElement* swip = AnyObject(TYPE_SWIP);
    CGenericElement* timer = Object(TYPE_TI, "OpenDelay");
    ASSERT_NE(swip, nullptr);
    ASSERT_NE(timer, nullptr);
    const WORD pars = Dict(TYPE_PAR)->GetCount();
    const std::string name = swip->GetName();
    ASSERT_TRUE(window->ShowObject(swip, FALSE, 0));

    // A name that another object has, with an unknown limit object: refused before anything is added.
    window->ShownPage()->NameEdit()->setText(QStringLiteral("OpenDelay"));
    // With box 195 cleared the low limit is an object named in control 193, not a number typed
    // into the page.
    Control<QCheckBox>(195)->setChecked(false);
    SetText(193, QStringLiteral("NewLowLimit"));
    answers = {ADD_ANSWER_YES};
    EXPECT_FALSE(window->ShownPage()->Apply(FALSE));
    ASSERT_EQ(ui->Messages().size(), 1U);
    EXPECT_EQ(ui->Messages()[0], "Can't modify - object with specified name already exists!");
    EXPECT_EQ(Dict(TYPE_PAR)->GetCount(), pars);
    EXPECT_EQ(swip->GetName(), name);

    // The low limit object is added on Yes, then the high limit is refused: the added object goes.
    ui->Clear();
    window->ShownPage()->NameEdit()->setText(QString::fromStdString(name));
    Control<QCheckBox>(176)->setChecked(true);
    SetText(178, QStringLiteral("high"));
    questions.clear();
    // Assigned anew, not appended, so an answer the previous apply did not use can't serve here.
    answers = {ADD_ANSWER_YES};
    EXPECT_FALSE(window->ShownPage()->Apply(FALSE));
    EXPECT_EQ(questions.size(), 1U);
    // The Yes raises the count to pars + 1 for a moment. Refusing the high limit has to bring it
    // back to pars, and the name must no longer be found either.
    EXPECT_EQ(Dict(TYPE_PAR)->GetCount(), pars);
    EXPECT_EQ(Dict(TYPE_PAR)->Find("NewLowLimit"), kNoSlot);

    // Yes to All on the first unknown name adds the second without asking; the next OK asks again.
    Control<QCheckBox>(176)->setChecked(false);
    SetText(177, QStringLiteral("NewHighLimit"));
    questions.clear();
    // Both limits are now unknown names, but one answer covers them: one question, and the count
    // goes from pars to pars + 2.
    answers = {ADD_ANSWER_YES_TO_ALL};
    EXPECT_TRUE(window->ShownPage()->Apply(FALSE));
    ASSERT_EQ(questions.size(), 1U);
    EXPECT_EQ(questions[0], "Object \"NewLowLimit\" used for property \"Limit low\" not in \"Par\" dictionary, add it?");
    EXPECT_EQ(Dict(TYPE_PAR)->GetCount(), pars + 2);
    const auto& stored = dynamic_cast<const CSwipElement&>(*swip);
    EXPECT_EQ(stored.m_low.ParName(), "NewLowLimit");
    EXPECT_EQ(stored.m_high.ParName(), "NewHighLimit");
    // Only the accepted apply may reach the owner. A count of 3 would mean that refused applies
    // also refresh the list.
    EXPECT_EQ(owner.refreshes, 1);
    EXPECT_TRUE(project->IsModified());
    // No answer is queued, so the handler says No. If Yes to All outlived its own apply, no
    // question would come and the count would rise to pars + 3.
    SetText(193, QStringLiteral("OtherLimit"));
    questions.clear();
    EXPECT_FALSE(window->ShownPage()->Apply(FALSE)); // No
    EXPECT_EQ(questions.size(), 1U);
    EXPECT_EQ(Dict(TYPE_PAR)->GetCount(), pars + 2);
}

// Follows one value all the way: from the project's request to show the timer, through the page
// and the stored object, to the text of the built configuration.
TEST_F(PropertyWndTest, ATimerEditedInTheWindowReachesTheBuiltConfiguration) {
    // The project reaches the window through this global registration. It is withdrawn in the last
    // line of the test, since TearDown destroys the window.
    SetObjectPropertyPanel(window.get());
    CGenericElement* timer = Object(TYPE_TI, "OpenDelay");
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(project->ShowObjectProperties(timer)); // the project window's road
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Ti properties"));
    EXPECT_EQ(window->HelpId(), 129U + 0x20000U);
    window->grab().save(QStringLiteral("/tmp/pendral_property_window.png"));

    // Showing it again only moves the focus.
    ASSERT_TRUE(window->ShowObject(timer, FALSE, 175));
    Control<QCheckBox>(173)->setChecked(true);
    SetText(175, QStringLiteral("4321"));
    EXPECT_TRUE(window->IsModified());

    // Closing with changes asks first; Cancel keeps the window and the edit.
    ui->QueueAnswer(IDCANCEL);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->GetShownObject(), timer);

    // "Empty" clears the clock; Cancel brings it back.
    auto* clock = Control<QComboBox>(107);
    EXPECT_EQ(clock->contextMenuPolicy(), Qt::CustomContextMenu);
    // The menu command's function is called directly, as an open context menu would wait for a
    // user. The check before it makes sure that the combo box has a menu of its own in place of
    // the standard one.
    CGenericDlg::EmptyCombo(clock);
    EXPECT_TRUE(clock->currentText().isEmpty());
    Click(2);
    EXPECT_FALSE(clock->currentText().isEmpty());
    // Cancel also threw away the ticked box and the typed number, so both are entered again before
    // OK.
    Control<QCheckBox>(173)->setChecked(true);
    SetText(175, QStringLiteral("4321"));
    Click(1);
    EXPECT_EQ(dynamic_cast<const CTiElement&>(*timer).m_dwConst, 4321U);
    EXPECT_FALSE(window->IsModified());
    EXPECT_FALSE(project->BuildConfiguration().empty());
    const std::string krd = KrdText();
    // The search starts at the timer's name, so a 4321 further up in the file does not count. If
    // the name is missing, the start is npos and the check fails too.
    EXPECT_NE(krd.find("4321", krd.find("OpenDelay")), std::string::npos);

    // The project's commit before a save asks about unsaved page changes.
    SetText(175, QStringLiteral("99"));
    // Yes stores the pending 99 in the object although OK was never clicked.
    ui->QueueAnswer(IDYES);
    EXPECT_TRUE(project->CommitPropertyEdits());
    EXPECT_EQ(dynamic_cast<const CTiElement&>(*timer).m_dwConst, 99U);
    SetObjectPropertyPanel(nullptr);
}

namespace {

// The program started with "OldObjectProperties" = 1 in its settings.
struct OldObjectPropertiesTest : RunningAppTest {
    void SetUp() override {
        TestApp();
        ASSERT_TRUE(dir.isValid());
        {
            // The block ends before the program starts because QSettings writes its file at the
            // latest when it is destroyed. The program must find the setting when it reads the
            // file.
            QSettings settings(dir.path() + QStringLiteral("/Telvorin/Pendral.ini"), QSettings::IniFormat);
            settings.setValue(QStringLiteral("Settings/OldObjectProperties"), 1);
        }
        RunningAppTest::SetUp();
    }
    void TearDown() override {
        // An unmodified project can be closed without a question about saving. The application may
        // be null here if SetUp failed early.
        if (CDocument* project = app ? app->GetCurrentProjectDoc() : nullptr)
            project->SetModifiedFlag(FALSE);
        RunningAppTest::TearDown();
        // The settings object outlives the test, so the flag is put back for tests that run later
        // in the same process and expect the docked panel.
        AppSettings().oldObjectProperties = false;
    }
};

} // namespace

TEST_F(OldObjectPropertiesTest, ATimerOfTheOpenedPlantIsEditedInTheFloatingWindowAndBuilt) {
    CPropertyWnd* window = app->MainFrame()->PropertyWnd();
    ASSERT_NE(window, nullptr);
    // Here the program itself registers the window at its start, unlike the tests above, which
    // register their own.
    EXPECT_EQ(ObjectPropertyPanel(), window);
    const fs::path target = fs::path(dir.path().toStdString()) / "plant";
    fs::copy(PENDRAL_SOURCE_DIR "/data/example", target, fs::copy_options::recursive);
    app->MainFrame()->OpenProject((target / "plant.prj").string());
    auto* project = dynamic_cast<CPrjDoc*>(app->GetCurrentProjectDoc());
    ASSERT_NE(project, nullptr);
    // The project window owns the window while it is open: it refreshes its list after an apply.
    EXPECT_NE(dynamic_cast<CPrjView*>(window->GetOwner()), nullptr);
    CGenericDict* timers = project->GetPrjTypesDict()->GetDict(TYPE_TI);
    CGenericElement* timer = timers->GetElement(timers->Find("OpenDelay"));
    ASSERT_NE(timer, nullptr);

    ASSERT_TRUE(project->ShowObjectProperties(timer));
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Ti properties"));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::Tool));
    // The two ways of showing properties exclude each other: with the setting on, the docked bar
    // has to stay hidden.
    EXPECT_FALSE(app->MainFrame()->ObjectPropBar()->isVisible());
    auto* value = window->ShownPage()->findChild<QLineEdit*>(QStringLiteral("175"));
    ASSERT_NE(value, nullptr);
    window->ShownPage()->findChild<QCheckBox*>(QStringLiteral("173"))->setChecked(true);
    value->setText(QStringLiteral("2468"));
    window->ShownPage()->findChild<QPushButton*>(QStringLiteral("1"))->click();
    EXPECT_TRUE(project->IsModified());
    window->grab().save(QStringLiteral("/tmp/pendral_property_window_program.png"));

    // The result is the path of the written file and is empty on failure, so it is checked before
    // the file is opened.
    const std::string krd = project->BuildConfiguration();
    ASSERT_FALSE(krd.empty());
    std::ifstream in(krd, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::size_t at = text.str().find("OpenDelay");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(text.str().find("2468", at), std::string::npos);
}

namespace {

// The example plant opened in the running program with its machine diagram shown.
struct PlantDiagram {
    CPrjDoc* project = nullptr;
    CVfsmDiagram* view = nullptr;
    CGraphVfsm* box = nullptr; // the first box of an object
    QPoint at;                 // its centre on the screen
};

PlantDiagram ShowPlantDiagram(CFsmApp& app, const QTemporaryDir& dir) {
    PlantDiagram shown;
    const fs::path target = fs::path(dir.path().toStdString()) / "plant";
    fs::copy(PENDRAL_SOURCE_DIR "/data/example", target, fs::copy_options::recursive);
    app.MainFrame()->OpenProject((target / "plant.prj").string());
    shown.project = dynamic_cast<CPrjDoc*>(app.GetCurrentProjectDoc());
    if (shown.project == nullptr)
        return shown;
    shown.project->OnShowSmsDiagram();
    shown.view = dynamic_cast<CVfsmDiagram*>(shown.project->FindSmsDiagramView());
    // Lets the new view receive its pending show and resize events before a diagram position is
    // converted to a position in the view.
    QApplication::processEvents();
    // There is no break: the null check keeps the first suitable box and passes over the later
    // ones.
    for (CGraphVfsm* item : shown.project->GetDiagramItems())
        if (item->GetType() == 0 && item->m_pElement != nullptr && shown.box == nullptr)
            shown.box = item;
    // The point is in the view's own coordinates, as QTest expects for a click on that widget.
    if (shown.view != nullptr && shown.box != nullptr)
        shown.at = shown.view->ToDevice(shown.box->m_rect.CenterPoint());
    return shown;
}

} // namespace

TEST_F(OldObjectPropertiesTest, ADoubleClickOnABoxOfTheMachineDiagramOpensTheFloatingWindow) {
    CPropertyWnd* window = app->MainFrame()->PropertyWnd();
    ASSERT_NE(window, nullptr);
    const PlantDiagram d = ShowPlantDiagram(*app, dir);
    ASSERT_NE(d.view, nullptr);
    ASSERT_NE(d.box, nullptr);
    // Hidden first, so that a visible window afterwards can only come from the double click.
    window->hide();
    // A click selects the box; the floating window waits for a double click.
    QTest::mouseClick(d.view, Qt::LeftButton, Qt::NoModifier, d.at);
    ASSERT_EQ(d.view->GetSelection().size(), 1u);
    EXPECT_FALSE(window->isVisible());
    QTest::mouseDClick(d.view, Qt::LeftButton, Qt::NoModifier, d.at);
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->GetShownObject(), d.box->m_pElement);
    EXPECT_FALSE(app->MainFrame()->ObjectPropBar()->isVisible());
    // A double click on empty ground opens nothing else.
    window->hide();
    const QPoint empty(d.view->width() - 60, d.view->height() - 60);
    // Makes sure that the point, 60 pixels in from the lower right corner, really misses every
    // box. Otherwise the last check would test the wrong thing.
    ASSERT_EQ(d.view->HitTest(d.view->ToDiagram(empty)), nullptr);
    QTest::mouseDClick(d.view, Qt::LeftButton, Qt::NoModifier, empty);
    EXPECT_FALSE(window->isVisible());
}

// Uses the plain fixture, without the old setting, so the same double click has to lead to the
// docked panel and not to the floating window.
TEST_F(RunningAppTest, ADoubleClickOnABoxOfTheMachineDiagramBringsBackTheClosedPanel) {
    const PlantDiagram d = ShowPlantDiagram(*app, dir);
    ASSERT_NE(d.view, nullptr);
    ASSERT_NE(d.box, nullptr);
    app->MainFrame()->ObjectPropBar()->hide();
    QTest::mouseDClick(d.view, Qt::LeftButton, Qt::NoModifier, d.at);
    EXPECT_TRUE(app->MainFrame()->ObjectPropBar()->isVisible());
    EXPECT_EQ(app->MainFrame()->ObjectPropPanel()->GetShownObject(), d.box->m_pElement);
    d.project->SetModifiedFlag(FALSE);
}

// Machines and units share one page class but have their own page index, 16 and 15. The first
// object of each kind goes through the same steps: an unchanged OK, a new name refused with No,
// and the same name accepted with Yes.
TEST_F(PropertyWndTest, MachineAndUnitPagesEditTheAttributesOfTheirObjects) {
    for (CFsmTypesDict* types : {static_cast<CFsmTypesDict*>(project->GetFsmTypesDict()),
                                 static_cast<CFsmTypesDict*>(project->GetUnitTypesDict())}) {
        ASSERT_GT(types->GetDictCount(), 0);
        CFsmDict* type = types->GetAt(0);
        ASSERT_GT(type->GetCount(), 0);
        auto* machine = dynamic_cast<CFsmElement*>(type->GetElementSorted(0));
        ASSERT_NE(machine, nullptr);
        SCOPED_TRACE(machine->GetName());
        const bool unit = types == project->GetUnitTypesDict();
        std::unique_ptr<CGenericElement> before(type->CreateElement(machine->GetName()));
        before->CopyProperties(*machine);
        ASSERT_TRUE(window->ShowObject(machine, FALSE, 0));
        EXPECT_EQ(window->ShownPageIndex(), unit ? 15 : 16);
        auto* page = dynamic_cast<CFsmDlg*>(window->ShownPage());
        ASSERT_NE(page, nullptr);
        page->grab().save(QStringLiteral("/tmp/pendral_page_%1_%2.png").arg(unit ? 15 : 16).arg(QString::fromStdString(type->GetTypeName())));
        const int count = machine->GetAttribCount();
        ASSERT_GT(count, 0);
        // The page has a fixed set of rows, and those beyond the last attribute are hidden. The
        // scroll bar appears only when there are more attributes than rows; an equal number still
        // needs none.
        for (int r = 0; r < CFsmDlg::kRows; ++r)
            EXPECT_EQ(!page->RowCombo(r)->isHidden(), r < count) << r;
        EXPECT_EQ(page->RowLabel(0)->text().toStdString(), machine->GetAttrib(0)->m_strName);
        EXPECT_EQ(page->findChild<QScrollBar*>(QStringLiteral("111"))->isHidden(), count <= CFsmDlg::kRows);
        EXPECT_FALSE(window->IsModified());
        Click(1);
        EXPECT_TRUE(machine->IsSame(*before));

        // An unknown name in an attribute of an object dictionary asks before it is added; No keeps
        // the page open on that row and adds nothing.
        int position = -1;
        // Takes the first attribute that refers to an object dictionary. For other attributes
        // there is no dictionary and so nothing that could be added.
        for (int p = 0; p < count && position < 0; ++p)
            if (type->GetAttribDict(machine->GetAttribIndex(WORD(p))) != nullptr)
                position = p;
        ASSERT_GE(position, 0);
        // A negative third argument stands for an attribute position, while a positive one, such
        // as 175 in the timer test, is a control number. Position 0 is the same as showing the
        // page plainly.
        window->ShowObject(machine, FALSE, -position);
        CGenericDict* dict = type->GetAttribDict(machine->GetAttribIndex(WORD(position)));
        const WORD objects = dict->GetCount();
        // The page may have scrolled to reach the attribute, so the row is counted from the first
        // one shown: position 5 with 2 shown first is row 3.
        QComboBox* combo = page->RowCombo(position - page->FirstShown());
        combo->setEditText(QStringLiteral("Brand_New"));
        questions.clear();
        EXPECT_FALSE(page->Apply(FALSE));
        EXPECT_EQ(questions.size(), 1U);
        EXPECT_EQ(dict->GetCount(), objects);
        // Yes adds it and the attribute refers to it.
        answers = {ADD_ANSWER_YES};
        // The refused name is still in the row, so only the answer differs from the apply before.
        EXPECT_TRUE(page->Apply(FALSE));
        EXPECT_EQ(dict->GetCount(), objects + 1);
        EXPECT_EQ(GetObjectName(machine->GetAttribValue(WORD(position))), "Brand_New");
    }
}

TEST_F(PropertyWndTest, MachineRowsScrollKeepTypedTextAndProposeNames) {
    CFsmDict* type = project->GetFsmTypesDict()->GetAt(0);
    auto* machine = dynamic_cast<CFsmElement*>(type->GetElementSorted(0));
    ASSERT_NE(machine, nullptr);
    const int count = machine->GetAttribCount();
    ASSERT_GT(count, CFsmDlg::kRows);
    ASSERT_TRUE(window->ShowObject(machine, FALSE, 0));
    auto* page = dynamic_cast<CFsmDlg*>(window->ShownPage());
    page->RowCombo(0)->setEditText(QStringLiteral("Typed"));
    QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(page, &pageDown);
    // Page Down moves by a full set of rows but stops where the last row is still filled. With 10
    // rows and 14 attributes it would stop at 4, not at 10.
    EXPECT_EQ(page->FirstShown(), std::min(CFsmDlg::kRows, count - CFsmDlg::kRows));
    EXPECT_EQ(page->RowLabel(0)->text().toStdString(), machine->GetAttrib(WORD(page->FirstShown()))->m_strName);
    QKeyEvent pageUp(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
    QApplication::sendEvent(page, &pageUp);
    EXPECT_EQ(page->FirstShown(), 0);
    // The rows are reused for other attributes while scrolling, so the typed text has to be kept
    // apart from the control and put back when its attribute returns.
    EXPECT_EQ(page->RowCombo(0)->currentText(), QStringLiteral("Typed"));

    // Focusing an empty row proposes the object's name and the attribute's.
    int row = -1;
    for (int r = 0; r < CFsmDlg::kRows && row < 0; ++r)
        if (const CFsmAttrib* attrib = machine->GetAttrib(WORD(r)); attrib->m_nTypeId != 1 && attrib->m_nTypeId != 16)
            row = r;
    ASSERT_GE(row, 0);
    page->RowCombo(row)->setEditText(QString());
    QFocusEvent focus(QEvent::FocusIn);
    // Sent straight to the edit field inside the combo box, so the test does not depend on the
    // window having the real keyboard focus.
    QApplication::sendEvent(page->RowCombo(row)->lineEdit(), &focus);
    // The two names are joined with an underscore: a machine "M1" with an attribute "Pump" would
    // give "M1_Pump".
    EXPECT_EQ(page->RowCombo(row)->currentText().toStdString(), machine->GetName() + "_" + machine->GetAttrib(WORD(row))->m_strName);
    Click(2);
    EXPECT_FALSE(window->IsModified());
}

TEST_F(PropertyWndTest, ATablePageListsItsNumberedRowsAndStoresThemInOrder) {
    auto* table = dynamic_cast<CTabElement*>(AnyObject(TYPE_TAB));
    ASSERT_NE(table, nullptr);
    CGenericElement* a = Dict(TYPE_PAR)->GetElementSorted(0);
    CGenericElement* b = Dict(TYPE_DAT)->GetElementSorted(0);
    ASSERT_NE(b, nullptr);
    // Two objects from different dictionaries with an empty reference between them, which the list
    // has to show as NULL and not leave out.
    table->m_rows = {a->GetRef(), CObjRef(), b->GetRef()};
    ASSERT_TRUE(window->ShowObject(table, FALSE, 0));
    auto* page = dynamic_cast<CRefListDlg*>(window->ShownPage());
    ASSERT_NE(page, nullptr);
    QListWidget* rows = page->ListEditor()->EntryList();
    ASSERT_EQ(rows->count(), 3);
    EXPECT_EQ(rows->item(0)->text().toStdString(), "[ 0 ]" + a->GetName());
    EXPECT_EQ(rows->item(1)->text(), QStringLiteral("[ 1 ]NULL"));
    EXPECT_EQ(rows->item(2)->text().toStdString(), "[ 2 ]" + b->GetName());
    page->grab().save(QStringLiteral("/tmp/pendral_page_14_rows.png"));
    EXPECT_FALSE(window->IsModified());

    rows->setCurrentRow(1);
    page->ListEditor()->OnDelete();
    EXPECT_TRUE(window->IsModified());
    Click(1);
    // The rows after a deleted one move up, so b goes from index 2 to 1. The table itself takes
    // the new order with OK.
    EXPECT_EQ(table->m_rows, (std::vector<CObjRef>{a->GetRef(), b->GetRef()}));
}

TEST_F(PropertyWndTest, AnUnknownMachineIsAddedToTheChosenVfsmTypeWithItsBox) {
    CFsmDict* type = project->GetFsmTypesDict()->GetAt(0);
    auto* machine = dynamic_cast<CFsmElement*>(type->GetElementSorted(0));
    ASSERT_NE(machine, nullptr);
    // The attribute that names a valve becomes one that names any machine based on the valve's template.
    int position = -1;
    CFsmDict* valves = nullptr;
    // Looks for an attribute whose dictionary is that of another machine type. The type of the
    // machine itself is left out, so the new object will belong to a different type.
    for (int p = 0; p < machine->GetAttribCount() && position < 0; ++p) {
        CGenericDict* dict = type->GetAttribDict(machine->GetAttribIndex(WORD(p)));
        for (WORD t = 0; dict != nullptr && t < project->GetFsmTypesDict()->GetDictCount(); ++t)
            if (project->GetFsmTypesDict()->GetAt(t) == dict && dict != type) {
                valves = project->GetFsmTypesDict()->GetAt(t);
                position = p;
            }
    }
    ASSERT_GE(position, 0);
    ASSERT_NE(valves->GetAttribAt(0), nullptr);
    // The description of a type's first attribute serves as the name of its template here. It must
    // not be empty, as the machine's attribute is matched against it below.
    if (valves->GetAttribAt(0)->m_strDescription.empty())
        valves->GetAttribAt(0)->m_strDescription = "ValveTmpl";
    machine->GetAttrib(WORD(position))->m_strDescription = valves->GetAttribAt(0)->m_strDescription;
    machine->GetAttrib(WORD(position))->m_nTypeId = ATTRIB_BASED_ON_TEMPLATE;

    std::vector<std::string> offered;
    int chosen = -1;
    // Stands in for the choice dialog: it notes the types offered and returns an index into them,
    // or -1 for Cancel. It refers to local variables and is therefore withdrawn at the end of the
    // test.
    SetFsmChoiceQuestion([&](const std::vector<std::string>& types, const std::string&) {
        offered = types;
        return chosen;
    });
    ASSERT_TRUE(window->ShowObject(machine, FALSE, -position));
    auto* page = dynamic_cast<CFsmDlg*>(window->ShownPage());
    page->RowCombo(position - page->FirstShown())->setEditText(QStringLiteral("Valve_New"));

    // Cancel: nothing added, the page stays on that row.
    EXPECT_FALSE(page->Apply(FALSE));
    EXPECT_FALSE(offered.empty());
    CObjRef ref;
    EXPECT_FALSE(project->GetFsmTypesDict()->FindObjectBasedOn(&ref, machine->GetAttrib(WORD(position))->m_strDescription,
                                                               "Valve_New"));
    // The first type chosen: the object is added with its box in the machine diagram.
    chosen = 0;
    EXPECT_TRUE(page->Apply(FALSE));
    ASSERT_TRUE(project->GetFsmTypesDict()->FindObjectBasedOn(&ref, machine->GetAttrib(WORD(position))->m_strDescription,
                                                              "Valve_New"));
    // Finding the new object is not enough: the attribute must refer to that very object, and the
    // machine diagram must have a node for it.
    EXPECT_EQ(machine->GetAttribValue(WORD(position)), ref);
    EXPECT_TRUE(project->FindNode(ref, nullptr));
    SetFsmChoiceQuestion(nullptr);
}

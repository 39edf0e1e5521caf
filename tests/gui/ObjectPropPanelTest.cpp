// The "Object properties" panel with objects of the example plant: showing, applying and discarding
// edits, the name checks with their messages, the list rows, the project's commit through it, and
// a unit of 220 object ids.

#include "PlantPanelFixture.h"

#include "documents/PrjDoc.h"
#include "documents/PropertyPanel.h"
#include "model/dict/IdDict.h"
#include "model/dict/IdName.h"
#include "model/objects/FsmElement.h"
#include "model/objects/GenericDict.h"
#include "model/objects/TabElement.h"
#include "model/objects/UnitDict.h"
#include "model/objects/UnitElement.h"
#include "model/services/AppServices.h"
#include "model/services/ObjectDialogs.h"
#include "model/types/DictTypes.h"
#include "properties/ObjProp.h"
#include "properties/ObjectPropPanel.h"
#include "properties/PropGrid.h"

#include <QDockWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QToolButton>

namespace {

// Works with the plant fixture's panel in a docked bar. The helpers act on the grid as a user
// would, by selecting a row, typing and pressing Enter, so an edit first lives in the grid and
// reaches the plant object only when the panel applies it.
struct ObjectPropPanelTest : PlantPanelTest {
    void SetUp() override {
        OpenPlantWithPanel(700, 500);
        // A fatal assertion ends only the function it stands in. Without this check a failed
        // opening would go on to the window and dock below.
        if (HasFatalFailure())
            return;
        window.setCentralWidget(new QWidget(&window));
        window.show();
        window.resizeDocks({bar}, {300}, Qt::Horizontal);
    }
    CPropGrid& Grid() const { return panel->Dialog().Grid(); }
    // Types the text into the row of the id and presses Enter; whether the grid took it.
    bool Type(UINT id, const char* text) {
        // A negative result means that the shown object has no row with this id, so there is
        // nothing to type into.
        if (Grid().SelectProp(id) < 0)
            return false;
        Grid().Edit()->setText(QString::fromLatin1(text));
        // sendEvent delivers before it returns and does not take ownership, so the event can live
        // on the stack and the row can be read back right after it.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(Grid().Edit(), &enter);
        std::string now;
        Grid().GetText(id, now);
        // Acceptance is judged by the row's text after Enter, not by a return value of the grid. A
        // text equal to the row's old one therefore counts as taken even if it was refused; the
        // cases use texts that differ from what the row holds.
        return now == text;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& row : Grid().Rows())
            names.push_back(row->m_strName);
        return names;
    }
};

} // namespace

TEST_F(ObjectPropPanelTest, ATimerOfThePlantIsShownAndItsPictureGrabbed) {
    CGenericElement* timer = Object(TYPE_TI, "OpenDelay");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(panel->ShowObject(nullptr)); // nothing shown: nothing to do
    EXPECT_EQ(Grid().GetCount(), 0);
    ASSERT_TRUE(panel->ShowObject(timer));
    EXPECT_EQ(panel->GetShownObject(), timer);
    const std::vector<std::string> names = Names();
    // Guards the range of five names built below; the sixth is the least a timer must add to them.
    // "Clock" may stand anywhere in the list.
    ASSERT_GE(names.size(), 6U);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
              (std::vector<std::string>{"Type", "Name", "Description", "Text", "Link"}));
    EXPECT_NE(std::find(names.begin(), names.end(), "Clock"), names.end());
    std::string name;
    ASSERT_TRUE(Grid().GetText(PROPID_NAME, name));
    EXPECT_EQ(name, "OpenDelay");
    EXPECT_FALSE(panel->IsModified());
    EXPECT_TRUE(panel->CloseButton()->isVisibleTo(bar));

    Grid().SelectProp(PROPID_NAME);
    const QImage picture = bar->grab().toImage();
    EXPECT_FALSE(picture.isNull());
    picture.save(QStringLiteral("/tmp/pendral_object_properties.png"));
    // The grid is drawn: the row lines are darker than the empty space below them.
    EXPECT_NE(picture.pixelColor(picture.width() / 2, picture.height() - 5),
              picture.pixelColor(picture.width() / 3,
                                 Grid().mapTo(bar, QPoint(0, Grid().RowHeight() - 1)).y() + 1));
}

TEST_F(ObjectPropPanelTest, NamesAreCheckedWithTheirMessages) {
    CGenericElement* timer = Object(TYPE_TI, "OpenDelay");
    ASSERT_TRUE(panel->ShowObject(timer));
    struct Case {
        UINT id;
        const char* text;
        const char* message; // null: taken
    };
    // The refused names leave the row at "OpenDelay", and the link row is refused once and later
    // accepted, which shows that a refusal does not block the row for a further edit.
    const Case cases[] = {
        {PROPID_NAME, "di", "Name must differ from object type"},
        {PROPID_NAME, "Udc", "Name must differ from object type"},
        {PROPID_LINK, "a b", "Name must not contain SPACE"},
        {PROPID_NAME, "Open Delay", "Name must not contain SPACE"},
        {PROPID_DESCRIPTION, "a b", nullptr}, // the "Text" row may hold blanks
        {PROPID_LINK, "docs/timer.html", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The script collects messages over the whole loop; emptied here, a count of one belongs
        // to the present case alone.
        ui->Clear();
        EXPECT_EQ(Type(c.id, c.text), c.message == nullptr);
        if (c.message != nullptr) {
            ASSERT_EQ(ui->Messages().size(), 1U);
            EXPECT_EQ(ui->Messages()[0], c.message);
            // The style also carries the button bits, so the mask leaves just the icon to compare.
            EXPECT_EQ(ui->History()[0].style & MB_ICONMASK, UINT(MB_ICONERROR));
            Grid().Edit()->setText(QString()); // leave nothing pending
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(Grid().Edit(), &escape);
        } else {
            EXPECT_TRUE(ui->Messages().empty());
        }
    }
    EXPECT_EQ(timer->GetName(), "OpenDelay");
}

// Follows two edits to their different ends. Showing another object writes the timer's pending
// rows back and marks the project modified; ClearObject drops the pending link of "Curve" and
// leaves both object and project as they were.
TEST_F(ObjectPropPanelTest, EditsAreAppliedOnTheNextShowingAndDiscardedByClearing) {
    CGenericElement* timer = Object(TYPE_TI, "OpenDelay");
    CGenericElement* tab = Object(TYPE_TAB, "Curve");
    ASSERT_TRUE(panel->ShowObject(timer));
    ASSERT_TRUE(Type(PROPID_NAME, "ValveDelay"));
    ASSERT_TRUE(Type(PROPID_LINK, "docs/valve.html"));
    EXPECT_TRUE(panel->IsModified());
    EXPECT_EQ(timer->GetLink(), ""); // read back only when applied
    ASSERT_TRUE(panel->ShowObject(tab));
    EXPECT_EQ(timer->GetName(), "ValveDelay");
    EXPECT_EQ(timer->GetLink(), "docs/valve.html");
    EXPECT_TRUE(project->IsModified());
    EXPECT_FALSE(panel->IsModified());

    // Applying the timer's edits has set the flag. Reset here, it can tell at the end whether
    // clearing touched the project.
    project->SetModifiedFlag(FALSE);
    ASSERT_TRUE(Type(PROPID_LINK, "docs/curve.html"));
    panel->ClearObject();
    EXPECT_EQ(panel->GetShownObject(), nullptr);
    EXPECT_EQ(Grid().GetCount(), 0);
    EXPECT_EQ(tab->GetLink(), "");
    EXPECT_FALSE(project->IsModified());
}

TEST_F(ObjectPropPanelTest, ATablesRowsAreEditedThroughItsListRow) {
    CScopedHeadlessObjectDialogs dialogs;
    auto* tab = static_cast<CTabElement*>(Object(TYPE_TAB, "Curve"));
    ASSERT_TRUE(panel->ShowObject(tab));
    // Stays at -1 when the object has no list row, which the assertion after the loop catches
    // before the value is used as an index.
    int line = -1;
    for (int i = 0; i < Grid().GetCount(); ++i)
        if (Grid().Rows()[std::size_t(i)]->m_nType == PROP_LIST)
            line = i;
    ASSERT_GE(line, 0);
    CPropInfo& row = *Grid().Rows()[std::size_t(line)];
    // The second choice is taken below as the row's object, so at least two are needed.
    ASSERT_GE(row.m_choices.size(), 2U);
    Grid().SetCurSel(line);
    Grid().Button()->click(); // cancelled: nothing changes
    EXPECT_FALSE(panel->IsModified());
    const CPropValue object = row.m_choices[1];
    // Two table rows are queued: a real object and "NULL" with -1. The second must come back as an
    // empty reference, CObjRef(), once the panel applies the list.
    dialogs->QueueEntries({object, CPropValue("NULL", -1)});
    Grid().Button()->click();
    // The cancelled run is recorded too, so the answered one has index 1.
    ASSERT_EQ(dialogs->Runs().size(), 2U);
    EXPECT_EQ(dialogs->Runs()[1].dialog, "tablerows");
    EXPECT_EQ(dialogs->Runs()[1].text, "Curve");
    EXPECT_EQ(row.m_rows.size(), 2U);
    EXPECT_TRUE(panel->IsModified());
    // Showing nothing still applies the pending rows first, unlike ClearObject. The grid row
    // referred to above is not used after this.
    ASSERT_TRUE(panel->ShowObject(nullptr));
    ASSERT_EQ(tab->m_rows.size(), 2U);
    EXPECT_EQ(tab->m_rows[1], CObjRef());
}

TEST_F(ObjectPropPanelTest, TheProjectCommitsThePanelsEditsAndClearsItOnClose) {
    // The project is not handed the panel; it reaches it through this installed pointer, which the
    // panel's destructor must reset.
    SetObjectPropertyPanel(panel);
    CGenericElement* timer = Object(TYPE_TI, "OpenDelay");
    ASSERT_TRUE(project->ShowObjectProperties(timer));
    ASSERT_TRUE(Type(PROPID_DESCRIPTION, "Waits for the valve"));
    EXPECT_TRUE(project->CommitPropertyEdits());
    EXPECT_EQ(timer->GetDescription(), "Waits for the valve");
    EXPECT_TRUE(project->IsModified());
    EXPECT_EQ(panel->GetShownObject(), timer); // shown again
    project->OnCloseDocument();
    EXPECT_EQ(panel->GetShownObject(), nullptr);
    delete panel; // uninstalls itself
    panel = nullptr;
    EXPECT_EQ(ObjectPropertyPanel(), nullptr);
}

// While the bar floats, OnClose leaves it visible, and it is called directly because the button is
// hidden then. Docked, the click applies the pending link, hides the bar and leaves no object
// shown.
TEST_F(ObjectPropPanelTest, TheCloseButtonAppliesAndHidesOnlyWhileDocked) {
    CGenericElement* timer = Object(TYPE_TI, "OpenDelay");
    ASSERT_TRUE(panel->ShowObject(timer));
    ASSERT_TRUE(Type(PROPID_LINK, "docs/t.html"));
    bar->setFloating(true);
    EXPECT_FALSE(panel->CloseButton()->isVisibleTo(bar));
    panel->OnClose();
    EXPECT_TRUE(bar->isVisible());
    bar->setFloating(false);
    EXPECT_TRUE(panel->CloseButton()->isVisibleTo(bar));
    panel->CloseButton()->click();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(timer->GetLink(), "docs/t.html");
    EXPECT_EQ(panel->GetShownObject(), nullptr);
}

// Row ids by position would give attribute 212 the id of "Phys Address".
TEST_F(ObjectPropPanelTest, AUnitWith220ObjectIdsReadsBack) {
    CIdDict ids;
    ASSERT_NE(ids.Add(new CIdName("Io", TYPE_CMD_IN, "")), 0xFFFF);
    // One command input plus i = 1 to 219 gives the 220 ids. Counting from 1001 to 1219 keeps the
    // names distinct and equally long.
    for (int i = 1; i < 220; ++i)
        ASSERT_NE(ids.Add(new CIdName("In" + std::to_string(1000 + i), TYPE_DI, "")), 0xFFFF);
    auto unitType = std::make_unique<CUnitDict>();
    // Taken before the move, which leaves unitType empty; the project's dictionary owns the unit
    // type from then on.
    CUnitDict* raw = unitType.get();
    project->GetUnitTypesDict()->AddDict(std::move(unitType));
    raw->SyncWithDoc(ids, project->GetProjectDir() + "io.unt");
    ASSERT_EQ(raw->GetAttribCount(), 220);
    CGenericElement* element = nullptr;
    ASSERT_NE(project->AddObject(raw, "Io1", &element), 0xFFFF);
    auto* unit = static_cast<CUnitElement*>(element);
    CGenericElement* limit = Object(TYPE_DI, "ValveLimit");

    ASSERT_TRUE(panel->ShowObject(unit));
    ASSERT_TRUE(Type(PROPID_PHYS_ADDR, "300"));
    // Counted from 0, so 212 lies within the 220 attributes.
    const WORD position = 212;
    ASSERT_NE(Grid().SelectProp(AttribRowId(position)), -1);
    CPropInfo* attribute = Grid().FindProp(AttribRowId(position));
    ASSERT_NE(attribute, nullptr);
    // The object must be among the row's choices, since the attribute is set by typing its name.
    const int choice = attribute->FindChoice("ValveLimit");
    ASSERT_GE(choice, 0);
    Grid().Edit()->setText(QStringLiteral("ValveLimit"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(Grid().Edit(), &enter);
    ASSERT_TRUE(panel->ShowObject(nullptr)) << ui->Messages().size();
    // Both edits are pending together. If the two rows shared an id, one edit would land in the
    // other's row and one of these values would be wrong.
    EXPECT_EQ(unit->m_nPhysAddr, 300);
    EXPECT_EQ(unit->GetAttribValue(position), limit->GetRef());
}

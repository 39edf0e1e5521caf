// The main frame with the application: toolbar and panels by window kind, the project commands, the
// member popups, input refused while a dictionary dialog is open, and the child frames' size rules.

#include "GuiTestSupport.h"
#include "app/AppStrings.h"
#include "app/ChildFrames.h"
#include "app/DocTemplates.h"
#include "app/FileInPrjLB.h"
#include "app/FsmApp.h"
#include "app/MainFrame.h"
#include "app/WindowPlacement.h"
#include "dictionaries/DictDialogLoop.h"
#include "documents/PrjDoc.h"
#include "machineview/FindStr.h"
#include "machineview/FsmView.h"
#include "platform/core/Document.h"
#include "platform/qt/CommandIcons.h"
#include "platform/qt/CommandTable.h"
#include "platform/qt/SizingDialogBar.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QAction>
#include <QDialog>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;

// Stands in for a real view: the frame asks a window's view for its kind and its cursor field, and
// this one answers from plain members. A test can so pose as any window kind without a document,
// and change m_field between checks.
class CKindView : public CQtView {
public:
    explicit CKindView(int kind) : m_kind(kind) {}
    int GetViewKind() const override { return m_kind; }
    int GetCursorFieldKind() const override { return m_field; }
    int m_kind;
    int m_field = -1;
};

// Sends the press only, with no release and no text, which is enough for handlers that act on the
// key going down.
void Key(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// Presses and releases the left button in the widget's middle. sendEvent passes through the
// application's event filters, so input that the program refuses is stopped here as it would be
// for a user. The release names NoButton as still held, because the button is up by then.
void Click(QWidget* widget) {
    const QPointF at(widget->width() / 2, widget->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

// Runs the event loop in slices of at most 10 ms until the time is up. A plain sleep would keep
// timers and layout work from running, and the tests below wait for just those.
void Wait(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

struct MainFrameTest : RunningAppTest {
    void SetUp() override {
        RunningAppTest::SetUp();
        frame = app->MainFrame();
    }
    // An unsaved project would raise a question when it is closed, and no answer is queued for
    // that, so its flag is cleared before the base class tears down.
    void TearDown() override {
        if (CDocument* project = app->GetCurrentProjectDoc())
            project->SetModifiedFlag(FALSE);
        RunningAppTest::TearDown();
    }
    CHeadlessUi& Ui() { return app->UiServices().Script(); }
    // The new window has a view but no document. The MDI area takes the window over, and
    // InitialUpdateFrame comes after addSubWindow so that the window is already in the area when
    // it is shown and activated, which is what switches the toolbar.
    template <class Frame = CMdiChildWnd> Frame* AddWindow(int kind) {
        auto* child = new Frame(nullptr, new CKindView(kind));
        frame->MdiArea()->addSubWindow(child);
        child->InitialUpdateFrame(nullptr, true);
        return child;
    }
    // Lists the command ids from left to right, with 0 for a separator, so that groups are
    // compared as well as buttons.
    std::vector<UINT> Toolbar() const {
        std::vector<UINT> ids;
        for (QAction* action : frame->ToolBar()->actions())
            ids.push_back(action->isSeparator() ? 0 : action->data().toUInt());
        return ids;
    }
    // isHidden looks at the panel's own state, whereas isVisible would also be false whenever a
    // parent window is not shown.
    bool Shown(CSizingDialogBar* bar) const { return !bar->isHidden(); }
    // A copy of the example project; its path.
    std::string CopyExample(const char* folder) {
        // Each caller passes a folder name, so one test can hold two separate copies, such as "a"
        // and "b". A failed copy throws and ends the test.
        const fs::path target = fs::path(dir.path().toStdString()) / folder;
        fs::copy(PENDRAL_SOURCE_DIR "/data/example", target, fs::copy_options::recursive);
        return (target / "plant.prj").string();
    }
    CDocument* Project() const { return app->GetCurrentProjectDoc(); }
    // Counts the entries of one kind, such as "beep" or "file", since the last Clear. Tests that
    // compare totals clear the history first.
    int Count(const char* kind) {
        int n = 0;
        for (const auto& shown : Ui().History())
            n += shown.kind == kind;
        return n;
    }

    CMainFrame* frame = nullptr;
};

TEST_F(MainFrameTest, ToolbarSaveButtonAndPanelsFollowTheWindowKind) {
    const std::vector<UINT> common = {32832, 32845, 0, 57600, 57601, 57603, 0, 57635, 57634, 57637, 0, 57607};
    // The first list is taken by value, so common stays unchanged for the later cases.
    auto with = [](std::vector<UINT> ids, std::initializer_list<UINT> more) {
        ids.insert(ids.end(), more);
        return ids;
    };
    // AsBefore means that the kind leaves the panels alone.
    enum Panel { NameLists, ObjectProps, Neither, AsBefore };
    struct Case {
        int kind;
        std::vector<UINT> buttons;
        Panel panel;
    } cases[] = {
        {2, {57600, 57601}, Neither},
        {3,
         with(common,
              {0, 32798, 0, 32795, 32797, 32796, 0, 32892, 32893, 32769, 32770, 32771, 0, 32803, 0, 32812}),
         NameLists},
        {5, with(common, {0, 32884}), ObjectProps},
        {6, with(common, {0, 32820, 32821, 32822}), AsBefore},
        {7, common, AsBefore},
        {11, with(common, {0, 32933, 32934, 0, 32928, 32929, 32930}), AsBefore},
        {2134, with(common, {0, 32887, 32873, 0, 32937, 0, 32877, 32886, 32885, 32883, 0, 32884}),
         ObjectProps},
        {2135, {57600, 57601}, Neither},
        {2159,
         {32832, 32845, 0,     57600, 57601, 57603, 0,     57635, 57634, 57637, 0,     32859, 0,     32798,
          0,     32795, 32797, 32796, 0,     32777, 32778, 0,     32861, 0,     32888, 32864, 32857, 32889},
         NameLists},
    };
    for (const Case& c : cases) {
        frame->UpdateToolbars(IDS_DOC_FSM_TABLE); // the Name lists panel shows before each kind
        frame->UpdateToolbars(c.kind);
        std::vector<UINT> expected = c.buttons;
        // These two kinds have another save command in the same place: the start of common, 32832,
        // 32845, 0, 57600, 57601, 57603, is expected with 32823 as its sixth entry. The case table
        // can so share one list.
        if (c.kind == 5 || c.kind == 2134)
            std::replace(expected.begin(), expected.end(), 57603u, 32823u); // Save project
        EXPECT_EQ(Toolbar(), expected) << c.kind;
        EXPECT_EQ(frame->ToolbarKind(), c.kind);
        // The table kind was set just before, so a kind that leaves the panels alone must still
        // show the name lists. AsBefore and NameLists therefore expect the same here.
        const bool names = c.panel == NameLists || c.panel == AsBefore;
        EXPECT_EQ(Shown(frame->NameListBar()), names) << c.kind;
        EXPECT_EQ(Shown(frame->ObjectPropBar()), c.panel == ObjectProps) << c.kind;
    }
    // Kinds without a toolbar of their own change nothing.
    for (int kind : {4, 8, 99}) {
        frame->UpdateToolbars(kind);
        // 2159 is the last entry in cases, so it is the kind still in force after the loop.
        EXPECT_EQ(frame->ToolbarKind(), 2159);
    }
    // The swapped button keeps the Save picture.
    frame->UpdateToolbars(5);
    EXPECT_FALSE(frame->Commands().Action(32823)->icon().isNull());
}

// 13 of the machine toolbars' buttons were grey text tiles, and the windows showed the toolkit's
// logo. Each button has a drawn picture of its own, one per command, and the program its own icon.
TEST_F(MainFrameTest, EveryToolbarButtonHasADrawnIconAndTheProgramItsOwn) {
    // When the variable is unset the array is empty and no picture files are written; the checks
    // run either way.
    const QByteArray grabs = qgetenv("PENDRAL_GRAB_DIR");
    std::set<std::string> names;
    for (int kind : {3, 5, 6, 7, 11, 2134, 2159, 2, 2135}) {
        frame->UpdateToolbars(kind);
        for (QAction* action : frame->ToolBar()->actions()) {
            if (action->isSeparator())
                continue;
            const CCommandInfo* info = app->CommandTable().Find(action->data().toUInt());
            ASSERT_NE(info, nullptr);
            EXPECT_FALSE(IconPicture(info->icon).empty()) << kind << " " << info->id << " " << info->icon;
            names.insert(info->icon);
            // Drawn, not blank: some ink, and some of it coloured or dark.
            const QImage image = action->icon().pixmap(16, 16).toImage();
            // Counts pixels that are more than half opaque. A 16 by 16 picture has 256 of them and
            // more than 20 must count, so an empty or nearly empty icon fails.
            int ink = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    ink += qAlpha(image.pixel(x, y)) > 128;
            EXPECT_GT(ink, 20) << info->icon;
        }
        if (!grabs.isEmpty()) { // the buttons at toolbar size and enlarged, for a look
            const QList<QAction*> actions = frame->ToolBar()->actions();
            // Each action gets a column 36 pixels wide. The small icon starts at 10 and the large
            // one at 2, so both are centred on 18; the large one ends at row 56 of 60. Separators
            // take a column too, which stays empty.
            QImage strip(int(actions.size()) * 36 + 4, 60, QImage::Format_ARGB32);
            strip.fill(QColor(240, 240, 240));
            QPainter painter(&strip);
            for (qsizetype i = 0; i < actions.size(); ++i) {
                painter.drawPixmap(int(i) * 36 + 10, 4, actions[i]->icon().pixmap(16, 16));
                painter.drawPixmap(int(i) * 36 + 2, 24, actions[i]->icon().pixmap(32, 32));
            }
            painter.end();
            strip.save(QString::fromLocal8Bit(grabs) + QStringLiteral("/toolbar-%1.png").arg(kind));
        }
    }
    // The set holds a name once however many toolbars use it, so this counts different pictures,
    // not buttons.
    EXPECT_GE(names.size(), 30u) << "one picture a command";
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    EXPECT_FALSE(IconPicture("pendral").empty());
    // The mask drops the alpha byte, so only the colour near the top middle of the icon is
    // compared.
    EXPECT_EQ(QApplication::windowIcon().pixmap(48, 48).toImage().pixel(24, 4) & 0xFFFFFF, 0x2f4f6fu);
}

TEST_F(MainFrameTest, ActivatedWindowsSwitchTheToolbarOncePerKind) {
    AddWindow<CFsmChild2>(IDS_DOC_FSM_TABLE);
    EXPECT_EQ(frame->ToolbarKind(), 3);
    EXPECT_TRUE(Shown(frame->NameListBar()));
    // The counter is read after the first table window has built its toolbar, so any further build
    // would show in the next comparison.
    const int builds = frame->ToolbarBuilds();
    AddWindow<CFsmChild2>(IDS_DOC_FSM_TABLE);
    EXPECT_EQ(frame->ToolbarBuilds(), builds) << "a second table window does not rebuild the toolbar";

    AddWindow<CPrjChild>(IDS_DOC_PROJECT);
    EXPECT_EQ(frame->ToolbarKind(), 5);
    EXPECT_FALSE(Shown(frame->NameListBar()));
    EXPECT_TRUE(Shown(frame->ObjectPropBar()));

    frame->MdiArea()->closeAllSubWindows();
    // Closed windows are deleted through posted events, which are delivered here by name, because
    // outside a running event loop processEvents does not deliver them. The idle update then finds
    // no window and falls back to kind 2135.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frame->UpdateIdleIndicators();
    EXPECT_EQ(frame->ToolbarKind(), 2135);
    EXPECT_FALSE(Shown(frame->NameListBar()));
    EXPECT_FALSE(Shown(frame->ObjectPropBar()));
}

TEST_F(MainFrameTest, FieldPaneShowsTheTableCursorsFieldKind) {
    ASSERT_EQ(frame->StatusPane(4), frame->StatusPane(4));
    auto* table = AddWindow<CFsmChild2>(IDS_DOC_FSM_TABLE);
    auto* view = static_cast<CKindView*>(table->GetActiveView());
    // The first three field kinds have a name to show, while 125 has none and must leave the pane
    // empty. The view does not report the change itself, so the idle update is called after each
    // one.
    for (auto [field, text] :
         {std::pair{0, "State name"}, {7, "Transition condition"}, {8, "Comment"}, {125, ""}}) {
        view->m_field = field;
        frame->UpdateIdleIndicators();
        EXPECT_EQ(frame->StatusPane(4)->text().toStdString(), text) << field;
    }
    view->m_field = -1; // a view without a cursor
    frame->UpdateIdleIndicators();
    EXPECT_TRUE(frame->StatusPane(4)->text().isEmpty());
    // Pane 5 exists and 6 does not: an index past the end gives nullptr.
    EXPECT_NE(frame->StatusPane(5), nullptr);
    EXPECT_EQ(frame->StatusPane(6), nullptr);
}

// Only one of the two panels shows at a time, and the one that appears takes over the other's dock
// area, width and floating position, so the layout does not jump when the window kind changes.
TEST_F(MainFrameTest, ThePanelShownTakesThePlaceOfTheOther) {
    frame->UpdateToolbars(5);
    frame->removeDockWidget(frame->ObjectPropBar());
    frame->addDockWidget(Qt::RightDockWidgetArea, frame->ObjectPropBar());
    frame->ObjectPropBar()->show();
    // The width is set on the panel about to be hidden; 260 must then turn up as the docked size
    // of the name lists, and as their real width once the layout has run.
    frame->ObjectPropBar()->m_dockedSize = CSize(260, 300);
    frame->UpdateToolbars(3);
    EXPECT_EQ(frame->dockWidgetArea(frame->NameListBar()), Qt::RightDockWidgetArea);
    EXPECT_EQ(frame->NameListBar()->m_dockedSize.cx, 260);
    Wait(50);
    EXPECT_EQ(frame->NameListBar()->width(), 260);

    // Floating: the other floats where this one was.
    frame->NameListBar()->setFloating(true);
    frame->NameListBar()->move(140, 160);
    frame->UpdateToolbars(5);
    EXPECT_TRUE(frame->ObjectPropBar()->isFloating());
    EXPECT_EQ(frame->ObjectPropBar()->pos(), QPoint(140, 160));
}

TEST_F(MainFrameTest, WithOldObjectPropertiesThatPanelNeverShowsAndNoLayoutIsKept) {
    AppSettings().oldObjectProperties = true;
    {
        // A second frame is built while the setting is on and goes away at the end of this block,
        // before the setting is put back for the fixture's own frame.
        CMainFrame old(*app);
        old.show();
        old.UpdateToolbars(5);
        EXPECT_FALSE(Shown(old.ObjectPropBar()));
        old.ShowObjectPropBar(TRUE);
        EXPECT_FALSE(Shown(old.ObjectPropBar()));
        old.close();
    }
    AppSettings().oldObjectProperties = false;
    std::vector<unsigned char> bytes;
    // The layout is still unwritten although a frame has closed, so a close under the old setting
    // stores nothing. The fixture's frame closes next with the setting off, and that does write
    // it.
    EXPECT_FALSE(app->GetProfileBinary("TBars", "Layout", bytes));
    frame->close();
    EXPECT_TRUE(app->GetProfileBinary("TBars", "Layout", bytes));
}

TEST_F(MainFrameTest, OpeningAProjectOverAModifiedOneAsksOnce) {
    // Two copies in different folders let the path tell which project is open.
    const std::string first = CopyExample("a"), second = CopyExample("b");
    frame->OpenProject(first);
    CDocument* project = Project();
    ASSERT_NE(project, nullptr);
    project->SetModifiedFlag(TRUE);
    Ui().Clear();

    // The path and the answer are queued before the command, because Execute runs the dialogs to
    // their end before it returns. Cancel must leave the same document object in place.
    Ui().QueuePath(second);
    Ui().QueueAnswer(IDCANCEL);
    frame->Commands().Execute(32817);
    EXPECT_EQ(Project(), project);
    EXPECT_EQ(Ui().Messages().size(), 1u);

    Ui().QueuePath(second);
    Ui().QueueAnswer(IDNO);
    frame->Commands().Execute(32817);
    ASSERT_NE(Project(), nullptr);
    EXPECT_EQ(Project()->GetPathName(), second);
    // Messages adds up since Clear: one question from the cancelled open and one from this one. A
    // total of 3 would mean that the second open asked twice.
    EXPECT_EQ(Ui().Messages().size(), 2u) << "one question for the second open";

    // Close: Cancel keeps the project, No closes it.
    Project()->SetModifiedFlag(TRUE);
    Ui().QueueAnswer(IDCANCEL);
    frame->Commands().Execute(57602);
    EXPECT_NE(Project(), nullptr);
    Ui().QueueAnswer(IDNO);
    frame->Commands().Execute(57602);
    EXPECT_EQ(Project(), nullptr);

    // A new project takes the place of the closed one and has no path until it is saved.
    frame->Commands().Execute(32816);
    ASSERT_NE(Project(), nullptr);
    EXPECT_TRUE(Project()->GetPathName().empty());
}

TEST_F(MainFrameTest, OpeningAProjectReadsItsWindowFile) {
    const std::string path = CopyExample("a");
    // An entry from before the open must be gone afterwards, so reading the window file replaces
    // the old rectangles and does not add to them. A name without an entry gives an empty
    // rectangle.
    app->SetWindowRect("stale", CRect(1, 1, 9, 9));
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // OpenProject reads the file. The line holds the quoted path and then left, top, right and
    // bottom.
    std::ofstream(path + ".rwp", std::ios::binary) << "\"" << path << "\" 12 40 612 420\r\n";
    frame->OpenProject(path);
    ASSERT_NE(Project(), nullptr);
    EXPECT_EQ(app->GetWindowRect(path), CRect(12, 40, 612, 420));
    EXPECT_EQ(app->GetWindowRect("stale"), CRect());
}

TEST_F(MainFrameTest, ClosingWithAModifiedProjectAndCancelKeepsTheProgram) {
    frame->OpenProject(CopyExample("a"));
    ASSERT_NE(Project(), nullptr);
    Project()->SetModifiedFlag(TRUE);
    frame->setGeometry(40, 50, 700, 500);
    Ui().QueueAnswer(IDCANCEL);
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_NE(Project(), nullptr);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(app->GetProfileBinary("Settings", "MainFrame Rect", bytes)) << "written all the same";
    // The rectangle is stored as edges, not as a size: 40 + 700 gives 740 and 50 + 500 gives 550.
    // It is written before the question is answered, so the cancelled close leaves it behind too.
    EXPECT_EQ(UnpackLongs(bytes, 4), (std::vector<LONG>{40, 50, 740, 550}));
}

// Closing cleared the project's flag after its question, so a Cancel at a later document's
// question left the project's changes unflagged.
TEST_F(MainFrameTest, CancelAtALaterDocumentKeepsTheProjectModified) {
    const std::string path = CopyExample("a");
    frame->OpenProject(path);
    ASSERT_NE(Project(), nullptr);
    CDocument* machine = app->OpenDocumentFile((fs::path(path).parent_path() / "pump.fsm").string());
    ASSERT_NE(machine, nullptr);
    machine->SetModifiedFlag(TRUE);
    Project()->SetModifiedFlag(TRUE);
    Ui().Clear();
    // The answers are used in the order they were queued: the project is asked about first, then
    // the machine.
    Ui().QueueAnswer(IDNO);     // the project: not now
    Ui().QueueAnswer(IDCANCEL); // the machine: stay
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(Ui().Messages().size(), 2u);
    ASSERT_NE(Project(), nullptr);
    EXPECT_TRUE(Project()->IsModified());
    // TearDown clears the project's flag only, so the machine's is cleared here to keep its
    // closing from asking.
    machine->SetModifiedFlag(FALSE);
}

TEST_F(MainFrameTest, MemberPopupsListTheProjectsFilesAndOpenTheOneChosen) {
    EXPECT_FALSE(frame->Commands().Update(32832).m_enabled);
    // Called directly, past the disabled command, to show that the function itself also does
    // nothing without a project.
    frame->ShowMemberPopup(true);
    EXPECT_EQ(frame->MemberPopup(true), nullptr) << "no project, no popup";

    const std::string path = CopyExample("a");
    // Sorted without regard to case, as a list box sorts.
    fs::copy_file(fs::path(path).parent_path() / "pump.fsm", fs::path(path).parent_path() / "Boiler.fsm");
    frame->OpenProject(path);
    ASSERT_NE(Project(), nullptr);
    ASSERT_TRUE(
        DynamicDowncast<CPrjDoc>(Project())->AddMemberFile(fs::path(path).parent_path() / "Boiler.fsm"));
    frame->UpdateToolbars(5);
    EXPECT_TRUE(frame->Commands().Update(32832).m_enabled);
    auto names = [](CFileInPrjLB* list) {
        std::vector<std::string> out;
        for (int i = 0; i < list->count(); ++i)
            out.push_back(list->item(i)->text().toStdString());
        return out;
    };
    frame->Commands().Execute(32832);
    CFileInPrjLB* vfsm = frame->MemberPopup(true);
    ASSERT_NE(vfsm, nullptr);
    EXPECT_TRUE(vfsm->isVisible());
    // The first list holds machines and the .tml file together; the unit file appears only in the
    // other popup.
    EXPECT_EQ(names(vfsm), (std::vector<std::string>{"Boiler.fsm", "pump.fsm", "tank.tml", "valve.fsm"}));
    EXPECT_EQ(vfsm->currentRow(), 0);
    EXPECT_EQ(vfsm->size(), QSize(300, 200));
    QWidget* button = frame->ToolBar()->widgetForAction(frame->Commands().Action(32832));
    // The list opens 5 pixels to the right of the button's left edge, with its top at the
    // toolbar's lower edge.
    EXPECT_EQ(vfsm->pos(),
              frame->ToolBar()->mapToGlobal(QPoint(button->x() + 5, frame->ToolBar()->height())));

    // Counts afresh on each call, so the same lambda serves before and after a file is opened.
    const auto documentCount = [this] { return app->GetItemTemplate(1)->GetDocuments().size(); };
    const std::size_t before = documentCount();
    Key(vfsm, Qt::Key_Escape);
    EXPECT_FALSE(vfsm->isVisible());
    EXPECT_EQ(documentCount(), before);

    // Enter without a selection closes nothing; with one it opens the file.
    frame->Commands().Execute(32845);
    CFileInPrjLB* units = frame->MemberPopup(false);
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(names(units), std::vector<std::string>{"motor.unt"});
    // Return must go by the selection: with none the list stays open, and with a row chosen it
    // closes and one more document exists.
    units->clearSelection();
    Key(units, Qt::Key_Return);
    EXPECT_TRUE(units->isVisible());
    units->setCurrentRow(0);
    Key(units, Qt::Key_Return);
    EXPECT_FALSE(units->isVisible());
    ASSERT_EQ(documentCount(), before + 1);
    EXPECT_EQ(fs::path(app->GetItemTemplate(1)->GetDocuments().back()->GetPathName()).filename(),
              "motor.unt");

    // Losing the focus closes the list; the same list is used again.
    frame->Commands().Execute(32832);
    EXPECT_EQ(frame->MemberPopup(true), vfsm);
    // The event is sent directly, so the check does not depend on the window system really moving
    // the focus.
    QFocusEvent focusOut(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(vfsm, &focusOut);
    EXPECT_FALSE(vfsm->isVisible());
}

TEST_F(MainFrameTest, WhileADictionaryDialogIsOpenTheFrameRefusesClicksAndKeys) {
    QWidget* open = frame->ToolBar()->widgetForAction(frame->Commands().Action(57601));
    ASSERT_NE(open, nullptr);
    auto click = [&] {
        Click(open);
        Key(frame->MdiArea(), Qt::Key_A);
    };
    Ui().Clear();
    // Raising the count by hand poses as an open dialog without running one, which keeps the test
    // free of a nested event loop.
    app->ChangeDictDialogCount(1);
    click();
    EXPECT_EQ(Count("file"), 0) << "the click did not reach the button";
    // Three events are sent, press, release and key, but only two beeps are expected: one for the
    // click and one for the key. The release is refused silently.
    EXPECT_EQ(Count("beep"), 2);
    EXPECT_EQ(Ui().History().front().style, UINT(MB_ICONEXCLAMATION));
    app->ChangeDictDialogCount(-1);
    click();
    EXPECT_EQ(Count("file"), 1);
    // Still 2, so input that is let through does not beep.
    EXPECT_EQ(Count("beep"), 2);
}

TEST_F(MainFrameTest, WhileADictionaryDialogIsOpenTheFindDialogRefusesInput) {
    const std::string path = dir.path().toStdString() + "/find.fsm";
    ASSERT_TRUE(WriteNewMachine(path));
    CDocument* doc = app->OpenDocumentFile(path);
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<CFsmView*>(doc->GetViews().front());
    ASSERT_NE(view, nullptr);
    // The find dialog is a window of its own, so this shows that the refusal covers more than the
    // main frame's widgets.
    view->OpenFind();
    CFindStr& find = CFindStr::Instance();
    ASSERT_TRUE(find.IsOpen());
    auto* close = find.findChild<QPushButton*>(QStringLiteral("IDCANCEL"));
    ASSERT_NE(close, nullptr);
    Ui().Clear();
    app->ChangeDictDialogCount(1);
    Click(close);
    EXPECT_TRUE(find.IsOpen()) << "the click did not reach the button";
    EXPECT_EQ(Count("beep"), 1);
    // Find is a single shared instance, so it is closed before the test ends; left open, it would
    // carry over into later tests.
    app->ChangeDictDialogCount(-1);
    Click(close);
    EXPECT_FALSE(find.IsOpen());
    doc->SetModifiedFlag(FALSE);
}

// Closing the program would close the document the open dictionary dialog edits under it.
TEST_F(MainFrameTest, TheFrameRefusesToCloseWhileADictionaryDialogIsOpen) {
    Ui().Clear();
    app->ChangeDictDialogCount(1);
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(Count("beep"), 1);
    // While the count is above 0 the frame refuses to close, so it goes back to 0 before the
    // teardown.
    app->ChangeDictDialogCount(-1);
}

TEST_F(MainFrameTest, ADictionaryDialogRunsCountedAsOpenAndTheFrameStillSeesItsInput) {
    QWidget* open = frame->ToolBar()->widgetForAction(frame->Commands().Action(57601));
    QDialog dialog(frame);
    bool refusedMeanwhile = false;
    // RunDictionaryDialog does not return until the dialog ends, so the checks run from a timer
    // inside its event loop. The dialog is the timer's context object, and accept is what lets the
    // call below return.
    QTimer::singleShot(20, &dialog, [&] {
        refusedMeanwhile = !app->NoDictDialogOpen();
        Click(open); // reaches the program, which refuses it
        dialog.accept();
    });
    Ui().Clear();
    EXPECT_EQ(RunDictionaryDialog(dialog), QDialog::Accepted);
    EXPECT_TRUE(refusedMeanwhile);
    EXPECT_TRUE(app->NoDictDialogOpen());
    // The one beep comes from the click in the timer, and with no "file" entry the open command
    // never ran.
    EXPECT_EQ(Count("beep"), 1);
    EXPECT_EQ(Count("file"), 0);
}

TEST_F(MainFrameTest, ATableWindowIsNeverMaximised) {
    // A maximised neighbour matters because an MDI area can pass the maximised state on to the
    // next window activated. The table window must refuse that as well as a direct showMaximized.
    auto* other = AddWindow(7);
    other->showMaximized();
    ASSERT_TRUE(other->isMaximized());
    auto* table = AddWindow<CFsmChild2>(IDS_DOC_FSM_TABLE);
    EXPECT_FALSE(table->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(table->isMaximized()) << "even after a maximised window";
    table->showMaximized();
    EXPECT_FALSE(table->isMaximized());
}

TEST_F(MainFrameTest, UnitAndDiagramWindowsKeepTheSizesTheirViewsGive) {
    auto* unit = AddWindow<CUnitChild>(IDS_DOC_UNIT);
    EXPECT_FALSE(unit->windowFlags() & Qt::WindowMaximizeButtonHint);
    // After this call the size is held: neither maximising nor the resize to 600 by 500 may change
    // 420 by 310.
    unit->SetFixedFrameSize(420, 310);
    unit->showMaximized();
    unit->resize(600, 500);
    EXPECT_FALSE(unit->isMaximized());
    EXPECT_EQ(unit->size(), QSize(420, 310));

    auto* diagram = AddWindow<CFsmChild>(IDS_DOC_FSM_DIAGRAM);
    EXPECT_FALSE(diagram->IsViewReady());
    // Once the view is ready a smallest size applies, so asking for 10 by 10 gives 160 by 90.
    diagram->SetViewReady(8, 15);
    diagram->resize(10, 10);
    EXPECT_EQ(diagram->size(), QSize(160, 90));
}

TEST_F(MainFrameTest, TheProjectWindowComesBackWhereItWasClosed) {
    auto* project = AddWindow<CPrjChild>(IDS_DOC_PROJECT);
    project->setGeometry(10, 20, 400, 300);
    project->showMaximized();
    project->close();
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(app->GetProfileBinary("Settings", "Project Placement", bytes));
    ASSERT_EQ(bytes.size(), 44u);
    const std::vector<LONG> record = UnpackLongs(bytes, 11);
    // Eleven values of 4 bytes make the 44 that the record starts with. The 3 records the
    // maximised state, and the last four are the edges of the normal rectangle: 10 + 400 gives 410
    // and 20 + 300 gives 320. The window closed maximised, yet its normal place is kept.
    EXPECT_EQ(record, (std::vector<LONG>{44, 0, 3, 0, 0, 0, 0, 10, 20, 410, 320}));

    // Maximised again, but only once its view is ready.
    project = AddWindow<CPrjChild>(IDS_DOC_PROJECT);
    EXPECT_TRUE(project->IsWaitingToMaximise());
    // Three intervals leave room for the check to run at least once. The window must stay normal
    // until SetMaximiseReady is called, and the same wait afterwards is enough to maximise it.
    Wait(3 * CPrjChild::kMaximiseInterval);
    EXPECT_FALSE(project->isMaximized());
    project->SetMaximiseReady();
    Wait(3 * CPrjChild::kMaximiseInterval);
    EXPECT_TRUE(project->isMaximized());
    EXPECT_FALSE(project->IsWaitingToMaximise());
    project->close();

    CWindowPlacement normal;
    normal.normal = CRect(30, 40, 430, 340);
    // A record that is not maximised is applied at once: the edges 30, 40, 430, 340 give a window
    // 400 wide and 300 high.
    app->WriteProfileBinary("Settings", "Project Placement", normal.ToBytes());
    project = AddWindow<CPrjChild>(IDS_DOC_PROJECT);
    EXPECT_FALSE(project->IsWaitingToMaximise());
    EXPECT_EQ(project->geometry(), QRect(30, 40, 400, 300));
    project->close();

    // Three bytes cannot hold the 44-byte record, so the window opens without waiting to maximise.
    app->WriteProfileBinary("Settings", "Project Placement", {1, 2, 3}); // damaged: left alone
    project = AddWindow<CPrjChild>(IDS_DOC_PROJECT);
    EXPECT_FALSE(project->IsWaitingToMaximise());
}

} // namespace

// The application hands member saves and prefix questions to the open project.
TEST_F(MainFrameTest, SavedMemberReachesTheOpenProjectAndPrefixesAreCheckedByIt) {
    const std::string path = CopyExample("a");
    frame->OpenProject(path);
    auto* project = DynamicDowncast<CPrjDoc>(Project());
    ASSERT_NE(project, nullptr);
    const std::string pump = (fs::path(path).parent_path() / "pump.fsm").string();
    const std::string valve = (fs::path(path).parent_path() / "valve.fsm").string();
    ASSERT_NE(project->FindMember(pump), nullptr);
    ASSERT_NE(project->FindMember(valve), nullptr);
    // The prefix is read from the project's own entry for valve.fsm, so asking for it on behalf of
    // pump.fsm must meet a clash.
    const std::string valvePrefix = project->FindMember(valve)->GetPrefix();
    EXPECT_FALSE(app->IsPrefixUnique(pump.c_str(), valvePrefix.c_str()));
    EXPECT_TRUE(app->IsPrefixUnique(pump.c_str(), "QQZ"));

    auto* machine = DynamicDowncast<CFsmDoc>(
        static_cast<CPrjItemDocTemplate*>(app->GetItemTemplate(0))->LoadDocument(pump.c_str()));
    ASSERT_NE(machine, nullptr);
    ASSERT_TRUE(machine->SetPrefix("QQZ"));
    // Cleared right before the save, so that a modified project afterwards can only come from the
    // save itself, which passes the new prefix on to the member's entry.
    project->SetModifiedFlag(FALSE);
    ASSERT_TRUE(machine->OnSaveDocument(pump));
    EXPECT_EQ(project->FindMember(pump)->GetPrefix(), "QQZ");
    EXPECT_TRUE(project->IsModified());
    // The test loaded this machine itself through the template, so it also closes it.
    machine->OnCloseDocument();
}

TEST_F(MainFrameTest, OpeningAProjectByNameKeepsAMaximisedFrameMaximised) {
    frame->showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(frame->isMaximized());
    // For a project the call gives nullptr even on success; the project is reached through
    // GetCurrentProjectDoc instead.
    EXPECT_EQ(app->OpenDocumentFile(CopyExample("a")), nullptr);
    ASSERT_NE(Project(), nullptr);
    EXPECT_TRUE(frame->isMaximized());
}

// The application object in process: its templates and services, the recent lists, the idle update
// of the commands, and the main window's saved rectangle.

#include "GuiTestSupport.h"
#include "app/AppStrings.h"
#include "app/DocTemplates.h"
#include "app/FsmApp.h"
#include "app/MainFrame.h"
#include "app/WindowPlacement.h"
#include "diagrams/FsmGraphicView.h"
#include "documents/FsmDoc.h"
#include "model/table/Table.h"
#include "tableeditor/FsmTableView.h"
#include "platform/core/Document.h"
#include "platform/core/Exceptions.h"
#include "platform/qt/MdiFrame.h"
#include "platform/qt/SingleInstance.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QScreen>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolBar>

#include <climits>

namespace {

struct AppTest : RunningAppTest {
    std::string MakeMachine(const char* name) {
        const std::string path = dir.filePath(QString::fromLatin1(name)).toStdString();
        EXPECT_TRUE(WriteNewMachine(path));
        return path;
    }
};

TEST_F(AppTest, TemplatesByKind) {
    EXPECT_EQ(app->GetItemTemplate(0)->GetStringId(), 2159u);
    EXPECT_EQ(app->GetItemTemplate(1)->GetStringId(), 6u);
    EXPECT_EQ(app->GetItemTemplate(2)->GetStringId(), 7u);
    EXPECT_EQ(app->GetItemTemplate(3), nullptr);
    EXPECT_EQ(app->GetFsmViewTemplate(1)->GetStringId(), 2159u);
    EXPECT_EQ(app->GetFsmViewTemplate(2)->GetStringId(), 3u);
    EXPECT_FALSE(app->GetFsmViewTemplate(2)->IsRegistered());
    EXPECT_EQ(app->GetFsmViewTemplate(0), nullptr);
    EXPECT_EQ(app->GetCurrentProject(), nullptr);
}

TEST_F(AppTest, ProjectPathsGoToTheirOwnRecentList) {
    app->AddToRecentFileList("/p/plant.prj");
    app->AddToRecentFileList("/p/tank.fsm");
    app->AddToRecentFileList("/p/tank.PRJ"); // not "prj": an ordinary file
    EXPECT_EQ(app->RecentProjects().GetEntries(), std::vector<std::string>{"/p/plant.prj"});
    EXPECT_EQ(app->DocManager().RecentFiles().GetEntries(),
              (std::vector<std::string>{"/p/tank.PRJ", "/p/tank.fsm"}));
}

TEST_F(AppTest, QuotedPathOpensAndTheDocumentIsFoundAgain) {
    const std::string path = MakeMachine("tank.fsm");
    CDocument* doc = app->OpenDocumentFile("\"" + path + "\"");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetDocTemplate(), app->GetItemTemplate(0));
    EXPECT_EQ(app->OpenDocumentFile(path), doc); // already open: the same document
    EXPECT_EQ(app->DocManager().RecentFiles().GetEntries(), std::vector<std::string>{path});
    // A project path never comes back as a document.
    EXPECT_EQ(app->OpenDocumentFile("\"" + dir.filePath(QStringLiteral("p.prj")).toStdString() + "\""),
              nullptr);
}

TEST_F(AppTest, IdleUpdateEnablesOnlyHandledCommands) {
    CMainFrame* frame = app->MainFrame();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QAction* open = frame->Commands().Action(ID_FILE_OPEN);
    QAction* printSetup = frame->Commands().Action(57606);
    EXPECT_TRUE(open->isEnabled());
    EXPECT_FALSE(printSetup->isEnabled()); // no handler here
    EXPECT_EQ(frame->ToolbarKind(), KIND_NO_CHILD);
    EXPECT_FALSE(frame->Commands().Update(ID_RECENT_PROJECT1).m_enabled);
    app->RecentProjects().Add("/p/plant.prj");
    EXPECT_TRUE(frame->Commands().Update(ID_RECENT_PROJECT1).m_enabled);
}

TEST_F(AppTest, CaptionCarriesTheActiveWindowsTitleAndFollowsItsChanges) {
    CMainFrame* frame = app->MainFrame();
    QApplication::setActiveWindow(frame);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Korbanet"));
    auto* child = new CMdiChildWnd(nullptr, new CQtView);
    child->setWindowTitle(QStringLiteral("tank.fsm"));
    frame->MdiArea()->addSubWindow(child);
    child->show();
    frame->MdiArea()->setActiveSubWindow(child);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->MdiArea()->activeSubWindow(), child);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Korbanet - tank.fsm"));
    // The caption followed only a change of window, not a change of its title.
    child->setWindowTitle(QStringLiteral("pump.fsm : State: Run"));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Korbanet - pump.fsm : State: Run"));
    child->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Korbanet"));
}

TEST_F(AppTest, SavedRectangleIsTheNormalGeometry) {
    CMainFrame* frame = app->MainFrame();
    const std::vector<unsigned char> rect = {10, 0, 0, 0, 20, 0, 0, 0, 0x62, 2, 0, 0, 0x14, 2, 0, 0};
    frame->RestoreFrameRect(rect); // 10,20 - 610,532
    EXPECT_EQ(frame->geometry(), QRect(10, 20, 600, 512));
    EXPECT_EQ(frame->FrameRectBytes(), rect);
    // A rectangle without area leaves the window as it is.
    frame->RestoreFrameRect(std::vector<unsigned char>(16, 0));
    EXPECT_EQ(frame->FrameRectBytes(), rect);
    frame->showMaximized();
    QCoreApplication::processEvents();
    ASSERT_NE(frame->geometry(), QRect(10, 20, 600, 512));
    EXPECT_EQ(frame->FrameRectBytes(), rect);
}

// Edges at the ends of the 32-bit range once overflowed, and 30000 x 30000 took gigabytes at start.
TEST_F(AppTest, StoredFrameRectIsFittedToTheScreensAvailableArea) {
    CMainFrame* frame = app->MainFrame();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_GE(area.width(), 400);
    ASSERT_GE(area.height(), 300);
    const LONG right = area.left() + area.width();
    const LONG bottom = area.top() + area.height();
    struct Case {
        const char* what;
        std::vector<LONG> stored;
        QRect expected;
    } cases[] = {
        {"inside",
         {area.left() + 5, area.top() + 6, area.left() + 305, area.top() + 206},
         QRect(area.left() + 5, area.top() + 6, 300, 200)},
        {"the whole 32-bit range", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, area},
        {"30000 x 30000", {0, 0, 30000, 30000}, area},
        {"far left and above",
         {INT_MIN, INT_MIN, INT_MIN + 300, INT_MIN + 200},
         QRect(area.left(), area.top(), 300, 200)},
        {"hanging over the right and bottom edges",
         {right - 100, bottom - 50, right + 200, bottom + 150},
         QRect(right - 300, bottom - 200, 300, 200)},
        {"wider than the screen only",
         {area.left() + 10, area.top() + 10, area.left() + 10 + 5000, area.top() + 210},
         QRect(area.left(), area.top() + 10, area.width(), 200)},
    };
    const QRect before(area.left() + 1, area.top() + 1, 250, 200);
    for (const Case& c : cases) {
        frame->setGeometry(before);
        frame->RestoreFrameRect(PackLongs(c.stored));
        EXPECT_EQ(frame->geometry(), c.expected) << c.what;
    }
    // Without area (or upside down, however far) the window stays as it is.
    for (const std::vector<LONG>& stored :
         {std::vector<LONG>{INT_MAX, INT_MAX, INT_MIN, INT_MIN}, std::vector<LONG>{0, 0, 99, 500}}) {
        frame->setGeometry(before);
        frame->RestoreFrameRect(PackLongs(stored));
        EXPECT_EQ(frame->geometry(), before);
    }
}

// The application's event filter once reached the frame while ~CMainFrame's base deleted its
// children: the frame is out of the application's reach before its children go.
TEST_F(AppTest, FrameIsOutOfTheAppsReachWhileItsChildrenAreDeleted) {
    CMainFrame* frame = app->MainFrame();
    ASSERT_TRUE(app->OpenDocumentFile(MakeMachine("a.fsm")));
    CFsmApp* raw = app.get();
    QWidget* child = frame->findChild<QMdiArea*>();
    ASSERT_NE(child, nullptr);
    int seen = 0;
    QObject::connect(child, &QObject::destroyed, [&] {
        ++seen;
        EXPECT_EQ(raw->MainFrame(), nullptr);
        // Input on the way out passes no filter of the application's.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(QCoreApplication::instance(), &key);
    });
    frame->close();
    app->ExitInstance();
    app.reset();
    EXPECT_EQ(seen, 1);
}

// Yes to the save question of a modified machine whose save fails: the close stops, the failure
// is said and the document stays open and modified. The frame then deleted with its window still
// shown once ran its activation handler on its own deleted commands.
TEST_F(AppTest, FrameWithAWindowLeftByAFailedSaveGoesWithoutUpdatingItsDeletedCommands) {
    CDocument* doc = app->OpenDocumentFile(MakeMachine("a.fsm"));
    ASSERT_NE(doc, nullptr);
    const std::string gone = dir.filePath(QStringLiteral("gone/a.fsm")).toStdString();
    doc->SetPathName(gone, FALSE);
    doc->SetModifiedFlag(TRUE);
    CHeadlessUi& ui = app->UiServices().Script();
    ui.Clear();
    ui.QueueAnswer(IDYES);
    ui.QueuePath(gone); // the save-as question: the same folder, still missing
    EXPECT_FALSE(app->MainFrame()->close());
    EXPECT_TRUE(app->MainFrame()->isVisible());
    ASSERT_EQ(app->GetItemTemplate(0)->GetDocuments().size(), 1u);
    EXPECT_EQ(app->GetItemTemplate(0)->GetDocuments().front(), doc);
    EXPECT_TRUE(doc->IsModified());
    const std::vector<std::string> messages = ui.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Save changes to a.fsm?");
    EXPECT_EQ(messages[1].rfind(FrameworkText::FailedToSave, 0), 0u) << messages[1];
    ASSERT_EQ(app->MainFrame()->MdiArea()->subWindowList().size(), 1);
    app->ExitInstance();
    app.reset();
}

} // namespace

// In the shared temporary folder another user could take the lock's or the socket's name first.
TEST(SingleInstanceTest, LockAndSocketLiveInTheUsersRuntimeFolder) {
    TestApp();
    QTemporaryDir runtime; // made with mode 0700, as a runtime folder must be
    ASSERT_TRUE(runtime.isValid());
    const QByteArray before = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    {
        CSingleInstance instance;
        EXPECT_EQ(QFileInfo(CSingleInstance::InstanceName()).absolutePath(),
                  QDir(runtime.path()).absolutePath());
        ASSERT_TRUE(instance.Acquire());
        instance.Listen();
        EXPECT_TRUE(QFileInfo::exists(CSingleInstance::InstanceName() + QStringLiteral(".lock")));
        EXPECT_TRUE(QFileInfo::exists(CSingleInstance::InstanceName())) << "the socket";
        CSingleInstance second;
        EXPECT_FALSE(second.Acquire());
    }
    if (before.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", before);
}

namespace {

// The table font and the diagram colours of the settings were read and never used, and Change
// font was not written back.
struct AppSettingsTest : RunningAppTest {
    void SetUp() override {
        TestApp();
        ASSERT_TRUE(dir.isValid());
        QSettings settings(dir.filePath(QStringLiteral("Telvorin/Pendral.ini")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Font/FaceName"), QStringLiteral("DejaVu Sans Mono"));
        settings.setValue(QStringLiteral("Font/Height"), -22);
        for (const auto& [section, rgb] :
             {std::pair<const char*, QRgb>{"FColor", qRgb(200, 30, 40)}, {"FColorSel", qRgb(30, 40, 200)}}) {
            settings.setValue(QLatin1String(section) + QStringLiteral("/R"), qRed(rgb));
            settings.setValue(QLatin1String(section) + QStringLiteral("/G"), qGreen(rgb));
            settings.setValue(QLatin1String(section) + QStringLiteral("/B"), qBlue(rgb));
        }
        settings.sync();
        RunningAppTest::SetUp();
    }
    template <class View> View* FindView() const {
        for (QMdiSubWindow* window : app->MainFrame()->MdiArea()->subWindowList())
            for (View* view : window->findChildren<View*>())
                return view;
        return nullptr;
    }
    static int CountColour(const QImage& image, QRgb colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return n;
    }
};

TEST_F(AppSettingsTest, TableFontAndDiagramColoursOfTheSettingsAreUsedAndChangeFontIsKept) {
    const std::string path = dir.filePath(QStringLiteral("tank.fsm")).toStdString();
    ASSERT_TRUE(WriteNewMachine(path));
    ASSERT_NE(app->OpenDocumentFile(path), nullptr);
    QCoreApplication::processEvents();
    auto* diagram = FindView<CFsmGraphicView>();
    ASSERT_NE(diagram, nullptr);
    const QImage picture = diagram->grab().toImage();
    // The state node of the current state is filled with the selected colour, others with the plain one.
    EXPECT_GT(CountColour(picture, qRgb(200, 30, 40)) + CountColour(picture, qRgb(30, 40, 200)), 100);
    EXPECT_EQ(CountColour(picture, qRgb(120, 200, 170)) + CountColour(picture, qRgb(150, 230, 200)), 0);

    auto* doc = dynamic_cast<CFsmDoc*>(diagram->GetDocument());
    ASSERT_NE(doc, nullptr);
    CTable* init = doc->GetTableAt(1);
    std::string name;
    init->GetStateName(name);
    ASSERT_TRUE(doc->OpenTableView(name, init, init, TRUE));
    QCoreApplication::processEvents();
    auto* table = dynamic_cast<CFsmTableView*>(doc->FindTableView(init));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetLogFont().lfFaceName, "DejaVu Sans Mono");
    EXPECT_LE(table->GetLogFont().lfHeight, -22);
    // Drawn with it: a 22-pixel font makes lines of more than 22 pixels.
    EXPECT_GE(table->GetCharCellSize().cy, 22);

    // Change font is what the next start reads.
    LOGFONT chosen = table->GetLogFont();
    chosen.lfFaceName = "DejaVu Serif";
    chosen.lfHeight = -16;
    CFsmView::ApplyTableFontToAll(app->MainFrame()->MdiArea(), chosen);
    app->MainFrame()->close();
    app->ExitInstance();
    app.reset();
    QSettings settings(dir.filePath(QStringLiteral("Telvorin/Pendral.ini")), QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("Font/FaceName")).toString(), QStringLiteral("DejaVu Serif"));
    EXPECT_LE(settings.value(QStringLiteral("Font/Height")).toInt(), -16);
}

} // namespace

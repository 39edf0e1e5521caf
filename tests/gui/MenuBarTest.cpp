// One menu bar per window kind, made from the command table and switched with the toolbar: titles,
// entries with their texts and shortcuts, and the entries' enabled states, for every kind.

#include "GuiTestSupport.h"
#include "app/AppStrings.h"
#include "documents/PrjDoc.h"
#include "model/table/Table.h"
#include "platform/qt/MdiFrame.h"

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// One line per menu: "&File: &New\tCtrl+N | ... ", "-" a separator, "(off)" before a disabled entry,
// "[v]" before a checked one, a submenu as "Title{...}".
std::string Describe(QMenu* menu) {
    std::string text;
    for (QAction* action : menu->actions()) {
        if (!action->isVisible())
            continue; // the tool entries beyond the list
        if (!text.empty())
            text += " | ";
        if (action->isSeparator()) {
            text += "-";
            continue;
        }
        if (!action->isEnabled())
            text += "(off)";
        if (action->isChecked())
            text += "[v]";
        if (QMenu* sub = action->menu()) {
            text += action->text().toStdString() + "{";
            if (!sub->property("recentFirstId").isValid()) {
                emit sub->aboutToShow();
                text += Describe(sub);
            }
            text += "}";
            continue;
        }
        text += action->text().toStdString();
        if (!action->shortcut().isEmpty())
            text += "\t" + action->shortcut().toString(QKeySequence::PortableText).toStdString();
    }
    return text;
}

std::vector<std::string> MenuBar(QMenuBar* bar) {
    std::vector<std::string> menus;
    for (QAction* action : bar->actions()) {
        QMenu* menu = action->menu();
        emit menu->aboutToShow(); // the update handlers run as before a menu shows
        menus.push_back(action->text().toStdString() + ": " + Describe(menu));
    }
    return menus;
}

struct MenuBarTest : RunningAppTest {
    void SetUp() override {
        RunningAppTest::SetUp();
        frame = app->MainFrame();
        fs::copy(PENDRAL_SOURCE_DIR "/data/example", Folder(), fs::copy_options::recursive);
    }
    std::string Folder() const { return dir.path().toStdString() + "/plant"; }
    // With PENDRAL_GRAB_DIR set: the main window with each of its menus open, one picture a menu.
    void GrabMenus(int kind) {
        const QString folder = qEnvironmentVariable("PENDRAL_GRAB_DIR");
        if (folder.isEmpty() || frame->ToolbarKind() != kind)
            return;
        QCoreApplication::processEvents();
        int n = 0;
        for (QAction* action : frame->menuBar()->actions()) {
            QMenu* menu = action->menu();
            const QRect entry = frame->menuBar()->actionGeometry(action);
            const QPoint at = frame->menuBar()->mapTo(frame, entry.bottomLeft());
            menu->popup(frame->mapToGlobal(at));
            QCoreApplication::processEvents();
            QPixmap picture = frame->grab();
            QPainter painter(&picture);
            painter.drawPixmap(at, menu->grab());
            painter.end();
            picture.save(QStringLiteral("%1/menus_%2_%3.png").arg(folder).arg(kind).arg(n++));
            menu->hide();
        }
    }
    CMainFrame* frame = nullptr;
};

// The menus that every bar shares.
const std::string kProject = "&Project: New project | Open project | (off)&Edit... | - | (off)&Build configuration | "
                             "(off)Scan all for c&hanges | (off)Build all | - | (off)&Options... | "
                             "(off)Edit project description text | (off)String resources";
// No tools yet: one blank entry.
const std::string kTools = "&Tools: Customize tools | - | (off) ";
const std::string kHelp = "&Help: Pendral Help\tF1 | Falmere Help | Grelto Help | Hostrel Help | - | "
                          "&About...";
const std::string kRecentAndExit = "(off)P&rint Setup... | - | Recent &Files{} | (off)Recent &Projects{} | - | E&xit";
const std::string kFileHead = "&File: &New\tCtrl+N | &Open...\tCtrl+O | &Close | - | ";
const std::string kSave = "&Save\tCtrl+S | Save &As... | Save a&ll | - | Import | [v]Autosave... | - | ";
const std::string kClipboard = "&Edit: (off)Cu&t\tCtrl+X | (off)&Copy\tCtrl+C | (off)&Paste\tCtrl+V";
// The table's F7 opens the state names, the diagram's picks a state.
const std::string kDictionary =
    "&Dictionary: &Input ...\tF2 | &Output...\tF3 | &State...\tF7 | "
    "I/O O&bject ...\tF5";
const std::string kBuild = "&Build...\tCtrl+B | Change prefix | EM multiple | - | ";
const std::string kSmsView = "&View: SMS diagram{(off)Show | - | (off)Grid | (off)Grid settings... | "
                             "(off)Labels on/off | - | "
                             "(off)Zoom to all VFSM | - | (off)Page lines | (off)Printer zoom out | "
                             "(off)Printer zoom in | (off)Fit to page}";
// With the pump's diagram and then its first state's table open.
const std::string kTwoWindows = "&Window: &Cascade | &Tile | - | &1 pump.fsm | [v]&2 pump.fsm : State: Init";

struct MenuCase {
    int kind;
    std::vector<std::string> menus;
};

// The bars of the kinds whose windows exist, with those windows active; then of the other kinds, with
// the frame switched to the kind over the table window.
const MenuCase kCases[] = {
    {2135,
     {"&File: &New\tCtrl+N | &Open...\tCtrl+O | &Close | - | Save a&ll | Import | [v]Autosave... | - | "
      "(off)P&rint Setup... | - | (off)Recent &Files{} | (off)Recent &Projects{} | - | E&xit",
      kProject, kTools, kHelp}},
    {2159,
     {kFileHead + kSave + kBuild +
          "&Print ST table...\tCtrl+P | Print Pre&view | Print ST diagram... | Print Setup (ST diagram)... | " +
          kRecentAndExit,
      kClipboard + " | - | Copy ST table as &Metafile | &Save ST table as graphics | Copy ST diagram as Metafile | "
                   "Save ST diagram as graphics | Save all as graphics | - | &Find string\tCtrl+F | - | Change font",
      "&State: Insert\tF10 | (off)Delete\tShift+F8",
      kDictionary,
      "&View: ST Diagram{Show page lines | (off)Printer zoom + | (off)Printer zoom - | "
      "Zoom to all states | (off)Fit to page}",
      kProject, "&Window: &Cascade | &Tile | - | [v]&1 pump.fsm", kTools, kHelp}},
    {3,
     {kFileHead + kSave + kBuild + "&Print...\tCtrl+P | Print Pre&view | " + kRecentAndExit,
      kClipboard + " | - | Copy ST table as &Metafile | &Save ST table as graphics | Save all as graphics | "
                   "Copy Dictionaries as &Rtf | - | (off)&Insert  expression\tF9 | (off)&Append expression\tShift+F9 | "
                   "(off)&Delete expression\tF8 | (off)Move expression up | (off)Move texpression down | - | "
                   "(off)Insert new state\tF10 | (off)Append new state after current position\tShift+F10 | "
                   "(off)Delete this state\tShift+F8 | - | &Find string\tCtrl+F | - | &Debug View\tF11 | E&xpand expresions | "
                   "Name{&Input... | &Output... | &State... | (off)&Context...\tCtrl+Space} | - | Generate template... | Change template... | "
                   "Change font",
      kDictionary, kProject, kTwoWindows, kTools, kHelp}},
    {5,
     {kFileHead + "(off)Save project | (off)Save project as... | Save a&ll | - | Import | [v]Autosave... | - | "
                  "&Print...\tCtrl+P | " + kRecentAndExit,
      kClipboard + " | - | (off)&Copy name | (off)&Where used\tCtrl+W | (off)&Mark not used\tCtrl+M | - | "
                   "(off)Ne&xt message\tF4 | (off)Pre&vious message\tShift+F4",
      kSmsView, kProject, "&Window: (off)&Messages | - | " + kTwoWindows.substr(9), kTools, kHelp}},
    {2134,
     {kFileHead + "(off)Save project | (off)Save project as... | Save a&ll | - | Import | [v]Autosave... | - | "
                  "&Print...\tCtrl+P | " + kRecentAndExit,
      kClipboard + " | - | (off)Copy SMS diagram | (off)Save SMS diagram",
      "&View: SMS diagram{(off)Show | - | (off)Grid | (off)Grid settings... | (off)Show labels | "
      "(off)Arrange labels | - | (off)Zoom to all VFSM | - | (off)Show page lines | (off)Printer zoom - | "
      "(off)Printer zoom + | (off)Fit to page | - | (off)Restore defaults}",
      kProject, kTwoWindows, kTools, kHelp}},
    {6,
     {kFileHead + kSave + "(off)&Build...\tCtrl+B | Change prefix | - | &Print...\tCtrl+P | " + kRecentAndExit,
      kClipboard + " | - | (off)&Insert item\tEnter | (off)&Append | (off)&Modify item\tCtrl+Return | "
                   "(off)&Delete item\tCtrl+Del | - | (off)Move &Up | (off)Move D&own | - | (off)Commands",
      kProject, kTwoWindows, kTools, kHelp}},
    {7,
     {kFileHead + kSave + "(off)&Build...\tCtrl+B | Change prefix | - | &Print...\tCtrl+P | " + kRecentAndExit,
      kClipboard, kProject, kTwoWindows, kTools, kHelp}},
    {11,
     {kFileHead + kSave + "&Print...\tCtrl+P | " + kRecentAndExit,
      "&Edit: (off)Insert string | (off)Add string | (off)Delete string | (off)Move Up | (off)Move Down", kProject,
      kTwoWindows, kTools, kHelp}},
};

TEST_F(MenuBarTest, EachWindowKindHasItsMenuBar) {
    CFsmDoc* doc = nullptr;
    for (const MenuCase& c : kCases) {
        GrabMenus(c.kind);
        if (c.kind == 2159) { // the pump's diagram, as File Open shows it
            doc = dynamic_cast<CFsmDoc*>(app->OpenDocumentFile(Folder() + "/pump.fsm"));
            ASSERT_NE(doc, nullptr);
        } else if (c.kind == 3) { // its first state's table
            ASSERT_NE(OpenFirstStateTable(doc), nullptr);
        } else if (c.kind != 2135) {
            frame->UpdateToolbars(c.kind);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(frame->ToolbarKind(), c.kind);
        EXPECT_EQ(MenuBar(frame->menuBar()), c.menus) << "kind " << c.kind;
        if (c.kind == 2159 || c.kind == 3)
            GrabMenus(c.kind);
    }
    // Without windows the bar of no child window comes back, the pump now a recent file.
    doc->SetModifiedFlag(FALSE);
    frame->MdiArea()->closeAllSubWindows();
    QCoreApplication::processEvents();
    app->OnIdle(100);
    std::vector<std::string> noChild = kCases[0].menus;
    noChild[0].replace(noChild[0].find("(off)Recent &Files"), 5, "");
    EXPECT_EQ(MenuBar(frame->menuBar()), noChild);
}

// The Window menu lists the open windows and activates the one chosen; Cascade and Tile need one.
TEST_F(MenuBarTest, WindowMenuListsAndActivatesTheWindows) {
    CCmdUI none = frame->Commands().Update(57650);
    EXPECT_FALSE(none.m_enabled);
    auto* doc = dynamic_cast<CFsmDoc*>(app->OpenDocumentFile(Folder() + "/pump.fsm"));
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(OpenFirstStateTable(doc), nullptr);
    QMenu* window = nullptr;
    for (QAction* action : frame->menuBar()->actions())
        if (action->text() == QStringLiteral("&Window"))
            window = action->menu();
    ASSERT_NE(window, nullptr);
    emit window->aboutToShow();
    QAction* first = window->actions().at(3);
    EXPECT_EQ(first->text(), QStringLiteral("&1 pump.fsm"));
    first->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->MdiArea()->activeSubWindow()->windowTitle(), QStringLiteral("pump.fsm"));
    EXPECT_EQ(frame->ToolbarKind(), 2159);
    EXPECT_TRUE(frame->Commands().Execute(57651)); // Tile
    EXPECT_TRUE(frame->Commands().Execute(57650)); // Cascade
    doc->SetModifiedFlag(FALSE);
}

// "Edit..." of the Project menu: off without a project, on and named after it with one.
TEST_F(MenuBarTest, EditProjectIsOnWithAProject) {
    EXPECT_FALSE(frame->Commands().Update(32818).m_enabled);
    app->OpenDocumentFile(Folder() + "/plant.prj");
    auto* project = dynamic_cast<CPrjDoc*>(app->GetCurrentProjectDoc());
    ASSERT_NE(project, nullptr);
    QCoreApplication::processEvents();
    const CCmdUI edit = frame->Commands().Update(32818);
    EXPECT_TRUE(edit.m_enabled);
    EXPECT_EQ(edit.m_text, "&Edit\t" + project->GetTitle());
    project->SetModifiedFlag(FALSE);
}

// The menu syntax: submenus placed at their ">" entries, the window list, an entry's own text.
TEST(CommandTableMenus, SubmenusWindowListsAndOwnTexts) {
    const CCommandTable table = CCommandTable::Parse("1\tOne\t\t\t\n2\tTwo\t\t\t\n"
                                                     "menu\t9\t&View\t1 > 0 windows\n"
                                                     "menu\t9\t&View>Sub\t2\n"
                                                     "menu\t9\t&Other>Lost\t2\n"
                                                     "text\t9\t2\tOwn two\n");
    const std::vector<const CMenuInfo*> menus = table.Menus("9");
    ASSERT_EQ(menus.size(), 1u); // a submenu of a menu that does not exist goes nowhere
    EXPECT_EQ(menus[0]->items, (std::vector<UINT>{1, CMenuInfo::kSubmenuEntry, 0, CMenuInfo::kWindowListEntry}));
    ASSERT_EQ(menus[0]->submenus.size(), 1u);
    EXPECT_EQ(menus[0]->submenus[0].title, "Sub");
    EXPECT_EQ(menus[0]->submenus[0].items, std::vector<UINT>{2});
    EXPECT_EQ(table.MenuText("9", 2), "Own two");
    EXPECT_EQ(table.MenuText("8", 2), "Two");
    EXPECT_EQ(table.MenuText("9", 1), "One");
}

} // namespace

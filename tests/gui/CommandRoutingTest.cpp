// Commands travel view, document, child frame, main frame, application; update handlers say how a
// command shows; a command nobody handles is disabled; a posted command runs later.

#include "GuiTestSupport.h"
#include "app/FsmApp.h"
#include "app/MainFrame.h"
#include "platform/core/Document.h"
#include "platform/qt/CommandManager.h"
#include "platform/qt/MdiFrame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>

#include <string>
#include <vector>

namespace {

// Probe targets append their names to the shared g_ran when kProbe reaches them, so a test learns
// who ran a command by reading that vector, which it clears before a new dispatch. Turning a
// probe's m_handles off exposes the next target behind it. The same technique is applied to a
// hand-made chain given to RouteCommand, to a command manager with a one-row table, and to a real
// main frame that finds its chain through the active child window.
constexpr UINT kProbe = 40001;
std::vector<std::string> g_ran;

// A target that handles the probe command when asked to, recording the run under its name.
template <class Base> class CProbe : public Base {
public:
    // The name comes first and the rest goes to Base's constructor. Both handlers capture this, so
    // a probe has to stay at the address where it was built.
    template <class... Args>
    explicit CProbe(std::string name, Args&&... args) : Base(std::forward<Args>(args)...) {
        m_name = std::move(name);
        this->OnCommand(kProbe, [this] { g_ran.push_back(m_name); });
        this->OnUpdateCommand(kProbe, [this](CCmdUI& ui) {
            ui.Enable(m_enabled);
            ui.SetCheck(m_checked ? 1 : 0);
        });
    }
    // The qualified call skips an OnCmdMsg override in Base, so a probe built on a frame answers
    // for itself alone. With m_handles off it returns FALSE for runs and update queries alike.
    BOOL OnCmdMsg(UINT id, CCmdUI* pUI) override { return m_handles ? CCmdTarget::OnCmdMsg(id, pUI) : FALSE; }
    std::string m_name;
    bool m_handles = true;
    // Unlike m_handles, turning this off still answers the command: the update handler runs and
    // reports it as disabled.
    bool m_enabled = true;
    bool m_checked = false;
};

struct CTarget : CCmdTarget {};
class CProbeDoc : public CDocument {};

TEST(CommandRoutingTest, FirstTargetOfTheChainThatHandlesTheCommandRunsIt) {
    CProbe<CTarget> view("view"), doc("document"), child("child"), main("main"), app("app");
    const std::vector<CCmdTarget*> chain = {&view, &doc, &child, &main, &app};
    const char* order[] = {"view", "document", "child", "main", "app"};
    CProbe<CTarget>* targets[] = {&view, &doc, &child, &main, &app};
    // Targets that have had their turn stay off: at i = 2 view and document decline, so only
    // "child" is recorded.
    for (int i = 0; i < 5; ++i) {
        g_ran.clear();
        EXPECT_TRUE(RouteCommand(chain, kProbe, nullptr));
        EXPECT_EQ(g_ran, std::vector<std::string>{order[i]});
        targets[i]->m_handles = false;
    }
    g_ran.clear();
    EXPECT_FALSE(RouteCommand(chain, kProbe, nullptr));
    CCmdUI ui(kProbe);
    RouteCommand(chain, kProbe, &ui);
    EXPECT_FALSE(ui.m_enabled); // nobody handles it
    EXPECT_TRUE(g_ran.empty());
}

TEST(CommandRoutingTest, UpdateHandlerDecidesWhetherTheActionRuns) {
    TestApp();
    // Tabs separate the fields; the doubled backslash leaves a literal \n in the text, which
    // divides the status tip from the tool tip.
    CCommandTable table = CCommandTable::Parse("40001\t&Probe\tRuns the probe\\nProbe\tCtrl+K\t\n");
    CCommandManager commands(table);
    CProbe<CTarget> main("main");
    commands.SetRoutingChain([&] { return std::vector<CCmdTarget*>{&main}; });
    QAction* action = commands.Action(kProbe);
    EXPECT_EQ(action->text(), QStringLiteral("&Probe"));
    EXPECT_EQ(action->statusTip(), QStringLiteral("Runs the probe"));
    EXPECT_EQ(action->toolTip(), QStringLiteral("Probe"));
    EXPECT_EQ(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+K")));

    main.m_checked = true;
    commands.Update(kProbe);
    EXPECT_TRUE(action->isEnabled());
    EXPECT_TRUE(action->isChecked());

    g_ran.clear();
    main.m_enabled = false;
    commands.Update(kProbe);
    EXPECT_FALSE(action->isEnabled());
    EXPECT_FALSE(commands.Execute(kProbe)); // disabled since the menu showed: it does not run
    EXPECT_TRUE(g_ran.empty());

    main.m_enabled = true;
    // The last Update left the action disabled, yet the posted command must run because the
    // handler now enables it.
    commands.Post(kProbe);
    EXPECT_TRUE(g_ran.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(g_ran, std::vector<std::string>{"main"});
}

class CProbeView : public CProbe<CQtView> {
public:
    CProbeView() : CProbe<CQtView>("view") {}
};

TEST(CommandRoutingTest, MainFrameRoutesThroughTheActiveChildWindow) {
    TestApp();
    CFsmApp app;
    CProbe<CMainFrame> frame("main", app);
    frame.show();
    CProbeView* view = new CProbeView;
    auto* doc = new CProbe<CProbeDoc>("document");
    doc->AddView(view);
    auto* child = new CProbe<CMdiChildWnd>("child", nullptr, view);
    frame.MdiArea()->addSubWindow(child);
    child->InitialUpdateFrame(doc, true);
    frame.MdiArea()->setActiveSubWindow(child);

    std::vector<std::string> handled;
    // g_ran is emptied each round while handled accumulates, giving the complete order at the end.
    for (auto* target : std::vector<CCmdTarget*>{view, doc, child}) {
        g_ran.clear();
        frame.Commands().Execute(kProbe);
        handled.insert(handled.end(), g_ran.begin(), g_ran.end());
        if (target == view)
            view->m_handles = false;
        else if (target == doc)
            doc->m_handles = false;
        else
            child->m_handles = false;
    }
    g_ran.clear();
    frame.Commands().Execute(kProbe);
    handled.insert(handled.end(), g_ran.begin(), g_ran.end());
    EXPECT_EQ(handled, (std::vector<std::string>{"view", "document", "child", "main"}));

    // Closing the only window closes its document too.
    doc->m_bAutoDelete = FALSE;
    child->close();
    EXPECT_TRUE(doc->GetViews().empty());
    // With m_bAutoDelete cleared the document outlives its last window, so its view list can be
    // read and the test must delete it.
    delete doc;
}

} // namespace

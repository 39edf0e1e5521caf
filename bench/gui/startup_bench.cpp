// Start-up to the first painted main window: the program against a bare QMainWindow, each started
// as a fresh process (this program with --child) on the offscreen platform with empty settings.
// The child reports the time from its main() to the end of the main window's first paint. A third
// figure, a bare window with a menu bar and a status text, shows what loading the fonts costs.

#include "app/FsmApp.h"
#include "app/MainFrame.h"
#include "app/Startup.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QPaintEvent>
#include <QStatusBar>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point g_start;

// Ends the event loop once the first paint of a window is done and prints the time until then.
class CFirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType()) {
            m_seen = true;
            // The timer runs when the event loop is back, after the paint and its flush.
            QTimer::singleShot(0, qApp, [] {
                const auto ns =
                    std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - g_start).count();
                std::printf("%lld\n", static_cast<long long>(ns));
                std::fflush(stdout);
                QApplication::quit();
            });
        }
        return false;
    }

private:
    bool m_seen = false;
};

// withText: a menu bar and a status text as the program has, so that the fonts are loaded too.
int RunBare(int argc, char* argv[], bool withText) {
    QApplication app(argc, argv);
    CFirstPaint watch;
    app.installEventFilter(&watch);
    QMainWindow window;
    window.setCentralWidget(new QMdiArea(&window));
    window.resize(1024, 768);
    if (withText) {
        for (const char* title : {"&File", "&Project", "&Help"})
            window.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("&Open..."));
        window.statusBar()->showMessage(QStringLiteral("Ready"));
    }
    window.show();
    return QApplication::exec();
}

int RunProgram(int argc, char* argv[]) {
    static CFirstPaint watch;
    CStartupOptions options;
    options.scripted = true;
    options.ownArguments = true;
    options.beforeStart = [] { qApp->installEventFilter(&watch); };
    return RunPendral(argc, argv, options);
}

double RunChild(const char* self, const char* mode) {
    char dir[] = "/tmp/pendral-bench-XXXXXX";
    if (mkdtemp(dir) == nullptr)
        return -1;
    const std::string command = std::string("XDG_CONFIG_HOME=") + dir + " QT_QPA_PLATFORM=offscreen '" +
                                self + "' --child " + mode + " 2>/dev/null; rm -rf '" + dir + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    double ns = -1;
    if (std::fscanf(pipe, "%lf", &ns) != 1)
        ns = -1;
    pclose(pipe);
    return ns;
}

const char* g_self = nullptr;

void Startup(benchmark::State& state, const char* mode) {
    for (auto _ : state) {
        const double ns = RunChild(g_self, mode);
        if (ns < 0) {
            state.SkipWithError("the child did not report");
            return;
        }
        state.SetIterationTime(ns / 1e9);
    }
}

} // namespace

BENCHMARK_CAPTURE(Startup, BareMainWindow, "bare")
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Startup, BareMainWindowWithText, "text")
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Startup, Program, "program")
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[]) {
    g_start = Clock::now();
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        int childArgc = 1;
        if (std::strcmp(argv[2], "program") == 0)
            return RunProgram(childArgc, argv);
        return RunBare(childArgc, argv, std::strcmp(argv[2], "text") == 0);
    }
    g_self = argv[0];
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

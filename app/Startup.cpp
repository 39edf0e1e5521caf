#include "app/Startup.h"

#include "app/FsmApp.h"
#include "platform/qt/FontWarmUp.h"

#include <QApplication>
#include <QTimer>

int RunPendral(int argc, char* argv[], const CStartupOptions& options) {
    StartFontWarmUp();
    QApplication qapp(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Telvorin"));
    QApplication::setApplicationName(QStringLiteral("Pendral"));
    QApplication::setApplicationVersion(QStringLiteral(PENDRAL_VERSION));

    if (options.beforeStart)
        options.beforeStart();
    std::vector<std::string> arguments = options.arguments;
    if (!options.ownArguments)
        for (const QString& argument : QApplication::arguments().mid(1))
            arguments.push_back(argument.toStdString());

    CFsmApp app;
    int code = 0;
    if (app.InitInstance(arguments, options.scripted)) {
        if (options.afterStart)
            QTimer::singleShot(0, &app, [&app, &options] { options.afterStart(app); });
        code = QApplication::exec();
    }
    const int exitCode = app.ExitInstance();
    WaitForFontWarmUp(); // a start that ended early may still be reading the fonts
    // The framework's status is the exit code of shut-down, a refused start's -1 included.
    return exitCode != 0 ? exitCode & 0xFF : code;
}

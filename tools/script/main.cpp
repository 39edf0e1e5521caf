// pendral-script: runs the program on the offscreen platform and drives it by a script.

#include "ScriptRunner.h"
#include "app/FsmApp.h"
#include "app/Startup.h"

#include <QFile>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(CScriptRunner::Help(), stdout);
        return 0;
    }
    if (argc < 2 || argc > 3) {
        std::fputs(CScriptRunner::Help(), stderr);
        return 2;
    }
    QFile script(QString::fromLocal8Bit(argv[1]));
    if (!script.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "pendral-script: cannot read %s\n", argv[1]);
        return 2;
    }
    const QStringList lines = QString::fromUtf8(script.readAll()).split(QLatin1Char('\n'));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    CStartupOptions options;
    options.scripted = true;
    options.ownArguments = true;
    if (argc == 3)
        options.arguments.push_back(argv[2]);
    // The runner goes with the application object inside RunPendral; its status stays here.
    int status = 0;
    options.afterStart = [&status, &lines](CFsmApp& app) {
        (new CScriptRunner(app, lines, status))->Start();
    };
    // Qt's own options are not the script's: the application sees only the program name.
    int qtArgc = 1;
    const int code = RunPendral(qtArgc, argv, options);
    return status != 0 ? status : code;
}

#pragma once
// What the GUI tests share: one QApplication for the process (offscreen), and the built programs.

#include <QApplication>
#include <QString>

inline QApplication& TestApp() {
    static int argc = 1;
    static char name[] = "test_gui";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

inline QString ProgramPath(const char* relative) {
    return QStringLiteral(PENDRAL_BINARY_DIR "/") + QString::fromLatin1(relative);
}

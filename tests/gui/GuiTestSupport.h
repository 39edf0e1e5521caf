#pragma once
// What the GUI tests share: one QApplication for the process (offscreen), and the built programs.

#include "documents/FsmDoc.h"
#include "platform/core/UiServices.h"

#include <QApplication>
#include <QString>

#include <string>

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

// Writes a new, empty machine with a prefix to the path; false when it cannot be saved.
inline bool WriteNewMachine(const std::string& path) {
    CScopedHeadlessUi ui;
    CFsmDoc machine;
    machine.OnNewDocument();
    machine.SetPrefix("TNK");
    return machine.OnSaveDocument(path) != FALSE;
}

#pragma once
// What every GUI benchmark needs: the offscreen application, and a new project with the headless
// user interface and application services.

#include "documents/PrjDoc.h"
#include "model/services/AppServices.h"
#include "platform/core/UiServices.h"

#include <QApplication>

inline QApplication& BenchApp() {
    static int argc = 1;
    static char name[] = "bench_gui";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// A new project without a file.
struct CBenchProject {
    CBenchProject() {
        project.m_bAutoDelete = FALSE;
        project.OnNewDocument();
    }
    CScopedHeadlessUi ui;
    CScopedHeadlessApp app;
    CPrjDoc project;
};

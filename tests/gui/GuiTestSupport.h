#pragma once
// What the GUI tests share: one QApplication for the process (offscreen), and the built programs.

#include "app/FsmApp.h"
#include "app/MainFrame.h"
#include "documents/DocDialogs.h"
#include "documents/FsmDoc.h"
#include "model/table/Table.h"
#include "platform/core/UiServices.h"
#include "platform/qt/CodePageInput.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>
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

// Shows the widget and grabs it; the picture is kept in $PENDRAL_GRAB_DIR under name when that is set.
inline void GrabForLooking(QWidget& widget, const char* name) {
    widget.show();
    QCoreApplication::processEvents();
    const QImage image = widget.grab().toImage();
    EXPECT_FALSE(image.isNull()) << name;
    const QByteArray keep = qgetenv("PENDRAL_GRAB_DIR");
    if (!keep.isEmpty())
        image.save(QString::fromLocal8Bit(keep) + "/" + name);
}

inline QString ProgramPath(const char* relative) {
    return QStringLiteral(PENDRAL_BINARY_DIR "/") + QString::fromLatin1(relative);
}

// A copy of the example plant (data/example) in the folder.
inline void CopyExamplePlant(const std::filesystem::path& folder) {
    std::filesystem::copy(PENDRAL_SOURCE_DIR "/data/example", folder, std::filesystem::copy_options::recursive);
}

// The environment of the program run by a test: offscreen, its settings under folder/cfg.
inline QProcessEnvironment ScriptEnvironment(const QString& folder) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + "/cfg");
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// What `pendral-driver dump` writes of the file.
inline QJsonObject DriverDump(const std::string& path) {
    QProcess driver;
    driver.start(ProgramPath("tools/driver/pendral-driver"), {QStringLiteral("dump"), QString::fromStdString(path)});
    EXPECT_TRUE(driver.waitForFinished(60000));
    EXPECT_EQ(driver.exitCode(), 0) << driver.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(driver.readAllStandardOutput()).object();
}

// Starts pendral-script on the script, offscreen, its settings under folder/cfg.
inline void StartScript(QProcess& process, const QString& script, const QString& folder,
                        const QStringList& extra = {}) {
    process.setProcessEnvironment(ScriptEnvironment(folder));
    process.start(ProgramPath("tools/script/pendral-script"), QStringList{script} + extra);
}

// Opens the field's context menu and chooses its Paste entry; false when the menu has none.
inline bool PasteFromContextMenu(QWidget* field) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), field->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(field, &event);
    QMenu* menu = field->findChild<QMenu*>();
    QAction* paste = FindPasteAction(menu);
    if (paste == nullptr)
        return false;
    paste->trigger();
    menu->close();
    return true;
}

// Runs the script's text with pendral-script on the offscreen platform, its settings and the script
// file in the folder; the exit status (-1 when it could not run), with what it wrote to stderr.
inline int RunScriptInFolder(const QString& folder, const QString& text, std::string& errors,
                             const QString& name = QStringLiteral("script.txt")) {
    QFile script(folder + "/" + name);
    if (!script.open(QIODevice::WriteOnly))
        return -1;
    script.write(text.toUtf8());
    script.close();
    QProcess process;
    StartScript(process, script.fileName(), folder);
    if (!process.waitForFinished(60000))
        return -1;
    errors = process.readAllStandardError().toStdString();
    return process.exitCode();
}

// Writes a new, empty machine with a prefix to the path; false when it cannot be saved.
inline bool WriteNewMachine(const std::string& path) {
    CScopedHeadlessUi ui;
    CFsmDoc machine;
    machine.OnNewDocument();
    machine.SetPrefix("TNK");
    return machine.OnSaveDocument(path) != FALSE;
}

// Opens the table of the machine's first state in its window; the view, or null.
inline CView* OpenFirstStateTable(CFsmDoc* doc) {
    CTable* table = doc->GetTableAt(1);
    std::string name;
    table->GetStateName(name);
    if (!doc->OpenTableView(name, table, table, TRUE))
        return nullptr;
    QCoreApplication::processEvents();
    return doc->FindTableView(table);
}

// The user's settings file from now on in the folder.
inline void UseSettingsFolder(const QString& folder) {
    qputenv("XDG_CONFIG_HOME", folder.toLocal8Bit());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

// The application started as the program starts it (scripted), its settings in a folder of its own.
struct RunningAppTest : ::testing::Test {
    void SetUp() override {
        TestApp();
        ASSERT_TRUE(dir.isValid());
        UseSettingsFolder(dir.path());
        app = std::make_unique<CFsmApp>();
        ASSERT_TRUE(app->InitInstance({}, true));
        // No test waits on the program's own dialogs: they answer from the queue (a test that
        // drives a dialog makes it itself).
        docDialogs = std::make_unique<CScopedHeadlessDocDialogs>();
    }
    void TearDown() override {
        if (app) {
            app->MainFrame()->close();
            app->ExitInstance();
        }
        docDialogs.reset();
        app.reset();
    }
    QTemporaryDir dir;
    std::unique_ptr<CFsmApp> app;
    std::unique_ptr<CScopedHeadlessDocDialogs> docDialogs;
};

// Runs the script program on the script text (its %1 the folder) with its settings in the folder;
// the exit status, -1 when it did not finish within a minute, and its error output.
inline int RunProgramScript(const QString& folder, const char* scriptText, std::string& errors) {
    return RunScriptInFolder(folder, QString::fromLatin1(scriptText).arg(folder), errors);
}

// As RunScriptInFolder: empty when the script ran to its end and left folder/dump.json (read into
// dump); else what failed.
inline std::string RunScriptInFolder(const QString& folder, const QString& text, QJsonObject& dump) {
    std::string errors;
    const int status = RunScriptInFolder(folder, text, errors);
    if (status != 0)
        return "exit " + std::to_string(status) + ": " + errors;
    QFile dumpFile(folder + "/dump.json");
    if (!dumpFile.open(QIODevice::ReadOnly))
        return "no dump";
    dump = QJsonDocument::fromJson(dumpFile.readAll()).object();
    return {};
}

// The same with the script text's %1 the folder.
inline std::string RunProgramScript(const QString& folder, const char* scriptText, QJsonObject& dump) {
    return RunScriptInFolder(folder, QString::fromLatin1(scriptText).arg(folder), dump);
}

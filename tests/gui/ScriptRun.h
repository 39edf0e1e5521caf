#pragma once
// Runs the real program through pendral-script: the script written into a folder, the program
// offscreen with its settings under the folder, and the dump the script wrote there read back.

#include "GuiTestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <string>

// Empty when the script ran to its end and left folder/dump.json (read into dump); else what failed.
inline std::string RunScriptInFolder(const QString& folder, const QString& text, QJsonObject& dump) {
    QFile script(folder + "/script.txt");
    if (!script.open(QIODevice::WriteOnly))
        return "cannot write the script";
    script.write(text.toUtf8());
    script.close();
    QProcess process;
    StartScript(process, script.fileName(), folder);
    if (!process.waitForFinished(60000))
        return "pendral-script did not end";
    if (process.exitCode() != 0)
        return "exit " + std::to_string(process.exitCode()) + ": " + process.readAllStandardError().toStdString();
    QFile dumpFile(folder + "/dump.json");
    if (!dumpFile.open(QIODevice::ReadOnly))
        return "no dump";
    dump = QJsonDocument::fromJson(dumpFile.readAll()).object();
    return {};
}

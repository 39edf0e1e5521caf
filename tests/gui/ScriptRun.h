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

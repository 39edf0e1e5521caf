/*
 * Supplies version texts for the running program's own file and leaves the map empty for any
 * other, so lookups then give empty text. The decision falls once, in the constructor.
 */
#include "app/Version.h"

#include <QCoreApplication>

#include <filesystem>
#include <system_error>

CVersion::CVersion(const std::string& fileName) : m_fileName(fileName) {
    const std::string own = ProgramFile();
    std::error_code error;
    // equivalent compares the files themselves, so a relative path to the program also matches.
    // With the error argument, a missing file gives false instead of an exception.
    if (own.empty() || fileName.empty() || !std::filesystem::equivalent(fileName, own, error))
        return;
    m_values = {
        {"FileDescription", "Pendral - a development environment for virtual finite state machines"},
        {"ProductVersion", PENDRAL_VERSION},
        {"LegalCopyright", "Copyright (C) The Pendral developers"},
        {"Comments", "Specifies control software as virtual finite state machines and builds its tables."},
    };
}

std::string CVersion::GetString(const std::string& key) const {
    const auto found = m_values.find(key);
    return found != m_values.end() ? found->second : std::string();
}

// Empty until the Qt application exists; a CVersion made before that stays without values.
std::string CVersion::ProgramFile() {
    return QCoreApplication::instance() != nullptr ? QCoreApplication::applicationFilePath().toStdString()
                                                   : std::string();
}

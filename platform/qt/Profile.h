#pragma once
// The settings of the current user in QSettings (INI form, organisation "Telvorin", application
// "Pendral", under the user's configuration directory), by the section and value names the program
// uses; and the recent lists kept there.

#include "platform/core/RecentFileList.h"

#include <QSettings>

#include <map>
#include <string>
#include <vector>

class CProfile {
public:
    CProfile();

    int GetInt(const std::string& section, const std::string& entry, int defaultValue) const;
    bool WriteInt(const std::string& section, const std::string& entry, int value);
    std::string GetString(const std::string& section, const std::string& entry,
                          const std::string& defaultValue) const;
    bool WriteString(const std::string& section, const std::string& entry, const std::string& value);
    // A model text (windows-1250, a path above all), kept as Unicode in the settings.
    std::string GetModelText(const std::string& section, const std::string& entry) const;
    bool WriteModelText(const std::string& section, const std::string& entry, const std::string& value);
    // False (and bytes empty) when there is no such value.
    bool GetBinary(const std::string& section, const std::string& entry,
                   std::vector<unsigned char>& bytes) const;
    bool WriteBinary(const std::string& section, const std::string& entry,
                     const std::vector<unsigned char>& bytes);

    // Entries named by the format ("File%d", numbered from 1) of the section, newest first.
    void ReadRecentList(CRecentFileList& list, const std::string& section, const std::string& format) const;
    void WriteRecentList(const CRecentFileList& list, const std::string& section, const std::string& format);

    // While deferred, writes are kept in memory (and read back from there) and reach the file when
    // deferring ends: writing the file waits on the disk, which start-up does not.
    void DeferWrites(bool defer);
    void Sync();
    QString FileName() const { return m_settings.fileName(); }

private:
    QString Key(const std::string& section, const std::string& entry) const;
    QVariant Value(const QString& key) const;
    void SetValue(const QString& key, const QVariant& value);
    mutable QSettings m_settings;
    bool m_defer = false;
    std::map<QString, QVariant> m_pending; // an invalid value: removed
};

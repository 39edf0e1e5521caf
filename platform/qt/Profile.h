#pragma once
// The settings of the current user in QSettings (INI form, organisation "Telvorin", application
// "Pendral", under the user's configuration directory), by the section and value names the program
// uses; and the recent lists kept there.

#include "platform/core/RecentFileList.h"
#include "platform/core/Setting.h"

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

    // The declared settings (model/services/SettingsKeys.h): a missing value reads as declared.
    int Read(const CIntSetting& setting) const {
        return GetInt(setting.section, setting.entry, setting.defaultValue);
    }
    // For a value whose default is known only at run time.
    int Read(const CIntSetting& setting, int defaultValue) const {
        return GetInt(setting.section, setting.entry, defaultValue);
    }
    bool Write(const CIntSetting& setting, int value) {
        return WriteInt(setting.section, setting.entry, value);
    }
    std::string Read(const CStringSetting& setting) const {
        return GetString(setting.section, setting.entry, setting.defaultValue);
    }
    bool Write(const CStringSetting& setting, const std::string& value) {
        return WriteString(setting.section, setting.entry, value);
    }
    bool Read(const CBinarySetting& setting, std::vector<unsigned char>& bytes) const {
        return GetBinary(setting.section, setting.entry, bytes);
    }
    bool Write(const CBinarySetting& setting, const std::vector<unsigned char>& bytes) {
        return WriteBinary(setting.section, setting.entry, bytes);
    }
    COLORREF Read(const CColorSetting& setting) const;
    // R, G and B, and "Gray" as -1 so that they count.
    bool Write(const CColorSetting& setting, COLORREF color);
    void Read(const CRecentListSetting& setting, CRecentFileList& list) const {
        ReadRecentList(list, setting.section, setting.format);
    }
    void Write(const CRecentListSetting& setting, const CRecentFileList& list) {
        WriteRecentList(list, setting.section, setting.format);
    }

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

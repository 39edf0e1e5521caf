/*
 * Keeps settings under "section/entry" keys in a QSettings INI store, with a map of pending
 * changes in front of it. Reads go through Value, which looks in the map first; writes go through
 * SetValue, which fills the map while writes are deferred and the store otherwise. The typed,
 * colour and recent-list functions are built on this pair. Sync ends deferring before it syncs the
 * store, so a caller who wants deferring to go on must turn it on again.
 */
#include "platform/qt/Profile.h"

#include "platform/gdi/Colors.h"
#include "platform/qt/TextCodec.h"

#include <cstdio>

namespace {

// The format must take exactly one int: "File%d" with 3 gives "File3". A name longer than 63
// characters is cut to fit the buffer.
std::string EntryName(const std::string& format, std::size_t number) {
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), format.c_str(), int(number));
    return buffer;
}

} // namespace

CProfile::CProfile()
    : m_settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Telvorin"),
                 QStringLiteral("Pendral")) {}

QString CProfile::Key(const std::string& section, const std::string& entry) const {
    return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(entry);
}

// A pending removal is found too and comes back as an invalid variant, so the value reads as
// missing even while the store still holds the old one.
QVariant CProfile::Value(const QString& key) const {
    auto it = m_pending.find(key);
    return it != m_pending.end() ? it->second : m_settings.value(key);
}

void CProfile::SetValue(const QString& key, const QVariant& value) {
    if (m_defer)
        m_pending[key] = value;
    else if (value.isValid())
        m_settings.setValue(key, value);
    else
        m_settings.remove(key);
}

void CProfile::DeferWrites(bool defer) {
    // The flag has to be cleared before the loop below: SetValue would otherwise write back into
    // m_pending, and the clear at the end would drop the values unsaved.
    m_defer = defer;
    if (defer)
        return;
    for (const auto& [key, value] : m_pending)
        SetValue(key, value);
    m_pending.clear();
}

void CProfile::Sync() {
    DeferWrites(false);
    m_settings.sync();
}

int CProfile::GetInt(const std::string& section, const std::string& entry, int defaultValue) const {
    // toInt fails both for a missing value and for text that is no number, so either gives the
    // default.
    bool ok = false;
    const int value = Value(Key(section, entry)).toInt(&ok);
    return ok ? value : defaultValue;
}

bool CProfile::WriteInt(const std::string& section, const std::string& entry, int value) {
    SetValue(Key(section, entry), value);
    return m_settings.status() == QSettings::NoError;
}

std::string CProfile::GetString(const std::string& section, const std::string& entry,
                                const std::string& defaultValue) const {
    const QVariant value = Value(Key(section, entry));
    return value.isValid() ? value.toString().toStdString() : defaultValue;
}

bool CProfile::WriteString(const std::string& section, const std::string& entry, const std::string& value) {
    SetValue(Key(section, entry), QString::fromStdString(value));
    return m_settings.status() == QSettings::NoError;
}

std::string CProfile::GetModelText(const std::string& section, const std::string& entry) const {
    const QVariant value = Value(Key(section, entry));
    return value.isValid() ? FromQt(value.toString()) : std::string();
}

bool CProfile::WriteModelText(const std::string& section, const std::string& entry, const std::string& value) {
    SetValue(Key(section, entry), ToQt(value));
    return m_settings.status() == QSettings::NoError;
}

bool CProfile::GetBinary(const std::string& section, const std::string& entry,
                         std::vector<unsigned char>& bytes) const {
    bytes.clear();
    const QVariant value = Value(Key(section, entry));
    if (!value.isValid())
        return false;
    const QByteArray data = value.toByteArray();
    bytes.assign(data.begin(), data.end());
    return true;
}

bool CProfile::WriteBinary(const std::string& section, const std::string& entry,
                           const std::vector<unsigned char>& bytes) {
    SetValue(Key(section, entry),
             QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    return m_settings.status() == QSettings::NoError;
}

// A "Gray" other than -1 wins over the three components: 128 gives RGB(128, 128, 128). Without it,
// a missing component falls back by itself to that of the default colour.
COLORREF CProfile::Read(const CColorSetting& setting) const {
    const int gray = GetInt(setting.section, CColorSetting::kGray, -1);
    if (gray != -1) {
        const BYTE g = BYTE(gray & 0xFF);
        return RGB(g, g, g);
    }
    const COLORREF color = setting.defaultValue;
    return RGB(BYTE(GetInt(setting.section, CColorSetting::kRed, GetRValue(color))),
               BYTE(GetInt(setting.section, CColorSetting::kGreen, GetGValue(color))),
               BYTE(GetInt(setting.section, CColorSetting::kBlue, GetBValue(color))));
}

bool CProfile::Write(const CColorSetting& setting, COLORREF color) {
    WriteInt(setting.section, CColorSetting::kGray, -1);
    WriteInt(setting.section, CColorSetting::kRed, GetRValue(color));
    WriteInt(setting.section, CColorSetting::kGreen, GetGValue(color));
    return WriteInt(setting.section, CColorSetting::kBlue, GetBValue(color));
}

void CProfile::ReadRecentList(CRecentFileList& list, const std::string& section,
                              const std::string& format) const {
    std::vector<std::string> entries;
    for (std::size_t i = 1; i <= list.GetSize(); ++i)
        entries.push_back(GetModelText(section, EntryName(format, i)));
    list.SetEntries(entries);
}

void CProfile::WriteRecentList(const CRecentFileList& list, const std::string& section,
                               const std::string& format) {
    const std::vector<std::string>& entries = list.GetEntries();
    // The loop runs over the list's size, not its entries: with size 4 and two entries, 1 and 2
    // are written and 3 and 4 removed, so names from a longer earlier list do not come back.
    for (std::size_t i = 1; i <= list.GetSize(); ++i) {
        if (i <= entries.size())
            WriteModelText(section, EntryName(format, i), entries[i - 1]);
        else
            SetValue(Key(section, EntryName(format, i)), QVariant());
    }
}

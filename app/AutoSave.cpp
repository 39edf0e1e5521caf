/*
 * Writes backup copies of the open documents at a steady period. The timer only posts a command;
 * OnAutoSave then runs it, gets a name for each document from BackupNameFor and passes it to
 * WriteBackupCopy. The names in m_names tie a document to its backup until its window is
 * destroyed, when the file is removed. Restart must be called for a changed period to take effect.
 */
#include "app/AutoSave.h"

#include "app/AppSettings.h"
#include "app/AppStrings.h"
#include "app/FsmApp.h"
#include "app/MainFrame.h"
#include "documents/PrefixDoc.h"
#include "model/support/FileVersion.h"
#include "model/support/StringTable.h"
#include "platform/core/Archive.h"
#include "platform/core/DocTemplate.h"
#include "platform/core/Document.h"
#include "platform/core/File.h"
#include "platform/core/FileSystem.h"
#include "platform/core/UiServices.h"
#include "platform/core/View.h"

#include <QDir>
#include <QStandardPaths>
#include <QWidget>

#include <cstdint>

// "/work/pump.fsm" gives "/work/~$pump.fsm". The empty result for a path without a slash sends
// BackupNameFor to the untitled names.
std::string MakeBackupName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    return path.substr(0, slash + 1) + "~$" + path.substr(slash + 1);
}

bool WriteBackupCopy(CDocument& doc, const std::string& backupPath) {
    auto* prefixDoc = DynamicDowncast<CPrefixDoc>(&doc);
    // Storing may change the document's file version and the global one, so both are noted first
    // and put back whether or not the write succeeds.
    const BYTE major = prefixDoc != nullptr ? prefixDoc->GetFileVersionMajor() : 0;
    const BYTE minor = prefixDoc != nullptr ? prefixDoc->GetFileVersionMinor() : 0;
    const CFileVersion context = g_FileVersion;
    bool written = false;
    try {
        CSafeFile file(backupPath);
        {
            CArchive ar(&file, CArchive::store);
            ar.m_pDocument = &doc;
            doc.Serialize(ar);
            // Close hands the buffered bytes to the file, so it must come before Commit. An
            // exception earlier skips Commit and ends as false.
            ar.Close();
        }
        file.Commit();
        written = true;
    } catch (...) {
        written = false;
    }
    if (prefixDoc != nullptr)
        prefixDoc->RestoreFileVersion(major, minor);
    g_FileVersion = context;
    return written;
}

CAutoSave::CAutoSave(CFsmApp& app) : m_app(app) {
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // As a posted command: the backups run between the user's own commands.
        if (CMainFrame* frame = m_app.MainFrame())
            frame->Commands().Post(ID_AUTOSAVE);
    });
}

void CAutoSave::SetTestPeriod(int milliseconds) {
    m_testPeriod = milliseconds;
    Restart();
}

// Stops first, so a period of 0 or less leaves the timer off. Five minutes become 300000 ms. The
// product is taken in 64 bits because an int overflows above 35791 minutes, and the result is
// capped at a day, which fits the timer's int.
void CAutoSave::Restart() {
    m_timer.stop();
    std::int64_t period = m_testPeriod > 0 ? m_testPeriod : std::int64_t(AppSettings().autoSaveTime) * 60000;
    if (period <= 0)
        return; // no period: no backup
    m_timer.start(int(std::min<std::int64_t>(period, 1440LL * 60000)));
}

// The counter only goes up, so names are not reused in a run: "~$unnamed", then "~$unnamed2". The
// folder is created if needed.
std::string CAutoSave::UntitledBackupName() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    ++m_untitled;
    const QString name = m_untitled == 1 ? QStringLiteral("~$unnamed") : QStringLiteral("~$unnamed%1").arg(m_untitled);
    // The data folder is the system's; the backup's name is a path of the documents' own.
    return ModelPath(QDir(folder).filePath(name).toStdString());
}

// The name is settled at the first backup and kept, even if the document's path changes later. The
// early return also keeps the window from being connected twice.
std::string CAutoSave::BackupNameFor(CDocument& doc) {
    auto found = m_names.find(&doc);
    if (found != m_names.end())
        return found->second;
    std::string name = MakeBackupName(doc.GetPathName());
    if (name.empty())
        name = UntitledBackupName();
    m_names[&doc] = name;
    // The backup goes with the document's first window (the diagram, the unit or the project
    // window); the pointer is a key only, never followed after the window went.
    if (!doc.GetViews().empty())
        if (auto* widget = dynamic_cast<QWidget*>(doc.GetViews().front())) {
            const CDocument* key = &doc;
            connect(widget, &QObject::destroyed, this, [this, key] { DocumentWindowClosed(key); });
        }
    return name;
}

std::string CAutoSave::BackupNameOf(const CDocument* doc) const {
    const auto found = m_names.find(doc);
    return found != m_names.end() ? found->second : std::string();
}

// Forgetting the entry matters as much as deleting the file: a later document at the same address
// must get a name of its own.
void CAutoSave::DocumentWindowClosed(const CDocument* doc) {
    const auto found = m_names.find(doc);
    if (found == m_names.end())
        return;
    RemoveFilePath(found->second);
    m_names.erase(found);
}

void CAutoSave::OnAutoSave() {
    // Tested at each run, so switching the option off works without stopping the timer.
    if (!AppSettings().useAutoSave)
        return;
    for (const auto& pTemplate : m_app.DocManager().GetTemplates())
        for (CDocument* doc : std::vector<CDocument*>(pTemplate->GetDocuments())) {
            const std::string backup = BackupNameFor(*doc);
            const BOOL modified = doc->IsModified();
            const bool written = WriteBackupCopy(*doc, backup);
            // Puts back the mark noted before the write, so that a backup never makes unsaved work
            // look saved. A failed copy is reported in the status line and the loop goes on.
            doc->SetModifiedFlag(modified);
            if (!written)
                Ui().SetStatusText(FormatString1(GetString(IDS_BACKUP_NOT_WRITTEN), backup));
        }
}

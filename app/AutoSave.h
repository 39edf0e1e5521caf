#pragma once
// Autosave: every period a backup copy of each open document is written beside it ("~$" before its
// file name), in its own file format, leaving the document as it was; a document keeps its backup
// name while it lives, and the backup goes when the document's window closes.

#include <QObject>
#include <QTimer>

#include <map>
#include <string>

class CDocument;
class CFsmApp;

// The backup path of a document path: "~$" before the file name; "" for a path without a folder.
std::string MakeBackupName(const std::string& path);
// Writes the document's own format to the path without touching the document (its modified state,
// its path and its file version stay). False when the file could not be written whole.
bool WriteBackupCopy(CDocument& doc, const std::string& backupPath);

class CAutoSave : public QObject {
    Q_OBJECT
public:
    explicit CAutoSave(CFsmApp& app);

    // Arms the timer with the period of the settings (minutes; 0 or less: no backup), or with the
    // test's period in milliseconds when one is set. The first backup comes one period later.
    void Restart();
    // A test's period instead of the settings' minutes (0: the settings again).
    void SetTestPeriod(int milliseconds);
    bool IsArmed() const { return m_timer.isActive(); }

    // The backup of every open document of the registered templates, while autosave is on.
    void OnAutoSave();
    // The backup name the document has (empty before its first backup).
    std::string BackupNameOf(const CDocument* doc) const;
    // Called when the document's window goes: its backup is deleted.
    void DocumentWindowClosed(const CDocument* doc);

private:
    std::string BackupNameFor(CDocument& doc);
    // The unique backup name of an untitled document in the program's data folder.
    std::string UntitledBackupName();

    CFsmApp& m_app;
    QTimer m_timer;
    int m_testPeriod = 0;
    std::map<const CDocument*, std::string> m_names;
    int m_untitled = 0;
};

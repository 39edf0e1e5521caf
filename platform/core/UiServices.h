#pragma once
// The one way model and document code reaches the user: message boxes, beeps, the status text, and
// the file and folder choosers. The program installs its windows behind it; tests and the driver
// install the headless implementation, which records everything and answers from a script.

#include "platform/core/Types.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Message box styles: one button set plus one icon.
enum : UINT {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_TYPEMASK = 0xF,
    MB_ICONHAND = 0x10, // the stop icon
    MB_ICONSTOP = MB_ICONHAND,
    MB_ICONERROR = MB_ICONHAND,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = MB_ICONEXCLAMATION,
    MB_ICONASTERISK = 0x40, // the information icon
    MB_ICONINFORMATION = MB_ICONASTERISK,
    MB_ICONMASK = 0xF0,
    // Which button is the default one (taken by Enter, and by a box nobody answers).
    MB_DEFBUTTON1 = 0x000,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_DEFMASK = 0xF00,
};

// Answers of a message box.
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// What a file chooser is asked for.
struct FileDialogRequest {
    bool save = false;            // Save As, else Open
    std::string title;            // empty: the default title
    std::string initialPath;      // a file name or folder to start from
    std::string filter;           // "Description|*.ext|..." pairs, as the document templates give them
    std::string defaultExtension; // without the dot, appended when the user gives none
    int filterIndex = 1;          // the filter preselected, 1-based
    bool multiple = false;        // Open: several files may be chosen at once
    std::string extraButton;      // a button that confirms the choice as OK does; empty: none
    // Runs on each confirmed file before the dialog closes (with whether the extra button confirmed
    // it); false keeps the dialog open, the check having told the user why.
    std::function<bool(const std::string& path, bool extraButton)> check;
};

// What a file chooser answers when asked through AskFiles.
struct FileDialogAnswer {
    std::vector<std::string> paths; // the files chosen: one unless the request allowed several
    int chosenFilter = 0;           // 1-based
    bool extraButton = false;       // the request's extra button confirmed the choice
};

class IUiServices {
public:
    virtual ~IUiServices() = default;
    // Shows text with the style's buttons and icon; the answer is one of the ID values.
    virtual int MessageBox(const std::string& text, UINT style = MB_OK | MB_ICONEXCLAMATION,
                           const std::string& caption = {}) = 0;
    // The sound that goes with an icon (0xFFFFFFFF: the simple beep).
    virtual void Beep(UINT soundType = 0xFFFFFFFF) = 0;
    // The main frame's status-bar text.
    virtual void SetStatusText(const std::string& text) = 0;
    // False when the user cancels; chosenFilter is then the 1-based index of the filter chosen.
    virtual bool AskFileName(const FileDialogRequest& request, std::string& path, int& chosenFilter) = 0;
    bool AskFileName(const FileDialogRequest& request, std::string& path) {
        int chosen = 0;
        return AskFileName(request, path, chosen);
    }
    virtual bool AskFolder(const std::string& title, std::string& path) = 0;
    // A file question with the request's further choices. By default it is asked through AskFileName,
    // one file, again while the check refuses it; false when cancelled.
    virtual bool AskFiles(const FileDialogRequest& request, FileDialogAnswer& answer);
};

// The buttons of a style in their order, and the one the style makes the default.
std::vector<int> MessageBoxButtons(UINT style);
int DefaultMessageBoxAnswer(UINT style);
// The answer a script names by its lower-case word ("ok", "cancel", "yes", ...); false for no answer.
bool MessageBoxAnswerFromWord(std::string_view word, int& answer);

// The installed services; the headless implementation until the program installs its own.
IUiServices& Ui();
// Installs services (null: back to the default headless one). Not owned.
void SetUiServices(IUiServices* services);

// A path entering the program in the file system's form (UTF-8) must be one that windows-1250, the
// code page of every model text, can hold in its file name and in every folder above it. True
// after the message that names a path which it cannot hold; otherwise ModelPath (FileSystem.h)
// gives the path as the program holds it.
bool RefuseUnheldPath(const std::string& systemPath);

// Records every call (a run of status texts with nothing between them as the latest one), and
// answers from a script: queued answers to message boxes and to file or folder questions, taken
// in order; when the queue is empty a message box gets its default answer (the default button: the
// first one, OK, Abort, Yes, Retry, unless the style names another) and a chooser is cancelled.
class CHeadlessUi : public IUiServices {
public:
    struct Shown {
        std::string kind; // "message", "beep", "status", "file", "folder"
        std::string text;
        UINT style = 0;
        int answer = 0;
    };

    int MessageBox(const std::string& text, UINT style, const std::string& caption) override;
    void Beep(UINT soundType) override;
    void SetStatusText(const std::string& text) override;
    using IUiServices::AskFileName;
    bool AskFileName(const FileDialogRequest& request, std::string& path, int& chosenFilter) override;
    bool AskFolder(const std::string& title, std::string& path) override;
    bool AskFiles(const FileDialogRequest& request, FileDialogAnswer& answer) override;

    void QueueAnswer(int answer) { m_answers.push_back(answer); }
    // An empty path cancels the chooser; a filter index (1-based) other than 0 is the filter
    // chosen in a file dialog, else the dialog's preselected one.
    void QueuePath(std::string path, int filter = 0) {
        m_paths.push_back(std::move(path));
        m_filters.resize(m_paths.size(), 0);
        m_filters.back() = filter;
    }
    // An answer of a file question that takes several files (AskFileName takes the first), or one
    // confirmed with the dialog's extra button.
    void QueueFiles(std::vector<std::string> paths, bool extraButton = false, int filter = 0);
    // The message-box answers not yet taken.
    std::size_t QueuedAnswers() const { return m_answers.size() - m_nextAnswer; }
    // The file and folder answers not yet taken.
    std::size_t QueuedPaths() const { return m_paths.size() - m_nextPath; }

    // The script format (one answer per line, '#' starts a comment):
    //   yes | no | ok | cancel | abort | retry | ignore      the next message box
    //   path <file or folder>                               the next file or folder question
    //   cancel-path                                         the next file or folder question is cancelled
    //   extra-path <file>                                   the next file question, confirmed with its
    //                                                       extra button
    //   also-path <file>                                    one more file for the answer before it
    // Returns false and an error text for a line it does not know.
    bool LoadScript(const std::string& text, std::string& error);

    const std::vector<Shown>& History() const { return m_history; }
    // Records what a question of the GUI's own showed (a font dialog, say).
    void RecordShown(Shown shown) { Record(std::move(shown)); }
    // Only the texts of the message boxes, in order.
    std::vector<std::string> Messages() const;
    const std::string& StatusText() const { return m_status; }
    void Clear();

    // Called for every record as it is made (the driver prints them); a status text when the next
    // record is made or ReportPendingStatus is called, so that a run of them is reported once.
    void (*m_onShown)(const Shown&) = nullptr;
    void ReportPendingStatus();

private:
    std::vector<int> m_answers;
    std::vector<std::string> m_paths;
    std::vector<int> m_filters; // by path
    std::vector<std::vector<std::string>> m_morePaths; // by path: the further files of the answer
    std::vector<bool> m_extraButtons;                  // by path
    std::size_t m_nextAnswer = 0;
    std::size_t m_nextPath = 0;
    std::vector<Shown> m_history;
    std::string m_status;
    bool m_statusPending = false; // the last record is a status text not yet reported
    void Record(Shown s);
    // The next queued file answer; false when it cancels.
    bool TakeFile(const FileDialogRequest& request, std::string& path, int& chosenFilter);
};

// Installs a headless UI for a scope and puts the previous one back afterwards.
class CScopedHeadlessUi {
public:
    CScopedHeadlessUi();
    ~CScopedHeadlessUi();
    CHeadlessUi& operator*() { return m_ui; }
    CHeadlessUi* operator->() { return &m_ui; }

private:
    CHeadlessUi m_ui;
    IUiServices* m_previous;
};

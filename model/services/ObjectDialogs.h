#pragma once
// The object dialogs that the element classes open: the generic object dialog and the two list
// editors of string and table objects. The program installs its dialogs behind IObjectDialogs;
// tests and the driver use CHeadlessObjectDialogs, which records every run and answers from a queue.

#include "model/services/PropInfo.h"

#include <deque>
#include <string>
#include <vector>

class IObjectDialogs {
public:
    virtual ~IObjectDialogs() = default;
    // The generic object dialog on the name; IDOK with the edited name, else IDCANCEL.
    virtual int RunGenericDlg(std::string& name) = 0;

    enum ListKind { SubStrings = 0, TableRows = 1 };
    // A list editor ("List of substrings for: " or "Table rows for: " and the object's name) with
    // the current entries and the available choices; IDOK with the edited entries, else IDCANCEL.
    virtual int RunListDlg(ListKind kind, const std::string& objectName,
                           const std::vector<CPropValue>& entries, const std::vector<CPropValue>& choices,
                           std::vector<CPropValue>& result) = 0;
};

IObjectDialogs& ObjectDialogs();
// Installs dialogs (null: back to the default headless ones). Not owned.
void SetObjectDialogs(IObjectDialogs* dialogs);

class CHeadlessObjectDialogs : public IObjectDialogs {
public:
    struct Run {
        std::string dialog; // "generic", "substrings", "tablerows"
        std::string text;   // the name given to the dialog
        std::vector<CPropValue> entries;
        std::vector<CPropValue> choices;
    };

    // With a queued name: IDOK and that name; otherwise IDCANCEL.
    int RunGenericDlg(std::string& name) override;
    // With queued entries: IDOK and those; otherwise IDCANCEL.
    int RunListDlg(ListKind kind, const std::string& objectName, const std::vector<CPropValue>& entries,
                   const std::vector<CPropValue>& choices, std::vector<CPropValue>& result) override;

    void QueueName(std::string name) { m_names.push_back(std::move(name)); }
    void QueueEntries(std::vector<CPropValue> entries) { m_entries.push_back(std::move(entries)); }
    const std::vector<Run>& Runs() const { return m_runs; }

private:
    std::deque<std::string> m_names;
    std::deque<std::vector<CPropValue>> m_entries;
    std::vector<Run> m_runs;
};

// Installs headless dialogs for a scope and puts the previous ones back afterwards.
class CScopedHeadlessObjectDialogs {
public:
    CScopedHeadlessObjectDialogs();
    ~CScopedHeadlessObjectDialogs();
    CScopedHeadlessObjectDialogs(const CScopedHeadlessObjectDialogs&) = delete;
    CScopedHeadlessObjectDialogs& operator=(const CScopedHeadlessObjectDialogs&) = delete;
    CHeadlessObjectDialogs* operator->() { return &m_dialogs; }
    CHeadlessObjectDialogs& operator*() { return m_dialogs; }

private:
    CHeadlessObjectDialogs m_dialogs;
    IObjectDialogs* m_previous;
};

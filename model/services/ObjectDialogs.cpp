/*
 * Routes dialog requests to the installed implementation, or to one shared headless object when
 * none is installed. The headless dialogs log each call, then take the next answer from the queue
 * for that kind of dialog, cancelling when it is empty.
 */
#include "model/services/ObjectDialogs.h"

#include "platform/core/UiServices.h"

namespace {
IObjectDialogs* g_pDialogs = nullptr;

CHeadlessObjectDialogs& DefaultDialogs() {
    static CHeadlessObjectDialogs dialogs;
    return dialogs;
}
} // namespace

IObjectDialogs& ObjectDialogs() {
    return g_pDialogs != nullptr ? *g_pDialogs : DefaultDialogs();
}

void SetObjectDialogs(IObjectDialogs* dialogs) {
    g_pDialogs = dialogs;
}

int CHeadlessObjectDialogs::RunGenericDlg(std::string& name) {
    // Logged before the name is overwritten, so the run shows what the caller passed, cancelled or
    // not.
    m_runs.push_back({"generic", name, {}, {}});
    if (m_names.empty())
        return IDCANCEL;
    name = m_names.front();
    m_names.pop_front();
    return IDOK;
}

int CHeadlessObjectDialogs::RunListDlg(ListKind kind, const std::string& objectName,
                                       const std::vector<CPropValue>& entries,
                                       const std::vector<CPropValue>& choices,
                                       std::vector<CPropValue>& result) {
    m_runs.push_back({kind == SubStrings ? "substrings" : "tablerows", objectName, entries, choices});
    if (m_entries.empty())
        return IDCANCEL;
    result = m_entries.front();
    m_entries.pop_front();
    return IDOK;
}

// Remembers the dialogs in force, so nested scopes must end in reverse order.
CScopedHeadlessObjectDialogs::CScopedHeadlessObjectDialogs() : m_previous(&ObjectDialogs()) {
    SetObjectDialogs(&m_dialogs);
}

CScopedHeadlessObjectDialogs::~CScopedHeadlessObjectDialogs() {
    // The default object is put back as null, the state in which nothing is installed.
    SetObjectDialogs(m_previous == &DefaultDialogs() ? nullptr : m_previous);
}

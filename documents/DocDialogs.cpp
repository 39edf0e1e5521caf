/*
 * One global pointer decides which dialogs the documents get, and a built-in headless set serves
 * while it is null. The headless methods take answers from the front of their queues and record
 * each call in the history. The scoped class installs its own set and puts the earlier pointer
 * back when it ends, so nested scopes must end in reverse order.
 */
#include "documents/DocDialogs.h"

#include "documents/DocStrings.h"
#include "model/support/StringTable.h"
#include "platform/core/UiServices.h"

namespace {

CHeadlessDocDialogs& DefaultDialogs() {
    static CHeadlessDocDialogs dialogs;
    return dialogs;
}
IDocDialogs* g_dialogs = nullptr;

bool IsAcceptablePrefix(const std::string& text) {
    return text.size() == 3 && text.find(' ') == std::string::npos;
}

} // namespace

IDocDialogs& DocDialogs() {
    return g_dialogs != nullptr ? *g_dialogs : DefaultDialogs();
}

void SetDocDialogs(IDocDialogs* dialogs) {
    g_dialogs = dialogs;
}

int CHeadlessDocDialogs::RunPrefixDialog(CView*, std::string& prefix, const std::string& filePath) {
    Shown shown{"prefix", prefix, filePath, IDCANCEL};
    // With "AB" and "ABC" queued, the first brings the message and the second is accepted, all
    // under one history entry. If the queue runs out first, the result is a cancel and prefix is
    // unchanged.
    while (!m_prefixes.empty()) {
        std::string answer = std::move(m_prefixes.front());
        m_prefixes.pop_front();
        if (answer == kCancel)
            break;
        if (!IsAcceptablePrefix(answer)) {
            Ui().MessageBox(GetString(IDS_PREFIX_THREE_CHARACTERS), MB_OK | MB_ICONSTOP);
            continue;
        }
        prefix = answer;
        shown.answer = IDOK;
        break;
    }
    m_history.push_back(shown);
    return shown.answer;
}

int CHeadlessDocDialogs::RunNewFsmDialog(CView*, std::string& templateName) {
    Shown shown{"new-fsm", {}, {}, IDOK};
    templateName.clear();
    if (!m_templates.empty()) {
        std::string answer = std::move(m_templates.front());
        m_templates.pop_front();
        if (answer == kCancel)
            shown.answer = IDCANCEL;
        else
            templateName = answer;
    }
    // The proposal recorded here is the template answered, empty after a cancel.
    shown.proposal = templateName;
    m_history.push_back(shown);
    return shown.answer;
}

int CHeadlessDocDialogs::RunTextEdit(const std::string& caption, std::string& text, bool) {
    // Recorded before the text is replaced, so the history keeps what the caller passed in.
    Shown shown{"text-edit", text, caption, IDCANCEL};
    if (!m_texts.empty()) {
        text = std::move(m_texts.front());
        m_texts.pop_front();
        shown.answer = IDOK;
    }
    m_history.push_back(shown);
    return shown.answer;
}

// Saves the pointer itself, so a null returns as null.
CScopedHeadlessDocDialogs::CScopedHeadlessDocDialogs() : m_previous(g_dialogs) {
    g_dialogs = &m_dialogs;
}

CScopedHeadlessDocDialogs::~CScopedHeadlessDocDialogs() {
    g_dialogs = m_previous;
}

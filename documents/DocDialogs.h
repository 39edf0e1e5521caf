#pragma once
// The dialogs the documents open: the prefix dialog, the new-machine dialog and the text editor. The program
// installs its windows behind IDocDialogs; tests and the driver use the headless implementation, which
// answers from a queue and cancels when the queue is empty.

#include "platform/core/Types.h"

#include <deque>
#include <string>
#include <vector>

class CView;

class IDocDialogs {
public:
    virtual ~IDocDialogs() = default;
    // The "Edit prefix" dialog over the view (null: none), proposing the prefix for the file. It
    // ends with IDOK only for three characters without a blank that no other project file uses;
    // then prefix holds them. IDCANCEL otherwise.
    virtual int RunPrefixDialog(CView* pParent, std::string& prefix, const std::string& filePath) = 0;
    // The "Base template for this VFSM" dialog: IDOK with the template's name (empty: none), or
    // IDCANCEL.
    virtual int RunNewFsmDialog(CView* pParent, std::string& templateName) = 0;
    // The multi-line "Text edit" dialog with the caption (empty: "Text edit"), in the program's text
    // font when textFont is set: IDOK with the edited text, or IDCANCEL with the text unchanged.
    virtual int RunTextEdit(const std::string& caption, std::string& text, bool textFont) = 0;
};

// The installed dialogs; the headless ones until the program installs its own.
IDocDialogs& DocDialogs();
// Installs dialogs (null: back to the headless default). Not owned.
void SetDocDialogs(IDocDialogs* dialogs);

class CHeadlessDocDialogs : public IDocDialogs {
public:
    struct Shown {
        std::string dialog; // "prefix", "new-fsm" or "text-edit" (the caption as filePath)
        std::string proposal;
        std::string filePath;
        int answer = 0;
    };

    // A queued prefix that is not three characters without a blank is refused as the dialog
    // refuses it (message 184) and the next one is taken.
    int RunPrefixDialog(CView* pParent, std::string& prefix, const std::string& filePath) override;
    // Without a queued answer the dialog is accepted with no template.
    int RunNewFsmDialog(CView* pParent, std::string& templateName) override;
    // Without a queued text the editor is cancelled.
    int RunTextEdit(const std::string& caption, std::string& text, bool textFont) override;

    void QueuePrefix(std::string prefix) { m_prefixes.push_back(std::move(prefix)); }
    void QueuePrefixCancel() { m_prefixes.push_back(kCancel); }
    void QueueTemplate(std::string name) { m_templates.push_back(std::move(name)); }
    void QueueTemplateCancel() { m_templates.push_back(kCancel); }
    void QueueText(std::string text) { m_texts.push_back(std::move(text)); }

    const std::vector<Shown>& History() const { return m_history; }

private:
    static inline const std::string kCancel = std::string("\0cancel", 7);
    std::deque<std::string> m_prefixes;
    std::deque<std::string> m_templates;
    std::deque<std::string> m_texts;
    std::vector<Shown> m_history;
};

class CScopedHeadlessDocDialogs {
public:
    CScopedHeadlessDocDialogs();
    ~CScopedHeadlessDocDialogs();
    CScopedHeadlessDocDialogs(const CScopedHeadlessDocDialogs&) = delete;
    CScopedHeadlessDocDialogs& operator=(const CScopedHeadlessDocDialogs&) = delete;
    CHeadlessDocDialogs& operator*() { return m_dialogs; }
    CHeadlessDocDialogs* operator->() { return &m_dialogs; }

private:
    CHeadlessDocDialogs m_dialogs;
    IDocDialogs* m_previous;
};

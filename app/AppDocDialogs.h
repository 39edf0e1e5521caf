#pragma once
// The documents' dialogs as the program shows them: the "Edit prefix" and "Base template for this
// VFSM" dialogs over the document's window.

#include "documents/DocDialogs.h"

class CAppDocDialogs : public IDocDialogs {
public:
    int RunPrefixDialog(CView* pParent, std::string& prefix, const std::string& filePath) override;
    int RunNewFsmDialog(CView* pParent, std::string& templateName) override;
    // The text editor is the property editors' (installed over these dialogs outside scripts).
    int RunTextEdit(const std::string& caption, std::string& text, bool textFont) override;

private:
    CHeadlessDocDialogs m_headless;
};

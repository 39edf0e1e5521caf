#pragma once
// The program's list editors and text editor behind the dialog interfaces of the model and the
// documents. The dialogs that other windows build (the generic object dialog, the prefix and the
// new-machine dialogs) are asked of the dialogs installed before.

#include "documents/DocDialogs.h"
#include "model/services/ObjectDialogs.h"

#include <QFont>

#include <functional>

class QWidget;

class CPropertyObjectDialogs : public IObjectDialogs {
public:
    // fallback: what answers the generic object dialog. Not owned.
    CPropertyObjectDialogs(QWidget* parent, IObjectDialogs* fallback);
    int RunGenericDlg(std::string& name) override;
    int RunListDlg(ListKind kind, const std::string& objectName, const std::vector<CPropValue>& entries,
                   const std::vector<CPropValue>& choices, std::vector<CPropValue>& result) override;

private:
    QWidget* m_pParent;
    IObjectDialogs* m_pFallback;
};

class CPropertyDocDialogs : public IDocDialogs {
public:
    // textFont: the program's text font when the editor is asked for it. fallback: not owned.
    CPropertyDocDialogs(QWidget* parent, IDocDialogs* fallback, std::function<QFont()> textFont);
    int RunPrefixDialog(CView* pParent, std::string& prefix, const std::string& filePath) override;
    int RunNewFsmDialog(CView* pParent, std::string& templateName) override;
    int RunTextEdit(const std::string& caption, std::string& text, bool textFont) override;

private:
    QWidget* m_pParent;
    IDocDialogs* m_pFallback;
    std::function<QFont()> m_textFont;
};

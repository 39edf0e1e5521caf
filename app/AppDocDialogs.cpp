/*
 * Shows the documents' dialogs over the view that asks, or over the main frame when that view is
 * no widget. Texts come in and go back through the same reference, which is written only when the
 * dialog is accepted. The text editor is passed on to the headless dialogs.
 */
#include "app/AppDocDialogs.h"

#include "app/FsmApp.h"
#include "app/MainFrame.h"
#include "app/NewFileDlg.h"
#include "app/PrefixDlg.h"
#include "platform/core/UiServices.h"
#include "platform/core/View.h"

#include <QWidget>

int CAppDocDialogs::RunPrefixDialog(CView* pParent, std::string& prefix, const std::string& filePath) {
    // The cast gives null for a null view as well as for one that is no widget, so both fall back
    // to the main frame.
    QWidget* owner = dynamic_cast<QWidget*>(pParent);
    if (owner == nullptr && CFsmApp::Get() != nullptr)
        owner = CFsmApp::Get()->MainFrame();
    CPrefixDlg dialog(owner != nullptr ? owner->window() : nullptr);
    dialog.SetFilePath(filePath);
    dialog.SetPrefix(prefix);
    if (owner != nullptr) // over the document's window
        dialog.move(owner->mapToGlobal(QPoint(40, 40)));
    if (dialog.exec() != QDialog::Accepted)
        return IDCANCEL;
    prefix = dialog.GetPrefix();
    return IDOK;
}

int CAppDocDialogs::RunNewFsmDialog(CView* pParent, std::string& templateName) {
    QWidget* owner = dynamic_cast<QWidget*>(pParent);
    if (owner == nullptr && CFsmApp::Get() != nullptr)
        owner = CFsmApp::Get()->MainFrame();
    CNewFsmDlg dialog(owner != nullptr ? owner->window() : nullptr);
    // An empty name starts in mode 1 and a given one in mode 0. On the way back the name counts
    // only in mode 0; any other mode returns an empty string, meaning no template.
    dialog.SetMode(templateName.empty() ? 1 : 0, templateName);
    const int result = CFsmApp::Get() != nullptr ? CFsmApp::Get()->RunDialog(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return IDCANCEL;
    templateName = dialog.GetMode() == 0 ? dialog.GetTemplateName() : std::string();
    return IDOK;
}

int CAppDocDialogs::RunTextEdit(const std::string& caption, std::string& text, bool textFont) {
    return m_headless.RunTextEdit(caption, text, textFont);
}

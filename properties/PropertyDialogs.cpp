/*
 * Answers the dialog requests of the model and the documents: the list and text editors are built
 * here, and the other requests pass to the fallback given at construction. Each editor run copies
 * the caller's data into a new dialog, executes it and copies the result back after OK. Without a
 * fallback a passed-on request counts as cancelled.
 */
#include "properties/PropertyDialogs.h"

#include "platform/core/UiServices.h"
#include "properties/ObjectListDlg.h"
#include "properties/TextEd.h"

#include <memory>

CPropertyObjectDialogs::CPropertyObjectDialogs(QWidget* parent, IObjectDialogs* fallback)
    : m_pParent(parent), m_pFallback(fallback) {}

int CPropertyObjectDialogs::RunGenericDlg(std::string& name) {
    return m_pFallback != nullptr ? m_pFallback->RunGenericDlg(name) : IDCANCEL;
}

int CPropertyObjectDialogs::RunListDlg(ListKind kind, const std::string& objectName,
                                       const std::vector<CPropValue>& entries,
                                       const std::vector<CPropValue>& choices,
                                       std::vector<CPropValue>& result) {
    std::unique_ptr<CObjectListDlg> dialog;
    // Any kind other than TableRows gets the CSubStrings editor, so a further ListKind needs its
    // own branch here.
    if (kind == TableRows)
        dialog = std::make_unique<CTableRows>(m_pParent);
    else
        dialog = std::make_unique<CSubStrings>(m_pParent);
    dialog->m_strObjectName = objectName;
    for (const CPropValue& entry : entries)
        dialog->AddEntry(entry.text, entry.data);
    for (const CPropValue& choice : choices)
        dialog->AddChoice(choice.text, choice.data);
    if (dialog->exec() != QDialog::Accepted)
        return IDCANCEL;
    // Reached after OK; on cancel the caller's result keeps what it held before.
    result = dialog->m_result;
    return IDOK;
}

CPropertyDocDialogs::CPropertyDocDialogs(QWidget* parent, IDocDialogs* fallback,
                                         std::function<QFont()> textFont)
    : m_pParent(parent), m_pFallback(fallback), m_textFont(std::move(textFont)) {}

int CPropertyDocDialogs::RunPrefixDialog(CView* pParent, std::string& prefix, const std::string& filePath) {
    return m_pFallback != nullptr ? m_pFallback->RunPrefixDialog(pParent, prefix, filePath) : IDCANCEL;
}

int CPropertyDocDialogs::RunNewFsmDialog(CView* pParent, std::string& templateName) {
    return m_pFallback != nullptr ? m_pFallback->RunNewFsmDialog(pParent, templateName) : IDCANCEL;
}

int CPropertyDocDialogs::RunTextEdit(const std::string& caption, std::string& text, bool textFont) {
    CTextEd dialog(m_pParent);
    dialog.m_strText = text;
    dialog.m_strCaption = caption;
    // The font function is asked at each run, so a changed font shows in the next editor. An empty
    // std::function must not be called, as it would throw std::bad_function_call.
    if (textFont && m_textFont)
        dialog.m_font = m_textFont();
    if (dialog.exec() != QDialog::Accepted)
        return IDCANCEL;
    text = dialog.m_strText;
    return IDOK;
}

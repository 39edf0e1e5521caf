/*
 * Asks for a member file's prefix in one line edit and closes on OK once the text has passed two
 * checks. The caller sets the file path and the proposed prefix before running the dialog and
 * reads GetPrefix afterwards. The checks sit in accept, so neither setter judges its value.
 */
#include "app/PrefixDlg.h"

#include "app/FsmApp.h"
#include "documents/DocStrings.h"
#include "model/support/StringTable.h"
#include "platform/core/UiServices.h"
#include "platform/qt/TextCodec.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

CPrefixDlg::CPrefixDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Edit prefix"));
    setObjectName(QStringLiteral("PrefixDialog"));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("Prefix"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Prefix:"), m_edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void CPrefixDlg::SetPrefix(const std::string& prefix) {
    m_edit->setText(ToQt(prefix));
    m_edit->selectAll();
}

std::string CPrefixDlg::GetPrefix() const {
    return FromQt(m_edit->text());
}

// OK reaches this override through the virtual call; a return before QDialog::accept leaves the
// dialog open with the text as typed.
void CPrefixDlg::accept() {
    const std::string prefix = GetPrefix();
    // The text is not trimmed, so "ab " has the right length and is still refused for its blank.
    if (prefix.size() != 3 || prefix.find(' ') != std::string::npos) {
        Ui().MessageBox(GetString(IDS_PREFIX_THREE_CHARACTERS), MB_OK | MB_ICONSTOP);
        m_edit->setFocus();
        return;
    }
    // Without an application object the comparison is skipped and the form check alone decides.
    const CFsmApp* app = CFsmApp::Get();
    if (app != nullptr && !app->IsPrefixUnique(m_filePath.c_str(), prefix.c_str())) {
        Ui().MessageBox(GetString(IDS_PREFIX_USED_ELSEWHERE), MB_OK | MB_ICONSTOP);
        return;
    }
    QDialog::accept();
}

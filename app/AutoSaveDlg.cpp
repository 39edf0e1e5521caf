/*
 * Asks for the autosave period and whether to use it. The caller fills the fields with SetValues
 * and reads them back after the dialog is accepted. GetMinutes decides what is a valid period, and
 * accept relies on it to keep the dialog open until the entry is good.
 */
#include "app/AutoSaveDlg.h"

#include "app/AppStrings.h"
#include "model/support/StringTable.h"
#include "platform/core/UiServices.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

CAutoSaveDlg::CAutoSaveDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Auto save"));
    setObjectName(QStringLiteral("AutoSaveDialog"));
    m_minutes = new QLineEdit(this);
    m_minutes->setObjectName(QStringLiteral("Minutes"));
    m_use = new QCheckBox(QStringLiteral("Use AutoSave"), this);
    m_use->setObjectName(QStringLiteral("Use"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Time in minutes:"), m_minutes);
    form->addRow(m_use);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // accept is virtual, so the button reaches the override below, with its check, though the base
    // class is named here.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void CAutoSaveDlg::SetValues(int minutes, bool use) {
    m_minutes->setText(QString::number(minutes));
    m_use->setChecked(use);
}

// Returns 0 for empty text, for anything but a number and for values outside 1 to 1440: " 15 "
// gives 15, "1441" gives 0. The range is tested in 64 bits, before the cast to int could cut a
// large value.
int CAutoSaveDlg::GetMinutes() const {
    bool ok = false;
    const qlonglong value = m_minutes->text().trimmed().toLongLong(&ok);
    return ok && value >= 1 && value <= 1440 ? int(value) : 0;
}

bool CAutoSaveDlg::GetUse() const {
    return m_use->isChecked();
}

// The period must be valid even when the box is unchecked. A refusal selects the text, so that
// typing replaces it.
void CAutoSaveDlg::accept() {
    if (GetMinutes() == 0) {
        Ui().MessageBox(GetString(IDS_AUTOSAVE_PERIOD_RANGE), MB_OK | MB_ICONEXCLAMATION);
        m_minutes->setFocus();
        m_minutes->selectAll();
        return;
    }
    QDialog::accept();
}

/*
 * Shows four selection flags as check boxes and turns the boxes back into flags. The caller sets
 * the flags before the dialog runs and reads them after OK, as nothing is stored here.
 */
#include "diagrams/SelectionSettings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

CSelectionSettings::CSelectionSettings(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Selection settings"));
    auto* layout = new QVBoxLayout(this);
    m_cmdIn = new QCheckBox(QStringLiteral("Select Cmd-In"), this);
    m_cmdOut = new QCheckBox(QStringLiteral("Select Cmd-Out"), this);
    m_inputs = new QCheckBox(QStringLiteral("Select VFSM inputs"), this);
    m_outputs = new QCheckBox(QStringLiteral("Select VFSM outputs"), this);
    for (QCheckBox* box : {m_cmdIn, m_cmdOut, m_inputs, m_outputs})
        layout->addWidget(box);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Bit 16 has no box of its own and is ignored here.
void CSelectionSettings::SetFlags(int flags) {
    m_cmdIn->setChecked(flags & 1);
    m_cmdOut->setChecked(flags & 2);
    m_inputs->setChecked(flags & 4);
    m_outputs->setChecked(flags & 8);
}

int CSelectionSettings::GetFlags() const {
    // Cmd-In gives 1 + 16, so flags of 1 come back as 17, while 16 alone comes back as 0.
    return (m_cmdIn->isChecked() ? 1 + 16 : 0) + (m_cmdOut->isChecked() ? 2 : 0) + (m_inputs->isChecked() ? 4 : 0) +
           (m_outputs->isChecked() ? 8 : 0);
}

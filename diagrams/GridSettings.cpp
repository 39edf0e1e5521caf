/*
 * Asks for the grid of a project in whole millimetres. AskGridSize() sets limits and values,
 * Prepare() hands them to the spin boxes, accept() reads them back, and the project is written
 * only after OK.
 */
#include "diagrams/GridSettings.h"

#include "documents/PrjDoc.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

CGridSettings::CGridSettings(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Grid spacing"));
    auto* form = new QFormLayout(this);
    m_height = new QSpinBox(this);
    m_width = new QSpinBox(this);
    for (QSpinBox* field : {m_height, m_width})
        field->setSuffix(QStringLiteral(" mm"));
    form->addRow(QStringLiteral("Grid height:"), m_height);
    form->addRow(QStringLiteral("Grid width:"), m_width);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CGridSettings::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CGridSettings::reject);
    form->addRow(buttons);
}

void CGridSettings::Prepare() {
    // The fields keep every value within 1 and the limit, as the check on OK would.
    m_height->setRange(1, m_nHeightLimit);
    m_width->setRange(1, m_nWidthLimit);
    // The ranges come first, because a spin box forces a value into the range it has at that
    // moment.
    m_height->setValue(m_nHeight);
    m_width->setValue(m_nWidth);
}

void CGridSettings::accept() {
    m_nHeight = m_height->value();
    m_nWidth = m_width->value();
    QDialog::accept();
}

bool AskGridSize(CPrjDoc& project, int heightLimit, int widthLimit, QWidget* parent,
                 const std::function<int(CGridSettings&)>& run) {
    CGridSettings dialog(parent);
    dialog.m_nHeightLimit = heightLimit;
    dialog.m_nWidthLimit = widthLimit;
    const CSize grid = project.GetGridSize();
    // Tenths are cut off: 55 shows as 5 mm and is stored as 50 after OK. A grid below 10 gives 0,
    // which the field raises to 1.
    dialog.m_nHeight = static_cast<int>(grid.cy / 10);
    dialog.m_nWidth = static_cast<int>(grid.cx / 10);
    dialog.Prepare();
    // Tests can pass run to operate the dialog without a modal loop.
    if ((run ? run(dialog) : dialog.exec()) != QDialog::Accepted)
        return false;
    project.SetGridSize(dialog.m_nWidth * 10, dialog.m_nHeight * 10);
    return true;
}

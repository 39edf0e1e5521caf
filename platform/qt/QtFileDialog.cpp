/*
 * Builds a file chooser from a request and turns the user's choice into an answer. The constructor
 * sets filters, mode and suffix and, when the request names one, adds an extra button. That button
 * and the dialog's own confirmation both end in done(), which closes with Accepted only after each
 * selected file has passed the tests. Answer() reads the selection from the dialog itself, so it
 * is called after acceptance, while the dialog still exists.
 */
#include "platform/qt/QtFileDialog.h"

#include "platform/qt/QtUiServices.h"
#include "platform/qt/TextCodec.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>

CQtFileDialog::CQtFileDialog(QWidget* parent, const FileDialogRequest& request)
    : QFileDialog(parent, ToQt(request.title), ToQt(request.initialPath)),
      m_request(request) {
    m_filters = CQtUiServices::ToQtFilter(request.filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    setNameFilters(m_filters);
    // The request counts filters from 1: index 2 selects m_filters[1], and an index outside the
    // list selects nothing here.
    if (request.filterIndex >= 1 && request.filterIndex <= m_filters.size())
        selectNameFilter(m_filters[request.filterIndex - 1]);
    setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    setFileMode(request.save       ? QFileDialog::AnyFile
                : request.multiple ? QFileDialog::ExistingFiles
                                   : QFileDialog::ExistingFile);
    if (!request.defaultExtension.empty())
        setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    if (request.extraButton.empty())
        return;
    // A button of our own needs the dialog's own widgets, not the desktop's chooser.
    setOption(QFileDialog::DontUseNativeDialog, true);
    // Below Cancel, in the column of OK and Cancel.
    auto* grid = qobject_cast<QGridLayout*>(layout());
    auto* box = findChild<QDialogButtonBox*>();
    if (grid == nullptr || box == nullptr)
        return;
    m_extra = new QPushButton(ToQt(request.extraButton), this);
    m_extra->setAutoDefault(false);
    int row = 0;
    int column = 0;
    int rowSpan = 0;
    int columnSpan = 0;
    grid->getItemPosition(grid->indexOf(box), &row, &column, &rowSpan, &columnSpan);
    // rowCount() is one past the last row, so the button gets a new row under the box's column.
    grid->addWidget(m_extra, grid->rowCount(), column, 1, columnSpan);
    connect(m_extra, &QPushButton::clicked, this, &CQtFileDialog::OnExtraButton);
}

void CQtFileDialog::OnExtraButton() {
    // Set before accept(), because done() passes it to the request's check during that call.
    m_extraPressed = true;
    accept();
    // Still open (a folder was entered, or the check refused the file): OK is OK again.
    if (isVisible())
        m_extraPressed = false;
}

// Returning without the base call keeps the dialog open; a cancelled dialog skips the tests.
void CQtFileDialog::done(int result) {
    if (result == QDialog::Accepted) {
        const QStringList files = selectedFiles();
        if (files.isEmpty())
            return;
        for (const QString& file : files) {
            if (RefuseUnheldPath(file.toStdString()))
                return;
            if (m_request.check && !m_request.check(FromQt(file), m_extraPressed))
                return;
        }
    }
    QFileDialog::done(result);
}

FileDialogAnswer CQtFileDialog::Answer() const {
    FileDialogAnswer answer;
    for (const QString& file : selectedFiles())
        answer.paths.push_back(FromQt(file));
    // An unknown filter gives -1 + 1 = 0, which falls back to the request's index.
    answer.chosenFilter = int(m_filters.indexOf(selectedNameFilter())) + 1;
    if (answer.chosenFilter == 0)
        answer.chosenFilter = m_request.filterIndex;
    answer.extraButton = m_extraPressed;
    return answer;
}

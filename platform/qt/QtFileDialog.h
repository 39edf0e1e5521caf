#pragma once
// The file chooser of the UI services: the request's filters, mode and default extension, several
// files when it allows them, its extra button beside OK and Cancel, and its check of a confirmed
// file, which keeps the dialog open when it refuses.

#include "platform/core/UiServices.h"

#include <QFileDialog>

class QPushButton;

class CQtFileDialog : public QFileDialog {
public:
    CQtFileDialog(QWidget* parent, const FileDialogRequest& request);

    // After Accepted: the files, the filter and whether the extra button confirmed them.
    FileDialogAnswer Answer() const;
    // The request's extra button; null when it names none.
    QPushButton* ExtraButton() const { return m_extra; }
    // The Qt filters of the request, in its order.
    const QStringList& Filters() const { return m_filters; }

    void done(int result) override;

private:
    void OnExtraButton();

    FileDialogRequest m_request;
    QStringList m_filters;
    QPushButton* m_extra = nullptr;
    bool m_extraPressed = false;
};

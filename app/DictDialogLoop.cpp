/*
 * Runs a non-modal dialog as a blocking call, with a local event loop that ends when the dialog
 * finishes or is destroyed.
 */
#include "app/DictDialogLoop.h"

#include "app/FsmApp.h"

#include <QDialog>
#include <QEventLoop>
#include <QPointer>

int RunDictionaryDialog(QDialog& dialog) {
    CFsmApp* app = CFsmApp::Get();
    if (app != nullptr)
        app->ChangeDictDialogCount(1);
    dialog.setWindowModality(Qt::NonModal);
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    // A dialog destroyed while it runs ends the loop too.
    QObject::connect(&dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    QPointer<QDialog> guard(&dialog);
    dialog.show();
    // A dialog already closed during show has sent its signal before the loop runs; entering the
    // loop then would never end.
    if (dialog.isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (app != nullptr)
        app->ChangeDictDialogCount(-1);
    // A dialog destroyed meanwhile counts as rejected.
    return guard ? guard->result() : QDialog::Rejected;
}

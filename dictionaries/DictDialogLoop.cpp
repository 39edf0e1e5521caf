#include "dictionaries/DictDialogLoop.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace {
IDictDialogHost* g_host = nullptr;
}

void SetDictDialogHost(IDictDialogHost* host) {
    g_host = host;
}
IDictDialogHost* GetDictDialogHost() {
    return g_host;
}

int RunDictionaryDialog(QDialog& dialog) {
    IDictDialogHost* host = g_host;
    if (host != nullptr)
        host->CountDictDialog(TRUE);
    // Transient for the main window, so that a window manager never raises that over the dialog.
    if (host != nullptr && dialog.parentWidget() == nullptr && host->GetDialogOwner() != nullptr)
        dialog.setParent(host->GetDialogOwner(), dialog.windowFlags() | Qt::Dialog);
    dialog.setWindowModality(Qt::NonModal);
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    // A dialog destroyed while it runs ends the loop too.
    QObject::connect(&dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    QPointer<QDialog> guard(&dialog);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    if (dialog.isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (host != nullptr && host == g_host)
        host->CountDictDialog(FALSE);
    // The window under the dialog takes the keys again, as the window manager would do it.
    // At once, not when the platform reports it: the next key may come before that.
    if (guard && guard->parentWidget() != nullptr) {
        QWidget* owner = guard->parentWidget()->window();
        if (QApplication::activeWindow() == guard || QApplication::activeWindow() == nullptr)
            QApplication::setActiveWindow(owner);
        owner->activateWindow();
    }
    return guard ? guard->result() : QDialog::Rejected;
}

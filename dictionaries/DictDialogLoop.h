#pragma once
// How the name-dictionary dialogs run: shown without the toolkit's modality (which would drop the
// main window's input before the program sees it) in an event loop of their own, counted as open
// meanwhile, so that the main frame refuses clicks and keys with a beep itself.

#include "platform/core/Types.h"

class QDialog;
class QWidget;

// What the dialogs need of the application: the count of open dialogs, which the main frame reads
// to refuse its input, and the window they stand over.
class IDictDialogHost {
public:
    virtual ~IDictDialogHost() = default;
    // TRUE one more dialog is open, FALSE one fewer (never below none).
    virtual void CountDictDialog(BOOL opening) = 0;
    virtual QWidget* GetDialogOwner() = 0;
};

// Installs the host (null: none; the dialogs then count nothing). Not owned.
void SetDictDialogHost(IDictDialogHost* host);
IDictDialogHost* GetDictDialogHost();

// The dialog's result (QDialog::Accepted or Rejected) once it is closed.
int RunDictionaryDialog(QDialog& dialog);

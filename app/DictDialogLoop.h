#pragma once
// How the name-dictionary dialogs run: shown without the toolkit's modality (which would drop the
// main window's input before the program sees it) in an event loop of their own, counted as open
// meanwhile, so that the main frame refuses clicks and keys with a beep itself.

class QDialog;

// The dialog's result (QDialog::Accepted or Rejected) once it is closed.
int RunDictionaryDialog(QDialog& dialog);

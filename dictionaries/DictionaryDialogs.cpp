/*
 * Opens the modal dictionary dialog chosen by a kind number and reports whether it closed with OK.
 * Callers reach the implementation through one module-wide pointer that stays null until it is
 * set. The state name question is a thin layer over the same entry point: it picks the preset row
 * and control and passes kind 2.
 */
#include "dictionaries/DictionaryDialogs.h"

#include "dictionaries/DictStrings.h"
#include "dictionaries/IdDictDlg.h"
#include "dictionaries/InputNameDlg.h"
#include "dictionaries/OutNameDlg.h"
#include "dictionaries/StateNameDlg.h"
#include "documents/FsmDoc.h"
#include "model/services/AppServices.h"

#include <QPointer>

namespace {
IDictionaryDialogs* g_dialogs = nullptr;
}

void SetDictionaryDialogs(IDictionaryDialogs* dialogs) {
    g_dialogs = dialogs;
}
IDictionaryDialogs* GetDictionaryDialogs() {
    return g_dialogs;
}

BOOL CDictionaryDialogs::EditDictionary(CFsmDoc& doc, WORD kind, WORD row, WORD controlId, QWidget* parent,
                                        std::string* name) {
    // On the heap: the parent may go while the dialog runs (the program closing), and takes it along.
    if (kind == 3) {
        // The QPointer turns null if the parent destroys the dialog during DoModal, and the delete
        // below then does nothing.
        QPointer<CIdDictDlg> dialog = new CIdDictDlg(&doc, parent);
        dialog->SetPrefix(doc.GetPrefix());
        dialog->SetInitialSelection(row, controlId);
        const bool ok = dialog->DoModal() == QDialog::Accepted;
        delete dialog;
        return ok;
    }
    if (kind == 0 || kind == 1) {
        QPointer<CNameDictDlg> dialog = kind == 0 ? static_cast<CNameDictDlg*>(new CInputNameDlg(&doc, parent))
                                                  : new COutNameDlg(&doc, parent);
        dialog->SetInitialSelection(row, controlId);
        const bool ok = dialog->DoModal() == QDialog::Accepted;
        delete dialog;
        // Only the input and output kinds refresh the application's name lists, and only after OK.
        if (ok)
            App().RefreshNameLists(kind);
        return ok;
    }
    if (kind == 2) {
        QPointer<CStateNameDlg> dialog = new CStateNameDlg(&doc, parent);
        dialog->SetInitialSelection(row, controlId);
        // Here the dialog is read after it closes, so a destroyed dialog must count as Cancel even
        // if DoModal reported OK.
        const bool ok = dialog->DoModal() == QDialog::Accepted && dialog != nullptr;
        if (ok && name != nullptr)
            *name = dialog->m_strName;
        delete dialog;
        return ok;
    }
    return FALSE;
}

bool CStateNameAsker::AskStateName(CFsmDoc& doc, QWidget* parent, bool pick, std::string& name) {
    CDictionaryDialogs dialogs;
    const WORD row = pick ? WORD(kNoSelection) : WORD(kLastRow);
    const WORD control = pick ? WORD(kNoSelection) : WORD(IDC_STATE_NAME);
    return dialogs.EditDictionary(doc, 2, row, control, parent, &name) != FALSE;
}

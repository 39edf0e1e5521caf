#include "dictionaries/DictionaryDialogs.h"

#include "dictionaries/IdDictDlg.h"
#include "dictionaries/StateNameDlg.h"
#include "documents/FsmDoc.h"

namespace {
IDictionaryDialogs* g_dialogs = nullptr;
}

void SetDictionaryDialogs(IDictionaryDialogs* dialogs) { g_dialogs = dialogs; }
IDictionaryDialogs* GetDictionaryDialogs() { return g_dialogs; }

BOOL CDictionaryDialogs::EditDictionary(CFsmDoc& doc, WORD kind, WORD row, WORD controlId, QWidget* parent,
                                        std::string* name) {
    if (kind == 3) {
        CIdDictDlg dialog(&doc, parent);
        dialog.SetPrefix(doc.GetPrefix());
        dialog.SetInitialSelection(row, controlId);
        return dialog.DoModal() == QDialog::Accepted;
    }
    if (kind == 2) {
        CStateNameDlg dialog(&doc, parent);
        dialog.SetInitialSelection(row, controlId);
        const bool ok = dialog.DoModal() == QDialog::Accepted;
        if (ok && name != nullptr)
            *name = dialog.m_strName;
        return ok;
    }
    return FALSE;
}

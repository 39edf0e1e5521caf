#pragma once
// The dictionaries' answers to what the machine views ask of them (machineview/DictionaryAccess.h):
// the dialogs by kind, the state-name question and the table print's state list.

#include "machineview/DictionaryAccess.h"
#include "platform/core/Types.h"

#include <string>

class CFsmDoc;
class QWidget;

// The dialogs of this folder: input and output names, state names and object ids.
class CDictionaryDialogs : public IDictionaryDialogs {
public:
    BOOL CanEditDictionary(WORD kind) const override { return kind <= 3; }
    BOOL EditDictionary(CFsmDoc& doc, WORD kind, WORD row, WORD controlId, QWidget* parent,
                        std::string* name) override;
};

// The state-name dialog: for a new state with the last row selected and the name field empty and
// focused; for a pick as the dictionary command opens it. The name is the one left in its field.
class CStateNameAsker : public IStateNameAsker {
public:
    bool AskStateName(CFsmDoc& doc, QWidget* parent, bool pick, std::string& name) override;
};

// The state list: a CSListDlg made over the print dialog and found there again at each showing.
class CStateListChooser : public IStateListChooser {
public:
    void ChooseStates(CFsmDoc& doc, QWidget* printDialog, std::vector<int>& chosen) override;
};

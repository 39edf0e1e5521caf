#pragma once
// How the machine views open the name dictionary dialogs: by kind (0 input, 1 output, 2 state,
// 3 object ids), preset to a row and a control. The application installs the dialogs; until then
// the views' dictionary commands are disabled.

#include "platform/core/Types.h"

#include <string>

class CFsmDoc;
class QWidget;

class IDictionaryDialogs {
public:
    virtual ~IDictionaryDialogs() = default;
    virtual BOOL CanEditDictionary(WORD kind) const = 0;
    // TRUE when the dialog closed with OK; name receives what the state dialog's edit held.
    virtual BOOL EditDictionary(CFsmDoc& doc, WORD kind, WORD row, WORD controlId, QWidget* parent,
                                std::string* name = nullptr) = 0;
};

// Installs the dialogs (null: none). Not owned.
void SetDictionaryDialogs(IDictionaryDialogs* dialogs);
IDictionaryDialogs* GetDictionaryDialogs();

// The dialogs of this folder: input and output names, state names and object ids.
class CDictionaryDialogs : public IDictionaryDialogs {
public:
    BOOL CanEditDictionary(WORD kind) const override { return kind <= 3; }
    BOOL EditDictionary(CFsmDoc& doc, WORD kind, WORD row, WORD controlId, QWidget* parent,
                        std::string* name) override;
};

// Asks for a state's name for the diagram's state commands. pick false: the name of a new state,
// put into the state dictionary by the dialog; pick true: an existing state to go to. false on
// Cancel. The application installs the state-name dialog below.
class IStateNameAsker {
public:
    virtual ~IStateNameAsker() = default;
    virtual bool AskStateName(CFsmDoc& doc, QWidget* parent, bool pick, std::string& name) = 0;
};

// The state-name dialog: for a new state with the last row selected and the name field empty and
// focused; for a pick as the dictionary command opens it. The name is the one left in its field.
class CStateNameAsker : public IStateNameAsker {
public:
    bool AskStateName(CFsmDoc& doc, QWidget* parent, bool pick, std::string& name) override;
};

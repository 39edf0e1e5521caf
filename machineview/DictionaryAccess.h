#pragma once
// What the machine views need of the name dictionaries' windows above them: the dictionary dialogs,
// the state-name question, the state list of the table print, and what the "Name lists" panel needs
// of the active view. The application installs the dictionaries' implementations; until then the
// views' dictionary commands are disabled.

#include "platform/core/Types.h"

#include <string>
#include <vector>

class CFsmDoc;
class QWidget;

// Control ids the openers name as the initial focus.
enum : WORD {
    IDC_ID_NAME = 106,
    IDC_ID_DESCRIPTION = 108,
    IDC_STATE_NAME = 119,
    kNoSelection = 0xFFFF,
    kLastRow = 0xFFFE,
};

// Opens the name dictionary dialogs by kind (0 input, 1 output, 2 state, 3 object ids), preset to
// a row and a control.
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

// Asks for a state's name for the diagram's state commands. pick false: the name of a new state,
// put into the state dictionary by the dialog; pick true: an existing state to go to. false on
// Cancel.
class IStateNameAsker {
public:
    virtual ~IStateNameAsker() = default;
    virtual bool AskStateName(CFsmDoc& doc, QWidget* parent, bool pick, std::string& name) = 0;
};

// The state list of the table print ("Show State List"). It stands over the print dialog as its
// child, since the modal print dialog blocks every other window, and lives as long as the print
// dialog, so that its selection survives between showings. chosen: the states chosen so far
// (0 is the first state after the "Always" table), replaced on OK and kept on Cancel.
class IStateListChooser {
public:
    virtual ~IStateListChooser() = default;
    virtual void ChooseStates(CFsmDoc& doc, QWidget* printDialog, std::vector<int>& chosen) = 0;
};

// Installs the state list (null: none; "Show State List" then does nothing). Not owned.
void SetStateListChooser(IStateListChooser* chooser);
IStateListChooser* GetStateListChooser();

// What the "Name lists" panel needs of the active machine view.
class INameListView {
public:
    virtual ~INameListView() = default;
    virtual CFsmDoc* NameListDocument() const = 0;
    virtual BOOL CanInsertName() const = 0;
    virtual int GetCursorKind() const = 0;
    virtual BOOL InsertText(const std::string& text, int dictKind) = 0;
};

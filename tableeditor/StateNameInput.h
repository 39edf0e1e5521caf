#pragma once
// A plain input box for the diagram's state commands until the state-name dialog takes its place:
// a new state's name typed in, or an existing state chosen from the list of the machine's states.

#include "tableeditor/FsmView.h"

class CStateNameInput : public IStateNameAsker {
public:
    bool AskStateName(CFsmView& view, bool pick, std::string& name) override;
};

// Puts a new state name into the document's state dictionary; false when the name is empty, not
// a name, or the dictionary refuses it. A name already there is true.
bool AddStateNameToDict(CFsmDoc& doc, const std::string& name);

#pragma once
// The commands of a template: CTmplCmdName items whose slots are the command ids that machines
// refer to, so the slots are kept in the archive.

#include "model/dict/Dict.h"

class CInputDict;

class CTmplCmdDict : public CDict {
    DECLARE_STORABLE_CLASS(CTmplCmdDict)
public:
    CTmplCmdDict();

    const CRuntimeClass* GetItemClass() const override;

    // The slot of the first command in sorted order, other than the excepted slot, whose number is
    // the value; kNoSlot when none.
    WORD FindByValue(WORD value, WORD exceptSlot) const;
    // Empties the dictionary, then every input name in sorted order whose first assignment is on the
    // object becomes a command of the same name, with the input's value as number, in the input's
    // slot. 1.
    int BuildFromInputs(const CInputDict& inputs, WORD objectSlot);
    // A deep copy with the same slots, order and next free slot; 0 (and empty) when a copy failed.
    int CopyFrom(const CTmplCmdDict& other);
};

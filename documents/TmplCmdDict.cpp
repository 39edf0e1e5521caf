/*
 * Builds a template's commands from input names, copies them between templates, and finds them by
 * number. Machines store the slots as command ids, so commands built from inputs reuse the inputs'
 * slots, and the constructor makes the dictionary keep its slots before anything is added.
 */
#include "documents/TmplCmdDict.h"

#include "model/dict/InputDict.h"
#include "model/dict/InputName.h"
#include "model/dict/TmplCmdName.h"

#include <memory>

IMPLEMENT_STORABLE_CLASS(CTmplCmdDict, CDict, 0)

CTmplCmdDict::CTmplCmdDict() {
    SetKeepSlots(true);
}

const CRuntimeClass* CTmplCmdDict::GetItemClass() const {
    return RUNTIME_CLASS(CTmplCmdName);
}

WORD CTmplCmdDict::FindByValue(WORD value, WORD exceptSlot) const {
    for (WORD slot : SortedSlots()) {
        if (slot == exceptSlot)
            continue;
        const auto* command = dynamic_cast<const CTmplCmdName*>(GetAt(slot));
        if (command != nullptr && command->GetValue() == value)
            return slot;
    }
    return kNoSlot;
}

int CTmplCmdDict::BuildFromInputs(const CInputDict& inputs, WORD objectSlot) {
    RemoveAll();
    for (WORD slot : inputs.SortedSlots()) {
        const CInputName* input = inputs.GetInputAt(slot);
        if (input == nullptr || input->GetIdSlotAt(0) != objectSlot)
            continue;
        auto command = std::make_unique<CTmplCmdName>(input->GetName(), input->GetValueAt(0));
        // Ownership passes only when SetAtSlot returns non-zero: without the release the command
        // would be freed twice, and on failure the unique_ptr frees it.
        if (SetAtSlot(slot, command.get()) != 0)
            command.release();
    }
    return 1;
}

int CTmplCmdDict::CopyFrom(const CTmplCmdDict& other) {
    return CopySlotsFrom(other, [](const CDictItem& item) -> CDictItem* {
        const auto* command = dynamic_cast<const CTmplCmdName*>(&item);
        return command != nullptr ? new CTmplCmdName(*command) : nullptr;
    });
}

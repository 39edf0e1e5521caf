/*
 * Answers questions about a template from the two dictionaries that the implementing class
 * supplies, so nothing is stored here. A slot identifies an item, while a position is its place in
 * sorted order; the methods convert between slots, positions and names. Mixing up the two gives a
 * wrong item rather than an error, since both are WORD.
 */
#include "model/services/Template.h"

#include "model/dict/Dict.h"
#include "model/dict/TmplCmdName.h"

std::string ITemplate::GetStateName(WORD slot) const {
    return GetStates().GetName(slot);
}

std::string ITemplate::GetCommandName(WORD slot) const {
    return GetCommands().GetName(slot);
}

WORD ITemplate::FindStateByName(const std::string& name) const {
    return GetStates().FindSortedPos(name);
}

WORD ITemplate::FindCommandByName(const std::string& name) const {
    return GetCommands().FindSortedPos(name);
}

WORD ITemplate::FindStateById(WORD slot) const {
    // The slot is checked first, so an empty one gives kNoSlot without asking for its position.
    return GetStates().GetAt(slot) != nullptr ? GetStates().GetSortedPos(slot) : kNoSlot;
}

WORD ITemplate::FindCommandById(WORD slot) const {
    return GetCommands().GetAt(slot) != nullptr ? GetCommands().GetSortedPos(slot) : kNoSlot;
}

WORD ITemplate::GetStateIdAt(WORD position) const {
    return GetStates().GetSlotAt(position);
}

WORD ITemplate::GetCommandIdAt(WORD position) const {
    return GetCommands().GetSlotAt(position);
}

WORD ITemplate::GetStateIdByName(const std::string& name) const {
    return GetStates().Find(name);
}

WORD ITemplate::GetCommandIdByName(const std::string& name) const {
    return GetCommands().Find(name);
}

WORD ITemplate::GetCommandValue(WORD slot) const {
    // An item that is not a CTmplCmdName gives null here and reads as having no number.
    const auto* command = DynamicDowncast<CTmplCmdName>(GetCommands().GetAt(slot));
    return command != nullptr ? command->GetValue() : kNoSlot;
}

WORD ITemplate::FindCommandByValue(WORD value, WORD exceptSlot) const {
    // If slots 4 and 7 both hold number 12 and 4 sorts first, the result is 4, or 7 when
    // exceptSlot is 4.
    for (WORD slot : GetCommands().SortedSlots()) {
        if (slot == exceptSlot)
            continue;
        const auto* command = DynamicDowncast<CTmplCmdName>(GetCommands().GetAt(slot));
        if (command != nullptr && command->GetValue() == value)
            return slot;
    }
    return kNoSlot;
}

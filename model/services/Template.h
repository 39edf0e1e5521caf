#pragma once
// What the dictionaries, the names and the builds ask of a template: its states and its numbered
// commands. The template document implements it; CTemplateData is a windowless template made in code.

#include "platform/core/Types.h"

#include <string>

class CDict;

class ITemplate {
public:
    virtual ~ITemplate() = default;

    // The template's states (CStateName items; a state's slot is its template state id).
    virtual const CDict& GetStates() const = 0;
    // The template's commands (CTmplCmdName items; a command's slot is its id).
    virtual const CDict& GetCommands() const = 0;
    // TRUE for a template read from a template file, FALSE for one made from a machine.
    virtual BOOL IsTemplateFile() const = 0;

    // Empty for an empty slot.
    std::string GetStateName(WORD slot) const;
    std::string GetCommandName(WORD slot) const;
    // Sorted position, or 0xFFFF.
    WORD FindStateByName(const std::string& name) const;
    WORD FindCommandByName(const std::string& name) const;
    WORD FindStateById(WORD slot) const;
    WORD FindCommandById(WORD slot) const;
    // Slot at a sorted position, or 0xFFFF.
    WORD GetStateIdAt(WORD position) const;
    WORD GetCommandIdAt(WORD position) const;
    // Slot of the name, or 0xFFFF.
    WORD GetStateIdByName(const std::string& name) const;
    WORD GetCommandIdByName(const std::string& name) const;
    // The number of the command in the slot, or 0xFFFF for an empty slot.
    WORD GetCommandValue(WORD slot) const;
    // The first command in sorted order, other than exceptSlot, whose number is the value; 0xFFFF when none.
    WORD FindCommandByValue(WORD value, WORD exceptSlot) const;
};

#pragma once
// A template made in code: a plain state dictionary and a slot-keeping command dictionary. Tests and
// the driver register it in the template map where a template document would stand.

#include "model/dict/Dict.h"
#include "model/services/Template.h"

#include <string>

class CTemplateData : public ITemplate {
public:
    explicit CTemplateData(BOOL templateFile = TRUE) : m_bTemplateFile(templateFile) {}

    const CDict& GetStates() const override { return m_states; }
    const CDict& GetCommands() const override { return m_commands; }
    BOOL IsTemplateFile() const override { return m_bTemplateFile; }

    // The slot of the new state (template value -1), or 0xFFFF.
    WORD AddState(const std::string& name);
    // The command in that slot; 0 when the slot or the name is taken.
    int AddCommand(WORD slot, const std::string& name, WORD number);
    // The slot of the new command, or 0xFFFF.
    WORD AddCommand(const std::string& name, WORD number);

    CDict& States() { return m_states; }
    CDict& Commands() { return m_commands; }

private:
    CDict m_states;
    CDict m_commands;
    BOOL m_bTemplateFile;
};

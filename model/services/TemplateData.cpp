/*
 * Fills a template's two dictionaries from code, creating each item and handing it over to the
 * dictionary.
 */
#include "model/services/TemplateData.h"

#include "model/dict/StateName.h"
#include "model/dict/TmplCmdName.h"

#include <memory>

WORD CTemplateData::AddState(const std::string& name) {
    return m_states.AddOwned(std::make_unique<CStateName>(name, static_cast<short>(-1)));
}

int CTemplateData::AddCommand(WORD slot, const std::string& name, WORD number) {
    auto command = std::make_unique<CTmplCmdName>(name, number);
    // The unique_ptr keeps ownership until the dictionary has accepted the command, so a refused
    // one is deleted on return.
    if (m_commands.SetAtSlot(slot, command.get()) == 0)
        return 0;
    command.release();
    m_commands.Resort(); // a set slot goes to the end of the order
    return 1;
}

WORD CTemplateData::AddCommand(const std::string& name, WORD number) {
    return m_commands.AddOwned(std::make_unique<CTmplCmdName>(name, number));
}

#include "Command.h"

#include <cstdio>
#include <cstdlib>

namespace driver {

CommandRegistry& CommandRegistry::Instance() {
    static CommandRegistry registry;
    return registry;
}

void CommandRegistry::Add(Command command) {
    if (command.name.empty() || m_commands.count(command.name) != 0 || !command.run) {
        std::fprintf(stderr, "pendral-driver: command \"%s\" registered twice or incomplete\n",
                     command.name.c_str());
        std::abort();
    }
    std::string name = command.name;
    m_commands.emplace(std::move(name), std::move(command));
}

const Command* CommandRegistry::Find(const std::string& name) const {
    auto it = m_commands.find(name);
    return it == m_commands.end() ? nullptr : &it->second;
}

} // namespace driver

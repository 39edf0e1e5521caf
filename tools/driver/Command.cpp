/*
 * Keeps the table of commands, filled by static registrars and searched by name when the driver
 * runs, together with two helpers the commands share: one holds discarded objects until the
 * process ends, the other prints a project's messages.
 */
#include "Command.h"

#include "model/messages/ArrayForPrjMessages.h"

#include <cstdio>
#include <cstdlib>
#include <ostream>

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
    // The key is a copy, because the command keeps its own name as well; moving that name into the
    // key would leave it empty in the help.
    std::string name = command.name;
    m_commands.emplace(std::move(name), std::move(command));
}

namespace {
bool g_processEnds = false;
} // namespace

void SetProcessEndsAfterCommand(bool ends) {
    g_processEnds = ends;
}

void KeepUntilExit(std::shared_ptr<void> object) {
    if (!g_processEnds)
        return; // object goes out of scope here
    // Never destroyed, and reachable to the end, so that a leak check sees nothing lost.
    static auto* kept = new std::vector<std::shared_ptr<void>>;
    kept->push_back(std::move(object));
}

const Command* CommandRegistry::Find(const std::string& name) const {
    auto it = m_commands.find(name);
    return it == m_commands.end() ? nullptr : &it->second;
}

bool PrintMessages(const CArrayForPrjMessages& messages, std::ostream& out) {
    bool errors = false;
    for (int i = 0; i < messages.GetSize(); ++i) {
        const CPrjMessage* message = messages.GetAt(i);
        out << message->m_strText << "\n";
        // The loop goes on after an error, so all messages are printed.
        errors = errors || message->m_nSeverity == 1;
    }
    return errors;
}

} // namespace driver

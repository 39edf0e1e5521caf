// help [COMMAND]: the same as --help, for those who type it as a command.

#include "Command.h"
#include "Help.h"

#include <ostream>

namespace driver {
namespace {

int RunHelp(Invocation& inv) {
    if (inv.files.empty()) {
        PrintGeneralHelp(inv.out);
        return kSuccess;
    }
    const Command* command = CommandRegistry::Instance().Find(inv.files[0]);
    if (command == nullptr) {
        inv.err << "pendral-driver: unknown command '" << inv.files[0] << "'\nTry 'pendral-driver --help'.\n";
        return kUsage;
    }
    PrintCommandHelp(*command, inv.out);
    return kSuccess;
}

const CommandRegistrar registrar({
    .name = "help",
    .arguments = "[COMMAND]",
    .summary = "Show the general help, or the help of one command.",
    .help = {},
    .options = {},
    .minFiles = 0,
    .maxFiles = 1,
    .jsonShape = {},
    .run = RunHelp,
});

} // namespace
} // namespace driver

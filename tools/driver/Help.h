#pragma once
// The texts of --help: the general help with every command, and the help of one command.

#include "Command.h"

#include <iosfwd>

namespace driver {

void PrintGeneralHelp(std::ostream& out);
void PrintCommandHelp(const Command& command, std::ostream& out);
// "pendral-driver NAME [OPTIONS] ARGS"
std::string UsageLine(const Command& command);

} // namespace driver

#pragma once
// The driver's frame: argument parsing, --help, the answers file, the printing of everything the
// program shows, and the exit status.

#include "platform/core/UiServices.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace driver {

// Runs one command line (without the program name); returns the exit status.
int RunDriver(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The line printed on standard error for what the UI showed: "message: TEXT", "beep", ...
std::string ShownLine(const CHeadlessUi::Shown& shown);
// Control characters as \r, \n, \t and \xNN, so that a text stays on one line.
std::string EscapeForLine(const std::string& text);

} // namespace driver

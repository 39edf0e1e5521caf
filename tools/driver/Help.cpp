#include "Help.h"

#include <algorithm>
#include <ostream>
#include <sstream>

namespace driver {
namespace {

const std::vector<Option>& CommonOptions() {
    static const std::vector<Option> options = {
        {"--answers", "FILE", "answer the program's questions from FILE (see \"Answers file\")"},
        {"--help", "", "show the help of the command and stop"},
        {"--", "", "take every later argument as a file"},
    };
    return options;
}

std::string OptionLabel(const Option& option) {
    return option.argument.empty() ? option.name : option.name + " " + option.argument;
}

void PrintOptions(const std::vector<Option>& options, std::ostream& out) {
    std::size_t width = 0;
    for (const Option& o : options)
        width = std::max(width, OptionLabel(o).size());
    for (const Option& o : options) {
        std::string label = OptionLabel(o);
        out << "  " << label << std::string(width - label.size() + 3, ' ') << o.help << "\n";
    }
}

// Indents every non-empty line of a text by two spaces.
void PrintIndented(const std::string& text, std::ostream& out) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        out << (line.empty() ? "" : "  ") << line << "\n";
}

const char* const kMessagesSection = R"(Messages:
  Everything the program shows goes to standard error as it happens, one line each:
    message: TEXT      a message box, TEXT as the user reads it
    beep               a beep
    status: TEXT       the status-bar text (empty when cleared)
    file: PATH         a file chooser, answered with PATH
    file cancelled     a file chooser, cancelled
    folder: PATH       a folder chooser, answered with PATH
    folder cancelled   a folder chooser, cancelled
  Carriage returns, line feeds and tabs in TEXT are written as \r, \n and \t, other control
  characters as \xNN, so that every record stays on one line. A command's own result goes to
  standard output.
)";

const char* const kExitSection = R"(Exit status:
  0   success
  1   the program reported a failure; its message is on standard error
  2   usage error: unknown command or option, missing or extra arguments, unreadable answers file
)";

const char* const kAnswersSection = R"(Answers file (--answers FILE):
  One answer per line, taken in order as the program asks. Blank lines and lines starting with
  '#' are skipped, an answer word may be followed by a '#' comment, and words are not
  case-sensitive.
    yes | no | ok | cancel | abort | retry | ignore   the next message box
    path PATH      the next file or folder chooser answers PATH (the rest of the line, without
                   surrounding blanks, '#' included)
    cancel-path    the next file or folder chooser is cancelled
    extra-path PATH  the next file chooser answers PATH through its extra button (as
                   "Apply To All" of the new location of a missing member)
    also-path PATH   one more file for the path before it, for a chooser that takes several
  A message box without a scripted answer, or whose scripted answer is not one of its buttons,
  gives its first button (OK, Abort, Yes or Retry); a chooser without one is cancelled. A Save As
  chooser adds the default extension to a PATH that has none.
)";

const char* const kJsonIntro = R"(JSON output:
  A command that dumps writes one JSON value to standard output: indented by two spaces, members
  in a fixed order, ending with a line feed. Strings hold the bytes as stored: quotes,
  backslashes, line feeds, carriage returns and tabs get their short escapes, other control
  characters and bytes 0x7F and above are written as \u00XX (XX the byte in lower-case hex), so
  the output is ASCII and valid JSON. The shapes:
)";

} // namespace

std::string UsageLine(const Command& command) {
    std::string line = "pendral-driver " + command.name + " [OPTIONS]";
    if (!command.arguments.empty())
        line += " " + command.arguments;
    return line;
}

void PrintGeneralHelp(std::ostream& out) {
    const auto& commands = CommandRegistry::Instance().All();
    out << "Usage: pendral-driver COMMAND [OPTIONS] FILE...\n"
           "       pendral-driver COMMAND --help\n"
           "\n"
           "Runs the program's document operations without a window, for tests and development,\n"
           "and reports everything a user would have been shown.\n"
           "\n"
           "Commands:\n";
    std::size_t width = 0;
    for (const auto& [name, command] : commands)
        width = std::max(width, (name + " " + command.arguments).size());
    for (const auto& [name, command] : commands) {
        std::string label = command.arguments.empty() ? name : name + " " + command.arguments;
        out << "  " << label << std::string(width - label.size() + 3, ' ') << command.summary << "\n";
    }
    out << "\nOptions of every command:\n";
    PrintOptions(CommonOptions(), out);
    for (const auto& [name, command] : commands) {
        if (command.options.empty())
            continue;
        out << "\nOptions of " << name << ":\n";
        PrintOptions(command.options, out);
    }
    out << "\n" << kMessagesSection << "\n" << kExitSection << "\n" << kAnswersSection << "\n" << kJsonIntro;
    bool any = false;
    for (const auto& [name, command] : commands) {
        if (command.jsonShape.empty())
            continue;
        out << "\n  " << name << ":\n";
        PrintIndented(command.jsonShape, out);
        any = true;
    }
    if (!any)
        out << "  (no command writes JSON yet)\n";
}

void PrintCommandHelp(const Command& command, std::ostream& out) {
    out << "Usage: " << UsageLine(command) << "\n\n" << command.summary << "\n";
    if (!command.help.empty()) {
        out << "\n";
        PrintIndented(command.help, out);
    }
    out << "\nOptions:\n";
    std::vector<Option> options = command.options;
    options.insert(options.end(), CommonOptions().begin(), CommonOptions().end());
    PrintOptions(options, out);
    if (!command.jsonShape.empty()) {
        out << "\nJSON output:\n";
        PrintIndented(command.jsonShape, out);
    }
    out << "\nSee pendral-driver --help for the messages, the exit status and the answers file.\n";
}

} // namespace driver

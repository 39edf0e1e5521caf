#pragma once
// The driver's commands. Each command lives in a file of its own and registers itself with a static
// CommandRegistrar; the frame finds it by name, checks its arguments, and lists it in --help.

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CArrayForPrjMessages;
class CHeadlessUi;

namespace driver {

enum ExitStatus : int {
    kSuccess = 0,
    kFailure = 1, // the program reported a failure; its message is already on standard error
    kUsage = 2,
};

struct Option {
    std::string name;     // with its dashes: "--out"
    std::string argument; // the value's name ("FILE"); empty for a flag
    std::string help;     // one line
};

// What a command is run with.
struct Invocation {
    std::string command;
    std::vector<std::string> files;            // the positional arguments, in order
    std::map<std::string, std::string> values; // the options given; a flag has an empty value
    CHeadlessUi& ui;
    std::ostream& out; // the command's result (JSON dumps)
    std::ostream& err; // messages; the UI's record is printed here as it happens

    bool Has(const std::string& option) const { return values.count(option) != 0; }
    std::string Get(const std::string& option, const std::string& fallback = {}) const {
        auto it = values.find(option);
        return it == values.end() ? fallback : it->second;
    }
};

struct Command {
    std::string name;
    std::string arguments; // the positional arguments as --help shows them: "FILE OUT"
    std::string summary;   // one line for the command list
    std::string help;      // what COMMAND --help adds: paragraphs separated by blank lines
    std::vector<Option> options;
    std::size_t minFiles = 0;
    std::size_t maxFiles = std::numeric_limits<std::size_t>::max();
    // The shape of the JSON the command writes, for the JSON section of --help; empty when none.
    std::string jsonShape;
    std::function<int(Invocation&)> run;
};

class CommandRegistry {
public:
    static CommandRegistry& Instance();
    // A second command of the same name is a programming error and ends the program at start-up.
    void Add(Command command);
    const Command* Find(const std::string& name) const;
    // Sorted by name, so that the help reads the same whatever the link order.
    const std::map<std::string, Command>& All() const { return m_commands; }

private:
    std::map<std::string, Command> m_commands;
};

struct CommandRegistrar {
    explicit CommandRegistrar(Command command) { CommandRegistry::Instance().Add(std::move(command)); }
};

// Whether the process ends when the command has run (main says so; tests run many commands in one
// process). Then what a command discards is left to the end of the process: freeing a large
// document object by object costs more than the command's own work.
void SetProcessEndsAfterCommand(bool ends);
void KeepUntilExit(std::shared_ptr<void> object);

// Frees the object now, or leaves it to the end of the process. Only for objects whose destruction
// has no effect outside the process's memory.
template <class T> void Discard(std::unique_ptr<T>& object) {
    if (object != nullptr)
        KeepUntilExit(std::shared_ptr<void>(std::move(object)));
}

// Writes the messages' texts one a line; true when one of them is an error.
bool PrintMessages(const CArrayForPrjMessages& messages, std::ostream& out);

} // namespace driver

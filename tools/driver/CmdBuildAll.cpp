// build-all PRJ: the program's "Build all" without its windows: the configuration, every member in
// the project's order, and spec.cpp beside the configuration file.

#include "Command.h"
#include "ProjectCommands.h"

#include "generators/BuildAll.h"
#include "model/messages/ArrayForPrjMessages.h"
#include "platform/core/UiServices.h"

#include <ostream>

namespace driver {
namespace {

// Nothing is built unless the project opened, and OpenProjectFile has by then written the reason
// to err.
int RunBuildAll(Invocation& inv) {
    OpenedProject project(inv);
    if (!OpenProjectFile(project, inv.files[0], "build-all: ", inv.err))
        return kFailure;
    // BuildAll works on the opened document and collects its messages there. They are printed on
    // failure too, because they tell why the build ended.
    const BOOL built = BuildAll(project.Doc());
    PrintMessages(*project.Doc().GetMessages(), inv.out);
    // The exit status follows BuildAll's result alone. The value PrintMessages returns is dropped
    // here, whereas build-config turns a message of severity 1 into status 1.
    if (built)
        inv.out << inv.ui.StatusText() << "\n";
    return built ? kSuccess : kFailure;
}

// Constructing this object during static initialization enters the command in the registry. Both
// file limits are 1, so RunBuildAll may read files[0] without a check of its own.
const CommandRegistrar registrar({
    .name = "build-all",
    .arguments = "PRJ",
    .summary = "Build a project's configuration, every member and spec.cpp.",
    .help = "Runs the program's \"Build all\" on PRJ without its windows: the configuration build (the\n"
            ".krd file, the string resources and the project's XML file), then every machine, unit\n"
            "and template member in the project's order (a machine also writes its XML file), and\n"
            "at last spec.cpp in the directory of the configuration file, with every generated file\n"
            "embedded. The first member that cannot be loaded or built ends the walk; no spec.cpp is\n"
            "written then.\n"
            "\n"
            "Standard output: the project's messages, one a line, and on success the status text\n"
            "\"File(s) built succesfully !\".\n"
            "\n"
            "Exit status: 0 when everything was written without an error, 1 otherwise.",
    .options = {},
    .minFiles = 1,
    .maxFiles = 1,
    .jsonShape = {},
    .run = RunBuildAll,
});

} // namespace
} // namespace driver

// check-answers FILE...: reads answers files as --answers would and says whether each is understood.

#include "Command.h"

#include "platform/core/File.h"
#include "platform/core/UiServices.h"

#include <exception>
#include <ostream>

namespace driver {
namespace {

// Goes through the files in order and carries on after a bad one, so a single run reports on them
// all. The status starts as success and is only ever changed to failure, so a later good file
// cannot hide an earlier bad one.
int RunCheckAnswers(Invocation& inv) {
    int status = kSuccess;
    for (const std::string& path : inv.files) {
        std::string script;
        try {
            std::vector<std::uint8_t> bytes = ReadWholeFile(path);
            script.assign(bytes.begin(), bytes.end());
        } catch (const std::exception&) {
            inv.err << path << ": cannot be read\n";
            status = kFailure;
            continue;
        }
        // A new object for each file keeps answers loaded from one from affecting the check of the
        // next.
        CHeadlessUi scratch;
        std::string error;
        if (scratch.LoadScript(script, error)) {
            inv.out << path << ": ok\n";
        } else {
            // The loader supplies the problem text through error; only the path is put before it.
            inv.err << path << ": " << error << "\n";
            status = kFailure;
        }
    }
    return status;
}

const CommandRegistrar registrar({
    .name = "check-answers",
    .arguments = "FILE...",
    .summary = "Check answers files; exit status 1 when one is not understood.",
    .help = "Reads each FILE in the format of --answers. Prints \"FILE: ok\" on standard output for\n"
            "a file that is understood, and \"FILE: line N: PROBLEM\" on standard error for one that\n"
            "is not.",
    .options = {},
    .minFiles = 1,
    .maxFiles = std::numeric_limits<std::size_t>::max(),
    .jsonShape = {},
    .run = RunCheckAnswers,
});

} // namespace
} // namespace driver

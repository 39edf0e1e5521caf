/*
 * Holds the generators' message texts and enters them into the shared string table. This happens
 * during static initialisation and again on demand, whichever comes first, so a lookup through
 * GetBuildString finds them registered.
 */
#include "generators/BuildStrings.h"

#include "model/support/StringTable.h"

#include <string>

namespace {
// The placeholders must keep the order in which callers pass their arguments: for the taken
// command file, %1 is the object's name and %2 the file.
const CStringEntry kBuildStrings[] = {
    {IDS_BUILD_CMD_TEMPLATE_MISSING,
     "Error: \"%1\" Template or VFSM specified for \"%2\" CMD object not in project!"},
    {IDS_BUILD_BAD_COMMAND_VALUE,
     "Error: Output value (Command) for name \"%1\" is incorrect or not specified!"},
    {IDS_BUILD_VFSM_TEMPLATE_MISSING,
     "Error: \"%1\" Template or VFSM specified for \"%2\" VFSM object not in project!"},
    {IDS_BUILD_BAD_STATE_VALUE, "Error: Input value (State) for name \"%1\" is incorrect or not specified!"},
    {IDS_BUILD_NO_DESCRIPTION, "Error: Description for VFSM object \"%1\" not specified!"},
    {IDS_BUILD_BAD_COMMAND_FILE_NAME,
     "Error: The name of the CMD object \"%1\" cannot be part of a file name (it holds a path separator or "
     "\"..\"). Rename the object."},
    {IDS_BUILD_COMMAND_FILE_TAKEN, "Error: The command files of the CMD object \"%1\" would replace \"%2\", "
                                   "which this build writes. Rename "
                                   "the object."},
    {IDS_BUILD_WRITE_FAILED, "Build failed: %1"},
    {IDS_BUILD_RES_CANNOT_OPEN, "Error: Resource string file \"%1\" cannot be opened!"},
    {IDS_BUILD_RES_TOO_MANY, "Error: Resource string file \"%1\" holds more than 65536 strings!"},
    {IDS_BUILD_RES_CANNOT_WRITE, "Error: \"%1\" could not be written: %2"},
    {IDS_BUILD_RES_DUPLICATE, "Error: Resource string id \"%1\" is defined more than once in \"%2\"!"},
};
const bool s_registered = RegisterBuildStrings();
} // namespace

bool RegisterBuildStrings() {
    // The local static makes the registration run once, however often this is called; later calls
    // return the first result.
    static const bool registered = RegisterStrings(kBuildStrings);
    return registered;
}

std::string GetBuildString(UINT id) {
    (void)s_registered;
    // Static initialisers of other source files may run before s_registered is set, so the lookup
    // does not rely on it.
    RegisterBuildStrings();
    return GetString(id);
}

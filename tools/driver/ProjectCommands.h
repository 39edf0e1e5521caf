#pragma once
// The project side of `new`, `dump` and `save`: a .prj file, or the kind "prj".

#include <string>

namespace driver {

struct Invocation;

// TRUE for the kind "prj" and for a path ending in ".prj".
bool IsProjectCommand(const std::string& kindOrPath);
int RunNewProject(Invocation& inv);
int RunSaveProject(Invocation& inv);
int RunDumpProject(Invocation& inv);

} // namespace driver

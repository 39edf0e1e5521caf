#pragma once
// The project side of `new`, `dump` and `save`: a .prj file, or the kind "prj".

#include "documents/DocDialogs.h"
#include "documents/PrjDoc.h"
#include "model/services/AppServices.h"

#include <iosfwd>
#include <string>

namespace driver {

struct Invocation;

// A project opened without a window, with the headless application it is the open project of.
class OpenedProject {
public:
    explicit OpenedProject(Invocation& inv);
    CPrjDoc& Doc() { return m_doc; }

private:
    CScopedHeadlessApp m_app;
    CScopedHeadlessDocDialogs m_dialogs;
    CPrjDoc m_doc;
};

// Opens the .prj file (made absolute); false after a line "pendral-driver: <where><path>: ..." on err.
bool OpenProjectFile(OpenedProject& project, const std::string& path, const std::string& where,
                     std::ostream& err);

// TRUE for the kind "prj" and for a path ending in ".prj".
bool IsProjectCommand(const std::string& kindOrPath);
int RunNewProject(Invocation& inv);
int RunSaveProject(Invocation& inv);
int RunDumpProject(Invocation& inv);

} // namespace driver

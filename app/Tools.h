#pragma once
// The external tools of the Tools menu: their list in the settings, the macros of their arguments
// and directory, and how a tool's command line is made. No shell ever reads a tool's fields.

#include <string>
#include <vector>

class CProfile;
class CPrjDoc;

struct CToolDescr {
    std::string text;
    std::string directory;
    std::string command;
    std::string arguments;
    bool operator==(const CToolDescr&) const = default;
};

// The dialog holds at most this many tools.
inline constexpr int kMaxTools = 14;

// The tools of the "Tools" section ("ToolCount", clamped to the dialog's limit, then "ToolText%d",
// "ToolCommand%d", "ToolDir%d", "ToolParams%d" from 0), with the old macro names brought up to date.
std::vector<CToolDescr> LoadTools(const CProfile& profile);
// Writes the list; the entries of tools no longer in it are emptied.
void SaveTools(CProfile& profile, const std::vector<CToolDescr>& tools);
// "$Xml" and "$Conf" directories become "$XmlDir" and "$ConfDir"; "$File" and "$Project" arguments
// "$ActiveFile" and "$KrdFile" (whole fields only).
void MigrateToolMacros(CToolDescr& tool);

// What the macros name, in the file system's form (a tool's fields are too); empty for what there
// is not (no active document, no project).
struct CToolContext {
    std::string activeFile;
    std::string krdFile;
    std::string xmlFile;
    std::string confDir;
    std::string xmlDir;
};
// The files and folders the project's configuration build writes; the active document's path.
CToolContext ProjectToolContext(const CPrjDoc* project, const std::string& activeFile);

// A field split as a command line: blanks separate, double quotes group (and are dropped).
std::vector<std::string> SplitCommandLine(const std::string& text);

struct CToolLaunch {
    std::vector<std::string> arguments;
    std::string directory; // empty: unset
};
// A field that is a whole macro, or begins with "$XmlFile", gives the macro's text as one argument
// (none when it names nothing), the rest after "$XmlFile" split as a command line; any other field
// is split as typed. The directory is "$ConfDir" or "$XmlDir" replaced, or as typed.
CToolLaunch ExpandTool(const CToolDescr& tool, const CToolContext& context);

/*
 * Keeps the external tools in the settings and turns a tool's fields into arguments and a
 * directory for its launch. LoadTools reads the numbered entries and renames old macros on the
 * way, so ExpandTool needs to know just the current names. For a launch, ProjectToolContext first
 * gathers the paths the macros can name, and ExpandTool then puts them in place of the macros. An
 * empty path in that context means there is nothing to name.
 */
#include "app/Tools.h"

#include "documents/PrjDoc.h"
#include "model/support/PathOps.h"
#include "platform/core/FileSystem.h"
#include "platform/qt/Profile.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kSection = "Tools";

// Joins a name and an index, so "ToolText" and 3 give "ToolText3". The longest name used here,
// "ToolCommand", fits the buffer with any int after it.
std::string Entry(const char* name, int index) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%d", name, index);
    return text;
}

} // namespace

// Changes the tool in memory; the settings keep the old names until the next SaveTools. A field
// such as "$File -v" is no whole macro and stays as it is.
void MigrateToolMacros(CToolDescr& tool) {
    if (tool.directory == "$Xml")
        tool.directory = "$XmlDir";
    else if (tool.directory == "$Conf")
        tool.directory = "$ConfDir";
    if (tool.arguments == "$File")
        tool.arguments = "$ActiveFile";
    else if (tool.arguments == "$Project")
        tool.arguments = "$KrdFile";
}

std::vector<CToolDescr> LoadTools(const CProfile& profile) {
    // A stored count of 20 reads 14 tools and a negative one reads none.
    const int count = std::clamp(profile.GetInt(kSection, "ToolCount", 0), 0, kMaxTools);
    std::vector<CToolDescr> tools;
    for (int i = 0; i < count; ++i) {
        CToolDescr tool;
        tool.text = profile.GetString(kSection, Entry("ToolText", i), "");
        tool.command = profile.GetString(kSection, Entry("ToolCommand", i), "");
        tool.directory = profile.GetString(kSection, Entry("ToolDir", i), "");
        tool.arguments = profile.GetString(kSection, Entry("ToolParams", i), "");
        MigrateToolMacros(tool);
        tools.push_back(std::move(tool));
    }
    return tools;
}

void SaveTools(CProfile& profile, const std::vector<CToolDescr>& tools) {
    // The old count must be read before the new one overwrites it, as it tells how many stale
    // entries to empty. Going from 5 tools to 3 writes indexes 0 to 4, the last two with empty
    // fields.
    const int before = std::max(0, profile.GetInt(kSection, "ToolCount", 0));
    const int count = int(tools.size());
    profile.WriteInt(kSection, "ToolCount", count);
    // The bound of 1000 keeps a damaged old count from causing a huge run of writes; it does not
    // shorten the list being saved.
    for (int i = 0; i < std::max(count, std::min(before, 1000)); ++i) {
        const CToolDescr empty;
        const CToolDescr& tool = i < count ? tools[std::size_t(i)] : empty;
        profile.WriteString(kSection, Entry("ToolText", i), tool.text);
        profile.WriteString(kSection, Entry("ToolCommand", i), tool.command);
        profile.WriteString(kSection, Entry("ToolDir", i), tool.directory);
        profile.WriteString(kSection, Entry("ToolParams", i), tool.arguments);
    }
}

CToolContext ProjectToolContext(const CPrjDoc* project, const std::string& activeFile) {
    // A tool gets the file system's names of the model's paths.
    auto system = [](const std::string& path) { return path.empty() ? path : SystemPath(path); };
    CToolContext context;
    context.activeFile = system(activeFile);
    if (project == nullptr || project->GetProjectFileName().empty())
        return context;
    // GetConfDir and GetXmlDir are handed a file path here and their results are used as file
    // paths, from which GetDirectoryOf takes the folders. The KRD name replaces the extension,
    // while ".xml" is added after the project's full file name.
    const std::string projectPath = project->GetProjectDir() + project->GetProjectFileName();
    context.krdFile = system(RemoveExtension(project->GetConfDir(projectPath)) + ".krd");
    context.xmlFile = system(project->GetXmlDir(projectPath + ".xml"));
    context.confDir = system(GetDirectoryOf(project->GetConfDir(projectPath)));
    context.xmlDir = system(GetDirectoryOf(project->GetXmlDir(projectPath)));
    return context;
}

// The flag any records that an argument has begun even if it has no characters, so "" in quotes
// yields an empty argument while a run of blanks yields none. Quotes may open inside a word: a"b
// c"d gives the single argument ab cd. A quote left open runs to the end of the text, and a
// backslash is an ordinary character.
std::vector<std::string> SplitCommandLine(const std::string& text) {
    std::vector<std::string> parts;
    std::string current;
    bool quoted = false;
    bool any = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (any)
                parts.push_back(current);
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any)
        parts.push_back(current);
    return parts;
}

// The command itself is left to the caller. A macro's path is added whole, without splitting, so a
// path with blanks stays one argument.
CToolLaunch ExpandTool(const CToolDescr& tool, const CToolContext& context) {
    CToolLaunch launch;
    const std::string& args = tool.arguments;
    auto addOne = [&launch](const std::string& value) {
        if (!value.empty())
            launch.arguments.push_back(value);
    };
    static const std::string kXml = "$XmlFile";
    if (args == "$ActiveFile") {
        addOne(context.activeFile);
    } else if (args == "$KrdFile") {
        // For "$XmlFile -v" the arguments are the XML path and -v; with no project, -v alone
        // remains. The prefix test means that "$XmlFile" needs no blank after it.
        addOne(context.krdFile);
    } else if (args.compare(0, kXml.size(), kXml) == 0) {
        addOne(context.xmlFile);
        for (std::string& part : SplitCommandLine(args.substr(kXml.size())))
            launch.arguments.push_back(std::move(part));
    } else {
        launch.arguments = SplitCommandLine(args);
    }
    if (tool.directory == "$ConfDir")
        launch.directory = context.confDir;
    else if (tool.directory == "$XmlDir")
        launch.directory = context.xmlDir;
    else
        launch.directory = tool.directory;
    return launch;
}

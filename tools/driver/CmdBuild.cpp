// build FILE: the build of one machine, unit or template outside a project; the check messages of
// the stand-in project are printed one a line; a machine that built exports its XML file.

#include "Command.h"
#include "DocumentFiles.h"

#include "documents/DocStrings.h"
#include "documents/FsmDoc.h"
#include "documents/PrefixDoc.h"
#include "documents/PrjDoc.h"
#include "documents/TemplateDoc.h"
#include "documents/UnitDoc.h"
#include "documents/XmlSupport.h"
#include "model/messages/ArrayForPrjMessages.h"
#include "model/services/AppServices.h"
#include "model/services/CurrentProject.h"
#include "model/support/PathOps.h"
#include "platform/core/FileSystem.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <sstream>

namespace driver {
namespace {

// The template data of a .tml file, or of a machine file turned into template data, as the project
// registers its members; null, with a line on the error stream, when the file cannot be read.
std::unique_ptr<CTemplateDoc> LoadTemplate(const std::string& path, std::ostream& err) {
    const std::string kind = KindOfPath(path);
    if (kind != "tml" && kind != "fsm") {
        err << "pendral-driver: build: template " << path << ": not a template or machine file\n";
        return nullptr;
    }
    const std::string full = AbsolutePath(path);
    if (!IsRegularFilePath(full)) {
        err << "pendral-driver: build: template " << path << ": no such file\n";
        return nullptr;
    }
    std::unique_ptr<CTemplateDoc> tmpl = LoadTemplateFile(full, kind == "tml" ? TRUE : FALSE);
    if (!tmpl)
        err << "pendral-driver: build: template " << path << ": cannot be opened\n";
    return tmpl;
}

bool RegisterTemplates(const std::string& list, std::ostream& err) {
    std::stringstream paths(list);
    std::string path;
    while (std::getline(paths, path, ',')) {
        if (path.empty())
            continue;
        std::unique_ptr<CTemplateDoc> tmpl = LoadTemplate(path, err);
        if (!tmpl)
            return false;
        std::string name;
        GetFileBaseName(AbsolutePath(path), name);
        App().GetTemplateMap().SetAt(name, std::move(tmpl));
    }
    return true;
}

// The outcome as the Build command shows it: a failed build writes no XML; a machine that built
// exports its XML file. The unit's build exports its XML itself (result 2: only that failed).
int ReportBuildOutcome(CPrefixDoc& doc, int result) {
    if (dynamic_cast<CTemplateDoc*>(&doc) != nullptr)
        return result; // the template's build shows its own outcome
    if (result == CUnitDoc::BUILD_XML_FAILED) {
        SetStatusText(IDS_BUILD_XML_FAILED);
        return kFailure;
    }
    if (result != 0) {
        SetStatusText(IDS_BUILD_FAILED);
        return kFailure;
    }
    if (auto* machine = dynamic_cast<CFsmDoc*>(&doc); machine != nullptr && !machine->ExportXml()) {
        SetStatusText(IDS_BUILD_XML_FAILED);
        return kFailure;
    }
    SetStatusText(IDS_FILES_BUILT);
    return kSuccess;
}

int RunBuild(Invocation& inv) {
    CScopedHeadlessApp app;
    app->SetSupportDirectory(GetXmlSupportDirectory());
    CHeadlessProject project;
    app->SetCurrentProject(&project);
    if (inv.Has("--template") && !RegisterTemplates(inv.Get("--template"), inv.err))
        return kFailure;

    std::unique_ptr<CPrefixDoc> doc = OpenDocumentFile(inv.files[0], "build: ", inv.err);
    if (!doc)
        return kFailure;
    const int result = doc->Build();
    if (const CArrayForPrjMessages* messages = project.GetMessages())
        PrintMessages(*messages, inv.out);
    const int status = ReportBuildOutcome(*doc, result);
    Discard(doc);
    return status;
}

const CommandRegistrar registrar({
    .name = "build",
    .arguments = "FILE",
    .summary = "Build a machine (.fsm), unit (.unt) or template (.tml) outside a project.",
    .help = "Builds FILE as the program's Build command does, outside a project: the generated files\n"
            "go beside FILE, named after it (a machine: .str, .iod, _out.h, .h and the files of its\n"
            "further command objects; a template: .iod and .h). A machine's cells are checked first;\n"
            "the first faulty cell stops the build. A machine that built then exports its XML file\n"
            "(with vfsmml.dtd and vfsmml.xsl beside it); a unit's build exports its XML itself.\n"
            "\n"
            "Standard output: the check messages that the build added to the message list, one a\n"
            "line (for a machine: \"FSM \" and its name, then the state checks). Standard error: what\n"
            "the program showed (warnings, the faulty cell, file errors).\n"
            "\n"
            "The outcome is the status text: \"File(s) built succesfully !\", \"Export failed!\" or\n"
            "\"XML file export failed!\".\n"
            "\n"
            "Exit status: 0 when every file and the XML file were written, 1 when the build or its\n"
            "XML export failed.",
    .options = {{"--template", "FILES",
                 "register these templates first, by file name (comma-separated .tml or .fsm files)"}},
    .minFiles = 1,
    .maxFiles = 1,
    .jsonShape = {},
    .run = RunBuild,
});

} // namespace
} // namespace driver

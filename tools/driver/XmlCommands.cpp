// export-xml FILE and import-xml XML OUT: the "vfsmml" XML file of a machine, a unit or a project,
// written from its document and read back into a new one.

#include "Command.h"
#include "DocumentFiles.h"
#include "ProjectCommands.h"

#include "documents/DocDialogs.h"
#include "documents/DocStrings.h"
#include "documents/FsmDoc.h"
#include "documents/PrjXmlImport.h"
#include "documents/UnitDoc.h"
#include "documents/XmlImport.h"
#include "documents/XmlSupport.h"
#include "model/services/AppServices.h"
#include "model/support/PathOps.h"
#include "model/support/StringTable.h"
#include "model/xml/XmlDoc.h"
#include "platform/core/UiServices.h"

#include <filesystem>
#include <ostream>
#include <system_error>

namespace driver {
namespace {

// Turns documents into XML files and XML files into new documents; the two registrars at the end
// are the entry points. Both commands first separate projects from single documents: export goes
// by the path, import by the root of the parsed XML, and a project then takes its own branch. On
// every route a headless application and headless dialogs exist before the first document is
// opened or made, and they outlive it. The path of the result is printed to out only after the
// work has succeeded, so a caller may take non-empty output as the name of a finished file.
int RunExportProjectXml(Invocation& inv) {
    OpenedProject project(inv);
    if (!OpenProjectFile(project, inv.files[0], "export-xml: ", inv.err))
        return kFailure;
    CPrjDoc& doc = project.Doc();
    // The messages belong to the document, so they are printed here while the project is still
    // open.
    if (!doc.ExportXml()) {
        PrintMessages(*doc.GetMessages(), inv.err);
        return kFailure;
    }
    // The extension is added, not replaced: for /w/plant.prj the name handed to GetXmlDir is
    // /w/plant.prj.xml, whereas a machine motor.fsm gives motor.xml.
    inv.out << doc.GetXmlDir(doc.GetPathName() + ".xml") << "\n";
    return kSuccess;
}

// Works on the application and the XML tree that RunImportXml already holds, so nothing is parsed
// twice. The second argument is a folder here, not a file name, and its ending is not checked.
int RunImportProjectXml(Invocation& inv, CScopedHeadlessApp& app, const CXmlDoc& source) {
    // After the answers given: a file is replaced only after an explicit yes.
    inv.ui.QueueAnswer(IDNO);
    const std::string folder = AbsolutePath(inv.files[1]);
    CreateDirectoryPath(folder);
    std::unique_ptr<CPrjDoc> doc = ImportLoadedXmlProject(source, folder);
    if (doc == nullptr)
        return kFailure;
    app->SetCurrentProject(doc.get());
    inv.out << doc->GetPathName() << "\n";
    // The application holds a plain pointer and outlives doc, which is destroyed on return;
    // without this reset it would be left pointing at a dead project.
    app->SetCurrentProject(nullptr);
    return kSuccess;
}

int RunExportXml(Invocation& inv) {
    // Must come before the application below is created: the project branch makes its own through
    // OpenedProject, and there would otherwise be two at once.
    if (IsProjectCommand(inv.files[0]))
        return RunExportProjectXml(inv);
    CScopedHeadlessApp app;
    // The support files come from beside the driver, as the program takes them from beside itself.
    app->SetSupportDirectory(GetXmlSupportDirectory());
    CScopedHeadlessDocDialogs dialogs;
    const std::string& path = inv.files[0];
    const std::string kind = KindOfPath(path);
    // Judged by the path alone, before the file is opened; a .prj path has already gone to the
    // project branch.
    if (kind != "fsm" && kind != "unt") {
        inv.err << "pendral-driver: export-xml: " << path
                << ": not a machine (.fsm), unit (.unt) or project (.prj) file\n";
        return kFailure;
    }
    std::unique_ptr<CPrefixDoc> doc = OpenDocumentFile(path, "export-xml: ", inv.err);
    if (doc == nullptr)
        return kFailure;
    // Worked out while the document still exists, because both the error message and the printed
    // result need it after the document is discarded.
    const std::string xml = doc->GetOutputBasePath(TRUE) + ".xml";
    BOOL written = FALSE;
    // The type of the opened document picks the exporter. If neither cast fits, written stays
    // FALSE and the command ends as a failed export.
    if (auto* machine = dynamic_cast<CFsmDoc*>(doc.get()))
        written = machine->ExportXml();
    else if (auto* unit = dynamic_cast<CUnitDoc*>(doc.get()))
        written = unit->ExportXml();
    Discard(doc);
    if (!written) {
        Ui().MessageBox(FormatString1(GetString(IDS_XML_EXPORT_FAILED), xml), MB_OK | MB_ICONSTOP);
        return kFailure;
    }
    inv.out << xml << "\n";
    return kSuccess;
}

int RunImportXml(Invocation& inv) {
    CScopedHeadlessApp app;
    CScopedHeadlessDocDialogs dialogs;
    const std::string& xml = inv.files[0];
    // Parsed once: the root tells a project from a machine or unit.
    auto source = std::make_unique<CXmlDoc>();
    if (!LoadXmlForImport(xml, *source))
        return kFailure;
    if (IsProjectXml(*source)) {
        // The import reads from source, so the status is kept in a variable and the tree is let go
        // only afterwards.
        const int status = RunImportProjectXml(inv, app, *source);
        Discard(source);
        return status;
    }
    // Queued before the import runs, since that is when the prefix may be asked for. The project
    // branch has already returned, so the option has no effect on a project.
    if (inv.Has("--prefix"))
        dialogs->QueuePrefix(inv.Get("--prefix"));
    const std::string out = AbsolutePath(inv.files[1]);
    std::unique_ptr<CIdDoc> doc = ImportLoadedXmlDocument(xml, *source);
    Discard(source);
    if (doc == nullptr)
        return kFailure;
    // The ending OUT needs is known only now, because the XML and not the command line decides the
    // type. Anything that is not a machine counts as a unit.
    const std::string wanted = dynamic_cast<CFsmDoc*>(doc.get()) != nullptr ? ".fsm" : ".unt";
    // The length is tested first: for a shorter name the unsigned subtraction would wrap round and
    // compare would throw. The comparison is case-sensitive, so "M.FSM" is refused for a machine.
    if (out.size() < wanted.size() || out.compare(out.size() - wanted.size(), wanted.size(), wanted) != 0) {
        inv.err << "pendral-driver: import-xml: " << xml << " holds a "
                << (wanted == ".fsm" ? "machine" : "unit") << "; OUT must end in " << wanted << "\n";
        return kFailure;
    }
    // OUT is first written here, after the ending check, so a wrong name leaves no file of that
    // name behind.
    const bool saved = doc->OnSaveDocument(out) != FALSE;
    Discard(doc);
    if (!saved)
        return kFailure;
    inv.out << out << "\n";
    return kSuccess;
}

// RunExportXml reads files[0] without a check of its own and relies on minFiles to have the frame
// refuse a call without FILE.
const CommandRegistrar exportRegistrar({
    .name = "export-xml",
    .arguments = "FILE",
    .summary = "Write the XML file of a machine (.fsm), unit (.unt) or project (.prj).",
    .help = "Writes the \"vfsmml\" XML description of FILE where the program writes it after a build:\n"
            "beside FILE with the extension .xml (outside a project). \"vfsmml.dtd\" and \"vfsmml.xsl\"\n"
            "are copied next to it from the driver's own directory; when they cannot be, the XML file\n"
            "is still written and a message says so. Prints the path of the XML file written.\n"
            "\n"
            "A project is written as the configuration build writes it: into its XML directory, named\n"
            "after the project file with .xml appended, with every object, machine and unit in it.",
    .options = {},
    .minFiles = 1,
    .maxFiles = 1,
    .jsonShape = {},
    .run = RunExportXml,
});

// Both branches of RunImportXml read files[1], so minFiles must stay 2.
const CommandRegistrar importRegistrar({
    .name = "import-xml",
    .arguments = "XML OUT",
    .summary = "Create a machine (.fsm), unit (.unt) or project from its XML file.",
    .help = "Runs the program's Import command on XML without its dialogs: the file's \"VFSM\" element\n"
            "decides whether a machine or a unit is made. The new document is saved to OUT, which\n"
            "must end in .fsm for a machine and .unt for a unit. Nothing is written when the import\n"
            "fails; its message names the reason.\n"
            "\n"
            "A project's XML (project=\"true\") is imported into the folder OUT (made when missing):\n"
            "one member file per machine (.fsm) and unit (.unt), named after it, and the project file\n"
            "named after the project. A file there is replaced only when the answer to the overwrite\n"
            "question is yes (from --answers; without an answer it is no); no ends the import with\n"
            "nothing written. Prints the path of the project file.",
    .options = {{"--prefix", "ABC", "the prefix to give when the file carries none"}},
    .minFiles = 2,
    .maxFiles = 2,
    .jsonShape = {},
    .run = RunImportXml,
});

} // namespace
} // namespace driver

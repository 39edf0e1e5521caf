// export-xml FILE and import-xml XML OUT: a machine's or a unit's "vfsmml" XML file, written from its
// document and read back into a new one.

#include "Command.h"
#include "DocumentFiles.h"

#include "documents/DocDialogs.h"
#include "documents/DocStrings.h"
#include "documents/FsmDoc.h"
#include "documents/UnitDoc.h"
#include "documents/XmlImport.h"
#include "documents/XmlSupport.h"
#include "model/services/AppServices.h"
#include "model/support/StringTable.h"
#include "model/xml/XmlDoc.h"
#include "platform/core/UiServices.h"

#include <ostream>

namespace driver {
namespace {

int RunExportXml(Invocation& inv) {
    CScopedHeadlessApp app;
    // The support files come from beside the driver, as the program takes them from beside itself.
    app->SetSupportDirectory(GetXmlSupportDirectory());
    CScopedHeadlessDocDialogs dialogs;
    const std::string& path = inv.files[0];
    const std::string kind = KindOfPath(path);
    if (kind != "fsm" && kind != "unt") {
        inv.err << "pendral-driver: export-xml: " << path << ": not a machine (.fsm) or unit (.unt) file\n";
        return kFailure;
    }
    std::unique_ptr<CPrefixDoc> doc = OpenDocumentFile(path, "export-xml: ", inv.err);
    if (doc == nullptr)
        return kFailure;
    const std::string xml = doc->GetOutputBasePath(TRUE) + ".xml";
    BOOL written = FALSE;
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
    if (inv.Has("--prefix"))
        dialogs->QueuePrefix(inv.Get("--prefix"));
    const std::string& xml = inv.files[0];
    const std::string out = AbsolutePath(inv.files[1]);
    auto source = std::make_unique<CXmlDoc>();
    std::unique_ptr<CIdDoc> doc = ImportXmlDocument(xml, *source);
    Discard(source);
    if (doc == nullptr)
        return kFailure;
    const std::string wanted = dynamic_cast<CFsmDoc*>(doc.get()) != nullptr ? ".fsm" : ".unt";
    if (out.size() < wanted.size() || out.compare(out.size() - wanted.size(), wanted.size(), wanted) != 0) {
        inv.err << "pendral-driver: import-xml: " << xml << " holds a "
                << (wanted == ".fsm" ? "machine" : "unit") << "; OUT must end in " << wanted << "\n";
        return kFailure;
    }
    const bool saved = doc->OnSaveDocument(out) != FALSE;
    Discard(doc);
    if (!saved)
        return kFailure;
    inv.out << out << "\n";
    return kSuccess;
}

const CommandRegistrar exportRegistrar({
    .name = "export-xml",
    .arguments = "FILE",
    .summary = "Write the XML file of a machine (.fsm) or unit (.unt).",
    .help = "Writes the \"vfsmml\" XML description of FILE where the program writes it after a build:\n"
            "beside FILE with the extension .xml (outside a project). \"vfsmml.dtd\" and \"vfsmml.xsl\"\n"
            "are copied next to it from the driver's own directory; when they cannot be, the XML file\n"
            "is still written and a message says so. Prints the path of the XML file written.",
    .options = {},
    .minFiles = 1,
    .maxFiles = 1,
    .jsonShape = {},
    .run = RunExportXml,
});

const CommandRegistrar importRegistrar({
    .name = "import-xml",
    .arguments = "XML OUT",
    .summary = "Create a machine (.fsm) or unit (.unt) file from its XML file.",
    .help = "Runs the program's Import command on XML without its dialogs: the file's \"VFSM\" element\n"
            "decides whether a machine or a unit is made. The new document is saved to OUT, which\n"
            "must end in .fsm for a machine and .unt for a unit. Nothing is written when the import\n"
            "fails; its message names the reason.",
    .options = {{"--prefix", "ABC", "the prefix to give when the file carries none"}},
    .minFiles = 2,
    .maxFiles = 2,
    .jsonShape = {},
    .run = RunImportXml,
});

} // namespace
} // namespace driver

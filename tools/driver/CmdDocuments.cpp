// new KIND OUT, dump FILE and save FILE OUT: a new machine, unit or template document saved, a file's content
// as JSON, and a file read and written again in the current format.

#include "Command.h"
#include "DocDump.h"
#include "DocumentFiles.h"
#include "JsonWriter.h"
#include "ProjectCommands.h"

#include "documents/DocDialogs.h"
#include "documents/PrefixDoc.h"
#include "model/services/AppServices.h"

#include <cstdio>
#include <map>
#include <ostream>

namespace driver {
namespace {

// The map is built on the first call, so a DumpRegistrar in another file can add to it during
// static initialization, whatever order the files are initialized in.
std::map<std::string, DumpFunction>& Dumpers() {
    static std::map<std::string, DumpFunction> dumpers;
    return dumpers;
}

// The minor number is padded to two digits, so major 1 and minor 1 give "1.01". snprintf cuts the
// text to the buffer instead of writing past it.
std::string VersionText(const CPrefixDoc& doc) {
    char text[16];
    std::snprintf(text, sizeof text, "%u.%02u", unsigned(doc.GetFileVersionMajor()),
                  unsigned(doc.GetFileVersionMinor()));
    return text;
}

// Here files[0] is a kind, not a path. A project is handed on before the scoped objects below are
// made, because OpenedProject has an application object of its own.
int RunNew(Invocation& inv) {
    if (IsProjectCommand(inv.files[0]))
        return RunNewProject(inv);
    // The application and dialog objects are declared before the document, so they are destroyed
    // after it and are still there while it is saved and torn down.
    CScopedHeadlessApp app;
    CScopedHeadlessDocDialogs dialogs;
    const std::string& kind = inv.files[0];
    std::unique_ptr<CPrefixDoc> doc = MakeDocument(kind);
    if (!doc) {
        inv.err << "pendral-driver: new: unknown kind '" << kind << "' (fsm, unt or tml)\n";
        return kUsage;
    }
    if (!doc->OnNewDocument()) {
        inv.err << "pendral-driver: new: the new " << kind << " document could not be made\n";
        return kFailure;
    }
    // The prefix dialog answers with the prefix given, or is cancelled.
    if (inv.Has("--prefix"))
        dialogs->QueuePrefix(inv.Get("--prefix"));
    // The prefix has to be queued by now, because the question comes up inside OnSaveDocument.
    // With no answer queued the dialog counts as cancelled, the save returns FALSE and the exit
    // status is 1.
    const std::string out = AbsolutePath(inv.files[1]);
    return doc->OnSaveDocument(out) ? kSuccess : kFailure;
}

// Reads with the loader for the file's extension and writes with the same document object, which
// is what brings an old file to the current format.
int RunSave(Invocation& inv) {
    if (IsProjectCommand(inv.files[0]))
        return RunSaveProject(inv);
    CScopedHeadlessApp app;
    CScopedHeadlessDocDialogs dialogs;
    // The output path is made absolute before the document is opened, so a change of the current
    // directory during the open could not redirect the save.
    const std::string out = AbsolutePath(inv.files[1]);
    std::unique_ptr<CPrefixDoc> doc = OpenDocumentFile(inv.files[0], "save: ", inv.err);
    if (!doc)
        return kFailure;
    // The result is kept in a variable because Discard empties doc. The document is then freed at
    // once, or kept to the end of the process when main has said that it ends after the command.
    const bool saved = doc->OnSaveDocument(out) != FALSE;
    Discard(doc);
    return saved ? kSuccess : kFailure;
}

// The dump function is looked up before the file is opened, so a kind that has none is refused
// without loading anything.
int RunDump(Invocation& inv) {
    if (IsProjectCommand(inv.files[0]))
        return RunDumpProject(inv);
    CScopedHeadlessApp app;
    CScopedHeadlessDocDialogs dialogs;
    const std::string& path = inv.files[0];
    const std::string kind = KindOfPath(path);
    DumpFunction dump = FindDumpFunction(kind);
    if (dump == nullptr) {
        inv.err << "pendral-driver: dump: " << path << ": no dump for this kind of file\n";
        return kFailure;
    }
    std::unique_ptr<CPrefixDoc> doc = OpenDocumentFile(path, "dump: ", inv.err);
    if (!doc)
        return kFailure;
    // The members common to the document kinds come first. The registered function then adds its
    // own to the same open object, so it must neither close that object nor repeat these keys.
    JsonWriter json(inv.out);
    json.BeginObject();
    json.Key("file").String(doc->GetPathName());
    json.Key("kind").String(kind);
    json.Key("version").String(VersionText(*doc));
    json.Key("prefix").String(doc->GetPrefix());
    dump(*doc, json);
    json.EndObject();
    json.Finish();
    // The JSON is complete by now and holds no further need of the document, so it can be let go
    // before the return.
    Discard(doc);
    return kSuccess;
}

// Both limits are 2, so RunNew can read files[0] and files[1] unchecked. The frame refuses any
// other count before the command runs.
const CommandRegistrar newRegistrar({
    .name = "new",
    .arguments = "KIND OUT",
    .summary = "Make a new document (fsm, unt, tml or prj) and save it to OUT.",
    .help = "Runs the new-document step of a machine (fsm), unit (unt) or template (tml), without a\n"
            "base template, and saves the document to OUT. Saving asks for the document's prefix:\n"
            "--prefix answers that question; without it the question is cancelled and the save fails\n"
            "with the program's message. A project (prj) is made with its empty object dictionaries\n"
            "and saved without a question.",
    .options = {{"--prefix", "ABC", "the prefix the prefix dialog answers with (three characters)"}},
    .minFiles = 2,
    .maxFiles = 2,
    .jsonShape = {},
    .run = RunNew,
});

// FILE and OUT are both required. There is no default that would write back to FILE.
const CommandRegistrar saveRegistrar({
    .name = "save",
    .arguments = "FILE OUT",
    .summary = "Read a .fsm, .unt, .tml or .prj file and write it to OUT in the current format.",
    .help = "Opens FILE as the document its extension names (old versions are converted while they\n"
            "load) and saves it to OUT. A file that does not open is reported with the program's\n"
            "message and exit status 1.",
    .options = {},
    .minFiles = 2,
    .maxFiles = 2,
    .jsonShape = {},
    .run = RunSave,
});

// The shape is only text for the help and nothing compares it with the output, so a change to the
// machine's dump function has to be carried over here by hand.
const CommandRegistrar dumpRegistrar({
    .name = "dump",
    .arguments = "FILE",
    .summary = "Write the content of a .fsm, .unt, .tml or .prj file as JSON.",
    .help = "Opens FILE as the document its extension names and writes its content as one JSON object.\n"
            "Cell texts are the tables' display texts; coordinates are [x, y], sizes [cx, cy] and\n"
            "rectangles [left, top, right, bottom]. The members after \"prefix\" depend on the kind;\n"
            "the shape below is that of a machine (.fsm). A project (.prj) gives its members, its\n"
            "objects by type, its VFSM and unit types with their objects' attribute values, its\n"
            "options and directories, and the machine diagram's boxes, connections and labels.",
    .options = {},
    .minFiles = 1,
    .maxFiles = 1,
    .jsonShape = R"({ "file": string, "kind": "fsm", "version": "1.01", "prefix": string,
  "emMode": string,
  "dictionaries": {
    "objects": [{ "slot", "name", "type", "description" }],
    "states": { "fixedCount": int, "items": [{ "slot", "name", "templateValue" }] },
    "inputs": { "templateCommands": int,
                "items": [{ "slot", "name", "object", "value", "init", "negated" }] },
    "outputs": [{ "slot", "name", "object", "value" }] },
  "tables": [ { "kind": "always", "comment", "inputs": [{ "condition", "action" }] },
              { "kind": "state", "name", "initial": bool, "comment", "entry", "clear", "exit",
                "inputs": [{ "condition", "action" }],
                "transitions": [{ "next", "condition" }] } ],
  "diagram": {
    "generated": bool,
    "always": { "text", "kindTag", "box": rect },
    "states": [{ "table": int, "name", "kindTag", "centre": point, "radius", "entry", "input",
                 "exit",
                 "outgoing": [{ "target": table index, "label", "row": index or -1, "shape",
                                "selfLoop", "start", "end", "middle", "arrow": [point, point],
                                "extraPoints": [point] }],
                 "incoming": [{ "source": table index, "label" }] }],
    "view": { "viewportExtent": size, "windowExtent": size, "viewportOrigin": point,
              "zoomMode", "altViewportExtent": size, "vScroll": [min, max, pos],
              "hScroll": [min, max, pos], "diagramWindowRect": rect,
              "print": { "pageLines", "printerZoom", "onePage", "cutLines", "alwaysComment",
                         "stateIndex" } },
    "refPoint": point, "frameRect": rect } })",
    .run = RunDump,
});

} // namespace

// Assignment through the index operator means that a later registration for the same kind replaces
// the earlier one, unlike CommandRegistry::Add, which aborts on a duplicate.
DumpRegistrar::DumpRegistrar(const std::string& kind, DumpFunction dump) {
    Dumpers()[kind] = dump;
}

// Uses find and not the index operator, which would enter a null function for each unknown kind
// asked for.
DumpFunction FindDumpFunction(const std::string& kind) {
    auto it = Dumpers().find(kind);
    return it == Dumpers().end() ? nullptr : it->second;
}

} // namespace driver

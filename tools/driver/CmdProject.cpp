// The project commands: new, dump and save of a .prj file (reached through `new`, `dump` and
// `save`), add-member, remove-member and build-config.

#include "Command.h"
#include "DocumentFiles.h"
#include "JsonWriter.h"
#include "ProjectCommands.h"

#include "documents/DocDialogs.h"
#include "documents/PrjDoc.h"
#include "documents/XmlSupport.h"
#include "model/objects/FsmAttrib.h"
#include "model/objects/FsmDict.h"
#include "model/objects/FsmElement.h"
#include "model/objects/GenericDict.h"
#include "model/objects/GenericElement.h"
#include "model/services/AppServices.h"
#include "platform/core/FileSystem.h"
#include "platform/core/UiServices.h"

#include <filesystem>
#include <ostream>

namespace driver {

// Prepares what a project needs before it is opened or made new: the support directory, and the
// document entered as the application's current project.
OpenedProject::OpenedProject(Invocation& inv) {
    m_app->SetSupportDirectory(GetXmlSupportDirectory());
    // The document is a member of this object and not a separate allocation, so it must not delete
    // itself.
    m_doc.m_bAutoDelete = FALSE;
    m_app->SetCurrentProject(&m_doc);
    // After the answers given: a member that cannot be found ends the open, as Cancel does.
    inv.ui.QueueAnswer(IDCANCEL);
}

// Tests for the file first, so that a missing one is told apart from one that does not load. The
// messages show the path as the user gave it, while the open uses the absolute one.
bool OpenProjectFile(OpenedProject& project, const std::string& path, const std::string& where,
                     std::ostream& err) {
    const std::string full = AbsolutePath(path);
    if (!IsRegularFilePath(full)) {
        err << "pendral-driver: " << where << path << ": no such file\n";
        return false;
    }
    if (!project.Doc().OnOpenDocument(full)) {
        err << "pendral-driver: " << where << path << ": cannot be opened\n";
        return false;
    }
    return true;
}

namespace {

// The comparison is exact, so "a.prj" is a project path and "a.PRJ" is not.
bool IsProjectPath(const std::string& path) {
    return std::filesystem::path(path).extension() == ".prj";
}

// A relative path is resolved against the current directory at this moment. Callers that have
// opened a project must therefore pass a path made absolute before the open.
int Save(CPrjDoc& doc, const std::string& path) {
    return doc.OnSaveDocument(AbsolutePath(path)) ? kSuccess : kFailure;
}

// Turns a stored reference into the name of its object. Zero and kNull both stand for no object,
// and a reference that resolves to nothing also gives an empty string, so a caller cannot tell
// these cases apart.
std::string NameOf(const CPrjDoc& doc, DWORD ref) {
    if (ref == 0 || ref == CObjRef::kNull)
        return {};
    const CGenericElement* element = doc.GetTypes().ResolveRef(CObjRef(ref));
    return element != nullptr ? element->GetName() : std::string();
}

// Writes the names as one array, for the key the caller has just written. Positions without an
// element are passed over, so the array may be shorter than GetCount().
void DumpObjects(const CGenericDict& dict, JsonWriter& json) {
    json.BeginArray();
    for (WORD p = 0; p < dict.GetCount(); ++p)
        if (const CGenericElement* element = dict.GetElementSorted(p))
            json.String(element->GetName());
    json.EndArray();
}

// Serves both the VFSM types and the unit types. Each type becomes an object with its attributes
// and then its objects, whose attribute values are references into the project's types and need
// doc to be resolved.
void DumpMachineTypes(const CPrjDoc& doc, CFsmTypesDict& set, JsonWriter& json) {
    json.BeginArray();
    for (WORD i = 0; i < set.GetSize(); ++i) {
        // A slot can be empty. It is left out, so a position in the array is not a slot number;
        // "typeId" identifies the type.
        const CFsmDict* dict = set.GetAt(i);
        if (dict == nullptr)
            continue;
        json.BeginObject().Key("type").String(dict->GetTypeName()).Key("typeId").Int(dict->GetTypeId());
        json.Key("attributes").BeginArray();
        for (int a = 0; a < dict->GetAttribCount(); ++a) {
            // The counter is a position, which GetAttribIndex first translates into the index that
            // GetAttribAt expects.
            const CFsmAttrib* attrib = dict->GetAttribAt(dict->GetAttribIndex(static_cast<WORD>(a)));
            if (attrib == nullptr)
                continue;
            json.BeginObject().Key("name").String(attrib->m_strName).Key("typeId").Int(attrib->m_nTypeId);
            json.Key("kind").Int(attrib->m_nKind).EndObject();
        }
        json.EndArray();
        json.Key("objects").BeginArray();
        for (WORD p = 0; p < dict->GetCount(); ++p) {
            // The dictionary hands out generic elements, and only a CFsmElement carries attribute
            // values. The cast gives null for an empty position as well, so one test covers both.
            const auto* element = dynamic_cast<const CFsmElement*>(dict->GetElementSorted(p));
            if (element == nullptr)
                continue;
            json.BeginObject().Key("name").String(element->GetName()).Key("values").BeginArray();
            // A value without an object still writes an empty string, so the array keeps one entry
            // for each of the element's attributes and the positions do not shift.
            for (int a = 0; a < element->GetAttribCount(); ++a)
                json.String(NameOf(doc, element->GetAttribValue(static_cast<WORD>(a)).GetValue()));
            json.EndArray().EndObject();
        }
        json.EndArray().EndObject();
    }
    json.EndArray();
}

// Writes into the project object that DumpProject holds open. Boxes and labels share one item
// list, told apart by GetType(), so the list is walked twice to give each its own array.
void DumpDiagram(const CPrjDoc& doc, JsonWriter& json) {
    json.Key("diagram").BeginObject();
    json.Key("boxes").BeginArray();
    for (const CGraphVfsm* item : doc.GetDiagramItems()) {
        // Type 0 is a box. Labels, type 1, are left to the last loop.
        if (item->GetType() != 0)
            continue;
        // A box need not have an element. It is then written with an empty name, so its rectangle
        // still appears.
        json.BeginObject().Key("object").String(item->m_pElement != nullptr ? item->m_pElement->GetName()
                                                                            : "");
        json.Key("unit").Bool(item->m_bRounded != FALSE).Key("rect");
        Rect(json, item->m_rect);
        json.EndObject();
    }
    json.EndArray();
    json.Key("connections").BeginArray();
    // Connections are keyed by the pair of object references they join, and both ends are written
    // as names.
    for (const auto& [key, conn] : doc.GetConnections()) {
        json.BeginObject()
            .Key("from")
            .String(NameOf(doc, key.m_from))
            .Key("to")
            .String(NameOf(doc, key.m_to));
        json.Key("external").Bool(conn->m_bExternal != FALSE).Key("kinds").Int(conn->GetSignalKinds());
        json.Key("commands").Int(conn->m_nCommands).Key("machineRefs").Int(conn->m_nMachineRefs);
        json.Key("sharedObjects").Int(conn->m_nSharedObjects);
        // The list is made anew for each connection, so nothing carried by the one before can
        // appear in it.
        std::vector<CGenericElement*> carried;
        doc.GetConnectionObjects(*conn, carried);
        json.Key("carries").BeginArray();
        for (const CGenericElement* element : carried)
            json.String(element->GetName());
        json.EndArray();
        json.Key("offsets").BeginArray().Int(conn->m_nFirstOffset).Int(conn->m_nSecondOffset).EndArray();
        json.EndObject();
    }
    json.EndArray();
    json.Key("labels").BeginArray();
    for (const CGraphVfsm* item : doc.GetDiagramItems()) {
        if (item->GetType() != 1)
            continue;
        // The static_cast is not checked at run time. It relies on the test above, that is, on
        // type 1 being used for CVfsmLabel objects only.
        const auto* label = static_cast<const CVfsmLabel*>(item);
        json.BeginObject().Key("from").String(NameOf(doc, label->m_key.m_from));
        json.Key("to").String(NameOf(doc, label->m_key.m_to)).Key("rect");
        Rect(json, label->m_rect);
        json.Key("shown")
            .Bool(label->m_bShown != FALSE)
            .Key("arrangeMark")
            .Bool(label->m_bArrangeMark != FALSE);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}

// Writes the whole JSON document, including the common members that RunDump writes for the other
// kinds, because a project never reaches that code. The other dump helpers here add to the object
// opened at the top, so their order is the order of the output.
void DumpProject(CPrjDoc& doc, JsonWriter& json) {
    json.BeginObject();
    json.Key("file").String(doc.GetPathName()).Key("kind").String("prj");
    // The major number is the fixed text "0" and the minor is not padded: minor 5 gives "0.5",
    // where VersionText would write two digits.
    json.Key("version").String("0." + std::to_string(doc.GetFileVersionMinor()));
    json.Key("members").BeginArray();
    for (const auto& member : doc.GetMembers()) {
        json.BeginObject().Key("path").String(member->GetPathName()).Key("kind").Int(member->GetKind());
        json.Key("prefix").String(member->GetPrefix());
        // A member without a type dictionary gets an empty type, so the key is present for every
        // member.
        json.Key("type").String(member->GetTypeDict() != nullptr ? member->GetTypeDict()->GetTypeName() : "");
        json.Key("duplicatePrefix").Bool(member->IsDuplicatePrefix() != FALSE).EndObject();
    }
    json.EndArray();
    json.Key("objects").BeginObject();
    const CPrjTypesDict& types = doc.GetTypes();
    // The type id is the slot number. Unused slots return null and are skipped, and the type's
    // name becomes the key of its object list.
    for (WORD typeId = 0; typeId < types.GetSlotCount(); ++typeId)
        if (const CGenericDict* dict = types.GetDict(typeId)) {
            json.Key(dict->GetTypeName());
            DumpObjects(*dict, json);
        }
    json.EndObject();
    // The two type sets have the same structure and differ only in the dictionary set passed in.
    json.Key("vfsmTypes");
    DumpMachineTypes(doc, *doc.GetFsmTypesDict(), json);
    json.Key("unitTypes");
    DumpMachineTypes(doc, *doc.GetUnitTypesDict(), json);
    json.Key("options").BeginObject();
    json.Key("warningLevel").Int(doc.GetWarningLevel()).Key("description").String(doc.m_strDescription);
    json.Key("link").String(doc.m_strLink).Key("labelsShown").Bool(doc.m_bLabelsShown != FALSE);
    json.Key("scroll");
    Point(json, doc.m_scrollPos);
    json.Key("zoom").Int(doc.m_nZoom).Key("printerZoom").Int(doc.m_nPrinterZoom);
    json.Key("pageCutLines").Int(doc.m_nPageLines).Key("fitToPage").Int(doc.m_nFitToPage);
    json.Key("origin");
    Point(json, doc.m_origin);
    json.Key("grid").BeginArray().Int(doc.GetGridSize().cx).Int(doc.GetGridSize().cy).EndArray();
    json.Key("snap").Bool(doc.GetSnapToGrid() != FALSE).Key("selection").Int(doc.m_nSelectionOptions);
    json.Key("frameRect");
    Rect(json, doc.m_frameRect);
    json.EndObject();
    json.Key("directories").BeginObject();
    json.Key("xml").String(doc.m_strXmlDir).Key("conf").String(doc.m_strConfDir);
    json.Key("graphics").String(doc.m_strGraphicsDir).EndObject();
    DumpDiagram(doc, json);
    json.EndObject();
    // Finish comes after the outermost object is closed, as the last call on the writer.
    json.Finish();
}

// Changes the project in memory and saves it only when each step before has succeeded, so a
// refused member leaves the project file unwritten.
int RunAddMember(Invocation& inv) {
    // Before the open, which enters the project's folder.
    const std::string member = AbsolutePath(inv.files[1]);
    OpenedProject project(inv);
    if (!OpenProjectFile(project, inv.files[0], "add-member: ", inv.err))
        return kFailure;
    // No line is written to err here; the program has shown its own message for the refusal.
    if (!project.Doc().AddMemberFile(member))
        return kFailure;
    // The diagram is rebuilt once the member is in and before the save, so that the saved project
    // holds the rebuilt one.
    project.Doc().BuildSmsDiagram(FALSE);
    // Saves under the document's own path name, so PRJ itself is rewritten.
    return Save(project.Doc(), project.Doc().GetPathName());
}

// Follows the same path as RunAddMember: fix the member's path, open, change, save. The member is
// named by its absolute path, so it can be given relative to the directory the command was started
// in.
int RunRemoveMember(Invocation& inv) {
    // Before the open, which enters the project's folder.
    const std::string member = AbsolutePath(inv.files[1]);
    OpenedProject project(inv);
    if (!OpenProjectFile(project, inv.files[0], "remove-member: ", inv.err))
        return kFailure;
    // When the file is no member, the command ends before the save and PRJ stays as it was.
    if (!project.Doc().RemoveMemberFile(member))
        return kFailure;
    return Save(project.Doc(), project.Doc().GetPathName());
}

// Three things must hold for exit status 0: a configuration file was written, no message has
// severity 1, and the string resources compiled.
int RunBuildConfig(Invocation& inv) {
    OpenedProject project(inv);
    if (!OpenProjectFile(project, inv.files[0], "build-config: ", inv.err))
        return kFailure;
    CPrjDoc& doc = project.Doc();
    // BuildConfiguration returns the path of the file it wrote, and an empty string means that
    // none was written. The messages are printed before that is tested, so a failed build still
    // shows them.
    const std::string written = doc.BuildConfiguration();
    const bool errors = PrintMessages(*doc.GetMessages(), inv.out);
    if (written.empty())
        return kFailure;
    inv.out << "Configuration: " << written << "\n";
    // The file can exist and the status still be 1: with one message of severity 1 the
    // "Configuration:" line is printed and kFailure returned. The || binds tighter than the ?:, so
    // either condition alone is enough.
    return errors || !doc.GetStringResourcesCompiled() ? kFailure : kSuccess;
}

// The order of the arguments matters: files[0] is opened as the project and files[1] is the
// member.
const CommandRegistrar addRegistrar({
    .name = "add-member",
    .arguments = "PRJ FILE",
    .summary = "Add a file to a project's members and save the project.",
    .help = "Opens PRJ, adds FILE as a member (a machine, unit or template file gets its kind and\n"
            "prefix from its header, and a machine or unit its type), and saves PRJ. A file that is\n"
            "already a member, does not exist, or would write the same generated files as another\n"
            "member (the same base name, ignoring case) is refused with the program's message and\n"
            "exit status 1.",
    .options = {},
    .minFiles = 2,
    .maxFiles = 2,
    .jsonShape = {},
    .run = RunAddMember,
});

// Takes its arguments in the same order as add-member, the project first.
const CommandRegistrar removeRegistrar({
    .name = "remove-member",
    .arguments = "PRJ FILE",
    .summary = "Remove a member from a project and save the project.",
    .help = "Opens PRJ, removes the member FILE (with a machine or unit its type and every object of\n"
            "that type) and saves PRJ. A file that is no member is reported with exit status 1.",
    .options = {},
    .minFiles = 2,
    .maxFiles = 2,
    .jsonShape = {},
    .run = RunRemoveMember,
});

// The exit status described here is put together at the end of RunBuildConfig, so the two have to
// change together.
const CommandRegistrar buildRegistrar({
    .name = "build-config",
    .arguments = "PRJ",
    .summary = "Run \"Build configuration\" of a project.",
    .help = "Opens PRJ and runs \"Build configuration\": the string resources (StringRes.txt in the\n"
            "project directory) are compiled into StringRes.src and resource.h, the configuration\n"
            "file (.krd) is written into the configuration directory, and the project's XML into the\n"
            "XML directory, with vfsmml.dtd and vfsmml.xsl beside it.\n"
            "\n"
            "Standard output: the message list, one a line, then \"Configuration: \" and the file\n"
            "written. Exit status: 0 when the configuration file was written, the string resources\n"
            "compiled and no message is an error (severity 1), 1 otherwise.",
    .options = {},
    .minFiles = 1,
    .maxFiles = 1,
    .jsonShape = {},
    .run = RunBuildConfig,
});

} // namespace

// Takes a kind or a path because `new` passes the word "prj" while `dump` and `save` pass a file
// name. All three ask this first and hand over to the functions below when it is true.
bool IsProjectCommand(const std::string& kindOrPath) {
    return kindOrPath == "prj" || IsProjectPath(kindOrPath);
}

// Here files[0] is only the kind and files[1] the output. No project is opened, so Save can make
// the output path absolute itself.
int RunNewProject(Invocation& inv) {
    OpenedProject project(inv);
    if (!project.Doc().OnNewDocument()) {
        inv.err << "pendral-driver: new: the new project could not be made\n";
        return kFailure;
    }
    return Save(project.Doc(), inv.files[1]);
}

// Only OUT is written. The project is saved there and not under the path it was opened from.
int RunSaveProject(Invocation& inv) {
    // Before the open, which enters the project's folder.
    const std::string out = AbsolutePath(inv.files[1]);
    OpenedProject project(inv);
    if (!OpenProjectFile(project, inv.files[0], "save: ", inv.err))
        return kFailure;
    return Save(project.Doc(), out);
}

// The writer is made after the open has succeeded, so a failed open puts no partial JSON on the
// output.
int RunDumpProject(Invocation& inv) {
    OpenedProject project(inv);
    if (!OpenProjectFile(project, inv.files[0], "dump: ", inv.err))
        return kFailure;
    JsonWriter json(inv.out);
    DumpProject(project.Doc(), json);
    return kSuccess;
}

} // namespace driver

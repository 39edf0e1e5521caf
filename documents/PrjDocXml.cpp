// The project's XML: its name and description, the objects of every type and each machine and unit
// with its whole content; the export that the configuration build writes, and the import that makes
// a project with its objects and member documents from such a file.

#include "documents/PrjDoc.h"

#include "documents/DocStrings.h"
#include "documents/FsmDoc.h"
#include "documents/OpenMemberDocs.h"
#include "documents/PrjXmlImport.h"
#include "documents/TemplateDoc.h"
#include "documents/UnitDoc.h"
#include "documents/XmlImport.h"
#include "documents/XmlSupport.h"
#include "model/dict/OutName.h"
#include "model/objects/FsmElement.h"
#include "model/objects/GenericElement.h"
#include "model/objects/UnitDict.h"
#include "model/services/AppServices.h"
#include "model/support/PathOps.h"
#include "model/support/StringTable.h"
#include "model/support/TextHelpers.h"
#include "model/xml/XMLWriter.h"
#include "model/xml/XmlNode.h"
#include "platform/core/UiServices.h"

namespace {

// The part of the directory below base, without its trailing '/'; both end with '/'.
std::string Below(const std::string& dir, const std::string& base) {
    // Counts on dir beginning with base. "/p/xml/img/" below "/p/" gives "xml/img", and two equal
    // directories give an empty string.
    std::string rest = dir.substr(base.size());
    if (!rest.empty() && rest.back() == '/')
        rest.pop_back();
    return rest;
}

// The graphics directory as the XML file's directory sees it.
std::string RelativeGraphicsDir(const std::string& setting, const std::string& xmlDir,
                                const std::string& graphicsDir) {
    // An absolute setting is written as it stands, since it means the same from any directory.
    if (!setting.empty() && setting.front() == '/')
        return setting;
    if (graphicsDir.compare(0, xmlDir.size(), xmlDir) == 0)
        return Below(graphicsDir, xmlDir);
    // Ends up just behind the last '/' that both paths share, so a half-equal name does not count:
    // "/p/xml/" and "/p/xyz/" have "/p/" in common, which is 3, and not "/p/x".
    std::size_t common = 0;
    for (std::size_t i = 0; i < xmlDir.size() && i < graphicsDir.size() && xmlDir[i] == graphicsDir[i]; ++i)
        if (xmlDir[i] == '/')
            common = i + 1;
    // One "../" for each directory of xmlDir below the common part. From "/p/xml/" to "/p/xyz/"
    // that is one step up and then "xyz", giving "../xyz".
    std::string relative;
    for (std::size_t i = common; i < xmlDir.size(); ++i)
        if (xmlDir[i] == '/')
            relative += "../";
    return relative + Below(graphicsDir, graphicsDir.substr(0, common));
}

// The member document behind a VFSM or unit type, as the project's XML nests it: an open one (not
// owned), or one opened for the XML.
class CMemberXml : public IMemberXml {
public:
    explicit CMemberXml(std::unique_ptr<CIdDoc> doc) : m_owned(std::move(doc)), m_doc(m_owned.get()) {}
    // The open document is borrowed and must outlive this object.
    explicit CMemberXml(CIdDoc& doc) : m_doc(&doc) {}
    void WriteXmlDescription(CXMLWriter& writer) override { m_doc->WriteXmlDescription(writer); }
    std::string GetPrefix() const override { return m_doc->GetPrefix(); }
    void WriteNestedXml(CXMLWriter& writer) override {
        // An open document is shared with its windows, so the flag is put back to what it was and
        // not simply cleared.
        const BOOL nested = m_doc->IsNestedXml();
        m_doc->SetNestedXml(TRUE);
        m_doc->WriteXml(writer);
        m_doc->SetNestedXml(nested);
    }

private:
    // Has to stay declared before m_doc: members are initialised in this order, and the owning
    // constructor takes m_doc from m_owned.
    std::unique_ptr<CIdDoc> m_owned;
    CIdDoc* m_doc;
};

using xml_read::AttributeOf;
using xml_read::ChildrenNamed;
using xml_read::ChildText;

void ShowInvalidContents() {
    Ui().MessageBox(GetString(IDS_XML_INVALID_CONTENTS), MB_OK | MB_ICONSTOP);
}

// Fills the type from the document's object ids under the type's name; the name is the file's, so
// it is given whole as a file name.
void SyncTypeWith(CFsmDict& dict, const CIdDict& ids, const std::string& typeName) {
    // The added ending is there to be taken off again, so a dot inside the name survives:
    // "Motor.V2" goes in as "Motor.V2.member".
    dict.SyncWithDoc(ids, typeName + ".member");
    dict.ResolveAttribTypes();
}

// The values in sorted order, to be compared before and after the commands are resolved. An entry
// that is not an output name is recorded as 0xFFFF, so that the positions still line up.
std::vector<WORD> OutputValues(CFsmDoc& doc) {
    CIODict& outputs = doc.GetAllDict().GetOutputDict();
    std::vector<WORD> values;
    values.reserve(outputs.GetCount());
    for (WORD position = 0; position < outputs.GetCount(); ++position) {
        const auto* name = dynamic_cast<const COutName*>(outputs.GetAtSorted(position));
        values.push_back(name != nullptr ? name->GetValue() : WORD(0xFFFF));
    }
    return values;
}

} // namespace

// --- export ---

void CPrjDoc::WriteXml(CXMLWriter& writer) {
    const CCurrentPrjDocScope current(this);
    WriteXmlFrameHead(writer);
    writer.StartElement("vfsmml");
    writer.AddAttribute("project", "true");
    const std::string title = m_strProjectFile;
    const std::size_t dot = title.rfind('.');
    writer.Element("Name", dot == std::string::npos ? title : title.substr(0, dot));
    writer.WriteLine("");

    writer.StartElement("Description");
    if (!m_strLink.empty())
        writer.AddAttribute("link", m_strLink);
    // Swaps the last three characters, so it counts on a three-letter extension: "Plant.prj"
    // becomes "Plant.jpg". A title without a dot gets the ending added.
    const std::string picture =
        dot == std::string::npos ? title + ".jpg" : title.substr(0, title.size() - 3) + "jpg";
    // The picture's link is relative to the place of the XML file and not to the project. With
    // graphics in "img" below it the attribute reads "img/System Plant.jpg"; in the same directory
    // it is just "System Plant.jpg".
    const std::string xmlDir = GetDirectoryOf(GetXmlDir(m_strProjectDir + m_strProjectFile)) + "/";
    std::string graphics = RelativeGraphicsDir(m_strGraphicsDir, xmlDir, GetGraphicsDir());
    writer.AddAttribute("image", (graphics.empty() ? std::string() : graphics + "/") + "System " + picture);
    if (!m_strDescription.empty())
        writer.WriteCData(m_strDescription);
    writer.EndElement();

    auto section = [&writer](const char* rule, const char* heading) {
        writer.WriteLine("");
        writer.Comment(rule);
        writer.Comment(heading);
        writer.Comment(rule);
        writer.WriteLine("");
    };
    section("===========================", "Predefined VFSM definitions");
    m_types.WriteXml(writer);
    section("================", "VFSM definitions");
    m_fsmTypes.WriteXml(writer);
    section("================", "UNIT definitions");
    m_unitTypes.WriteXml(writer);
}

// Finds the document behind a type for nesting into the project's XML. Null means that the type
// has no member file, that the member is neither machine nor unit, or that its file does not open.
std::unique_ptr<IMemberXml> CPrjDoc::OpenMemberXml(const CGenericDict& typeDict) {
    const CVfsmFile* member = FindMemberByDict(&typeDict);
    if (member == nullptr)
        return nullptr;
    // An open document goes first, so the export shows what the user sees, including edits not yet
    // saved.
    if (m_pOpenMemberDocs != nullptr)
        if (auto* open = dynamic_cast<CIdDoc*>(m_pOpenMemberDocs->FindOpenDocument(member->GetPathName())))
            return std::make_unique<CMemberXml>(*open);
    std::unique_ptr<CIdDoc> doc;
    if (member->GetKind() == MEMBER_KIND_VFSM)
        doc = NewDocument<CFsmDoc>();
    else if (member->GetKind() == MEMBER_KIND_UNIT)
        doc = NewDocument<CUnitDoc>();
    else
        return nullptr;
    if (!doc->OnOpenDocument(member->GetPathName()))
        return nullptr;
    doc->SetPathName(member->GetPathName(), FALSE);
    return std::make_unique<CMemberXml>(std::move(doc));
}

// The file is named after the whole project file name, as in "Plant.prj.xml". Failure goes to the
// message list and not into a box, and the result is also remembered in m_bXmlExported.
BOOL CPrjDoc::ExportXml() {
    const std::string path = GetXmlDir(m_strProjectDir + m_strProjectFile + ".xml");
    std::string fileName;
    std::string directory;
    SplitPath(path, directory, fileName);
    BOOL written = FALSE;
    // Stays FALSE and counts as a failed export when the project has no file name yet or the
    // directory cannot be made.
    if (!m_strProjectFile.empty() && EnsureFileDirectory(path)) {
        CopyXmlSupportFilesFor(path);
        written = WriteXmlFile(path, [this](CXMLWriter& writer) {
            WriteXml(writer);
            return writer.IsOk();
        });
    }
    m_bXmlExported = written;
    if (!written)
        m_messages.AddError(FormatString1(GetString(IDS_XML_EXPORT_FAILED_FOR), fileName));
    return written;
}

// --- import ---

CObjRef CPrjDoc::LookupObjectRef(const std::string& name) const {
    // The names are filled in by ReadXml and last until ClearImportData. An unknown name gives an
    // empty reference.
    auto found = m_importNames.find(name);
    return found != m_importNames.end() ? found->second : CObjRef();
}

// Works in stages because the parts refer to each other: all types and named objects first, then
// units and the machines' states, then the machines in full, and object details last. A faulty
// definition is reported and skipped; just an unusable project name makes the whole import fail.
BOOL CPrjDoc::ReadXml(CXmlNode& root) {
    CSingleLock lock(m_lock);
    CCurrentPrjDocScope current(this);
    // Kept from the start, so the project stays current after a failed import too.
    current.Keep();
    App().GetTemplateMap().RemoveAllTemplates();
    DeleteContents();
    // The predefined types went with the old contents and have to be there again before objects of
    // them can be created.
    m_types.CreateDicts();

    const std::string name = ChildText(root, "Name");
    if (!IsSafeImportName(name)) {
        ShowInvalidContents();
        return FALSE;
    }
    SetTitle(name);
    CXmlNode description;
    if (root.FindChild("Description", description)) {
        m_strDescription = ReadBlockText(description);
        RestoreLineEnds(m_strDescription);
        description.GetAttribute(m_strLink, "link");
    }

    // Definitions. A machine or unit becomes a member file named after its type, so its name must
    // stay a plain file name in the chosen folder, and no two may share one.
    std::vector<CXmlNode> elements = ChildrenNamed(root, "VFSM");
    // Runs parallel to elements. Marks the definitions that became a member type, so the next pass
    // does not build documents for predefined or refused ones.
    std::vector<bool> accepted(elements.size(), false);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        CXmlNode& element = elements[i];
        const std::string type = AttributeOf(element, "type");
        const std::string typeName = ChildText(element, "Type");
        WORD typeId = 0xFFFF;
        if (type == "predefined") {
            typeId = m_types.FindTypeId(typeName);
            if (typeId == 0xFFFF)
                Ui().MessageBox(FormatString1(GetString(IDS_XML_TYPE_UNKNOWN), typeName),
                                MB_OK | MB_ICONEXCLAMATION);
            // The range test also stops the 0xFFFF of an unknown type, which has been reported
            // just above.
            if (typeId >= CPrjTypesDict::kTypeCount || m_types.GetDict(typeId) == nullptr)
                continue;
        } else if (type == "vfsm" || type == "unit") {
            if (!IsSafeImportName(typeName)) {
                Ui().MessageBox(FormatString1(GetString(IDS_XML_MEMBER_NAME_REFUSED), typeName),
                                MB_OK | MB_ICONEXCLAMATION);
                continue;
            }
            // Both sets are searched, so a unit may not take the name of a machine either,
            // although their files would differ in extension.
            if (m_fsmTypes.FindByName(typeName) != nullptr || m_unitTypes.FindByName(typeName) != nullptr) {
                Ui().MessageBox(FormatString1(GetString(IDS_XML_MEMBER_DUPLICATE), typeName),
                                MB_OK | MB_ICONEXCLAMATION);
                continue;
            }
            std::unique_ptr<CFsmDict> dict;
            if (type == "vfsm")
                dict = std::make_unique<CFsmDict>();
            else
                dict = std::make_unique<CUnitDict>();
            // The type starts out without any ids. It has to exist already so that objects can be
            // created and other types can refer to it; the ids follow once its document is read.
            SyncTypeWith(*dict, CIdDict(), typeName);
            CFsmTypesDict& set = type == "vfsm" ? static_cast<CFsmTypesDict&>(m_fsmTypes) : m_unitTypes;
            // A type's id is its position in the set plus the set's base, which keeps it distinct
            // from the position alone.
            typeId = static_cast<WORD>(set.AddDict(std::move(dict)) + set.GetIdBase());
            accepted[i] = true;
        } else {
            continue;
        }
        for (const CXmlNode& object : ChildrenNamed(element, "Object")) {
            const std::string objectName = ChildText(object, "Name");
            // References are kept and not pointers, and they are resolved again when the details
            // are read. An object that could not be created leaves no entry, so its details are
            // skipped later.
            if (CGenericElement* created = CreateNamedObject(typeId, objectName))
                m_importNames[objectName] = created->GetRef();
        }
    }

    // Member documents, first pass: the units whole, the machines their states and templates.
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (!accepted[i])
            continue;
        CXmlNode& element = elements[i];
        const std::string typeName = ChildText(element, "Type");
        if (AttributeOf(element, "type") == "unit") {
            auto doc = NewDocument<CUnitDoc>();
            doc->OnNewDocument();
            // The unit's content sits inside the project's XML and not in a file of its own.
            doc->SetNestedXml(TRUE);
            if (!ReadInto(*doc, element)) {
                ShowInvalidContents();
                continue;
            }
            doc->SetModifiedFlag(TRUE);
            if (CFsmDict* dict = m_unitTypes.FindByName(typeName)) {
                // Replaces the empty ids given at the start with those the unit really defines.
                SyncTypeWith(*dict, doc->GetIdDictRef(), typeName);
            }
            m_importedUnits.push_back(std::move(doc));
        } else {
            auto doc = NewDocument<CFsmDoc>();
            doc->SetNoDialog(TRUE);
            doc->OnNewDocument();
            doc->SetNestedXml(TRUE);
            // A refusal and an exception lead to the same result: the machine is reported and left
            // out, while its type stays.
            BOOL states = FALSE;
            try {
                states = doc->ImportStates(element);
            } catch (const CXmlException&) {
                states = FALSE;
            }
            if (!states) {
                ShowInvalidContents();
                continue;
            }
            auto made = NewDocument<CTemplateDoc>();
            doc->FillTemplate(made.get());
            App().GetTemplateMap().SetAt(typeName, std::move(made));
            // The document and its node are added together, since the second pass pairs them by
            // index.
            m_importedFsms.push_back(std::move(doc));
            m_importNodes.push_back(element);
        }
    }

    // Second pass: every machine's template exists now.
    for (std::size_t i = 0; i < m_importedFsms.size();) {
        CIdDoc& doc = *m_importedFsms[i];
        const std::string typeName = ChildText(m_importNodes[i], "Type");
        if (!ReadInto(doc, m_importNodes[i])) {
            ShowInvalidContents();
            // Both lists lose the same position, which keeps them in step. The index then already
            // denotes the next machine.
            m_importedFsms.erase(m_importedFsms.begin() + std::ptrdiff_t(i));
            m_importNodes.erase(m_importNodes.begin() + std::ptrdiff_t(i));
            continue;
        }
        doc.SetModifiedFlag(TRUE);
        if (CFsmDict* dict = m_fsmTypes.FindByName(typeName)) {
            SyncTypeWith(*dict, doc.GetIdDictRef(), typeName);
        }
        ++i;
    }

    // Object details, now that every object and type exists.
    for (const CXmlNode& element : elements) {
        for (CXmlNode object : ChildrenNamed(element, "Object")) {
            auto found = m_importNames.find(ChildText(object, "Name"));
            CGenericElement* created =
                found != m_importNames.end() ? m_types.ResolveRef(found->second) : nullptr;
            if (created == nullptr)
                continue;
            created->ReadXmlDescription(object);
            try {
                created->ReadXml(object);
            } catch (const CXmlException&) {
                // What the element held up to there is kept, as for any object that reads short.
            }
            if (auto* machine = dynamic_cast<CFsmElement*>(created)) {
                CPoint position;
                // A missing or unreadable position leaves the machine's fields as they are. A
                // readable one is limited to the diagram's range before it is stored, and the flag
                // marks it as waiting to be used.
                if (ParsePointText(AttributeOf(object, "Pos"), &position)) {
                    machine->m_importedPos = CPoint(machine_diagram::ClampCoord(position.x),
                                                    machine_diagram::ClampCoord(position.y));
                    machine->m_bPosPending = 1;
                }
            }
        }
    }
    return TRUE;
}

// Has to be called before AddImportedMembers, which puts the extension into the titles. From "/p/"
// and the title "Motor" a machine gets "/p/Motor.fsm" here, the path that is written later.
std::vector<std::string> CPrjDoc::GetImportedMemberPaths(const std::string& directory) const {
    std::vector<std::string> paths;
    for (const auto& doc : m_importedUnits)
        paths.push_back(directory + doc->GetTitle() + ".unt");
    for (const auto& doc : m_importedFsms)
        paths.push_back(directory + doc->GetTitle() + ".fsm");
    return paths;
}

// Writes each imported document into the directory and makes it a member. A document that cannot
// be saved is noted and makes the result FALSE, but the others are still written.
BOOL CPrjDoc::AddImportedMembers(const std::string& directory) {
    BOOL ok = TRUE;
    auto add = [&](CIdDoc& doc, CFsmTypesDict& set, const char* extension) {
        // Copied before SetTitle changes it, because the type is found under the title without
        // extension.
        const std::string title = doc.GetTitle();
        CFsmDict* dict = set.FindByName(title);
        const std::string path = directory + title + extension;
        doc.SetTitle(title + extension);
        doc.SetPathName(path, FALSE);
        // The file must be on disk before the member is made, since its time and header are read
        // from there.
        if (!doc.OnSaveDocument(path)) {
            NoteImportFailure(doc, path);
            ok = FALSE;
            return;
        }
        auto member = std::make_unique<CVfsmFile>(path, WORD(0), WORD(0));
        member->RefreshFileTime();
        if (!member->ReadFileHeader())
            return;
        // Links the member to the type the import created, so the objects made for that type stay
        // attached and no second type arises.
        member->SetTypeDict(dict);
        m_members.AddUnlessClashing(std::move(member));
    };
    for (const auto& doc : m_importedUnits)
        add(*doc, m_unitTypes, ".unt");
    for (const auto& doc : m_importedFsms)
        add(*doc, m_fsmTypes, ".fsm");

    // The templates and the VFSM types as reloading the member files would give them; the documents
    // that have just written those files give them without reading each file twice more.
    std::map<std::string, CFsmDoc*> machines;
    // Plain pointers to documents that m_importedFsms goes on owning. The cast holds because
    // ReadXml puts nothing but machine documents into that list.
    for (const auto& doc : m_importedFsms)
        machines[doc->GetPathName()] = static_cast<CFsmDoc*>(doc.get());
    CTmplMap& templates = App().GetTemplateMap();
    templates.RemoveAllTemplates();
    for (const auto& member : m_members) {
        auto found = machines.find(member->GetPathName());
        if (member->GetKind() != MEMBER_KIND_VFSM || found == machines.end())
            continue;
        auto made = NewDocument<CTemplateDoc>();
        found->second->FillTemplate(made.get());
        templates.SetAt(member->GetTitle(), std::move(made));
        if (CFsmDict* dict = member->GetTypeDict())
            dict->SyncWithDoc(found->second->GetIdDictRef(), dict->GetTypeName() + ".fsm");
    }
    return ok;
}

// Run after AddImportedMembers, which gives the documents their paths and registers the final
// templates. Resolving the commands against those templates can change output values, and just
// then is a machine written a second time.
BOOL CPrjDoc::SaveImportedMembers() {
    BOOL ok = TRUE;
    for (const auto& doc : m_importedFsms) {
        auto* machine = static_cast<CFsmDoc*>(doc.get());
        const std::vector<WORD> before = OutputValues(*machine);
        machine->ResolveTemplateCommands();
        // A machine whose outputs kept their values is in its file as it stands.
        if (OutputValues(*machine) == before && machine->GetPathName() != std::string())
            continue;
        machine->SetModifiedFlag(TRUE);
        if (!machine->SaveIfModified()) {
            NoteImportFailure(*machine, machine->GetPathName());
            ok = FALSE;
        }
    }
    return ok;
}

void CPrjDoc::NoteImportFailure(const CDocument& doc, const std::string& path) {
    // The first failure is the one reported; later ones often follow from it and are dropped.
    if (!m_importFailure.empty())
        return;
    m_importFailure = "\"" + path + "\"";
    if (const std::exception_ptr& error = doc.GetLastSaveError()) {
        // Rethrowing is the way to get at the text behind an exception_ptr. The result reads like
        // "/p/Motor.fsm" in quotes followed by the reason in brackets; an exception of another
        // type leaves the path alone.
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            m_importFailure += std::string(" (") + e.what() + ")";
        } catch (...) {
        }
    }
}

// Ends the import and releases its documents, names and nodes. The failure text goes too, so it
// has to be read before.
void CPrjDoc::ClearImportData() {
    for (auto* docs : {&m_importedUnits, &m_importedFsms}) {
        for (const auto& doc : *docs)
            doc->DeleteContents();
        docs->clear();
    }
    m_importNames.clear();
    m_importNodes.clear();
    m_importFailure.clear();
}

/*
 * Turns a vfsmml file into a new machine or unit document, or shows a message box and yields null.
 * The path overload loads the file and passes it to ImportLoadedXmlDocument, which checks the
 * root, the project mark and the lost texts before it creates a document. The "type" attribute of
 * the "VFSM" element then picks the class, and ReadInto fills it.
 */
#include "documents/XmlImport.h"

#include "documents/DocStrings.h"
#include "documents/FsmDoc.h"
#include "documents/UnitDoc.h"
#include "model/support/StringTable.h"
#include "model/support/TextHelpers.h"
#include "model/xml/XmlDoc.h"
#include "platform/core/UiServices.h"

#include <set>

namespace {

// Returns null so that a caller can show its message and give up in one return statement.
std::unique_ptr<CIdDoc> Refuse(UINT messageId, const std::string& insert = {}) {
    Ui().MessageBox(FormatString1(GetString(messageId), insert), MB_OK | MB_ICONSTOP);
    return nullptr;
}

} // namespace

bool ReadInto(CIdDoc& doc, CXmlNode& element) {
    try {
        return doc.ReadXml(element) != FALSE;
    } catch (const CXmlException&) {
        return false;
    }
}

bool FindVfsmmlRoot(const CXmlDoc& file, CXmlNode& root) {
    if (!file.FindChild("vfsmml", root))
        return false;
    // The first child that is an element; the reader hides white space but not comments.
    CXmlNode child;
    std::string name;
    for (BOOL more = root.GetFirstChild(child); more; more = child.GetNextSibling(child)) {
        child.GetName(name);
        // Nodes that are not elements have names such as "#comment", so a root holding nothing but
        // comments is not accepted.
        if (!name.empty() && name[0] != '#')
            return true;
    }
    return false;
}

std::unique_ptr<CIdDoc> ImportXmlDocument(const std::string& xmlPath) {
    CXmlDoc file;
    return ImportXmlDocument(xmlPath, file);
}

bool IsProjectXml(const CXmlNode& root) {
    // The program writes "true"; the attribute is compared without regard to case.
    std::string project;
    root.GetAttribute(project, "project");
    return EqualsNoCase(project, "TRUE");
}

bool IsProjectXml(const CXmlDoc& file) {
    CXmlNode root;
    return FindVfsmmlRoot(file, root) && IsProjectXml(root);
}

bool AcceptImportedTexts(const CXmlDoc& file) {
    const std::vector<CXmlLostText> lost = file.FindLostTexts();
    // An object's texts that only people read; its other properties name things.
    static const std::set<std::string> kTextProperties{"Text", "Format", "Category", "Unit", "InitValue"};
    // A "Value" under "Property" counts as free when its siblingName is listed: one beside
    // "Format" brings a warning, one beside an unlisted name refuses the import. Attributes are
    // never free.
    const auto isFreeText = [](const CXmlLostText& text) {
        return text.attribute.empty() &&
               (text.element == "Description" || (text.element == "Value" && text.parent == "Property" &&
                                                  kTextProperties.count(text.siblingName) != 0));
    };
    const auto named = [](const CXmlLostText& text) {
        return "element \"" + text.where + "\" (line " + std::to_string(text.line) + ")";
    };
    // The whole list is searched for a refusal first, so nobody is warned about free texts in a
    // file that is then turned down.
    for (const CXmlLostText& text : lost) {
        if (!isFreeText(text)) {
            Ui().MessageBox(FormatString2(GetString(IDS_XML_NAME_NOT_HELD), named(text), text.text),
                            MB_OK | MB_ICONSTOP);
            return false;
        }
    }
    for (const CXmlLostText& text : lost)
        Ui().MessageBox(FormatString2(GetString(IDS_XML_TEXT_NOT_HELD), named(text), text.text),
                        MB_OK | MB_ICONWARNING);
    return true;
}

bool LoadXmlForImport(const std::string& xmlPath, CXmlDoc& file) {
    if (file.Load(xmlPath))
        return true;
    Refuse(IDS_XML_CANNOT_OPEN);
    return false;
}

std::unique_ptr<CIdDoc> ImportXmlDocument(const std::string& xmlPath, CXmlDoc& file) {
    if (!LoadXmlForImport(xmlPath, file))
        return nullptr;
    return ImportLoadedXmlDocument(xmlPath, file);
}

std::unique_ptr<CIdDoc> ImportLoadedXmlDocument(const std::string& xmlPath, const CXmlDoc& file) {
    CXmlNode root;
    if (!FindVfsmmlRoot(file, root))
        return Refuse(IDS_XML_NOT_VFSMML);
    // Tested before the lost texts, so a project file gets this one message and no others.
    if (IsProjectXml(root))
        return Refuse(IDS_XML_PROJECT_FILE, xmlPath);
    if (!AcceptImportedTexts(file))
        return nullptr;
    CXmlNode element;
    if (!root.FindChild("VFSM", element))
        return Refuse(IDS_XML_INVALID_TYPE);
    std::string type;
    element.GetAttribute(type, "type");

    // Unlike the project mark, the type is compared with case: "Unit" falls through to the refusal
    // at the end.
    if (type == "vfsm") {
        auto doc = NewDocument<CFsmDoc>();
        doc->SetNoDialog(TRUE);
        // On a refusal the local pointer still owns the document and destroys it on return.
        if (!doc->OnNewDocument() || !ReadInto(*doc, element))
            return Refuse(IDS_XML_INVALID_TYPE);
        doc->SetModifiedFlag(TRUE);
        doc->ResolveTemplateCommands();
        return doc;
    }
    if (type == "unit") {
        auto doc = NewDocument<CUnitDoc>();
        if (!doc->OnNewDocument() || !ReadInto(*doc, element))
            return Refuse(IDS_XML_INVALID_UNIT);
        doc->SetModifiedFlag(TRUE);
        return doc;
    }
    return Refuse(IDS_XML_INVALID_TYPE);
}

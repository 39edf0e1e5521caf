/*
 * Turns an XML project tree into a new project document and its files on disk. The checks and
 * questions come first: root, texts, name, then a Yes for each file that already exists. Only then
 * are the old files put aside, the members added and saved, and the project file written last. The
 * document is handed out once all of this has succeeded; a failed save brings the old files back.
 */
#include "documents/PrjXmlImport.h"

#include "documents/DocStrings.h"
#include "documents/PrjDoc.h"
#include "documents/XmlImport.h"
#include "model/support/PathOps.h"
#include "model/support/StringTable.h"
#include "model/support/TextHelpers.h"
#include "model/xml/XmlDoc.h"
#include "model/xml/XmlNode.h"
#include "platform/core/File.h"
#include "platform/core/UiServices.h"

#include <vector>

namespace {

std::unique_ptr<CPrjDoc> Refuse(UINT messageId) {
    Ui().MessageBox(GetString(messageId), MB_OK | MB_ICONSTOP);
    return nullptr;
}

// No answer but Yes keeps the file.
bool MayOverwrite(const std::string& path) {
    return !FileExists(path) || Ui().MessageBox(FormatString1(GetString(IDS_XML_OVERWRITE), path),
                                                MB_YESNO | MB_ICONWARNING) == IDYES;
}

} // namespace

// The search for ".." covers the whole name, so "a..b" is refused as well as "../a", while "a.b"
// passes.
bool IsSafeImportName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos)
        return false;
    for (char c : name) {
        // Where char is signed, a byte such as 0xE4 is negative and would count as below 0x20; the
        // cast lets such letters through.
        const auto byte = static_cast<unsigned char>(c);
        // Separators of either system, a drive's colon, and control characters.
        if (c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

std::unique_ptr<CPrjDoc> ImportXmlProject(const std::string& xmlPath, const std::string& folder) {
    CXmlDoc file;
    if (!LoadXmlForImport(xmlPath, file))
        return nullptr;
    return ImportLoadedXmlProject(file, folder);
}

std::unique_ptr<CPrjDoc> ImportLoadedXmlProject(const CXmlDoc& file, const std::string& folder) {
    CXmlNode root;
    if (!FindVfsmmlRoot(file, root))
        return Refuse(IDS_XML_NOT_VFSMML);
    if (!IsProjectXml(root))
        return Refuse(IDS_XML_INVALID_TYPE);
    if (!AcceptImportedTexts(file))
        return nullptr;
    CXmlNode nameNode;
    if (!root.FindChild("Name", nameNode))
        return Refuse(IDS_XML_INVALID_TYPE);
    std::string name;
    nameNode.GetText(name);
    // The name becomes the project file's: it must not lead out of the folder.
    if (!IsSafeImportName(name))
        return Refuse(IDS_XML_INVALID_CONTENTS);
    // The folder "out" becomes "out/", so the name "Pump" gives "out/Pump.prj"; an empty folder
    // stays empty and the path is relative.
    const std::string directory = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    const std::string projectPath = directory + name + ".prj";
    if (!MayOverwrite(projectPath))
        return nullptr;

    auto doc = NewDocument<CPrjDoc>();
    // Declared after doc, so on an early return it is destroyed first, while the document still
    // exists. Keep is reached on the successful path only.
    CCurrentPrjDocScope current(doc.get());
    if (!doc->OnNewDocument() || !doc->ReadXml(root))
        return Refuse(IDS_XML_INVALID_TYPE);
    doc->BuildSmsDiagram(TRUE);
    doc->SetModifiedFlag(TRUE);

    std::vector<std::string> targets{projectPath};
    // Every question is asked before a file is put aside, so a No at the last member still finds
    // the folder untouched.
    for (const std::string& path : doc->GetImportedMemberPaths(directory)) {
        if (!MayOverwrite(path)) {
            doc->ClearImportData();
            return nullptr;
        }
        targets.push_back(path);
    }

    // The files are replaced one after another; until the last is in place the old ones are kept,
    // and a failure puts the folder back as it was.
    CFilesAside aside;
    try {
        for (const std::string& path : targets)
            aside.Keep(path);
    } catch (const std::exception& e) {
        doc->ClearImportData();
        Ui().MessageBox(FormatString1(GetString(IDS_XML_IMPORT_UNDONE), e.what()), MB_OK | MB_ICONSTOP);
        return nullptr;
    }
    BOOL ok = doc->AddImportedMembers(directory);
    // The save stands left of &&, so it runs even when adding the members failed; ok stays false
    // then.
    ok = doc->SaveImportedMembers() && ok;
    // The reason is copied out before ClearImportData runs, because the message further down still
    // needs it.
    std::string failure = doc->GetImportFailure();
    doc->ClearImportData();
    if (ok) {
        doc->SetTitle(name + ".prj");
        doc->SetProjectPath(projectPath);
        doc->SetPathName(projectPath, FALSE);
        doc->SetModifiedFlag(TRUE);
        ok = doc->OnSaveDocument(projectPath);
        if (!ok) {
            doc->NoteImportFailure(*doc, projectPath);
            failure = doc->GetImportFailure();
            doc->ClearImportData();
        }
    }
    if (!ok) {
        // The saves have said that they failed; this says which file and why.
        aside.Restore();
        if (!failure.empty())
            Ui().MessageBox(FormatString1(GetString(IDS_XML_IMPORT_UNDONE), failure), MB_OK | MB_ICONSTOP);
        return nullptr;
    }
    aside.Release();
    current.Keep();
    return doc;
}

#pragma once
// The document of a unit (a .unt file): a member of a project without state tables. It holds the
// unit's objects (the object-id dictionary), its input names on them, which its build lists as the
// unit's commands, and a description (the name text of the base). The reserved input name "always"
// is always there and is never written to XML nor listed by the build.

#include "documents/IdDoc.h"

#include <string>
#include <vector>

class CTextOutput;

class CUnitDoc : public CIdDoc {
    DECLARE_STORABLE_CLASS(CUnitDoc)
public:
    // The build's results.
    enum : int { BUILD_OK = 0, BUILD_FAILED = 1, BUILD_XML_FAILED = 2 };

    CUnitDoc();

    // After the base part: the input names, then the description. A stored tail that cannot be read
    // is not an error: unreadable names leave "always" alone, an unreadable description leaves it empty.
    void Serialize(CArchive& ar) override;
    void DeleteContents() override;
    BOOL OnNewDocument() override;
    // Tells the open project that a member changed when the save succeeded.
    BOOL OnSaveDocument(const std::string& path) override;

    std::string GetDefaultPrefix() const override { return "UNT"; }
    int GetDocKind() const override { return DOC_KIND_UNIT; }
    std::string GetName() const override { return CIdDoc::GetName(); }
    // The unit's content inside the open "VFSM" element: its prefix (unless nested in the project's
    // XML), then per object an "IOid" element with the object and its input names.
    void WriteXml(CXMLWriter& writer) override;
    // The description as a "Description" element, when there is one (a unit has no picture).
    void WriteXmlDescription(CXMLWriter& writer) override;
    // Reads that content into a fresh document, keeping the file's order of the objects. TRUE.
    BOOL ReadXml(CXmlNode& node) override;
    // The .iod and .h files and the XML file: BUILD_OK, BUILD_FAILED (the .iod or .h was not
    // written), or BUILD_XML_FAILED (only the XML export failed).
    int Build() override;
    void GetOutputFiles(std::vector<std::string>& files) override;

    // Writes the unit's XML file; TRUE when written.
    BOOL ExportXml();

    // Commands.
    void OnFileSave() override;
    // The new file is asked for its prefix; a save that does not happen keeps the prefix as it was.
    void OnFileSaveAs() override;
    void OnChangePrefix() { ChangePrefix({}); }

private:
    // Empties the input names and puts "always" back.
    void ResetInputNames();
    bool WriteBuildFile(const std::string& path, void (CUnitDoc::*body)(CTextOutput&, const std::string&),
                        const std::string& prefix);
    void WriteIodFile(CTextOutput& out, const std::string& prefix);
    void WriteHeaderFile(CTextOutput& out, const std::string& prefix);
};

// The unit build's writers (formats as in the machine's name and object lists; n counts from 1).
void WriteUnitObjectList(const CIdDict& ids, const std::string& prefix, CTextOutput& out);
void WriteUnitCommandList(const CIdDict& ids, const CInputDict& inputs, const std::string& prefix,
                          CTextOutput& out);
void WriteUnitObjectEnum(const CIdDict& ids, const std::string& prefix, CTextOutput& out);
void WriteUnitCommandEnums(const CIdDict& ids, const CInputDict& inputs, const std::string& prefix,
                           CTextOutput& out);

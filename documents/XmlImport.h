#pragma once
// The import of one machine or unit file, as the application's Import command runs it once the
// file is chosen: the file is loaded, its "VFSM" element decides the kind of document, and a new
// document of that kind reads it.

#include "documents/IdDoc.h"

#include <memory>
#include <string>

class CXmlDoc;
class CXmlNode;

// A new document that its caller owns rather than its frame.
template <class Doc> std::unique_ptr<Doc> NewDocument() {
    auto doc = std::make_unique<Doc>();
    doc->m_bAutoDelete = FALSE;
    return doc;
}

// Reads the element into the fresh document; a node the reader needed and did not find is a
// refusal like any other.
bool ReadInto(CIdDoc& doc, CXmlNode& element);

// The "vfsmml" root of a loaded file, when it has a first element; false otherwise.
bool FindVfsmmlRoot(const CXmlDoc& file, CXmlNode& root);

// Parses the file to be imported; false after the message box that says it cannot be opened.
bool LoadXmlForImport(const std::string& xmlPath, CXmlDoc& file);

// The rule for texts that windows-1250 cannot hold, applied before anything is read: a name (any
// text but a description and an object's texts such as an alarm text or a format) refuses the import with a
// message naming the element and the text; a free text keeps "?" for what it lost, with one warning per
// element. False after the refusal.
bool AcceptImportedTexts(const CXmlDoc& file);

// Whether a "vfsmml" root says project="true" (any case): the file holds a project.
bool IsProjectXml(const CXmlNode& root);
// The same of a loaded file; false when it has no "vfsmml" root.
bool IsProjectXml(const CXmlDoc& file);

// The new document (modified, not saved, without a path), or null after the message box that says
// why. A machine has its template commands resolved. A failed import leaves nothing behind: the
// document is discarded, its lock released and the current object-id dictionary put back.
std::unique_ptr<CIdDoc> ImportXmlDocument(const std::string& xmlPath);
// The same, parsed into the caller's file, which the caller may keep past the import.
std::unique_ptr<CIdDoc> ImportXmlDocument(const std::string& xmlPath, CXmlDoc& file);
// The same, from a file the caller has loaded already (a load that failed is the caller's to report).
// The path names the file in messages.
std::unique_ptr<CIdDoc> ImportLoadedXmlDocument(const std::string& xmlPath, const CXmlDoc& file);

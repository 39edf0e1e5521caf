#pragma once
// The import of one machine or unit file, as the application's Import command runs it once the
// file is chosen: the file is loaded, its "VFSM" element decides the kind of document, and a new
// document of that kind reads it.

#include "documents/IdDoc.h"

#include <memory>
#include <string>

class CXmlDoc;
class CXmlNode;

// The "vfsmml" root of a loaded file, when it has a first element; false otherwise.
bool FindVfsmmlRoot(const CXmlDoc& file, CXmlNode& root);

// The new document (modified, not saved, without a path), or null after the message box that says
// why. A machine has its template commands resolved. A failed import leaves nothing behind: the
// document is discarded, its lock released and the current object-id dictionary put back.
std::unique_ptr<CIdDoc> ImportXmlDocument(const std::string& xmlPath);
// The same, parsed into the caller's file, which the caller may keep past the import.
std::unique_ptr<CIdDoc> ImportXmlDocument(const std::string& xmlPath, CXmlDoc& file);

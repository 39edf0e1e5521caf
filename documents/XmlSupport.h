#pragma once
// What the XML exports of the documents share: the support files the program ships beside itself
// ("vfsmml.dtd" and "vfsmml.xsl"), which are copied next to every XML file, and the writing of an
// XML file as a whole.

#include "platform/core/Types.h"

#include <functional>
#include <string>

class CXMLWriter;
class CXmlNode;

// The directory of the running program; empty when it cannot be found.
std::string GetProgramDirectory();
// Where the program finds its support files: its own directory, or the shared data directory of an
// installation (../share/pendral beside it) when only that one holds them.
std::string GetXmlSupportDirectory();

// Copies the support files through the application into the directory of the XML file; when that
// fails the user is told (message 9701) and the export goes on without them.
void CopyXmlSupportFilesFor(const std::string& xmlPath);

// The declaration and stylesheet lines that every vfsmml file begins with.
void WriteXmlFrameHead(CXMLWriter& writer);

// Writes the file through the body and replaces the file whole only when the body succeeded and
// every byte was written; otherwise an old file stays as it was. FALSE on failure.
// Bytes that windows-1250 leaves undefined are written as "?", and the user is told once (9721).
BOOL WriteXmlFile(const std::string& path, const std::function<BOOL(CXMLWriter&)>& body);

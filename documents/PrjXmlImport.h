#pragma once
// The project branch of the application's Import command, once the XML file and the destination
// folder are chosen: a new project reads the file, its machines and units become member files in
// the folder, and the project file is saved beside them.

#include <memory>
#include <string>

class CPrjDoc;
class CXmlDoc;

// A name from an imported file that may name a file in the chosen folder: not empty, without a
// separator of either system, "..", a drive's colon or a control character.
bool IsSafeImportName(const std::string& name);

// Imports the project into the folder. An existing project or member file is replaced only after
// the user said Yes to it; No ends the import before anything is written. Returns the project,
// saved and current; or null after the message that says why, with every file it created removed
// again (a file replaced after a Yes stays as written).
std::unique_ptr<CPrjDoc> ImportXmlProject(const std::string& xmlPath, const std::string& folder);
// The same, from a file the caller has loaded already (a load that failed is the caller's to report).
std::unique_ptr<CPrjDoc> ImportLoadedXmlProject(const CXmlDoc& file, const std::string& folder);

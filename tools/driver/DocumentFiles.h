#pragma once
// Opening the machine, unit and template files (.fsm, .unt, .tml) as documents without a window, for the
// commands that work on any of them.

#include <iosfwd>
#include <memory>
#include <string>

class CPrefixDoc;

namespace driver {

// The kind of document a file name asks for by its extension: "fsm", "unt", "tml"; empty otherwise.
std::string KindOfPath(const std::string& path);
// A new, empty document of that kind (not deleting itself); null for an unknown kind.
std::unique_ptr<CPrefixDoc> MakeDocument(const std::string& kind);
// The file opened as the document its extension names, under its absolute path; null when it cannot
// be, after the line "pendral-driver: <where><path>: <reason>" on err (where: "save: ", say; the UI
// has shown the program's own message).
std::unique_ptr<CPrefixDoc> OpenDocumentFile(const std::string& path, const std::string& where,
                                             std::ostream& err);
// The path made absolute and normal, as the document framework keeps it.
std::string AbsolutePath(const std::string& path);

} // namespace driver

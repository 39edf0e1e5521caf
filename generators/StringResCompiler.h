#pragma once
// The string-resource compiler: "StringRes.txt" becomes the binary table of texts "StringRes.src"
// that the run-time library loads, and "resource.h", which defines one number per name. The high
// word of every number is the table's check sum, so a header and a table can be told to belong
// together.

#include "documents/ResStringDoc.h"

#include <string>
#include <vector>

class CArrayForPrjMessages;

enum : int {
    STRRES_OK = 0,
    STRRES_TABLE_FAILED = 1,
    STRRES_HEADER_FAILED = 2,
    STRRES_TOO_MANY = 3,
    STRRES_NO_INPUT = 4,
};

// The entries of the text as the compiler reads it: comments start with "#" or ";", the text is the
// rest of the line after the name and its blanks (trailing blanks included), with the escapes
// backslash-backslash, backslash-n and backslash-t resolved. Equal names give two entries.
std::vector<CResString> ParseStringResources(const std::string& text);

// Compiles the input into the table and the header; one of the codes above. Each failure, and each
// name defined more than once (compared exactly), is an error in the message list when one is given;
// duplicates do not stop the compilation. A failure replaces neither output file. entries, when
// given, receives what was parsed (empty when the input could not be read).
int CompileStringResources(const std::string& inputPath, const std::string& tablePath,
                           const std::string& headerPath, CArrayForPrjMessages* messages = nullptr,
                           std::vector<CResString>* entries = nullptr);

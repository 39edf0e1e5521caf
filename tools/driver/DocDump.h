#pragma once
// The kinds of document file that `dump` knows. Each kind registers the members it writes
// after the common ones ("file", "kind", "version", "prefix"), from a file of its own.

#include <string>

class CPrefixDoc;

namespace driver {

class JsonWriter;

// Writes the kind's members into the open top-level object.
using DumpFunction = void (*)(CPrefixDoc& doc, JsonWriter& json);

struct DumpRegistrar {
    DumpRegistrar(const std::string& kind, DumpFunction dump);
};

// The function registered for the kind ("fsm", "unt", "tml"), or null.
DumpFunction FindDumpFunction(const std::string& kind);

} // namespace driver

#pragma once
// The builds of the documents live in the generators, a layer above the documents. Each registers
// the build of its document kind here at start-up, and a document's Build runs what is registered.

class CPrefixDoc;

// 0 on success, 1 on failure (a unit's build: 2 when only its XML export failed).
using DocBuildFunction = int (*)(CPrefixDoc& doc);

// A later registration for the same kind replaces the earlier one. Returns true, so that a static
// bool can run it.
bool RegisterDocBuilder(int docKind, DocBuildFunction build);
// The build registered for the document's kind; 1, with a message, when none is.
int RunDocBuilder(CPrefixDoc& doc);

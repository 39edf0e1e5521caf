#pragma once
// The build of a machine document: the grammar check of its cells, then its files under its output
// base path (beside the file, or in the project's configuration directory for a member).

class CPrefixDoc;

// 0 when every file was written, 1 when the build failed.
int BuildFsmDoc(CPrefixDoc& doc);

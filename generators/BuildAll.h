#pragma once
// "Build all" without its wait cursor and message window: the configuration, every member of the
// project in its order, and "spec.cpp" beside the configuration file with every generated table.

#include "documents/OpenMemberDocs.h"
#include "platform/core/Types.h"

#include <ctime>
#include <string>

class CPrjDoc;

// The documents open in windows (null: none) are built as they are; the others are opened without
// a window one at a time, for the project's XML and again for the member's build, and closed after
// each.
// TRUE only when every member built and exported and "spec.cpp" was written whole and correct; the
// status text then says so. Every failure is a message in the project's list. The date is the one
// that the file's comment names (null: today).
BOOL BuildAll(CPrjDoc& project, IOpenMemberDocs* openDocs = nullptr, const std::tm* date = nullptr);

#pragma once
// "Build all" without its wait cursor and message window: the configuration, every member of the
// project in its order, and "spec.cpp" beside the configuration file with every generated table.

#include "platform/core/Types.h"

#include <ctime>
#include <string>

class CPrefixDoc;
class CPrjDoc;

// The member documents that are open in windows; Build all builds those and opens the others
// without a window, closing them again.
class IOpenMemberDocs {
public:
    virtual ~IOpenMemberDocs() = default;
    // The open document of the path, or null.
    virtual CPrefixDoc* FindOpenDocument(const std::string& path) = 0;
};

// TRUE only when every member built and exported and "spec.cpp" was written whole and correct; the
// status text then says so. Every failure is a message in the project's list. The date is the one
// that the file's comment names (null: today).
BOOL BuildAll(CPrjDoc& project, IOpenMemberDocs* openDocs = nullptr, const std::tm* date = nullptr);

#pragma once
// The member documents that are open (in windows, or loaded for a whole build), which the project's
// XML and "Build all" use instead of reading the member files again.

#include <string>

class CPrefixDoc;

class IOpenMemberDocs {
public:
    virtual ~IOpenMemberDocs() = default;
    // The open document of the path, or null.
    virtual CPrefixDoc* FindOpenDocument(const std::string& path) = 0;
};

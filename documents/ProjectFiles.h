#pragma once
// What the documents ask of the open project about its files, beyond ICurrentProject: whether a
// path is a member's, and where the generated files of a member go. The project document
// implements it beside ICurrentProject.

#include "platform/core/Types.h"

#include <string>

class IProjectFiles {
public:
    virtual ~IProjectFiles() = default;
    // TRUE when a member file has exactly this full path.
    virtual BOOL IsMemberPath(const std::string& fullPath) const = 0;
    // The project directory, ending with '/'; empty while the project is untitled.
    virtual std::string GetProjectDir() const = 0;
    // The path with its file name placed into the configuration or the XML directory.
    virtual std::string GetConfDir(const std::string& path) const = 0;
    virtual std::string GetXmlDir(const std::string& path) const = 0;
    // The path of another member that writes the same generated files as the member at the path;
    // empty when there is none.
    virtual std::string FindOutputClashPath(const std::string& fullPath) const {
        (void)fullPath;
        return {};
    }
};

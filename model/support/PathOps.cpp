#include "model/support/PathOps.h"

#include "platform/core/FileSystem.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

namespace {

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// A drive letter and a colon, as paths written on Windows begin.
bool StartsWithDrive(const std::string& path) {
    return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

} // namespace

std::string ToNativePath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    // "C:/dir" joined to anything would become a relative directory named "C:"; under the root it
    // names a place that does not exist here, and a relocation still finds its last component.
    if (StartsWithDrive(path))
        path.insert(path.begin(), '/');
    return path;
}

void SplitPath(const std::string& path, std::string& directory, std::string& fileName) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        directory.clear();
        fileName = path;
        return;
    }
    directory = path.substr(0, slash + 1);
    fileName = path.substr(slash + 1);
}

void GetFileBaseName(const std::string& path, std::string& out) {
    std::string directory;
    std::string fileName;
    SplitPath(path, directory, fileName);
    const std::size_t dot = fileName.rfind('.');
    out = dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

std::string RemoveExtension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot != std::string::npos && dot > 0 && (slash == std::string::npos || dot > slash))
        return path.substr(0, dot);
    return path;
}

bool FileExists(const std::string& path) {
    return PathExists(path);
}

std::string GetDirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    // A file in the root has the root as its directory, not "no directory".
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

void PlaceFileInDir(std::string& path, const std::string& directorySetting) {
    path = ToNativePath(path);
    std::string dir = ToNativePath(directorySetting);
    if (dir.empty())
        return;
    if (dir.back() != '/')
        dir += '/';
    std::string directory;
    std::string fileName;
    SplitPath(path, directory, fileName);
    if (directory.empty())
        path = dir + path;
    else if (dir.front() == '/')
        path = dir + fileName;
    else
        path = directory + dir + fileName;
}

BOOL RelocateDirectory(const std::string& newBase, std::string& directory) {
    const std::string base = WithoutTrailingSlashes(newBase);
    const std::string dir = WithoutTrailingSlashes(directory);
    const std::size_t baseSlash = base.rfind('/');
    const std::size_t dirSlash = dir.rfind('/');
    std::string last = dirSlash == std::string::npos ? dir : dir.substr(dirSlash + 1);
    // A root (a drive of a file from Windows included) has no name to look for beside the base.
    if (StartsWithDrive(last) && last.size() == 2)
        last.clear();
    // A relative base without a parent keeps the result relative.
    std::string result = baseSlash == std::string::npos ? std::string() : base.substr(0, baseSlash) + '/';
    if (!last.empty())
        result += last + '/';
    directory = result.empty() ? "./" : result;
    return TRUE;
}

BOOL CreateDirectoryPath(const std::string& path) {
    std::string current;
    std::size_t begin = 0;
    if (!path.empty() && path.front() == '/') {
        current = "/";
        begin = 1;
    }
    while (begin < path.size()) {
        std::size_t end = path.find('/', begin);
        if (end == std::string::npos)
            end = path.size();
        if (end > begin) { // "a//b" has an empty component
            current.append(path, begin, end - begin);
            if (MakeDirectory(current) != 0)
                return FALSE;
            current += '/';
        }
        begin = end + 1;
    }
    return TRUE;
}

BOOL EnsureFileDirectory(const std::string& filePath) {
    const std::size_t slash = filePath.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return TRUE;
    const std::string directory = filePath.substr(0, slash);
    const int err = MakeDirectory(directory);
    if (err == 0)
        return TRUE;
    if (err == ENOENT)
        return CreateDirectoryPath(directory);
    return FALSE;
}

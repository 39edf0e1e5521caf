#pragma once
// Operations on file paths that the documents, the project and the builds share. Paths are native
// ('/' separates directories, an absolute path starts with '/'); a path that a file written on
// Windows stores is turned into one with ToNativePath where it is read. Paths are compared exactly.

#include "platform/core/Types.h"

#include <string>

// Backslashes become '/'; a path that begins with a drive ("C:") gets a '/' before it, so that it
// stays absolute (a place that does not exist here) instead of being joined as a relative path.
std::string ToNativePath(std::string path);

// directory = the path up to and including its last '/', file name = the rest; without a '/' the
// directory is empty and the file name the whole path.
void SplitPath(const std::string& path, std::string& directory, std::string& fileName);

// The file name of the path without its extension (the text before the file name's last ".").
void GetFileBaseName(const std::string& path, std::string& out);

// The path without the extension of its last element (from the last "." on); a point in a directory
// name or at the path's start begins none.
std::string RemoveExtension(const std::string& path);

// Whether anything, a file or a directory, is at the path.
bool FileExists(const std::string& path);

// The path up to its last '/', without it; "/" for a file in the root; empty without a '/'.
std::string GetDirectoryOf(const std::string& path);

// Places the file into the directory setting: an empty setting leaves the path, an absolute setting
// takes the file name, a relative one goes between the path's directory and its file name.
void PlaceFileInDir(std::string& path, const std::string& directorySetting);

// The directory's last component under the parent of the new base: for base /new/proj/ and
// directory /old/units/ the result is /new/units/. Both end with '/'. A root directory (or a drive
// root) has no last component: the result is the parent itself. TRUE.
BOOL RelocateDirectory(const std::string& newBase, std::string& directory);

// Creates the directory and every missing parent; FALSE when one cannot be made (or a file stands
// where a directory should be).
BOOL CreateDirectoryPath(const std::string& path);

// Makes sure the directory of a file exists, creating what is missing; FALSE when it cannot.
BOOL EnsureFileDirectory(const std::string& filePath);

#pragma once
// The file system's side of a path. Inside the program a path is model text in windows-1250, as the
// stored files hold it; the file system names files in UTF-8. Every call on a path goes through
// here (or through the files of File.h, which use it), so that the conversion happens in one place.
// The program's own folders (installation, settings, help, lock and temporary files) never become
// model text: they are used in the system's form with the calls marked so.

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

// The file system's name of a model path, and the model text of a system name (lost: a character
// that windows-1250 cannot hold became "?"; where a path enters, RefuseUnheldPath says so first).
std::string SystemPath(std::string_view modelPath);
std::string ModelPath(std::string_view systemPath, bool* lost = nullptr);

// Whether the text is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

// Whether anything, a file or a directory, is at the path.
bool PathExists(const std::string& path);
bool IsDirectoryPath(const std::string& path);
bool IsRegularFilePath(const std::string& path);
// False when there is no file at the path.
bool GetFileSize(const std::string& path, std::uintmax_t& size);
bool GetFileWriteTime(const std::string& path, std::time_t& time);
// 0 when the directory was made or is there; otherwise the errno of the failure (ENOTDIR when a
// file of that name stands there).
int MakeDirectory(const std::string& path);
// Removes a file; false when there was none or it could not be removed.
bool RemoveFilePath(const std::string& path);
// The current directory as model text, and a change of it.
std::string GetCurrentDirectoryPath();
bool SetCurrentDirectoryPath(const std::string& path);
// The absolute form of the path against the current directory (the path as given when it fails).
std::string AbsolutePath(const std::string& path);

// A path stored by an earlier build may hold the file system's UTF-8 bytes where windows-1250 is
// meant. When nothing is at the path under its windows-1250 reading, but the path is valid UTF-8 and
// exists so, its windows-1250 form is returned; otherwise the path as it stands.
std::string ResolveStoredPath(const std::string& path);

// Whether the file at the path may be written (false when there is none).
bool IsWritablePath(const std::string& path);

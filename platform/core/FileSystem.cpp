/*
 * Lets callers name files by model text: a path becomes the system's bytes through SystemPath just
 * before the POSIX call, and the current directory comes back through ModelPath. Failures are told
 * by the return value: false, an errno, an empty string or the path unchanged. No state is kept
 * here, but relative paths depend on the process's current directory.
 */
#include "platform/core/FileSystem.h"

#include "platform/core/CodePage.h"

#include <cerrno>
#include <climits>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool Stat(const std::string& path, struct stat& st) {
    return ::stat(SystemPath(path).c_str(), &st) == 0;
}

} // namespace

std::string SystemPath(std::string_view modelPath) {
    // ASCII bytes are the same in both encodings, so such a path needs no conversion.
    return IsAscii(modelPath) ? std::string(modelPath) : Utf8FromWindows1250(modelPath);
}

std::string ModelPath(std::string_view systemPath, bool* lost) {
    return CodePageFromUtf8(systemPath, CodePage::Windows1250, lost);
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Length 0 refuses bytes that cannot start a character: 80 to BF, C0, C1 and F5 upwards.
        // So C5 99 passes as one character of two bytes, while a lone F8 fails.
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                                : lead >= 0xF0 && lead < 0xF5   ? 4
                                                                                : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

bool PathExists(const std::string& path) {
    struct stat st {};
    return Stat(path, st);
}

bool IsDirectoryPath(const std::string& path) {
    struct stat st {};
    return Stat(path, st) && S_ISDIR(st.st_mode);
}

bool IsRegularFilePath(const std::string& path) {
    struct stat st {};
    return Stat(path, st) && S_ISREG(st.st_mode);
}

bool GetFileSize(const std::string& path, std::uintmax_t& size) {
    struct stat st {};
    if (!Stat(path, st) || S_ISDIR(st.st_mode))
        return false;
    size = static_cast<std::uintmax_t>(st.st_size);
    return true;
}

bool GetFileWriteTime(const std::string& path, std::time_t& time) {
    struct stat st {};
    if (path.empty() || !Stat(path, st))
        return false;
    time = st.st_mtime;
    return true;
}

int MakeDirectory(const std::string& path) {
    if (::mkdir(SystemPath(path).c_str(), 0777) == 0)
        return 0;
    const int err = errno;
    // EEXIST does not say what stands there; a second look tells a directory, which counts as
    // success, from a file.
    if (err == EEXIST)
        return IsDirectoryPath(path) ? 0 : ENOTDIR;
    return err;
}

bool RemoveFilePath(const std::string& path) {
    return ::unlink(SystemPath(path).c_str()) == 0;
}

std::string GetCurrentDirectoryPath() {
    std::error_code ec;
    const std::filesystem::path current = std::filesystem::current_path(ec);
    return ec ? std::string() : ModelPath(current.string());
}

bool SetCurrentDirectoryPath(const std::string& path) {
    return ::chdir(SystemPath(path).c_str()) == 0;
}

std::string AbsolutePath(const std::string& path) {
    if (path.empty() || path.front() == '/')
        return path;
    const std::string current = GetCurrentDirectoryPath();
    if (current.empty())
        return path;
    // The root already ends in a slash: "/" and "a" give "/a".
    return current.back() == '/' ? current + path : current + "/" + path;
}

std::string ResolveStoredPath(const std::string& path) {
    if (path.empty() || IsAscii(path) || PathExists(path) || !IsValidUtf8(path))
        return path;
    struct stat st {};
    // The raw bytes go to stat, since SystemPath would read them as windows-1250 and encode them a
    // second time.
    if (::stat(path.c_str(), &st) != 0)
        return path;
    bool lost = false;
    const std::string model = ModelPath(path, &lost);
    // With a character lost, the "?" would name another file, so the path stays. Otherwise C5 99
    // becomes F8, which SystemPath turns back into C5 99.
    return lost ? path : model;
}

bool IsWritablePath(const std::string& path) {
    return ::access(SystemPath(path).c_str(), W_OK) == 0;
}

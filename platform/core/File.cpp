#include "platform/core/File.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kChunk = 64 * 1024;
// A large file's disk writes are started every so many bytes.
constexpr std::uint64_t kWriteBackStep = 1024 * 1024;

std::atomic<std::int64_t> s_failWritesAfter{-1};
std::mutex s_failReplaceLock;
std::string s_failReplaceFor;

mode_t CurrentUmask() {
    // Asking the kernel avoids umask()'s set-and-restore, which races with other threads.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

[[noreturn]] void ThrowErrno(int err, const std::string& path) {
    throw CFileException(CFileException::CauseFromErrno(err), err, path);
}

} // namespace

std::string FullPath(const std::string& path) {
    if (path.empty())
        return path;
    return fs::path(AbsolutePath(path)).lexically_normal().string();
}

// --- CDiskFile ---

CDiskFile::CDiskFile(const std::string& path, PathForm form) {
    // A file of the program's own is named in messages as any other.
    m_strFilePath = FullPath(form == PathForm::System ? ModelPath(path) : path);
    const std::string systemPath = form == PathForm::System ? path : SystemPath(path);
    // Non-blocking so that opening a FIFO cannot hang; only regular files are accepted below.
    m_fd = ::open(systemPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (m_fd < 0)
        ThrowErrno(errno, m_strFilePath);
    struct stat st {};
    int cause = CFileException::none;
    int err = 0;
    if (::fstat(m_fd, &st) != 0) {
        err = errno;
        cause = CFileException::CauseFromErrno(err);
    } else if (S_ISDIR(st.st_mode)) {
        err = EISDIR;
        cause = CFileException::accessDenied;
    } else if (!S_ISREG(st.st_mode)) {
        cause = CFileException::invalidFile;
    }
    if (cause != CFileException::none) {
        ::close(m_fd);
        m_fd = -1;
        throw CFileException(cause, err, m_strFilePath);
    }
    m_length = static_cast<std::uint64_t>(st.st_size);
}

CDiskFile::~CDiskFile() {
    Close();
}

std::size_t CDiskFile::Read(void* buffer, std::size_t count) {
    if (m_fd < 0)
        throw CFileException(CFileException::invalidFile, EBADF, m_strFilePath);
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        ssize_t n = ::read(m_fd, out + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno, m_strFilePath);
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    m_position += done;
    return done;
}

void CDiskFile::Write(const void*, std::size_t) {
    throw CFileException(CFileException::accessDenied, EBADF, m_strFilePath);
}

std::uint64_t CDiskFile::GetPosition() const {
    return m_position;
}

std::uint64_t CDiskFile::GetLength() const {
    return m_length;
}

void CDiskFile::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

// --- CSafeFile ---

namespace {

// Makes a rename in the folder durable; a failure here no longer endangers the old or the new file.
void SyncFolder(const std::string& folder) {
    int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

void SyncFolderOf(const std::string& path) {
    SyncFolder(fs::path(path).parent_path().string());
}

// Closes the descriptor on a thread of its own, so that the caller does not wait for what the close
// sets off; without a thread, here.
void CloseAside(int fd) {
    try {
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::system_error&) {
        ::close(fd);
    }
}

} // namespace

CSafeFile::CSafeFile(const std::string& targetPath) {
    m_strFilePath = FullPath(targetPath);
    fs::path target(SystemPath(m_strFilePath));
    if (m_strFilePath.empty() || !target.has_filename())
        throw CFileException(CFileException::badPath, ENOENT, m_strFilePath);

    m_renameTarget = target.string();
    std::error_code ec;
    if (fs::is_symlink(target, ec)) {
        fs::path real = fs::canonical(target, ec);
        if (!ec)
            m_renameTarget = real.string();
    }
    struct stat st {};
    if (::stat(m_renameTarget.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        throw CFileException(CFileException::accessDenied, EISDIR, m_strFilePath);
    // Renaming would replace a write-protected file too; writing it in place would be refused.
    if (::access(m_renameTarget.c_str(), W_OK) != 0 && errno != ENOENT)
        ThrowErrno(errno, m_strFilePath);

    fs::path real(m_renameTarget);
    // Keep the temporary name within the file system's name limit for long target names.
    std::string name = real.filename().string().substr(0, 200);
    std::string pattern = (real.parent_path() / ("." + name + ".XXXXXX")).string();
    m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_fd < 0)
        ThrowErrno(errno, m_strFilePath);
    m_tempPath = pattern;
    m_buffer.reserve(kChunk);
}

CSafeFile::~CSafeFile() {
    if (!m_committed)
        Discard();
}

void CSafeFile::InjectWriteFailureAfter(std::int64_t bytes) {
    s_failWritesAfter = bytes;
}

void CSafeFile::InjectReplaceFailureFor(const std::string& targetPath) {
    const std::lock_guard<std::mutex> lock(s_failReplaceLock);
    s_failReplaceFor = targetPath;
}

void CSafeFile::Fail(int cause, int err) {
    m_failedCause = cause;
    m_failedErrno = err;
    throw CFileException(cause, err, m_strFilePath);
}

std::size_t CSafeFile::Read(void*, std::size_t) {
    throw CFileException(CFileException::accessDenied, EBADF, m_strFilePath);
}

void CSafeFile::Write(const void* buffer, std::size_t count) {
    if (m_fd < 0)
        throw CFileException(CFileException::invalidFile, EBADF, m_strFilePath);
    if (m_failedCause != 0)
        throw CFileException(m_failedCause, m_failedErrno, m_strFilePath);
    std::int64_t limit = s_failWritesAfter.load(std::memory_order_relaxed);
    if (limit >= 0 && m_position + count > static_cast<std::uint64_t>(limit)) {
        std::uint64_t allowed = static_cast<std::uint64_t>(limit) > m_position ? limit - m_position : 0;
        Append(buffer, static_cast<std::size_t>(allowed));
        Fail(CFileException::diskFull, ENOSPC);
    }
    Append(buffer, count);
}

void CSafeFile::Append(const void* buffer, std::size_t count) {
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    if (m_buffer.size() + count > kChunk)
        FlushBuffer();
    if (count >= kChunk)
        WriteAll(bytes, count);
    else
        m_buffer.insert(m_buffer.end(), bytes, bytes + count);
    m_position += count;
    if (m_position - m_buffer.size() >= m_writtenBack + kWriteBackStep)
        StartWriteBack();
}

// The disk writes of what the file holds so far start now, while the rest is being made, so that
// the flush to disk on Commit has less to wait for. A failure shows there.
void CSafeFile::StartWriteBack() {
    const std::uint64_t inFile = m_position - m_buffer.size();
    ::sync_file_range(m_fd, static_cast<off_t>(m_writtenBack), static_cast<off_t>(inFile - m_writtenBack),
                      SYNC_FILE_RANGE_WRITE);
    m_writtenBack = inFile;
}

void CSafeFile::WriteAll(const void* buffer, std::size_t count) {
    const auto* bytes = static_cast<const char*>(buffer);
    while (count > 0) {
        ssize_t n = ::write(m_fd, bytes, count);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(CFileException::CauseFromErrno(errno), errno);
        }
        if (n == 0)
            Fail(CFileException::diskFull, ENOSPC);
        bytes += n;
        count -= static_cast<std::size_t>(n);
    }
}

void CSafeFile::FlushBuffer() {
    if (m_buffer.empty())
        return;
    // Cleared first: a failed write must not leave the same bytes to be written again.
    std::vector<std::uint8_t> pending;
    pending.swap(m_buffer);
    m_buffer.reserve(kChunk);
    WriteAll(pending.data(), pending.size());
}

std::uint64_t CSafeFile::GetPosition() const {
    return m_position;
}

std::uint64_t CSafeFile::GetLength() const {
    return m_position;
}

void CSafeFile::Flush() {
    if (m_fd < 0)
        throw CFileException(CFileException::invalidFile, EBADF, m_strFilePath);
    if (m_failedCause != 0)
        throw CFileException(m_failedCause, m_failedErrno, m_strFilePath);
    FlushBuffer();
}

void CSafeFile::Commit() {
    if (m_committed)
        return;
    SyncToDisk();
    Replace();
    SyncFolderOf(m_renameTarget);
}

void CSafeFile::SyncToDisk() {
    if (m_fd < 0)
        throw CFileException(CFileException::invalidFile, EBADF, m_strFilePath);
    Flush();
    if (::fsync(m_fd) != 0 && errno != EINVAL)
        Fail(CFileException::CauseFromErrno(errno), errno);

    // The replacement keeps the permissions (and, where allowed, the owner and group) of the file it
    // replaces.
    struct stat st {};
    mode_t mode;
    if (::stat(m_renameTarget.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
        if (::fchown(m_fd, st.st_uid, st.st_gid) != 0 &&
            ::fchown(m_fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
            // Another user's file in a group we are not in: the new file stays ours with our group.
        }
    } else {
        mode = 0666 & ~CurrentUmask();
    }
    if (::fchmod(m_fd, mode) != 0) {
        // Some file systems have no permission bits; the content matters more.
    }

    int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        Fail(CFileException::CauseFromErrno(errno), errno);
}

void CSafeFile::Replace() {
    if (m_failedCause != 0 || m_discarded)
        throw CFileException(m_failedCause != 0 ? m_failedCause : CFileException::invalidFile,
                             m_failedCause != 0 ? m_failedErrno : EBADF, m_strFilePath);
    {
        const std::lock_guard<std::mutex> lock(s_failReplaceLock);
        if (!s_failReplaceFor.empty() && s_failReplaceFor == m_strFilePath)
            Fail(CFileException::hardIO, EIO);
    }
    // The old file stays open across the rename and is let go by another thread: freeing a large
    // file would otherwise hold up the rename, and with it the caller, for as long as it takes.
    const int oldFile = ::open(m_renameTarget.c_str(), O_PATH | O_CLOEXEC);
    if (::rename(m_tempPath.c_str(), m_renameTarget.c_str()) != 0) {
        const int err = errno;
        if (oldFile >= 0)
            ::close(oldFile);
        Fail(CFileException::CauseFromErrno(err), err);
    }
    m_committed = true;
    if (oldFile >= 0)
        CloseAside(oldFile);
}

void CSafeFile::CommitTogether(const std::vector<CSafeFile*>& files) {
    std::vector<CSafeFile*> open;
    for (CSafeFile* file : files) {
        if (!file->m_committed)
            open.push_back(file);
    }
    // Each flush to disk waits for the file system's journal; waiting together, they share it.
    std::vector<std::exception_ptr> failures(open.size());
    const auto sync = [&](std::size_t i) {
        try {
            open[i]->SyncToDisk();
        } catch (...) {
            failures[i] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> helpers;
        for (std::size_t i = 1; i < open.size(); ++i) {
            try {
                helpers.emplace_back(sync, i);
            } catch (const std::system_error&) {
                sync(i); // no thread to be had: this one waits in turn
            }
        }
        if (!open.empty())
            sync(0);
    }

    std::exception_ptr failure;
    std::vector<std::string> folders;
    std::size_t done = 0;
    for (; done < open.size() && failure == nullptr; ++done) {
        try {
            if (failures[done] != nullptr)
                std::rethrow_exception(failures[done]);
            open[done]->Replace();
            const std::string folder = fs::path(open[done]->m_renameTarget).parent_path().string();
            if (std::find(folders.begin(), folders.end(), folder) == folders.end())
                folders.push_back(folder);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure != nullptr) {
        for (std::size_t i = done - 1; i < open.size(); ++i)
            open[i]->Discard();
    }
    for (const std::string& folder : folders)
        SyncFolder(folder);
    if (failure != nullptr)
        std::rethrow_exception(failure);
}

void CSafeFile::Discard() {
    if (m_committed || m_discarded)
        return;
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.empty())
        ::unlink(m_tempPath.c_str());
    m_discarded = true;
    m_buffer.clear();
}

// --- CFilesAside ---

CFilesAside::~CFilesAside() {
    Restore();
}

void CFilesAside::Keep(const std::string& path) {
    // A save replaces what a symbolic link points to; that is what is kept.
    std::string target = SystemPath(FullPath(path));
    std::error_code linkError;
    if (fs::is_symlink(target, linkError)) {
        const fs::path real = fs::canonical(target, linkError);
        if (!linkError)
            target = real.string();
    }
    for (const Entry& entry : m_entries)
        if (entry.target == target)
            return;
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) {
        if (errno != ENOENT)
            ThrowErrno(errno, FullPath(path));
        m_entries.push_back({target, {}});
        return;
    }
    // Beside the target, so that putting it back is a rename; the name kept short for long targets.
    const fs::path real(target);
    const std::string stem = (real.parent_path() / ("." + real.filename().string().substr(0, 200) + ".old")).string();
    for (int n = 0;; ++n) {
        std::string aside = stem + std::to_string(::getpid()) + "-" + std::to_string(n);
        if (::link(target.c_str(), aside.c_str()) == 0) {
            m_entries.push_back({target, aside});
            return;
        }
        if (errno == EEXIST)
            continue;
        // No links here: a copy serves.
        std::error_code ec;
        if (fs::copy_file(target, aside, ec)) {
            m_entries.push_back({target, aside});
            return;
        }
        if (ec != std::errc::file_exists)
            ThrowErrno(ec.value(), FullPath(path));
    }
}

void CFilesAside::Restore() {
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        struct stat target {};
        struct stat aside {};
        if (it->aside.empty()) {
            ::unlink(it->target.c_str());
        } else if (::stat(it->target.c_str(), &target) == 0 && ::stat(it->aside.c_str(), &aside) == 0 &&
                   target.st_dev == aside.st_dev && target.st_ino == aside.st_ino) {
            ::unlink(it->aside.c_str()); // never replaced; a rename between two links does nothing
        } else {
            ::rename(it->aside.c_str(), it->target.c_str());
        }
        SyncFolderOf(it->target);
    }
    m_entries.clear();
}

void CFilesAside::Release() {
    for (const Entry& entry : m_entries)
        if (!entry.aside.empty())
            ::unlink(entry.aside.c_str());
    m_entries.clear();
}

// --- CMemFile ---

CMemFile::CMemFile(std::vector<std::uint8_t> data) : m_data(std::move(data)) {}

std::size_t CMemFile::Read(void* buffer, std::size_t count) {
    std::size_t n = m_position < m_data.size() ? std::min(count, m_data.size() - m_position) : 0;
    if (n > 0)
        std::memcpy(buffer, m_data.data() + m_position, n);
    m_position += n;
    return n;
}

void CMemFile::Write(const void* buffer, std::size_t count) {
    if (count == 0)
        return;
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    if (m_position == m_data.size()) {
        m_data.insert(m_data.end(), bytes, bytes + count); // appending: no zero fill first
    } else {
        if (m_position + count > m_data.size())
            m_data.resize(m_position + count);
        std::memcpy(m_data.data() + m_position, bytes, count);
    }
    m_position += count;
}

std::vector<std::uint8_t> CMemFile::Detach() {
    std::vector<std::uint8_t> data;
    data.swap(m_data);
    m_position = 0;
    return data;
}

// --- CTextOutput ---

CTextOutput::CTextOutput(const std::string& targetPath)
    : m_own(std::make_unique<CSafeFile>(targetPath)), m_file(m_own.get()) {}

CTextOutput::CTextOutput(CFile& file) : m_file(&file) {}

CTextOutput::~CTextOutput() = default;

CTextOutput& CTextOutput::operator<<(std::string_view text) {
    std::size_t lf = text.find('\n');
    if (lf == std::string_view::npos) {
        m_file->Write(text.data(), text.size());
        return *this;
    }
    m_pending.clear();
    std::size_t start = 0;
    while (lf != std::string_view::npos) {
        m_pending.append(text.substr(start, lf - start));
        m_pending.append("\r\n");
        start = lf + 1;
        lf = text.find('\n', start);
    }
    m_pending.append(text.substr(start));
    m_file->Write(m_pending.data(), m_pending.size());
    return *this;
}

namespace {
template <class T> std::string_view FormatNumber(char (&buffer)[64], T value) {
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, static_cast<std::size_t>(result.ptr - buffer)};
}
} // namespace

CTextOutput& CTextOutput::operator<<(int value) {
    char buffer[64];
    return *this << FormatNumber(buffer, value);
}

CTextOutput& CTextOutput::operator<<(unsigned value) {
    char buffer[64];
    return *this << FormatNumber(buffer, value);
}

CTextOutput& CTextOutput::operator<<(long long value) {
    char buffer[64];
    return *this << FormatNumber(buffer, value);
}

CTextOutput& CTextOutput::operator<<(unsigned long long value) {
    char buffer[64];
    return *this << FormatNumber(buffer, value);
}

CTextOutput& CTextOutput::operator<<(double value) {
    // The same digits as "%g", but independent of the process locale (which the GUI sets).
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return *this << std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

void CTextOutput::WriteRaw(std::string_view bytes) {
    m_file->Write(bytes.data(), bytes.size());
}

void CTextOutput::Flush() {
    m_file->Flush();
}

void CTextOutput::Close() {
    if (m_own)
        m_own->Commit();
    else
        m_file->Flush();
}

const std::string& CTextOutput::GetFilePath() const {
    return m_file->GetFilePath();
}

// --- CTextInput ---

CTextInput::CTextInput(const std::string& path) {
    std::vector<std::uint8_t> data = ReadWholeFile(path);
    m_text.assign(data.begin(), data.end());
}

CTextInput CTextInput::FromText(std::string text) {
    CTextInput input;
    input.m_text = std::move(text);
    return input;
}

bool CTextInput::ReadLine(std::string& line) {
    if (m_position >= m_text.size())
        return false;
    std::size_t lf = m_text.find('\n', m_position);
    std::size_t end = lf == std::string::npos ? m_text.size() : lf;
    std::size_t lineEnd = end;
    if (lf != std::string::npos && lineEnd > m_position && m_text[lineEnd - 1] == '\r')
        --lineEnd;
    line.assign(m_text, m_position, lineEnd - m_position);
    m_position = lf == std::string::npos ? m_text.size() : lf + 1;
    return true;
}

// --- whole files ---

std::vector<std::uint8_t> ReadWholeFile(const std::string& path, PathForm form) {
    CDiskFile file(path, form);
    std::vector<std::uint8_t> data;
    // Room for the check for more below, so that the whole content is not moved for it.
    data.reserve(static_cast<std::size_t>(file.GetLength()) + kChunk);
    data.resize(static_cast<std::size_t>(file.GetLength()));
    data.resize(file.Read(data.data(), data.size()));
    // The file may have grown since it was opened: read on to its real end.
    for (;;) {
        std::size_t old = data.size();
        data.resize(old + kChunk);
        std::size_t n = file.Read(data.data() + old, kChunk);
        data.resize(old + n);
        if (n == 0)
            break;
    }
    return data;
}

void WriteWholeFile(const std::string& path, const void* data, std::size_t size) {
    CSafeFile file(path);
    file.Write(data, size);
    file.Commit();
}

#pragma once
// Files: a binary file on disk, a file in memory, the safe writer that replaces its target only when
// complete, and text streams that write CR LF line ends and read CR LF or LF.
// Every path here is model text (windows-1250), converted to the file system's name through
// FileSystem.h, unless a PathForm::System says it is the system's own.

#include "platform/core/Types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The byte-stream interface an archive reads and writes. Failures throw CFileException.
class CFile {
public:
    virtual ~CFile() = default;

    // Reads up to count bytes; fewer only at the end of the file.
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    virtual void Write(const void* buffer, std::size_t count) = 0;
    virtual std::uint64_t GetPosition() const = 0;
    virtual std::uint64_t GetLength() const = 0;
    virtual void Flush() {}
    virtual void Close() {}

    // The full path of the file (for a safe writer: the target, never the temporary file).
    const std::string& GetFilePath() const { return m_strFilePath; }
    void SetFilePath(std::string path) { m_strFilePath = std::move(path); }

protected:
    std::string m_strFilePath;
};

// How a path is spelled: as model text (windows-1250), or in the file system's form, which only the
// program's own folders use.
enum class PathForm { Model, System };

// An existing file opened for reading. Throws CFileException when it cannot be opened.
class CDiskFile : public CFile {
public:
    explicit CDiskFile(const std::string& path, PathForm form = PathForm::Model);
    ~CDiskFile() override;
    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* buffer, std::size_t count) override; // throws: opened for reading
    std::uint64_t GetPosition() const override;
    std::uint64_t GetLength() const override;
    void Close() override;

private:
    int m_fd = -1;
    std::uint64_t m_position = 0;
    std::uint64_t m_length = 0;
};

// Writes go to a temporary file beside the target; Commit flushes it to disk and renames it over the
// target. Without Commit (a failure, an exception) the temporary file is removed and the target stays
// as it was.
class CSafeFile : public CFile {
public:
    explicit CSafeFile(const std::string& targetPath);
    ~CSafeFile() override;                                      // discards when not committed
    std::size_t Read(void* buffer, std::size_t count) override; // throws: opened for writing
    void Write(const void* buffer, std::size_t count) override;
    std::uint64_t GetPosition() const override;
    std::uint64_t GetLength() const override;
    void Flush() override;
    void Commit();
    void Discard();
    // Commits the files in their order, as one Commit after another would, but their flushes to
    // disk run at once and each folder is flushed once. At the first file that fails, it and the
    // files after it are discarded (their targets stay as they were) and its failure is thrown.
    static void CommitTogether(const std::vector<CSafeFile*>& files);
    bool IsCommitted() const { return m_committed; }
    const std::string& GetTempPath() const { return m_tempPath; } // in the file system's form

    // Test seam: every write after this many bytes fails as a full disk would.
    static void InjectWriteFailureAfter(std::int64_t bytes); // -1: off
    // Test seam: replacing the target at this full path fails as a disk error would (empty: off).
    static void InjectReplaceFailureFor(const std::string& targetPath);

private:
    int m_fd = -1;
    std::string m_tempPath;
    std::string m_renameTarget; // the target with symbolic links resolved, so that a link stays a link
    std::uint64_t m_position = 0;
    bool m_committed = false;
    bool m_discarded = false;
    // A write that failed once fails the file for good: a later Commit must not publish a torn file.
    int m_failedCause = 0;
    int m_failedErrno = 0;
    std::vector<std::uint8_t> m_buffer;
    std::uint64_t m_writtenBack = 0; // bytes of the file whose writing to disk has been started
    void FlushBuffer();
    void StartWriteBack();
    void SyncToDisk(); // the first half of Commit: flushed, on disk and closed
    void Replace();    // the second half: the temporary file replaces the target
    void Append(const void* buffer, std::size_t count);
    void WriteAll(const void* buffer, std::size_t count);
    [[noreturn]] void Fail(int cause, int err);
};

// The old contents of files that a set of saves replaces one by one: kept aside (a second link beside
// each, or a copy where the file system has no links) until the whole set is in place, and put back
// when it is not, so that a failure midway leaves no folder half old, half new.
class CFilesAside {
public:
    CFilesAside() = default;
    ~CFilesAside(); // restores unless released
    CFilesAside(const CFilesAside&) = delete;
    CFilesAside& operator=(const CFilesAside&) = delete;

    // Keeps what the path holds now; a path without a file is removed again on Restore. Throws
    // CFileException when the old content cannot be kept.
    void Keep(const std::string& path);
    // Every kept file back as it was, every file that did not exist removed.
    void Restore();
    // The set is in place: the old contents go.
    void Release();

private:
    struct Entry {
        std::string target;
        std::string aside; // empty: there was no file
    };
    std::vector<Entry> m_entries;
};

// A file in memory, for tests, clipboard data and archives that never touch the disk.
class CMemFile : public CFile {
public:
    CMemFile() = default;
    explicit CMemFile(std::vector<std::uint8_t> data);
    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* buffer, std::size_t count) override;
    std::uint64_t GetPosition() const override { return m_position; }
    std::uint64_t GetLength() const override { return m_data.size(); }
    void SeekToBegin() { m_position = 0; }
    const std::vector<std::uint8_t>& Data() const { return m_data; }
    std::vector<std::uint8_t> Detach();

private:
    std::vector<std::uint8_t> m_data;
    std::size_t m_position = 0;
};

// An output text stream: every "\n" becomes CR LF; numbers in the C library's default forms.
// Over a safe file it replaces its target on Close; a failed write throws CFileException.
class CTextOutput {
public:
    explicit CTextOutput(const std::string& targetPath); // a safe file of its own
    explicit CTextOutput(CFile& file);                   // any file, not owned
    ~CTextOutput();                                      // without Close: discards an own file

    CTextOutput& operator<<(std::string_view text);
    CTextOutput& operator<<(const char* text) { return *this << std::string_view(text); }
    CTextOutput& operator<<(const std::string& text) { return *this << std::string_view(text); }
    CTextOutput& operator<<(char c) { return *this << std::string_view(&c, 1); }
    CTextOutput& operator<<(int value);
    CTextOutput& operator<<(unsigned value);
    CTextOutput& operator<<(long long value);
    CTextOutput& operator<<(unsigned long long value);
    CTextOutput& operator<<(double value); // "%g": six significant digits
    // The bytes as they stand: the caller has written its line ends as CR LF.
    void WriteRaw(std::string_view bytes);
    void Flush();
    // Writes what is left and, for an own safe file, replaces the target.
    void Close();
    const std::string& GetFilePath() const;

private:
    std::unique_ptr<CSafeFile> m_own;
    CFile* m_file;
    std::string m_pending;
};

// An input text stream: lines end with CR LF or LF; the line end is not part of the line.
class CTextInput {
public:
    explicit CTextInput(const std::string& path); // reads the file; throws CFileException
    static CTextInput FromText(std::string text);
    bool ReadLine(std::string& line); // false at the end

private:
    CTextInput() = default;
    std::string m_text;
    std::size_t m_position = 0;
};

// The absolute, lexically normal form of a path; the path as given when it has none (or is empty).
std::string FullPath(const std::string& path);
// The whole content of a file; throws CFileException when it cannot be read.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path, PathForm form = PathForm::Model);
// Writes bytes through a safe file.
void WriteWholeFile(const std::string& path, const void* data, std::size_t size);

#pragma once
// The exceptions of archives and files, with the framework's causes, and the texts the user sees
// when a document fails to open or save.

#include <exception>
#include <string>

class CException : public std::exception {
public:
    // The text shown to the user; false when the exception supplies none of its own.
    virtual bool GetErrorMessage(std::string& text) const;
    const char* what() const noexcept override;

protected:
    mutable std::string m_what;
};

class CArchiveException : public CException {
public:
    enum Cause {
        none = 0,
        genericException = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
    };
    explicit CArchiveException(int cause = none, std::string fileName = {});
    bool GetErrorMessage(std::string& text) const override;

    int m_cause;
    std::string m_strFileName;
};

class CFileException : public CException {
public:
    enum Cause {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };
    explicit CFileException(int cause = none, int osError = 0, std::string fileName = {});
    // A text of its own, shown instead of the framework's when the open or save fails.
    CFileException(int cause, std::string fileName, std::string ownMessage);
    bool GetErrorMessage(std::string& text) const override;

    // The cause that an errno value stands for.
    static int CauseFromErrno(int err);

    int m_cause;
    int m_lOsError;
    std::string m_strFileName;
    std::string m_strOwnMessage;
};

// An index outside an array, or an argument out of range.
class CInvalidArgException : public CException {};
class CMemoryException : public CException {};

// The framework's texts for failed document operations.
namespace FrameworkText {
inline constexpr const char* UnexpectedFormat = "Unexpected file format.";
inline constexpr const char* FailedToOpen = "Failed to open document.";
inline constexpr const char* FailedToSave = "Failed to save document.";
inline constexpr const char* SaveChanges = "Save changes to %1?";
} // namespace FrameworkText

// What the user is told when opening (or saving) a document ended in the exception:
// "Unexpected file format." for the archive causes 3, 5, 6 and 7, a file exception's own message
// where it has one, otherwise the framework's text for the operation; a failed save adds the
// cause and the file of a file or archive exception on a line of its own.
std::string DocumentErrorText(const std::exception_ptr& error, bool saving);

/*
 * Words archive and file failures, and picks what the user reads when a document fails to open or
 * save. The exception constructors compose m_what once, from the cause, any system error and the
 * file name, and what() hands it out later. GetErrorMessage is a separate channel that yields a
 * text only where the exception has a sentence fit to stand alone. DocumentErrorText tries that
 * channel first, then falls back on the framework's text, with what() added for some failed saves.
 */
#include "platform/core/Exceptions.h"

#include <cerrno>
#include <cstring>
#include <iterator>

namespace {

const char* ArchiveCauseText(int cause) {
    switch (cause) {
    case CArchiveException::none:
        return "no error";
    case CArchiveException::genericException:
        return "generic error";
    case CArchiveException::readOnly:
        return "write to an archive opened for loading";
    case CArchiveException::endOfFile:
        return "end of file";
    case CArchiveException::writeOnly:
        return "read from an archive opened for storing";
    case CArchiveException::badIndex:
        return "bad index";
    case CArchiveException::badClass:
        return "bad class";
    case CArchiveException::badSchema:
        return "bad schema";
    default:
        return "unknown cause";
    }
}

const char* FileCauseText(int cause) {
    // Indexed by CFileException::Cause, so the order must match the enum, from none = 0 to
    // endOfFile = 14.
    static const char* const texts[] = {
        "no error",
        "generic error",
        "file not found",
        "bad path",
        "too many open files",
        "access denied",
        "invalid file",
        "cannot remove the current directory",
        "directory full",
        "bad seek",
        "hardware I/O error",
        "sharing violation",
        "lock violation",
        "disk full",
        "end of file",
    };
    // The cause is a plain int, so a value outside the table, such as -1 or 15, must not index it.
    return cause >= 0 && cause < static_cast<int>(std::size(texts)) ? texts[cause] : "unknown cause";
}

std::string WithFile(std::string text, const std::string& fileName) {
    if (!fileName.empty())
        text += ": " + fileName;
    return text;
}

// These causes point to the data read; readOnly and writeOnly mean the archive was used in the
// wrong direction, so they get no format message.
bool IsFormatCause(int cause) {
    return cause == CArchiveException::endOfFile || cause == CArchiveException::badIndex ||
           cause == CArchiveException::badClass || cause == CArchiveException::badSchema;
}

} // namespace

bool CException::GetErrorMessage(std::string&) const {
    return false;
}

const char* CException::what() const noexcept {
    // The pointer leads into m_what and lasts no longer than the exception.
    return m_what.empty() ? "Unknown error." : m_what.c_str();
}

CArchiveException::CArchiveException(int cause, std::string fileName)
    : m_cause(cause), m_strFileName(std::move(fileName)) {
    // Reads the member because the parameter has been moved from. Cause 3 with file a.dat gives
    // "Archive error (end of file): a.dat".
    m_what = WithFile(std::string("Archive error (") + ArchiveCauseText(cause) + ")", m_strFileName);
}

bool CArchiveException::GetErrorMessage(std::string& text) const {
    if (!IsFormatCause(m_cause))
        return false;
    text = FrameworkText::UnexpectedFormat;
    return true;
}

CFileException::CFileException(int cause, int osError, std::string fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName)) {
    std::string text = std::string("File error (") + FileCauseText(cause);
    if (osError != 0)
        text += std::string(", ") + std::strerror(osError);
    m_what = WithFile(text + ")", m_strFileName);
}

CFileException::CFileException(int cause, std::string fileName, std::string ownMessage)
    : m_cause(cause), m_lOsError(0), m_strFileName(std::move(fileName)),
      m_strOwnMessage(std::move(ownMessage)) {
    // A message of its own stands alone: neither cause nor file name is added to it.
    m_what = m_strOwnMessage.empty()
                 ? WithFile(std::string("File error (") + FileCauseText(cause) + ")", m_strFileName)
                 : m_strOwnMessage;
}

bool CFileException::GetErrorMessage(std::string& text) const {
    if (m_strOwnMessage.empty())
        return false;
    text = m_strOwnMessage;
    return true;
}

int CFileException::CauseFromErrno(int err) {
    // Several errno values share one cause, so the exact reason survives only if the caller also
    // passes errno on as osError.
    switch (err) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return accessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case ENAMETOOLONG:
    case ENOTDIR:
    case ELOOP:
    case EXDEV:
        return badPath;
    case EIO:
        return hardIO;
    case ESPIPE:
        return badSeek;
    case EBADF:
        return invalidFile;
    case EBUSY:
    case ETXTBSY:
        return sharingViolation;
    case EDEADLK:
    case ENOLCK:
        return lockViolation;
    default:
        return genericException;
    }
}

std::string DocumentErrorText(const std::exception_ptr& error, bool saving) {
    const std::string failed = saving ? FrameworkText::FailedToSave : FrameworkText::FailedToOpen;
    // Rethrowing a null pointer is undefined, so it is caught here.
    if (!error)
        return failed;
    try {
        std::rethrow_exception(error);
    } catch (const CException& e) {
        // Archive format causes and file exceptions with a text of their own say it themselves;
        // everything else (other causes, invalid argument, memory) gets the framework's text.
        std::string text;
        // A diskFull file exception without its own message returns false here, so a save goes on
        // to the two-line text and an open to the plain one.
        if (e.GetErrorMessage(text))
            return text;
        // A failed save is worth knowing why and where: the disk may be full, the folder gone.
        if (saving && (dynamic_cast<const CFileException*>(&e) != nullptr ||
                       dynamic_cast<const CArchiveException*>(&e) != nullptr))
            return failed + "\n" + e.what();
        return failed;
    } catch (...) {
        // Types outside CException, such as std::bad_alloc, end here and their what() is not
        // shown.
        return failed;
    }
}

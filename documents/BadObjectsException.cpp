/*
 * Presents a file with bad object ids as a generic file error, its message made from a
 * string-table text.
 */
#include "documents/BadObjectsException.h"

#include "documents/DocStrings.h"
#include "model/support/StringTable.h"

CBadObjectsException::CBadObjectsException(std::string fileName)
    : CFileException(CFileException::genericException, -1, std::move(fileName)) {}

bool CBadObjectsException::GetErrorMessage(std::string& text) const {
    std::string format = GetString(IDS_BAD_OBJECTS);
    const std::size_t at = format.find("%s");
    if (at != std::string::npos)
        format.replace(at, 2, m_strFileName);
    // A text without the placeholder is passed on unchanged.
    text = format;
    return true;
}

#pragma once
// A file whose object ids name an object type the program does not know.

#include "platform/core/Exceptions.h"

#include <string>

class CBadObjectsException : public CFileException {
public:
    explicit CBadObjectsException(std::string fileName);
    // String 8012 with the file's path.
    bool GetErrorMessage(std::string& text) const override;
    int GetHelpContext() const { return 0; }
};

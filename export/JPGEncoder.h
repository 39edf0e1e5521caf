#pragma once
// Writes a 24-bit device-independent bitmap as a JPEG file through the JPEG library. The file is
// written through the safe writer: an existing file is replaced only by a complete new one.

#include "platform/core/Types.h"

#include <string>

class CDIBitmap;
class IProgress;

class CJPGEncoder {
public:
    // Rows handed to the library at a time.
    static constexpr int kBatchRows = 32;

    // TRUE when the file was written; failures are told to the user.
    BOOL Encode(CDIBitmap* bitmap, const std::string& fileName, int quality);

    IProgress* m_progress = nullptr; // not owned; moved along while the rows are written
};

#pragma once
// The version of the project file being read or written, apart from the member documents' context
// (FileVersion.h). The project document sets it for every read or write of its file (the program's
// own version when writing) and puts back what it found; the object records compare it with their
// thresholds. Touched only on the thread that reads and writes documents.

#include "model/support/FileVersion.h"

// The project file version the program writes (0.15).
inline constexpr BYTE kPrjVersionMajor = 0;
inline constexpr BYTE kPrjVersionMinor = 15;

// Starts at the program's version, so that records archived outside a project file load in the
// layout they were stored in.
inline CFileVersion g_PrjFileVersion{kPrjVersionMajor, kPrjVersionMinor};

// True when the project file being read is older than major.minor.
inline bool IsPrjFileOlderThan(BYTE major, BYTE minor) {
    return g_PrjFileVersion.IsOlderThan(major, minor);
}

// Sets the project-file version for a scope and puts the previous value back.
class CPrjFileVersionScope : public CFileVersionScope {
public:
    CPrjFileVersionScope(BYTE major, BYTE minor) : CFileVersionScope(g_PrjFileVersion, major, minor) {}
};

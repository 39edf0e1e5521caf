/*
 * Defines the global file version, which starts as the program's own.
 */
#include "model/FileVersion.h"

CFileVersion g_FileVersion{kProgramVersionMajor, kProgramVersionMinor};

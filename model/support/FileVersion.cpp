/*
 * Defines the process-wide version context, which starts at the program's own version.
 */
#include "model/support/FileVersion.h"

CFileVersion g_FileVersion{kProgramVersionMajor, kProgramVersionMinor};

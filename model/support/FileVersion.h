#pragma once
// The version of the document file being read or written. A document's archive operation sets it
// before its records follow, and every record whose layout changed over the versions compares it
// with its thresholds. While storing it is the program's own version, so the newest layout is
// always written.

#include "platform/core/Types.h"

struct CFileVersion {
    BYTE major = 1;
    BYTE minor = 1;

    // -1 when this version is older than major.minor, 0 when equal, 1 when newer.
    int Compare(BYTE otherMajor, BYTE otherMinor) const {
        if (major != otherMajor)
            return major < otherMajor ? -1 : 1;
        if (minor != otherMinor)
            return minor < otherMinor ? -1 : 1;
        return 0;
    }
    bool IsOlderThan(BYTE otherMajor, BYTE otherMinor) const { return Compare(otherMajor, otherMinor) < 0; }
    friend bool operator==(const CFileVersion&, const CFileVersion&) = default;
};

// The program's own document version (1.01 for every kind of document).
inline constexpr BYTE kProgramVersionMajor = 1;
inline constexpr BYTE kProgramVersionMinor = 1;

// Process-wide, user-interface thread only. It starts at the program's version, and every open or
// save of a document puts back what it found (CPrefixDoc), so that records archived outside a
// document (clipboard, copies) load in the layout they were stored in, whatever file came last.
extern CFileVersion g_FileVersion;

// True when the file being read is older than major.minor.
inline bool IsFileOlderThan(BYTE major, BYTE minor) {
    return g_FileVersion.IsOlderThan(major, minor);
}

// Sets the context for a scope and puts the previous value back (tests, nested archives); the
// default form only keeps the value to put back, for a scope in which a document sets it.
class CFileVersionScope {
public:
    CFileVersionScope() : m_context(g_FileVersion), m_previous(g_FileVersion) {}
    CFileVersionScope(BYTE major, BYTE minor) : CFileVersionScope(g_FileVersion, major, minor) {}
    // The same for another version context (the project file's).
    CFileVersionScope(CFileVersion& context, BYTE major, BYTE minor)
        : m_context(context), m_previous(context) {
        m_context.major = major;
        m_context.minor = minor;
    }
    ~CFileVersionScope() { m_context = m_previous; }
    CFileVersionScope(const CFileVersionScope&) = delete;
    CFileVersionScope& operator=(const CFileVersionScope&) = delete;

private:
    CFileVersion& m_context;
    CFileVersion m_previous;
};

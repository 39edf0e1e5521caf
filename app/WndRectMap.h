#pragma once
// The last rectangles of the document windows, by upper-cased key (a document's full path, or a
// window's own name), and the window file of a project that keeps them between sessions: one line
// per entry, the key in double quotes followed by left, top, right and bottom.

#include "platform/core/Types.h"

#include <map>
#include <string>

class CWndRectMap {
public:
    // An empty key is never stored.
    void SetAt(const std::string& key, const CRect& rect);
    // The stored rectangle, or (0, 0, 0, 0).
    CRect Lookup(const std::string& key) const;
    BOOL Lookup(const std::string& key, CRect& rect) const;
    void Remove(const std::string& key);
    void RemoveAll() { m_entries.clear(); }
    // Moves the entry to the new key when its rectangle has a width; otherwise nothing changes.
    void Rename(const std::string& oldKey, const std::string& newKey);

    // Replaces the store by the file's entries; reading stops at the first text it does not expect
    // and keeps the entries read before. A missing file, or one that is not a regular file of at most
    // 1 MiB, leaves the store empty.
    void Load(const std::string& path);
    // Writes every entry (CR LF line ends) through a safe file, leaving out keys that hold a double
    // quote, which the reading could not tell from the key's end; a file that cannot be written
    // keeps what it held.
    void Save(const std::string& path) const;

    const std::map<std::string, CRect>& Entries() const { return m_entries; }

private:
    std::map<std::string, CRect> m_entries;
};

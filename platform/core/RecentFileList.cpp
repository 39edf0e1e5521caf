/*
 * Edits a vector of paths in place, its front being the newest entry, so that cutting the tail
 * drops the oldest. Add, SetSize and SetEntries each enforce the size limit themselves.
 */
#include "platform/core/RecentFileList.h"

#include <algorithm>

void CRecentFileList::SetSize(std::size_t size) {
    m_size = size;
    if (m_entries.size() > m_size)
        m_entries.resize(m_size);
}

void CRecentFileList::Add(const std::string& path) {
    if (path.empty() || m_size == 0)
        return;
    // Removing first avoids a repeat and frees its place: at size 2, adding b to [a, b] gives [b,
    // a] and loses nothing.
    RemovePath(path);
    m_entries.insert(m_entries.begin(), path);
    if (m_entries.size() > m_size)
        m_entries.resize(m_size);
}

void CRecentFileList::Remove(std::size_t index) {
    if (index < m_entries.size())
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
}

void CRecentFileList::RemovePath(const std::string& path) {
    m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), path), m_entries.end());
}

void CRecentFileList::SetEntries(const std::vector<std::string>& entries) {
    m_entries.clear();
    for (const std::string& path : entries) {
        if (m_entries.size() >= m_size)
            break;
        if (!path.empty() && std::find(m_entries.begin(), m_entries.end(), path) == m_entries.end())
            m_entries.push_back(path);
    }
}

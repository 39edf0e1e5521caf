#pragma once
// A most-recently-used list of paths: newest first, no duplicates, at most a given number.

#include <cstddef>
#include <string>
#include <vector>

class CRecentFileList {
public:
    explicit CRecentFileList(std::size_t size = 4) : m_size(size) {}

    std::size_t GetSize() const { return m_size; }
    // A smaller size drops the oldest entries.
    void SetSize(std::size_t size);

    // Puts the path first; an entry with the same path (compared exactly) moves instead of doubling.
    // An empty path is ignored.
    void Add(const std::string& path);
    void Remove(std::size_t index); // an index past the end is ignored
    void RemovePath(const std::string& path);
    void Clear() { m_entries.clear(); }

    const std::vector<std::string>& GetEntries() const { return m_entries; }
    // Replaces the list (as read from the settings, newest first); empty entries and repeats are
    // skipped and it is cut to the size.
    void SetEntries(const std::vector<std::string>& entries);

private:
    std::size_t m_size;
    std::vector<std::string> m_entries;
};

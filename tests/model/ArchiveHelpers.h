#pragma once
// Storing objects into bytes and loading them back through the archive, for the model's tests.

#include "platform/core/Archive.h"
#include "platform/core/File.h"

#include <cstdint>
#include <functional>
#include <vector>

inline std::vector<std::uint8_t> StoreBytes(const std::function<void(CArchive&)>& store) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    return file.Data();
}

inline void LoadBytes(const std::vector<std::uint8_t>& bytes, const std::function<void(CArchive&)>& load) {
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    load(ar);
}

// The archive cause a load ends with; -1 when it ends without an archive exception.
inline int LoadCause(const std::vector<std::uint8_t>& bytes, const std::function<void(CArchive&)>& load) {
    try {
        LoadBytes(bytes, load);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return -1;
}

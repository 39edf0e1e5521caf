#pragma once
// A small writer of archive bytes for golden records, independent of the archive under test:
// little-endian values, length-prefixed strings and the class tags of stored objects.

#include <cstdint>
#include <string>
#include <vector>

class ArchiveBytes {
public:
    ArchiveBytes& U8(std::uint8_t v) {
        m_bytes.push_back(v);
        return *this;
    }
    ArchiveBytes& U16(std::uint16_t v) { return U8(v & 0xFF).U8(v >> 8); }
    ArchiveBytes& I16(std::int16_t v) { return U16(static_cast<std::uint16_t>(v)); }
    ArchiveBytes& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    // Strings shorter than 255 bytes.
    ArchiveBytes& Str(const std::string& s) {
        U8(static_cast<std::uint8_t>(s.size()));
        for (char c : s)
            U8(static_cast<std::uint8_t>(c));
        return *this;
    }
    // The first object of a class: the new-class tag, schema 0 and the class name.
    ArchiveBytes& NewClass(const std::string& name) {
        U16(0xFFFF).U16(0).U16(static_cast<std::uint16_t>(name.size()));
        for (char c : name)
            U8(static_cast<std::uint8_t>(c));
        return *this;
    }
    // A new object of a class written before, by the class's index.
    ArchiveBytes& OldClass(std::uint16_t classIndex) { return U16(0x8000 | classIndex); }

    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

#pragma once
// Reads the records of an enhanced metafile back, for the tests of what the metafile writer makes.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct CEmfRecord {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> bytes; // the whole record

    std::uint32_t U32(std::size_t at) const {
        std::uint32_t v = 0;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    }
    std::int32_t I32(std::size_t at) const { return std::int32_t(U32(at)); }
    std::u16string Utf16(std::size_t at, std::size_t count) const {
        std::u16string s;
        for (std::size_t i = 0; i < count; ++i)
            s += char16_t(bytes[at + 2 * i] | (bytes[at + 2 * i + 1] << 8));
        return s;
    }
};

// Empty when a record's size is not a positive multiple of 4 or runs past the end.
inline std::vector<CEmfRecord> ReadEmfRecords(const std::vector<std::uint8_t>& data) {
    std::vector<CEmfRecord> records;
    std::size_t at = 0;
    while (at + 8 <= data.size()) {
        CEmfRecord r;
        std::uint32_t size = 0;
        std::memcpy(&r.type, data.data() + at, 4);
        std::memcpy(&size, data.data() + at + 4, 4);
        if (size < 8 || size % 4 != 0 || at + size > data.size())
            return {};
        r.bytes.assign(data.begin() + std::ptrdiff_t(at), data.begin() + std::ptrdiff_t(at + size));
        records.push_back(std::move(r));
        at += size;
    }
    return at == data.size() ? records : std::vector<CEmfRecord>{};
}

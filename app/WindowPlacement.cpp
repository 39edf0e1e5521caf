/*
 * Converts window placements to and from the byte blocks kept in the settings. ToBytes and
 * FromBytes fix the order of the values, and the two Longs functions fix the byte order, lowest
 * byte first.
 */
#include "app/WindowPlacement.h"

std::vector<unsigned char> PackLongs(const std::vector<LONG>& values) {
    std::vector<unsigned char> bytes;
    bytes.reserve(values.size() * 4);
    // 258 becomes the bytes 2, 1, 0, 0, and -1 becomes four times 255.
    for (LONG v : values)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<unsigned char>((static_cast<DWORD>(v) >> (8 * i)) & 0xFF));
    return bytes;
}

std::vector<LONG> UnpackLongs(const std::vector<unsigned char>& bytes, std::size_t count) {
    std::vector<LONG> values;
    if (bytes.size() != count * 4)
        return values;
    for (std::size_t k = 0; k < count; ++k) {
        DWORD v = 0;
        for (std::size_t i = 0; i < 4; ++i)
            v |= DWORD(bytes[k * 4 + i]) << (8 * i);
        values.push_back(static_cast<LONG>(v));
    }
    return values;
}

std::vector<unsigned char> CWindowPlacement::ToBytes() const {
    // The flags and both positions are written as zeros and ignored on reading.
    return PackLongs(
        {LONG(kBytes), 0, showCmd, 0, 0, 0, 0, normal.left, normal.top, normal.right, normal.bottom});
}

BOOL CWindowPlacement::FromBytes(const std::vector<unsigned char>& bytes) {
    const std::vector<LONG> values = UnpackLongs(bytes, kBytes / 4);
    // A block of the wrong size unpacks to nothing, so this test must precede values[0]. On
    // failure the members stay unchanged.
    if (values.empty() || values[0] != LONG(kBytes))
        return FALSE;
    showCmd = values[2];
    normal = CRect(values[7], values[8], values[9], values[10]);
    return TRUE;
}

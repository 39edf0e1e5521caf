#pragma once
// Window rectangles and placements as the settings keep them: 32-bit little-endian values one after
// another.

#include "platform/core/Types.h"

#include <vector>

std::vector<unsigned char> PackLongs(const std::vector<LONG>& values);
// The values of a block of exactly count of them; empty for a block of another size.
std::vector<LONG> UnpackLongs(const std::vector<unsigned char>& bytes, std::size_t count);

// The 44-byte placement record of a window: length, flags, show command, the minimised and the
// maximised position, the normal rectangle.
struct CWindowPlacement {
    static constexpr std::size_t kBytes = 44;
    static constexpr LONG kShowNormal = 1;
    static constexpr LONG kShowMaximized = 3;
    LONG showCmd = kShowNormal;
    CRect normal;

    std::vector<unsigned char> ToBytes() const;
    // FALSE for a block that is no placement record.
    BOOL FromBytes(const std::vector<unsigned char>& bytes);
};

#pragma once
// Coordinate arithmetic of the diagram objects. Coordinates come from files too: sums are made in
// 64 bits and kept in the 32-bit range, so that a damaged position cannot overflow; floating-point
// results truncate toward zero.

#include "platform/core/Types.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace diagram_coords {

inline LONG Clamp(std::int64_t v) {
    return static_cast<LONG>(
        std::clamp<std::int64_t>(v, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

inline LONG Trunc(double v) {
    if (std::isnan(v))
        return 0;
    return static_cast<LONG>(std::clamp(std::trunc(v), double(std::numeric_limits<LONG>::min()),
                                        double(std::numeric_limits<LONG>::max())));
}

inline CPoint Shifted(CPoint p, std::int64_t dx, std::int64_t dy) {
    return {Clamp(p.x + dx), Clamp(p.y + dy)};
}

// The rectangle from (left, top) to (right, bottom) relative to the point.
inline CRect Around(CPoint p, std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
    return {Clamp(p.x + left), Clamp(p.y + top), Clamp(p.x + right), Clamp(p.y + bottom)};
}

} // namespace diagram_coords

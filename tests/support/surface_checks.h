#pragma once
// Comparisons of rectangles of the surfaces, for tests of what reaches the window.

#include <cstring>

#include "engine/surface.h"

namespace mirune::test {

// The rectangle holds the same pixels in both surfaces.
inline bool same_rect(const Surface& a, const Surface& b, const Rect& r) {
    for (int y = r.y; y < r.y + r.h; ++y)
        if (std::memcmp(a.at(r.x, y), b.at(r.x, y), std::size_t(r.w) * a.bytes_per_pixel()) != 0)
            return false;
    return true;
}

// Every pixel of the rectangle differs between the surfaces somewhere (at least one pixel).
inline bool differs_in_rect(const Surface& a, const Surface& b, const Rect& r) {
    return !same_rect(a, b, r);
}

// Fills a rectangle with one byte value.
inline void fill_rect(Surface& s, const Rect& r, std::uint8_t value) {
    for (int y = r.y; y < r.y + r.h; ++y)
        std::memset(s.at(r.x, y), value, std::size_t(r.w) * s.bytes_per_pixel());
}

}  // namespace mirune::test

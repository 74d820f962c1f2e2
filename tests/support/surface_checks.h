#pragma once
// Comparisons of rectangles of the surfaces, for tests of what reaches the window.

#include <gtest/gtest.h>

#include <cstdint>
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

// The one-pixel ring just outside the rectangle is the same in both surfaces.
inline bool same_ring_around(const Surface& a, const Surface& b, const Rect& r) {
    return same_rect(a, b, {r.x - 1, r.y - 1, r.w + 2, 1}) &&
           same_rect(a, b, {r.x - 1, r.y + r.h, r.w + 2, 1}) &&
           same_rect(a, b, {r.x - 1, r.y, 1, r.h}) && same_rect(a, b, {r.x + r.w, r.y, 1, r.h});
}

// A colour laid under a dimmed panel, with three different channels, and what the panel's 60 per
// cent brightness makes of it: each channel taken as 5 bits (byte >> 3), times 60 / 100 rounded
// down, written back shifted left by 3.
//   red   0xFF: 31 -> 18 (18.6) -> 0x90
//   green 0x60: 12 ->  7  (7.2) -> 0x38
//   blue  0x37:  6 ->  3  (3.6) -> 0x18
constexpr std::uint32_t under_panel = 0xFF6037;
constexpr std::uint32_t panel_at_60 = 0x903818;

// Paints a rectangle of a 24-bit surface with 0xRRGGBB.
inline void paint_rect(Surface& s, const Rect& r, std::uint32_t rgb) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            std::uint8_t* p = s.at(x, y);
            p[0] = static_cast<std::uint8_t>(rgb);
            p[1] = static_cast<std::uint8_t>(rgb >> 8);
            p[2] = static_cast<std::uint8_t>(rgb >> 16);
        }
}

// Every pixel of the rectangle of a 24-bit surface is 0xRRGGBB; if not, the first that is not.
inline ::testing::AssertionResult all_pixels_are(const Surface& s, const Rect& r,
                                                 std::uint32_t rgb) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            const std::uint8_t* p = s.at(x, y);
            const std::uint32_t got = std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
            if (got != rgb)
                return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is 0x"
                                                     << std::hex << got << ", not 0x" << rgb;
        }
    return ::testing::AssertionSuccess();
}

// Fills a rectangle with one byte value.
inline void fill_rect(Surface& s, const Rect& r, std::uint8_t value) {
    for (int y = r.y; y < r.y + r.h; ++y)
        std::memset(s.at(r.x, y), value, std::size_t(r.w) * s.bytes_per_pixel());
}

}  // namespace mirune::test

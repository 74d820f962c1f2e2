#pragma once
// A 640 by 480 picture in the desktop's depth: 16-bit x1r5g5b5 or 24-bit blue-green-red,
// rows stored bottom-up (memory row 0 is screen row 479).

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace mirune {

constexpr int screen_w = 640;
constexpr int screen_h = 480;

// The pixels start on a cache-line boundary, so surfaces lie a whole number of cache lines
// apart: a copy between two of them never has its source and destination a few bytes apart
// modulo 4,096, a distance at which a large memcpy runs many times slower (4K aliasing).
constexpr std::size_t surface_alignment = 64;

struct Surface {
    static constexpr std::size_t max_bytes = std::size_t{screen_w} * screen_h * 3;

    alignas(surface_alignment) std::array<std::uint8_t, max_bytes> pixels{};
    int bits_per_pixel = 24;  // 16 or 24

    int bytes_per_pixel() const { return bits_per_pixel / 8; }
    std::size_t row_bytes() const { return std::size_t{screen_w} * bytes_per_pixel(); }
    std::size_t byte_size() const { return row_bytes() * screen_h; }
    // Byte offset of the pixel at screen coordinates (x, y).
    std::size_t offset(int x, int y) const {
        return (std::size_t(screen_h - 1 - y) * screen_w + std::size_t(x)) * bytes_per_pixel();
    }
    std::uint8_t* at(int x, int y) { return pixels.data() + offset(x, y); }
    const std::uint8_t* at(int x, int y) const { return pixels.data() + offset(x, y); }
    FrameView view() const { return FrameView{pixels.data(), bits_per_pixel}; }
};

}  // namespace mirune

#pragma once
// The 40-byte information header of a Windows bitmap, read and written little-endian.

#include <cstddef>
#include <cstdint>
#include <span>

namespace mirune {

struct BitmapInfoHeader {
    std::uint32_t size = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bit_count = 0;
    std::uint32_t compression = 0;
    std::uint32_t size_image = 0;
    std::int32_t x_pels_per_meter = 0;
    std::int32_t y_pels_per_meter = 0;
    std::uint32_t clr_used = 0;
    std::uint32_t clr_important = 0;

    static constexpr std::size_t byte_size = 40;

    // Reads the header from the first 40 bytes of `bytes` (missing bytes read as zero).
    static BitmapInfoHeader read(std::span<const std::uint8_t> bytes);
    // Writes the 40 bytes into `out`, which must hold at least 40 bytes.
    void write(std::span<std::uint8_t> out) const;

    bool operator==(const BitmapInfoHeader&) const = default;
};

// Bytes of one pixel row of a picture of this width and depth, padded to a multiple of 4.
inline std::size_t bitmap_row_bytes(std::int64_t width, int bit_count) {
    if (width <= 0 || bit_count <= 0) return 0;
    return static_cast<std::size_t>(((width * bit_count + 31) / 32) * 4);
}

}  // namespace mirune

#pragma once
// The three forms of a picture file, all Windows bitmaps without a colour table (pixel rows from
// byte 54, bottom-up, each row padded to a multiple of 4 bytes):
//   ".bmp"  24-bit blue-green-red;
//   ".BBM"  16-bit x1r5g5b5 little-endian, its first 100 bytes XOR-ed with the data mask;
//   ".zbm"  the ".BBM" bytes compressed as SZDD.
// Writers take an RGB image; readers give one back (16-bit channels widened by << 3, as the
// engine's loader does).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "formats/result.h"

namespace mirune {

constexpr std::size_t bitmap_file_header_bytes = 14;
constexpr std::size_t bitmap_pixels_offset = 54;
constexpr std::size_t masked_picture_bytes = 100;  // masked head of a 16-bit file
// What the loader reads at most of each form.
constexpr std::size_t max_bmp_file_bytes = 930'000;
constexpr std::size_t max_16bit_file_bytes = 620'000;

// Width by height pixels, rows top-down, 3 bytes (red, green, blue) per pixel.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    RgbImage() = default;
    RgbImage(int w, int h) : width(w), height(h), rgb(static_cast<std::size_t>(w) * h * 3, 0) {}
    std::uint8_t* pixel(int x, int y) {
        return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    }
    const std::uint8_t* pixel(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    }
    bool operator==(const RgbImage&) const = default;
};

enum class PictureForm { bmp, bbm, zbm };

// The form a file name asks for by its extension, written exactly ".bmp", ".BBM" or ".zbm".
std::optional<PictureForm> picture_form_of(std::string_view file_name);

// A 5-bit channel as a display shows it: (c << 3) | (c >> 2), so that 0 stays black and 31
// becomes 255, full white.
constexpr std::uint8_t widen_five_bits(unsigned c) {
    return static_cast<std::uint8_t>((c << 3) | (c >> 2));
}

// The 16-bit pixel value of an 8-bit colour: each channel >> 3, red in bits 10-14.
std::uint16_t pack_x1r5g5b5(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// Writers; the image must have width * height * 3 bytes (std::invalid_argument otherwise).
std::vector<std::uint8_t> write_bmp_picture(const RgbImage& image);
std::vector<std::uint8_t> write_bbm_picture(const RgbImage& image);
std::vector<std::uint8_t> write_zbm_picture(const RgbImage& image);
std::vector<std::uint8_t> write_picture(const RgbImage& image, PictureForm form);

// Readers of any bytes: report a wrong depth, bad dimensions or cut pixel data.
Result<RgbImage> read_bmp_picture(std::span<const std::uint8_t> file);
Result<RgbImage> read_bbm_picture(std::span<const std::uint8_t> file);
Result<RgbImage> read_zbm_picture(std::span<const std::uint8_t> file,
                                  std::size_t max_expanded = max_16bit_file_bytes);
Result<RgbImage> read_picture(std::span<const std::uint8_t> file, PictureForm form);

}  // namespace mirune

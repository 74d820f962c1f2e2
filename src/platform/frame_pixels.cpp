/*
 * Converts frame pixels by walking the bottom-up source rows in reverse, so that picture row 0 is
 * read from the last row in memory. The whole-frame conversion is the row conversion run over all
 * 480 rows into a tightly packed buffer. Coordinates are not checked, so callers must stay within
 * 640 by 480.
 */
#include "platform/frame_pixels.h"

#include "formats/picture_files.h"

namespace mirune {

namespace {

constexpr int width = 640;
constexpr int height = 480;

}  // namespace

std::uint32_t frame_pixel_rgb(const FrameView& frame, int x, int y) {
    // Despite its name this is bytes a pixel: 2 for 16-bit frames, 3 for 24-bit ones.
    const int bpp = frame.bits_per_pixel / 8;
    const std::uint8_t* p = frame.pixels + (std::size_t(height - 1 - y) * width + x) * bpp;
    if (bpp == 2) {
        const unsigned v = p[0] | (p[1] << 8);
        return (std::uint32_t{widen_five_bits((v >> 10) & 31)} << 16) |
               (std::uint32_t{widen_five_bits((v >> 5) & 31)} << 8) | widen_five_bits(v & 31);
    }
    return (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

void frame_rows_to_rgb(const FrameView& frame, int y0, int h, std::uint8_t* out, int stride) {
    const int bpp = frame.bits_per_pixel / 8;
    for (int y = y0; y < y0 + h; ++y) {
        const std::uint8_t* src = frame.pixels + std::size_t(height - 1 - y) * width * bpp;
        // Output starts at row y0, not at picture row 0, and bytes of the stride beyond width * 3
        // are left untouched.
        std::uint8_t* dst = out + std::size_t(y - y0) * stride;
        if (bpp == 2) {
            for (int x = 0; x < width; ++x, src += 2, dst += 3) {
                const unsigned v = src[0] | (src[1] << 8);
                dst[0] = widen_five_bits((v >> 10) & 31);
                dst[1] = widen_five_bits((v >> 5) & 31);
                dst[2] = widen_five_bits(v & 31);
            }
        } else {
            for (int x = 0; x < width; ++x, src += 3, dst += 3) {
                dst[0] = src[2];
                dst[1] = src[1];
                dst[2] = src[0];
            }
        }
    }
}

std::vector<std::uint8_t> frame_to_rgb(const FrameView& frame) {
    std::vector<std::uint8_t> rgb(std::size_t(width) * height * 3);
    frame_rows_to_rgb(frame, 0, height, rgb.data(), width * 3);
    return rgb;
}

}  // namespace mirune

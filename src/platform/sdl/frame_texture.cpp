/*
 * Cuts a changed rectangle to the picture and converts that part of the surface into 32-bit rows.
 * The conversion checks no bounds, so its area must already lie inside the picture, as
 * clip_to_picture() leaves it.
 */
#include "platform/sdl/frame_texture.h"

#include <algorithm>
#include <cstddef>

namespace mirune {

namespace {

constexpr int picture_w = 640;
constexpr int picture_h = 480;

}  // namespace

Rect clip_to_picture(const Rect& area) {
    const int x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
    // An area at x = -10 with width 30 ends at 20, so it becomes x = 0 with width 20.
    const int x1 = std::min(area.x + area.w, picture_w), y1 = std::min(area.y + area.h, picture_h);
    if (x1 <= x0 || y1 <= y0) return Rect{};
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

void convert_frame_area(const FrameView& frame, const Rect& area, void* out, int out_pitch) {
    const std::size_t bytes_per_pixel = frame.bits_per_pixel == 16 ? 2 : 3;
    const std::size_t row_bytes = picture_w * bytes_per_pixel;
    auto* out_row = static_cast<std::uint8_t*>(out);
    for (int y = area.y; y < area.y + area.h; ++y, out_row += out_pitch) {
        // Screen row y is memory row 479 - y.
        const std::uint8_t* src =
            frame.pixels + std::size_t(picture_h - 1 - y) * row_bytes + area.x * bytes_per_pixel;
        auto* dst = reinterpret_cast<std::uint32_t*>(out_row);
        if (bytes_per_pixel == 2) {
            for (int i = 0; i < area.w; ++i, src += 2)
                dst[i] = xrgb_from_x1r5g5b5(src[0] | (src[1] << 8));
        } else {
            for (int i = 0; i < area.w; ++i, src += 3)
                dst[i] = 0xFF000000u | (std::uint32_t{src[2]} << 16) |
                         (std::uint32_t{src[1]} << 8) | src[0];
        }
    }
}

}  // namespace mirune

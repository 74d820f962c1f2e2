#pragma once
// Turns a frame in the surfaces' layout (bottom-up, 16-bit x1r5g5b5 or 24-bit BGR) into the
// top-down 8-bit RGB that displays and picture files want. A 5-bit channel c shows as
// (c << 3) | (c >> 2), so that 31 is full white as a 16-bit desktop shows it.

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace mirune {

// One pixel at picture coordinates (x, y) as 0xRRGGBB.
std::uint32_t frame_pixel_rgb(const FrameView& frame, int x, int y);

// The rows y0 to y0 + h - 1 (top-down) as RGB bytes, 3 a pixel, `stride` bytes a row.
void frame_rows_to_rgb(const FrameView& frame, int y0, int h, std::uint8_t* out, int stride);

// The whole 640 by 480 frame as top-down RGB bytes.
std::vector<std::uint8_t> frame_to_rgb(const FrameView& frame);

}  // namespace mirune

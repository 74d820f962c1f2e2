#pragma once
// Turns the window surface (rows bottom-up, 16-bit x1r5g5b5 or 24-bit blue-green-red) into the
// top-down 32-bit pixels of the window's streaming texture (0xFFRRGGBB, SDL's ARGB8888).
// A 5-bit channel c becomes (c << 3) | (c >> 2): 0 stays black and 31 becomes 255, so a 16-bit
// white shows as full white, as a 16-bit desktop shows it.

#include <cstdint>

#include "formats/picture_files.h"
#include "platform/platform.h"

namespace mirune {

// The 32-bit pixel of one 16-bit surface pixel (the stored little-endian word).
constexpr std::uint32_t xrgb_from_x1r5g5b5(unsigned word) {
    return 0xFF000000u | (std::uint32_t{widen_five_bits((word >> 10) & 31)} << 16) |
           (std::uint32_t{widen_five_bits((word >> 5) & 31)} << 8) | widen_five_bits(word & 31);
}

// The rectangle `area` of `frame` (picture coordinates, inside 640 by 480) into `out`, whose
// first pixel is the area's top-left one and whose rows are `out_pitch` bytes apart.
void convert_frame_area(const FrameView& frame, const Rect& area, void* out, int out_pitch);

// `area` cut to the 640 by 480 picture (empty when nothing remains).
Rect clip_to_picture(const Rect& area);

}  // namespace mirune

#pragma once
// Pictures by name: the 24-bit ".bmp", the 16-bit ".BBM" (first 100 bytes masked) and the
// compressed 16-bit ".zbm" form, brought into `picture_buffer` in the surfaces' depth.

#include <string_view>

#include "engine/engine.h"

namespace mirune {

// The longest picture name: each file name is built in 40 bytes with a 4-byte extension.
constexpr std::size_t picture_name_max = 35;

// Loads the picture into `picture_buffer` and `picture_header`. When no form of it exists the
// retry box asks; OK tries again, Cancel gives the empty (black, zero-sized) picture.
void load_picture(Engine& e, std::string_view name);

// The 16-bit pixels of `staging_buffer` (from byte 54) as 24-bit pixels in `picture_buffer`
// (from byte 54): one linear walk over 640 by 480 values.
void convert_16_to_24(const std::uint8_t* staging_pixels, std::uint8_t* picture_pixels);

}  // namespace mirune

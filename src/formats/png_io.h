#pragma once
// PNG files as 8-bit RGB images, through libpng's simplified interface.

#include <cstdint>
#include <span>
#include <vector>

#include "formats/picture_files.h"
#include "formats/result.h"

namespace mirune {

// Encodes an RGB image (width * height * 3 bytes, rows top-down) as a PNG file image.
Result<std::vector<std::uint8_t>> write_png(const RgbImage& image);

// Decodes any PNG into 8-bit RGB; an alpha channel is composited onto black.
Result<RgbImage> read_png(std::span<const std::uint8_t> file);

}  // namespace mirune

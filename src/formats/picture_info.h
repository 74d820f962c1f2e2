#pragma once
// What a picture file holds, told from its bytes rather than its name: compressed or not, masked
// or not, and its bitmap header. The loader picks the form by the file's extension, so a file
// whose bytes are of another form than its name says is read wrongly.

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "formats/bitmap_header.h"
#include "formats/picture_files.h"
#include "formats/result.h"

namespace mirune {

struct PictureInfo {
    std::size_t file_bytes = 0;
    bool compressed = false;       // SZDD
    std::size_t bitmap_bytes = 0;  // of the bitmap, expanded
    bool masked = false;           // the first 100 bytes XOR-ed with the data mask
    BitmapInfoHeader header;
    std::optional<PictureForm> form;  // the form the bytes are written in, when one of the three
    std::string problem;              // what the loader would find wrong in them, if anything
};

// Fails when the bytes hold no bitmap, plain, masked or compressed.
Result<PictureInfo> inspect_picture(std::span<const std::uint8_t> file);

// True when the loader reads a file named with `named`'s extension as the bytes are written:
// their own form, or uncompressed 16-bit bytes under ".zbm", which the LZ reader passes through.
bool form_fits_name(const PictureInfo& info, PictureForm named);

}  // namespace mirune

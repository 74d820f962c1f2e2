/*
 * Moves the header between its struct and its stored bytes one field at a time at fixed offsets,
 * so padding in the struct never reaches the file.
 */
#include "formats/bitmap_header.h"

#include "formats/little_endian.h"

namespace mirune {

BitmapInfoHeader BitmapInfoHeader::read(std::span<const std::uint8_t> bytes) {
    // The zeroed copy lets each field be read at its offset even from short input: with 20 bytes,
    // the fields from size_image on come out as 0.
    std::uint8_t raw[byte_size] = {};
    for (std::size_t i = 0; i < byte_size && i < bytes.size(); ++i) raw[i] = bytes[i];
    BitmapInfoHeader h;
    h.size = read_u32(raw + 0);
    h.width = static_cast<std::int32_t>(read_u32(raw + 4));
    // The height is signed: bytes FF FF FF FF read as -1, and a negative height marks a top-down
    // bitmap.
    h.height = static_cast<std::int32_t>(read_u32(raw + 8));
    h.planes = read_u16(raw + 12);
    h.bit_count = read_u16(raw + 14);
    h.compression = read_u32(raw + 16);
    h.size_image = read_u32(raw + 20);
    h.x_pels_per_meter = static_cast<std::int32_t>(read_u32(raw + 24));
    h.y_pels_per_meter = static_cast<std::int32_t>(read_u32(raw + 28));
    h.clr_used = read_u32(raw + 32);
    h.clr_important = read_u32(raw + 36);
    return h;
}

void BitmapInfoHeader::write(std::span<std::uint8_t> out) const {
    std::uint8_t* p = out.data();
    write_u32(p + 0, size);
    write_u32(p + 4, static_cast<std::uint32_t>(width));
    write_u32(p + 8, static_cast<std::uint32_t>(height));
    write_u16(p + 12, planes);
    write_u16(p + 14, bit_count);
    write_u32(p + 16, compression);
    write_u32(p + 20, size_image);
    write_u32(p + 24, static_cast<std::uint32_t>(x_pels_per_meter));
    write_u32(p + 28, static_cast<std::uint32_t>(y_pels_per_meter));
    write_u32(p + 32, clr_used);
    write_u32(p + 36, clr_important);
}

}  // namespace mirune

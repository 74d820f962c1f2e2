/*
 * Turns an RGB picture into one of three stored forms and back. The forms build on each other: bmp
 * is a plain 24-bit bitmap, bbm a 16-bit one whose first bytes are masked, and zbm that masked
 * file compressed, so reading undoes the steps in reverse. start_bitmap and check_bitmap hold the
 * header rules that both depths share. The writers throw on an image that does not match its own
 * dimensions, while the readers return a failure with a message.
 */
#include "formats/picture_files.h"

#include <stdexcept>
#include <string>

#include "formats/bitmap_header.h"
#include "formats/little_endian.h"
#include "formats/scramble.h"
#include "formats/szdd.h"

namespace mirune {

namespace {

// Limits each side in both directions. At 16384 by 16384 and 24 bits the pixel data take
// 805,306,368 bytes, which still fits the 32-bit size fields of the headers.
constexpr int max_dimension = 16384;

// The buffer must hold exactly three bytes per pixel, since the writers index it by width and
// height without further checks.
void check_image(const RgbImage& image) {
    if (image.width <= 0 || image.height <= 0 || image.width > max_dimension ||
        image.height > max_dimension ||
        image.rgb.size() != static_cast<std::size_t>(image.width) * image.height * 3)
        throw std::invalid_argument("picture writer: inconsistent RGB image");
}

// File header, information header and room for the rows.
std::vector<std::uint8_t> start_bitmap(const RgbImage& image, int bit_count) {
    const std::size_t row_bytes = bitmap_row_bytes(image.width, bit_count);
    const std::size_t pixel_bytes = row_bytes * static_cast<std::size_t>(image.height);
    // The zero fill also covers the reserved header bytes and the padding after each row: a row 3
    // pixels wide at 24 bits has 9 bytes of colour and 3 of padding.
    std::vector<std::uint8_t> file(bitmap_pixels_offset + pixel_bytes, 0);
    file[0] = 'B';
    file[1] = 'M';
    write_u32(file.data() + 2, static_cast<std::uint32_t>(file.size()));
    write_u32(file.data() + 10, static_cast<std::uint32_t>(bitmap_pixels_offset));
    BitmapInfoHeader header;
    header.size = BitmapInfoHeader::byte_size;
    header.width = image.width;
    header.height = image.height;
    header.planes = 1;
    header.bit_count = static_cast<std::uint16_t>(bit_count);
    header.size_image = static_cast<std::uint32_t>(pixel_bytes);
    header.write(std::span(file).subspan(bitmap_file_header_bytes, BitmapInfoHeader::byte_size));
    return file;
}

// Checks the headers of a file of the given depth; on success gives width and height.
std::string check_bitmap(std::span<const std::uint8_t> file, int bit_count, int& width,
                         int& height) {
    // This must come before the header is read, as subspan needs its offset to lie within the
    // file.
    if (file.size() < bitmap_pixels_offset)
        return "picture file is shorter than its 54-byte headers";
    const BitmapInfoHeader header = BitmapInfoHeader::read(file.subspan(bitmap_file_header_bytes));
    if (header.bit_count != bit_count)
        return "picture has " + std::to_string(header.bit_count) + " bits per pixel, expected " +
               std::to_string(bit_count);
    if (header.compression != 0)
        return "picture is compressed (biCompression " + std::to_string(header.compression) + ")";
    // Negative heights are refused, so the readers can take the rows as bottom-up. The upper limit
    // also keeps the size computed next from overflowing.
    if (header.width <= 0 || header.height <= 0 || header.width > max_dimension ||
        header.height > max_dimension)
        return "picture has unusable dimensions " + std::to_string(header.width) + " x " +
               std::to_string(header.height);
    const std::size_t needed = bitmap_pixels_offset + bitmap_row_bytes(header.width, bit_count) *
                                                          static_cast<std::size_t>(header.height);
    if (file.size() < needed)
        return "picture pixel data are cut short: " + std::to_string(file.size()) + " of " +
               std::to_string(needed) + " bytes";
    width = header.width;
    height = header.height;
    return {};
}

}  // namespace

std::optional<PictureForm> picture_form_of(std::string_view name) {
    // The match is case-sensitive, so .BMP or .bbm gives nothing, and a name that is only the
    // extension does not count.
    auto ends_with = [&](std::string_view ext) {
        return name.size() > ext.size() && name.ends_with(ext);
    };
    if (ends_with(".bmp")) return PictureForm::bmp;
    if (ends_with(".BBM")) return PictureForm::bbm;
    if (ends_with(".zbm")) return PictureForm::zbm;
    return std::nullopt;
}

// Keeps the top five bits of each channel and leaves the highest bit 0: red 255, green 128 and
// blue 8 become 31, 16 and 1, packed as 0x7E01.
std::uint16_t pack_x1r5g5b5(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return static_cast<std::uint16_t>(((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3));
}

std::vector<std::uint8_t> write_bmp_picture(const RgbImage& image) {
    check_image(image);
    std::vector<std::uint8_t> file = start_bitmap(image, 24);
    const std::size_t row_bytes = bitmap_row_bytes(image.width, 24);
    for (int y = 0; y < image.height; ++y) {
        // Rows are stored bottom-up, so picture row 0 goes last: at height 480, y 0 lands in
        // stored row 479.
        std::uint8_t* row = file.data() + bitmap_pixels_offset +
                            row_bytes * static_cast<std::size_t>(image.height - 1 - y);
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.pixel(x, y);
            row[3 * x + 0] = p[2];
            row[3 * x + 1] = p[1];
            row[3 * x + 2] = p[0];
        }
    }
    return file;
}

std::vector<std::uint8_t> write_bbm_picture(const RgbImage& image) {
    check_image(image);
    std::vector<std::uint8_t> file = start_bitmap(image, 16);
    const std::size_t row_bytes = bitmap_row_bytes(image.width, 16);
    for (int y = 0; y < image.height; ++y) {
        std::uint8_t* row = file.data() + bitmap_pixels_offset +
                            row_bytes * static_cast<std::size_t>(image.height - 1 - y);
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.pixel(x, y);
            write_u16(row + 2 * x, pack_x1r5g5b5(p[0], p[1], p[2]));
        }
    }
    // Masking comes last, once headers and pixels are in place, because it changes the start of
    // the finished file. The min covers a picture whose whole file is shorter than the masked
    // stretch.
    scramble(std::span(file).first(std::min(masked_picture_bytes, file.size())));
    return file;
}

std::vector<std::uint8_t> write_zbm_picture(const RgbImage& image) {
    return write_szdd(write_bbm_picture(image));
}

std::vector<std::uint8_t> write_picture(const RgbImage& image, PictureForm form) {
    switch (form) {
        case PictureForm::bmp:
            return write_bmp_picture(image);
        case PictureForm::bbm:
            return write_bbm_picture(image);
        case PictureForm::zbm:
            return write_zbm_picture(image);
    }
    throw std::invalid_argument("write_picture: unknown form");
}

Result<RgbImage> read_bmp_picture(std::span<const std::uint8_t> file) {
    int width = 0, height = 0;
    if (std::string error = check_bitmap(file, 24, width, height); !error.empty())
        return Result<RgbImage>::failure(error);
    RgbImage image(width, height);
    const std::size_t row_bytes = bitmap_row_bytes(width, 24);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = file.data() + bitmap_pixels_offset +
                                  row_bytes * static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            p[0] = row[3 * x + 2];
            p[1] = row[3 * x + 1];
            p[2] = row[3 * x + 0];
        }
    }
    return Result<RgbImage>::success(std::move(image));
}

Result<RgbImage> read_bbm_picture(std::span<const std::uint8_t> stored) {
    // scramble changes bytes in place, so the read-only input is copied first. The same call over
    // the same stretch that masked the file restores it, and only then can the headers be checked.
    std::vector<std::uint8_t> file(stored.begin(), stored.end());
    scramble(std::span(file).first(std::min(masked_picture_bytes, file.size())));
    int width = 0, height = 0;
    if (std::string error = check_bitmap(file, 16, width, height); !error.empty())
        return Result<RgbImage>::failure(error);
    RgbImage image(width, height);
    const std::size_t row_bytes = bitmap_row_bytes(width, 16);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = file.data() + bitmap_pixels_offset +
                                  row_bytes * static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const std::uint8_t lo = row[2 * x], hi = row[2 * x + 1];
            std::uint8_t* p = image.pixel(x, y);
            // Each five-bit channel moves back to the top of its byte with the low bits 0, so
            // 0x7E01 (lo 0x01, hi 0x7E) gives 248, 128, 8 where red 255 went in. Green straddles
            // the two bytes: two bits from hi, three from lo.
            p[0] = static_cast<std::uint8_t>(((hi >> 2) & 31) << 3);
            p[1] = static_cast<std::uint8_t>((((hi & 3) << 3) + (lo >> 5)) << 3);
            p[2] = static_cast<std::uint8_t>((lo & 31) << 3);
        }
    }
    return Result<RgbImage>::success(std::move(image));
}

Result<RgbImage> read_zbm_picture(std::span<const std::uint8_t> file, std::size_t max_expanded) {
    // The expanded bytes are still masked, so they go on to the bbm reader; an error from the
    // expander is passed on as it is.
    const auto expanded = read_szdd(file, max_expanded);
    if (!expanded.ok()) return Result<RgbImage>::failure(expanded.error);
    return read_bbm_picture(expanded.value);
}

Result<RgbImage> read_picture(std::span<const std::uint8_t> file, PictureForm form) {
    switch (form) {
        case PictureForm::bmp:
            return read_bmp_picture(file);
        case PictureForm::bbm:
            return read_bbm_picture(file);
        case PictureForm::zbm:
            return read_zbm_picture(file);
    }
    return Result<RgbImage>::failure("unknown picture form");
}

}  // namespace mirune

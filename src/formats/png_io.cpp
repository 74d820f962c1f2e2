/*
 * Converts between RgbImage and PNG bytes in memory with libpng's `png_image` calls. Both
 * directions start from a zeroed `png_image` with its version set, as libpng requires, and turn a
 * failed call into a failure with libpng's own message. Decoding checks the dimensions after the
 * header is read and before the pixels are allocated.
 */
#include "formats/png_io.h"

#include <png.h>

#include <cstring>
#include <string>

namespace mirune {

namespace {

// Pictures past this are not pictures of this game; it keeps a tiny file from asking for gigabytes.
constexpr std::uint64_t max_png_pixels = 16ull << 20;

std::string png_error_text(const png_image& image, const char* what) {
    return std::string(what) +
           (image.message[0] ? std::string(": ") + image.message : std::string());
}

}  // namespace

Result<std::vector<std::uint8_t>> write_png(const RgbImage& image) {
    using R = Result<std::vector<std::uint8_t>>;
    // libpng gets only a pointer and a stride, so a buffer shorter than the dimensions say would
    // be read past its end.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() != static_cast<std::size_t>(image.width) * image.height * 3)
        return R::failure("PNG writer: inconsistent RGB image");
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    const auto stride = static_cast<png_int_32>(image.width * 3);
    // This first pass encodes only to learn the size; the second writes into a buffer of that size
    // and sets `size` to the bytes written.
    if (!png_image_write_get_memory_size(png, size, 0, image.rgb.data(), stride, nullptr))
        return R::failure(png_error_text(png, "cannot encode PNG"));
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.rgb.data(), stride, nullptr))
        return R::failure(png_error_text(png, "cannot encode PNG"));
    out.resize(size);
    return R::success(std::move(out));
}

Result<RgbImage> read_png(std::span<const std::uint8_t> file) {
    using R = Result<RgbImage>;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, file.data(), file.size()))
        return R::failure(png_error_text(png, "not a readable PNG"));
    // The product is taken in 64 bits. 4096 x 4096 is exactly the 16,777,216 pixels allowed and
    // passes.
    if (png.width == 0 || png.height == 0 || png.width > 16384 || png.height > 16384 ||
        std::uint64_t{png.width} * png.height > max_png_pixels) {
        // `png_image_finish_read` releases the reader's state itself; leaving before that call has
        // to free it here.
        png_image_free(&png);
        return R::failure("PNG is too large: " + std::to_string(png.width) + " x " +
                          std::to_string(png.height));
    }
    png.format = PNG_FORMAT_RGB;
    RgbImage image(static_cast<int>(png.width), static_cast<int>(png.height));
    // The RGB format has no alpha channel, so transparent pixels need a colour to be blended with.
    const png_color black{0, 0, 0};
    if (!png_image_finish_read(&png, &black, image.rgb.data(),
                               static_cast<png_int_32>(png.width * 3), nullptr))
        return R::failure(png_error_text(png, "cannot decode PNG"));
    return R::success(std::move(image));
}

}  // namespace mirune

/*
 * Judges a picture by its bytes in stages: expand it if SZDD-compressed, unmask its head if
 * masked, read the bitmap header, then settle the form and the first problem found. Each stage
 * works on what the one before left in `bitmap`, so their order matters. Bytes that do not lead to
 * a bitmap header are a failure, while a bitmap with faults is a success whose `problem` says what
 * is wrong.
 */
#include "formats/picture_info.h"

#include <algorithm>
#include <vector>

#include "formats/little_endian.h"
#include "formats/scramble.h"
#include "formats/szdd.h"

namespace mirune {

namespace {

// Enough for any bitmap of the largest dimensions the readers take.
constexpr std::size_t max_expanded_for_inspection = 1u << 30;

// The mask is undone only on the two bytes compared, so the data stay as they are; a mask of 0
// tests for a plain bitmap.
bool starts_bm(std::span<const std::uint8_t> b, std::uint8_t mask) {
    return b.size() >= 2 && (b[0] ^ mask) == 'B' && (b[1] ^ mask) == 'M';
}

}  // namespace

Result<PictureInfo> inspect_picture(std::span<const std::uint8_t> file) {
    using R = Result<PictureInfo>;
    PictureInfo info;
    info.file_bytes = file.size();
    std::vector<std::uint8_t> bitmap;
    if (has_szdd_signature(file)) {
        info.compressed = true;
        // An SZDD header keeps the expanded length in the four bytes at 10. The cap below keeps a
        // wild length from asking for more than 1 GiB.
        const std::size_t length =
            file.size() >= szdd_header_bytes ? read_u32(file.data() + 10) : 0;
        auto expanded = read_szdd(file, std::min(length, max_expanded_for_inspection));
        // An expansion that broke off part way still leaves bytes to inspect; its error becomes
        // the problem, and the size checks further down are then passed over.
        if (!expanded.ok() && expanded.value.empty()) return R::failure(expanded.error);
        if (!expanded.ok()) info.problem = expanded.error;
        bitmap = std::move(expanded.value);
    } else {
        bitmap.assign(file.begin(), file.end());
    }
    info.bitmap_bytes = bitmap.size();
    if (starts_bm(bitmap, data_mask)) {
        info.masked = true;
        scramble(std::span(bitmap).first(std::min(masked_picture_bytes, bitmap.size())));
    } else if (!starts_bm(bitmap, 0)) {
        return R::failure(info.compressed ? "the expanded data are no bitmap"
                                          : "no bitmap, plain, masked or SZDD-compressed");
    }
    if (bitmap.size() < bitmap_pixels_offset)
        return R::failure("the bitmap is shorter than its 54-byte headers");
    info.header = BitmapInfoHeader::read(std::span(bitmap).subspan(bitmap_file_header_bytes));

    const int depth = info.header.bit_count;
    // Any other mix, such as a masked 24-bit bitmap, leaves `form` empty.
    if (info.masked && depth == 16)
        info.form = info.compressed ? PictureForm::zbm : PictureForm::bbm;
    if (!info.masked && !info.compressed && depth == 24) info.form = PictureForm::bmp;
    if (info.problem.empty()) {
        // A 640 x 480 picture of 16 bits needs 54 + 1,280 * 480 = 614,454 bytes. A negative height
        // counts as no rows here, since its cast to size_t would give a huge number.
        const std::size_t needed =
            bitmap_pixels_offset + bitmap_row_bytes(info.header.width, depth) *
                                       static_cast<std::size_t>(std::max(info.header.height, 0));
        if (info.header.compression != 0)
            info.problem = "the bitmap is compressed (biCompression " +
                           std::to_string(info.header.compression) + ")";
        else if (info.header.width <= 0 || info.header.height <= 0)
            info.problem = "the bitmap's rows are not stored bottom-up in a positive size";
        else if (bitmap.size() < needed)
            info.problem = "the pixel rows are cut short: " + std::to_string(bitmap.size()) +
                           " of " + std::to_string(needed) + " bytes";
    }
    return R::success(std::move(info));
}

// An empty `form` equals no named form, so a picture of none of the three forms fits no name.
bool form_fits_name(const PictureInfo& info, PictureForm named) {
    return info.form == named || (named == PictureForm::zbm && info.form == PictureForm::bbm);
}

}  // namespace mirune

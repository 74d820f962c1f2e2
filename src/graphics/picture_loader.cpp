#include "graphics/picture_loader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "engine/game_files.h"
#include "formats/scramble.h"
#include "formats/szdd.h"

namespace mirune {

namespace {

constexpr std::size_t masked_bytes = 100;
// A compressed picture is smaller than its expansion; this only bounds what is read.
constexpr std::size_t compressed_read_max = 2 * staging_buffer_size;

std::string name_for_message(std::string_view name) {
    std::string shown;
    for (char c : name) shown += (c >= 0x20 && c < 0x7F) ? c : '?';
    return shown;
}

// Reads the 16-bit forms into `staging_buffer`; false when neither opens.
bool read_16_bit_form(Engine& e, const std::string& name) {
    if (auto packed = read_game_file(e, name + ".zbm", compressed_read_max)) {
        // Damaged compressed data is not reported: whatever expanded is used. It expands
        // straight into the buffer, which keeps what a larger picture left beyond it.
        (void)expand_szdd(*packed, e.staging_buffer);
    } else if (auto data = read_game_file(e, name + ".BBM", staging_buffer_size)) {
        std::copy(data->begin(), data->end(), e.staging_buffer.begin());
    } else {
        return false;
    }
    scramble(std::span<std::uint8_t>(e.staging_buffer).first(masked_bytes));
    return true;
}

}  // namespace

namespace {

// Every 16-bit value's 24-bit pixel (blue, green, red in the low three bytes): one lookup a
// pixel instead of the shifts, which the compiler cannot vectorise across the 3-byte stores.
const std::array<std::uint32_t, 65536>& pixel_16_to_24_table() {
    static const auto table = [] {
        std::array<std::uint32_t, 65536> t{};
        for (unsigned v = 0; v < 65536; ++v) {
            const unsigned lo = v & 0xFF, hi = v >> 8;
            const unsigned blue = (lo & 31) << 3;
            const unsigned green = (((hi & 3) << 3) + (lo >> 5)) << 3;
            const unsigned red = ((hi >> 2) & 31) << 3;
            t[v] = blue | (green << 8) | (red << 16);
        }
        return t;
    }();
    return table;
}

}  // namespace

void convert_16_to_24(const std::uint8_t* in, std::uint8_t* out) {
    // A plain pointer: where this loop is built without sanitizer checks (fuzz builds), the
    // array's own operator[] would not be inlined into it.
    const std::uint32_t* table = pixel_16_to_24_table().data();
    constexpr int count = screen_w * screen_h;
    // Four bytes are stored a pixel, the fourth overwritten by the next pixel; the last pixel
    // is stored byte by byte so that nothing is written past its three bytes.
    for (int k = 0; k < count - 1; ++k, in += 2, out += 3) {
        const std::uint32_t pixel = table[in[0] | (in[1] << 8)];
        std::memcpy(out, &pixel, 4);
    }
    const std::uint32_t last = table[in[0] | (in[1] << 8)];
    out[0] = static_cast<std::uint8_t>(last);
    out[1] = static_cast<std::uint8_t>(last >> 8);
    out[2] = static_cast<std::uint8_t>(last >> 16);
}

void load_picture(Engine& e, std::string_view name) {
    // A name that is too long or could leave the game directory names no file.
    const bool usable = name.size() <= picture_name_max && is_plain_file_name(name);
    const std::string base(name);
    for (;;) {
        if (usable && e.display_bpp >= 24) {
            if (auto bmp = read_game_file(e, base + ".bmp", picture_buffer_size)) {
                std::copy(bmp->begin(), bmp->end(), e.picture_buffer.begin());
                e.picture_header = BitmapInfoHeader::read(
                    std::span<const std::uint8_t>(e.picture_buffer).subspan(14, 40));
                return;
            }
        }
        if (usable && read_16_bit_form(e, base)) break;
        const std::string text =
            "ＣＧ読み込みに失敗しました。リトライします。\n(" + name_for_message(name) + ")";
        if (e.platform.message_box(text, "グラフィックロード失敗", Buttons::ok_cancel,
                                   Icon::error) != Answer::ok) {
            e.staging_buffer.fill(0);
            break;
        }
    }

    e.picture_header =
        BitmapInfoHeader::read(std::span<const std::uint8_t>(e.staging_buffer).subspan(14, 40));
    if (e.display_bpp < 24) {
        std::copy(e.staging_buffer.begin(), e.staging_buffer.end(), e.picture_buffer.begin());
        return;
    }
    e.picture_header.bit_count = 24;
    std::copy_n(e.staging_buffer.begin(), 14, e.picture_buffer.begin());
    e.picture_header.write(std::span<std::uint8_t>(e.picture_buffer).subspan(14, 40));
    convert_16_to_24(e.staging_buffer.data() + 54, e.picture_buffer.data() + 54);
}

}  // namespace mirune

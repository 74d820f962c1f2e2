#include "graphics/surfaces.h"

#include <algorithm>
#include <cstring>

#include "graphics/message_window_layout.h"

namespace mirune {

namespace {

// Recognises the window by address, not by content, so a copy of the window surface would not be
// shown. The rectangle must already be clipped, as bit_blt has done by the time it calls this.
void note_shown(Engine& e, const Surface& dst, int x, int y, int w, int h) {
    if (&dst == &e.window_surface) e.platform.show(e.window_surface.view(), Rect{x, y, w, h});
}

// Black and 24-bit white repeat one byte value, so memset serves for them. 16-bit white is 0x7FFF,
// whose two bytes differ, so it is written pixel by pixel, low byte first.
void fill_row(Surface& s, std::uint8_t* row, int w, bool white) {
    const std::size_t bytes = std::size_t(w) * s.bytes_per_pixel();
    if (!white) {
        std::memset(row, 0, bytes);
    } else if (s.bits_per_pixel == 24) {
        std::memset(row, 0xFF, bytes);
    } else {
        for (int i = 0; i < w; ++i) {  // x1r5g5b5 white leaves the unused bit clear
            row[2 * i] = 0xFF;
            row[2 * i + 1] = 0x7F;
        }
    }
}

}  // namespace

void create_surfaces(Engine& e) {
    // An 8-bit desktop gets 16-bit surfaces and a 32-bit one gets 24-bit surfaces, so the rest of
    // the code meets just these two depths.
    const int bits = e.display_bpp >= 24 ? 24 : 16;
    // This overwrites the description of any picture loaded before, so pictures must be loaded
    // after this call.
    e.picture_header = BitmapInfoHeader{};
    e.picture_header.size = 40;
    e.picture_header.width = screen_w;
    e.picture_header.height = screen_h;
    e.picture_header.planes = 1;
    e.picture_header.bit_count = static_cast<std::uint16_t>(bits);
    e.picture_header.compression = 0;
    // At 24 bits this is 640 * 480 * 24 / 8 = 921,600 bytes. Rows of 1,280 or 1,920 bytes are
    // already multiples of four, so no row padding has to be counted.
    e.picture_header.size_image = static_cast<std::uint32_t>(screen_w * screen_h * bits / 8);
    e.screen_surface.bits_per_pixel = bits;
    e.work_surface.bits_per_pixel = bits;
    e.window_surface.bits_per_pixel = bits;
}

void bit_blt(Engine& e, Surface& dst, int x, int y, int w, int h, const Surface* src, int sx,
             int sy, RasterOp op) {
    const bool reads_source =
        op == RasterOp::copy || op == RasterOp::and_source || op == RasterOp::or_source;
    if (reads_source && !src) return;
    // Clip to the destination, then to the source, moving the other origin along.
    if (x < 0) {
        w += x;
        sx -= x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        sy -= y;
        y = 0;
    }
    if (reads_source) {
        if (sx < 0) {
            w += sx;
            x -= sx;
            sx = 0;
        }
        if (sy < 0) {
            h += sy;
            y -= sy;
            sy = 0;
        }
        w = std::min(w, screen_w - sx);
        h = std::min(h, screen_h - sy);
    }
    w = std::min(w, screen_w - x);
    h = std::min(h, screen_h - y);
    if (w <= 0 || h <= 0) return;

    // Whole rows lie one after the other in memory (the lowest screen row first), so a
    // rectangle as wide as the surfaces is done as one run of pixels instead of row by row;
    // not a combining operation within one surface, whose rows must go away from the overlap.
    const bool whole_rows = w == screen_w && (op == RasterOp::copy || src != &dst);
    const int runs = whole_rows ? 1 : h;
    const int run_w = whole_rows ? w * h : w;
    const int first_row = whole_rows ? h - 1 : 0;  // the run starts at the rectangle's bottom
    const std::size_t bytes = std::size_t(run_w) * dst.bytes_per_pixel();
    // Overlapping copies within one surface walk the rows away from the overlap (a single run
    // is moved whole, which memmove does right whatever the overlap).
    const bool upward = reads_source && src == &dst && y > sy;
    for (int i = 0; i < runs; ++i) {
        const int row = whole_rows ? first_row : upward ? h - 1 - i : i;
        std::uint8_t* d = dst.at(x, y + row);
        const std::uint8_t* s = reads_source ? src->at(sx, sy + row) : nullptr;
        switch (op) {
            case RasterOp::copy:
                std::memmove(d, s, bytes);
                break;
            case RasterOp::and_source:
                for (std::size_t i = 0; i < bytes; ++i) d[i] &= s[i];
                break;
            case RasterOp::or_source:
                for (std::size_t i = 0; i < bytes; ++i) d[i] |= s[i];
                break;
            case RasterOp::invert:
                for (std::size_t i = 0; i < bytes; ++i) d[i] = static_cast<std::uint8_t>(~d[i]);
                break;
            case RasterOp::black:
                fill_row(dst, d, run_w, false);
                break;
            case RasterOp::white:
                fill_row(dst, d, run_w, true);
                break;
        }
    }
    note_shown(e, dst, x, y, w, h);
}

void fill_black(Engine& e, Surface& surface) {
    bit_blt(e, surface, 0, 0, screen_w, screen_h, nullptr, 0, 0, RasterOp::black);
}

void present_screen(Engine& e) {
    bit_blt(e, e.window_surface, 0, 0, screen_w, screen_h, &e.screen_surface, 0, 0, RasterOp::copy);
}

void restore_window_area(Engine& e) {
    const Rect& r = message_layout::window;
    bit_blt(e, e.screen_surface, r.x, r.y, r.w, r.h, &e.work_surface, r.x, r.y, RasterOp::copy);
    bit_blt(e, e.window_surface, r.x, r.y, r.w, r.h, &e.screen_surface, r.x, r.y, RasterOp::copy);
}

void put_picture(Engine& e, Surface& target, int dx, int dy, int w, int h, int sx, int sy,
                 int lines, std::span<const std::uint8_t> pixels, const BitmapInfoHeader& header) {
    const int bits = header.bit_count;
    if (bits != 16 && bits != 24) return;  // nothing the surfaces can show
    const std::int64_t pic_w = header.width;
    // Widened before the negation, so that even the lowest 32-bit height has a positive
    // counterpart.
    const std::int64_t pic_h = header.height < 0 ? -std::int64_t{header.height} : header.height;
    if (pic_w <= 0 || pic_h <= 0 || w <= 0 || h <= 0) return;
    const std::size_t row_bytes = bitmap_row_bytes(pic_w, bits);
    // Rows actually held: the rows the caller gives, limited by the bytes there are.
    std::int64_t rows =
        std::min<std::int64_t>({lines, pic_h, std::int64_t(pixels.size() / row_bytes)});
    if (rows <= 0) return;

    // Source rectangle, rows counted from the bottom; destination row of source row r is
    // dy + (sy + h - 1 - r). Clip the source to the picture and the rows held.
    std::int64_t x0 = sx, x1 = std::int64_t{sx} + w;  // columns [x0, x1)
    std::int64_t r0 = sy, r1 = std::int64_t{sy} + h;  // rows from the bottom [r0, r1)
    // Taken before r1 is clipped, so missing rows do not shift the picture. With sy = 10, h = 20
    // and dy = 100, top_row is 29; if just 25 rows are held, row 24 still lands on 105.
    const std::int64_t top_row = r1 - 1;              // lands on dy
    x0 = std::max<std::int64_t>(x0, 0);
    x1 = std::min<std::int64_t>(x1, pic_w);
    r0 = std::max<std::int64_t>(r0, 0);
    r1 = std::min<std::int64_t>(r1, rows);
    // Clip to the surface.
    const std::int64_t col_shift = std::int64_t{dx} - sx;  // screen x of picture column c
    // With dx = -8 and sx = 16 the shift is -24, so column 24 is the first one on the surface, at
    // x = 0.
    x0 = std::max<std::int64_t>(x0, -col_shift);
    x1 = std::min<std::int64_t>(x1, screen_w - col_shift);
    // screen y of picture row r = dy + top_row - r
    r1 = std::min<std::int64_t>(r1, dy + top_row + 1);               // screen y >= 0
    // With dy = 470, sy = 0 and h = 20 the lowest row kept is 470 + 19 - 479 = 10, which lands on
    // 479.
    r0 = std::max<std::int64_t>(r0, dy + top_row - (screen_h - 1));  // screen y < 480
    if (x0 >= x1 || r0 >= r1) return;

    const bool top_down = header.height < 0;
    const int out_bpp = target.bytes_per_pixel();
    const int in_bpp = bits / 8;
    for (std::int64_t r = r0; r < r1; ++r) {
        // A negative height stores the top row first, so r is mirrored: in 100 rows, r = 0 is
        // stored row 99.
        const std::int64_t stored_row = top_down ? pic_h - 1 - r : r;
        if (stored_row < 0 || stored_row >= rows) continue;
        const std::uint8_t* src =
            pixels.data() + std::size_t(stored_row) * row_bytes + std::size_t(x0) * in_bpp;
        const int screen_y = static_cast<int>(dy + top_row - r);
        std::uint8_t* dst = target.at(static_cast<int>(x0 + col_shift), screen_y);
        const int count = static_cast<int>(x1 - x0);
        if (in_bpp == out_bpp) {
            std::memcpy(dst, src, std::size_t(count) * in_bpp);
        } else if (in_bpp == 2) {  // 16-bit rows onto a 24-bit surface
            for (int i = 0; i < count; ++i, src += 2, dst += 3) {
                const unsigned lo = src[0], hi = src[1];
                // Five bits are widened by a shift, which leaves the low three clear: 31 becomes
                // 248, so 16-bit white arrives as 248, not 255.
                dst[0] = static_cast<std::uint8_t>((lo & 31) << 3);
                dst[1] = static_cast<std::uint8_t>((((hi & 3) << 3) | (lo >> 5)) << 3);
                dst[2] = static_cast<std::uint8_t>(((hi >> 2) & 31) << 3);
            }
        } else {  // 24-bit rows onto a 16-bit surface
            for (int i = 0; i < count; ++i, src += 3, dst += 2) {
                const unsigned b = src[0] >> 3, g = src[1] >> 3, r5 = src[2] >> 3;
                // Green straddles the two bytes: 200 becomes 25, whose low three bits give 0x20
                // here and whose upper two give 3 in the next byte.
                dst[0] = static_cast<std::uint8_t>(b | (g << 5));
                dst[1] = static_cast<std::uint8_t>((g >> 3) | (r5 << 2));
            }
        }
    }
    if (&target == &e.window_surface) {
        // Rows count upward while y counts downward, so the last row drawn, r1 - 1, is the top
        // edge of the shown rectangle.
        const int y_top = static_cast<int>(dy + top_row - (r1 - 1));
        e.platform.show(e.window_surface.view(),
                        Rect{static_cast<int>(x0 + col_shift), y_top, static_cast<int>(x1 - x0),
                             static_cast<int>(r1 - r0)});
    }
}

void put_picture(Engine& e, Surface& target, int dx, int dy, int w, int h, int sx, int sy,
                 int lines) {
    // Skips the 14-byte file header and the 40-byte info header in front of the pixels. Buffer and
    // header must describe the same picture.
    put_picture(e, target, dx, dy, w, h, sx, sy, lines,
                std::span<const std::uint8_t>(e.picture_buffer).subspan(54), e.picture_header);
}

}  // namespace mirune

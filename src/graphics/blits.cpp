#include "graphics/blits.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace mirune {

namespace {

Surface& target_surface(Engine& e, int target) {
    return target == 1 ? e.screen_surface : e.work_surface;
}

// Copies `count` pixels of `bpp` bytes from `src` to `dst`, skipping those equal to `key`.
template <int bpp>
void keyed_row(std::uint8_t* dst, const std::uint8_t* src, int count, const std::uint8_t* key) {
    for (int k = 0; k < count; ++k, src += bpp, dst += bpp) {
        if (std::memcmp(src, key, bpp) != 0) std::memcpy(dst, src, bpp);
    }
}

void keyed_row(int bpp, std::uint8_t* dst, const std::uint8_t* src, int count,
               const std::uint8_t* key) {
    if (bpp == 2) {
        keyed_row<2>(dst, src, count, key);
    } else {
        keyed_row<3>(dst, src, count, key);
    }
}

// The brightness of one 5-bit channel at `level` per cent.
int brighten(int c, int level) {
    if (level <= 0) return 0;  // no caller darkens below black; negative levels count as 0
    if (level == 100) return c;
    if (level == 200) return 31;
    if (level < 100) return c * level / 100;
    return std::min(31, c + (31 - c) * (level - 100) / 100);
}

}  // namespace

void keyed_blit(Engine& e, std::span<const std::uint8_t> pixels, int target, int x, int y, int w,
                int h) {
    Surface& s = target_surface(e, target);
    const int bpp = s.bytes_per_pixel();
    if (w <= 0 || h <= 0 || pixels.size() < std::size_t(bpp)) return;
    const std::uint8_t* key = pixels.data();
    const std::size_t row_bytes = std::size_t(w) * bpp;

    // Stored row i lands on screen row y + h - 1 - i; column k on screen column x + k.
    const int k0 = std::max(0, -x);
    const int k1 = std::min(w, screen_w - x);
    const int i0 = std::max(0, y + h - screen_h);
    const int i1 = std::min(h, y + h);
    for (int i = i0; i < i1; ++i) {
        const std::size_t start = std::size_t(i) * row_bytes + std::size_t(k0) * bpp;
        if (start >= pixels.size()) break;
        const int held = static_cast<int>((pixels.size() - start) / bpp);
        const int count = std::min(k1 - k0, held);
        if (count <= 0) continue;
        keyed_row(bpp, s.at(x + k0, y + h - 1 - i), pixels.data() + start, count, key);
    }
}

void keyed_blit_from_sheet(Engine& e, std::span<const std::uint8_t> sheet, int target, int x,
                           int y, int w, int h, int sx, int sy) {
    // Horizontal clipping, right edge first.
    if (x + w >= screen_w) w = screen_w - x;
    if (x < 0) {
        w += x;
        sx -= x;
        x = 0;
    }
    Surface& s = target_surface(e, target);
    const int bpp = s.bytes_per_pixel();
    if (w <= 0 || h <= 0 || sheet.size() < std::size_t(bpp)) return;
    const std::uint8_t* key = sheet.data();
    const std::int64_t sheet_pixels = std::int64_t(sheet.size() / bpp);

    // Stored row sy + j lands on screen row y + j; rows off the screen are left out.
    const int j0 = std::max(0, -y);
    const int j1 = std::min(h, screen_h - y);
    for (int j = j0; j < j1; ++j) {
        const std::int64_t first = (std::int64_t{sy} + j) * screen_w + sx;  // sheet pixel index
        const std::int64_t k0 = std::max<std::int64_t>(0, -first);
        const std::int64_t k1 = std::min<std::int64_t>(w, sheet_pixels - first);
        if (k0 >= k1) continue;
        keyed_row(bpp, s.at(x + int(k0), y + j), sheet.data() + (first + k0) * bpp,
                  int(k1 - k0), key);
    }
}

void copy_pixel(Engine& e, int x, int y) {
    if (x < 0 || x >= screen_w || y < 0 || y >= screen_h) return;
    const int bpp = e.screen_surface.bytes_per_pixel();
    std::memcpy(e.screen_surface.at(x, y), e.work_surface.at(x, y), std::size_t(bpp));
}

void set_brightness(Engine& e, int x, int y, int w, int h, int level) {
    const int x0 = std::max(x, 0), x1 = std::min(x + w, screen_w);
    const int y0 = std::max(y, 0), y1 = std::min(y + h, screen_h);
    if (x0 >= x1 || y0 >= y1) return;
    std::array<std::uint8_t, 32> channel{};
    for (int c = 0; c < 32; ++c) channel[c] = static_cast<std::uint8_t>(brighten(c, level));

    const Surface& from = e.work_surface;
    Surface& to = e.screen_surface;
    const int count = x1 - x0;
    if (to.bits_per_pixel == 16) {
        for (int row = y0; row < y1; ++row) {
            const std::uint8_t* src = from.at(x0, row);
            std::uint8_t* dst = to.at(x0, row);
            for (int k = 0; k < count; ++k, src += 2, dst += 2) {
                const unsigned p = unsigned(src[0]) | unsigned(src[1]) << 8;
                const unsigned q = unsigned(channel[p & 31]) | unsigned(channel[(p >> 5) & 31]) << 5 |
                                   unsigned(channel[(p >> 10) & 31]) << 10;
                dst[0] = static_cast<std::uint8_t>(q);
                dst[1] = static_cast<std::uint8_t>(q >> 8);
            }
        }
    } else {
        // Each byte is a channel read as byte >> 3 and written back as value << 3.
        std::array<std::uint8_t, 256> byte{};
        for (int v = 0; v < 256; ++v) byte[v] = static_cast<std::uint8_t>(channel[v >> 3] << 3);
        for (int row = y0; row < y1; ++row) {
            const std::uint8_t* src = from.at(x0, row);
            std::uint8_t* dst = to.at(x0, row);
            for (int k = 0; k < count * 3; ++k) dst[k] = byte[src[k]];
        }
    }
}

}  // namespace mirune

#include "graphics/blits.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace mirune {

namespace {

Surface& target_surface(Engine& e, int target) {
    return target == 1 ? e.screen_surface : e.work_surface;
}

// A pixel of `bpp` (2 or 3) bytes equals another: compared as a word and a byte, as memcmp
// would be, but without calling it, which fuzz builds do for every pixel.
template <int bpp>
[[gnu::always_inline]] inline bool same_pixel(const std::uint8_t* a, const std::uint8_t* b) {
    std::uint16_t a01, b01;
    std::memcpy(&a01, a, 2);
    std::memcpy(&b01, b, 2);
    if constexpr (bpp == 2) return a01 == b01;
    return a01 == b01 && a[2] == b[2];
}

// Copies `count` pixels of `bpp` bytes from `src` to `dst`, skipping those equal to `key`.
template <int bpp>
void keyed_row(std::uint8_t* dst, const std::uint8_t* src, int count, const std::uint8_t* key) {
    for (int k = 0; k < count; ++k, src += bpp, dst += bpp) {
        if (!same_pixel<bpp>(src, key)) std::memcpy(dst, src, bpp);
    }
}

// The 16-bit form in fixed-size chunks, which the compiler turns into vector compares and
// selects: every pixel of the chunk is written back, the keyed ones with their old value.
void keyed_row16(std::uint8_t* dst, const std::uint8_t* src, int count, const std::uint8_t* key) {
    constexpr int chunk = 32;
    std::uint16_t k16;
    std::memcpy(&k16, key, 2);
    int k = 0;
    for (; k + chunk <= count; k += chunk) {
        std::uint16_t s[chunk], d[chunk];
        std::memcpy(s, src + 2 * k, sizeof s);
        std::memcpy(d, dst + 2 * k, sizeof d);
        for (int i = 0; i < chunk; ++i) d[i] = s[i] != k16 ? s[i] : d[i];
        std::memcpy(dst + 2 * k, d, sizeof d);
    }
    keyed_row<2>(dst + 2 * k, src + 2 * k, count - k, key);
}

void keyed_row(int bpp, std::uint8_t* dst, const std::uint8_t* src, int count,
               const std::uint8_t* key) {
    if (bpp == 2) {
        keyed_row16(dst, src, count, key);
    } else {
        keyed_row<3>(dst, src, count, key);
    }
}

// The brightness of one 5-bit channel at `level` per cent (0 to 200): below 100 a share of the
// channel, above 100 the channel moved toward 31 by a share of what is left. Levels 0, 100 and
// 200 give 0, the channel itself and 31. The divisions by the constant 100 and the 16-bit
// products let the compiler do the loops below in vector registers.
template <bool lighten>
[[gnu::always_inline]] inline std::uint16_t brighten(std::uint16_t c, std::uint16_t level) {
    if constexpr (!lighten) return std::uint16_t(c * level / 100);
    return std::min<std::uint16_t>(31, std::uint16_t(c + (31 - c) * (level - 100) / 100));
}

template <bool lighten>
[[gnu::always_inline]] inline std::uint16_t brighten_pixel16(std::uint16_t p, std::uint16_t level) {
    return std::uint16_t(brighten<lighten>(p & 31, level) |
                         brighten<lighten>((p >> 5) & 31, level) << 5 |
                         brighten<lighten>((p >> 10) & 31, level) << 10);  // bit 15 clear
}

// Rows go in chunks of fixed size (which the compiler vectorises) and a tail.
constexpr int chunk = 32;

template <bool lighten>
void brighten_row16(std::uint8_t* dst, const std::uint8_t* src, int count, std::uint16_t level) {
    int k = 0;
    for (; k + chunk <= count; k += chunk) {
        std::uint16_t p[chunk];
        std::memcpy(p, src + 2 * k, sizeof p);
        for (int i = 0; i < chunk; ++i) p[i] = brighten_pixel16<lighten>(p[i], level);
        std::memcpy(dst + 2 * k, p, sizeof p);
    }
    for (; k < count; ++k) {
        std::uint16_t p;
        std::memcpy(&p, src + 2 * k, 2);
        p = brighten_pixel16<lighten>(p, level);
        std::memcpy(dst + 2 * k, &p, 2);
    }
}

// Each byte of a 24-bit pixel is a channel, read as byte >> 3 and written back as value << 3.
template <bool lighten>
[[gnu::always_inline]] inline std::uint8_t brighten_byte(std::uint8_t b, std::uint16_t level) {
    return std::uint8_t(brighten<lighten>(std::uint16_t(b >> 3), level) << 3);
}

template <bool lighten>
[[gnu::always_inline]] inline void brighten_chunk24(std::uint8_t* __restrict dst,
                                                    const std::uint8_t* __restrict src,
                                                    std::uint16_t level) {
    for (int i = 0; i < chunk; ++i) dst[i] = brighten_byte<lighten>(src[i], level);
}

template <bool lighten>
void brighten_row24(std::uint8_t* dst, const std::uint8_t* src, int count, std::uint16_t level) {
    int k = 0;
    for (; k + chunk <= count; k += chunk) brighten_chunk24<lighten>(dst + k, src + k, level);
    for (; k < count; ++k) dst[k] = brighten_byte<lighten>(src[k], level);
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

void keyed_blit_from_sheet(Engine& e, std::span<const std::uint8_t> sheet, int target, int x, int y,
                           int w, int h, int sx, int sy) {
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
        keyed_row(bpp, s.at(x + int(k0), y + j), sheet.data() + (first + k0) * bpp, int(k1 - k0),
                  key);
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
    // No caller darkens below black; every level from 200 on is white.
    const auto clamped = static_cast<std::uint16_t>(std::clamp(level, 0, 200));
    const bool lighten = clamped > 100;

    const Surface& from = e.work_surface;
    Surface& to = e.screen_surface;
    const int count = x1 - x0;
    for (int row = y0; row < y1; ++row) {
        const std::uint8_t* src = from.at(x0, row);
        std::uint8_t* dst = to.at(x0, row);
        if (to.bits_per_pixel == 16) {
            lighten ? brighten_row16<true>(dst, src, count, clamped)
                    : brighten_row16<false>(dst, src, count, clamped);
        } else {
            lighten ? brighten_row24<true>(dst, src, 3 * count, clamped)
                    : brighten_row24<false>(dst, src, 3 * count, clamped);
        }
    }
}

void draw_icon(Surface& target, int x, int y, const IconImage& icon) {
    for (int row = 0; row < IconImage::size; ++row) {
        const int sy = y + row;
        if (sy < 0 || sy >= screen_h) continue;
        for (int col = 0; col < IconImage::size; ++col) {
            const int sx = x + col;
            if (sx < 0 || sx >= screen_w) continue;
            const std::uint32_t argb =
                icon.argb[std::size_t(row) * IconImage::size + std::size_t(col)];
            if ((argb >> 24) == 0) continue;
            const unsigned r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
            std::uint8_t* p = target.at(sx, sy);
            if (target.bits_per_pixel == 24) {
                p[0] = static_cast<std::uint8_t>(b);
                p[1] = static_cast<std::uint8_t>(g);
                p[2] = static_cast<std::uint8_t>(r);
            } else {
                const unsigned packed = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
                p[0] = static_cast<std::uint8_t>(packed);
                p[1] = static_cast<std::uint8_t>(packed >> 8);
            }
        }
    }
}

}  // namespace mirune

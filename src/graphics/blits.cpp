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

// Copies `n` bytes (at least 2) without a call for the short runs that most keyed rows are
// made of: two overlapping moves of a fixed size cover any length between that size and twice it.
[[gnu::always_inline]] inline void copy_bytes(std::uint8_t* to, const std::uint8_t* from,
                                              std::size_t n) {
    if (n > 32) {
        std::memcpy(to, from, n);
    } else if (n >= 16) {
        std::memcpy(to, from, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else {
        std::memcpy(to, from, 2);
        to[n - 1] = from[n - 1];
    }
}

// Every byte of `to` becomes the one of `from` where the mask is 0xFF and stays where it is 0,
// in chunks of fixed size that the compiler does in vector registers.
constexpr std::size_t blend_chunk = 32;

[[gnu::always_inline]] inline void blend_chunk_bytes(std::uint8_t* __restrict to,
                                                     const std::uint8_t* __restrict from,
                                                     const std::uint8_t* __restrict mask) {
    for (std::size_t j = 0; j < blend_chunk; ++j)
        to[j] = std::uint8_t((from[j] & mask[j]) | (to[j] & ~mask[j]));
}

void blend_bytes(std::uint8_t* to, const std::uint8_t* from, const std::uint8_t* mask,
                 std::size_t n) {
    std::size_t i = 0;
    for (; i + blend_chunk <= n; i += blend_chunk) blend_chunk_bytes(to + i, from + i, mask + i);
    for (; i < n; ++i) to[i] = std::uint8_t((from[i] & mask[i]) | (to[i] & ~mask[i]));
}

// A row with more runs than one per this many bytes is drawn by its mask: beyond that, going
// from run to run costs more than blending the whole row.
constexpr std::size_t mask_row_spacing = 48;

// The runs of one stored row of `count` pixels that differ from `key`, added to `out`.
template <int bpp>
void add_row_runs(std::vector<KeyedRuns::Run>& out, const std::uint8_t* row, std::int64_t count,
                  const std::uint8_t* key) {
    std::int64_t k = 0;
    while (k < count) {
        while (k < count && same_pixel<bpp>(row + k * bpp, key)) ++k;
        const std::int64_t first = k;
        while (k < count && !same_pixel<bpp>(row + k * bpp, key)) ++k;
        if (k > first)
            out.push_back(
                KeyedRuns::Run{std::uint32_t(first * bpp), std::uint32_t((k - first) * bpp)});
    }
}

// The number of whole pixels of a w by h block that `pixels` holds: a short block ends inside a
// row or before the last ones.
std::int64_t pixels_held(std::span<const std::uint8_t> pixels, int w, int h, int bpp) {
    return std::min<std::int64_t>(std::int64_t(pixels.size()) / bpp, std::int64_t{w} * h);
}

// Finds the runs of a w by h block's pixels that differ from its first pixel, and the masks of
// the rows that have many.
void find_keyed_runs(KeyedRuns& out, std::span<const std::uint8_t> pixels, int w, int h, int bpp,
                     std::uint64_t version) {
    const std::int64_t held = pixels_held(pixels, w, h, bpp);
    out.data = pixels.data();
    out.width = w;
    out.height = h;
    out.bytes_per_pixel = bpp;
    out.version = version;
    out.block.assign(pixels.begin(), pixels.begin() + std::ptrdiff_t(held * bpp));
    out.runs.clear();
    out.row_start.clear();
    out.mask.clear();
    out.row_mask.clear();
    for (std::int64_t row_first = 0; row_first < held; row_first += w) {
        const std::size_t first_run = out.runs.size();
        out.row_start.push_back(std::uint32_t(first_run));
        const std::int64_t count = std::min<std::int64_t>(w, held - row_first);
        const std::uint8_t* row = pixels.data() + row_first * bpp;
        if (bpp == 2) {
            add_row_runs<2>(out.runs, row, count, pixels.data());
        } else {
            add_row_runs<3>(out.runs, row, count, pixels.data());
        }
        const std::size_t row_bytes = std::size_t(count) * bpp;
        if ((out.runs.size() - first_run) * mask_row_spacing <= row_bytes) {
            out.row_mask.push_back(-1);
            continue;
        }
        out.row_mask.push_back(std::int64_t(out.mask.size()));
        out.mask.resize(out.mask.size() + row_bytes, 0);
        std::uint8_t* mask = out.mask.data() + out.mask.size() - row_bytes;
        for (std::size_t r = first_run; r < out.runs.size(); ++r)
            std::memset(mask + out.runs[r].offset, 0xFF, out.runs[r].bytes);
    }
    out.row_start.push_back(std::uint32_t(out.runs.size()));
}

// The runs of `pixels`, those kept when they were found in the same block: the same version of
// it, or for a block without a version (0) the same bytes in the rows i0 to i1 that are drawn
// and in the key. Else they are found anew.
const KeyedRuns& keyed_runs_for(KeyedRuns& kept, std::span<const std::uint8_t> pixels, int w, int h,
                                int bpp, std::uint64_t version, std::int64_t i0, std::int64_t i1) {
    const std::size_t held_bytes = std::size_t(pixels_held(pixels, w, h, bpp) * bpp);
    bool same = kept.width == w && kept.height == h && kept.bytes_per_pixel == bpp &&
                kept.block.size() == held_bytes;
    if (same && version != 0) {
        same = kept.version == version && kept.data == pixels.data();
    } else if (same) {
        const std::size_t from = std::min(held_bytes, std::size_t(i0 * w * bpp));
        const std::size_t to = std::min(held_bytes, std::size_t(i1 * w * bpp));
        same = std::memcmp(kept.block.data(), pixels.data(), std::size_t(bpp)) == 0 &&
               std::memcmp(kept.block.data() + from, pixels.data() + from, to - from) == 0;
    }
    if (!same) find_keyed_runs(kept, pixels, w, h, bpp, version);
    return kept;
}

// Draws the stored rows i0 to i1 of the block, the columns k0 to k1 of each, with its runs.
template <int bpp>
void draw_keyed_rows(Surface& s, const KeyedRuns& runs, std::span<const std::uint8_t> pixels, int x,
                     int y, std::int64_t i0, std::int64_t i1, std::int64_t k0, std::int64_t k1) {
    const std::int64_t rows_held = std::int64_t(runs.row_start.size()) - 1;
    const std::size_t row_bytes = std::size_t(runs.width) * bpp;
    const std::uint32_t left = std::uint32_t(k0 * bpp), right = std::uint32_t(k1 * bpp);
    const bool whole_rows = k0 == 0 && k1 == runs.width;
    for (std::int64_t i = i0; i < std::min(i1, rows_held); ++i) {
        const std::uint8_t* from = pixels.data() + std::size_t(i) * row_bytes;
        // Where column k0 lands; a byte offset o of the row lands at o - left from there.
        std::uint8_t* to = s.at(int(x + k0), int(y + runs.height - 1 - i));
        const KeyedRuns::Run* run = runs.runs.data() + runs.row_start[std::size_t(i)];
        const KeyedRuns::Run* end = runs.runs.data() + runs.row_start[std::size_t(i) + 1];
        if (run == end) continue;
        if (const std::int64_t m = runs.row_mask[std::size_t(i)]; m >= 0) {
            // From the first drawn byte to the last, within the columns asked for.
            const std::uint32_t first = std::max(run->offset, left);
            const std::uint32_t last = std::min((end - 1)->offset + (end - 1)->bytes, right);
            if (first < last)
                blend_bytes(to + (first - left), from + first, runs.mask.data() + m + first,
                            last - first);
        } else if (whole_rows) {  // left is 0
            for (; run != end; ++run) copy_bytes(to + run->offset, from + run->offset, run->bytes);
        } else {
            for (; run != end; ++run) {
                const std::uint32_t first = std::max(run->offset, left);
                const std::uint32_t last = std::min(run->offset + run->bytes, right);
                if (first < last) copy_bytes(to + (first - left), from + first, last - first);
            }
        }
    }
}

}  // namespace

void keyed_blit(Engine& e, std::span<const std::uint8_t> pixels, int target, int x, int y, int w,
                int h) {
    keyed_blit_part(e, pixels, 0, target, x, y, w, h, Rect{0, 0, screen_w, screen_h});
}

void keyed_blit_part(Engine& e, std::span<const std::uint8_t> pixels, std::uint64_t version,
                     int target, int x, int y, int w, int h, const Rect& part) {
    Surface& s = target_surface(e, target);
    const int bpp = s.bytes_per_pixel();
    if (w <= 0 || h <= 0 || pixels.size() < std::size_t(bpp)) return;

    // Stored row i lands on screen row y + h - 1 - i; column k on screen column x + k. Only
    // what lands inside both the screen and the part is drawn.
    const int left = std::max(0, part.x), right = std::min(screen_w, part.x + part.w);
    const int top = std::max(0, part.y), bottom = std::min(screen_h, part.y + part.h);
    const std::int64_t k0 = std::max<std::int64_t>(0, std::int64_t{left} - x);
    const std::int64_t k1 = std::min<std::int64_t>(w, std::int64_t{right} - x);
    const std::int64_t i0 = std::max<std::int64_t>(0, std::int64_t{y} + h - bottom);
    const std::int64_t i1 = std::min<std::int64_t>(h, std::int64_t{y} + h - top);
    if (k0 >= k1 || i0 >= i1) return;

    const KeyedRuns& runs = keyed_runs_for(e.keyed_runs, pixels, w, h, bpp, version, i0, i1);
    if (bpp == 2) {
        draw_keyed_rows<2>(s, runs, pixels, x, y, i0, i1, k0, k1);
    } else {
        draw_keyed_rows<3>(s, runs, pixels, x, y, i0, i1, k0, k1);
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

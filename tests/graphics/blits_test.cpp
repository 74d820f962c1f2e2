#include "graphics/blits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <span>
#include <vector>

#include "graphics_rig.h"

namespace mirune {
namespace {

using test::GraphicsRig;
using test::pixel_at;

// A packed block of w by h pixels in the surface depth from `value(i, k)`, i the stored row.
template <typename F>
std::vector<std::uint8_t> block(int bpp, int w, int h, F value) {
    std::vector<std::uint8_t> out;
    for (int i = 0; i < h; ++i)
        for (int k = 0; k < w; ++k) {
            const std::uint32_t v = value(i, k);
            for (int b = 0; b < bpp; ++b) out.push_back(std::uint8_t(v >> (8 * b)));
        }
    return out;
}

class Blits : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Depths, Blits, ::testing::Values(16, 24));

TEST_P(Blits, KeyedBlitSkipsTheFirstPixelsColourAndStoresRowsBottomUp) {
    for (const std::uint32_t key : {0u, 0x1234u}) {  // black, and a colour that is not black
        GraphicsRig rig(GetParam());
        Engine& e = rig.e();
        test::fill_pattern(e.screen_surface, 1);
        test::fill_pattern(e.work_surface, 2);
        const Surface screen_before = e.screen_surface;
        const Surface work_before = e.work_surface;
        const int w = 70, h = 3;  // wider than the chunks the rows are done in
        // Key pixels at the start, in the middle and at the end of rows; the rest 100 + index.
        const auto value = [&](int i, int k) -> std::uint32_t {
            return (i + k) % 3 == 0 ? key : std::uint32_t(100 + i * w + k);
        };
        const auto pixels = block(e.screen_surface.bytes_per_pixel(), w, h, value);

        keyed_blit(e, pixels, 1, 30, 40, w, h);
        for (int i = 0; i < h; ++i)
            for (int k = 0; k < w; ++k) {
                const int sy = 40 + h - 1 - i;  // the first stored row is the bottom row
                const std::uint32_t expect =
                    value(i, k) == key ? pixel_at(screen_before, 30 + k, sy) : value(i, k);
                EXPECT_EQ(pixel_at(e.screen_surface, 30 + k, sy), expect) << i << "," << k;
            }
        EXPECT_TRUE(test::same_pixels(e.work_surface, work_before));

        keyed_blit(e, pixels, 0, 30, 40, w, h);  // any target other than 1 is the work surface
        EXPECT_EQ(pixel_at(e.work_surface, 31, 42), value(0, 1));
        EXPECT_EQ(pixel_at(e.work_surface, 30, 42), pixel_at(work_before, 30, 42));
    }
}

TEST_P(Blits, KeyedBlitClipsAtTheScreenEdgesAndReadsOnlyTheBlock) {
    struct Case {
        int x, y;
    };
    for (const Case c : {Case{-2, 10}, Case{637, 10}, Case{10, -1}, Case{10, 478}, Case{-3, -2}}) {
        GraphicsRig rig(GetParam());
        Engine& e = rig.e();
        const int w = 5, h = 3;
        const auto pixels = block(e.screen_surface.bytes_per_pixel(), w, h, [](int i, int k) {
            return i == 0 && k == 0 ? 0u : std::uint32_t(1 + i * 5 + k);
        });
        keyed_blit(e, pixels, 1, c.x, c.y, w, h);
        int written = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const std::uint32_t v = pixel_at(e.screen_surface, x, y);
                if (v == 0) continue;
                ++written;
                const int i = c.y + h - 1 - y, k = x - c.x;  // where it came from
                EXPECT_EQ(v, std::uint32_t(1 + i * 5 + k)) << c.x << "," << c.y;
            }
        int inside = 0;
        for (int i = 0; i < h; ++i)
            for (int k = 0; k < w; ++k) {
                const int x = c.x + k, y = c.y + h - 1 - i;
                if ((i || k) && x >= 0 && x < 640 && y >= 0 && y < 480) ++inside;
            }
        EXPECT_EQ(written, inside) << c.x << "," << c.y;
    }
    // A block shorter than the rectangle draws what it holds and stops there.
    GraphicsRig rig(GetParam());
    Engine& e = rig.e();
    const int bpp = e.screen_surface.bytes_per_pixel();
    auto pixels = block(bpp, 4, 2, [](int i, int k) { return i == 0 && k == 0 ? 0u : 7u; });
    pixels.resize(std::size_t(6) * bpp);  // one and a half rows
    keyed_blit(e, pixels, 1, 0, 0, 4, 100);
    EXPECT_EQ(pixel_at(e.screen_surface, 1, 99), 7u);  // stored row 0
    EXPECT_EQ(pixel_at(e.screen_surface, 1, 98), 7u);  // stored row 1, first half
    EXPECT_EQ(pixel_at(e.screen_surface, 2, 98), 0u);  // past the block's end
    EXPECT_EQ(pixel_at(e.screen_surface, 1, 97), 0u);
}

// The keyed blit as plainly as it can be said, pixel by pixel: each whole pixel the block holds
// that differs from the first one in any byte, and lands on the screen inside `part`, is written.
void reference_keyed_blit(Surface& s, std::span<const std::uint8_t> pixels, int x, int y, int w,
                          int h, const Rect& part) {
    const int bpp = s.bytes_per_pixel();
    if (w <= 0 || h <= 0 || pixels.size() < std::size_t(bpp)) return;
    for (int i = 0; i < h; ++i)
        for (int k = 0; k < w; ++k) {
            const std::size_t at = (std::size_t(i) * w + k) * bpp;
            if (at + bpp > pixels.size()) return;
            const int sx = x + k, sy = y + h - 1 - i;
            if (sx < 0 || sx >= 640 || sy < 0 || sy >= 480) continue;
            if (sx < part.x || sx >= part.x + part.w || sy < part.y || sy >= part.y + part.h)
                continue;
            if (std::memcmp(pixels.data() + at, pixels.data(), bpp) != 0)
                std::memcpy(s.at(sx, sy), pixels.data() + at, bpp);
        }
}

TEST_P(Blits, KeyedBlitDrawsTheSameBytesAsThePlainLoop) {
    GraphicsRig rig(GetParam());
    Engine& e = rig.e();
    const int bpp = e.screen_surface.bytes_per_pixel();
    std::mt19937 random(20240611);
    const auto below = [&](int n) { return int(random() % unsigned(n)); };
    // Colours that meet the key in all bytes but one, so that every byte of the compare counts.
    const std::uint32_t key = 0x563412;
    const std::uint32_t colours[] = {key,         key,           key, key ^ 0x01,
                                     key ^ 0x100, key ^ 0x10000, 0,   0xFFFFFF};
    const Rect whole{0, 0, 640, 480};
    test::fill_pattern(e.screen_surface, 4);
    std::vector<std::uint8_t> pixels;
    int w = 1, h = 1;
    std::uint64_t changes = 1;
    for (int round = 0; round < 1500; ++round) {
        // Most rounds draw a new block; some draw the last one again, as it was or with one
        // byte changed (a kept block's runs must not outlive its bytes). Half of them count the
        // block's changes, as its owner would, and give the count; the others give none.
        const int kind = pixels.empty() ? 3 : below(4);
        if (kind != 1) ++changes;
        if (kind == 0) {
            pixels[std::size_t(below(int(pixels.size())))] ^= std::uint8_t(1 << below(8));
        } else if (kind != 1) {
            w = 1 + round % 67;
            h = 1 + below(5);
            pixels.clear();
            for (int p = 0; p < w * h; ++p) {
                const std::uint32_t c = p == 0 ? key : colours[below(8)];
                for (int b = 0; b < bpp; ++b) pixels.push_back(std::uint8_t(c >> (8 * b)));
            }
            if (below(5) == 0)
                pixels.resize(pixels.size() - std::size_t(below(int(pixels.size()))));
            if (pixels.empty()) pixels.resize(std::size_t(bpp), 0x12);
        }
        const int held_w = int(pixels.size() / bpp) < w ? int(pixels.size() / bpp) : w;
        const int held_h = int((pixels.size() / bpp + w - 1) / w);
        // Near the edges of the screen as often as inside it; a part of it now and then.
        const int x = below(3) == 0 ? below(700) - 60 : 300 + below(20);
        const int y = below(3) == 0 ? below(500) - 10 : 200 + below(8);
        const Rect part = below(3) == 0 ? Rect{x + below(held_w + 1), y + below(held_h + 1),
                                               below(w + 2), below(h + 2)}
                                        : whole;
        Surface expected = e.screen_surface;
        reference_keyed_blit(expected, pixels, x, y, w, h, part);
        keyed_blit_part(e, pixels, below(2) == 0 ? changes : 0, 1, x, y, w, h, part);
        ASSERT_TRUE(test::same_pixels(e.screen_surface, expected))
            << "round " << round << ": " << w << " by " << h << " at " << x << "," << y << ", part "
            << part.x << "," << part.y << " " << part.w << " by " << part.h;
    }
}

// A 640-pixel-wide sheet of `rows` rows, pixel (column c, stored row r) = 1 + c + 1000 r, except
// the first pixel, which is the key 0.
std::vector<std::uint8_t> sheet(int bpp, int rows) {
    return block(bpp, 640, rows, [](int r, int c) {
        return r == 0 && c == 0 ? 0u : std::uint32_t(1 + c + 1000 * r);
    });
}

TEST_P(Blits, SheetBlitTakesStoredRowsTopDownAndClipsHorizontally) {
    struct Case {
        int x, w, first_x, columns, first_sx;
    };
    for (const Case c :
         {Case{100, 50, 100, 50, 30}, Case{-10, 50, 0, 40, 40}, Case{620, 50, 620, 20, 30},
          Case{-60, 50, 0, 0, 0}, Case{640, 10, 0, 0, 0}}) {
        GraphicsRig rig(GetParam());
        Engine& e = rig.e();
        const auto pixels = sheet(e.screen_surface.bytes_per_pixel(), 40);
        const int y = 200, h = 6, sx = 30, sy = 10;
        keyed_blit_from_sheet(e, pixels, 1, c.x, y, c.w, h, sx, sy);
        int written = 0;
        for (int row = 0; row < 480; ++row)
            for (int col = 0; col < 640; ++col)
                if (pixel_at(e.screen_surface, col, row) != 0) ++written;
        EXPECT_EQ(written, c.columns * h) << c.x;
        for (int j = 0; j < h && c.columns > 0; ++j) {
            // stored row sy lands on the top row y
            EXPECT_EQ(pixel_at(e.screen_surface, c.first_x, y + j),
                      std::uint32_t(1 + c.first_sx + 1000 * (sy + j)))
                << c.x << " row " << j;
            EXPECT_EQ(pixel_at(e.screen_surface, c.first_x + c.columns - 1, y + j),
                      std::uint32_t(1 + c.first_sx + c.columns - 1 + 1000 * (sy + j)));
        }
    }
}

TEST_P(Blits, SheetBlitKeysOnTheSheetsFirstPixelAndStaysInsideScreenAndSheet) {
    GraphicsRig rig(GetParam());
    Engine& e = rig.e();
    const int bpp = e.screen_surface.bytes_per_pixel();
    auto pixels = sheet(bpp, 4);
    // Put key-coloured pixels (0) inside the cut-out: they stay transparent.
    for (int b = 0; b < bpp; ++b) pixels[(std::size_t(2) * 640 + 5) * bpp + b] = 0;
    test::fill_colour(e.screen_surface, 9);
    keyed_blit_from_sheet(e, pixels, 1, 0, 0, 10, 3, 0, 1);
    EXPECT_EQ(pixel_at(e.screen_surface, 5, 1), 9u);  // stored row 2 column 5 is the key
    EXPECT_EQ(pixel_at(e.screen_surface, 4, 1), std::uint32_t(1 + 4 + 2000));
    EXPECT_EQ(pixel_at(e.screen_surface, 0, 0), std::uint32_t(1 + 1000));

    // Rows below the screen and rows past the sheet's end are left out.
    test::fill_colour(e.screen_surface, 9);
    keyed_blit_from_sheet(e, pixels, 1, 0, 477, 10, 8, 0, 0);
    EXPECT_EQ(pixel_at(e.screen_surface, 1, 477), 2u);
    EXPECT_EQ(pixel_at(e.screen_surface, 1, 479), std::uint32_t(2 + 2000));
    test::fill_colour(e.screen_surface, 9);
    keyed_blit_from_sheet(e, pixels, 1, 0, -2, 10, 8, 0, 0);
    EXPECT_EQ(pixel_at(e.screen_surface, 1, 0), std::uint32_t(2 + 2000));
    EXPECT_EQ(pixel_at(e.screen_surface, 1, 1), std::uint32_t(2 + 3000));
    EXPECT_EQ(pixel_at(e.screen_surface, 1, 2), 9u);  // the sheet has 4 rows
}

TEST_P(Blits, CopyPixelCopiesOnePixelFromWorkToScreen) {
    GraphicsRig rig(GetParam());
    Engine& e = rig.e();
    test::fill_pattern(e.work_surface, 5);
    const Surface work_before = e.work_surface;
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{639, 479}, std::pair{17, 300}})
        copy_pixel(e, x, y);
    copy_pixel(e, -1, 0);  // outside: nothing
    copy_pixel(e, 0, 480);
    int copied = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (pixel_at(e.screen_surface, x, y) != 0) {
                ++copied;
                EXPECT_EQ(pixel_at(e.screen_surface, x, y), pixel_at(e.work_surface, x, y));
            }
    EXPECT_EQ(copied, 3);
    EXPECT_TRUE(test::same_pixels(e.work_surface, work_before));
}

TEST_P(Blits, BrightnessWorksOnFiveBitChannelsFromTheWorkSurface) {
    const int bits = GetParam();
    // Each row gives the three channels different 5-bit values and what the level makes of each.
    struct Channel {
        unsigned in, out;
    };
    struct Case {
        int level;
        Channel blue, green, red;
    };
    const Case table[] = {
        {60, {31, 18}, {1, 0}, {12, 7}},    {60, {0, 0}, {31, 18}, {1, 0}},
        {60, {6, 3}, {12, 7}, {31, 18}},    {150, {0, 15}, {30, 30}, {31, 31}},
        {150, {31, 31}, {0, 15}, {10, 20}}, {150, {10, 20}, {31, 31}, {0, 15}},
        {250, {0, 31}, {17, 31}, {30, 31}}, {200, {3, 31}, {0, 31}, {17, 31}},
        {0, {31, 0}, {7, 0}, {19, 0}},      {100, {13, 13}, {0, 0}, {31, 31}},
        {199, {0, 30}, {9, 30}, {30, 30}},
    };
    for (const Case c : table) {
        GraphicsRig rig(bits);
        Engine& e = rig.e();
        // On 24-bit surfaces give the bytes low bits too: only byte >> 3 counts. On 16-bit ones
        // set bit 15, which is no colour and comes out 0.
        const auto byte = [bits](unsigned v) { return bits == 16 ? v : v << 3 | 5; };
        const std::uint32_t in =
            test::pack(bits, {byte(c.blue.in), byte(c.green.in), byte(c.red.in)});
        test::fill_colour(e.work_surface, bits == 16 ? in | 0x8000 : in);
        test::fill_colour(e.screen_surface, 0x77);
        const Surface work_before = e.work_surface;
        set_brightness(e, 93, 354, 454, 98, c.level);
        const unsigned scale = bits == 16 ? 1 : 8;
        const std::uint32_t expected =
            test::pack(bits, {c.blue.out * scale, c.green.out * scale, c.red.out * scale});
        for (const auto& [x, y] : {std::pair{93, 354}, std::pair{546, 451}, std::pair{300, 400}}) {
            const std::uint32_t got = pixel_at(e.screen_surface, x, y);
            const auto channels = test::channels(bits, got);
            EXPECT_EQ(channels.blue, c.blue.out * scale)
                << "level " << c.level << " blue " << c.blue.in;
            EXPECT_EQ(channels.green, c.green.out * scale)
                << "level " << c.level << " green " << c.green.in;
            EXPECT_EQ(channels.red, c.red.out * scale)
                << "level " << c.level << " red " << c.red.in;
            EXPECT_EQ(got, expected) << "level " << c.level << " at " << x << "," << y;
        }
        EXPECT_EQ(pixel_at(e.screen_surface, 92, 354), 0x77u);  // outside the rectangle
        EXPECT_EQ(pixel_at(e.screen_surface, 93, 452), 0x77u);
        EXPECT_TRUE(test::same_pixels(e.work_surface, work_before));
    }
}

TEST_P(Blits, BrightnessAtOneHundredCopiesAndRestoringTheAreaUndoesTheDimming) {
    const int bits = GetParam();
    GraphicsRig rig(bits);
    Engine& e = rig.e();
    test::fill_pattern(e.work_surface, 3);
    set_brightness(e, 0, 0, 640, 480, 100);
    bool all_match = true;
    for (int y = 0; y < 480; y += 7)
        for (int x = 0; x < 640; x += 3) {
            const std::uint32_t w = pixel_at(e.work_surface, x, y);
            // 16-bit: unchanged; 24-bit: the low three bits of every channel cleared
            const std::uint32_t expect = bits == 16 ? w : (w & 0xF8F8F8);
            all_match = all_match && pixel_at(e.screen_surface, x, y) == expect;
        }
    EXPECT_TRUE(all_match);

    e.screen_surface = e.work_surface;
    set_brightness(e, 93, 354, 454, 98, 60);
    EXPECT_FALSE(test::same_pixels(e.screen_surface, e.work_surface));
    restore_window_area(e);
    EXPECT_TRUE(test::same_pixels(e.screen_surface, e.work_surface));
}

TEST_P(Blits, BrightnessClipsARectangleReachingPastTheScreen) {
    GraphicsRig rig(GetParam());
    Engine& e = rig.e();
    test::fill_colour(e.work_surface,
                      test::pack(GetParam(), {GetParam() == 16 ? 31u : 248u, 0, 0}));
    set_brightness(e, 600, 450, 100, 100, 200);
    set_brightness(e, -20, -20, 30, 30, 200);
    const unsigned full = GetParam() == 16 ? 31 : 248;
    EXPECT_EQ(test::channels(GetParam(), pixel_at(e.screen_surface, 639, 479)).red, full);
    EXPECT_EQ(test::channels(GetParam(), pixel_at(e.screen_surface, 0, 0)).green, full);
    EXPECT_EQ(pixel_at(e.screen_surface, 599, 449), 0u);
    EXPECT_EQ(pixel_at(e.screen_surface, 10, 10), 0u);
}

}  // namespace
}  // namespace mirune

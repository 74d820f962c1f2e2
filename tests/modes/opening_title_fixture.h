#pragma once
// A game whose story starts with the opening, with fixture pictures of the sizes the opening
// and the title load: the sprite sheets, the logo, the menu, the twelve pictures of the show and
// the new-game pictures. Every picture is 24-bit on a 24-bit desktop, so the surfaces hold its
// pixels exactly.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/engine.h"
#include "modes/opening_title_tables.h"
#include "support/engine_harness.h"

namespace mirune::test {

// 0xRRGGBB of a 24-bit surface pixel.
inline std::uint32_t rgb_at(const Surface& s, int x, int y) {
    const std::uint8_t* p = s.at(x, y);
    return std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

// Every pixel of the rectangle is `expected(x, y)`; if not, the first that is not.
template <class Expected>
::testing::AssertionResult pixels_are(const Surface& s, const Rect& r, Expected expected) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if (rgb_at(s, x, y) != expected(x, y))
                return ::testing::AssertionFailure()
                       << "(" << x << ", " << y << ") is 0x" << std::hex << rgb_at(s, x, y)
                       << ", not 0x" << expected(x, y);
    return ::testing::AssertionSuccess();
}

constexpr Rect whole_screen{0, 0, 640, 480};
constexpr std::uint32_t black = 0x000000;
constexpr std::uint32_t key_colour = 0xFF00FF;

// "chr_anm1", 640 by 176: the unkeyed frames, every pixel telling its place.
inline std::uint32_t anm1(int x, int y) {
    return std::uint32_t(x & 0xFF) << 16 | std::uint32_t(y) << 8 | (0x40u | std::uint32_t(x >> 8));
}

// The keyed sheet "chr_anm2" by its stored rows (the first stored row is the picture's bottom
// row): the key at every fifth diagonal, the key pixel first; other pixels tell their place and
// never equal the key (blue from 0x80 to 0x86).
inline std::uint32_t sheet(int column, int row) {
    if ((column + row) % 5 == 0) return key_colour;
    return std::uint32_t(column & 0xFF) << 16 | std::uint32_t(row & 0xFF) << 8 |
           (0x80u | std::uint32_t(column >> 8) | std::uint32_t(row >> 8) << 2);
}
constexpr int sheet_rows = 400;
inline std::uint32_t anm2(int x, int y) {
    return sheet(x, sheet_rows - 1 - y);
}

inline std::uint32_t logo(int x, int y) {
    return std::uint32_t((x / 3) & 0xFF) << 16 | std::uint32_t(y / 2) << 8 | 0x77;
}
inline std::uint32_t top_menu(int x, int y) {
    return std::uint32_t((x ^ y) & 0xFF) << 16 | std::uint32_t((x + 2 * y) & 0xFF) << 8 | 0x35;
}
inline std::uint32_t new_game_screen(int x, int y) {
    return std::uint32_t(y & 0xFF) << 16 | std::uint32_t(x & 0xFF) << 8 | 0x21;
}
inline std::uint32_t new_game_cells(int, int) {
    return 0x406080;
}

// The show's pictures, one flat colour each, named and ordered as the printed show has them.
constexpr std::uint32_t show_colour(std::size_t i) {
    return std::uint32_t(0x10 + 0x11 * i) << 16 | std::uint32_t(0xF0 - 0x0D * i) << 8 | 0x5A;
}
template <std::size_t i>
std::uint32_t show_picture(int, int) {
    return show_colour(i);
}
template <std::size_t... i>
void write_show_pictures(const TempDir& dir, std::index_sequence<i...>) {
    (write_bmp(dir, printed::picture_show[i].name, 640, 480, show_picture<i>), ...);
}

inline void write_opening_title_pictures(const TempDir& dir) {
    write_bmp(dir, "chr_anm1", 640, 176, anm1);
    write_bmp(dir, "chr_anm2", 640, sheet_rows, anm2);
    write_bmp(dir, "logo", 640, 480, logo);
    write_bmp(dir, "ptopmenu", 640, 480, top_menu);
    write_bmp(dir, "pclass", 640, 480, new_game_screen);
    write_bmp(dir, "pclasswk", 172, 390, new_game_cells);
    write_show_pictures(dir, std::make_index_sequence<printed::picture_show.size()>{});
}

// The story begins with the opening; "101-11" is where a return to the title parks it.
inline std::unique_ptr<EngineHarness> game_with_opening(std::uint32_t start_ms = 1000) {
    HeadlessPlatform::Options o;
    o.start_ms = start_ms;
    auto h = std::make_unique<EngineHarness>(o);
    h->write_game("*101-10\nT\n*101-11\n\"title\n");
    write_opening_title_pictures(h->dir);
    EXPECT_TRUE(h->start());
    return h;
}

}  // namespace mirune::test

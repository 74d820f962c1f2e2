#include "graphics/surfaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "support/engine_harness.h"

namespace mirune {
namespace {

using test::EngineHarness;

TEST(Surfaces, DepthFollowsTheDesktop) {
    struct Case {
        int desktop;
        int bits;
        std::size_t bytes;
    };
    for (Case c : {Case{32, 24, 921600}, Case{24, 24, 921600}, Case{16, 16, 614400},
                   Case{15, 16, 614400}, Case{8, 16, 614400}}) {
        auto h = EngineHarness::with_surfaces(c.desktop);
        Engine& e = h->e();
        EXPECT_EQ(e.screen_surface.bits_per_pixel, c.bits) << c.desktop;
        EXPECT_EQ(e.work_surface.byte_size(), c.bytes) << c.desktop;
        EXPECT_EQ(e.picture_header.bit_count, c.bits);
        EXPECT_EQ(e.picture_header.size_image, c.bytes);
        EXPECT_EQ(e.picture_header.height, 480);  // positive: rows bottom-up
    }
}

TEST(Surfaces, RowsAreStoredBottomUp) {
    for (int depth : {16, 24}) {
        auto h = EngineHarness::with_surfaces(depth);
        const Surface& s = h->e().screen_surface;
        const std::size_t row = depth == 16 ? 1280 : 1920;
        EXPECT_EQ(s.offset(0, 0), 479 * row);                      // first pixel of memory row 479
        EXPECT_EQ(s.offset(639, 479), row - s.bytes_per_pixel());  // last pixel of memory row 0
        EXPECT_EQ(s.offset(10, 20), (459 * 640 + 10) * std::size_t(s.bytes_per_pixel()));
    }
}

// Fills a surface with a pattern that differs at every pixel.
void fill_pattern(Surface& s, int seed) {
    for (std::size_t i = 0; i < s.byte_size(); ++i) s.pixels[i] = std::uint8_t(i * 7 + seed);
}

TEST(Surfaces, RestoreWindowAreaTouchesOnlyTheMessageWindow) {
    for (int depth : {16, 24}) {
        auto h = EngineHarness::with_surfaces(depth);
        Engine& e = h->e();
        fill_pattern(e.work_surface, 1);
        fill_pattern(e.screen_surface, 2);
        fill_pattern(e.window_surface, 3);
        const Surface screen_before = e.screen_surface;
        const Surface window_before = e.window_surface;
        restore_window_area(e);
        for (int y = 0; y < 480; y += 1) {
            for (int x = 0; x < 640; x += 3) {
                const bool inside = x >= 57 && x < 577 && y >= 330 && y < 466;
                const std::size_t o = e.screen_surface.offset(x, y);
                const auto* work = &e.work_surface.pixels[o];
                const auto* screen = &e.screen_surface.pixels[o];
                const auto* window = &e.window_surface.pixels[o];
                if (inside) {
                    ASSERT_EQ(screen[0], work[0]) << x << "," << y;
                    ASSERT_EQ(window[0], work[0]) << x << "," << y;
                } else {
                    ASSERT_EQ(screen[0], screen_before.pixels[o]) << x << "," << y;
                    ASSERT_EQ(window[0], window_before.pixels[o]) << x << "," << y;
                }
            }
        }
        EXPECT_EQ(h->platform.shown_dirty.x, 57);
        EXPECT_EQ(h->platform.shown_dirty.w, 520);
    }
}

TEST(Surfaces, RasterOperations) {
    auto h = EngineHarness::with_surfaces(24);
    Engine& e = h->e();
    struct Case {
        RasterOp op;
        std::uint8_t dst, src, expected;
    };
    for (Case c :
         {Case{RasterOp::copy, 0xF0, 0x3C, 0x3C}, Case{RasterOp::and_source, 0xF0, 0x3C, 0x30},
          Case{RasterOp::or_source, 0xF0, 0x3C, 0xFC}, Case{RasterOp::invert, 0xF0, 0x3C, 0x0F},
          Case{RasterOp::black, 0xF0, 0x3C, 0x00}, Case{RasterOp::white, 0xF0, 0x3C, 0xFF}}) {
        e.screen_surface.pixels.fill(c.dst);
        e.work_surface.pixels.fill(c.src);
        bit_blt(e, e.screen_surface, 100, 100, 10, 10, &e.work_surface, 0, 0, c.op);
        EXPECT_EQ(*e.screen_surface.at(100, 100), c.expected) << int(c.op);
        EXPECT_EQ(*e.screen_surface.at(109, 109), c.expected) << int(c.op);
        EXPECT_EQ(*e.screen_surface.at(110, 100), c.dst) << int(c.op);
        EXPECT_EQ(*e.screen_surface.at(100, 99), c.dst) << int(c.op);
    }
    // Full white on 16-bit surfaces is 0x7FFF.
    auto h16 = EngineHarness::with_surfaces(16);
    bit_blt(h16->e(), h16->e().screen_surface, 0, 0, 1, 1, nullptr, 0, 0, RasterOp::white);
    EXPECT_EQ(h16->e().screen_surface.at(0, 0)[0], 0xFF);
    EXPECT_EQ(h16->e().screen_surface.at(0, 0)[1], 0x7F);
}

TEST(Surfaces, CopiesClipAtTheEdges) {
    auto h = EngineHarness::with_surfaces(24);
    Engine& e = h->e();
    fill_pattern(e.work_surface, 5);
    e.screen_surface.pixels.fill(0);
    // Partly outside the destination on every side: what lies inside is copied, nothing else.
    bit_blt(e, e.screen_surface, -10, -20, 700, 520, &e.work_surface, 0, 0, RasterOp::copy);
    EXPECT_EQ(*e.screen_surface.at(0, 0), *e.work_surface.at(10, 20));
    EXPECT_EQ(*e.screen_surface.at(629, 459), *e.work_surface.at(639, 479));
    // A source rectangle partly outside the source moves the destination along.
    e.screen_surface.pixels.fill(0);
    bit_blt(e, e.screen_surface, 100, 100, 50, 50, &e.work_surface, 620, -10, RasterOp::copy);
    EXPECT_EQ(*e.screen_surface.at(100, 110), *e.work_surface.at(620, 0));
    EXPECT_EQ(*e.screen_surface.at(119, 149), *e.work_surface.at(639, 39));
    EXPECT_EQ(*e.screen_surface.at(120, 120), 0);
    EXPECT_EQ(*e.screen_surface.at(100, 105), 0);
}

TEST(Surfaces, CopiesAsWideAsTheScreenMoveExactlyTheirRows) {
    struct Case {
        const char* what;
        bool same_surface;
        int y, h, sy;
    };
    // Whole rows in one go: between two surfaces, and within one overlapping either way, where
    // the rows come out as they were before the copy.
    const Case cases[] = {
        {"the whole screen", false, 0, 480, 0},
        {"a band onto a band", false, 100, 37, 300},
        {"one row", false, 479, 1, 0},
        {"down by 5 in one surface", true, 105, 200, 100},
        {"up by 5 in one surface", true, 100, 200, 105},
        {"clipped at the bottom", false, 470, 30, 0},
    };
    for (const int depth : {16, 24}) {
        for (const Case& c : cases) {
            auto h = EngineHarness::with_surfaces(depth);
            Engine& e = h->e();
            fill_pattern(e.work_surface, 7);
            fill_pattern(e.screen_surface, 8);
            Surface& to = e.screen_surface;
            const Surface& from = c.same_surface ? e.screen_surface : e.work_surface;
            const Surface source_before = from, target_before = to;
            bit_blt(e, to, 0, c.y, 640, c.h, &from, 0, c.sy, RasterOp::copy);
            const int rows = std::min(c.h, 480 - c.y);
            for (int y = 0; y < 480; ++y) {
                const bool copied = y >= c.y && y < c.y + rows;
                const Surface& expected = copied ? source_before : target_before;
                const int expected_y = copied ? y - c.y + c.sy : y;
                EXPECT_EQ(std::memcmp(to.at(0, y), expected.at(0, expected_y), to.row_bytes()), 0)
                    << c.what << ", " << depth << " bits, row " << y;
            }
        }
        // Filling whole rows: exactly the rows asked for.
        auto h = EngineHarness::with_surfaces(depth);
        Engine& e = h->e();
        fill_pattern(e.screen_surface, 9);
        const Surface before = e.screen_surface;
        bit_blt(e, e.screen_surface, 0, 200, 640, 10, nullptr, 0, 0, RasterOp::invert);
        for (int y = 199; y <= 210; ++y)
            for (const int x : {0, 639}) {
                const bool inverted = y >= 200 && y < 210;
                EXPECT_EQ(e.screen_surface.at(x, y)[0],
                          inverted ? std::uint8_t(~before.at(x, y)[0]) : before.at(x, y)[0])
                    << depth << " bits, row " << y;
            }
    }
}

// A picture whose pixel value encodes its (column, row from the bottom) in 16 bits.
std::vector<std::uint8_t> numbered_picture(int w, int h, int bits, BitmapInfoHeader& header) {
    header = BitmapInfoHeader{};
    header.size = 40;
    header.width = w;
    header.height = h;
    header.planes = 1;
    header.bit_count = static_cast<std::uint16_t>(bits);
    const std::size_t row = bitmap_row_bytes(w, bits);
    std::vector<std::uint8_t> pixels(row * h);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            std::uint8_t* p = &pixels[r * row + c * (bits / 8)];
            p[0] = std::uint8_t(c);
            p[1] = std::uint8_t(r);
            if (bits == 24) p[2] = 0x55;
        }
    return pixels;
}

TEST(Surfaces, PutPictureTakesRowsFromTheBottom) {
    auto h = EngineHarness::with_surfaces(24);
    Engine& e = h->e();
    BitmapInfoHeader header;
    const auto pixels = numbered_picture(40, 30, 24, header);
    e.work_surface.pixels.fill(0xEE);
    // sy = 0 and h = 10 of a 30-row picture: its bottom 10 rows.
    put_picture(e, e.work_surface, 5, 7, 40, 10, 0, 0, 30, pixels, header);
    EXPECT_EQ(e.work_surface.at(5, 7)[1],
              9);  // the band's top row is picture row 9 from the bottom
    EXPECT_EQ(e.work_surface.at(5, 16)[1], 0);  // its bottom row is the picture's bottom row
    EXPECT_EQ(e.work_surface.at(44, 16)[0], 39);
    EXPECT_EQ(*e.work_surface.at(5, 17), 0xEE);
    EXPECT_EQ(*e.work_surface.at(45, 7), 0xEE);
    // A band of the middle: rows 12 to 15 from the bottom, columns 3 to 7.
    put_picture(e, e.work_surface, 100, 100, 5, 4, 3, 12, 30, pixels, header);
    EXPECT_EQ(e.work_surface.at(100, 100)[0], 3);
    EXPECT_EQ(e.work_surface.at(100, 100)[1], 15);
    EXPECT_EQ(e.work_surface.at(104, 103)[1], 12);
}

TEST(Surfaces, PutPictureClipsAndConverts) {
    auto h = EngineHarness::with_surfaces(24);
    Engine& e = h->e();
    BitmapInfoHeader header;
    auto pixels = numbered_picture(40, 30, 16, header);
    e.work_surface.pixels.fill(0xEE);
    // A 100-row band of a 30-row picture at y 470: its rows 99 to 90 would be the ones on
    // screen, and the picture has none of them, so nothing is drawn.
    put_picture(e, e.work_surface, -10, 470, 100, 100, 0, 0, 30, pixels, header);
    EXPECT_EQ(*e.work_surface.at(0, 479), 0xEE);
    EXPECT_EQ(*e.work_surface.at(0, 470), 0xEE);
    // Drawn where it fits: the 16-bit values become 24-bit pixels.
    put_picture(e, e.work_surface, -10, 0, 40, 30, 0, 0, 30, pixels, header);
    const std::uint8_t* q = e.work_surface.at(0, 29);  // column 10, bottom row
    const unsigned v = 10;                             // lo = column, hi = row 0
    EXPECT_EQ(q[0], (v & 31) << 3);
    EXPECT_EQ(q[1], ((v >> 5) & 7) << 3);
    EXPECT_EQ(q[2], 0);
    // Fewer bytes than the header claims: only whole rows that are there are drawn.
    pixels.resize(bitmap_row_bytes(40, 16) * 3);
    e.work_surface.pixels.fill(0xEE);
    put_picture(e, e.work_surface, 0, 0, 40, 30, 0, 0, 30, pixels, header);
    EXPECT_EQ(*e.work_surface.at(0, 26), 0xEE);
    EXPECT_NE(*e.work_surface.at(1, 27), 0xEE);
    // A header of an unusable depth or size draws nothing.
    header.bit_count = 0;
    e.work_surface.pixels.fill(0xEE);
    put_picture(e, e.work_surface, 0, 0, 40, 30, 0, 0, 30, pixels, header);
    EXPECT_EQ(*e.work_surface.at(0, 29), 0xEE);
}

}  // namespace
}  // namespace mirune

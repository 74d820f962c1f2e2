// The program's icons and cursor: which numbers exist, their masks, and how an icon lands on a
// surface of either depth.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "graphics/blits.h"
#include "resources/icon_art.h"
#include "resources/icons.h"

namespace mirune {
namespace {

// Icons and cursors are looked up apart from each other: 102 is refused as an icon and 111 as a
// cursor. 110 and 126 lie just outside the icon range, so a bound that is off by one shows at
// either end.
TEST(Icons, Numbers111To125AndCursor102) {
    IconImage image;
    for (int id = 111; id <= 125; ++id) EXPECT_TRUE(load_icon(id, image)) << id;
    for (int id : {0, 102, 110, 126}) EXPECT_FALSE(load_icon(id, image)) << id;
    EXPECT_TRUE(load_cursor(102, image));
    EXPECT_FALSE(load_cursor(111, image));
}

TEST(Icons, EachFrameIsItsOwnPictureWithATransparentSurround) {
    // The set holds whole pictures, so two numbers sharing the same pixels collapse into one
    // entry. Its size at the end must match 125 - 111 + 1 = 15.
    std::set<std::vector<std::uint32_t>> pictures;
    for (int id = 111; id <= 125; ++id) {
        IconImage image;
        ASSERT_TRUE(load_icon(id, image));
        pictures.emplace(image.argb.begin(), image.argb.end());
        int transparent = 0;
        for (std::uint32_t argb : image.argb) {
            // The alpha byte works as a one-bit mask: a pixel is either absent or fully opaque,
            // and a half-transparent value fails.
            EXPECT_TRUE(argb >> 24 == 0 || argb >> 24 == 0xFF);
            transparent += argb >> 24 == 0;
        }
        // Of the 1024 pixels some must be transparent and some opaque, which rules out both a
        // solid square and an empty picture.
        EXPECT_GT(transparent, 0) << id;
        EXPECT_LT(transparent, 32 * 32) << id;
    }
    EXPECT_EQ(pictures.size(), 15u);
}

TEST(Icons, TheCursorPointsWithItsTopLeftPixel) {
    IconImage arrow;
    ASSERT_TRUE(load_cursor(102, arrow));
    EXPECT_EQ(arrow.hot_x, 0);
    EXPECT_EQ(arrow.hot_y, 0);
    // The hot spot (0, 0) names this pixel, so it has to be opaque or the arrow would point with
    // something the reader can't see.
    EXPECT_EQ(arrow.argb[0] >> 24, 0xFFu);
    EXPECT_EQ(arrow.argb[31] >> 24, 0u);
}

TEST(Icons, DrawnInTheSurfacesDepthLeavingTheMaskedPixels) {
    IconImage icon;
    ASSERT_TRUE(load_icon(112, icon));
    const PixelMap& map = *icon_pixel_map(112);
    for (int bits : {16, 24}) {
        auto s = std::make_unique<Surface>();
        s->bits_per_pixel = bits;
        // A background of 0x11 in all bytes differs from both red values below, so a pixel that
        // was skipped can be told from one that was drawn.
        s->pixels.fill(0x11);
        draw_icon(*s, 100, 200, icon);
        int red = 0, kept = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const std::uint8_t* p = s->at(100 + x, 200 + y);
                if (map[y][x] == '.') {
                    kept += p[0] == 0x11 && p[1] == 0x11;
                    EXPECT_EQ(p[0], 0x11) << bits << " " << x << "," << y;
                } else if (map[y][x] == 'R') {
                    ++red;
                    if (bits == 24) {
                        // The bytes lie blue, green, red from the lowest address, so pure red is
                        // 0, 0, 0xFF.
                        EXPECT_EQ((p[0] | p[1] << 8 | p[2] << 16), 0xFF0000);
                    } else {
                        // Five red bits sit above ten bits of green and blue: 31 << 10 = 0x7C00,
                        // stored low byte first as 0x00, 0x7C.
                        EXPECT_EQ((p[0] | p[1] << 8), 0x7C00);  // x1r5g5b5
                    }
                }
            }
        }
        // Without these two counts the loop would also pass on a map that had no 'R' or no '.' in
        // it.
        EXPECT_GT(red, 0);
        EXPECT_GT(kept, 0);
        // x = 99 is one pixel left of the square's first row, and (132, 231) one pixel right of
        // its last row, as 100 + 32 = 132.
        EXPECT_EQ(s->at(99, 200)[0], 0x11);  // nothing outside the square
        EXPECT_EQ(s->at(132, 231)[0], 0x11);
    }
}

TEST(Icons, ClippedAtTheEdgesOfTheSurface) {
    IconImage icon;
    ASSERT_TRUE(load_icon(112, icon));
    const PixelMap& map = *icon_pixel_map(112);
    // At -20 only the icon's columns and rows 20 to 31 are left on the surface; at x = -26 only
    // columns 26 to 31 are.
    for (Point at : {Point{-20, -20}, Point{620, 460}, Point{-26, 200}}) {
        auto s = std::make_unique<Surface>();
        draw_icon(*s, at.x, at.y, icon);
        int drawn = 0, expected = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const int sx = at.x + x, sy = at.y + y;
                if (sx < 0 || sy < 0 || sx >= screen_w || sy >= screen_h) continue;
                // 'k' is left out along with '.', because black pixels could not be told from the
                // blank surface by the test for a nonzero byte.
                const bool coloured = map[y][x] != '.' && map[y][x] != 'k';
                expected += coloured;
                const std::uint8_t* p = s->at(sx, sy);
                drawn += coloured && (p[0] | p[1] | p[2]) != 0;
            }
        }
        EXPECT_GT(expected, 0) << at.x;
        // drawn can never exceed expected, so equality means that each coloured pixel inside the
        // surface was reached.
        EXPECT_EQ(drawn, expected) << at.x;
    }
}

}  // namespace
}  // namespace mirune

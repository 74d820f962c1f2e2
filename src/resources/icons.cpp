#include "resources/icons.h"

#include "resources/icon_art.h"

namespace mirune {

namespace {

void fill_image(const PixelMap& map, IconImage& image) {
    for (int y = 0; y < IconImage::size; ++y) {
        for (int x = 0; x < IconImage::size; ++x) {
            std::uint32_t rgb = 0;
            const bool opaque = palette_colour(map[y][x], rgb);
            image.argb[std::size_t(y) * IconImage::size + std::size_t(x)] =
                opaque ? 0xFF000000u | rgb : 0u;
        }
    }
}

}  // namespace

bool load_icon(int id, IconImage& image) {
    const PixelMap* map = icon_pixel_map(id);
    if (!map) return false;
    image = IconImage{};
    fill_image(*map, image);
    return true;
}

bool load_cursor(int id, IconImage& image) {
    const PixelMap* map = cursor_pixel_map(id);
    if (!map) return false;
    image = IconImage{};
    fill_image(*map, image);
    image.hot_x = 0;  // the arrow's tip
    image.hot_y = 0;
    return true;
}

void draw_icon(Surface& target, int x, int y, const IconImage& icon) {
    for (int row = 0; row < IconImage::size; ++row) {
        const int sy = y + row;
        if (sy < 0 || sy >= screen_h) continue;
        for (int col = 0; col < IconImage::size; ++col) {
            const int sx = x + col;
            if (sx < 0 || sx >= screen_w) continue;
            const std::uint32_t argb = icon.argb[std::size_t(row) * IconImage::size + std::size_t(col)];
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

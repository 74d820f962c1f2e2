/*
 * Looks up a text pixel map by number and expands it into ARGB pixels; an unknown number leaves
 * the caller's image untouched.
 */
#include "resources/icons.h"

#include "resources/icon_art.h"

namespace mirune {

namespace {

void fill_image(const PixelMap& map, IconImage& image) {
    for (int y = 0; y < IconImage::size; ++y) {
        for (int x = 0; x < IconImage::size; ++x) {
            std::uint32_t rgb = 0;
            const bool opaque = palette_colour(map[y][x], rgb);
            // Alpha alone separates black from transparent: 'k' gives 0xFF000000, while '.' fails
            // the palette lookup and gives 0.
            image.argb[std::size_t(y) * IconImage::size + std::size_t(x)] =
                opaque ? 0xFF000000u | rgb : 0u;
        }
    }
}

}  // namespace

bool load_icon(int id, IconImage& image) {
    const PixelMap* map = icon_pixel_map(id);
    if (!map) return false;
    // Resets any hot spot left in a reused image.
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

}  // namespace mirune

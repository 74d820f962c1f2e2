// Draws the program's icon for the desktop's icon theme from the same pixel map as the window's
// icon: PNGs at the theme's usual sizes and a scalable SVG, in the layout of the hicolor theme.
//
//   mirune-icons OUTDIR APP_ID    writes OUTDIR/NxN/apps/APP_ID.png and
//                                 OUTDIR/scalable/apps/APP_ID.svg

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "resources/icon_art.h"

namespace {

namespace fs = std::filesystem;
using mirune::pixel_map_size;
using mirune::PixelMap;

// The program's icon among the icon resources.
constexpr int program_icon_id = 111;
// The sizes of the hicolor theme that desktops look for.
constexpr int icon_sizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

struct Rgba {
    std::uint8_t r, g, b, a;
};

Rgba map_pixel(const PixelMap& map, int x, int y) {
    std::uint32_t rgb = 0;
    if (!mirune::palette_colour(map[y][x], rgb)) return {0, 0, 0, 0};
    return {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), 255};
}

// The map at `size` by `size`: each pixel the average of the map's pixels it covers, weighed by
// how much of each it covers and by their opacity. A whole multiple of the map's size is the
// map enlarged with sharp pixels; smaller sizes blend neighbours. In units of 1/size of a map
// pixel, a pixel x covers [x * 32, (x + 1) * 32) and a map pixel i [i * size, (i + 1) * size).
std::vector<Rgba> resample(const PixelMap& map, int size) {
    std::vector<Rgba> out(std::size_t(size) * size);
    auto overlap = [size](int pixel, int map_pixel) {
        const int low = std::max(pixel * pixel_map_size, map_pixel * size);
        const int high = std::min((pixel + 1) * pixel_map_size, (map_pixel + 1) * size);
        return std::max(0, high - low);
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::uint64_t r = 0, g = 0, b = 0, alpha = 0, area = 0;
            for (int my = y * pixel_map_size / size; my < pixel_map_size; ++my) {
                const int wy = overlap(y, my);
                if (wy == 0) break;
                for (int mx = x * pixel_map_size / size; mx < pixel_map_size; ++mx) {
                    const int wx = overlap(x, mx);
                    if (wx == 0) break;
                    const Rgba p = map_pixel(map, mx, my);
                    const std::uint64_t w = std::uint64_t(wx) * wy;
                    r += w * p.a * p.r;
                    g += w * p.a * p.g;
                    b += w * p.a * p.b;
                    alpha += w * p.a;
                    area += w;
                }
            }
            Rgba& o = out[std::size_t(y) * size + x];
            if (alpha == 0) {
                o = {0, 0, 0, 0};
                continue;
            }
            o = {std::uint8_t((r + alpha / 2) / alpha), std::uint8_t((g + alpha / 2) / alpha),
                 std::uint8_t((b + alpha / 2) / alpha), std::uint8_t((alpha + area / 2) / area)};
        }
    return out;
}

bool write_png(const fs::path& file, const std::vector<Rgba>& pixels, int size) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png.height = static_cast<png_uint_32>(size);
    png.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&png, file.c_str(), 0, pixels.data(),
                                   static_cast<png_int_32>(size * sizeof(Rgba)), nullptr) != 0;
}

// The map as an SVG of one square a pixel, each row's runs of one colour drawn as one rectangle.
std::string svg_of(const PixelMap& map) {
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
        "viewBox=\"0 0 32 32\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < pixel_map_size; ++y)
        for (int x = 0; x < pixel_map_size;) {
            int end = x + 1;
            while (end < pixel_map_size && map[y][end] == map[y][x]) ++end;
            std::uint32_t rgb = 0;
            if (mirune::palette_colour(map[y][x], rgb)) {
                char rect[128];
                std::snprintf(
                    rect, sizeof rect,
                    "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" fill=\"#%06X\"/>\n", x, y,
                    end - x, static_cast<unsigned>(rgb));
                svg += rect;
            }
            x = end;
        }
    return svg + "</svg>\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mirune-icons OUTDIR APP_ID\n");
        return 2;
    }
    const fs::path out = argv[1];
    const std::string id = argv[2];
    const PixelMap& map = *mirune::icon_pixel_map(program_icon_id);
    for (const int size : icon_sizes) {
        const fs::path folder = out / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        fs::create_directories(folder);
        if (!write_png(folder / (id + ".png"), resample(map, size), size)) {
            std::fprintf(stderr, "mirune-icons: cannot write the %d pixel icon\n", size);
            return 1;
        }
    }
    const fs::path scalable = out / "scalable" / "apps";
    fs::create_directories(scalable);
    std::ofstream svg(scalable / (id + ".svg"), std::ios::binary);
    svg << svg_of(map);
    if (!svg.flush()) {
        std::fprintf(stderr, "mirune-icons: cannot write the scalable icon\n");
        return 1;
    }
    return 0;
}

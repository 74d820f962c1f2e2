#pragma once
// Drawing helpers of the demo's picture generators: colours, fills, shapes and the writer that
// puts a picture into the game folder in the forms the engine reads.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "formats/picture_files.h"

namespace demo {

using mirune::PictureForm;
using mirune::RgbImage;

struct Colour {
    int r, g, b;
};

inline constexpr Colour key{255, 0, 255};  // the first pixel of a keyed picture: transparent

inline void put(RgbImage& im, int x, int y, Colour c) {
    if (x < 0 || y < 0 || x >= im.width || y >= im.height) return;
    std::uint8_t* p = im.pixel(x, y);
    p[0] = std::uint8_t(c.r);
    p[1] = std::uint8_t(c.g);
    p[2] = std::uint8_t(c.b);
}

inline void fill(RgbImage& im, const std::function<Colour(int, int)>& colour) {
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) put(im, x, y, colour(x, y));
}

inline void rect(RgbImage& im, int x0, int y0, int w, int h, Colour c) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) put(im, x, y, c);
}

inline void ellipse(RgbImage& im, double cx, double cy, double rx, double ry, Colour c) {
    for (int y = int(cy - ry); y <= int(cy + ry); ++y)
        for (int x = int(cx - rx); x <= int(cx + rx); ++x) {
            const double dx = (x - cx) / rx, dy = (y - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) put(im, x, y, c);
        }
}

inline Colour mix(Colour a, Colour b, double t) {
    return Colour{int(a.r + (b.r - a.r) * t), int(a.g + (b.g - a.g) * t),
                  int(a.b + (b.b - a.b) * t)};
}

inline bool save(const std::filesystem::path& dir, const std::string& name, const RgbImage& im,
          bool also_24_bit) {
    auto write = [&](const std::string& file, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(dir / file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return static_cast<bool>(out);
    };
    bool ok = write(name + ".zbm", mirune::write_picture(im, PictureForm::zbm));
    if (also_24_bit) ok = write(name + ".bmp", mirune::write_picture(im, PictureForm::bmp)) && ok;
    return ok;
}

}  // namespace demo

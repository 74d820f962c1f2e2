/*
 * Paints into an RgbImage in memory, then encodes it into files for the game folder. Fills, shapes
 * and text all reach the pixels through one clipping writer, so a drawing may hang over the
 * picture's edge. Nothing blends: later drawing replaces earlier, so callers lay the background
 * first, add details on top and save last. Functions and constants are inline because several
 * sources can include the header.
 */
#pragma once
// Drawing helpers of the demo's picture generators: colours, fills, shapes, a small pixel font
// (the generators have no text drawing of their own) and the writer that puts a picture into
// the game folder in the forms the engine reads.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/picture_files.h"

namespace demo {

using mirune::PictureForm;
using mirune::RgbImage;

// Plain ints let mix take negative differences. Components should stay within 0 to 255, because
// put narrows them to bytes without clamping: 256 would become 0.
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

// The callback runs once for each pixel, row by row from the top, and gets picture coordinates, so
// it can compute a gradient or copy from another picture.
inline void fill(RgbImage& im, const std::function<Colour(int, int)>& colour) {
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) put(im, x, y, colour(x, y));
}

// The far edges are exclusive: x0 = 10 with w = 5 paints columns 10 to 14. A width or height of
// zero or less paints nothing.
inline void rect(RgbImage& im, int x0, int y0, int w, int h, Colour c) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) put(im, x, y, c);
}

// Both radii must be above zero, since they are divisors. The centre may lie between pixels: cx
// 111.5 with rx 5.5 spans columns 106 to 117, an even width.
inline void ellipse(RgbImage& im, double cx, double cy, double rx, double ry, Colour c) {
    for (int y = int(cy - ry); y <= int(cy + ry); ++y)
        for (int x = int(cx - rx); x <= int(cx + rx); ++x) {
            const double dx = (x - cx) / rx, dy = (y - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) put(im, x, y, c);
        }
}

// t = 0 gives a and t = 1 gives b, with fractions cut off: 100 to 200 at 0.25 is 125. A t outside
// that range extrapolates, so the caller must see that the result still fits a byte.
inline Colour mix(Colour a, Colour b, double t) {
    return Colour{int(a.r + (b.r - a.r) * t), int(a.g + (b.g - a.g) * t),
                  int(a.b + (b.b - a.b) * t)};
}

// --- A 5 by 7 pixel font for the upper-case letters, digits and a little punctuation --------

struct Glyph {
    char c;
    // Top row first. Each string needs at least five characters, because draw_text reads columns 0
    // to 4 unchecked.
    std::array<const char*, 7> rows;  // '#' set, anything else clear
};

inline constexpr Glyph glyphs[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ####", "#    ", "#    ", "#    ", "#    ", "#    ", " ####"}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ####", "#    ", "#    ", "#  ##", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "#####"}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "## ##", "#   #"}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#### ", "    #", "    #", " ### ", "    #", "    #", "#### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {" ### ", "#    ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "    #", " ### "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
    {'&', {" ##  ", "#  # ", "# #  ", " #   ", "# # #", "#  # ", " ## #"}},
    {'!', {"  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "}},
};

// The search is linear and the first match wins, so table order is free. Lower-case letters have
// no entry and come out blank.
inline const Glyph* glyph_of(char c) {
    for (const Glyph& g : glyphs)
        if (g.c == c) return &g;
    return nullptr;  // a space, or a character the font lacks: left blank
}

// A glyph cell is 6 columns (5 and a gap) by 7 rows, each pixel `scale` pixels square.
inline int text_width(std::string_view text, int scale) {
    // The last letter's gap is not counted: three letters at scale 2 take (18 - 1) * 2 = 34
    // pixels. Empty text is handled apart, as the formula would give a negative width.
    return text.empty() ? 0 : (6 * int(text.size()) - 1) * scale;
}

// Draws `text` centred on `cx` with its top at `y`, with a dark shadow one step down-right.
inline void draw_text(RgbImage& im, std::string_view text, int cx, int y, int scale,
                      Colour colour) {
    const int x0 = cx - text_width(text, scale) / 2;
    // The whole shadow is drawn before any letter's face, so one letter's shadow cannot cover its
    // neighbour.
    for (int pass = 0; pass < 2; ++pass) {
        // Half a font pixel, but at least one: scale 4 shifts by 2, scale 1 by 1. The shadow
        // therefore reaches that far beyond text_width.
        const int offset = pass == 0 ? std::max(1, scale / 2) : 0;
        const Colour c = pass == 0 ? Colour{10, 8, 24} : colour;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const Glyph* g = glyph_of(text[i]);
            // A blank still takes its cell, because positions come from the index i.
            if (!g) continue;
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (g->rows[std::size_t(row)][col] == '#')
                        rect(im, x0 + (6 * int(i) + col) * scale + offset, y + row * scale + offset,
                             scale, scale, c);
        }
    }
}

// The .zbm file is always attempted, the .bmp only on request, and existing files are replaced.
// The directory must already exist, since opening a stream does not create it.
inline bool save(const std::filesystem::path& dir, const std::string& name, const RgbImage& im,
                 bool also_24_bit) {
    auto write = [&](const std::string& file, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(dir / file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // A file that could not be opened leaves the stream failed, so the write does nothing and
        // this returns false.
        return static_cast<bool>(out);
    };
    bool ok = write(name + ".zbm", mirune::write_picture(im, PictureForm::zbm));
    // The write stands left of `&&` so that the second file is still attempted after the first has
    // failed.
    if (also_24_bit) ok = write(name + ".bmp", mirune::write_picture(im, PictureForm::bmp)) && ok;
    return ok;
}

}  // namespace demo

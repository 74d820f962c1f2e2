#pragma once
// State of the graphics (fonts, transitions, the shared generator), kept in the engine next to the
// shared register.

#include <array>
#include <cstdint>
#include <memory>

#include "engine/pseudo_random.h"

namespace mirune {

constexpr int tile_columns = 20;  // the 32 by 32 tiles of the tile transitions
constexpr int tile_rows = 15;
constexpr int tile_count = tile_columns * tile_rows;

// The logical font record the text font is made from, field by field as the window system's
// record has them. Sizes are in pixels.
struct LogFont {
    std::int32_t height = 16;
    std::int32_t width = 8;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 200;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strike_out = 0;
    std::uint8_t char_set = 128;     // Shift-JIS
    std::uint8_t out_precision = 4;  // outline fonts
    std::uint8_t clip_precision = 0;
    std::uint8_t quality = 2;  // proof quality
    std::uint8_t pitch_and_family = 0;
    std::array<char, 32> face_name{};  // Shift-JIS, zero-terminated
};

// The loaded font face and its glyph cache (FreeType), defined in graphics/text.cpp.
struct TextFace;
struct TextFaceDeleter {
    void operator()(TextFace* face) const;
};

struct GraphicsState {
    // Text (graphics/text.h).
    LogFont text_font;
    std::uint32_t text_colour = 0;  // colour value 0x00BBGGRR, as rgb() makes it
    std::unique_ptr<TextFace, TextFaceDeleter> text_face;

    // Pattern transitions (graphics/pattern_transitions.h).
    std::array<std::uint8_t, tile_count> tile_marks{};  // 1 once a tile has been revealed
    std::array<std::int8_t, tile_count> wave_grid{};    // per tile: phase counter of the wave

    PseudoRandom pseudo_random;
};

}  // namespace mirune

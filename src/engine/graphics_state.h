#pragma once
// State of the graphics (fonts, transitions, the shared generator), kept in the engine next to the
// shared register.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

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

// The pixels of a keyed block that are drawn (graphics/blits.h), found once for a block that is
// drawn again and again, the message window's frame. A stored row with few runs of pixels that
// differ from the key keeps those runs; one with many keeps a mask of its bytes instead (0xFF
// where a pixel is drawn), blended in whole vectors. The bytes they were found in are kept
// beside them, and so is the version of a block whose owner counts its changes.
struct KeyedRuns {
    struct Run {
        std::uint32_t offset;  // bytes from the start of the row
        std::uint32_t bytes;
    };
    const std::uint8_t* data = nullptr;  // where the block was
    std::int64_t width = 0;
    std::int64_t height = 0;
    int bytes_per_pixel = 0;
    std::uint64_t version = 0;        // the owner's count of its changes; 0 for a block without one
    std::vector<std::uint8_t> block;  // the pixels held, as the runs were found in them
    std::vector<Run> runs;
    std::vector<std::uint32_t> row_start;  // stored row i has runs row_start[i] to [i + 1]
    std::vector<std::uint8_t> mask;
    std::vector<std::int64_t> row_mask;  // where row i's mask starts, or -1: it has runs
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

    // The keyed blit's runs of the block it drew last.
    KeyedRuns keyed_runs;
};

}  // namespace mirune

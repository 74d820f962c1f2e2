#pragma once
// The transitions that `pending_effect` asks the main loop for. Up to `last_fade` they are the
// simple fades, whose kind is the number less one; from `vertical_blinds` on, the pattern
// transitions. Plain 32-bit numbers, the register's type.

#include <cstdint>

namespace mirune {

namespace effect {
inline constexpr std::int32_t none = 0;
inline constexpr std::int32_t fade_to_black = 1;       // then fade_in_from_black follows
inline constexpr std::int32_t fade_to_white = 2;       // then fade_in_from_white follows
inline constexpr std::int32_t fade_in_from_black = 3;  // up to the work picture
inline constexpr std::int32_t fade_in_from_white = 4;  // down to the work picture
inline constexpr std::int32_t last_fade = fade_in_from_white;
inline constexpr std::int32_t vertical_blinds = 5;
inline constexpr std::int32_t ordered_dissolve = 6;
inline constexpr std::int32_t tile_spiral = 7;
inline constexpr std::int32_t random_tiles = 8;
inline constexpr std::int32_t horizontal_blinds = 9;
inline constexpr std::int32_t growing_box = 10;
inline constexpr std::int32_t wipe_right = 11;
inline constexpr std::int32_t closing_box = 12;
inline constexpr std::int32_t diagonal_wave = 14;
inline constexpr std::int32_t white_flash = 20;          // over the unchanged picture
inline constexpr std::int32_t white_flash_to_work = 21;  // then the work picture

// The kind that run_fade takes for a fade's number.
constexpr int fade_kind(std::int32_t fade) {
    return fade - fade_to_black;
}
}  // namespace effect

}  // namespace mirune

#pragma once
// What code asks of the music poll through `music_request`; the poll carries it out and sets
// the field back to `none`. Plain 32-bit numbers, the register's type.

#include <cstdint>

namespace mirune {

namespace music_request {
inline constexpr std::int32_t none = 0;
inline constexpr std::int32_t play_once = 1;       // `music_track` once, unless it is playing
inline constexpr std::int32_t play_repeating = 3;  // `music_track` repeating, unless it is playing
inline constexpr std::int32_t restart = 5;  // `music_track` from its beginning, whatever plays
inline constexpr std::int32_t stop = 11;
}  // namespace music_request

}  // namespace mirune

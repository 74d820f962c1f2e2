#pragma once
// The game modes that `game_mode` and `previous_mode` hold, and the waits of `wait_kind`. They
// stay plain 32-bit numbers because the save file and the screens' tables store them as such.

#include <cstdint>

namespace mirune {

namespace mode {
inline constexpr std::int32_t story = 0;
inline constexpr std::int32_t click_wait = 1;
inline constexpr std::int32_t opening = 2;
inline constexpr std::int32_t timed_wait = 3;
inline constexpr std::int32_t title = 4;
inline constexpr std::int32_t load_screen = 5;
inline constexpr std::int32_t save_screen = 6;
inline constexpr std::int32_t gallery = 7;
inline constexpr std::int32_t recollection_menu = 8;
inline constexpr std::int32_t staff_roll = 9;
inline constexpr std::int32_t text_reveal = 10;
inline constexpr std::int32_t confirm_box = 11;
inline constexpr std::int32_t large_reveal = 12;
inline constexpr std::int32_t new_game = 13;
inline constexpr std::int32_t shutting_down = 20;
}  // namespace mode

namespace wait {
inline constexpr std::int32_t none = 0;
inline constexpr std::int32_t click = 1;         // a click after message text
inline constexpr std::int32_t choice = 2;        // a choice from a choice list
inline constexpr std::int32_t unused_click = 3;  // nothing sets it; a click ends it like 1 and 4
inline constexpr std::int32_t large_click = 4;   // a click after large text
}  // namespace wait

}  // namespace mirune

#pragma once
// The values of the menu settings, which the save file keeps as 32-bit numbers, and of
// `window_hidden`.

#include <cstdint>

namespace mirune {

namespace skip_kind {
inline constexpr std::int32_t normal = 0;   // skipping stops at every choice list
inline constexpr std::int32_t eternal = 1;  // skipping goes on past them
}  // namespace skip_kind

namespace fade_speed {
inline constexpr std::int32_t normal = 0;
inline constexpr std::int32_t speedy = 1;  // the ordered dissolve stands in for every fade
}  // namespace fade_speed

namespace text_speed {
inline constexpr std::int32_t unset = 0;   // what a first run's zero save file gives
inline constexpr std::int32_t high = 1;    // a whole message at once
inline constexpr std::int32_t normal = 2;  // a character every 50 ms
}  // namespace text_speed

namespace window_hidden {
inline constexpr std::int32_t shown = 0;
inline constexpr std::int32_t by_right_button = 3;
}  // namespace window_hidden

}  // namespace mirune

#pragma once
// The values of `music_state`, which the save file's settings and every slot store as a 32-bit
// number.

#include <cstdint>

namespace mirune {

namespace music_state {
inline constexpr std::int32_t on = 0;            // music on, the device not playing
inline constexpr std::int32_t playing = 1;       // music on and the device playing
inline constexpr std::int32_t off = 2;           // switched off by the reader
inline constexpr std::int32_t unavailable = 99;  // no CD audio on this machine
}  // namespace music_state

}  // namespace mirune

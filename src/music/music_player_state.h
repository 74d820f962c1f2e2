#pragma once
// State of the CD-audio player, kept in the engine next to the shared register.

#include <array>
#include <cstdint>

namespace mirune {

struct MusicPlayerState {
};

}  // namespace mirune

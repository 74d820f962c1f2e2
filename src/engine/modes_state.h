#pragma once
// State of the game screens (opening, title, new game, recollection, gallery, staff roll), kept in the engine next to the shared register.

#include <array>
#include <cstdint>

namespace mirune {

struct ModesState {
};

}  // namespace mirune

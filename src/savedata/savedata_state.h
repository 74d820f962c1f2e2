#pragma once
// State of the save file, save and load screens and the confirmation box, kept in the engine next to the shared register.

#include <array>
#include <cstdint>

namespace mirune {

struct SavedataState {
};

}  // namespace mirune

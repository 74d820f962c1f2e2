#pragma once
// State of the graphics (fonts, transitions, the shared generator), kept in the engine next to the shared register.

#include <array>
#include <cstdint>

namespace mirune {

struct GraphicsState {
};

}  // namespace mirune

#pragma once
// State of the scenario engine beyond the shared register, kept in the engine next to the shared
// register.

#include <array>
#include <cstdint>

namespace mirune {

struct ScenarioState {};

}  // namespace mirune

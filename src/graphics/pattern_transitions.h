#pragma once
// Pattern transitions: blinds, tiles, dissolves, boxes, wipes and flashes.

#include <array>

#include "engine/engine.h"

namespace mirune {

// The 16 cells of a 4 by 4 block in the order the ordered dissolves reveal them.
struct DissolveCell {
    int column;
    int row;
};
constexpr std::array<DissolveCell, 16> dissolve_order{{
    {0, 0},
    {2, 2},
    {2, 0},
    {0, 2},
    {1, 1},
    {3, 3},
    {3, 1},
    {1, 3},
    {2, 1},
    {0, 3},
    {2, 3},
    {0, 1},
    {3, 0},
    {1, 2},
    {1, 0},
    {3, 2},
}};

// Phase `phase` (0 to 15) of the ordered dissolve over the blocks of the rectangle: in every
// 4 by 4 block one pixel comes from the work surface onto the screen surface.
void run_dissolve_phase(Engine& e, int x, int y, int w, int h, int phase);

// Runs the whole transition `effect` (5 and more) and clears `pending_effect`.
void run_pattern_transition(Engine& e, int effect);

}  // namespace mirune

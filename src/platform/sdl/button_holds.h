#pragma once
// Where each mouse button's press went, so that its release goes there too: to the game (left
// and right) or to the desktop's own UI (left, right and middle).

#include <algorithm>
#include <array>

namespace mirune {

struct ButtonHolds {
    std::array<bool, 2> game{};  // left, right
    std::array<bool, 3> ui{};    // left, right, middle: to the menu, the box or the backlog

    bool ui_holds_any() const { return std::find(ui.begin(), ui.end(), true) != ui.end(); }
};

}  // namespace mirune

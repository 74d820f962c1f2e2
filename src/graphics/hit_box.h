#pragma once
// Where a screen takes a click: a box of pointer positions, shared by the screen's own click
// test and by the list of hot spots that the keys move the pointer between, so that the two
// never disagree.

#include "platform/platform.h"

namespace mirune {

// Most screens test the pointer's client y plus 4; the recollection menu and the choice list
// take it unchanged.
inline constexpr int pointer_y_offset = 4;

// The pointer positions left <= x < right and top <= y < bottom, in the coordinates the screen
// tests. A screen's bounds of another form (x > 88, y <= 46) are written here as the half-open
// ones they equal on whole pixels (x >= 89, y < 47).
struct HitBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr bool contains(int x, int y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
    // The box in client coordinates, for a screen that tests the client y plus `y_offset`.
    constexpr Rect client_rect(int y_offset) const {
        return {left, top - y_offset, right - left, bottom - top};
    }
};

}  // namespace mirune

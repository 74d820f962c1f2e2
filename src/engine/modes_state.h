#pragma once
// State of the game screens, one struct per screen, kept in the engine next to the shared
// register. A screen's fields live only in its own struct, so that the screens never share a
// name by accident; what a screen's tables hold is constexpr data in the screen's own file.

#include <array>
#include <cstdint>

namespace mirune {

// The opening animation (modes/opening.cpp).
struct OpeningState {
};

// The title menu and its idle picture show (modes/title.cpp).
struct TitleState {
};

// The new-game selection of a subject (modes/new_game.cpp).
struct NewGameState {
};

// The recollection menu (modes/recollection.cpp).
struct RecollectionState {
};

// The picture gallery and its music player (modes/gallery.cpp).
struct GalleryState {
};

// The staff roll (modes/staff_roll.cpp); `staff_x` is in the register.
struct StaffRollState {
};

struct ModesState {
    OpeningState opening;
    TitleState title;
    NewGameState new_game;
    RecollectionState recollection;
    GalleryState gallery;
    StaffRollState staff_roll;
};

}  // namespace mirune

#pragma once
// State of the game screens, one struct per screen, kept in the engine next to the shared
// register. A screen's fields live only in its own struct, so that the screens never share a
// name by accident; what a screen's tables hold is constexpr data in the screen's own file.

#include <array>
#include <cstdint>

namespace mirune {

// One sprite slot of the opening: a frame of the sprite table at (x, y); a slot whose x and y
// are both 0 is empty and not drawn.
struct OpeningSlot {
    std::int32_t frame = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// The opening animation (modes/opening.cpp); `mode_step` is its frame counter.
struct OpeningState {
    std::int32_t opening_row = 0;  // the next row of the choreography to apply
    std::array<OpeningSlot, 5> opening_slots{};
};

// The title menu and its idle picture show (modes/title.cpp); `mode_step` is its phase.
struct TitleState {
    std::uint32_t refresh_clock = 0;  // the menu's last redraw, at most one every 100 ms
};

// The new-game selection of a subject (modes/new_game.cpp).
struct NewGameState {
    std::uint32_t refresh_clock = 0;  // the last redraw; one every 100 ms
};

// The recollection menu (modes/recollection.cpp).
struct RecollectionState {};

// The picture gallery and its music player (modes/gallery.cpp); `mode_step` is its phase,
// `pace_clock` paces its animation and `anim_clock` its slide show.
struct GalleryState {
    std::int32_t gallery_page = 0;       // page shown, 0 to 9
    std::int32_t hovered_slot = -1;      // cell 0 to 19 under the pointer, -1 none
    std::int32_t show_index = -1;        // picture waiting to be shown at full size, -1 none
    std::int32_t all_seen = 0;           // 1 when every story picture is seen: pages 6 to 9 open
    std::int32_t gallery_track = 1;      // selected row of the music list, 1 to 12
    std::int32_t gallery_music_off = 1;  // the music switch: 0 on, 1 off
    std::int32_t slide_pos = -1;         // next number the slide show examines, -1 before the first
    std::int32_t slide_auto = 0;         // 1 when the slide show advances by itself
    std::int32_t marker_frame = 0;       // frame 0 to 15 of the page marker
    std::int32_t glow_phase = 0;         // phase 0 to 31 of the glow on the music controls
};

// The staff roll (modes/staff_roll.cpp); `staff_x` is in the register.
struct StaffRollState {};

struct ModesState {
    OpeningState opening;
    TitleState title;
    NewGameState new_game;
    RecollectionState recollection;
    GalleryState gallery;
    StaffRollState staff_roll;
};

}  // namespace mirune

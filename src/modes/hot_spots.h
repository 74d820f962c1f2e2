#pragma once
// The places a click acts on, for the screen that is up: each with its kind and its rectangle
// in client coordinates, made from the very boxes the screens' own click tests use. Nothing here
// changes the engine; the keys that play without a mouse move the pointer between these places
// and click there, as a mouse would.

#include <vector>

#include "engine/engine.h"
#include "platform/platform.h"

namespace mirune {

enum class HotSpotKind {
    read_on,      // a click anywhere only reads on: ends a wait, the opening, the staff roll...
    choice,       // choice `index` (1 to 4) of the choice list
    load_button,  // the message window's button bar
    save_button,
    skip_button,
    slot,  // row `index` (0 to 9) of the load or save screen
    exit,  // "ｅｘｉｔ" of the load and save screens, the gallery's door
    yes,   // the confirmation box
    no,
    title_item,    // band `index` (0 to 4) of the title menu
    subject,       // subject `index` (1 to 3) of the new-game screen
    back,          // the way back of the new-game screen and of the recollection menu
    scene,         // scene `index` (0 to 16) of the recollection menu
    cell,          // cell `index` (0 to 19) of the gallery's page
    page_button,   // the gallery's button of page `index`
    slide_show,    // the gallery's slide-show button
    music_row,     // row `index` (1 to 12) of the gallery's music list
    music_switch,  // the half of the gallery's music switch that turns it on (0) or off (1)
};

struct HotSpot {
    HotSpotKind kind = HotSpotKind::read_on;
    int index = 0;
    Rect rect;  // client coordinates; a click anywhere inside acts on it

    constexpr Point centre() const { return {rect.x + rect.w / 2, rect.y + rect.h / 2}; }
    constexpr bool contains(Point p) const {
        return p.x >= rect.x && p.x < rect.x + rect.w && p.y >= rect.y && p.y < rect.y + rect.h;
    }
};

// The hot spots of the screen that is up, in the order of its own lists (the read-on place
// last). Where a click acts on nothing the list is empty.
std::vector<HotSpot> hot_spots(const Engine& e);

// "choice", "load_button", ...: for transcripts and test messages.
const char* hot_spot_name(HotSpotKind kind);

}  // namespace mirune

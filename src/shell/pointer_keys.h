#pragma once
// Playing without a mouse: keys that move the pointer between the places a click acts on (the
// hot spots of modes/hot_spots.h) and click there. They act on the game only as the mouse does,
// through the platform's pointer and the same button messages: the arrows move the pointer to
// the nearest hot spot that way, Tab and Shift+Tab to the next and the previous one in the
// screen's order; Enter or Space is the left button at the pointer, or at the read-on place
// when the pointer is on no hot spot; Backspace or Delete is the right button at the pointer.
// The button is pressed with the key and let go with it, so that holding Enter holds the
// button as a hand on the mouse does.

#include "engine/engine.h"
#include "platform/platform.h"

namespace mirune {

// The key's press (`pressed`) or release: a move, or a button's press or release. Keys that are
// not these do nothing here.
void route_pointer_key(Engine& e, Key key, bool pressed);

// A left click on the gallery's button of the page `step` pages after the one shown (before
// it when negative), when the room is shown and that page opens.
void click_gallery_page_step(Engine& e, int step);

}  // namespace mirune

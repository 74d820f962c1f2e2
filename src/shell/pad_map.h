#pragma once
// The gamepad's map, for every backend: the D-pad moves the pointer as the arrows do, A is the
// left button (Enter), B the right one (Backspace), X held skips as Ctrl held does, Y opens the
// backlog (Page Up), Start gives the menu bar the keys (F10), and the shoulders turn the
// gallery's pages back and on. The platform delivers the presses and releases as pad_down and
// pad_up messages and tells which buttons are held; what they do is decided only here.

#include "engine/engine.h"
#include "platform/platform.h"

namespace mirune {

// A press (`pressed`) or a release of the pad's button.
void route_pad_button(Engine& e, PadButton button, bool pressed);

// The pad's skip button is held, with the menu bar not in use.
bool pad_skip_held(Platform& p);

}  // namespace mirune

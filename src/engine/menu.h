#pragma once
// The menu bar: check marks and label from the settings, and its appearance at the top edge of a
// 640-pixel screen.

#include "engine/engine.h"

namespace mirune {

// Sets the check marks and the label of Return Title from the settings.
void sync_menu(Engine& e);
// Every 300 ms: on a 640-pixel-wide screen the bar shows while the pointer is in the top rows.
void update_menu_bar(Engine& e);
// The three menus of the menu bar, by position, greyed or enabled; the bar is redrawn.
void grey_menus(Engine& e, bool greyed);
// Switches to the full display.
void enter_full_display(Engine& e);

}  // namespace mirune

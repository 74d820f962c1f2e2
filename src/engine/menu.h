#pragma once
// The menu bar: check marks and label from the settings, and its appearance at the top edge of a 640-pixel screen.

#include "engine/engine.h"

namespace mirune {

// Sets the check marks and the label of 40016 from the settings.
void sync_menu(Engine& e);
// Every 300 ms: on a 640-pixel-wide screen the bar shows while the pointer is in the top rows.
void update_menu_bar(Engine& e);
// Switches to the full display.
void enter_full_display(Engine& e);

}  // namespace mirune

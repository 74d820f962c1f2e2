#pragma once
// The message window, its choice list and its button bar.

#include "shell/engine.h"

namespace mirune {

// The button bar's refresh and actions while the story waits for a click or a choice.
void run_button_bar(Engine& e);

}  // namespace mirune

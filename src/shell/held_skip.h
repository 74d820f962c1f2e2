#pragma once
// Holding the desktop's skip key (Ctrl) skips as the message window's skip button does, for as
// long as it is held: every reveal and click wait ends by itself, and the story stops at a
// choice list as Normal Skip makes it, whatever the menu's setting. Letting go stops the
// skipping that the key started; skipping that the button started stays as it was. The key
// counts only in the story with its message window shown, never while a screen, a box or a
// menu is open.
//
// This is the desktop's comfort, not the game's: it keeps its own note of what it started
// and changes the engine only as the skip button and the choice list change it.

#include "engine/engine.h"
#include "engine/progress.h"

namespace mirune {

struct HeldSkip {
    bool started = false;  // the skipping now on was started by the key
};

// One look at the key, at the start of a main-loop pass.
Progress run_held_skip(Engine& e, HeldSkip& held, bool key_held);

}  // namespace mirune

#pragma once
// Text in the game's Japanese font, drawn onto the screen surface.

#include "shell/engine.h"

namespace mirune {

// Finds the font face and prepares the 16-pixel text font.
void make_text_font(Engine& e);

}  // namespace mirune

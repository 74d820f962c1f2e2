#pragma once
// The picture gallery (mode 7): pages of the pictures already seen, a slide show, the full-size picture and the music player.

#include "engine/engine.h"
#include "engine/progress.h"

namespace mirune {

// One step of the screen (game mode 7) each time the mode machine calls it.
Progress run_gallery(Engine& e);

}  // namespace mirune

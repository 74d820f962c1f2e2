/*
 * Tracks a lone Alt in one flag across press and release.
 */
#include "platform/sdl/lone_alt.h"

#include <SDL.h>

namespace mirune {

bool LoneAlt::is_alt(int key) {
    return key == SDLK_LALT || key == SDLK_RALT;
}

bool LoneAlt::released_alone(int key, bool down) {
    const bool alt = is_alt(key);
    const bool released_alone = !down && alt && alone_;
    if (!down && alt) alone_ = false;
    if (down && !alt) alone_ = false;
    return released_alone;
}

void LoneAlt::pressed_over_picture(int key, bool repeat) {
    // A held Alt's repeats must not set the flag again after another key cleared it.
    if (is_alt(key) && !repeat) alone_ = true;
}

}  // namespace mirune

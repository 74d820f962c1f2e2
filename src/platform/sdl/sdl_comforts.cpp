// What the desktop backend adds around the game for the reader's comfort: the held skip key.

#include <SDL.h>

#include "platform/sdl/sdl_backend.h"

namespace mirune {

bool SdlPlatform::skip_key_held() {
    // Ctrl held over the window, with none of the desktop's own things open.
    return (SDL_GetModState() & KMOD_CTRL) != 0 && SDL_GetKeyboardFocus() == window_ && !box_ &&
           !menu_in_use();
}

}  // namespace mirune

/*
 * Wakes SDL's event wait with an empty user event; arrived() then tells the reason.
 */
#include "platform/sdl/end_signal_watch.h"

#include <SDL.h>

namespace mirune {

void EndSignalWatch::wake_event_waits() {
    wakeup_ = std::make_unique<EndSignalWakeup>([] {
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
    });
}

}  // namespace mirune

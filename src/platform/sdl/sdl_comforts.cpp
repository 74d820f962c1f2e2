// What the desktop backend adds around the game for the reader's comfort, wired to its
// components: the held skip key, the backlog's mouse and modal loop, and screenshots.

#include <SDL.h>

#include "platform/sdl/sdl_backend.h"

namespace mirune {

bool SdlPlatform::skip_key_held() {
    // Ctrl held over the window, with none of the desktop's own things open.
    return (SDL_GetModState() & KMOD_CTRL) != 0 && SDL_GetKeyboardFocus() == window_ &&
           !box_.on_screen() && !menu_in_use();
}

bool SdlPlatform::mouse_to_backlog(const SDL_Event& event) {
    int wheel = 0;  // steps up (away from the reader)
    if (event.type == SDL_MOUSEWHEEL)
        wheel = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
    if (!backlog_.is_open()) {
        // The wheel up over the picture opens the backlog (over the bar it is the bar's).
        if (wheel <= 0 || box_.on_screen() || menu_in_use() || menu_bar_.pointer_in_bar())
            return false;
        backlog_.ask();
        return true;
    }
    if (event.type == SDL_MOUSEWHEEL) {
        backlog_.scroll_wheel(wheel);
        return true;
    }
    if (event.type != SDL_MOUSEBUTTONDOWN && event.type != SDL_MOUSEBUTTONUP)
        return true;  // moves are nobody's
    const int slot = ui_button_slot(event);
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // No press reaches the game; the right button closes.
            if (slot == 1) backlog_.close();
            holds_.ui[slot] = true;
            break;
        default:
            holds_.ui[slot] = false;
            release_to_game(event, slot);
            break;
    }
    return true;
}

void SdlPlatform::run_backlog_if_asked() {
    if (!backlog_.take_request()) return;
    if (box_.on_screen() || backlog_.is_open() || backlog_.empty()) return;
    ensure_font_has(backlog_.all_text());
    backlog_.open();
    // The game waits here, as the desktop's modal loops make it wait.
    run_modal_until([this] { return !backlog_.is_open(); });
    backlog_.closed();
    present_if_needed();
}

void SdlPlatform::write_screenshot() {
    // What the window shows: the picture as last shown, converted as the texture has it.
    if (screenshots_.has_folder()) absorb_dirty_area();
    screenshots_.write(converted_, [this] { return local_time(); });
}

}  // namespace mirune

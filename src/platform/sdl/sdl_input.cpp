// The desktop backend's ways of playing without a mouse, wired to their components: the pointer
// the program moves itself, the gamepad and the touch screen. All of them act on the game only
// through the pointer and the mouse's own button messages (the pad through its pad messages,
// which the pad map turns into those).

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/sdl_backend.h"

namespace mirune {

void SdlPlatform::move_pointer(Point p) {
    warp_pointer(to_window(p), p);
}

void SdlPlatform::warp_pointer(Point window, Point picture) {
    const std::uint32_t now = now_ms();
    Point current;
    if (const std::optional<Point> pending = warp_.pending_window(now)) {
        current = *pending;
    } else {
        SDL_GetMouseState(&current.x, &current.y);
    }
    if (current.x == window.x && current.y == window.y) {
        // No motion comes of a warp to where the pointer is: the move's message comes now.
        post_message(Message{.type = MessageType::mouse_move, .x = picture.x, .y = picture.y});
        return;
    }
    warp_.start(window, picture, now);
    SDL_WarpMouseInWindow(window_, window.x, window.y);
}

bool SdlPlatform::pad_button_held(PadButton button) {
    return !box_.on_screen() && !backlog_.is_open() && gamepad_.held(button);
}

void SdlPlatform::open_backlog() {
    if (!box_.on_screen() && !menu_in_use()) backlog_.ask();
}

void SdlPlatform::enter_menu_mode() {
    if (!box_.on_screen() && !backlog_.is_open()) menu_bar_.open_first();
}

// --- The gamepad -------------------------------------------------------------------------------

bool SdlPlatform::desktop_has_keys() {
    return box_.on_screen() || backlog_.is_open() || menu_in_use();
}

void SdlPlatform::desktop_key(int key, bool down) {
    // Through the keyboard's own way, as the key would come from SDL.
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SDL_GetWindowID(window_);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    handle_key(event);
}

void SdlPlatform::move_pointer_by(int dx, int dy) {
    const Point at = pointer();
    move_pointer(Point{std::clamp(at.x + dx, 0, 639), std::clamp(at.y + dy, 0, 479)});
}

// --- Touches -----------------------------------------------------------------------------------

void SdlPlatform::handle_finger(const SDL_Event& event) {
    // SDL gives a finger's place from 0 to 1 across the window, 1 on its last pixel.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const Point at{int(std::lround(event.tfinger.x * float(std::max(w - 1, 0)))),
                   int(std::lround(event.tfinger.y * float(std::max(h - 1, 0))))};
    switch (event.type) {
        case SDL_FINGERDOWN:
            touch_.finger_down(event.tfinger.fingerId, at, now_ms());
            break;
        case SDL_FINGERMOTION:
            touch_.finger_motion(event.tfinger.fingerId, at);
            break;
        default:
            touch_.finger_up(event.tfinger.fingerId);
            break;
    }
}

void SdlPlatform::touch_move(Point window) {
    warp_pointer(window, to_picture(window.x, window.y));
}

void SdlPlatform::touch_click(int button, Point window) {
    // The mouse's press and release there, to whoever takes the mouse there (the game, the bar,
    // a box), exactly as a click of the mouse.
    SDL_Event event{};
    event.button.windowID = SDL_GetWindowID(window_);
    event.button.button = Uint8(button);
    event.button.clicks = 1;
    event.button.x = window.x;
    event.button.y = window.y;
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.state = SDL_PRESSED;
    handle_mouse(event);
    event.type = SDL_MOUSEBUTTONUP;
    event.button.state = SDL_RELEASED;
    handle_mouse(event);
}

bool SdlPlatform::pointer_settled() {
    return !warp_.pending(now_ms());
}

// --- Waits ---------------------------------------------------------------------------------------

int SdlPlatform::input_due_ms() {
    const std::uint32_t now = now_ms();
    const int pad = gamepad_.ms_until_due(now), touch = touch_.ms_until_due(now);
    if (pad < 0) return touch;
    if (touch < 0) return pad;
    return std::min(pad, touch);
}

int SdlPlatform::wake_timeout() {
    const int frame = ui_frame_timeout(), input = input_due_ms();
    if (frame < 0) return input;
    if (input < 0) return frame;
    return std::min(frame, input);
}

}  // namespace mirune

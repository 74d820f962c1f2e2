// The desktop backend's event pump: each SDL event becomes the engine's message, or goes to the
// component it concerns (the menu bar, the message box, the backlog, the comforts).

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/sdl_backend.h"

namespace mirune {

namespace {

Key key_of(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
            return Key::escape;
        case SDLK_END:
            return Key::end;
        case SDLK_F5:
            return Key::f5;
        case SDLK_F12:
            return Key::f12;
        default:
            return Key::other;
    }
}

// The button's slot in the hold flags: 0 left, 1 right, 2 middle; -1 for others.
int button_slot(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// SDL's own mouse events made of a touch: the touches are taken as touches instead.
bool made_of_touch(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            return event.motion.which == SDL_TOUCH_MOUSEID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return event.button.which == SDL_TOUCH_MOUSEID;
        case SDL_MOUSEWHEEL:
            return event.wheel.which == SDL_TOUCH_MOUSEID;
        default:
            return false;
    }
}

}  // namespace

void SdlPlatform::pump_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle_event(event);
    gamepad_.tick(now_ms());
    touch_.tick(now_ms());
    if (audio_.take_notification()) post_message(Message{.type = MessageType::cd_notify});
    end_on_signal();
}

void SdlPlatform::handle_event(const SDL_Event& event) {
    if (event_to_settings(event)) return;
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            handle_mouse(event);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handle_key(event);
            break;
        case SDL_WINDOWEVENT:
            handle_window_event(event);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handle_finger(event);
            break;
        default:
            if (gamepad_.handle_event(event, now_ms())) break;
            // SDL_QUIT follows the window's close event, which is handled already; the end
            // signals' wake-up only ends the wait, and the pump looks at the signals.
            break;
    }
}

void SdlPlatform::feed_ui(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    keep_ui_busy(ui_settle_ms);
}

bool SdlPlatform::in_bar(int window_y) const {
    return menu_bar_.attached() && window_y < bar_height_;
}

bool SdlPlatform::ui_wants_mouse(int window_y) const {
    return box_.on_screen() || menu_bar_.is_open() || in_bar(window_y);
}

Point SdlPlatform::to_picture(int window_x, int window_y) const {
    const PictureLayout area = picture_layout();
    Point p = picture_pixel_at(area, window_x, window_y);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const bool fitted =
        area.x == 0 && area.y == bar_height() && area.w == w && area.y + area.h == h;
    if (full_display_ || !fitted) {
        // The picture is the whole client area of a full display or of a resized window: the
        // black bands around it count as its edge. Only the bar above it gives negative y.
        p.x = std::clamp(p.x, 0, 639);
        p.y = std::min(p.y, 479);
        if (!in_bar(window_y)) p.y = std::max(p.y, 0);
    }
    return p;
}

Point SdlPlatform::to_window(Point picture) const {
    const PictureArea area = picture_area();
    return Point{int(std::floor(area.x + (float(picture.x) + 0.5f) * area.w / 640)),
                 int(std::floor(area.y + (float(picture.y) + 0.5f) * area.h / 480))};
}

void SdlPlatform::handle_mouse(const SDL_Event& event) {
    if (made_of_touch(event)) return;
    // The motion of a warp the program made moves the pointer where it was sent; any other is
    // the hand's.
    std::optional<Point> warped;
    if (event.type == SDL_MOUSEMOTION) {
        warped = warp_.arrival(Point{event.motion.x, event.motion.y});
        if (!warped) gamepad_.mouse_moved_by_hand();
    }
    if (mouse_to_backlog(event)) return;
    const bool ui_shown = box_.on_screen() || menu_bar_.is_open();
    if (event.type == SDL_MOUSEWHEEL) {
        if (ui_shown || menu_bar_.pointer_in_bar()) feed_ui(event);
        return;
    }
    if (event.type == SDL_MOUSEMOTION) {
        const bool over_bar = in_bar(event.motion.y);
        // Moves over the bar, and the one that leaves it, let the bar's hover follow.
        if (ui_shown || over_bar || menu_bar_.pointer_in_bar() || holds_.ui_holds_any())
            feed_ui(event);
        menu_bar_.set_pointer_in_bar(over_bar);
        if (ui_shown || over_bar) return;  // not the client area's moves
        const Point p = warped ? *warped : to_picture(event.motion.x, event.motion.y);
        post_message(Message{.type = MessageType::mouse_move, .x = p.x, .y = p.y});
        return;
    }

    const int slot = button_slot(event.button.button);
    if (slot < 0) return;
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    if (down) lone_alt_.interrupt();  // Alt held for a click is not Alt alone
    if (down && menu_bar_.in_menu_mode() && !box_.on_screen() && !in_bar(event.button.y)) {
        // A click away from the bar ends menu mode, and that is all it does.
        menu_bar_.end_menu_mode();
        holds_.ui[slot] = true;
        return;
    }
    if (down) {
        if (ui_wants_mouse(event.button.y)) {
            holds_.ui[slot] = true;
            feed_ui(event);
            return;
        }
        if (slot == 2) return;
        holds_.game[slot] = true;
        const Point p = to_picture(event.button.x, event.button.y);
        post_message(Message{.type = slot == 0 ? MessageType::left_down : MessageType::right_down,
                             .x = p.x,
                             .y = p.y});
        return;
    }
    // A release goes where its press went.
    if (holds_.ui[slot]) {
        holds_.ui[slot] = false;
        feed_ui(event);
        return;
    }
    if (slot == 2 || !holds_.game[slot]) return;
    holds_.game[slot] = false;
    const Point p = to_picture(event.button.x, event.button.y);
    post_message(Message{
        .type = slot == 0 ? MessageType::left_up : MessageType::right_up, .x = p.x, .y = p.y});
}

void SdlPlatform::handle_key(const SDL_Event& event) {
    const SDL_Keycode key = event.key.keysym.sym;
    const bool down = event.type == SDL_KEYDOWN;
    const bool alt_released_alone = lone_alt_.released_alone(key, down);
    if (Screenshots::is_screenshot_key(key)) {
        if (down && !event.key.repeat) write_screenshot();
        return;
    }
    if (!down) {
        if (const std::optional<Message> up = game_keys_.release(event.key.keysym.scancode)) {
            post_message(*up);
            ImGui_ImplSDL2_ProcessEvent(&event);  // keeps the UI's idea of held keys right
            return;
        }
    }
    if (backlog_.take_key(key, down, box_.on_screen() || menu_in_use())) return;
    if (box_.on_screen()) {
        if (!box_.answer_key(key, down && !event.key.repeat)) feed_ui(event);
        return;
    }
    if (menu_bar_.take_key(key, down)) return;
    if (!down) {
        ImGui_ImplSDL2_ProcessEvent(&event);  // keeps the UI's idea of held keys right
        if (alt_released_alone) menu_bar_.open_first();
        return;
    }
    lone_alt_.pressed_over_picture(key, event.key.repeat);
    if (key == SDLK_F10) {
        if (!event.key.repeat) menu_bar_.open_first();
        return;
    }
    if (event.key.keysym.mod & KMOD_ALT) {
        // Alt with a key is the system's, never the game's: Alt and Enter toggles the full
        // display as the menu's items do, Alt and a title's first letter drop that menu down.
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
            if (!event.key.repeat)
                post_message(Message{.type = MessageType::key_down, .key = Key::alt_enter});
            return;
        }
        if (const int menu = menu_bar_.alt_menu(key); menu >= 0) menu_bar_.open_from_keyboard(menu);
        return;
    }
    if (const std::optional<Key> pointer_key = GameKeys::pointer_key(key, event.key.keysym.mod)) {
        if (const std::optional<Message> press =
                game_keys_.press(event.key.keysym.scancode, *pointer_key, event.key.repeat != 0))
            post_message(*press);
        return;
    }
    post_message(Message{.type = MessageType::key_down, .key = key_of(key)});
}

void SdlPlatform::handle_window_event(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED: {
            redraw_ = true;
            const bool paint_waiting =
                std::any_of(queue_.begin(), queue_.end(),
                            [](const Message& m) { return m.type == MessageType::paint; });
            if (!paint_waiting) post_message(Message{.type = MessageType::paint});
            break;
        }
        case SDL_WINDOWEVENT_SHOWN:
            redraw_ = true;
            break;
        case SDL_WINDOWEVENT_MOVED:
            keep_remembered_place(event.window.data1, event.window.data2);
            [[fallthrough]];
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            redraw_ = true;
            // The picture fills whatever size the window takes: its client area is always
            // 640 picture pixels wide.
            post_message(Message{.type = MessageType::window_pos_changed, .width = 640});
            break;
        }
        case SDL_WINDOWEVENT_CLOSE:
            backlog_.close();  // the quit question comes at once
            if (!box_.on_screen()) post_message(Message{.type = MessageType::close});
            break;
        case SDL_WINDOWEVENT_LEAVE:
            menu_bar_.set_pointer_in_bar(false);
            feed_ui(event);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            lone_alt_.interrupt();  // Alt and Tab went to the desktop
            focus_silence_.focus_changed(event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
            feed_ui(event);
            break;
        case SDL_WINDOWEVENT_ENTER:
            feed_ui(event);
            break;
        default:
            break;
    }
}

// An end signal takes the window down as the session's end would: an open message box takes the
// answer that changes least, the backlog closes, and the engine puts everything away.
void SdlPlatform::end_on_signal() {
    if (!end_signals_.arrived()) return;
    backlog_.close();
    settings_.close();
    box_.answer_least_change();
    post_message(Message{.type = MessageType::destroy});
}

// --- Messages --------------------------------------------------------------------------------

bool SdlPlatform::peek_message(Message& message) {
    pump_events();
    run_backlog_if_asked();
    run_settings_if_asked();
    // A busy main loop takes messages all the time: present at most about 60 times a second
    // from here; the waits present whatever is left.
    if (static_cast<std::int32_t>(now_ms() - last_present_) >= 15) present_if_needed();
    if (queue_.empty()) return false;
    message = queue_.front();
    queue_.pop_front();
    return true;
}

void SdlPlatform::post_message(const Message& message) {
    queue_.push_back(message);
}

void SdlPlatform::discard_input() {
    // An Alt and Enter pressed during a transition toggles the display once it is over.
    std::erase_if(queue_, is_discarded_input);
}

Point SdlPlatform::pointer() {
    // SDL knows of a warp once its motion arrives; until then the pointer is where it was sent.
    if (const std::optional<Point> warped = warp_.pending(now_ms())) return *warped;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    return to_picture(x, y);
}

int SdlPlatform::ui_button_slot(const SDL_Event& event) {
    const int slot = button_slot(event.button.button);
    return slot < 0 ? 2 : slot;
}

void SdlPlatform::release_to_game(const SDL_Event& event, int slot) {
    if (slot >= 2 || !holds_.game[slot]) return;
    holds_.game[slot] = false;
    const Point p = to_picture(event.button.x, event.button.y);
    post_message(Message{
        .type = slot == 0 ? MessageType::left_up : MessageType::right_up, .x = p.x, .y = p.y});
}

}  // namespace mirune

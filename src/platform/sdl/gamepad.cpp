#include "platform/sdl/gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace mirune {

namespace {

constexpr int axis_max = 32767;
// The left stick counts as a direction past half its travel, the right one moves the pointer
// past a quarter: a stick at rest never quite centres.
constexpr int left_stick_dead_zone = axis_max / 2;
constexpr int right_stick_dead_zone = axis_max / 4;
// Picture pixels a second at the right stick's full push: across the picture in a second.
constexpr float pointer_speed = 640;
// A direction held repeats after this long, then this often, as a held arrow key does.
constexpr std::uint32_t repeat_delay_ms = 400;
constexpr std::uint32_t repeat_interval_ms = 150;
// How often the right stick moves the pointer while pushed, and the longest step it makes of
// a late one.
constexpr std::uint32_t stick_step_ms = 16;
constexpr std::uint32_t longest_stick_step_ms = 50;

std::optional<PadButton> pad_button_of(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::a;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::b;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::x;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::y;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::left_shoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::right_shoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::dpad_up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::dpad_down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::dpad_left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::dpad_right;
        default:
            return std::nullopt;
    }
}

// The key that works the desktop's box, backlog or menu as the button does; 0 for none.
int desktop_key_of(PadButton button) {
    switch (button) {
        case PadButton::a:
            return SDLK_RETURN;
        case PadButton::b:
        case PadButton::y:
            return SDLK_ESCAPE;
        case PadButton::start:
            return SDLK_F10;
        case PadButton::dpad_up:
            return SDLK_UP;
        case PadButton::dpad_down:
            return SDLK_DOWN;
        case PadButton::dpad_left:
            return SDLK_LEFT;
        case PadButton::dpad_right:
            return SDLK_RIGHT;
        default:
            return 0;
    }
}

bool is_direction(PadButton button) {
    return button == PadButton::dpad_up || button == PadButton::dpad_down ||
           button == PadButton::dpad_left || button == PadButton::dpad_right;
}

// The direction a left stick at (x, y) holds: its larger push, past the dead zone.
std::optional<PadButton> stick_direction(int x, int y) {
    if (std::max(std::abs(x), std::abs(y)) <= left_stick_dead_zone) return std::nullopt;
    if (std::abs(x) >= std::abs(y)) return x > 0 ? PadButton::dpad_right : PadButton::dpad_left;
    return y > 0 ? PadButton::dpad_down : PadButton::dpad_up;
}

// The part of a right stick's push past its dead zone, from -1 to 1.
float push_of(int value) {
    const int beyond = std::abs(value) - right_stick_dead_zone;
    if (beyond <= 0) return 0;
    return std::copysign(float(beyond) / float(axis_max - right_stick_dead_zone), float(value));
}

}  // namespace

Gamepad::Gamepad(GamepadHost& host) : host_(host) {
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

Gamepad::~Gamepad() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
    if (cursor_hidden_) SDL_ShowCursor(SDL_ENABLE);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepad::handle_event(const SDL_Event& event, std::uint32_t now) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            added(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            removed(event.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const auto pad = pads_.find(event.cbutton.which);
            const std::optional<PadButton> b = pad_button_of(event.cbutton.button);
            if (pad != pads_.end() && b)
                button(pad->second, *b, event.type == SDL_CONTROLLERBUTTONDOWN, now);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const auto pad = pads_.find(event.caxis.which);
            if (pad == pads_.end()) return true;
            switch (event.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                case SDL_CONTROLLER_AXIS_LEFTY:
                    left_stick_moved(pad->second, now);
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                case SDL_CONTROLLER_AXIS_RIGHTY: {
                    const bool was_pushing = pushing_right_stick();
                    if (event.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX) {
                        pad->second.right_x = event.caxis.value;
                    } else {
                        pad->second.right_y = event.caxis.value;
                    }
                    if (pushing_right_stick()) {
                        used();
                        if (!was_pushing) last_tick_ = now;  // the motion starts from here
                    }
                    break;
                }
                default:
                    break;
            }
            return true;
        }
        default:
            return false;
    }
}

void Gamepad::added(int device_index) {
    SDL_GameController* controller = SDL_GameControllerOpen(device_index);
    if (!controller) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (pads_.contains(id)) {
        SDL_GameControllerClose(controller);  // announced twice: once open is enough
        return;
    }
    pads_[id].controller = controller;
}

void Gamepad::removed(std::int32_t id) {
    const auto found = pads_.find(id);
    if (found == pads_.end()) return;
    // What the pad held is let go with it.
    Pad& pad = found->second;
    for (std::size_t b = 0; b < button_count; ++b)
        if (pad.pressed[b]) let_go(PadButton(b));
    if (pad.stick) let_go(*pad.stick);
    SDL_GameControllerClose(pad.controller);
    pads_.erase(found);
}

void Gamepad::button(Pad& pad, PadButton b, bool down, std::uint32_t now) {
    bool& pressed = pad.pressed[std::size_t(b)];
    if (pressed == down) return;
    pressed = down;
    if (down) {
        hold(b, now);
    } else {
        let_go(b);
    }
}

void Gamepad::left_stick_moved(Pad& pad, std::uint32_t now) {
    const std::optional<PadButton> direction =
        stick_direction(SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTX),
                        SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTY));
    if (direction == pad.stick) return;
    if (pad.stick) let_go(*pad.stick);
    pad.stick = direction;
    if (direction) hold(*direction, now);
}

void Gamepad::hold(PadButton b, std::uint32_t now) {
    used();
    if (holders_[std::size_t(b)]++ > 0) return;  // held already by another button or stick
    to_game_[std::size_t(b)] = !host_.desktop_has_keys();
    send(b, true);
    if (is_direction(b)) {
        repeating_ = b;
        next_repeat_ = now + repeat_delay_ms;
    }
}

void Gamepad::let_go(PadButton b) {
    int& holders = holders_[std::size_t(b)];
    if (holders == 0 || --holders > 0) return;
    send(b, false);
    if (repeating_ == b) repeating_.reset();
}

// To whichever had the press: the game, or the desktop's box, backlog or menu.
void Gamepad::send(PadButton b, bool down) {
    if (to_game_[std::size_t(b)]) {
        host_.post_to_game(
            Message{.type = down ? MessageType::pad_down : MessageType::pad_up, .pad = b});
        return;
    }
    if (const int key = desktop_key_of(b); key != 0) host_.desktop_key(key, down);
}

bool Gamepad::held(PadButton b) const {
    return holders_[std::size_t(b)] > 0 && to_game_[std::size_t(b)];
}

bool Gamepad::pushing_right_stick() const {
    return std::any_of(pads_.begin(), pads_.end(), [](const auto& entry) {
        return push_of(entry.second.right_x) != 0 || push_of(entry.second.right_y) != 0;
    });
}

void Gamepad::tick(std::uint32_t now) {
    if (repeating_ && static_cast<std::int32_t>(now - next_repeat_) >= 0) {
        // A repeat is a press again without a release, as a held key's; where the press went
        // has closed meanwhile, the repeats stop there.
        const PadButton b = *repeating_;
        const bool desktop = host_.desktop_has_keys();
        if (to_game_[std::size_t(b)] ? !desktop : desktop) send(b, true);
        next_repeat_ = now + repeat_interval_ms;
    }
    if (!pushing_right_stick()) return;
    const float seconds = float(std::min(now - last_tick_, longest_stick_step_ms)) / 1000;
    last_tick_ = now;
    for (const auto& [id, pad] : pads_) {
        carry_x_ += push_of(pad.right_x) * pointer_speed * seconds;
        carry_y_ += push_of(pad.right_y) * pointer_speed * seconds;
    }
    const int dx = int(carry_x_), dy = int(carry_y_);
    carry_x_ -= float(dx);
    carry_y_ -= float(dy);
    if (dx != 0 || dy != 0) host_.move_pointer_by(dx, dy);
}

int Gamepad::ms_until_due(std::uint32_t now) const {
    int due = -1;
    if (repeating_) due = std::max(0, static_cast<std::int32_t>(next_repeat_ - now));
    if (pushing_right_stick()) {
        const int step = std::max(0, static_cast<std::int32_t>(last_tick_ + stick_step_ms - now));
        due = due < 0 ? step : std::min(due, step);
    }
    return due;
}

void Gamepad::used() {
    if (cursor_hidden_) return;
    SDL_ShowCursor(SDL_DISABLE);
    cursor_hidden_ = true;
}

void Gamepad::mouse_moved_by_hand() {
    if (!cursor_hidden_) return;
    SDL_ShowCursor(SDL_ENABLE);
    cursor_hidden_ = false;
}

}  // namespace mirune

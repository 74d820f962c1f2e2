#include "platform/sdl/game_keys.h"

#include <SDL.h>

namespace mirune {

namespace {

// Keys that act once per press: the buttons, and A, whose held repeat would turn auto mode on
// and off again.
bool is_button_key(Key key) {
    return key == Key::enter || key == Key::space || key == Key::backspace ||
           key == Key::delete_key || key == Key::a;
}

}  // namespace

std::optional<Key> GameKeys::pointer_key(int key, int mod) {
    switch (key) {
        case SDLK_UP:
            return Key::up;
        case SDLK_DOWN:
            return Key::down;
        case SDLK_LEFT:
            return Key::left;
        case SDLK_RIGHT:
            return Key::right;
        case SDLK_TAB:
            return (mod & KMOD_SHIFT) != 0 ? Key::back_tab : Key::tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::enter;
        case SDLK_SPACE:
            return Key::space;
        case SDLK_BACKSPACE:
            return Key::backspace;
        case SDLK_DELETE:
            return Key::delete_key;
        case SDLK_a:  // alone: Alt and a letter open a menu, Ctrl is the held skip
            if ((mod & (KMOD_ALT | KMOD_CTRL | KMOD_GUI)) != 0) return std::nullopt;
            return Key::a;
        default:
            return std::nullopt;
    }
}

std::optional<Message> GameKeys::press(int scancode, Key key, bool repeat) {
    if (repeat && is_button_key(key)) return std::nullopt;
    // A repeat keeps the key its press had (Shift let go meanwhile makes no Tab of a Shift+Tab).
    if (const auto held = held_.find(scancode); repeat && held != held_.end()) key = held->second;
    held_[scancode] = key;
    return Message{.type = MessageType::key_down, .key = key};
}

std::optional<Message> GameKeys::release(int scancode) {
    const auto held = held_.find(scancode);
    if (held == held_.end()) return std::nullopt;
    const Key key = held->second;
    held_.erase(held);
    return Message{.type = MessageType::key_up, .key = key};
}

}  // namespace mirune

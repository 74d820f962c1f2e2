#include "platform/web/web_input.h"

namespace mirune {

namespace {

// Keys that act once per press: the buttons, and A, whose held repeat would turn auto mode on
// and off again.
bool is_button_key(Key key) {
    return key == Key::enter || key == Key::space || key == Key::backspace ||
           key == Key::delete_key || key == Key::a;
}

Key game_key_of(std::string_view name) {
    if (name == "Escape") return Key::escape;
    if (name == "End") return Key::end;
    if (name == "F5") return Key::f5;
    if (name == "F12") return Key::f12;
    return Key::other;
}

}  // namespace

std::optional<Key> pointer_key_of(std::string_view name, KeyModifiers modifiers) {
    if (name == "ArrowUp") return Key::up;
    if (name == "ArrowDown") return Key::down;
    if (name == "ArrowLeft") return Key::left;
    if (name == "ArrowRight") return Key::right;
    if (name == "Tab") return modifiers.shift ? Key::back_tab : Key::tab;
    if (name == "Enter") return Key::enter;
    if (name == " ") return Key::space;
    if (name == "Backspace") return Key::backspace;
    if (name == "Delete") return Key::delete_key;
    // Alone: Alt and a letter open a menu, Ctrl is the held skip.
    if ((name == "a" || name == "A") && !modifiers.alt && !modifiers.ctrl && !modifiers.meta)
        return Key::a;
    return std::nullopt;
}

std::optional<Message> WebInput::key(std::string_view name, std::string_view code, bool down,
                                     bool repeat, KeyModifiers modifiers, bool page_busy) {
    if (!down) {
        const auto held = held_keys_.find(code);
        if (held == held_keys_.end()) return std::nullopt;
        const Key key = held->second;
        held_keys_.erase(held);
        return Message{.type = MessageType::key_up, .key = key};
    }
    if (page_busy) return std::nullopt;
    if (modifiers.alt) {
        // Alt with a key is the page's, never the game's; Alt and Enter toggles the display.
        if (name == "Enter" && !repeat)
            return Message{.type = MessageType::key_down, .key = Key::alt_enter};
        return std::nullopt;
    }
    if (std::optional<Key> key = pointer_key_of(name, modifiers)) {
        if (repeat && is_button_key(*key)) return std::nullopt;
        // A repeat keeps the key its press had (Shift let go meanwhile makes no Tab of a
        // Shift+Tab).
        const auto held = held_keys_.find(code);
        if (repeat && held != held_keys_.end()) key = held->second;
        held_keys_.insert_or_assign(std::string(code), *key);
        return Message{.type = MessageType::key_down, .key = *key};
    }
    return Message{.type = MessageType::key_down, .key = game_key_of(name)};
}

std::optional<Message> WebInput::button(int button, bool down, int x, int y, bool page_busy) {
    if (button < 0 || button > 1) return std::nullopt;
    const bool left = button == 0;
    if (down) {
        if (page_busy) return std::nullopt;
        held_buttons_[button] = true;
        return Message{
            .type = left ? MessageType::left_down : MessageType::right_down, .x = x, .y = y};
    }
    if (!held_buttons_[button]) return std::nullopt;
    held_buttons_[button] = false;
    return Message{.type = left ? MessageType::left_up : MessageType::right_up, .x = x, .y = y};
}

std::optional<Message> WebInput::move(int x, int y, bool page_busy) {
    if (page_busy) return std::nullopt;
    return Message{.type = MessageType::mouse_move, .x = x, .y = y};
}

std::vector<Message> WebInput::release_all(Point at) {
    std::vector<Message> releases;
    for (const auto& [code, key] : held_keys_)
        releases.push_back(Message{.type = MessageType::key_up, .key = key});
    held_keys_.clear();
    for (int button = 0; button < 2; ++button)
        if (std::optional<Message> up = this->button(button, false, at.x, at.y, false))
            releases.push_back(*up);
    return releases;
}

}  // namespace mirune

#pragma once
// The page's keyboard and mouse, from the browser's events to the game's messages, by the same
// rules as the desktop: the arrows, Tab and Shift+Tab move the pointer, Enter, Space, Backspace
// and Delete are its buttons, A alone turns auto mode on and off, Alt and Enter toggles the
// full display, Esc, End, F5 and F12 are the game's keys and every other key is a key of no
// meaning to it (which still ends auto mode). A button held down presses once: its repeats are
// no new presses. A release goes to the game when its press did, even if a box or a menu of
// the page opened between; a press while one is open is the page's, never the game's.
//
// It knows nothing of the browser: the page hands it each event's key name and code (the DOM's
// KeyboardEvent.key and .code) and its picture coordinates, so that it runs in tests too.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace mirune {

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
};

class WebInput {
  public:
    // A key pressed (`down`) or let go, with its auto-repeat flag; `page_busy` while a box, a
    // menu or the backlog of the page has the keys. The message for the game, if any.
    std::optional<Message> key(std::string_view name, std::string_view code, bool down, bool repeat,
                               KeyModifiers modifiers, bool page_busy);
    // A mouse button (0 left, 1 right) pressed or let go at picture point (x, y).
    std::optional<Message> button(int button, bool down, int x, int y, bool page_busy);
    // The pointer moved to picture point (x, y).
    std::optional<Message> move(int x, int y, bool page_busy);

    // The page lost the keys and the mouse (the tab went to the background): what the game
    // still holds is let go, the buttons at picture point `at`.
    std::vector<Message> release_all(Point at);

  private:
    std::map<std::string, Key, std::less<>> held_keys_;  // by code: presses that went to the game
    bool held_buttons_[2] = {false, false};              // left, right
};

// The key that plays without a mouse for a DOM key name, if it is one.
std::optional<Key> pointer_key_of(std::string_view name, KeyModifiers modifiers);

}  // namespace mirune

#pragma once
// The keys that play without a mouse, from the keyboard to the game: the arrows, Tab and
// Shift+Tab move the pointer, Enter (either one), Space, Backspace and Delete are its buttons;
// A alone turns auto mode on and off.
// A key's release goes to the game when its press did, even if a box or a menu opened between,
// as a mouse button's release goes where its press went. A button key held down presses once:
// its auto-repeat is no new press; the moving keys repeat as held arrows do.

#include <map>
#include <optional>

#include "platform/platform.h"

namespace mirune {

class GameKeys {
  public:
    // The key that plays without a mouse for an SDL key code with the modifiers `mod`, if it is
    // one.
    static std::optional<Key> pointer_key(int key, int mod);

    // A press over the picture of the key at `scancode`: the key_down to post, if any.
    std::optional<Message> press(int scancode, Key key, bool repeat);
    // A release: the key_up to post when the key's press went to the game.
    std::optional<Message> release(int scancode);

  private:
    std::map<int, Key> held_;  // by scancode: the keys whose press went to the game
};

}  // namespace mirune

#pragma once
// What a component of the desktop backend asks of the backend that owns it: to pass a message
// to the game, to draw the window again, to keep the UI's frames coming while it settles.

#include <cstdint>

#include "platform/platform.h"

namespace mirune {

// How long the UI keeps drawing frames after its last input: ImGui settles hover, popups and
// releases over a few frames.
constexpr std::uint32_t ui_settle_ms = 250;

class SdlHost {
  public:
    virtual void post_to_game(const Message& message) = 0;
    // The window's contents are drawn again on the next present.
    virtual void redraw() = 0;
    // Frames keep coming, about 60 a second, for `ms` from now.
    virtual void keep_ui_busy(std::uint32_t ms) = 0;

  protected:
    ~SdlHost() = default;
};

}  // namespace mirune

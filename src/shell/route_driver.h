#pragma once
// The engine as the route verbs of the input file see it (platform/headless/input_file.h): the
// screen, the waits, the choices with their places, the last message shown and the story flags,
// copied out of the engine's state and never changing it.

#include <cstdint>
#include <optional>

#include "engine/engine.h"
#include "platform/headless/input_file.h"

namespace mirune {

// Remembers, pass by pass, the last message the game showed and how many it has shown: the
// engine itself forgets the speaker at the click after a message, and a choice list clears the
// text.
class MessageMemory {
  public:
    // After every pass of the main loop.
    void note(const Engine& e);

    int shown() const { return shown_; }
    const std::optional<GameView::Message>& last() const { return last_; }

  private:
    bool on_show_ = false;       // a message was on show after the last pass
    std::int32_t position_ = 0;  // and its script position
    int shown_ = 0;
    std::optional<GameView::Message> last_;
};

// What the engine shows now; the last message and the count of those shown come from `memory`,
// which a game that does not keep one leaves empty.
GameView view_of(const Engine& e, const MessageMemory& memory = MessageMemory{});

}  // namespace mirune

#pragma once
// A touch screen as a mouse: a finger that goes down brings the pointer there, and lifted where
// it went down it clicks the left button there (a tap). Held still for a while it is the right
// button, at once, and its lift does nothing more. A finger that moves beyond a small slop
// moves the pointer with it and clicks nothing, so that a choice can be highlighted before a
// tap takes it. One finger at a time; the others are ignored.

#include <cstdint>
#include <deque>
#include <optional>

#include "platform/platform.h"

namespace mirune {

// What the touches ask of the backend that owns them, in window pixels.
class TouchHost {
  public:
    // The pointer goes to `window`, as a hand moving the mouse there would take it.
    virtual void touch_move(Point window) = 0;
    // The button (SDL_BUTTON_LEFT or SDL_BUTTON_RIGHT) pressed and let go at `window`.
    virtual void touch_click(int button, Point window) = 0;
    // The pointer is where it was last taken: a click there lands where it is meant to.
    virtual bool pointer_settled() = 0;

  protected:
    ~TouchHost() = default;
};

class TouchTaps {
  public:
    explicit TouchTaps(TouchHost& host) : host_(host) {}

    void finger_down(std::int64_t finger, Point window, std::uint32_t now);
    void finger_motion(std::int64_t finger, Point window);
    void finger_up(std::int64_t finger);
    // The long press due by `now`, and the clicks waiting for the pointer to settle.
    void tick(std::uint32_t now);
    // Milliseconds until tick has something to do, or -1.
    int ms_until_due(std::uint32_t now) const;

  private:
    struct Touch {
        std::int64_t finger = 0;
        Point start;
        std::uint32_t started = 0;
        bool moved = false;    // beyond the slop: it only moves the pointer
        bool pressed = false;  // held long enough for the right button, which it gave
    };
    struct Click {
        int button = 0;
        Point at;
    };

    bool still(const Touch& touch) const { return !touch.moved && !touch.pressed; }

    TouchHost& host_;
    std::optional<Touch> touch_;
    std::deque<Click> clicks_;  // waiting for the pointer to settle
};

}  // namespace mirune

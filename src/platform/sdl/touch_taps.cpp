#include "platform/sdl/touch_taps.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace mirune {

namespace {

// A finger held this long without moving is the right button.
constexpr std::uint32_t long_press_ms = 600;
// How far (window pixels, each way) a finger may wander and still tap: fingers are not still.
constexpr int tap_slop = 12;
// How often the clicks look whether the pointer has settled.
constexpr int settle_poll_ms = 10;

}  // namespace

void TouchTaps::finger_down(std::int64_t finger, Point window, std::uint32_t now) {
    if (touch_) return;
    touch_ = Touch{.finger = finger, .start = window, .started = now};
    host_.touch_move(window);
}

void TouchTaps::finger_motion(std::int64_t finger, Point window) {
    if (!touch_ || touch_->finger != finger) return;
    if (!touch_->moved && std::abs(window.x - touch_->start.x) <= tap_slop &&
        std::abs(window.y - touch_->start.y) <= tap_slop)
        return;
    touch_->moved = true;
    host_.touch_move(window);
}

void TouchTaps::finger_up(std::int64_t finger) {
    if (!touch_ || touch_->finger != finger) return;
    if (still(*touch_)) clicks_.push_back(Click{SDL_BUTTON_LEFT, touch_->start});
    touch_.reset();
}

void TouchTaps::tick(std::uint32_t now) {
    if (touch_ && still(*touch_) && now - touch_->started >= long_press_ms) {
        touch_->pressed = true;
        clicks_.push_back(Click{SDL_BUTTON_RIGHT, touch_->start});
    }
    while (!clicks_.empty() && host_.pointer_settled()) {
        const Click click = clicks_.front();
        clicks_.pop_front();
        host_.touch_click(click.button, click.at);
    }
}

int TouchTaps::ms_until_due(std::uint32_t now) const {
    if (!clicks_.empty()) return settle_poll_ms;
    if (!touch_ || !still(*touch_)) return -1;
    return std::max(0, static_cast<std::int32_t>(touch_->started + long_press_ms - now));
}

}  // namespace mirune

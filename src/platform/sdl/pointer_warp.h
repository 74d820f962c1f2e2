#pragma once
// A move of the system pointer that the program made itself (the keys, the pad, a touch): SDL
// reports the old place until the warp's motion event arrives, so until then the pointer is
// the place warped to, and the motion that arrives there is the warp's, not the hand's.

#include <cstdint>
#include <optional>

#include "platform/platform.h"

namespace mirune {

class PointerWarp {
  public:
    // The pointer was sent to `window` (window pixels), the picture's point `picture`.
    void start(Point window, Point picture, std::uint32_t now);
    // The picture point warped to, while its motion has not arrived (nor given up on).
    std::optional<Point> pending(std::uint32_t now) const;
    // The window point warped to, while pending.
    std::optional<Point> pending_window(std::uint32_t now) const;
    // A motion event to window point `window`: the picture point of the warp when this is its
    // arrival (which ends it), else nothing.
    std::optional<Point> arrival(Point window);

  private:
    struct Warp {
        Point window;
        Point picture;
        std::uint32_t started = 0;
    };
    std::optional<Warp> warp_;
};

}  // namespace mirune

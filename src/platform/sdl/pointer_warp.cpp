#include "platform/sdl/pointer_warp.h"

namespace mirune {

namespace {

// A warp whose motion has not come by then never will (the window went away meanwhile): SDL's
// own idea of the pointer counts again.
constexpr std::uint32_t warp_patience_ms = 500;

}  // namespace

void PointerWarp::start(Point window, Point picture, std::uint32_t now) {
    warp_ = Warp{window, picture, now};
}

std::optional<Point> PointerWarp::pending(std::uint32_t now) const {
    if (!warp_ || now - warp_->started > warp_patience_ms) return std::nullopt;
    return warp_->picture;
}

std::optional<Point> PointerWarp::pending_window(std::uint32_t now) const {
    if (!pending(now)) return std::nullopt;
    return warp_->window;
}

std::optional<Point> PointerWarp::arrival(Point window) {
    if (!warp_ || warp_->window.x != window.x || warp_->window.y != window.y) return std::nullopt;
    const Point picture = warp_->picture;
    warp_.reset();
    return picture;
}

}  // namespace mirune

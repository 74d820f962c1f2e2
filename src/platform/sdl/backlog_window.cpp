/*
 * Routes keys and wheel steps into a BacklogView, which draw_backlog applies in the next frame.
 * Input while closed only records a request, which take_request hands out once; open() then starts
 * the view afresh. Keys and scrolling can clear open_ themselves, but closed() is left to the
 * caller.
 */
#include "platform/sdl/backlog_window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace mirune {

namespace {

// How long the UI keeps drawing frames after the backlog's input, for the scrolling to settle.
constexpr std::uint32_t backlog_settle_ms = 250;
constexpr int wheel_lines = 3;  // lines scrolled by one step of the wheel

}  // namespace

bool BacklogWindow::take_request() {
    const bool asked = asked_;
    asked_ = false;
    return asked;
}

void BacklogWindow::open() {
    // The fresh view scrolls to the newest entry again. Its page and line are 0 until the first
    // draw, so a Page Down before that neither scrolls nor closes.
    view_ = BacklogView{};
    open_ = true;
    host_.redraw();
    host_.keep_ui_busy(backlog_settle_ms);
}

void BacklogWindow::closed() {
    view_.shown.clear();
    host_.redraw();
}

bool BacklogWindow::take_key(int key, bool down, bool desktop_busy) {
    if (!open_) {
        if (key != SDLK_PAGEUP || !down || desktop_busy) return false;
        ask();
        return true;
    }
    // Releases are swallowed too while it is open.
    if (!down) return true;
    switch (key) {
        case SDLK_ESCAPE:
            open_ = false;
            break;
        case SDLK_PAGEUP:
            scroll(-view_.page);
            break;
        case SDLK_PAGEDOWN:
            scroll(view_.page);
            break;
        case SDLK_UP:
            scroll(-view_.line);
            break;
        case SDLK_DOWN:
            scroll(view_.line);
            break;
        case SDLK_HOME:
            view_.to_top = true;
            scroll(0);
            break;
        case SDLK_END:
            // scroll(0) only asks for a redraw: zero pixels never close the backlog, even at the
            // bottom.
            view_.frames_to_bottom = 1;
            scroll(0);
            break;
        default:
            break;
    }
    return true;
}

void BacklogWindow::scroll_wheel(int steps_up) {
    scroll(-float(steps_up * wheel_lines) * view_.line);
}

void BacklogWindow::scroll(float pixels) {
    if (pixels > 0 && view_.at_bottom) {
        open_ = false;
        return;
    }
    // Added up, so that several inputs between two frames all count.
    view_.scroll_by += pixels;
    host_.redraw();
    host_.keep_ui_busy(backlog_settle_ms);
}

void BacklogWindow::draw(float x, float y, float w, float h) {
    if (!open_) return;
    // The text grows in whole steps: width 1000 gives 1, 1920 gives 3, and below 640 it stays 1.
    draw_backlog(backlog_, x, y, w, h, std::max(1.0f, std::floor(w / 640)), view_);
}

}  // namespace mirune

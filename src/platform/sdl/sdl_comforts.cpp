// What the desktop backend adds around the game for the reader's comfort: the held skip key,
// screenshots, the backlog and the silence while another window has the focus.

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <system_error>

#include "formats/png_io.h"
#include "platform/sdl/sdl_backend.h"

namespace mirune {

namespace {

// How long the UI keeps drawing frames after the backlog's input, for the scrolling to settle.
constexpr std::uint32_t backlog_settle_ms = 250;
constexpr int wheel_lines = 3;  // lines scrolled by one step of the wheel

// "mirune-20260501-134501.png", or with "-2", "-3" ... when that name is taken.
std::filesystem::path free_screenshot_name(const std::filesystem::path& folder,
                                           const LocalTime& t) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "mirune-%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    std::filesystem::path path = folder / (std::string(stamp) + ".png");
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(path, ec); ++n)
        path = folder / (std::string(stamp) + "-" + std::to_string(n) + ".png");
    return path;
}

}  // namespace

bool SdlPlatform::skip_key_held() {
    // Ctrl held over the window, with none of the desktop's own things open.
    return (SDL_GetModState() & KMOD_CTRL) != 0 && SDL_GetKeyboardFocus() == window_ && !box_ &&
           !menu_in_use();
}

bool SdlPlatform::handle_comfort_key(const SDL_Event& event) {
    const SDL_Keycode key = event.key.keysym.sym;
    const bool down = event.type == SDL_KEYDOWN;
    // F11 for the desktops that keep Print Screen for themselves.
    if (key == SDLK_PRINTSCREEN || key == SDLK_F11) {
        if (down && !event.key.repeat) write_screenshot();
        return true;
    }
    if (backlog_open_) {
        // Esc closes; the paging keys scroll, Page Down past the end closes too.
        if (!down) return true;
        switch (key) {
            case SDLK_ESCAPE:
                backlog_open_ = false;
                break;
            case SDLK_PAGEUP:
                scroll_backlog(-backlog_view_.page);
                break;
            case SDLK_PAGEDOWN:
                scroll_backlog(backlog_view_.page);
                break;
            case SDLK_UP:
                scroll_backlog(-backlog_view_.line);
                break;
            case SDLK_DOWN:
                scroll_backlog(backlog_view_.line);
                break;
            case SDLK_HOME:
                backlog_view_.to_top = true;
                scroll_backlog(0);
                break;
            case SDLK_END:
                backlog_view_.frames_to_bottom = 1;
                scroll_backlog(0);
                break;
            default:
                break;
        }
        return true;
    }
    if (key == SDLK_PAGEUP && down && !box_ && !menu_in_use()) {
        backlog_asked_ = !backlog_.empty();
        return true;
    }
    return false;
}

bool SdlPlatform::handle_comfort_mouse(const SDL_Event& event) {
    int wheel = 0;  // steps up (away from the reader)
    if (event.type == SDL_MOUSEWHEEL)
        wheel = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
    if (!backlog_open_) {
        // The wheel up over the picture opens the backlog (over the bar it is the bar's).
        if (wheel <= 0 || box_ || menu_in_use() || pointer_in_bar_) return false;
        backlog_asked_ = !backlog_.empty();
        return true;
    }
    if (event.type == SDL_MOUSEWHEEL) {
        scroll_backlog(-float(wheel * wheel_lines) * backlog_view_.line);
        return true;
    }
    if (event.type != SDL_MOUSEBUTTONDOWN && event.type != SDL_MOUSEBUTTONUP)
        return true;  // moves are nobody's
    const int slot = event.button.button == SDL_BUTTON_LEFT    ? 0
                     : event.button.button == SDL_BUTTON_RIGHT ? 1
                                                               : 2;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // No press reaches the game; the right button closes.
            if (slot == 1) backlog_open_ = false;
            ui_holds_button_[slot] = true;
            break;
        default:
            ui_holds_button_[slot] = false;
            // A button the game saw pressed before the backlog opened is released for it too.
            if (slot < 2 && game_holds_button_[slot]) {
                game_holds_button_[slot] = false;
                const Point p = to_picture(event.button.x, event.button.y);
                post_message(
                    Message{.type = slot == 0 ? MessageType::left_up : MessageType::right_up,
                            .x = p.x,
                            .y = p.y});
            }
            break;
    }
    return true;
}

void SdlPlatform::scroll_backlog(float pixels) {
    if (pixels > 0 && backlog_view_.at_bottom) {
        backlog_open_ = false;
        return;
    }
    backlog_view_.scroll_by += pixels;
    redraw_ = true;
    ui_busy_until_ = now_ms() + backlog_settle_ms;
}

void SdlPlatform::run_backlog_if_asked() {
    if (!backlog_asked_) return;
    backlog_asked_ = false;
    if (box_ || backlog_open_ || backlog_.empty()) return;
    ensure_font_has(backlog_.all_text());
    backlog_view_ = BacklogView{};
    backlog_open_ = true;
    redraw_ = true;
    ui_busy_until_ = now_ms() + backlog_settle_ms;
    // The game waits here, as the desktop's modal loops make it wait.
    while (backlog_open_) {
        present_if_needed();
        if (!backlog_open_) break;
        wait_for_event(ui_frame_timeout());
    }
    backlog_view_.shown.clear();
    redraw_ = true;
    present_if_needed();
}

void SdlPlatform::draw_backlog_if_open() {
    if (!backlog_open_) return;
    const PictureArea area = picture_area();
    draw_backlog(backlog_, area.x, area.y, area.w, area.h, std::max(1.0f, std::floor(area.w / 640)),
                 backlog_view_);
}

void SdlPlatform::write_screenshot() {
    const std::filesystem::path& folder = options_.screenshots_dir;
    if (folder.empty()) {
        std::cerr
            << "mirune: no screenshot: no folder for them (HOME is not set; see --screenshots)\n";
        return;
    }
    // What the window shows: the picture as last shown, converted as the texture has it.
    absorb_dirty_area();
    RgbImage image(640, 480);
    for (std::size_t i = 0; i < converted_.size(); ++i) {
        const std::uint32_t pixel = converted_[i];
        image.rgb[3 * i] = std::uint8_t(pixel >> 16);
        image.rgb[3 * i + 1] = std::uint8_t(pixel >> 8);
        image.rgb[3 * i + 2] = std::uint8_t(pixel);
    }
    const Result<std::vector<std::uint8_t>> png = write_png(image);
    if (!png.ok()) {
        std::cerr << "mirune: no screenshot: " << png.error << "\n";
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::cerr << "mirune: no screenshot: " << folder.string() << ": " << ec.message() << "\n";
        return;
    }
    const std::filesystem::path path = free_screenshot_name(folder, local_time());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.value.data()), std::streamsize(png.value.size()));
    out.close();
    if (!out) {
        std::cerr << "mirune: no screenshot: " << path.string() << ": " << std::strerror(errno)
                  << "\n";
        return;
    }
    std::cerr << "mirune: screenshot " << path.string() << "\n";
}

void SdlPlatform::focus_changed(bool focused) {
    if (!options_.keep_sound_unfocused) audio_.set_muted(!focused);
}

}  // namespace mirune

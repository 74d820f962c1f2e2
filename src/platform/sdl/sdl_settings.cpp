// The desktop backend's settings: the Settings window wired to the backend, and the settings
// file's values applied at the start and written back at the end.

#include <SDL.h>

#include <algorithm>
#include <iostream>

#include "platform/sdl/sdl_backend.h"

namespace mirune {

namespace {

// A remembered place is used while this much of it still lies on a display (desktops change).
constexpr int min_visible_side = 64;

bool on_some_display(const WindowPlace& place) {
    const SDL_Rect inside{place.x, place.y, place.width, place.height};
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds, common;
        if (SDL_GetDisplayBounds(display, &bounds) == 0 &&
            SDL_IntersectRect(&inside, &bounds, &common) && common.w >= min_visible_side &&
            common.h >= min_visible_side)
            return true;
    }
    return false;
}

}  // namespace

DesktopSettings SdlPlatform::with_options(DesktopSettings base, const SdlOptions& options) {
    base.scale = options.scale;
    base.filter = options.filter;
    base.display_mode = options.display_mode;
    base.keep_sound_unfocused = options.keep_sound_unfocused;
    base.volumes = options.volumes;
    base.auto_base_ms = int(options.reader_pace.auto_base_ms);
    base.auto_per_character_ms = int(options.reader_pace.auto_per_character_ms);
    base.skip_unread = options.reader_pace.skip_unread;
    // The desktop's pictures folder is the setting's blank.
    base.screenshots = options.screenshots_dir == options.default_screenshots_dir
                           ? std::filesystem::path()
                           : options.screenshots_dir;
    return base;
}

DesktopSettings SdlPlatform::desktop_settings() const {
    DesktopSettings s = with_options(settings_at_start_, options_);
    const bool maximized = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
    s.maximized = maximized && !full_display_;
    if (full_display_) {
        s.maximized = settings_at_start_.maximized;
        if (normal_place_) s.window = normal_place_;
    } else if (!maximized) {
        WindowPlace place;
        SDL_GetWindowPosition(window_, &place.x, &place.y);
        SDL_GetWindowSize(window_, &place.width, &place.height);
        s.window = place;
    }
    return s;
}

bool SdlPlatform::event_to_settings(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keycode key = event.key.keysym.sym;
            const bool was_open = settings_.is_open();
            const bool busy = box_.on_screen() || menu_in_use() || backlog_.is_open();
            if (!settings_.take_key(key, event.type == SDL_KEYDOWN, event.key.repeat != 0, busy))
                return false;
            if (was_open && settings_.is_open()) feed_ui(event);  // the sliders' keys
            return true;
        }
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_TEXTINPUT:  // the screenshots folder's field
            if (!settings_.is_open()) return false;
            feed_ui(event);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (!settings_.is_open()) return false;
            const int slot = ui_button_slot(event);
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            holds_.ui[slot] = down;
            feed_ui(event);
            if (!down) release_to_game(event, slot);
            return true;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                settings_.close();  // the quit question
            return false;
        default:
            return false;
    }
}

void SdlPlatform::run_settings_if_asked() {
    // Both requests are taken, so that neither is left over for the next time.
    const bool by_key = settings_.take_request();
    const bool by_menu = menu_bar_.take_settings_request();
    const bool asked = by_key || by_menu;
    if (!asked || box_.on_screen() || settings_.is_open() || !window_shown_) return;
    settings_.open(desktop_settings(), largest_scale(), auto_mark_.on());
    // The game waits here, as the desktop's modal loops make it wait.
    run_modal_until([this] { return !settings_.is_open(); });
    redraw_ = true;
    present_if_needed();
}

void SdlPlatform::apply_settings(const DesktopSettings& s) {
    if (s.volumes != options_.volumes) {
        options_.volumes = s.volumes;
        audio_.set_volumes(s.volumes);
    }
    if (s.keep_sound_unfocused != options_.keep_sound_unfocused) {
        options_.keep_sound_unfocused = s.keep_sound_unfocused;
        focus_silence_.keep_sound_unfocused(s.keep_sound_unfocused);
    }
    options_.display_mode = s.display_mode;
    const std::filesystem::path screenshots =
        s.screenshots.empty() ? options_.default_screenshots_dir : s.screenshots;
    if (screenshots != options_.screenshots_dir) {
        options_.screenshots_dir = screenshots;
        screenshots_.set_folder(screenshots);
    }
    // The shell asks for the pace as it goes; nothing else to tell.
    options_.reader_pace =
        ReaderPace{.auto_base_ms = std::uint32_t(s.auto_base_ms),
                   .auto_per_character_ms = std::uint32_t(s.auto_per_character_ms),
                   .skip_unread = s.skip_unread};
    if (s.filter != options_.filter) {
        options_.filter = s.filter;
        redraw_ = true;
    }
    if (s.scale != options_.scale) {
        options_.scale = s.scale;
        scale_ = choose_scale();
        const bool maximized = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
        if (!full_display_ && !maximized) apply_window_size();
    }
}

bool SdlPlatform::place_as_remembered() {
    if (placed_once_) return false;
    placed_once_ = true;
    if (!options_.window || !on_some_display(*options_.window)) return false;
    // A scale that the command line asked for makes the size; the place stays.
    const bool sized_by_scale = options_.scale != options_.settings_in_file.scale;
    const WindowPlace& place = *options_.window;
    SDL_SetWindowMinimumSize(window_, 640, 480 + bar_height());
    if (sized_by_scale) {
        SDL_SetWindowSize(window_, 640 * scale_, 480 * scale_ + bar_height());
    } else {
        SDL_SetWindowSize(window_, std::max(640, place.width),
                          std::max(480 + bar_height(), place.height));
    }
    SDL_SetWindowPosition(window_, place.x, place.y);
    place_to_keep_ = Point{place.x, place.y};
    redraw_ = true;
    return true;
}

void SdlPlatform::keep_remembered_place(int x, int y) {
    if (!place_to_keep_) return;
    const Point wanted = *place_to_keep_;
    if (x == wanted.x && y == wanted.y) {
        place_to_keep_.reset();
        return;
    }
    // Before the window is mapped SDL knows no frame, and a window manager may place the frame
    // where the inside was asked for: every run would start lower by the title bar. Once the
    // frame is known SDL moves the inside itself.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return;
    if (x != wanted.x + left || y != wanted.y + top) return;  // not that: some other move
    place_to_keep_.reset();
    SDL_SetWindowPosition(window_, wanted.x, wanted.y);
}

void SdlPlatform::write_back_settings() {
    // A window never shown has nothing to remember.
    if (options_.settings_file.empty() || !window_ || !settings_at_start_.window) return;
    const DesktopSettings kept =
        changed_settings(options_.settings_in_file, settings_at_start_, desktop_settings());
    if (kept == options_.settings_in_file) return;
    if (const std::string why = write_desktop_settings(options_.settings_file, kept); !why.empty())
        std::cerr << "mirune: the desktop's settings were not kept: " << why << "\n";
}

int SdlPlatform::largest_scale() const {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable) != 0)
        return 1;
    int fits = 1;
    while (640 * (fits + 1) <= usable.w && 480 * (fits + 1) + bar_height_ <= usable.h) ++fits;
    return std::min(fits, max_scale);
}

}  // namespace mirune

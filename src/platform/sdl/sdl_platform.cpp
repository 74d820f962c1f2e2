// The desktop backend: start and end, time and waits, the window on the desktop.

#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <iostream>

#include "platform/sdl/message_box_view.h"
#include "platform/sdl/window_renderer.h"
#include "platform/sdl/x11_desktop.h"

namespace mirune {

namespace {

constexpr const char* window_caption = "～ ミルネ ～";

// True while t lies in the future. The signed difference stays right when the 32-bit clock wraps:
// with now = 0xFFFFFFF0 and t = 0x10 it is 32, where a plain t > now would say no. It holds for
// times less than about 24 days apart.
bool ahead(std::uint32_t t, std::uint32_t now) {
    return static_cast<std::int32_t>(t - now) > 0;
}

}  // namespace

// The hints are set before SDL_Init because SDL reads them while starting. A failure is only kept
// in ok_; open() turns it into a message for the user.
SdlSession::SdlSession() {
    // SDL leaves SIGINT and SIGTERM alone: they are the end signals the program catches itself
    // (platform/end_signals.h), the window's destruction and never a close request.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    ok_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0;
}

SdlSession::~SdlSession() {
    SDL_Quit();
}

SdlPlatform::SdlPlatform(const SdlOptions& options)
    : options_(options),
      audio_(options.game_dir),
      screenshots_(options.screenshots_dir),
      focus_silence_(audio_, options.keep_sound_unfocused) {
    audio_.set_volumes(options.volumes);
    settings_at_start_ = with_options(options.settings_in_file, options);
    settings_at_start_.maximized = options.maximized;
    settings_at_start_.window.reset();  // taken when the window is first shown
}

SdlPlatform::~SdlPlatform() {
    write_back_settings();
    ui_.destroy();  // before the renderer it draws with
    if (enlarged_picture_) SDL_DestroyTexture(enlarged_picture_);
    if (picture_) SDL_DestroyTexture(picture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    // The cursor goes with its component, after the window.
}

Result<std::unique_ptr<SdlPlatform>> SdlPlatform::open(const SdlOptions& options) {
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform(options));
    if (std::string error = platform->open_window(); !error.empty())
        return Result<std::unique_ptr<SdlPlatform>>::failure(std::move(error));
    return Result<std::unique_ptr<SdlPlatform>>::success(std::move(platform));
}

std::string SdlPlatform::open_window() {
    if (!session_.ok())
        return std::string("SDL could not start (") + SDL_GetError() +
               "): run with --headless --input FILE, or under an X server such as xvfb-run";
    // Without a display SDL quietly picks a driver that shows nothing.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || !std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"))
        return std::string("no display to open the window on (SDL video driver \"") +
               (driver ? driver : "none") +
               "\"): run with --headless --input FILE, or under an X server such as xvfb-run";
    SDL_StopTextInput();  // keys never start Japanese text input
    // A signal does not end SDL's event wait: the watch pushes an event that does.
    end_signals_.wake_event_waits();

    ui_.create();
    bar_height_ = int(UiContext::font_pixels + 2 * ImGui::GetStyle().FramePadding.y);
    scale_ = choose_scale();

    // The reader may resize and maximise the window; the picture keeps its shape inside it.
    window_ = SDL_CreateWindow(window_caption, 0, 0, 640 * scale_, 480 * scale_,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!window_) return std::string("the window could not be created: ") + SDL_GetError();
    icon_and_cursor_.put_on(window_);
    renderer_ = create_window_renderer(window_);
    if (!renderer_) return std::string("the window has no renderer: ") + SDL_GetError();
    picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 640, 480);
    if (!picture_)
        return std::string("the picture texture could not be created: ") + SDL_GetError();
    SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
    converted_.assign(std::size_t{640} * 480, 0xFF000000u);
    SDL_UpdateTexture(picture_, nullptr, converted_.data(), 640 * 4);
    ui_.start_backends(window_, renderer_);
    return {};
}

int SdlPlatform::choose_scale() const {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return options_.scale > 0 ? options_.scale : 1;
    if (options_.scale > 0) {
        // The scale asked for, unless the window with its bar would not fit on the desktop.
        const int fits = largest_scale();
        if (options_.scale <= fits) return options_.scale;
        std::cerr << "mirune: --scale " << options_.scale
                  << " makes a window larger than the desktop (" << usable.w << "x" << usable.h
                  << "); the window takes scale " << fits << ", the largest that fits\n";
        return fits;
    }
    // Room for a window frame and a panel beside the picture and the bar.
    int scale = 1;
    while (640 * (scale + 1) + 16 <= usable.w && 480 * (scale + 1) + bar_height_ + 48 <= usable.h)
        ++scale;
    return scale;
}

// --- Time ------------------------------------------------------------------------------------

std::uint32_t SdlPlatform::now_ms() {
    // Cut to 32 bits, the clock wraps after about 49 days. Compare its values by signed
    // difference, never directly.
    return static_cast<std::uint32_t>(SDL_GetTicks64());
}

// Messages arriving meanwhile stay in the queue and do not end the wait. A time already past still
// gets one round of events.
void SdlPlatform::wait_until(std::uint32_t t) {
    present_if_needed();
    for (;;) {
        pump_events();
        // With 25 ms left the naps are about 10, 10 and 4 ms, and the last millisecond is spun.
        const std::int32_t left = static_cast<std::int32_t>(t - now_ms());
        if (left <= 0) return;
        // Sleep to a millisecond before the time, in short naps so that events keep flowing
        // into the queue; spin through the last millisecond.
        if (left > 1) SDL_Delay(std::uint32_t(std::min(left - 1, 10)));
    }
}

// A negative timeout waits without limit. The wait takes its event out of SDL's queue, so that one
// is handled here before pump_events deals with the rest.
void SdlPlatform::wait_for_event(int timeout_ms) {
    SDL_Event event;
    const int got =
        timeout_ms < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout_ms);
    if (got) handle_event(event);
    pump_events();
}

void SdlPlatform::run_modal_until(const std::function<bool()>& done) {
    while (!done()) {
        present_if_needed();
        if (done()) break;
        wait_for_event(wake_timeout());
    }
}

void SdlPlatform::keep_ui_busy(std::uint32_t ms) {
    ui_busy_until_ = now_ms() + ms;
}

void SdlPlatform::wait_for_message(std::uint32_t t, bool has_deadline) {
    pump_events();
    const bool skip_key = skip_key_held();
    for (;;) {
        run_backlog_if_asked();
        run_settings_if_asked();
        present_if_needed();
        if (!queue_.empty() || skip_key_held() != skip_key) return;
        const std::uint32_t now = now_ms();
        int timeout = -1;
        if (has_deadline) {
            if (!ahead(t, now)) return;
            timeout = static_cast<int>(t - now);
        }
        const int to_wake = wake_timeout();
        if (to_wake >= 0) timeout = timeout < 0 ? to_wake : std::min(timeout, to_wake);
        wait_for_event(timeout);
    }
}

// --- Desktop and window ----------------------------------------------------------------------

int SdlPlatform::desktop_depth() {
    if (options_.depth > 0) return options_.depth;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 24;
    // This counts colour bits, not storage: a format of 8 bits per channel with an unused fourth
    // byte gives 24, not 32.
    return int(SDL_BITSPERPIXEL(mode.format));
}

int SdlPlatform::screen_width() {
    // On a full display the game is told 640x480 whatever mode the display is really in;
    // screen_height() has to agree.
    if (full_display_) return 640;
    if (options_.screen_width > 0) return options_.screen_width;
    SDL_DisplayMode mode;
    // SDL gives a negative index when it cannot tell the window's display; the first display is
    // used then.
    if (SDL_GetDesktopDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) != 0)
        return 1024;
    return mode.w;
}

int SdlPlatform::screen_height() {
    if (full_display_) return 480;
    if (options_.screen_width > 0) return options_.screen_width * 3 / 4;  // a 4:3 desktop that wide
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) != 0)
        return 768;
    return mode.h;
}

void SdlPlatform::show_window() {
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    if (!settings_at_start_.window) {
        // Where it first shows is where the run started: only moves after that are remembered.
        settings_at_start_.window = desktop_settings().window;
        if (options_.maximized) SDL_MaximizeWindow(window_);
    }
    window_shown_ = true;
    redraw_ = true;
}

void SdlPlatform::set_arrangement(Arrangement arrangement) {
    arrangement_ = arrangement;
    apply_border();
}

void SdlPlatform::apply_border() {
    // SDL keeps a full-screen window's border as it was: the arrangement's border comes back
    // through here when the full display ends.
    SDL_SetWindowBordered(window_, arrangement_ == Arrangement::captioned ? SDL_TRUE : SDL_FALSE);
}

int SdlPlatform::bar_height() const {
    return menu_bar_.attached() ? bar_height_ : 0;
}

// The minimum goes first because SDL holds a new size to it: when a 22 pixel bar goes away at
// scale 1, the old minimum of 502 lines would keep the window from shrinking to 480.
void SdlPlatform::apply_window_size() {
    // Never smaller than the picture at scale 1 and the bar.
    SDL_SetWindowMinimumSize(window_, 640, 480 + bar_height());
    SDL_SetWindowSize(window_, 640 * scale_, 480 * scale_ + bar_height());
    redraw_ = true;
}

void SdlPlatform::centre_window() {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) != 0) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    // Without known borders the window is centred as if it had none.
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    const int outer_w = 640 * scale_ + left + right;
    const int outer_h = 480 * scale_ + bar_height() + top + bottom;
    const int x = centred_start(bounds.w, outer_w);
    const int y = centred_start(bounds.h, outer_h);
    // SDL positions the inside of the window, not its frame, so the left and top borders are added
    // to the frame's place. The bounds' origin matters on a second display, which need not start
    // at 0, 0.
    SDL_SetWindowPosition(window_, bounds.x + x + left, bounds.y + y + top);
}

void SdlPlatform::fit_window() {
    if (full_display_) return;  // the picture fills the display already
    if (place_as_remembered()) return;
    apply_window_size();
    centre_window();
}

void SdlPlatform::switch_display_to_640x480() {
    if (full_display_) return;
    if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED))
        normal_place_ = desktop_settings().window;  // remembered as the normal display's
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    bool switched = false;
    covers_display_ = !window_manager_running(window_);
    if (covers_display_) {
        // No window manager to make the window full screen: it covers the display itself.
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(display, &bounds) != 0) return;
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, bounds.x, bounds.y);
        SDL_SetWindowSize(window_, bounds.w, bounds.h);
        switched = true;
    }
    if (!switched && options_.display_mode) {
        for (int i = 0; i < SDL_GetNumDisplayModes(display) && !switched; ++i) {
            SDL_DisplayMode mode;
            if (SDL_GetDisplayMode(display, i, &mode) != 0 || mode.w != 640 || mode.h != 480)
                continue;
            switched = SDL_SetWindowDisplayMode(window_, &mode) == 0 &&
                       SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) == 0;
        }
    }
    if (!switched) switched = SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    if (!switched) return;  // the window stays as it is
    full_display_ = true;
    redraw_ = true;
    post_message(Message{.type = MessageType::display_change});
}

void SdlPlatform::restore_display_mode() {
    if (!full_display_) return;
    if (!covers_display_) SDL_SetWindowFullscreen(window_, 0);
    apply_border();
    full_display_ = false;
    covers_display_ = false;
    SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
    apply_window_size();
    post_message(Message{.type = MessageType::display_change});
}

void SdlPlatform::menu_changed(const MenuModel& menu) {
    ensure_font_has(menu.return_label);
    const bool attachment_changed = menu_bar_.set_model(menu);
    redraw_ = true;
    if (attachment_changed && !full_display_) apply_window_size();
}

LocalTime SdlPlatform::local_time() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    // The C library counts years from 1900 and months from 0, and may give second 60 for a leap
    // second, which becomes 59 here.
    return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                     parts.tm_hour,        parts.tm_min,     std::min(parts.tm_sec, 59)};
}

SdlWindowFacts SdlPlatform::facts() const {
    SdlWindowFacts facts;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11)
        facts.x11_window = info.info.x11.window;
    SDL_GetWindowPosition(window_, &facts.x, &facts.y);
    SDL_GetWindowSize(window_, &facts.width, &facts.height);
    facts.scale = scale_;
    facts.bar_height = bar_height();
    facts.full_display = full_display_;
    facts.menu = menu_bar_.layout();
    facts.presents = presents_;
    facts.shown = (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0;
    facts.box_buttons = box_.layout().buttons;
    facts.box_unshown_characters = box_.unshown_characters();
    facts.backlog_open = backlog_.is_open();
    facts.backlog_shown = backlog_.shown();
    facts.settings_open = settings_.is_open();
    facts.settings = settings_.layout();
    facts.settings_auto_mode = settings_.auto_mode_ticked();
    facts.music_volume = audio_.music_volume();
    facts.sound_volume = audio_.sound_volume();
    return facts;
}

// --- Message boxes ---------------------------------------------------------------------------

Answer SdlPlatform::message_box(std::string_view text, std::string_view caption, Buttons buttons,
                                Icon icon) {
    box_.open(MessageBoxContent{std::string(text), std::string(caption), buttons, icon});
    ensure_font_has(message_box_texts(box_.content()));
    box_.count_unshown_characters(*ImGui::GetIO().Fonts);
    // A box may come before the window is shown (the depth warning): show it for the box.
    const bool was_shown = window_shown_;
    if (!was_shown) show_window();
    redraw_ = true;
    keep_ui_busy(ui_settle_ms);

    pump_events();
    run_modal_until([this] { return box_.answer().has_value(); });

    box_.close();
    if (!was_shown) {
        SDL_HideWindow(window_);
        window_shown_ = false;
    }
    redraw_ = true;
    return *box_.answer();
}

Result<std::unique_ptr<Platform>> make_sdl_platform(const SdlOptions& options) {
    Result<std::unique_ptr<SdlPlatform>> opened = SdlPlatform::open(options);
    return Result<std::unique_ptr<Platform>>{std::move(opened.value), std::move(opened.error)};
}

}  // namespace mirune

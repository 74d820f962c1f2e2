// The desktop backend: start and end, time and waits, the window on the desktop.

#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <iostream>

#include "platform/sdl/message_box_view.h"
#include "platform/sdl/ui_font.h"
#include "platform/sdl/window_renderer.h"
#include "platform/sdl/x11_desktop.h"
#include "resources/icons.h"
#include "resources/menu_resource.h"

namespace mirune {

namespace {

constexpr const char* window_caption = "～ ミルネ ～";
constexpr float ui_font_pixels = 16;

bool ahead(std::uint32_t t, std::uint32_t now) {
    return static_cast<std::int32_t>(t - now) > 0;
}

// Every text the menu bar can show, so that its characters are in the font from the start.
std::string menu_texts() {
    std::string texts = "Return Menu";
    for (std::string_view title : menu_titles) texts += title;
    for (const MenuEntry& entry : menu_entries) texts += entry.label;
    return texts;
}

void style_ui() {
    ImGui::StyleColorsLight();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 0;
    style.PopupRounding = 0;
    style.FrameRounding = 0;
    style.DisplaySafeAreaPadding = ImVec2(0, 0);  // the bar starts at the window's very top
    style.WindowBorderSize = 1;
    style.PopupBorderSize = 1;
    style.Colors[ImGuiCol_ModalWindowDimBg] = ImVec4(0, 0, 0, 0);  // a box does not dim the picture
}

}  // namespace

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
      box_layout_(std::make_unique<MessageBoxLayout>()) {}

SdlPlatform::~SdlPlatform() {
    if (ui_) {
        if (ui_backends_) {
            ImGui_ImplSDLRenderer_Shutdown();
            ImGui_ImplSDL2_Shutdown();
        }
        ImGui::DestroyContext(ui_);
    }
    if (enlarged_picture_) SDL_DestroyTexture(enlarged_picture_);
    if (picture_) SDL_DestroyTexture(picture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (cursor_) SDL_FreeCursor(cursor_);
}

bool SdlPlatform::open(std::string& error) {
    if (!session_.ok()) {
        error = std::string("SDL could not start (") + SDL_GetError() +
                "): run with --headless --input FILE, or under an X server such as xvfb-run";
        return false;
    }
    // Without a display SDL quietly picks a driver that shows nothing.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || !std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) {
        error = std::string("no display to open the window on (SDL video driver \"") +
                (driver ? driver : "none") +
                "\"): run with --headless --input FILE, or under an X server such as xvfb-run";
        return false;
    }
    SDL_StopTextInput();  // keys never start Japanese text input
    // A signal does not end SDL's event wait: the watch pushes an event that does.
    end_signal_wakeup_ = std::make_unique<EndSignalWakeup>([] {
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
    });

    IMGUI_CHECKVERSION();
    ui_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    style_ui();
    font_ = std::make_unique<UiFont>(find_japanese_font_file(), ui_font_pixels);
    font_->add_text(menu_texts());
    font_->build(*io.Fonts);
    bar_height_ = int(ui_font_pixels + 2 * ImGui::GetStyle().FramePadding.y);
    scale_ = choose_scale();

    // The reader may resize and maximise the window; the picture keeps its shape inside it.
    window_ = SDL_CreateWindow(window_caption, 0, 0, 640 * scale_, 480 * scale_,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!window_) {
        error = std::string("the window could not be created: ") + SDL_GetError();
        return false;
    }
    put_on_icon_and_cursor();
    renderer_ = create_window_renderer(window_);
    if (!renderer_) {
        error = std::string("the window has no renderer: ") + SDL_GetError();
        return false;
    }
    picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 640, 480);
    if (!picture_) {
        error = std::string("the picture texture could not be created: ") + SDL_GetError();
        return false;
    }
    SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
    converted_.assign(std::size_t{640} * 480, 0xFF000000u);
    SDL_UpdateTexture(picture_, nullptr, converted_.data(), 640 * 4);
    ImGui_ImplSDL2_InitForSDLRenderer(window_);
    ImGui_ImplSDLRenderer_Init(renderer_);
    ui_backends_ = true;
    return true;
}

void SdlPlatform::put_on_icon_and_cursor() {
    IconImage image;
    const auto surface_of = [&image] {
        return SDL_CreateRGBSurfaceWithFormatFrom(image.argb.data(), IconImage::size,
                                                  IconImage::size, 32, IconImage::size * 4,
                                                  SDL_PIXELFORMAT_ARGB8888);
    };
    if (load_icon(111, image)) {
        if (SDL_Surface* icon = surface_of()) {
            SDL_SetWindowIcon(window_, icon);
            SDL_FreeSurface(icon);
        }
    }
    if (load_cursor(102, image)) {
        if (SDL_Surface* arrow = surface_of()) {
            cursor_ = SDL_CreateColorCursor(arrow, image.hot_x, image.hot_y);
            SDL_FreeSurface(arrow);
        }
        if (cursor_) {
            SDL_SetCursor(cursor_);
            // The menus keep the program's arrow too.
            ImGui::GetIO().ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
        }
    }
}

int SdlPlatform::choose_scale() const {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return options_.scale > 0 ? options_.scale : 1;
    if (options_.scale > 0) {
        // The scale asked for, unless the window with its bar would not fit on the desktop.
        int fits = 1;
        while (640 * (fits + 1) <= usable.w && 480 * (fits + 1) + bar_height_ <= usable.h) ++fits;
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
    return static_cast<std::uint32_t>(SDL_GetTicks64());
}

void SdlPlatform::wait_until(std::uint32_t t) {
    present_if_needed();
    for (;;) {
        pump_events();
        const std::int32_t left = static_cast<std::int32_t>(t - now_ms());
        if (left <= 0) return;
        // Sleep to a millisecond before the time, in short naps so that events keep flowing
        // into the queue; spin through the last millisecond.
        if (left > 1) SDL_Delay(std::uint32_t(std::min(left - 1, 10)));
    }
}

void SdlPlatform::wait_for_event(int timeout_ms) {
    SDL_Event event;
    const int got =
        timeout_ms < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout_ms);
    if (got) handle_event(event);
    pump_events();
}

void SdlPlatform::wait_for_message(std::uint32_t t, bool has_deadline) {
    pump_events();
    const bool skip_key = skip_key_held();
    for (;;) {
        run_backlog_if_asked();
        present_if_needed();
        if (!queue_.empty() || skip_key_held() != skip_key) return;
        const std::uint32_t now = now_ms();
        int timeout = -1;
        if (has_deadline) {
            if (!ahead(t, now)) return;
            timeout = static_cast<int>(t - now);
        }
        const int to_frame = ui_frame_timeout();
        if (to_frame >= 0) timeout = timeout < 0 ? to_frame : std::min(timeout, to_frame);
        wait_for_event(timeout);
    }
}

// --- Desktop and window ----------------------------------------------------------------------

int SdlPlatform::desktop_depth() {
    if (options_.depth > 0) return options_.depth;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 24;
    return int(SDL_BITSPERPIXEL(mode.format));
}

int SdlPlatform::screen_width() {
    if (full_display_) return 640;
    if (options_.screen_width > 0) return options_.screen_width;
    SDL_DisplayMode mode;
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
    return menu_.attached ? bar_height_ : 0;
}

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
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    const int outer_w = 640 * scale_ + left + right;
    const int outer_h = 480 * scale_ + bar_height() + top + bottom;
    const int x = centred_start(bounds.w, outer_w);
    const int y = centred_start(bounds.h, outer_h);
    SDL_SetWindowPosition(window_, bounds.x + x + left, bounds.y + y + top);
}

void SdlPlatform::fit_window() {
    if (full_display_) return;  // the picture fills the display already
    apply_window_size();
    centre_window();
}

void SdlPlatform::switch_display_to_640x480() {
    if (full_display_) return;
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
    const bool attachment_changed = menu.attached != menu_.attached;
    ensure_font_has(menu.return_label);
    menu_ = menu;
    redraw_ = true;
    if (!menu_.attached) {
        menu_open_ = false;
        menu_mode_title_ = -1;
        pointer_in_bar_ = false;
        menu_layout_ = MenuBarLayout{};
        if (ui_ && ImGui::GetCurrentContext()->OpenPopupStack.Size > 0)
            ImGui::ClosePopupToLevel(0, false);
    }
    if (attachment_changed && !full_display_) apply_window_size();
}

LocalTime SdlPlatform::local_time() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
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
    facts.menu = menu_layout_;
    facts.presents = presents_;
    facts.shown = (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0;
    facts.box_buttons = box_layout_->buttons;
    facts.box_unshown_characters = box_unshown_characters_;
    facts.backlog_open = backlog_open_;
    facts.backlog_shown = backlog_view_.shown;
    return facts;
}

// --- Message boxes ---------------------------------------------------------------------------

Answer SdlPlatform::message_box(std::string_view text, std::string_view caption, Buttons buttons,
                                Icon icon) {
    box_ = std::make_unique<MessageBoxContent>(
        MessageBoxContent{std::string(text), std::string(caption), buttons, icon});
    box_answer_.reset();
    box_layout_->buttons.clear();
    ensure_font_has(message_box_texts(*box_));
    box_unshown_characters_ =
        UiFont::count_missing(box_->text + box_->caption, *ImGui::GetIO().Fonts);
    // A box may come before the window is shown (the depth warning): show it for the box.
    const bool was_shown = window_shown_;
    if (!was_shown) show_window();
    redraw_ = true;
    ui_busy_until_ = now_ms() + 250;

    pump_events();
    while (!box_answer_) {
        present_if_needed();
        if (box_answer_) break;
        wait_for_event(ui_frame_timeout());
    }

    box_.reset();
    box_layout_->buttons.clear();
    if (ImGui::GetCurrentContext()->OpenPopupStack.Size > 0) ImGui::ClosePopupToLevel(0, false);
    if (!was_shown) {
        SDL_HideWindow(window_);
        window_shown_ = false;
    }
    redraw_ = true;
    return *box_answer_;
}

std::unique_ptr<Platform> make_sdl_platform(const SdlOptions& options, std::string& error) {
    auto platform = std::make_unique<SdlPlatform>(options);
    if (!platform->open(error)) return nullptr;
    return platform;
}

}  // namespace mirune

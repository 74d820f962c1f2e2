#pragma once
// The desktop backend's class. Only the backend's own files and its tests include this header;
// everyone else knows it through make_sdl_platform (sdl_platform.h).

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/end_signals.h"
#include "platform/platform.h"
#include "platform/sdl/backlog.h"
#include "platform/sdl/menu_bar.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_platform.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;
union SDL_Event;
struct ImGuiContext;

namespace mirune {

class UiFont;
struct MessageBoxContent;
struct MessageBoxLayout;

// What the window looks like from outside, for the tests that drive it through the X server.
struct SdlWindowFacts {
    unsigned long x11_window = 0;
    int x = 0, y = 0;           // top-left of the window's inside on the screen
    int width = 0, height = 0;  // size of the window's inside (the bar included)
    int scale = 1;
    int bar_height = 0;  // 0 while the menu bar is detached
    bool full_display = false;
    MenuBarLayout menu;              // where the last frame drew the bar (window pixels)
    bool shown = false;              // the window is on the screen
    int presents = 0;                // frames presented so far
    std::vector<Rect> box_buttons;   // the buttons of the message box on screen
    int box_unshown_characters = 0;  // characters of the box's texts its font cannot draw
    bool backlog_open = false;
    std::vector<std::string> backlog_shown;  // the backlog's entries on screen, oldest first
};

// Where a window `window` pixels long starts on a screen `screen` pixels long to be centred; a
// window larger than the screen starts at its edge, never beyond it.
constexpr int centred_start(int screen, int window) {
    return screen > window ? (screen - window) / 2 : 0;
}

// Starts SDL's video, events and timer, and quits them last (after the audio has closed).
class SdlSession {
  public:
    SdlSession();
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    bool ok() const { return ok_; }

  private:
    bool ok_ = false;
};

class SdlPlatform final : public Platform {
  public:
    explicit SdlPlatform(const SdlOptions& options);
    ~SdlPlatform() override;

    // Opens the window (hidden), the renderer and the UI; false with `error` set on failure.
    bool open(std::string& error);

    SdlWindowFacts facts() const;
    // Called after every frame presented with a message box, once its buttons are placed
    // (tests answer the box from here).
    std::function<void(const SdlWindowFacts&)> on_message_box_frame;
    // Called after every frame presented with the backlog open (tests act from here, as the
    // game does not run meanwhile).
    std::function<void(const SdlWindowFacts&)> on_backlog_frame;

    // --- Platform -------------------------------------------------------------------------
    std::uint32_t now_ms() override;
    void wait_until(std::uint32_t t) override;
    void wait_for_message(std::uint32_t t, bool has_deadline) override;
    int desktop_depth() override;
    int screen_width() override;
    int screen_height() override;
    void show_window() override;
    void set_arrangement(Arrangement arrangement) override;
    void fit_window() override;
    void switch_display_to_640x480() override;
    void restore_display_mode() override;
    void show(const FrameView& frame, const Rect& dirty) override;
    Point pointer() override;
    bool peek_message(Message& message) override;
    void post_message(const Message& message) override;
    void discard_input() override;
    Answer message_box(std::string_view text, std::string_view caption, Buttons buttons,
                       Icon icon) override;
    void menu_changed(const MenuModel& menu) override;
    bool menu_in_use() override { return menu_open_ || menu_mode_title_ >= 0; }
    bool skip_key_held() override;
    void transcript(std::string_view line) override { backlog_.add(line); }
    CdDevice& cd_device() override { return audio_; }
    void play_wave(std::span<const std::uint8_t> wave) override { audio_.play_wave(wave); }
    LocalTime local_time() override;

  private:
    // Where the picture lies in the window, in window pixels.
    struct PictureArea {
        float x = 0, y = 0, w = 640, h = 480;
    };

    // sdl_events.cpp: SDL events into messages and UI input.
    void pump_events();
    void handle_event(const SDL_Event& event);
    void handle_mouse(const SDL_Event& event);
    void handle_key(const SDL_Event& event);
    void handle_menu_key(int key);  // an SDL key code
    void handle_menu_mode_key(int key);
    void close_menu();
    void end_menu_mode();
    void open_menu_from_keyboard(int menu);
    void open_first_menu();  // F10 or Alt alone: the first menu that is not greyed
    int alt_menu(int key) const;
    void handle_window_event(const SDL_Event& event);
    // An end signal arrived: the window's destruction, without the quit question.
    void end_on_signal();
    bool ui_wants_mouse(int window_y) const;
    void feed_ui(const SDL_Event& event);
    Point to_picture(int window_x, int window_y) const;

    // sdl_present.cpp: the texture, the frame of the UI and the presenting.
    bool needs_present();
    void present_if_needed();
    void present();
    void absorb_dirty_area();
    void draw_picture(const PictureLayout& layout);
    void draw_ui();
    void ensure_font_has(const std::string& texts);
    PictureLayout picture_layout() const;
    PictureArea picture_area() const;
    // Milliseconds until the UI's next frame is due, or -1 when it needs none.
    int ui_frame_timeout() const;

    // sdl_comforts.cpp: what the desktop adds for the reader, outside the game.
    // Takes the keys that are the desktop's own (Print Screen and F11, Page Up for the
    // backlog, every key while it is open); true when it took it.
    bool handle_comfort_key(const SDL_Event& event);
    // The same for the mouse: the wheel up opens the backlog, which takes the mouse while open.
    bool handle_comfort_mouse(const SDL_Event& event);
    // Shows the backlog asked for, until it closes; the game waits meanwhile, as in a modal
    // loop. Called where the main loop takes or awaits its messages.
    void run_backlog_if_asked();
    void scroll_backlog(float pixels);  // past the end downwards, it closes
    void draw_backlog_if_open();        // inside the UI's frame
    // The window gained or lost the keyboard focus: the sound comes back or falls silent.
    void focus_changed(bool focused);
    // The picture the window shows, as a PNG named with the date and time in the screenshots
    // folder; says where (or why not) on standard error.
    void write_screenshot();

    // sdl_platform.cpp: the window's size and place.
    int bar_height() const;
    // The window's frame as its arrangement has it: title bar and borders for a captioned one.
    void apply_border();
    void apply_window_size();
    void centre_window();
    int choose_scale() const;
    // The program's icon on the window and its arrow cursor over it.
    void put_on_icon_and_cursor();
    // Waits for one SDL event until `timeout_ms` (negative: without limit) and handles it and
    // every event behind it.
    void wait_for_event(int timeout_ms);

    SdlOptions options_;
    SdlSession session_;
    SdlAudio audio_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* picture_ = nullptr;
    SDL_Texture* enlarged_picture_ = nullptr;  // the sharp filter's whole-scale step
    SDL_Cursor* cursor_ = nullptr;
    ImGuiContext* ui_ = nullptr;
    bool ui_backends_ = false;  // ImGui's SDL backends are started
    std::unique_ptr<UiFont> font_;
    int scale_ = 1;
    int bar_height_ = 22;  // measured from the font once the UI exists

    // The picture.
    FrameView frame_;
    Rect dirty_;                            // part of the frame shown since it was last converted
    std::vector<std::uint32_t> converted_;  // the picture as the texture has it (or is to have it)
    Rect stale_;                            // part of converted_ newer than the texture
    bool redraw_ = true;                    // the window's contents must be drawn again
    bool window_shown_ = false;

    // Arrangement.
    Arrangement arrangement_ = Arrangement::captioned;
    bool full_display_ = false;
    bool covers_display_ = false;  // full display without a window manager

    // Messages.
    std::deque<Message> queue_;
    std::array<bool, 2> game_holds_button_{};  // left, right: the press went to the game
    std::array<bool, 3> ui_holds_button_{};    // a press went to the menu or the box
    bool pointer_in_bar_ = false;
    EndSignalCheck end_signals_;
    std::unique_ptr<EndSignalWakeup> end_signal_wakeup_;  // ends the event wait on a signal

    // The UI.
    MenuModel menu_;
    MenuBarLayout menu_layout_;
    int open_menu_request_ = -1;
    int menu_cursor_ = 0;       // command of the item the keyboard points at, 0 for none
    bool menu_open_ = false;    // a menu of the bar is dropped down
    int menu_mode_title_ = -1;  // the title highlighted in menu mode (after Esc), -1 for none
    bool alt_alone_ = false;    // Alt is held and nothing else was pressed since
    std::uint32_t ui_busy_until_ = 0;  // frames keep coming until then after UI input
    std::uint32_t last_present_ = 0;
    int presents_ = 0;
    std::unique_ptr<MessageBoxContent> box_;  // the message box on screen, if any
    std::unique_ptr<MessageBoxLayout> box_layout_;
    std::optional<Answer> box_answer_;
    int box_unshown_characters_ = 0;

    // The backlog.
    Backlog backlog_;
    BacklogView backlog_view_;
    bool backlog_asked_ = false;
    bool backlog_open_ = false;
};

}  // namespace mirune

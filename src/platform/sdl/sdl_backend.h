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

#include "formats/result.h"
#include "platform/platform.h"
#include "platform/sdl/auto_mode_mark.h"
#include "platform/sdl/backlog_window.h"
#include "platform/sdl/button_holds.h"
#include "platform/sdl/end_signal_watch.h"
#include "platform/sdl/focus_silence.h"
#include "platform/sdl/game_keys.h"
#include "platform/sdl/gamepad.h"
#include "platform/sdl/icon_and_cursor.h"
#include "platform/sdl/lone_alt.h"
#include "platform/sdl/menu_bar.h"
#include "platform/sdl/message_box.h"
#include "platform/sdl/pointer_warp.h"
#include "platform/sdl/screenshots.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/settings_window.h"
#include "platform/sdl/touch_taps.h"
#include "platform/sdl/ui_context.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace mirune {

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
    bool settings_open = false;
    SettingsLayout settings;          // where the Settings window's last frame drew it
    bool settings_auto_mode = false;  // its auto-mode check box is ticked
    int music_volume = 0;             // the mixer's, 0 to 128
    int sound_volume = 0;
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

// The desktop backend: the owner of the window, the renderer and the components of the desktop
// (the menu bar, the message box, the backlog, the comforts around the game), which it wires
// together. It implements the platform by delegating to them, and its event pump routes each
// SDL event to the component it concerns.
class SdlPlatform final : public Platform, private SdlHost, private GamepadHost, private TouchHost {
  public:
    // Opens the window (hidden), the renderer and the UI, or says why it could not.
    static Result<std::unique_ptr<SdlPlatform>> open(const SdlOptions& options);
    ~SdlPlatform() override;

    SdlWindowFacts facts() const;
    // Called after every frame presented with a message box, once its buttons are placed
    // (tests answer the box from here).
    std::function<void(const SdlWindowFacts&)> on_message_box_frame;
    // Called after every frame presented with the backlog open (tests act from here, as the
    // game does not run meanwhile).
    std::function<void(const SdlWindowFacts&)> on_backlog_frame;
    // Called after every frame presented with the Settings window open.
    std::function<void(const SdlWindowFacts&)> on_settings_frame;
    // The desktop's settings as they are now (the window's place as it stands).
    DesktopSettings desktop_settings() const;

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
    // Warps the system pointer there, with the window's layout as it is now.
    void move_pointer(Point p) override;
    bool peek_message(Message& message) override;
    void post_message(const Message& message) override;
    void discard_input() override;
    Answer message_box(std::string_view text, std::string_view caption, Buttons buttons,
                       Icon icon) override;
    void menu_changed(const MenuModel& menu) override;
    bool menu_in_use() override { return menu_bar_.in_use(); }
    bool skip_key_held() override;
    bool pad_button_held(PadButton button) override;
    void open_backlog() override;
    void enter_menu_mode() override;
    void transcript(std::string_view line) override { backlog_.add(line); }
    std::optional<ReaderPace> reader_pace() override { return options_.reader_pace; }
    void show_auto_mode_mark(bool on) override {
        if (auto_mark_.set(on)) redraw_ = true;
    }
    CdDevice& cd_device() override { return audio_; }
    void play_wave(std::span<const std::uint8_t> wave) override { audio_.play_wave(wave); }
    LocalTime local_time() override;

  private:
    // Where the picture lies in the window, in window pixels.
    struct PictureArea {
        float x = 0, y = 0, w = 640, h = 480;
    };

    explicit SdlPlatform(const SdlOptions& options);
    // The steps of open(): an empty answer when all went well, else why not.
    std::string open_window();

    // --- SdlHost: what the components ask of the backend ------------------------------------
    void post_to_game(const Message& message) override { post_message(message); }
    void redraw() override { redraw_ = true; }
    void keep_ui_busy(std::uint32_t ms) override;

    // --- GamepadHost and TouchHost (sdl_input.cpp) ----------------------------------------
    bool desktop_has_keys() override;
    void desktop_key(int key, bool down) override;
    void move_pointer_by(int dx, int dy) override;
    void touch_move(Point window) override;
    void touch_click(int button, Point window) override;
    bool pointer_settled() override;

    // sdl_events.cpp: SDL events into messages, or to the component they concern.
    void pump_events();
    void handle_event(const SDL_Event& event);
    void handle_mouse(const SDL_Event& event);
    void handle_key(const SDL_Event& event);
    void handle_window_event(const SDL_Event& event);
    // An end signal arrived: the window's destruction, without the quit question.
    void end_on_signal();
    bool in_bar(int window_y) const;  // the pointer at window row `window_y` is over the bar
    bool ui_wants_mouse(int window_y) const;
    void feed_ui(const SDL_Event& event);
    // The slot in the hold flags of a button pressed or let go over one of the desktop's own
    // windows (the backlog, the Settings window): 0 left, 1 right, 2 any other.
    static int ui_button_slot(const SDL_Event& event);
    // `base` with the settings that the options hold for this run put in.
    static DesktopSettings with_options(DesktopSettings base, const SdlOptions& options);
    // A button let go over such a window: the game, which saw it pressed before the window
    // opened, gets its release too.
    void release_to_game(const SDL_Event& event, int slot);
    Point to_picture(int window_x, int window_y) const;
    Point to_window(Point picture) const;  // the window pixel amid the picture's pixel

    // sdl_input.cpp: the pointer the program moves itself, the pad and the touches.
    void warp_pointer(Point window, Point picture);
    void handle_finger(const SDL_Event& event);
    // Milliseconds until the pad or a touch has something due, or -1 for nothing.
    int input_due_ms();
    // The wait for the next event: until the UI's next frame or the input's next due time.
    int wake_timeout();

    // sdl_present.cpp: the texture and the presenting.
    bool needs_present();
    void present_if_needed();
    void present();
    void absorb_dirty_area();
    void draw_picture(const PictureLayout& layout);
    PictureLayout picture_layout() const;
    PictureArea picture_area() const;
    // Milliseconds until the UI's next frame is due, or -1 when it needs none.
    int ui_frame_timeout() const;

    // sdl_ui.cpp: the frame of the UI over the picture.
    void draw_ui();
    void ensure_font_has(const std::string& texts) { ui_.ensure_font_has(texts); }

    // sdl_comforts.cpp: what the desktop adds for the reader, outside the game.
    // The mouse for the backlog: the wheel up opens it, and it takes the mouse while open.
    // True when the event was the backlog's.
    bool mouse_to_backlog(const SDL_Event& event);
    // Shows the backlog asked for, until it closes; the game waits meanwhile, as in a modal
    // loop. Called where the main loop takes or awaits its messages.
    void run_backlog_if_asked();
    // The picture the window shows into the screenshots folder.
    void write_screenshot();

    // sdl_settings.cpp: the Settings window and the settings file.
    // F1 and every key and mouse event while the window is open, and the window's close: true
    // when the event was the Settings window's alone.
    bool event_to_settings(const SDL_Event& event);
    // Shows the Settings window asked for, until it closes; the game waits meanwhile.
    void run_settings_if_asked();
    // Applies what the Settings window changed, at once.
    void apply_settings(const DesktopSettings& settings);
    // The remembered place of the window, on the first fit; false when there is none to use.
    bool place_as_remembered();
    // The window moved to (x, y): where a window manager put the frame, not the inside, at the
    // remembered place, the place is asked for once more, now that the frame is known.
    void keep_remembered_place(int x, int y);
    // The settings the reader changed in this run go to the settings file.
    void write_back_settings();
    int largest_scale() const;

    // sdl_platform.cpp: the window's size and place, the waits.
    int bar_height() const;
    // The window's frame as its arrangement has it: title bar and borders for a captioned one.
    void apply_border();
    void apply_window_size();
    void centre_window();
    int choose_scale() const;
    // Waits for one SDL event until `timeout_ms` (negative: without limit) and handles it and
    // every event behind it.
    void wait_for_event(int timeout_ms);
    // Presents and takes events until `done` holds, as the desktop's modal loops do.
    void run_modal_until(const std::function<bool()>& done);

    SdlOptions options_;
    SdlSession session_;
    SdlAudio audio_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* picture_ = nullptr;
    SDL_Texture* enlarged_picture_ = nullptr;  // the sharp filter's whole-scale step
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
    ButtonHolds holds_;
    GameKeys game_keys_;
    PointerWarp warp_;
    EndSignalWatch end_signals_;

    // The frames of the UI.
    std::uint32_t ui_busy_until_ = 0;  // frames keep coming until then after UI input
    std::uint32_t last_present_ = 0;
    int presents_ = 0;

    // The components.
    IconAndCursor icon_and_cursor_;
    UiContext ui_;
    MenuBar menu_bar_{*this};
    LoneAlt lone_alt_;
    MessageBox box_;
    BacklogWindow backlog_{*this};
    Screenshots screenshots_;
    FocusSilence focus_silence_;
    Gamepad gamepad_{*this};
    TouchTaps touch_{*this};
    AutoModeMark auto_mark_;
    SettingsWindow settings_{*this};
    DesktopSettings settings_at_start_;        // the window's place taken once it is shown
    std::optional<WindowPlace> normal_place_;  // the window's place before the full display
    bool placed_once_ = false;
    std::optional<Point> place_to_keep_;  // the remembered place, until the window is there
};

}  // namespace mirune

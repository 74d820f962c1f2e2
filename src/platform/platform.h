#pragma once
// The platform layer: everything the engine needs of the machine it runs on, in the engine's
// own terms. The engine talks to the outside world only through this interface and the files of
// its game directory; the backends (sdl/ for the desktop, headless/ for tests and automation)
// implement it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/cd_device.h"
#include "resources/menu_model.h"

namespace mirune {

struct Point {
    int x = 0;
    int y = 0;
};

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

// The smallest rectangle holding both.
inline Rect unite(const Rect& a, const Rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x0 = a.x < b.x ? a.x : b.x, y0 = a.y < b.y ? a.y : b.y;
    const int ax1 = a.x + a.w, bx1 = b.x + b.w, ay1 = a.y + a.h, by1 = b.y + b.h;
    return Rect{x0, y0, (ax1 > bx1 ? ax1 : bx1) - x0, (ay1 > by1 ? ay1 : by1) - y0};
}

// A read-only view of a 640 by 480 picture in the surfaces' layout: rows bottom-up, 16-bit
// x1r5g5b5 or 24-bit blue-green-red.
struct FrameView {
    const std::uint8_t* pixels = nullptr;
    int bits_per_pixel = 24;
};

// alt_enter: Alt and Enter together, the desktop's way to toggle the full display. From up on:
// the keys that play without a mouse, moving the pointer between the places a click acts on
// (the arrows, Tab and Shift+Tab as back_tab) and clicking there (Enter or Space the left
// button, Backspace or Delete the right one).
enum class Key {
    escape,
    end,
    f5,
    f12,
    alt_enter,
    other,
    up,
    down,
    left,
    right,
    tab,
    back_tab,
    enter,
    space,
    backspace,
    delete_key,
    a,  // the desktop's auto-mode toggle
};

// The buttons of a gamepad, by their place on a common pad: A at the bottom of the four on the
// right, B on their right, X on their left, Y at their top.
enum class PadButton {
    a,
    b,
    x,
    y,
    start,
    left_shoulder,
    right_shoulder,
    dpad_up,
    dpad_down,
    dpad_left,
    dpad_right,
};

enum class MessageType {
    paint,      // the window needs repainting
    close,      // the user asked to close the window (quit question)
    destroy,    // the window is being destroyed
    quit,       // ends the main loop; `value` is the exit code
    key_down,   // `key`
    key_up,     // `key`: the keys that play without a mouse give their releases too
    left_down,  // mouse messages carry client coordinates in x, y
    left_up,
    right_down,
    right_up,
    mouse_move,
    command,             // a menu command; `command` is its number
    display_change,      // the desktop's mode changed
    font_change,         // the system's fonts changed
    window_pos_changed,  // the window moved or was resized; `width` is its new width
    cd_notify,           // a CD-audio play command completed
    pad_down,            // a gamepad button was pressed; `pad` is which
    pad_up,              // ... and let go
};

// Keyboard and mouse messages: what a transition's end discards.
inline bool is_input_message(MessageType type) {
    switch (type) {
        case MessageType::key_down:
        case MessageType::key_up:
        case MessageType::left_down:
        case MessageType::left_up:
        case MessageType::right_down:
        case MessageType::right_up:
        case MessageType::mouse_move:
        case MessageType::pad_down:
        case MessageType::pad_up:
            return true;
        default:
            return false;
    }
}

struct Message {
    MessageType type = MessageType::paint;
    int x = 0;
    int y = 0;
    Key key = Key::other;
    PadButton pad = PadButton::a;
    int command = 0;
    int width = 0;
    int value = 0;
};

// What discard_input drops: the keyboard and mouse messages meant for the game. Alt and Enter is
// the desktop's toggle of the display, not the game's input, and outlives a transition.
inline bool is_discarded_input(const Message& message) {
    return is_input_message(message.type) &&
           !(message.type == MessageType::key_down && message.key == Key::alt_enter);
}

enum class Buttons { ok, ok_cancel, yes_no };
enum class Icon { none, error, warning, information, question };
enum class Answer { ok, cancel, yes, no };

// How the window is arranged on the desktop.
enum class Arrangement {
    captioned,   // a window with a caption, a system menu and a minimise box
    borderless,  // a borderless pop-up
};

// The pace of the desktop's reading comforts: auto mode's wait after a message, a base time
// plus a time for each of its characters, and whether skipping runs on through unread text.
inline constexpr std::uint32_t default_auto_base_ms = 1500;
inline constexpr std::uint32_t default_auto_per_character_ms = 60;

struct ReaderPace {
    std::uint32_t auto_base_ms = default_auto_base_ms;
    std::uint32_t auto_per_character_ms = default_auto_per_character_ms;
    bool skip_unread = false;
    bool operator==(const ReaderPace&) const = default;
};

struct LocalTime {
    int year = 0;    // e.g. 2026
    int month = 0;   // 1 to 12
    int day = 0;     // 1 to 31
    int hour = 0;    // 0 to 23
    int minute = 0;  // 0 to 59
    int second = 0;  // 0 to 59
};

// Every member is pure, so that a backend, and the session recorder that stands between the
// engine and a backend, cannot leave one out unnoticed.
class Platform {
  public:
    virtual ~Platform() = default;

    // --- Time -----------------------------------------------------------------------------
    // The millisecond counter: unsigned 32-bit, wraps after 49.7 days like the original one.
    virtual std::uint32_t now_ms() = 0;
    // Returns once now_ms() has reached `t` (a time at most a few seconds ahead; compared
    // across the wrap). Transitions pace their steps with it; it presents what was shown
    // meanwhile and takes no messages.
    virtual void wait_until(std::uint32_t t) = 0;
    // The main loop's idle wait: returns when a message is waiting or at time `t`, whichever
    // comes first. `has_deadline` false waits for a message alone.
    virtual void wait_for_message(std::uint32_t t, bool has_deadline) = 0;

    // --- Desktop and window -----------------------------------------------------------------
    virtual int desktop_depth() = 0;  // bits per pixel of the desktop
    virtual int screen_width() = 0;   // 640 while the display is switched to 640 by 480
    virtual int screen_height() = 0;
    virtual void show_window() = 0;
    virtual void set_arrangement(Arrangement arrangement) = 0;
    // Keeps the client area at 640 by 480 and centres the window on the screen.
    virtual void fit_window() = 0;
    // Full display on; `restore_display_mode` returns the display to its stored mode.
    virtual void switch_display_to_640x480() = 0;
    virtual void restore_display_mode() = 0;
    // The window surface changed inside `dirty`; the backend shows it when it next presents
    // (at the latest when the engine next waits or takes a message).
    virtual void show(const FrameView& frame, const Rect& dirty) = 0;
    // The pointer position in client coordinates of the 640 by 480 picture.
    virtual Point pointer() = 0;
    // The pointer goes to client point `p` as if the mouse moved it there: pointer() reports
    // it from now on, and the mouse_move message follows as the mouse's would. The keys that
    // play without a mouse move it; a backend without a pointer of its own ignores it.
    virtual void move_pointer(Point p) = 0;

    // --- Messages ---------------------------------------------------------------------------
    // Takes one message without waiting; false when none is waiting.
    virtual bool peek_message(Message& message) = 0;
    virtual void post_message(const Message& message) = 0;
    // Drops every keyboard and mouse message that is waiting (is_discarded_input).
    virtual void discard_input() = 0;

    // --- Dialogs and menu -------------------------------------------------------------------
    // A modal message box over the window; text and caption are UTF-8.
    virtual Answer message_box(std::string_view text, std::string_view caption, Buttons buttons,
                               Icon icon) = 0;
    // The engine's menu model changed (check marks, greyed titles, label, attachment).
    virtual void menu_changed(const MenuModel& menu) = 0;
    // A menu of the bar is in use: dropped down, or its title highlighted after Esc. The
    // reader is busy with the bar, which must stay while this holds.
    virtual bool menu_in_use() = 0;

    // The desktop's skip key (Ctrl) is held down, with nothing of the desktop's own open (a
    // menu, a box); the shell then skips as the skip button does.
    virtual bool skip_key_held() = 0;

    // --- The gamepad --------------------------------------------------------------------------
    // The pad's button is held down now (its pad_down message has come, its pad_up not yet).
    virtual bool pad_button_held(PadButton button) = 0;
    // The desktop's backlog opens, as Page Up opens it.
    virtual void open_backlog() = 0;
    // The menu bar takes the keys with its first title highlighted, as F10 makes it.
    virtual void enter_menu_mode() = 0;

    // --- What the reader was shown --------------------------------------------------------
    // One line of UTF-8 for each message, large message and choice list drawn, and for each
    // choice taken. The headless backend keeps a transcript of them, the desktop its backlog.
    virtual void transcript(std::string_view line) = 0;
    // Auto mode is on or off: the desktop shows a mark over the picture (never in it).
    virtual void show_auto_mode_mark(bool on) = 0;
    // The reading comforts' pace as the desktop's settings have it now (they may change while
    // the game runs); nullopt: the pace the shell was started with.
    virtual std::optional<ReaderPace> reader_pace() = 0;

    // --- CD audio -----------------------------------------------------------------------------
    // The CD-audio device, the same one for the whole run.
    virtual CdDevice& cd_device() = 0;

    // --- Sounds, clock of the day ------------------------------------------------------------
    // Plays a WAVE file image asynchronously; never waits, silently ignored without audio.
    virtual void play_wave(std::span<const std::uint8_t> wave) = 0;
    virtual LocalTime local_time() = 0;
};

}  // namespace mirune

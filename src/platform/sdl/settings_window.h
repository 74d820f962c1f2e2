#pragma once
// The desktop's Settings window: the volumes, the picture's scale and filter, the desktop's
// switches and the pace of reading, edited over the picture with Dear ImGui and applied at once by
// the backend. F1 and the bar's "Settings" open it, Esc or F1 closes it; the game waits while it is
// open, as for the backlog.

#include <array>

#include "platform/platform.h"
#include "platform/sdl/desktop_settings.h"
#include "platform/sdl/sdl_host.h"

namespace mirune {

// Where the last frame drew the window's controls, in window pixels (tests click on them).
struct SettingsLayout {
    Rect window;
    Rect master, music, effects;         // the volumes' sliders
    Rect auto_base, auto_per_character;  // auto mode's waits
    Rect auto_mode, skip_unread;         // the check boxes of reading
    Rect screenshots;                    // the screenshots folder's text field
};

class SettingsWindow {
  public:
    explicit SettingsWindow(SdlHost& host) : host_(host) {}

    void ask() { asked_ = true; }
    // Whether it was asked for since the last call.
    bool take_request();

    bool is_open() const { return open_; }
    // Opens it on the settings as they are, with scales offered up to `largest_scale`, and with
    // auto mode on or off as it is.
    void open(const DesktopSettings& current, int largest_scale, bool auto_mode);
    void close() { open_ = false; }

    // F1 while closed asks for it unless `desktop_busy` (a box or a menu is in use); while open,
    // F1 and Esc close it and every other key is its own. True when the key was taken.
    bool take_key(int key, bool down, bool repeat, bool desktop_busy);

    // Inside the UI's frame, while open: draws it centred over the window rectangle.
    void draw(float x, float y, float w, float h);
    // The settings as edited, and whether they changed since the last call.
    const DesktopSettings& edited() const { return edited_; }
    bool take_change();
    // Whether the reader turned auto mode on or off since the last call (once per click of its
    // check box). Auto mode is the reading comforts' own state, not a setting kept in the file.
    bool take_auto_mode_toggle();
    bool auto_mode_ticked() const { return auto_mode_; }
    const SettingsLayout& layout() const { return layout_; }

  private:
    SdlHost& host_;
    DesktopSettings edited_;
    int largest_scale_ = 1;
    bool asked_ = false;
    bool open_ = false;
    bool changed_ = false;
    bool auto_mode_ = false;
    bool auto_mode_toggled_ = false;
    // The folder as typed, taken into the settings when the field is left or Enter is pressed.
    std::array<char, 1024> screenshots_text_{};
    SettingsLayout layout_;
};

}  // namespace mirune

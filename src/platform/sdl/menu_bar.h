#pragma once
// The menu bar, drawn with Dear ImGui from the engine's menu model and the menu resource, and
// worked with the pointer and the keys as desktop menus are.

#include <array>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_host.h"

namespace mirune {

// Where the last frame drew the bar's parts, in window pixels.
struct MenuBarLayout {
    struct Item {
        int command = 0;
        Rect rect;
        bool hovered = false;  // under the pointer
    };
    std::array<Rect, 3> titles{};
    int open_menu = -1;          // index of the menu shown dropped down, -1 for none
    int highlighted_title = -1;  // the title shown highlighted with its menu closed (menu mode)
    std::vector<Item> items;     // the items of that menu
    Rect settings;               // the desktop's "Settings" at the bar's right end
    bool settings_chosen = false;
};

// Draws the bar at the top of the window (inside an ImGui frame). `open_request` opens the
// menu of that index (-1: none), as Alt and the title's first letter do; the item of command
// `highlighted` shows highlighted (the keyboard's choice), and so does the title of index
// `highlighted_title` (-1: none). Returns the command clicked in this frame, or 0.
int draw_menu_bar(const MenuModel& model, int open_request, int highlighted, int highlighted_title,
                  MenuBarLayout& layout);

// The commands of a menu's items in their order (separators left out).
std::vector<int> menu_commands(int menu);

// The bar's height in window pixels with the current font.
int menu_bar_height();

// The bar from one frame to the next: the engine's model, where the last frame drew it, the
// menu the keyboard drops down and the item it points at, menu mode after Esc, and whether the
// pointer is over the bar. Commands chosen go to the game as messages.
class MenuBar {
  public:
    explicit MenuBar(SdlHost& host) : host_(host) {}

    // Takes the engine's model; true when the bar came or went. A bar that goes closes its
    // menus and forgets where it was drawn.
    bool set_model(const MenuModel& model);
    const MenuModel& model() const { return model_; }
    bool attached() const { return model_.attached; }
    const MenuBarLayout& layout() const { return layout_; }

    bool is_open() const { return open_; }  // a menu is dropped down
    bool in_menu_mode() const { return mode_title_ >= 0; }
    bool in_use() const { return open_ || in_menu_mode(); }

    bool pointer_in_bar() const { return pointer_in_bar_; }
    void set_pointer_in_bar(bool in_bar) { pointer_in_bar_ = in_bar; }

    // A key (an SDL key code) while a menu is dropped down or in menu mode: the bar's alone,
    // taken on its press. False when the bar is not in use, and the key is not the bar's.
    bool take_key(int key, bool down);
    // The menu whose title starts with the letter `key`, unless greyed; -1 for none.
    int alt_menu(int key) const;
    void open_from_keyboard(int menu);
    void open_first();  // F10 or Alt alone: the first menu that is not greyed
    void end_menu_mode();

    // Inside the UI's frame: draws the bar, and posts the command the pointer chose.
    void draw();
    // Whether the bar's "Settings" was chosen since the last call.
    bool take_settings_request();

  private:
    void handle_open_menu_key(int key);
    void handle_menu_mode_key(int key);
    void close();

    SdlHost& host_;
    MenuModel model_;
    MenuBarLayout layout_;
    int open_request_ = -1;  // the menu the next frame drops down, -1 for none
    int cursor_ = 0;         // command of the item the keyboard points at, 0 for none
    bool open_ = false;      // a menu of the bar is dropped down
    int mode_title_ = -1;    // the title highlighted in menu mode (after Esc), -1 for none
    bool pointer_in_bar_ = false;
    bool settings_asked_ = false;
};

}  // namespace mirune

#pragma once
// The menu bar, drawn with Dear ImGui from the engine's menu model and the menu resource.

#include <array>
#include <vector>

#include "platform/platform.h"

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

}  // namespace mirune

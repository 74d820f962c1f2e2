#pragma once
// Menu resource 128: the menu bar's three drop-down menus as data. The engine builds its menu
// model from it and the desktop backend draws the bar from it, so both agree on every label,
// separator and command number.

#include <array>
#include <cstdint>
#include <string_view>

#include "resources/menu_model.h"

namespace mirune {

struct MenuEntry {
    int menu = 0;            // index into menu_titles
    std::string_view label;  // empty for a separator
    int command = 0;         // 0 for a separator
    bool separator = false;
    bool checked = false;  // the check mark as the resource stores it
};

inline constexpr std::array<std::string_view, 3> menu_titles{"Message", "Config", "Option"};

// The command numbers of the items; the menu commands of the window carry them.
namespace menu_command {
inline constexpr std::int32_t normal_skip = 40001;
inline constexpr std::int32_t eternal_skip = 40002;
inline constexpr std::int32_t normal_fade = 40003;
inline constexpr std::int32_t speedy_fade = 40004;
inline constexpr std::int32_t music_on = 40005;
inline constexpr std::int32_t music_off = 40006;
inline constexpr std::int32_t game_quit = 40007;
inline constexpr std::int32_t data_format = 40009;
inline constexpr std::int32_t normal_display = 40011;
inline constexpr std::int32_t full_display = 40012;
inline constexpr std::int32_t normal_speed = 40014;
inline constexpr std::int32_t high_speed = 40015;
// The item whose label changes ("Return Menu" during recollection, MenuModel::return_label).
inline constexpr std::int32_t return_title = 40016;
}  // namespace menu_command

static_assert(menu_command::normal_skip == MenuModel::first_command &&
              menu_command::return_title == MenuModel::last_command);

inline constexpr std::array<MenuEntry, 18> menu_entries{{
    {0, "Normal Skip", menu_command::normal_skip, false, true},
    {0, "Eternal Skip", menu_command::eternal_skip, false, false},
    {0, "", 0, true, false},
    {0, "Normal Speed", menu_command::normal_speed, false, true},
    {0, "High Speed", menu_command::high_speed, false, false},
    {1, "Normal Fade", menu_command::normal_fade, false, true},
    {1, "Speedy Fade", menu_command::speedy_fade, false, false},
    {1, "", 0, true, false},
    {1, "Normal Display", menu_command::normal_display, false, true},
    {1, "Full Display", menu_command::full_display, false, false},
    {1, "", 0, true, false},
    {1, "Music On", menu_command::music_on, false, true},
    {1, "Music Off", menu_command::music_off, false, false},
    {2, "Return Title", menu_command::return_title, false, false},
    {2, "", 0, true, false},
    {2, "Data Format", menu_command::data_format, false, false},
    {2, "", 0, true, false},
    {2, "Game Quit", menu_command::game_quit, false, false},
}};

// The menu model as the resource loads it: its check marks, every title enabled, detached.
inline MenuModel menu_model_from_resource() {
    MenuModel model;
    for (const MenuEntry& entry : menu_entries)
        if (!entry.separator) model.set_checked(entry.command, entry.checked);
    return model;
}

}  // namespace mirune

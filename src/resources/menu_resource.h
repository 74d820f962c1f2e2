#pragma once
// Menu resource 128: the menu bar's three drop-down menus as data. The engine builds its menu
// model from it and the desktop backend draws the bar from it, so both agree on every label,
// separator and command number.

#include <array>
#include <string_view>

#include "platform/platform.h"

namespace mirune {

struct MenuEntry {
    int menu = 0;                // index into menu_titles
    std::string_view label;      // empty for a separator
    int command = 0;             // 0 for a separator
    bool separator = false;
    bool checked = false;        // the check mark as the resource stores it
};

inline constexpr std::array<std::string_view, 3> menu_titles{"Message", "Config", "Option"};

// The item whose label changes ("Return Menu" during recollection, MenuModel::return_label).
inline constexpr int return_title_command = 40016;

inline constexpr std::array<MenuEntry, 18> menu_entries{{
    {0, "Normal Skip", 40001, false, true},
    {0, "Eternal Skip", 40002, false, false},
    {0, "", 0, true, false},
    {0, "Normal Speed", 40014, false, true},
    {0, "High Speed", 40015, false, false},
    {1, "Normal Fade", 40003, false, true},
    {1, "Speedy Fade", 40004, false, false},
    {1, "", 0, true, false},
    {1, "Normal Display", 40011, false, true},
    {1, "Full Display", 40012, false, false},
    {1, "", 0, true, false},
    {1, "Music On", 40005, false, true},
    {1, "Music Off", 40006, false, false},
    {2, "Return Title", return_title_command, false, false},
    {2, "", 0, true, false},
    {2, "Data Format", 40009, false, false},
    {2, "", 0, true, false},
    {2, "Game Quit", 40007, false, false},
}};

// The menu model as the resource loads it: its check marks, every title enabled, detached.
inline MenuModel menu_model_from_resource() {
    MenuModel model;
    for (const MenuEntry& entry : menu_entries)
        if (!entry.separator) model.set_checked(entry.command, entry.checked);
    return model;
}

}  // namespace mirune

#include "engine/menu.h"

#include "engine/game_modes.h"
#include "engine/music_states.h"
#include "engine/settings.h"
#include "resources/menu_resource.h"

namespace mirune {

void sync_menu(Engine& e) {
    MenuModel& menu = e.main_menu;
    if (!menu.attached) return;  // a detached bar is brought up to date when it comes back
    menu.return_label = e.recollection_on == 1 ? "Return Menu" : "Return Title";
    const auto check_one_of = [&menu](int first, int second, bool first_on) {
        menu.set_checked(first, first_on);
        menu.set_checked(second, !first_on);
    };
    check_one_of(menu_command::normal_skip, menu_command::eternal_skip,
                 e.skip_kind == skip_kind::normal);
    check_one_of(menu_command::music_off, menu_command::music_on,
                 e.music_state == music_state::off || e.music_state == music_state::unavailable);
    check_one_of(menu_command::normal_display, menu_command::full_display, e.full_screen == 0);
    check_one_of(menu_command::normal_fade, menu_command::speedy_fade,
                 e.fade_speed == fade_speed::normal);
    check_one_of(menu_command::normal_speed, menu_command::high_speed,
                 e.text_speed == text_speed::normal);
    e.platform.menu_changed(menu);
}

void grey_menus(Engine& e, bool greyed) {
    e.main_menu.title_greyed.fill(greyed);
    e.platform.menu_changed(e.main_menu);
}

void update_menu_bar(Engine& e) {
    Platform& p = e.platform;
    if (p.screen_width() > screen_w) return;  // a window on a larger desktop keeps its bar
    // A menu in use holds the program in the desktop's menu loop, where this poll does not run.
    if (p.menu_in_use()) return;
    const Point pointer = p.pointer();
    if (e.menu_hidden == 1 && pointer.y < 8) {
        e.menu_hidden = 0;
        e.main_menu.attached = true;
        sync_menu(e);
        // The load, save, staff-roll and confirmation screens keep the menus out of reach.
        const bool greyed = e.game_mode == mode::load_screen || e.game_mode == mode::save_screen ||
                            e.game_mode == mode::staff_roll || e.game_mode == mode::confirm_box;
        grey_menus(e, greyed);
    } else if (e.menu_hidden == 0 && pointer.y >= 8) {
        e.menu_hidden = 1;
        e.main_menu.attached = false;
        p.menu_changed(e.main_menu);
    }
}

void enter_full_display(Engine& e) {
    Platform& p = e.platform;
    p.set_arrangement(Arrangement::borderless);
    // The layer reports the change of mode with a display-change message, whose handling fits
    // the borderless window to the whole 640 by 480 screen.
    p.switch_display_to_640x480();
    p.show_window();
}

}  // namespace mirune

#include "engine/menu.h"

namespace mirune {

void sync_menu(Engine& e) {
    MenuModel& menu = e.main_menu;
    if (!menu.attached) return;  // a detached bar is brought up to date when it comes back
    menu.return_label = e.recollection_on == 1 ? "Return Menu" : "Return Title";
    const auto check_one_of = [&menu](int first, int second, bool first_on) {
        menu.set_checked(first, first_on);
        menu.set_checked(second, !first_on);
    };
    check_one_of(40001, 40002, e.skip_kind == 0);
    check_one_of(40006, 40005, e.music_state == 2 || e.music_state == 99);
    check_one_of(40011, 40012, e.full_screen == 0);
    check_one_of(40003, 40004, e.fade_speed == 0);
    check_one_of(40014, 40015, e.text_speed == 2);
    e.platform.menu_changed(menu);
}

void update_menu_bar(Engine& e) {
    Platform& p = e.platform;
    if (p.screen_width() > 640) return;  // a window on a larger desktop keeps its bar
    const Point pointer = p.pointer();
    if (e.menu_hidden == 1 && pointer.y < 8) {
        e.menu_hidden = 0;
        e.main_menu.attached = true;
        sync_menu(e);
        // The load, save, staff-roll and confirmation screens keep the menus out of reach.
        const bool greyed =
            e.game_mode == 5 || e.game_mode == 6 || e.game_mode == 9 || e.game_mode == 11;
        e.main_menu.title_greyed.fill(greyed);
        p.menu_changed(e.main_menu);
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

#include "shell/window_proc.h"

#include <algorithm>
#include <string_view>

#include "engine/effects.h"
#include "engine/game_modes.h"
#include "engine/menu.h"
#include "engine/mode_changes.h"
#include "engine/music_requests.h"
#include "engine/music_states.h"
#include "engine/settings.h"
#include "graphics/surfaces.h"
#include "modes/confirm_box.h"
#include "modes/confirm_kinds.h"
#include "modes/mode_machine.h"
#include "music/cd_audio.h"
#include "resources/menu_resource.h"
#include "savedata/save_operations.h"
#include "scenario/message_window.h"
#include "scenario/questions.h"
#include "shell/pad_map.h"
#include "shell/pointer_keys.h"

namespace mirune {

namespace {

// --- Painting, closing, destruction ----------------------------------------------------------

void on_paint(Engine& e) {
    present_screen(e);
}

// Destruction of the window: everything is put away in this order, then the quit message ends
// the main loop.
void on_destroy(Engine& e) {
    e.platform.restore_display_mode();
    e.click_latch = 0;
    e.skip_on = 0;
    e.wait_kind = wait::none;
    e.pending_effect = effect::none;
    enter_mode(e, mode::shutting_down);
    e.music_track = 0;
    close_cd_audio(e);
    write_system_record(e, /*with_settings=*/true);
    e.platform.post_message(Message{.type = MessageType::quit, .value = 0});
}

void on_close(Engine& e) {
    const Answer answer = e.platform.message_box("終了します。よろしいですか。", "「ミルネ」終了",
                                                 Buttons::ok_cancel, Icon::none);
    if (answer == Answer::ok) {
        on_destroy(e);  // the window is destroyed at once
        return;
    }
    if (e.game_mode == mode::shutting_down) {  // the title menu's quit item: back to the title menu
        enter_mode(e, mode::title);
        e.click_latch = 0;
        e.mode_clock = title_menu_at_once(e);
    }
}

// --- Keeping the client area at 640 by 480 -----------------------------------------------------

// The layer reports the width of the client area; anything but 640 is put right at once.
void on_window_pos_changed(Engine& e, const Message& message) {
    if (message.width != screen_w) e.platform.fit_window();
}

// A new display mode or new system fonts: fit, centre and show the whole picture again.
void on_display_change(Engine& e) {
    e.platform.fit_window();
    present_screen(e);
}

// --- Keys --------------------------------------------------------------------------------------

void post_close(Engine& e) {
    e.platform.post_message(Message{.type = MessageType::close});
}

void on_command(Engine& e, int command);

void on_key_down(Engine& e, Key key) {
    switch (key) {
        case Key::escape:
        case Key::end:
        case Key::f12:
            post_close(e);
            break;
        case Key::f5:
            // Only the display goes back; the window, the menu and the setting stay as they are.
            e.platform.restore_display_mode();
            break;
        case Key::alt_enter:
            // As the Config menu's display items, refused where they are.
            on_command(
                e, e.full_screen == 1 ? menu_command::normal_display : menu_command::full_display);
            break;
        default:  // the keys that play without a mouse
            route_pointer_key(e, key, /*pressed=*/true);
            break;
    }
}

// --- Mouse -------------------------------------------------------------------------------------

// Each room in turn, until one has used the press up.
void on_left_down(Engine& e) {
    if (confirm_box_left_down(e)) return;
    if (message_window_left_down(e)) return;
    if (mode_left_down(e)) return;
    // The story's waits: a click ends the one after text, or takes the choice under the pointer.
    release_wait_by_click(e);
    choice_list_click(e);
}

void on_right_down(Engine& e) {
    e.right_click_latch = 1;
    message_window_right_down(e);
}

void on_mouse_move(Engine& e) {
    mode_pointer_moved(e);
    choice_list_pointer_moved(e);
}

// --- Menu commands ------------------------------------------------------------------------------

void open_confirm_box(Engine& e, std::string_view question, int kind) {
    set_confirm_text(e, question);
    enter_sub_screen(e, mode::confirm_box);
    e.confirm_kind = kind;
}

void return_to_normal_display(Engine& e) {
    Platform& p = e.platform;
    p.set_arrangement(Arrangement::captioned);
    e.main_menu.attached = true;
    p.show_window();
    p.restore_display_mode();
    e.full_screen = 0;
    e.menu_hidden = 0;
}

void on_command(Engine& e, int command) {
    switch (command) {
        case menu_command::normal_skip:
            if (e.skip_kind == skip_kind::normal) return;
            e.skip_kind = skip_kind::normal;
            e.skip_on = 0;
            break;
        case menu_command::eternal_skip:
            if (e.skip_kind == skip_kind::eternal) return;
            e.skip_kind = skip_kind::eternal;
            e.skip_on = 0;
            break;
        case menu_command::normal_fade:
            if (e.fade_speed == fade_speed::normal) return;
            e.fade_speed = fade_speed::normal;
            break;
        case menu_command::speedy_fade:
            if (e.fade_speed == fade_speed::speedy) return;
            e.fade_speed = fade_speed::speedy;
            break;
        case menu_command::music_on:
            if (e.music_state != music_state::off) return;
            e.music_state = music_state::on;
            e.music_request = music_request::restart;
            break;
        case menu_command::music_off:
            if (e.music_state == music_state::off || e.music_state == music_state::unavailable)
                return;
            e.music_state = music_state::off;
            e.music_request = music_request::stop;
            break;
        case menu_command::game_quit:
            post_close(e);
            return;
        case menu_command::data_format:
            open_confirm_box(e, "データを初期化します", confirm::erase_all);
            return;
        case menu_command::normal_display:
            if (e.full_screen != 1) return;
            return_to_normal_display(e);
            break;
        case menu_command::full_display:
            if (e.full_screen != 0 || e.platform.screen_width() <= screen_w) return;
            enter_full_display(e);
            e.full_screen = 1;
            e.menu_hidden = 1;
            e.main_menu.attached = false;
            e.platform.menu_changed(e.main_menu);
            break;
        case menu_command::normal_speed:
            e.text_speed = text_speed::normal;
            break;
        case menu_command::high_speed:
            e.text_speed = text_speed::high;
            break;
        case menu_command::return_title:  // Return Menu during recollection
            if (e.recollection_on == 0) {
                open_confirm_box(e, "タイトルに戻ります", confirm::return_to_title);
            } else {
                open_confirm_box(e, "回想ﾒﾆｭｰに戻ります", confirm::return_to_recollection);
            }
            e.click_latch = 0;
            return;
        default:
            return;
    }
    sync_menu(e);
}

}  // namespace

void window_proc(Engine& e, const Message& message) {
    switch (message.type) {
        case MessageType::paint:
            on_paint(e);
            break;
        case MessageType::close:
            on_close(e);
            break;
        case MessageType::destroy:
            on_destroy(e);
            break;
        case MessageType::key_down:
            on_key_down(e, message.key);
            break;
        case MessageType::left_down:
            on_left_down(e);
            break;
        case MessageType::left_up:
            e.click_latch = 0;
            break;
        case MessageType::right_down:
            on_right_down(e);
            break;
        case MessageType::mouse_move:
            on_mouse_move(e);
            break;
        case MessageType::command:
            on_command(e, message.command);
            break;
        case MessageType::window_pos_changed:
            on_window_pos_changed(e, message);
            break;
        case MessageType::display_change:
        case MessageType::font_change:
            on_display_change(e);
            break;
        case MessageType::key_up:  // the releases of the keys that play without a mouse
            route_pointer_key(e, message.key, /*pressed=*/false);
            break;
        case MessageType::pad_down:
        case MessageType::pad_up:
            route_pad_button(e, message.pad, message.type == MessageType::pad_down);
            break;
        case MessageType::right_up:
        case MessageType::cd_notify:  // the music poll asks the device itself
        case MessageType::quit:
            break;
    }
}

}  // namespace mirune

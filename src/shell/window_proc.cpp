#include "shell/window_proc.h"

#include <algorithm>
#include <string_view>

#include "formats/sjis.h"
#include "graphics/surfaces.h"
#include "music/cd_audio.h"
#include "savedata/save_operations.h"
#include "scenario/message_window.h"
#include "scenario/questions.h"
#include "engine/menu.h"

namespace mirune {

namespace {

// --- Painting, closing, destruction ----------------------------------------------------------

void on_paint(Engine& e) { present_screen(e); }

// Destruction of the window: everything is put away in this order, then the quit message ends
// the main loop.
void on_destroy(Engine& e) {
    e.platform.restore_display_mode();
    e.click_latch = 0;
    e.skip_on = 0;
    e.wait_kind = 0;
    e.pending_effect = 0;
    e.game_mode = 20;
    e.mode_step = 0;
    e.music_track = 0;
    close_cd_audio(e);
    write_system_record(e, 1);
    e.platform.post_message(Message{.type = MessageType::quit, .value = 0});
}

void on_close(Engine& e) {
    const Answer answer = e.platform.message_box("終了します。よろしいですか。", "「ミルネ」終了",
                                                 Buttons::ok_cancel, Icon::none);
    if (answer == Answer::ok) {
        on_destroy(e);  // the window is destroyed at once
        return;
    }
    if (e.game_mode == 20) {  // the title menu's quit item: back to the title menu
        e.game_mode = 4;
        e.mode_step = 0;
        e.click_latch = 0;
        e.mode_clock = e.platform.now_ms() + 13000;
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

void post_close(Engine& e) { e.platform.post_message(Message{.type = MessageType::close}); }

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
        case Key::other:
            break;
    }
}

// --- Mouse -------------------------------------------------------------------------------------

// The waits that a click ends: after message text, after large text (and kind 3, which the
// click tests have always treated alike).
bool click_ends_wait(int wait_kind) { return wait_kind == 1 || wait_kind == 3 || wait_kind == 4; }

void end_click_wait(Engine& e) {
    e.wait_kind = 0;
    e.speaker_name.fill(0);
}

// The hidden message window comes back, whole and at once.
void show_message_window_again(Engine& e) {
    e.window_hidden = 0;
    if (e.game_mode == 10) e.mode_step = 92;  // the reveal ends at its next due pass
    if (e.wait_kind == 2) {
        draw_choices(e);
    } else {
        redraw_message(e, e.wait_kind);
    }
}

void on_left_down(Engine& e) {
    if (e.game_mode == 11) {  // the confirmation box reads the latch itself
        e.click_latch = 1;
        return;
    }
    if (e.skip_on == 1 && e.wait_kind != 2) {  // the click only stops skipping
        e.skip_on = 0;
        e.click_latch = 0;
        return;
    }
    if (e.window_hidden == 3) {  // the click only shows the window again
        show_message_window_again(e);
        return;
    }
    e.click_latch = 1;
    const Point pointer = e.platform.pointer();  // where the pointer is now, not in the message
    e.pointer_x = pointer.x;
    e.pointer_y = pointer.y + 4;
    if (e.pointer_y >= 330 && e.pointer_y < 358 && e.pointer_x >= 75 && e.pointer_x < 170)
        return;  // the message window's button bar acts on the latch
    if (e.game_mode == 5 || e.game_mode == 6 || e.game_mode == 10) return;
    if (e.game_mode == 1) {
        e.game_mode = 0;
        e.mode_step = 0;
        e.click_latch = 0;
        if (click_ends_wait(e.wait_kind)) end_click_wait(e);
        return;
    }
    if (click_ends_wait(e.wait_kind)) end_click_wait(e);
    if (e.wait_kind == 2 && e.hovered_choice != 0) {  // the choice under the pointer is taken
        e.wait_kind = 0;
        e.click_latch = 0;
        transcribe_choice_taken(e);
    }
}

void on_right_down(Engine& e) {
    e.right_click_latch = 1;
    if (e.skip_on == 1 && e.wait_kind != 2) {
        e.skip_on = 0;
        e.click_latch = 0;
        return;
    }
    const bool toggles =
        e.game_mode == 1 || e.game_mode == 10 || (e.game_mode == 0 && e.wait_kind == 2);
    if (!toggles) return;
    if (e.window_hidden == 0) {
        e.window_hidden = 3;
        restore_window_area(e);  // the picture beneath comes back over window and text
    } else {
        show_message_window_again(e);
    }
}

void on_mouse_move(Engine& e) {
    if (e.game_mode == 4) e.idle_clock = e.platform.now_ms();  // the title's idle time restarts
    // The highlight of a choice list follows the pointer while the story waits for the choice.
    if (e.window_hidden == 0 && e.wait_kind == 2 && e.game_mode == 0) track_choice_hover(e);
}

// --- Menu commands ------------------------------------------------------------------------------

// The question of the confirmation box, kept in Shift-JIS like every text the screens draw.
void set_confirm_text(Engine& e, std::string_view utf8) {
    const Result<std::string> sjis = utf8_to_sjis(utf8);
    e.confirm_text.fill(0);
    const std::size_t n = std::min(sjis.value.size(), e.confirm_text.size() - 1);
    std::copy_n(sjis.value.begin(), n, e.confirm_text.begin());
}

void open_confirm_box(Engine& e, std::string_view question, int kind) {
    set_confirm_text(e, question);
    e.previous_mode = e.game_mode;
    e.game_mode = 11;
    e.mode_step = 0;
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
        case 40001:  // Normal Skip
            if (e.skip_kind == 0) return;
            e.skip_kind = 0;
            e.skip_on = 0;
            break;
        case 40002:  // Eternal Skip
            if (e.skip_kind == 1) return;
            e.skip_kind = 1;
            e.skip_on = 0;
            break;
        case 40003:  // Normal Fade
            if (e.fade_speed == 0) return;
            e.fade_speed = 0;
            break;
        case 40004:  // Speedy Fade
            if (e.fade_speed == 1) return;
            e.fade_speed = 1;
            break;
        case 40005:  // Music On
            if (e.music_state != 2) return;
            e.music_state = 0;
            e.music_request = 5;
            break;
        case 40006:  // Music Off
            if (e.music_state == 2 || e.music_state == 99) return;
            e.music_state = 2;
            e.music_request = 11;
            break;
        case 40007:  // Game Quit
            post_close(e);
            return;
        case 40009:  // Data Format
            open_confirm_box(e, "データを初期化します", 4);
            return;
        case 40011:  // Normal Display
            if (e.full_screen != 1) return;
            return_to_normal_display(e);
            break;
        case 40012:  // Full Display
            if (e.full_screen != 0 || e.platform.screen_width() <= 640) return;
            enter_full_display(e);
            e.full_screen = 1;
            e.menu_hidden = 1;
            e.main_menu.attached = false;
            e.platform.menu_changed(e.main_menu);
            break;
        case 40014:  // Normal Speed
            e.text_speed = 2;
            break;
        case 40015:  // High Speed
            e.text_speed = 1;
            break;
        case 40016:  // Return Title, or Return Menu during recollection
            if (e.recollection_on == 0) {
                open_confirm_box(e, "タイトルに戻ります", 3);
            } else {
                open_confirm_box(e, "回想ﾒﾆｭｰに戻ります", 5);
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
        case MessageType::right_up:
        case MessageType::cd_notify:  // the music poll asks the device itself
        case MessageType::quit:
            break;
    }
}

}  // namespace mirune

#include "shell/window_proc.h"

#include "graphics/surfaces.h"
#include "music/cd_audio.h"
#include "savedata/save_operations.h"

namespace mirune {

namespace {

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
    write_system_record(e);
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
        default:
            break;
    }
}

}  // namespace mirune

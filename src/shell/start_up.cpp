/*
 * Readies the engine step by step, each step leaving its results in the one Engine passed along. A
 * declined warning about colour depth, an unreadable label index or script, or a failed save read
 * ends it early through one helper. That helper only posts a destroy message; window_proc does the
 * actual putting away once the message is delivered.
 */
#include "shell/start_up.h"

#include <algorithm>

#include "graphics/picture_loader.h"
#include "graphics/surfaces.h"
#include "graphics/text.h"
#include "music/cd_audio.h"
#include "resources/menu_resource.h"
#include "savedata/save_operations.h"
#include "scenario/script_files.h"
#include "shell/window_proc.h"

namespace mirune {

namespace {

// Loading goes through the shared picture_buffer, so the first N bytes are copied out before the
// next picture is loaded.
template <std::size_t N>
void keep_picture(Engine& e, const char* name, std::array<std::uint8_t, N>& kept) {
    load_picture(e, name);
    std::copy_n(e.picture_buffer.begin(), N, kept.begin());
}

StartUp fail_start_up(Engine& e) {
    e.platform.post_message(Message{.type = MessageType::destroy});
    return StartUp::failed;
}

}  // namespace

StartUp start_up(Engine& e) {
    Platform& p = e.platform;

    e.display_bpp = p.desktop_depth();
    if (e.display_bpp < 16) {
        const Answer answer =
            p.message_box("画面モード256色以下では正常に動作しません。\n続けますか？",
                          "画面モードチェック", Buttons::yes_no, Icon::error);
        if (answer != Answer::yes) return fail_start_up(e);
    }

    e.main_menu = menu_model_from_resource();
    if (p.screen_width() > 640) {
        e.menu_hidden = 0;
        e.main_menu.attached = true;
    } else {
        p.set_arrangement(Arrangement::borderless);
        e.menu_hidden = 1;
        e.main_menu.attached = false;
    }
    p.menu_changed(e.main_menu);
    p.fit_window();

    create_surfaces(e);
    keep_picture(e, "p_meswin", e.kept_frame);
    keep_picture(e, "pmeswinl", e.kept_buttons);
    keep_picture(e, "pvideop2", e.kept_preview);

    p.show_window();
    // Called directly: a posted paint would wait until start-up has returned to the main loop.
    window_proc(e, Message{.type = MessageType::paint});

    find_cd_drive(e);
    make_text_font(e);
    clear_flags(e);
    // A failed label index skips loading the scenario; both failures share one message.
    if (!load_label_index(e) || !load_scenario(e)) {
        p.message_box("シナリオファイルが読めません\n終了します。", "ゲーム開始不能", Buttons::ok,
                      Icon::error);
        return fail_start_up(e);
    }
    jump_to_label(e, "101-10");
    if (!read_save_file(e)) return fail_start_up(e);
    return StartUp::ready;
}

}  // namespace mirune

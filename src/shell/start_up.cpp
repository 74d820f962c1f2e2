/*
 * Brings the engine from nothing to the point where the main loop can run, stopping at the first
 * step that fails. Control runs straight down one function: display check, menu and window,
 * surfaces and kept pictures, a first paint, then CD drive, font, flags, script and save file. All
 * results land in the shared engine state. A failure posts the window's destruction and returns,
 * so later steps do not run.
 */
#include "shell/start_up.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

#include "formats/script_grammar.h"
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

// The two scenario files, named on the terminal when one cannot be read.
constexpr const char* label_index_file_name = "indexw.dat";
constexpr const char* scenario_file_name = "scene00.bdt";

// N comes from the destination array, so its size alone decides how many leading bytes of the
// shared picture buffer are kept; the buffer must hold at least N.
template <std::size_t N>
void keep_picture(Engine& e, const char* name, std::array<std::uint8_t, N>& kept) {
    load_picture(e, name);
    std::copy_n(e.picture_buffer.begin(), N, kept.begin());
}

// Tells on standard error which scenario file could not be read and why, beside the box that
// only says that one of them could not.
void tell_unreadable(const Engine& e, const char* name) {
    // The loaders report only success or failure, so the file is probed again here; errno is read
    // right after the call that set it.
    const std::filesystem::path path = (e.game_dir / name).lexically_normal();
    std::string problem = "cannot be read";  // when the checks below find nothing wrong
    const std::string cannot_open = "cannot open for reading: ";
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        problem = cannot_open + std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        problem = cannot_open + "not a regular file";
    } else if (const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); fd < 0) {
        problem = cannot_open + std::strerror(errno);
    } else {
        ::close(fd);
    }
    std::cerr << "mirune: " << path.string() << ": " << problem << "\n";
}

StartUp fail_start_up(Engine& e) {
    e.platform.post_message(Message{.type = MessageType::destroy});
    return StartUp::failed;
}

}  // namespace

StartUp start_up(Engine& e) {
    Platform& p = e.platform;

    e.display_bpp = p.desktop_depth();
    // A depth of 8 asks the reader, 16 passes silently; any answer but yes ends start-up before a
    // surface is made.
    if (e.display_bpp < 16) {
        const Answer answer =
            p.message_box("画面モード256色以下では正常に動作しません。\n続けますか？",
                          "画面モードチェック", Buttons::yes_no, Icon::error);
        if (answer != Answer::yes) return fail_start_up(e);
    }

    e.main_menu = menu_model_from_resource();
    // The comparison is strict: a screen exactly screen_w wide goes borderless with its menu
    // detached.
    if (p.screen_width() > screen_w) {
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
    ++e.kept_frame_version;
    keep_picture(e, "pmeswinl", e.kept_buttons);
    keep_picture(e, "pvideop2", e.kept_preview);

    p.show_window();
    // Painted by a direct call, since the main loop is not yet taking messages.
    window_proc(e, Message{.type = MessageType::paint});

    find_cd_drive(e);
    make_text_font(e);
    clear_flags(e);
    const bool index_read = load_label_index(e);
    if (!index_read || !load_scenario(e)) {
        // A failed index skips load_scenario, so index_read alone tells which file to name.
        tell_unreadable(e, index_read ? scenario_file_name : label_index_file_name);
        p.message_box("シナリオファイルが読めません\n終了します。", "ゲーム開始不能", Buttons::ok,
                      Icon::error);
        return fail_start_up(e);
    }
    jump_to_label(e, grammar::story_start_label);
    if (!read_save_file(e)) return fail_start_up(e);
    return StartUp::ready;
}

}  // namespace mirune

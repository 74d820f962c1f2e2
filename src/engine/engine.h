#pragma once
// The engine's whole state: the shared register (modes and input, settings, story state,
// picture-seen flags, graphics, music, saved data and clocks), each variable under its own name
// with its start value, plus the state that the subsystems keep for themselves. It holds data,
// not behaviour: the procedures that work on it live in the rooms of their subsystems.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/graphics_state.h"
#include "engine/modes_state.h"
#include "engine/music_player_state.h"
#include "engine/savedata_state.h"
#include "engine/scenario_state.h"
#include "engine/settings.h"
#include "engine/surface.h"
#include "formats/bitmap_header.h"
#include "formats/script_grammar.h"
#include "platform/platform.h"

namespace mirune {

// Sizes of the fixed buffers.
constexpr std::size_t script_image_size = grammar::script_max_bytes;
constexpr int label_entries = 800;
constexpr int label_entry_size = 16;
constexpr int flag_count = grammar::flag_count;
constexpr int speaker_name_size = 12;
constexpr int message_lines = grammar::message_lines;
// A line's bytes, a closing mark kept at its end, and the terminator.
constexpr int message_line_size = grammar::message_line_bytes + grammar::closing_mark_bytes + 1;
constexpr int choice_count = grammar::choice_max;
constexpr int choice_text_size = grammar::choice_text_max + 1;
constexpr int name_preset_count = 9;
constexpr int name_preset_size = 7;
constexpr int layer_count = 3;
constexpr int layer_name_size = 16;
constexpr std::size_t picture_buffer_size = 930'000;
constexpr std::size_t staging_buffer_size = 620'000;
constexpr std::size_t kept_frame_size = 220'000;
constexpr std::size_t kept_buttons_size = 14'000;
constexpr std::size_t kept_preview_size = 64'000;
constexpr std::size_t save_image_size = 4'664;
constexpr int track_count = 20;

struct Engine : GraphicsState, ScenarioState, ModesState, SavedataState, MusicPlayerState {
    explicit Engine(Platform& platform, std::filesystem::path game_dir = ".")
        : platform(platform), game_dir(std::move(game_dir)), save_dir(this->game_dir) {}
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Platform& platform;
    std::filesystem::path game_dir;  // where every data file of the game is read
    // Where the save file "mirune.sav" is kept: the game's folder, unless the program chose
    // another for a game folder it cannot write to (or was told one).
    std::filesystem::path save_dir;

    // --- Modes, waits and input ----------------------------------------------------------
    std::int32_t game_mode = 0;
    std::int32_t mode_step = 0;
    std::int32_t previous_mode = 0;
    std::int32_t wait_kind = 0;
    std::int32_t pending_effect = 0;
    std::int32_t effect_code = 0;
    std::int32_t batch_on = 0;
    std::int32_t click_latch = 0;
    std::int32_t right_click_latch = 0;
    std::int32_t skip_on = 0;
    std::int32_t window_hidden = window_hidden::shown;
    std::int32_t hovered_choice = 0;
    std::int32_t recollection_on = 0;
    std::int32_t menu_hidden = 0;
    std::int32_t pointer_x = 0;
    std::int32_t pointer_y = 0;

    // --- Settings (menu choices, kept in the system record of the save file) --------------
    std::int32_t text_speed = text_speed::normal;
    std::int32_t skip_kind = skip_kind::normal;
    std::int32_t fade_speed = fade_speed::normal;
    std::int32_t full_screen = 0;

    // --- Story state ------------------------------------------------------------------------
    std::array<std::uint8_t, script_image_size> script_image{};
    std::array<std::array<std::uint8_t, label_entry_size>, label_entries> label_index{};
    std::int32_t script_pos = 0;
    std::int32_t command_pos = 0;
    std::array<std::uint8_t, flag_count> story_flags{};
    std::array<char, speaker_name_size> speaker_name{};
    std::array<std::array<char, message_line_size>, message_lines> message_text{};
    std::array<std::array<char, choice_text_size>, choice_count> choice_texts{};
    std::array<std::array<char, name_preset_size>, name_preset_count> name_presets{};
    std::array<std::array<char, layer_name_size>, layer_count> layer_names{};
    std::array<std::int32_t, 2> layer_x{};
    std::array<std::int32_t, 2> layer_y{};
    std::int32_t question_set = 0;
    std::int32_t question_pos = 0;
    std::int32_t question_resume = 0;
    std::array<std::array<std::int32_t, 4>, 4> choice_limits{};
    std::array<std::array<std::int32_t, 4>, 4> choice_counts{};
    std::int32_t subject = 0;
    std::int32_t staff_x = 0;

    // --- Picture-seen flags -------------------------------------------------------------------
    std::array<std::uint8_t, flag_count> cg_seen{};

    // --- Graphics -----------------------------------------------------------------------------
    MenuModel main_menu;  // menu resource 128 as the engine keeps it
    std::int32_t display_bpp = 0;
    Surface screen_surface;  // what the window shows
    Surface work_surface;    // where the next picture is composed
    Surface window_surface;  // the picture in the window itself (the window's DC)
    BitmapInfoHeader picture_header;
    std::array<std::uint8_t, picture_buffer_size> picture_buffer{};
    std::array<std::uint8_t, staging_buffer_size> staging_buffer{};
    std::array<std::uint8_t, kept_frame_size> kept_frame{};
    // Counts the changes of kept_frame (start-up's is the only one), for its keyed blits.
    std::uint64_t kept_frame_version = 1;
    std::array<std::uint8_t, kept_buttons_size> kept_buttons{};
    std::array<std::uint8_t, kept_preview_size> kept_preview{};

    // --- Music ----------------------------------------------------------------------------------
    std::int32_t music_state = 0;
    std::int32_t music_request = 0;
    std::int32_t music_track = 0;
    std::int32_t music_loop = 0;
    std::int32_t cd_drive = 0;
    std::uint32_t cd_device_id = 0;
    std::array<std::uint32_t, track_count> track_lengths{};

    // --- Saved data -----------------------------------------------------------------------------
    std::array<std::uint8_t, save_image_size> save_image{};
    std::array<char, 64> confirm_text{};  // question of the confirmation box (Shift-JIS)
    std::int32_t confirm_kind = 0;

    // --- Clocks (ms of the platform's counter) ------------------------------------------------
    std::uint32_t music_clock = 0;
    std::uint32_t menu_clock = 0;
    std::uint32_t bar_clock = 0;
    std::uint32_t mode_clock = 0;
    std::uint32_t wait_clock = 0;
    std::uint32_t anim_clock = 0;
    std::uint32_t skip_clock = 0;
    std::uint32_t idle_clock = 0;
    std::uint32_t pace_clock = 0;

    // --- Main loop bookkeeping ------------------------------------------------------------------
    // The earliest time at which a timed step that was not yet due will be due; the idle pass
    // of the main loop waits for a message no longer than until then (see engine/timing.h).
    std::uint32_t next_wake = 0;
    bool next_wake_set = false;
    // The button bar's refresh (scenario/message_window.h): something beside the bar may have
    // drawn since its last pass; the button it lit then (its x, 0 none); and it rests, asking
    // for no wake-up, while a pass would draw only what is there already.
    bool bar_frame_overdrawn = true;
    std::int32_t bar_lit = 0;
    bool bar_resting = false;
    bool quit = false;  // the quit message was taken
    int exit_code = 0;  // the value it carried
};

// Clears story flags and picture-seen flags 0 to 159 (flag 160 is zero from the start).
void clear_flags(Engine& e);

// Returns the story state to its start values (flags, message, speaker, waits, skipping, the
// pending effect, the game mode and the picture buffer). It leaves the script position, the
// layers, the question tables, the music track and state, the settings and `cg_seen` alone.
// It needs only the engine's state, and the story, the saved data and the screens all use it.
void reset_engine_state(Engine& e);

}  // namespace mirune

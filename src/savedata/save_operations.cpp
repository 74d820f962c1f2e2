#include "savedata/save_operations.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iostream>
#include <span>
#include <string_view>

#include "engine/game_files.h"
#include "engine/game_modes.h"
#include "engine/menu.h"
#include "engine/mode_changes.h"
#include "engine/music_requests.h"
#include "engine/music_states.h"
#include "engine/settings.h"
#include "formats/label_index.h"
#include "formats/script_grammar.h"
#include "formats/script_walk.h"
#include "graphics/picture_loader.h"
#include "graphics/surfaces.h"
#include "music/cd_audio.h"
#include "savedata/save_file_access.h"

namespace mirune {

static_assert(save_image_size == save_file_bytes);

namespace {

// --- Messages --------------------------------------------------------------------------------

struct Notice {
    std::string_view text;
    std::string_view caption;
    Buttons buttons;
    Icon icon;
};

constexpr Notice unreadable_at_start{
    "保存ファイル(mirune.sav)が壊れている可能性があります\n再度実行してください",
    "保存ファイル読取失敗", Buttons::ok, Icon::none};
constexpr Notice cannot_create{"ディスクの残り容量等を確認して\n再度実行してください",
                               "保存ファイル作成失敗", Buttons::ok, Icon::none};
constexpr Notice missing_when_saving{
    "データ保存ファイル(mirune.sav)が\n存在しないか破壊されています\nファイルを初期化します",
    "ファイルエラー", Buttons::ok_cancel, Icon::error};
constexpr Notice saving_cancelled{"データ保存を中止します", "データ保存不能", Buttons::ok,
                                  Icon::none};
constexpr Notice write_failed{
    "データ(mirune.sav)が壊れている可能性があります\n保存のデータは保障されません",
    "保存ファイル保存失敗", Buttons::ok, Icon::none};
constexpr Notice missing_when_loading{
    "データ保存ファイル(mirune.sav)が\n存在しないか破壊されています\nデータ呼出を中止します",
    "データ呼出不能", Buttons::ok, Icon::error};
constexpr Notice unreadable_when_loading{"データが壊れている可能性があります",
                                         "保存ファイル呼出失敗", Buttons::ok, Icon::error};

Answer tell(Engine& e, const Notice& n) {
    return e.platform.message_box(n.text, n.caption, n.buttons, n.icon);
}

// A failure of the file: its reason goes to the terminal, the box to the reader.
Answer tell(Engine& e, const Notice& n, const OpenSaveFile& failed) {
    failed.report_problem();
    return tell(e, n);
}

// --- The copy in memory ----------------------------------------------------------------------

bool valid_slot(int k) {
    return k >= 0 && k < save_slot_count;
}

void store(std::span<std::uint8_t> at, const RecordBytes& record) {
    std::copy(record.begin(), record.end(), at.begin());
}

using SaveImage = std::array<std::uint8_t, save_image_size>;

std::span<std::uint8_t> slot_bytes(SaveImage& image, int k) {
    return std::span<std::uint8_t>(image).subspan(slot_record_offset(k), save_record_bytes);
}
std::span<std::uint8_t> system_bytes(SaveImage& image) {
    return std::span<std::uint8_t>(image).subspan(system_record_offset, save_record_bytes);
}

// What a write starts from: the file as it is now, read under the write's exclusive lock, so
// that whatever another copy of the program saved since this one last read the file stays.
// Where the file is shorter than the records, the copy in memory fills the rest, as a read
// leaves it.
struct FileNow {
    SaveImage image;       // the file's records over the copy in memory
    SaveImage on_disk{};   // the file's own first bytes
    std::size_t held = 0;  // how many of them there are

    FileNow(const Engine& e, OpenSaveFile& file) : image(e.save_image) {
        held = file.read(on_disk);
        std::copy_n(on_disk.begin(), held, image.begin());
    }
    // Writing `image` would change no byte of the file.
    bool unchanged() const { return held == image.size() && image == on_disk; }
};

// Before every write the picture-seen flags go into the system record: those the file holds
// (another copy of the program may have seen a picture) and those of this run.
void merge_seen_flags_into(SystemRecord& system, const Engine& e) {
    for (std::size_t i = 0; i < system.cg_seen.size(); ++i)
        system.cg_seen[i] = system.cg_seen[i] == 1 || e.cg_seen[i] == 1 ? 1 : 0;
}

// --- Stored values brought to sound ones ----------------------------------------------------
// A save file may come from another machine or be damaged. Every value the engine can work
// with is kept as stored; any other is replaced by the nearest value it can work with.

int clamped(std::int32_t v, int low, int high) {
    return std::clamp<std::int32_t>(v, low, high);
}

// The value of `sound` nearest to `v`; on a tie the earlier one.
int nearest_of(std::int32_t v, std::initializer_list<int> sound) {
    int best = *sound.begin();
    for (int s : sound) {
        const auto distance = [v](int to) { return std::llabs(std::int64_t{v} - to); };
        if (distance(s) < distance(best)) best = s;
    }
    return best;
}

// Only a 1 means set, as for the picture-seen flags; any other byte reads as clear.
std::uint8_t sound_flag(std::uint8_t stored) {
    return stored == 1 ? 1 : 0;
}

// Normal, high, and unset, which a first run's zero file gives.
int sound_text_speed(std::int32_t v) {
    return clamped(v, text_speed::unset, text_speed::normal);
}
int sound_music_state(std::int32_t v) {
    return nearest_of(
        v, {music_state::on, music_state::playing, music_state::off, music_state::unavailable});
}
// No track (0), or a track of the disc's music, 2 to 19.
int sound_music_track(std::int32_t v) {
    return v >= 2 ? std::min(v, 19) : 0;
}
std::int32_t sound_script_pos(std::int32_t v) {
    return clamped(v, 0, static_cast<int>(script_image_size) - 1);
}

// A zero-terminated text of `N` - 1 bytes at most.
template <std::size_t N, std::size_t M>
void copy_text(std::array<char, N>& into, const std::array<std::uint8_t, M>& from) {
    static_assert(N >= M);
    into.fill(0);
    std::copy_n(from.begin(), M - 1, into.begin());
}

// A layer name: a picture name within the game folder, "BLACK", or empty.
void restore_layer_name(std::array<char, layer_name_size>& into,
                        const std::array<std::uint8_t, saved_layer_name_bytes>& from) {
    copy_text(into, from);
    if (!is_plain_file_name(std::string_view(into.data()))) into.fill(0);
}

void restore_settings(Engine& e, const SystemRecord& s) {
    e.full_screen = clamped(s.full_screen, 0, 1);
    e.skip_kind = clamped(s.skip_kind, skip_kind::normal, skip_kind::eternal);
    e.text_speed = sound_text_speed(s.text_speed);
    restore_music_state(e, sound_music_state(s.music_state));
    e.fade_speed = clamped(s.fade_speed, fade_speed::normal, fade_speed::speedy);
}

void restore_story_state(Engine& e, const SlotRecord& s) {
    e.script_pos = sound_script_pos(s.command_pos);
    e.subject = clamped(s.subject, 0, 3);
    e.text_speed = sound_text_speed(s.text_speed);
    copy_text(e.speaker_name, s.speaker_name);
    e.music_track = sound_music_track(s.music_track);
    // Only row 0 of the question tables is ever used (set 1), or none (0).
    e.hovered_choice = clamped(s.hovered_choice, 0, 4);
    e.question_set = clamped(s.question_set, 0, 1);
    e.question_pos = sound_script_pos(s.question_pos);
    for (std::size_t row = 0; row < 4; ++row)
        for (std::size_t col = 0; col < 4; ++col) {
            // A choice is taken at most as often as it counts.
            const std::int32_t limit = std::max<std::int32_t>(s.choice_limits[row][col], 0);
            e.choice_limits[row][col] = limit;
            e.choice_counts[row][col] =
                std::clamp<std::int32_t>(s.choice_counts[row][col], 0, limit);
        }
    e.music_loop = s.music_loop == 1 ? 1 : 0;
    std::transform(s.story_flags.begin(), s.story_flags.end(), e.story_flags.begin(), sound_flag);
    restore_music_state(e, sound_music_state(s.music_state));
    for (std::size_t i = 0; i < layer_count; ++i)
        restore_layer_name(e.layer_names[i], s.layer_names[i]);
    e.layer_x = s.layer_x;
    e.layer_y = s.layer_y;
}

// Background, then the first and second character over it, on the work surface.
void redraw_layers(Engine& e) {
    for (std::size_t i = 0; i < layer_count; ++i) {
        const std::string_view name(e.layer_names[i].data());
        if (name.empty()) continue;
        if (name == grammar::black_background) {
            bit_blt(e, e.work_surface, 0, 0, screen_w, screen_h, nullptr, 0, 0, RasterOp::black);
            bit_blt(e, e.screen_surface, 0, 0, screen_w, screen_h, nullptr, 0, 0, RasterOp::black);
            continue;
        }
        load_picture(e, name);
        if (i == 0) {
            put_picture(e, e.work_surface, 0, 0, screen_w, screen_h, 0, 0, screen_h);
        } else {
            const int w = e.picture_header.width;
            const int h = e.picture_header.height;
            put_picture(e, e.work_surface, e.layer_x[i - 1], e.layer_y[i - 1], w, h, 0, 0, h);
        }
    }
}

}  // namespace

bool slot_used(const Engine& e, int k) {
    return e.save_image[slot_record_offset(k) + 21] != 0;
}

bool read_save_file(Engine& e) {
    for (;;) {
        OpenSaveFile file;
        if (file.open(e.save_dir, SaveFileAccess::read)) {
            if (file.read(e.save_image) == 0) tell(e, unreadable_at_start, file);
            break;
        }
        // No file is the first run; a file that cannot be read is a failure of its own.
        if (!file.missing()) file.report_problem();
        // The first run: a file of the copy in memory, with no picture seen, then read back.
        if (!file.open(e.save_dir, SaveFileAccess::create)) {
            tell(e, cannot_create, file);
            return false;
        }
        SystemRecord system = decode_system_record(system_bytes(e.save_image));
        system.cg_seen.fill(0);
        store(system_bytes(e.save_image), encode_system_record(system));
        if (file.write(e.save_image) == 0) {
            tell(e, cannot_create, file);
            return false;
        }
    }
    e.save_file_read = true;

    const SystemRecord system = decode_system_record(system_bytes(e.save_image));
    std::transform(system.cg_seen.begin(), system.cg_seen.end(), e.cg_seen.begin(), sound_flag);
    restore_settings(e, system);
    sync_menu(e);
    // The menu bar stays as it is until the menu-bar poll takes it away.
    if (e.full_screen == 1 && e.platform.screen_width() > screen_w) enter_full_display(e);
    return true;
}

bool write_slot(Engine& e, int k, const SaveStamp& stamp) {
    if (!valid_slot(k)) return false;
    OpenSaveFile file;
    if (!file.open(e.save_dir, SaveFileAccess::update)) {
        if (tell(e, missing_when_saving, file) != Answer::ok) {
            tell(e, saving_cancelled);
            return false;
        }
        // A new file from the copy in memory: every slot as this run knows it.
        if (!file.open(e.save_dir, SaveFileAccess::create)) {
            tell(e, cannot_create, file);
            return false;
        }
        if (file.write(e.save_image) == 0) {
            tell(e, cannot_create, file);
            return false;
        }
        // A failure to open it again shows in the write below.
        static_cast<void>(file.open(e.save_dir, SaveFileAccess::update));
    }

    // Only slot k and the seen flags change; every other record stays as the file has it now.
    FileNow now(e, file);
    SlotRecord slot = decode_slot_record(slot_bytes(now.image, k));
    slot.command_pos = e.command_pos;
    slot.subject = e.subject;
    slot.text_speed = e.text_speed;
    std::copy_n(e.speaker_name.begin(), saved_speaker_name_bytes, slot.speaker_name.begin());
    slot.save_stamp = stamp;
    slot.music_track = e.music_track;
    slot.music_loop = e.music_loop;
    slot.music_state = e.music_state;
    for (std::size_t i = 0; i < layer_count; ++i)
        std::copy_n(e.layer_names[i].begin(), saved_layer_name_bytes, slot.layer_names[i].begin());
    slot.layer_x = e.layer_x;
    slot.layer_y = e.layer_y;
    slot.question_set = e.question_set;
    slot.hovered_choice = e.hovered_choice;
    slot.question_pos = e.question_pos;
    slot.choice_limits = e.choice_limits;
    slot.choice_counts = e.choice_counts;
    slot.story_flags = e.story_flags;
    store(slot_bytes(now.image, k), encode_slot_record(slot));

    SystemRecord system = decode_system_record(system_bytes(now.image));
    merge_seen_flags_into(system, e);
    store(system_bytes(now.image), encode_system_record(system));

    // The copy follows the file, the other copies' slots too; the slot stays filled in memory
    // even when the write fails.
    e.save_image = now.image;
    if (file.write(e.save_image) == 0) {
        tell(e, write_failed, file);
        return false;
    }
    return true;
}

void write_system_record(Engine& e, bool with_settings) {
    // A file this run has not read holds nothing of it: a start-up that failed leaves the
    // reader's file alone.
    if (!e.save_file_read) return;
    OpenSaveFile file;
    // A failure shows no box, only its reason on the terminal.
    if (!file.open(e.save_dir, SaveFileAccess::update)) {
        file.report_problem();
        return;
    }
    // Only the system record changes; the slots stay as the file has them now.
    FileNow now(e, file);
    SystemRecord system = decode_system_record(system_bytes(now.image));
    merge_seen_flags_into(system, e);
    if (with_settings) {
        system.full_screen = e.full_screen;
        system.skip_kind = e.skip_kind;
        system.text_speed = e.text_speed;
        system.music_state = e.music_state;
        system.fade_speed = e.fade_speed;
    }
    store(system_bytes(now.image), encode_system_record(system));
    e.save_image = now.image;
    // A flag already stored, or settings as they are, leave the file untouched: a script that
    // sets one flag over and over does not rewrite it each time.
    if (now.unchanged()) return;
    if (file.write(e.save_image) == 0) file.report_problem();
}

void erase_save_data(Engine& e) {
    e.cg_seen.fill(0);
    e.save_image.fill(0);
    OpenSaveFile file;
    if (!file.open(e.save_dir, SaveFileAccess::update)) {
        file.report_problem();
        return;
    }
    // Whatever the file holds goes, the other copies' slots too.
    if (file.write(e.save_image) == 0) file.report_problem();
}

bool reread_save_file(Engine& e, int k) {
    if (!valid_slot(k) || !slot_used(e, k)) return false;
    OpenSaveFile file;
    if (!file.open(e.save_dir, SaveFileAccess::read)) {
        tell(e, missing_when_loading, file);
        return false;
    }
    if (file.read(e.save_image) == 0) {
        tell(e, unreadable_when_loading, file);
        return false;
    }
    return true;
}

namespace {

// A slot saved with another version of the script resumes wherever its position falls, as the
// game always did; the reader is told once, on standard error. Commands are known by walking
// from the nearest label before the position, so the check reads one stretch of the script.
void warn_of_foreign_position(const Engine& e, int k, std::int32_t saved_pos) {
    const std::string_view script(reinterpret_cast<const char*>(e.script_image.data()),
                                  e.script_image.size());
    const auto pos = static_cast<std::size_t>(std::max(saved_pos, 0));
    std::size_t from = 0;
    for (const Label& label :
         read_label_index(std::span(e.label_index.front().data(), sizeof e.label_index)))
        if (label.position <= pos) from = std::max<std::size_t>(from, label.position);
    if (saved_pos >= 0 && is_command_start(script, from, pos)) return;
    std::cerr << "mirune: slot " << k + 1 << "'s script position " << saved_pos
              << " is not at the start of a command of this script (saved with another version "
                 "of it?): the story goes on from there\n";
}

}  // namespace

void restore_slot(Engine& e, int k) {
    if (!valid_slot(k)) return;
    reset_engine_state(e);
    e.music_request = music_request::restart;
    const SlotRecord slot = decode_slot_record(slot_bytes(e.save_image, k));
    warn_of_foreign_position(e, k, slot.command_pos);
    restore_story_state(e, slot);
    if (e.music_state == music_state::off) e.music_request = music_request::stop;
    sync_menu(e);
    redraw_layers(e);
    enter_mode(e, mode::story);
}

SaveStamp save_stamp_now(Engine& e) {
    const LocalTime t = e.platform.local_time();
    return make_save_stamp(t.year, t.month, t.day, t.hour, t.minute);
}

}  // namespace mirune

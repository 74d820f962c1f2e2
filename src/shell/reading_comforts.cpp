#include "shell/reading_comforts.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/effects.h"
#include "engine/game_files.h"
#include "engine/game_modes.h"
#include "engine/settings.h"
#include "engine/timing.h"
#include "formats/script_grammar.h"
#include "formats/sjis.h"
#include "graphics/hit_box.h"
#include "graphics/message_window_layout.h"
#include "modes/hot_spots.h"
#include "shell/message_on_show.h"
#include "shell/window_proc.h"

namespace mirune {

namespace {

// The characters of the message, a double-byte one counting as one.
std::uint32_t message_characters(const Engine& e) {
    const int lines = e.wait_kind == wait::large_click ? grammar::large_lines : message_lines;
    std::uint32_t count = 0;
    for (int l = 0; l < lines; ++l) {
        const auto& line = e.message_text[static_cast<std::size_t>(l)];
        for (std::size_t i = 0; i < line.size() && line[i] != 0; ++i, ++count)
            if (is_sjis_lead_byte(static_cast<std::uint8_t>(line[i]))) ++i;
    }
    return count;
}

// A press and a release of the left button, as the mouse gives them to the window.
void press_and_release(Engine& e) {
    const Point p = e.platform.pointer();
    window_proc(e, Message{.type = MessageType::left_down, .x = p.x, .y = p.y});
    window_proc(e, Message{.type = MessageType::left_up, .x = p.x, .y = p.y});
}

// A click that only reads on: where the pointer is, unless it rests on the button bar's span,
// whose clicks the bar takes; then at the read-on place.
void click_to_read_on(Engine& e) {
    const Point p = e.platform.pointer();
    if (message_layout::bar_clicks.contains(p.x, p.y + pointer_y_offset)) {
        for (const HotSpot& spot : hot_spots(e))
            if (spot.kind == HotSpotKind::read_on) e.platform.move_pointer(spot.centre());
    }
    press_and_release(e);
}

// What a reader does with a hand: a press of a button or a key.
bool is_reader_press(MessageType type) {
    return type == MessageType::left_down || type == MessageType::right_down ||
           type == MessageType::key_down || type == MessageType::pad_down;
}

}  // namespace

ReadingComforts::ReadingComforts(Engine& e, ReadingOptions options, std::ostream& report)
    : e_(e), options_(std::move(options)), report_(report), auto_on_(options_.auto_mode) {
    if (auto_on_) e_.platform.show_auto_mode_mark(true);
}

void ReadingComforts::set_auto_mode(bool on) {
    if (on != auto_on_) e_.platform.show_auto_mode_mark(on);
    auto_on_ = on;
}

ReadingComforts::~ReadingComforts() {
    if (unwritten_) write_record();
}

void ReadingComforts::open_record() {
    record_opened_ = true;
    if (options_.read_record_dir.empty()) return;
    const auto script = read_game_file(e_, "scene00.bdt", script_image_size);
    if (!script) return;  // no game to keep a record of
    record_.emplace(fnv1a_64(*script), script->size());
    if (const Status loaded = record_->load(options_.read_record_dir); !loaded.ok()) {
        report_ << "mirune: " << (options_.read_record_dir / read_record_file_name).string() << ": "
                << loaded.error << "; a new record of the messages read is started\n";
    }
}

bool ReadingComforts::was_read(std::int32_t position) const {
    return record_ && record_->was_read(position);
}

void ReadingComforts::write_record() {
    const Status written = record_->write(options_.read_record_dir);
    unwritten_ = !written.ok();
    if (unwritten_ && !write_reported_) {
        write_reported_ = true;
        report_ << "mirune: " << (options_.read_record_dir / read_record_file_name).string()
                << ": cannot be written: " << written.error << "\n";
    }
}

ReaderPace ReadingComforts::pace() const {
    return e_.platform.reader_pace().value_or(ReaderPace{
        .auto_base_ms = options_.auto_base_ms,
        .auto_per_character_ms = options_.auto_per_character_ms,
        .skip_unread = options_.skip_unread,
    });
}

void ReadingComforts::note_message_shown() {
    const std::optional<std::int32_t> shown = message_on_show(e_);
    if (!shown || !record_) return;
    if (record_->was_read(*shown)) return;
    // Skipping stops here as a click of the reader's stops it, and the message is shown.
    if (e_.skip_on == 1 && !pace().skip_unread) {
        press_and_release(e_);
        skip_key_held_back_ = true;
    }
    record_->mark_read(*shown);
    write_record();
}

Progress ReadingComforts::run_auto_mode() {
    const bool waits = e_.game_mode == mode::click_wait && waits_after_text(e_.wait_kind) &&
                       e_.skip_on == 0 && e_.window_hidden == window_hidden::shown &&
                       e_.pending_effect == effect::none;
    if (!waits) {
        wait_began_.reset();
        return Progress::idle;
    }
    const std::uint32_t now = e_.platform.now_ms();
    if (!wait_began_) {
        // A pace changed in the desktop's settings counts from the next message on.
        const ReaderPace p = pace();
        wait_began_ = now;
        wait_ms_ = p.auto_base_ms + p.auto_per_character_ms * message_characters(e_);
    }
    if (!auto_on_) return Progress::idle;
    if (now - *wait_began_ < wait_ms_) {
        note_wake(e_, *wait_began_ + wait_ms_);
        return Progress::idle;
    }
    wait_began_.reset();
    click_to_read_on(e_);
    return Progress::made;
}

Progress ReadingComforts::before_pass() {
    if (!record_opened_) open_record();
    const bool skipping = e_.skip_on == 1;
    note_message_shown();
    const Progress stopped = skipping && e_.skip_on == 0 ? Progress::made : Progress::idle;
    return stopped | run_auto_mode();
}

bool ReadingComforts::skip_key_counts(bool held) {
    if (!held) skip_key_held_back_ = false;
    return held && !skip_key_held_back_;
}

bool ReadingComforts::take_message(const Message& message) {
    const bool key_a = message.key == Key::a && (message.type == MessageType::key_down ||
                                                 message.type == MessageType::key_up);
    if (key_a) {
        if (message.type == MessageType::key_down) set_auto_mode(!auto_on_);
        return true;
    }
    if (is_reader_press(message.type)) set_auto_mode(false);
    return false;
}

}  // namespace mirune

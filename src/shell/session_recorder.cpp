#include "shell/session_recorder.h"

#include <string_view>

#include "platform/headless/input_file.h"
#include "shell/read_record.h"

namespace mirune {

namespace {

// While the pointer keeps moving the replay gets one move in this many milliseconds; the last
// place before a stop, a click or a key is always written. Hover effects take a pass to follow
// the pointer, and a pass of the game is much shorter than this.
constexpr std::uint32_t move_interval_ms = 100;

// What the game's own messages carry, in a field their types leave unused, so that the
// recorder knows them when the main loop takes them.
constexpr int game_posted_mark = 0x6d697275;

// The messages that the input file can give, the only ones the recorder looks at.
bool written_in_session(MessageType type) {
    return is_input_message(type) || type == MessageType::command || type == MessageType::close;
}

// `t` lies after `since` on the wrapping millisecond counter.
bool after(std::uint32_t t, std::uint32_t since) {
    return static_cast<std::int32_t>(t - since) > 0;
}

bool same_place(Point a, Point b) {
    return a.x == b.x && a.y == b.y;
}

std::string point_line(std::string_view verb, Point p) {
    std::string line(verb);
    line += ' ';
    line += std::to_string(p.x);
    line += ' ';
    line += std::to_string(p.y);
    return line;
}

std::string named_line(std::string_view verb, std::string_view name) {
    std::string line(verb);
    line += ' ';
    line += name;
    return line;
}

}  // namespace

// --- SessionWriter -------------------------------------------------------------------------------

void SessionWriter::start(std::uint32_t t) {
    clock_ = t;
}

void SessionWriter::reader_message(const Message& message, std::uint32_t t) {
    const Point p{message.x, message.y};
    // A button's line moves the pointer there first, as the mouse's press came there.
    auto button = [&](std::string_view press, std::string_view release, std::string_view stroke,
                      bool down) {
        if (pending_move_ && same_place(*pending_move_, p) && pending_move_at_ == t)
            pending_move_.reset();
        if (down) {
            event(t, point_line(press, p), /*open_stroke=*/true);
        } else if (!join_release(t, point_line(press, p), point_line(stroke, p))) {
            event(t, point_line(release, p));
        }
        pointer_ = p;
    };
    switch (message.type) {
        case MessageType::mouse_move:
            pointer_moved(p, t);
            break;
        case MessageType::left_down:
        case MessageType::left_up:
            button("down", "up", "click", message.type == MessageType::left_down);
            break;
        case MessageType::right_down:
        case MessageType::right_up:
            button("rdown", "rup", "rclick", message.type == MessageType::right_down);
            break;
        case MessageType::key_down: {
            // The keys that give no release are pressed in one line.
            const std::string_view name = key_name(message.key);
            if (key_gives_release(message.key)) {
                event(t, named_line("keydown", name), /*open_stroke=*/true);
            } else {
                event(t, named_line("key", name));
            }
            break;
        }
        case MessageType::key_up: {
            const std::string_view name = key_name(message.key);
            if (!join_release(t, named_line("keydown", name), named_line("key", name)))
                event(t, named_line("keyup", name));
            break;
        }
        case MessageType::pad_down:
            event(t, named_line("paddown", pad_button_name(message.pad)), /*open_stroke=*/true);
            break;
        case MessageType::pad_up: {
            const std::string_view name = pad_button_name(message.pad);
            if (!join_release(t, named_line("paddown", name), named_line("pad", name)))
                event(t, named_line("padup", name));
            break;
        }
        case MessageType::command:
            event(t, "menu " + std::to_string(message.command));
            break;
        case MessageType::close:
            event(t, "close");
            break;
        default:
            break;
    }
}

void SessionWriter::game_message() {
    if (held_) held_->open_stroke = false;
}

void SessionWriter::game_moved_pointer(Point p) {
    write_pending_move();
    pointer_ = p;
}

void SessionWriter::skip_key(bool held, std::uint32_t t) {
    event(t, named_line(held ? "keydown" : "keyup", skip_key_name));
}

void SessionWriter::answer(Answer answer) {
    if (held_) {
        held_->answers.push_back(answer);
    } else {
        // A box of start-up: its answer comes before every other line.
        out_ << named_line("answer", answer_name(answer)) << '\n';
        out_.flush();
    }
}

void SessionWriter::finish(std::uint32_t t) {
    write_pending_move();
    write_held();
    if (after(t, clock_)) out_ << "wait " << t - clock_ << '\n';
    clock_ = t;
    out_.flush();
}

void SessionWriter::pointer_moved(Point p, std::uint32_t t) {
    if (same_place(p, pending_move_ ? *pending_move_ : pointer_)) return;
    if (!pending_move_) {
        moving_since_ = t;
    } else if (!after(moving_since_ + move_interval_ms, t)) {
        // A steady motion: the place it had reached goes out, the new one waits.
        write_pending_move();
        moving_since_ = t;
    }
    pending_move_ = p;
    pending_move_at_ = t;
}

void SessionWriter::write_pending_move() {
    if (!pending_move_) return;
    const Point p = *pending_move_;
    pending_move_.reset();
    if (same_place(p, pointer_)) return;  // back where the replay's pointer is
    hold(pending_move_at_, point_line("move", p), /*open_stroke=*/false);
    pointer_ = p;
}

void SessionWriter::event(std::uint32_t t, std::string text, bool open_stroke) {
    write_pending_move();
    hold(t, std::move(text), open_stroke);
}

void SessionWriter::hold(std::uint32_t t, std::string text, bool open_stroke) {
    write_held();
    Line line;
    line.wait = after(t, clock_) ? t - clock_ : 0;
    line.text = std::move(text);
    line.at = t;
    line.open_stroke = open_stroke;
    held_ = std::move(line);
    if (after(t, clock_)) clock_ = t;
}

bool SessionWriter::join_release(std::uint32_t t, const std::string& press,
                                 const std::string& stroke) {
    // Only a release at the same instant, with nothing between, is one stroke with its press.
    if (pending_move_ || !held_ || !held_->open_stroke || held_->at != t || held_->text != press ||
        !held_->answers.empty())
        return false;
    held_->text = stroke;
    held_->open_stroke = false;
    return true;
}

void SessionWriter::write_held() {
    if (!held_) return;
    if (held_->wait > 0) out_ << "wait " << held_->wait << '\n';
    for (Answer answer : held_->answers) out_ << named_line("answer", answer_name(answer)) << '\n';
    out_ << held_->text << '\n';
    out_.flush();
    held_.reset();
}

// --- The record of the messages read ----------------------------------------------------------

Status keep_read_record(const std::filesystem::path& record_dir,
                        const std::filesystem::path& copy_dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(copy_dir, ec);
    const fs::path copy = copy_dir / read_record_file_name;
    // A copy that an earlier session left goes, whether or not there is a record now.
    if (!ec) fs::remove(copy, ec);
    const fs::path record = record_dir / read_record_file_name;
    if (!ec && fs::exists(record, ec)) fs::copy_file(record, copy, ec);
    if (ec) return Status::failure(copy.string() + ": " + ec.message());
    return Status::success({});
}

// --- TranscriptWriter
// ------------------------------------------------------------------------------

void TranscriptWriter::line(std::string_view line) {
    if (line.starts_with("choices") && line == last_) return;
    last_ = line;
    out_ << line << '\n';
    out_.flush();
}

void TranscriptWriter::box(std::string_view caption, std::string_view text, Answer answer) {
    out_ << message_box_line(caption, text, answer) << '\n';
    out_.flush();
}

// --- RecordingPlatform
// -----------------------------------------------------------------------------

void RecordingPlatform::begin() {
    begun_ = true;
    if (session_) session_->start(session_ms());
}

void RecordingPlatform::finish() {
    if (session_) session_->finish(session_ms());
}

std::uint32_t RecordingPlatform::session_ms() {
    return backend_.now_ms() - box_ms_;
}

bool RecordingPlatform::peek_message(Message& message) {
    if (!backend_.peek_message(message)) return false;
    if (!written_in_session(message.type)) return true;
    const bool game_posted = message.value == game_posted_mark;
    if (game_posted) message.value = 0;
    if (session_ && begun_) {
        if (game_posted) {
            session_->game_message();
        } else {
            session_->reader_message(message, session_ms());
        }
    }
    return true;
}

void RecordingPlatform::post_message(const Message& message) {
    Message posted = message;
    if (written_in_session(posted.type) && posted.value == 0) posted.value = game_posted_mark;
    backend_.post_message(posted);
}

Answer RecordingPlatform::message_box(std::string_view text, std::string_view caption,
                                      Buttons buttons, Icon icon) {
    const std::uint32_t shown_at = backend_.now_ms();
    const Answer answer = backend_.message_box(text, caption, buttons, icon);
    box_ms_ += backend_.now_ms() - shown_at;
    if (session_) session_->answer(answer);
    if (transcript_) transcript_->box(caption, text, answer);
    return answer;
}

void RecordingPlatform::move_pointer(Point p) {
    if (session_ && begun_) session_->game_moved_pointer(p);
    backend_.move_pointer(p);
}

bool RecordingPlatform::skip_key_held() {
    const bool held = backend_.skip_key_held();
    if (held != skip_key_held_ && begun_) {
        skip_key_held_ = held;
        if (session_) session_->skip_key(held, session_ms());
    }
    return held;
}

void RecordingPlatform::transcript(std::string_view line) {
    backend_.transcript(line);
    if (transcript_) transcript_->line(line);
}

}  // namespace mirune

#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <fstream>

#include "formats/png_io.h"
#include "platform/frame_pixels.h"

namespace mirune {

namespace {

bool is_mouse(MessageType type) {
    return type == MessageType::left_down || type == MessageType::left_up ||
           type == MessageType::right_down || type == MessageType::right_up ||
           type == MessageType::mouse_move;
}

// The time `t` lies ahead of `now` (within half the counter's range).
bool ahead(std::uint32_t t, std::uint32_t now) {
    // The signed difference survives a wrap of the counter: from 0xFFFFFFF0, the time 0x10 is 32
    // ms ahead. Equal times are not ahead.
    return static_cast<std::int32_t>(t - now) > 0;
}

}  // namespace

// The member cd is declared before clock_ and so is constructed first. Its clock function reads
// clock_, so the HeadlessCd constructor must not call it.
HeadlessPlatform::HeadlessPlatform(const Options& options)
    : options_(options), clock_(options.start_ms) {}

void HeadlessPlatform::push_move(int x, int y) {
    push(Message{.type = MessageType::mouse_move, .x = x, .y = y});
}

void HeadlessPlatform::push_click(int x, int y) {
    push_move(x, y);
    push(Message{.type = MessageType::left_down, .x = x, .y = y});
    push(Message{.type = MessageType::left_up, .x = x, .y = y});
}

void HeadlessPlatform::push_right_click(int x, int y) {
    push_move(x, y);
    push(Message{.type = MessageType::right_down, .x = x, .y = y});
    push(Message{.type = MessageType::right_up, .x = x, .y = y});
}

void HeadlessPlatform::push_key(Key key) {
    push(Message{.type = MessageType::key_down, .key = key});
}

void HeadlessPlatform::push_command(int command) {
    push(Message{.type = MessageType::command, .command = command});
}

void HeadlessPlatform::push_key_up(Key key) {
    push(Message{.type = MessageType::key_up, .key = key});
}

void HeadlessPlatform::push_pad(PadButton button, bool down) {
    push(Message{.type = down ? MessageType::pad_down : MessageType::pad_up, .pad = button});
}

// As a mouse moved by hand: the pointer is there at once, and its message follows.
void HeadlessPlatform::move_pointer(Point p) {
    pointer_position = p;
    push_move(p.x, p.y);
}

// A mouse message that the program posts itself (the choice list's pointer move) moves no
// pointer: it carries the place where the messages before it leave the pointer.
void HeadlessPlatform::post_message(const Message& message) {
    Message posted = message;
    if (is_mouse(posted.type)) {
        Point at = pointer_position;
        for (const Message& queued : queue_)
            if (is_mouse(queued.type)) at = Point{queued.x, queued.y};
        posted.x = at.x;
        posted.y = at.y;
    }
    queue_.push_back(posted);
}

void HeadlessPlatform::wait_until(std::uint32_t t) {
    if (ahead(t, clock_)) clock_ = t;
}

void HeadlessPlatform::wait_for_message(std::uint32_t t, bool has_deadline) {
    if (!queue_.empty()) return;
    std::optional<std::uint32_t> target;
    if (has_deadline && ahead(t, clock_)) target = t;
    // The earlier of deadline and limit wins: at clock 1000 with deadline 1500 and limit 1200, the
    // clock moves to 1200. With neither set it stays where it is.
    if (wait_limit_ && (!target || ahead(*target, *wait_limit_))) target = wait_limit_;
    if (target && ahead(*target, clock_)) clock_ = *target;
}

void HeadlessPlatform::show(const FrameView& frame, const Rect& dirty) {
    // Only the view is kept, and write_screenshot reads the pixels through it later, so they must
    // still exist then.
    frame_ = frame;
    shown_dirty = unite(shown_dirty, dirty);
}

bool HeadlessPlatform::peek_message(Message& message) {
    if (cd.take_notification()) queue_.push_back(Message{.type = MessageType::cd_notify});
    // An end signal takes the window down without the quit question (platform/end_signals.h).
    if (end_signals_.arrived()) queue_.push_back(Message{.type = MessageType::destroy});
    if (queue_.empty()) return false;
    message = queue_.front();
    queue_.pop_front();
    // The pointer is where the mouse message put it when the window system delivers it.
    if (is_mouse(message.type)) pointer_position = Point{message.x, message.y};
    // And the pad's buttons are held from the press to the release.
    if (message.type == MessageType::pad_down) pad_buttons_down.insert(message.pad);
    if (message.type == MessageType::pad_up) pad_buttons_down.erase(message.pad);
    return true;
}

void HeadlessPlatform::discard_input() {
    std::erase_if(queue_, is_discarded_input);
}

Answer HeadlessPlatform::message_box(std::string_view text, std::string_view caption,
                                     Buttons buttons, Icon icon) {
    Answer answer;
    if (!answers_.empty()) {
        // A queued answer is returned as it stands, without a check that the box has such a
        // button.
        answer = answers_.front();
        answers_.pop_front();
    } else {
        answer = buttons == Buttons::ok          ? Answer::ok
                 : buttons == Buttons::ok_cancel ? Answer::cancel
                                                 : Answer::no;
    }
    BoxRecord record{std::string(text), std::string(caption), buttons, icon, answer};
    boxes.push_back(record);
    // The callback gets the local record, which stays valid even if boxes grows during the call.
    if (on_message_box) on_message_box(record);
    return answer;
}

void HeadlessPlatform::menu_changed(const MenuModel& model) {
    menu = model;
    ++menu_updates;
}

// The window system reports a change of display mode to the window, as it does on the desktop.
void HeadlessPlatform::switch_display_to_640x480() {
    if (display_switched) return;
    // Set before the message is posted, so the screen size is already 640 by 480 when the engine
    // reads the message.
    display_switched = true;
    post_message(Message{.type = MessageType::display_change});
}

void HeadlessPlatform::restore_display_mode() {
    if (!display_switched) return;
    display_switched = false;
    post_message(Message{.type = MessageType::display_change});
}

void HeadlessPlatform::transcript(std::string_view line) {
    // A choice list drawn again with nothing shown in between (a new highlight, the window
    // shown again) is the same list.
    if (line.starts_with("choices") && !transcript_lines.empty() && transcript_lines.back() == line)
        return;
    transcript_lines.emplace_back(line);
    // The callback gets a reference into transcript_lines, which adding another line may
    // invalidate.
    if (on_transcript) on_transcript(transcript_lines.back());
}

bool HeadlessPlatform::write_screenshot(const std::filesystem::path& path) const {
    if (!frame_.pixels) return false;
    RgbImage image;
    image.width = 640;
    image.height = 480;
    image.rgb = frame_to_rgb(frame_);
    // Encoding comes before the file is opened, so a picture that fails to encode does not
    // truncate an existing file.
    const auto png = write_png(image);
    if (!png.ok()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.value.data()),
              static_cast<std::streamsize>(png.value.size()));
    return static_cast<bool>(out);
}

}  // namespace mirune

#pragma once
// The headless backend: a virtual clock, a message queue that tests and input files fill,
// message boxes answered from a queue and recorded, the window surface readable as a picture.
// Every behaviour test drives the real engine through it.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/end_signals.h"
#include "platform/headless/headless_cd.h"
#include "platform/platform.h"

namespace mirune {

class HeadlessPlatform : public Platform {
  public:
    struct Options {
        std::uint32_t start_ms = 0;  // the counter's value at start (tests of the wrap set it)
        int desktop_depth = 24;
        int screen_width = 1280;
        int screen_height = 1024;
    };

    struct BoxRecord {
        std::string text;
        std::string caption;
        Buttons buttons = Buttons::ok;
        Icon icon = Icon::none;
        Answer answer = Answer::ok;
    };

    HeadlessPlatform() : HeadlessPlatform(Options{}) {}
    explicit HeadlessPlatform(const Options& options);

    // --- What tests and the input-file driver control ----------------------------------
    void set_clock(std::uint32_t ms) { clock_ = ms; }
    void advance(std::uint32_t ms) { clock_ += ms; }
    // The idle wait never moves the clock past this time (the driver's current `wait`).
    void set_wait_limit(std::optional<std::uint32_t> limit) { wait_limit_ = limit; }
    // Queues a message as the window system would deliver it.
    void push(const Message& message) { queue_.push_back(message); }
    void push_move(int x, int y);
    void push_click(int x, int y);        // move, left press, left release
    void push_right_click(int x, int y);  // move, right press, right release
    void push_key(Key key);
    void push_command(int command);
    void push_key_up(Key key);                   // the release of a key
    void push_pad(PadButton button, bool down);  // a press or a release of the pad's button
    std::size_t pending_messages() const { return queue_.size(); }
    // Answers for the next message boxes, in order. Without a queued answer a box gets the
    // answer that changes least: Cancel or No, or OK when it has only OK.
    void queue_answer(Answer answer) { answers_.push_back(answer); }
    std::size_t pending_answers() const { return answers_.size(); }
    // Called for every message box answered (the driver prints it).
    std::function<void(const BoxRecord&)> on_message_box;
    // Called for every line of the transcript (the driver prints it).
    std::function<void(const std::string&)> on_transcript;

    // --- What tests read ----------------------------------------------------------------
    std::vector<BoxRecord> boxes;  // every message box shown, in order
    // The simulated disc and sound output, playing in virtual time; it records every command.
    HeadlessCd cd{[this] { return clock_; }};
    std::vector<std::string> transcript_lines;  // what the reader was shown, in order
    MenuModel menu;                             // the menu model as last given
    int menu_updates = 0;
    bool menu_open = false;                // a test's reader holds a menu of the bar open
    bool skip_key_down = false;            // a test's reader holds the desktop's skip key
    std::set<PadButton> pad_buttons_down;  // the gamepad's buttons held, by the messages taken
    int backlog_requests = 0;              // times the backlog was asked to open
    int menu_mode_requests = 0;            // times the menu bar was asked to take the keys
    bool auto_mode_mark = false;           // the mark of auto mode would be shown
    // A test's settings of a desktop: the reading comforts' pace reader_pace answers. None
    // unless a test sets it.
    std::optional<ReaderPace> settings_pace;
    Arrangement arrangement = Arrangement::captioned;
    bool window_shown = false;
    bool display_switched = false;  // the display is at 640 by 480
    int fit_count = 0;
    Point pointer_position;
    LocalTime clock_of_day{1998, 7, 24, 21, 5, 0};
    const FrameView& frame() const { return frame_; }
    Rect shown_dirty;  // union of what was shown since the last reset
    // Writes the window surface as a PNG picture; false when it cannot be written.
    bool write_screenshot(const std::filesystem::path& path) const;

    // --- Platform -------------------------------------------------------------------------
    std::uint32_t now_ms() override { return clock_; }
    void wait_until(std::uint32_t t) override;
    void wait_for_message(std::uint32_t t, bool has_deadline) override;
    int desktop_depth() override { return options_.desktop_depth; }
    int screen_width() override { return display_switched ? 640 : options_.screen_width; }
    int screen_height() override { return display_switched ? 480 : options_.screen_height; }
    void show_window() override { window_shown = true; }
    void set_arrangement(Arrangement a) override { arrangement = a; }
    void fit_window() override { ++fit_count; }
    void switch_display_to_640x480() override;
    void restore_display_mode() override;
    void show(const FrameView& frame, const Rect& dirty) override;
    Point pointer() override { return pointer_position; }
    void move_pointer(Point p) override;
    bool peek_message(Message& message) override;
    void post_message(const Message& message) override;
    void discard_input() override;
    Answer message_box(std::string_view text, std::string_view caption, Buttons buttons,
                       Icon icon) override;
    void menu_changed(const MenuModel& model) override;
    bool menu_in_use() override { return menu_open; }
    bool skip_key_held() override { return skip_key_down; }
    bool pad_button_held(PadButton button) override { return pad_buttons_down.contains(button); }
    void open_backlog() override { ++backlog_requests; }
    void enter_menu_mode() override { ++menu_mode_requests; }
    void transcript(std::string_view line) override;
    void show_auto_mode_mark(bool on) override { auto_mode_mark = on; }
    std::optional<ReaderPace> reader_pace() override { return settings_pace; }
    CdDevice& cd_device() override { return cd; }
    void play_wave(std::span<const std::uint8_t> wave) override { cd.play_wave(wave); }
    LocalTime local_time() override { return clock_of_day; }

  private:
    Options options_;
    std::uint32_t clock_ = 0;
    std::optional<std::uint32_t> wait_limit_;
    std::deque<Message> queue_;
    std::deque<Answer> answers_;
    FrameView frame_;
    EndSignalCheck end_signals_;
};

}  // namespace mirune

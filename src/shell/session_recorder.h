#pragma once
// A session recorded for replay: every click, key, pad button, pointer move, menu command and
// box answer that the game took, written as an input file of the headless driver
// (platform/headless/input_file.h), with the waits between them on the game's clock, so that
// `mirune --headless --input FILE` plays the same story again. The same recorder writes what
// the reader was shown, in the lines the headless run prints.
//
// The recorder sits between the engine and any backend: it sees each message as the main loop
// takes it, at the game moment it takes it, and tells the reader's messages from those the game
// posts to itself (the close after Esc, the clicks of Enter, the pointer moves of the arrows),
// which the replay's game posts again by itself. What the desktop does outside the game (the
// backlog, the Settings window, screenshots) never reaches it; the game waits through those as
// the replay's clock passes.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "formats/result.h"
#include "platform/platform.h"

namespace mirune {

// Writes the input file's lines. Times are those of the game's clock at which the game took each
// message, as the replay's virtual clock will read them.
class SessionWriter {
  public:
    explicit SessionWriter(std::ostream& out) : out_(out) {}

    // The game is about to run its main loop at time `t`: the replay's lines begin there.
    void start(std::uint32_t t);
    // A message of the reader's the game took at `t`. Messages that are no input (painting, the
    // display's changes, the music's notices) are not written.
    void reader_message(const Message& message, std::uint32_t t);
    // A message the game posted to itself was taken: what comes after it is no longer one
    // stroke with what came before.
    void game_message();
    // The game moved the pointer itself (the replay's game does the same).
    void game_moved_pointer(Point p);
    // The desktop's skip key was found held, or let go, at `t`.
    void skip_key(bool held, std::uint32_t t);
    // A message box was answered: the replay queues the answer ahead of what showed the box.
    void answer(Answer answer);
    // The session ends at `t`: writes what is still held back, and the wait up to the end, so
    // that the replay shows what came after the last line too.
    void finish(std::uint32_t t);

  private:
    struct Line {
        std::uint32_t wait = 0;
        std::vector<Answer> answers;  // queued ahead of the line
        std::string text;
        std::uint32_t at = 0;
        bool open_stroke = false;  // a press whose release may still join it into one line
    };

    void pointer_moved(Point p, std::uint32_t t);
    // A line at `t`, after the move still pending.
    void event(std::uint32_t t, std::string text, bool open_stroke = false);
    // Holds the line back (for the answers and the release that may still join it), writing
    // the one held before.
    void hold(std::uint32_t t, std::string text, bool open_stroke);
    // Joins a release at `t` to the press held back, when nothing came between: "click",
    // "key", "pad". True when it did.
    bool join_release(std::uint32_t t, const std::string& press, const std::string& stroke);
    void write_pending_move();
    void write_held();

    std::ostream& out_;
    std::uint32_t clock_ = 0;  // the replay's clock after the last line
    std::optional<Line> held_;
    // The pointer as the replay leaves it, and the last move not written yet.
    Point pointer_{};
    std::optional<Point> pending_move_;
    std::uint32_t pending_move_at_ = 0;
    std::uint32_t moving_since_ = 0;  // when the pending move's motion began, or went out last
};

// Keeps the record of the messages read in `record_dir` as it is before the session (none when
// there is none yet) in the folder `copy_dir`, for the replay's --read-record: the replay's
// skipping then stops where the session's did. Says why when it cannot.
Status keep_read_record(const std::filesystem::path& record_dir,
                        const std::filesystem::path& copy_dir);

// The line that a transcript file holds for a box; the transcript's other lines are those the
// engine gives. A choice list drawn again with nothing shown in between is written once, as the
// headless run prints it.
class TranscriptWriter {
  public:
    explicit TranscriptWriter(std::ostream& out) : out_(out) {}
    void line(std::string_view line);
    void box(std::string_view caption, std::string_view text, Answer answer);

  private:
    std::ostream& out_;
    std::string last_;
};

// The platform as the engine sees it while a session is recorded: every call goes on to the
// backend's, and the recorder notes what passes.
class RecordingPlatform final : public Platform {
  public:
    // Either writer may be absent.
    RecordingPlatform(Platform& backend, SessionWriter* session, TranscriptWriter* transcript)
        : backend_(backend), session_(session), transcript_(transcript) {}

    // Start-up is over and the main loop begins: the session's clock starts.
    void begin();
    // The main loop is over: the session ends.
    void finish();
    // The session's clock: the game's, less the time spent in message boxes, which the replay
    // answers at once.
    std::uint32_t session_ms();

    // --- Platform: the calls the recorder notes ------------------------------------------
    bool peek_message(Message& message) override;
    void post_message(const Message& message) override;
    Answer message_box(std::string_view text, std::string_view caption, Buttons buttons,
                       Icon icon) override;
    void move_pointer(Point p) override;
    bool skip_key_held() override;
    void transcript(std::string_view line) override;

    // --- Platform: the calls that only go on ---------------------------------------------
    std::uint32_t now_ms() override { return backend_.now_ms(); }
    void wait_until(std::uint32_t t) override { backend_.wait_until(t); }
    void wait_for_message(std::uint32_t t, bool has_deadline) override {
        backend_.wait_for_message(t, has_deadline);
    }
    int desktop_depth() override { return backend_.desktop_depth(); }
    int screen_width() override { return backend_.screen_width(); }
    int screen_height() override { return backend_.screen_height(); }
    void show_window() override { backend_.show_window(); }
    void set_arrangement(Arrangement arrangement) override {
        backend_.set_arrangement(arrangement);
    }
    void fit_window() override { backend_.fit_window(); }
    void switch_display_to_640x480() override { backend_.switch_display_to_640x480(); }
    void restore_display_mode() override { backend_.restore_display_mode(); }
    void show(const FrameView& frame, const Rect& dirty) override { backend_.show(frame, dirty); }
    Point pointer() override { return backend_.pointer(); }
    void discard_input() override { backend_.discard_input(); }
    void menu_changed(const MenuModel& menu) override { backend_.menu_changed(menu); }
    bool menu_in_use() override { return backend_.menu_in_use(); }
    bool pad_button_held(PadButton button) override { return backend_.pad_button_held(button); }
    void open_backlog() override { backend_.open_backlog(); }
    void enter_menu_mode() override { backend_.enter_menu_mode(); }
    void show_auto_mode_mark(bool on) override { backend_.show_auto_mode_mark(on); }
    std::optional<ReaderPace> reader_pace() override { return backend_.reader_pace(); }
    CdDevice& cd_device() override { return backend_.cd_device(); }
    void play_wave(std::span<const std::uint8_t> wave) override { backend_.play_wave(wave); }
    LocalTime local_time() override { return backend_.local_time(); }

  private:
    Platform& backend_;
    SessionWriter* session_;
    TranscriptWriter* transcript_;
    bool begun_ = false;
    std::uint32_t box_ms_ = 0;  // spent in message boxes so far
    bool skip_key_held_ = false;
};

}  // namespace mirune

#include "shell/session_recorder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>

#include "platform/headless/input_file.h"
#include "shell/input_driver.h"
#include "support/engine_harness.h"

namespace mirune {
namespace {

Message at(MessageType type, int x, int y) {
    return Message{.type = type, .x = x, .y = y};
}
Message key(MessageType type, Key k) {
    return Message{.type = type, .key = k};
}
Message pad(MessageType type, PadButton button) {
    return Message{.type = type, .pad = button};
}

// What the writer makes of `steps`, started at `start` and ended at `end` (at once when none).
std::string written(const std::function<void(SessionWriter&)>& steps, std::uint32_t start = 0,
                    std::optional<std::uint32_t> end = std::nullopt) {
    std::ostringstream out;
    SessionWriter writer(out);
    writer.start(start);
    steps(writer);
    writer.finish(end.value_or(start));
    return out.str();
}

TEST(SessionWriter, EachMessageOfTheReadersBecomesItsLineAfterTheWaitBeforeIt) {
    using M = MessageType;
    struct Case {
        const char* what;
        std::function<void(SessionWriter&)> steps;
        const char* expected;
    };
    const Case cases[] = {
        {"a click at one instant, its move in it",
         [](SessionWriter& w) {
             w.reader_message(at(M::mouse_move, 10, 20), 100);
             w.reader_message(at(M::left_down, 10, 20), 100);
             w.reader_message(at(M::left_up, 10, 20), 100);
         },
         "wait 100\nclick 10 20\n"},
        {"a press held",
         [](SessionWriter& w) {
             w.reader_message(at(M::left_down, 10, 20), 100);
             w.reader_message(at(M::left_up, 10, 20), 250);
         },
         "wait 100\ndown 10 20\nwait 150\nup 10 20\n"},
        {"a release elsewhere",
         [](SessionWriter& w) {
             w.reader_message(at(M::left_down, 10, 20), 100);
             w.reader_message(at(M::left_up, 30, 40), 100);
         },
         "wait 100\ndown 10 20\nup 30 40\n"},
        {"the right button",
         [](SessionWriter& w) {
             w.reader_message(at(M::right_down, 5, 6), 50);
             w.reader_message(at(M::right_up, 5, 6), 50);
             w.reader_message(at(M::right_down, 5, 6), 70);
             w.reader_message(at(M::right_up, 5, 6), 90);
         },
         "wait 50\nrclick 5 6\nwait 20\nrdown 5 6\nwait 20\nrup 5 6\n"},
        {"a key that gives no release",
         [](SessionWriter& w) { w.reader_message(key(M::key_down, Key::escape), 10); },
         "wait 10\nkey Esc\n"},
        {"a key pressed and let go at once, and one held",
         [](SessionWriter& w) {
             w.reader_message(key(M::key_down, Key::enter), 10);
             w.reader_message(key(M::key_up, Key::enter), 10);
             w.reader_message(key(M::key_down, Key::back_tab), 20);
             w.reader_message(key(M::key_up, Key::back_tab), 100);
         },
         "wait 10\nkey Enter\nwait 10\nkeydown Shift+Tab\nwait 80\nkeyup Shift+Tab\n"},
        {"the game's own message between a press and its release",
         [](SessionWriter& w) {
             w.reader_message(key(M::key_down, Key::enter), 10);
             w.game_message();
             w.reader_message(key(M::key_up, Key::enter), 10);
         },
         "wait 10\nkeydown Enter\nkeyup Enter\n"},
        {"pad buttons",
         [](SessionWriter& w) {
             w.reader_message(pad(M::pad_down, PadButton::a), 0);
             w.reader_message(pad(M::pad_up, PadButton::a), 0);
             w.reader_message(pad(M::pad_down, PadButton::x), 0);
             w.reader_message(pad(M::pad_up, PadButton::x), 500);
         },
         "pad a\npaddown x\nwait 500\npadup x\n"},
        {"a menu command and the window's close button",
         [](SessionWriter& w) {
             w.reader_message(Message{.type = M::command, .command = 40015}, 20);
             w.reader_message(Message{.type = M::close}, 20);
         },
         "wait 20\nmenu 40015\nclose\n"},
        {"the skip key",
         [](SessionWriter& w) {
             w.skip_key(true, 100);
             w.skip_key(false, 900);
         },
         "wait 100\nkeydown Ctrl\nwait 800\nkeyup Ctrl\n"},
        {"what is no input",
         [](SessionWriter& w) {
             w.reader_message(Message{.type = M::paint}, 10);
             w.reader_message(Message{.type = M::cd_notify}, 20);
             w.reader_message(Message{.type = M::display_change}, 30);
         },
         ""},
    };
    for (const Case& c : cases) EXPECT_EQ(written(c.steps), c.expected) << c.what;
}

TEST(SessionWriter, WaitsAreCountedFromTheStartAndAcrossTheCountersWrap) {
    const auto click_at = [](std::uint32_t t) {
        return [t](SessionWriter& w) {
            w.reader_message(at(MessageType::left_down, 1, 2), t);
            w.reader_message(at(MessageType::left_up, 1, 2), t);
        };
    };
    EXPECT_EQ(written(click_at(1500), 1000), "wait 500\nclick 1 2\n");
    EXPECT_EQ(written(click_at(0x100), 0xffffff00u), "wait 512\nclick 1 2\n");
    // A message taken at the start needs no wait.
    EXPECT_EQ(written(click_at(1000), 1000), "click 1 2\n");
    // The time after the last line is played too, up to the session's end.
    EXPECT_EQ(written(click_at(1500), 1000, 2200), "wait 500\nclick 1 2\nwait 700\n");
}

TEST(SessionWriter, PointerMovesAreThinnedToOneInAWhileAndTheLastBeforeAClick) {
    // A steady motion, every 30 ms, then a pause and a click where it stopped.
    EXPECT_EQ(written([](SessionWriter& w) {
                  w.reader_message(at(MessageType::mouse_move, 10, 0), 0);
                  w.reader_message(at(MessageType::mouse_move, 20, 0), 30);
                  w.reader_message(at(MessageType::mouse_move, 30, 0), 60);
                  w.reader_message(at(MessageType::mouse_move, 40, 0), 110);
                  w.reader_message(at(MessageType::mouse_move, 50, 0), 140);
                  w.reader_message(at(MessageType::left_down, 50, 0), 400);
                  w.reader_message(at(MessageType::left_up, 50, 0), 400);
              }),
              "wait 60\nmove 30 0\nwait 80\nmove 50 0\nwait 260\nclick 50 0\n");
    // Where the replay's pointer is already, no move goes: back where the last line left it,
    // or where the game moved it itself (the move that the warp of the desktop's pointer gives).
    EXPECT_EQ(written([](SessionWriter& w) {
                  w.reader_message(at(MessageType::left_down, 5, 5), 0);
                  w.reader_message(at(MessageType::left_up, 5, 5), 0);
                  w.reader_message(at(MessageType::mouse_move, 6, 5), 10);
                  w.reader_message(at(MessageType::mouse_move, 5, 5), 20);
                  w.game_moved_pointer(Point{150, 370});
                  w.reader_message(at(MessageType::mouse_move, 150, 370), 300);
              }),
              "click 5 5\n");
    // A move to where the pointer went already keeps the time it got there.
    EXPECT_EQ(written([](SessionWriter& w) {
                  w.reader_message(at(MessageType::mouse_move, 10, 0), 20);
                  w.reader_message(at(MessageType::mouse_move, 10, 0), 70);
                  w.reader_message(key(MessageType::key_down, Key::f12), 300);
              }),
              "wait 20\nmove 10 0\nwait 280\nkey F12\n");
    // The last place before a key or the end is written too.
    EXPECT_EQ(written([](SessionWriter& w) {
                  w.reader_message(at(MessageType::mouse_move, 7, 8), 10);
                  w.reader_message(key(MessageType::key_down, Key::end), 50);
                  w.reader_message(at(MessageType::mouse_move, 9, 8), 60);
              }),
              "wait 10\nmove 7 8\nwait 40\nkey End\nwait 10\nmove 9 8\n");
}

TEST(SessionWriter, AnAnswerIsQueuedAheadOfWhatShowedTheBox) {
    EXPECT_EQ(written([](SessionWriter& w) {
                  // A box of start-up, then the quit question after Esc, cancelled and asked
                  // again after the close button.
                  w.answer(Answer::ok);
                  w.reader_message(key(MessageType::key_down, Key::escape), 100);
                  w.game_message();
                  w.answer(Answer::cancel);
                  w.reader_message(Message{.type = MessageType::close}, 700);
                  w.answer(Answer::ok);
              }),
              "answer ok\nwait 100\nanswer cancel\nkey Esc\nwait 600\nanswer ok\nclose\n");
    // A box between a press and its release: the release stays a line of its own, after the
    // box as on the desktop.
    EXPECT_EQ(written([](SessionWriter& w) {
                  w.reader_message(at(MessageType::left_down, 100, 94), 50);
                  w.answer(Answer::yes);
                  w.reader_message(at(MessageType::left_up, 100, 94), 50);
              }),
              "wait 50\nanswer yes\ndown 100 94\nup 100 94\n");
}

// A backend whose message boxes keep the reader a while, as the desktop's do.
class SlowBoxPlatform final : public HeadlessPlatform {
  public:
    static constexpr std::uint32_t box_ms = 4000;
    Answer message_box(std::string_view text, std::string_view caption, Buttons buttons,
                       Icon icon) override {
        advance(box_ms);
        return HeadlessPlatform::message_box(text, caption, buttons, icon);
    }
};

TEST(RecordingPlatform, TheGamesOwnMessagesAndTheTimeInBoxesStayOutOfTheSession) {
    SlowBoxPlatform backend;
    std::ostringstream session_text, transcript_text;
    SessionWriter session(session_text);
    TranscriptWriter transcript(transcript_text);
    RecordingPlatform recording(backend, &session, &transcript);
    backend.set_clock(1000);
    recording.begin();

    Message taken;
    // The reader's press, then a box the game shows for it, then the release 100 ms after the
    // box on the game's clock.
    backend.advance(200);
    backend.push(at(MessageType::left_down, 100, 94));
    ASSERT_TRUE(recording.peek_message(taken));
    backend.queue_answer(Answer::yes);
    EXPECT_EQ(recording.message_box("上書きしますか", "確認", Buttons::yes_no, Icon::question),
              Answer::yes);
    backend.advance(100);
    backend.push(at(MessageType::left_up, 100, 94));
    ASSERT_TRUE(recording.peek_message(taken));
    // The game's own close and pointer move come back to it as it posted them.
    recording.post_message(Message{.type = MessageType::close});
    ASSERT_TRUE(recording.peek_message(taken));
    EXPECT_EQ(taken.type, MessageType::close);
    EXPECT_EQ(taken.value, 0);
    recording.post_message(Message{.type = MessageType::mouse_move});
    ASSERT_TRUE(recording.peek_message(taken));
    EXPECT_EQ(taken.value, 0);
    // The skip key, held for 300 ms.
    backend.skip_key_down = true;
    EXPECT_TRUE(recording.skip_key_held());
    EXPECT_TRUE(recording.skip_key_held());
    backend.advance(300);
    backend.skip_key_down = false;
    EXPECT_FALSE(recording.skip_key_held());
    // A choice list drawn again is one line of the transcript.
    recording.transcript("choices 1 left | 2 right");
    recording.transcript("choices 1 left | 2 right");
    recording.transcript("choice 1 left");
    backend.advance(250);
    recording.finish();

    EXPECT_EQ(session_text.str(),
              "wait 200\nanswer yes\ndown 100 94\nwait 100\nup 100 94\nkeydown Ctrl\nwait 300\n"
              "keyup Ctrl\nwait 250\n");
    EXPECT_EQ(transcript_text.str(),
              "box 確認 | 上書きしますか -> yes\nchoices 1 left | 2 right\nchoice 1 left\n");
    // The backend heard of all of it.
    EXPECT_EQ(backend.transcript_lines.size(), 2u);
    ASSERT_EQ(backend.boxes.size(), 1u);
}

// --- Sessions played again -----------------------------------------------------------------------

constexpr std::string_view story =
    "*101-10\n"
    "\"one\n"
    "\"two\n"
    "\"three\n"
    "\"four\n"
    "\"five\n"
    "\"six\n"
    "QS2,1,1\n"
    "QPleft,right\n"
    "QA1-1\n"
    "\"went left\n"
    "\"seven\n"
    "QA2-1\n"
    "\"went right\n"
    "\"eight\n";

struct Played {
    std::string printed;     // what the headless run printed
    std::string session;     // what the recorder wrote of it
    std::string transcript;  // and what it wrote of what was shown
};

// Plays `input` on a fresh copy of the story, the engine behind the recorder.
Played play_recorded(const std::string& input) {
    test::TempDir dir;
    test::write_kept_pictures(dir);
    test::write_script(dir, story);
    const auto path = dir / "input.txt";
    std::ofstream(path) << input;
    const auto lines = parse_input_file(path);
    EXPECT_TRUE(lines.ok()) << lines.error;

    HeadlessPlatform backend;
    std::ostringstream printed, session_text, transcript_text;
    SessionWriter session(session_text);
    TranscriptWriter transcript(transcript_text);
    RecordingPlatform recording(backend, &session, &transcript);
    auto engine = std::make_unique<Engine>(recording, dir.path());
    run_input_file(*engine, backend, lines.value, dir / "shots", printed, {}, std::cerr,
                   [&recording] { recording.begin(); });
    recording.finish();
    return Played{printed.str(), session_text.str(), transcript_text.str()};
}

TEST(RecordedSession, PlayedAgainItShowsTheSameAndIsRecordedTheSame) {
    // The mouse, the keys that play without a mouse (their pointer moves and clicks are the
    // game's own), the skip key, a menu command, the quit question cancelled after Esc and
    // answered OK after the close button.
    const std::string input =
        "wait 1500\n"
        "move 300 200\n"
        "wait 40\n"
        "move 310 210\n"
        "wait 400\n"
        "click 320 200\n"
        "wait 1500\n"
        "key Enter\n"
        "wait 1500\n"
        "rclick 320 200\n"
        "wait 300\n"
        "rclick 320 200\n"
        "wait 300\n"
        "down 320 200\n"
        "wait 80\n"
        "up 320 200\n"
        "wait 700\n"
        "keydown Ctrl\n"
        "wait 2500\n"
        "keyup Ctrl\n"
        "wait 500\n"
        "key Down\n"
        "wait 300\n"
        "key Down\n"
        "wait 300\n"
        "keydown Enter\n"
        "wait 120\n"
        "keyup Enter\n"
        "wait 1500\n"
        "menu 40015\n"
        "wait 300\n"
        "answer cancel\n"
        "key Esc\n"
        "wait 500\n"
        "answer ok\n"
        "close\n";
    const Played original = play_recorded(input);
    ASSERT_NE(original.printed.find("choice 2 right"), std::string::npos) << original.printed;
    ASSERT_NE(original.printed.find("-> cancel\nbox"), std::string::npos) << original.printed;
    EXPECT_EQ(original.transcript, original.printed);

    const Played replayed = play_recorded(original.session);
    EXPECT_EQ(replayed.printed, original.printed) << "the session:\n" << original.session;
    // Recorded again, the replay gives the same session: every wait and line as it was.
    EXPECT_EQ(replayed.session, original.session);
}

}  // namespace
}  // namespace mirune
